/*
 * Checks keymap file names, turns them into LFK names, and takes apart the text of the list files.
 * LfkNameOfFile tests nothing itself, so a file name from the folder goes through
 * IsValidLfkFileName first. SplitLfkName and JoinLfkName convert between a name and its three grid
 * cells, and joining the parts of a split gives the same name back. ParseLfkListText separates the
 * count from the end of a list and passes each other line to ParseLfkListLine. No state is kept
 * between calls.
 */
#include "keymaps/lfk_names.h"

#include <cstdint>
#include <exception>

#include "shared/data_folders.h"
#include "shared/error_report.h"
#include "shared/options/option_text.h"
#include "shared/text_util.h"
#include "shared/utf.h"

namespace kovira {
namespace {

constexpr std::size_t kNpos = std::u16string_view::npos;

std::u16string LowerAscii(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& c : lower) c = AsciiLower(c);
  return lower;
}

// Tests 1 to 5 of a file name: four parts, a known extension, no XML file of
// the built-in scheme, ".txt" only for Tamil, no blanks around the parts.
bool HasValidParts(std::u16string_view fileName) {
  // Exactly three dashes are allowed, so a layout with a dash of its own makes five parts and is
  // refused.
  const std::vector<std::u16string> parts = Split(fileName, u"-");
  if (parts.size() != 4) return false;
  // Three dashes alone are only 3 characters; without this test, size() - 4 would wrap around and
  // substr would throw.
  if (fileName.size() < 4) return false;
  const std::u16string extension = LowerAscii(fileName.substr(fileName.size() - 4));
  if (extension != u".txt" && extension != u".xml") return false;
  if (extension == u".xml" && fileName.find(kBuiltInLfkName) != kNpos) return false;
  // The search text begins with the prefix's own final dash, so it must be found at index 10, the
  // prefix length 11 less 1.
  if (extension == u".txt" && fileName.find(u"-Tamil-") != kLfkFilePrefix.size() - 1) return false;
  for (std::size_t i = 0; i < 3; ++i) {
    if (parts[i] != TrimSpaces(parts[i])) return false;
  }
  return true;
}

// Test 6: the prefix ends at the first "-", and the language and the
// encoding each hold at least one character.
bool HasValidDashes(std::u16string_view fileName) {
  const std::size_t first = fileName.find(u'-');
  if (first != kLfkFilePrefix.size() - 1) return false;
  const std::size_t second = fileName.find(u'-', first + 1);
  // With the first dash at 10, a second at 11 would mean an empty language; it must be at 12 or
  // later.
  if (second == kNpos || second < first + 2) return false;
  const std::size_t last = fileName.rfind(u'-');
  return last >= second + 2;
}

// After an erase the position stays, so text that closes up there is tested too. "what" must not
// be empty, or the loop would never end.
void RemoveAll(std::u16string& text, std::u16string_view what, bool ignoreCase) {
  std::size_t at = 0;
  while (at + what.size() <= text.size()) {
    const std::u16string_view here = std::u16string_view(text).substr(at, what.size());
    const bool match = ignoreCase ? EqualsIgnoringAsciiCase(here, what) : here == what;
    if (match) {
      text.erase(at, what.size());
    } else {
      ++at;
    }
  }
}

}  // namespace

bool IsBuiltInLfk(std::u16string_view name) { return EqualsIgnoringAsciiCase(name, kBuiltInLfkName); }

bool IsValidLfkFileName(std::u16string_view fileName) {
  bool valid = true;
  try {
    valid = HasValidParts(fileName);
    if (!HasValidDashes(fileName)) valid = false;
  } catch (const std::exception& e) {
    ShowErrorReport(u"LFFNI-Order", {5, u"Kovira++", Utf8ToUtf16(e.what())});
    return false;
  }
  return valid;
}

std::u16string LfkNameOfFile(std::u16string_view fileName) {
  std::u16string name(fileName);
  RemoveAll(name, kLfkFilePrefix, false);
  RemoveAll(name, u".xml", true);
  RemoveAll(name, u".txt", true);
  return name;
}

std::optional<LfkNameParts> SplitLfkName(std::u16string_view name) {
  const std::size_t first = name.find(u'-');
  const std::size_t last = name.rfind(u'-');
  // Dashes between the first and the last stay in the encoding: "A-B-C-D" gives "A", "B-C" and
  // "D".
  if (first == kNpos || last == first) return std::nullopt;
  return LfkNameParts{std::u16string(name.substr(0, first)), std::u16string(name.substr(first + 1, last - first - 1)),
                      std::u16string(name.substr(last + 1))};
}

std::u16string JoinLfkName(std::u16string_view language, std::u16string_view encoding, std::u16string_view layout) {
  std::u16string name(language);
  name += u'-';
  name += encoding;
  name += u'-';
  name += layout;
  return name;
}

LfkListLine ParseLfkListLine(std::u16string_view line) {
  const std::size_t blank = line.find(u' ');
  if (blank == kNpos) return {std::u16string(line), std::nullopt};
  const std::u16string_view rest = line.substr(blank + 1);
  // A line ending in its first blank gives an empty hotkey, which differs from none.
  return {std::u16string(line.substr(0, blank)), std::u16string(rest.substr(0, rest.find(u' ')))};
}

LfkListText ParseLfkListText(std::u16string_view text) {
  std::vector<std::u16string> lines = SplitCrLf(text);
  LfkListText list;
  // The last piece is the count, so a line break at the end of the file leaves it empty and the
  // count unset.
  list.countText = std::move(lines.back());
  lines.pop_back();
  list.count = options::ParseWholeNumber(list.countText, 0, INT32_MAX);
  list.lines.reserve(lines.size());
  for (const auto& line : lines) list.lines.push_back(ParseLfkListLine(line));
  return list;
}

std::u16string LfkListFilePath(std::u16string_view kind) {
  return AppDataFolder() + u"inps\\Settings-Lfks-" + std::u16string(kind) + u".txt";
}

std::u16string LangNamesFilePath() { return AppDataFolder() + u"inps\\LangNames.txt"; }

}  // namespace kovira
