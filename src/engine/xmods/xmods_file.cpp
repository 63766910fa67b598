/*
 * Turns the text of a Tamil modifiers file into lookup tables and applies them to what has just
 * been typed. A load first normalises the text into trimmed lines; a Loader then takes the
 * sections in a fixed order, each step telling the next which line to go on from. At typing time
 * the tables are read by two paths: ApplyXmod matches the end of the composed word, Apply the last
 * keys of the history. Both try the longest candidate first, then erase and emit through the
 * engine. Load problems are reported and returned as false, and rows stored before the problem
 * remain usable.
 */
#include "engine/xmods/xmods_file.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "shared/data_folders.h"
#include "shared/error_report.h"
#include "shared/text_file.h"
#include "shared/utf.h"
#include "shared/text_util.h"

namespace kovira {
namespace {

using tamil::EmitText;
using tamil::EraseN;

// Section lines are compared whole and case-sensitively after trimming, so "<maps>" or "<Maps> x"
// does not open a section.
constexpr std::u16string_view kMapsLine = u"<Maps>";
constexpr std::u16string_view kModifierLine = u"<ModifierCharacter>";
constexpr std::u16string_view kModsLine = u"<Mods>";
constexpr std::u16string_view kExtendModsLine = u"<ExtendMods>";
constexpr std::u16string_view kCrLf = u"\r\n";

// A problem that ends the load; what loaded before stays.
struct LoadError {
  std::int32_t number;
  std::u16string description;
};

std::u16string LineRef(std::size_t index, std::u16string_view line) {
  return u"line " + AsciiToUtf16(std::to_string(index + 1)) + u" \"" + std::u16string(line) + u"\"";
}

// Tabs need no test here, because LoadXmodsText turns them into spaces before the lines are cut.
bool IsBlank(char16_t c) { return c == u' '; }

// Lines split at CR LF, each trimmed of blanks, empty ones dropped.
std::vector<std::u16string> CompactLines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  std::size_t pos = 0;
  // The position may equal the size: a text ending in CR LF then yields one last empty line, which
  // is dropped. After the final line the position moves past the size and the loop ends.
  while (pos <= text.size()) {
    std::size_t end = text.find(kCrLf, pos);
    if (end == std::u16string_view::npos) end = text.size();
    std::u16string_view line = text.substr(pos, end - pos);
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    if (!line.empty()) lines.emplace_back(line);
    pos = end + kCrLf.size();
  }
  return lines;
}

// Two blanks in a row give an empty part between them, so columns count single blanks: "ab = x 1"
// has four parts with the text in parts[2], while "ab  = x 1" has five and parts[2] is "=". The
// first part is never empty for a compacted line.
std::vector<std::u16string_view> SplitAtBlanks(std::u16string_view line) {
  std::vector<std::u16string_view> parts;
  std::size_t pos = 0;
  while (true) {
    const std::size_t end = line.find(u' ', pos);
    if (end == std::u16string_view::npos) {
      parts.push_back(line.substr(pos));
      return parts;
    }
    parts.push_back(line.substr(pos, end - pos));
    pos = end + 1;
  }
}

// "#ee = " and the like become "ee = " after a line break when the alternate mappings are on.
std::u16string UncommentAlternateRows(std::u16string text) {
  // The row is found only with a line break before it and exactly one space on each side of "=",
  // so the first line of the text is never changed.
  for (std::u16string_view keys : {u"ee", u"oo", u"w"}) {
    const std::u16string commented = std::u16string(kCrLf) + u"#" + std::u16string(keys) + u" = ";
    const std::u16string plain = std::u16string(kCrLf) + std::u16string(keys) + u" = ";
    for (std::size_t at = text.find(commented); at != std::u16string::npos; at = text.find(commented, at)) {
      text.replace(at, commented.size(), plain);
      // The search resumes behind the inserted row, which is shorter than the one it replaced.
      at += plain.size();
    }
  }
  return text;
}

// The number at the start of the text (blanks skipped), 0 when there is none or it is
// too long for a number of the file.
int LeadingNumber(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return static_cast<int>(ReadLeadingDecimal(text, DecimalSign::kAllowed, 9).value.value_or(0));
}

// The whole text as a number; nothing when it is not one.
std::optional<int> WholeNumber(std::u16string_view text) {
  const std::optional<std::int64_t> value = ParseDecimal(text, DecimalSign::kAllowed, 9);
  if (!value) return std::nullopt;
  return static_cast<int>(*value);
}

bool IsLatinLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsVowelSign(char16_t c) { return c >= u'\u0BBE' && c <= u'\u0BCC'; }
// Guards each index into alternatives_ that comes from text: U+0B81 to U+0BCD give the rows 0 to
// 76, with க (U+0B95) at 20.
bool IsTableLetter(char16_t c) { return c >= XmodsTables::kFirstLetter && c <= XmodsTables::kLastLetter; }

}  // namespace

// Fills the tables from the compacted lines, section by section.
class XmodsTables::Loader {
 public:
  Loader(XmodsTables& t, std::vector<std::u16string> lines, XmodsLoadOptions options)
      : t_(t), lines_(std::move(lines)), options_(options) {}

  void Run() {
    // Both checks come before anything is cleared, so an empty text or one without sections leaves
    // the previous tables untouched.
    if (lines_.empty()) throw LoadError{9, u"The file holds no lines."};
    if (!HasAnySection()) {
      throw LoadError{13,
                      u"The file holds none of the lines \"<Maps>\", \"<ModifierCharacter>\", \"<Mods>\" and "
                      u"\"<ExtendMods>\": it is no extended-modifiers file."};
    }
    // The alternatives are emptied whatever the options say, so a reload with extended mappings
    // off ends with none. The two lengths return to 1 because the loading steps only ever raise
    // them.
    for (auto& row : t_.alternatives_) row.clear();
    t_.ext_key_max_len_ = 1;
    t_.maps_longest_keys_ = 1;
    // Without a "<Maps>" line the key mappings are read from the top of the file.
    const auto maps = FirstLineFrom(1, kMapsLine);
    std::size_t start = LoadKeyMappings(maps ? *maps + 1 : 0);
    if (const auto mods = FirstLineFrom(start, kModsLine)) start = *mods + 1;
    start = LoadAlternatives(start);
    if (options_.extended_mappings) ExtendAlternatives(start);
  }

  // Key-mapping rows beyond the maximum, left out.
  std::size_t ExcessKeyMappings() const { return excess_maps_; }

 private:
  // One section line is enough; the sections that are absent are simply passed over by the later
  // steps.
  bool HasAnySection() const {
    for (const std::u16string& line : lines_) {
      if (line == kMapsLine || line == kModifierLine || line == kModsLine || line == kExtendModsLine) return true;
    }
    return false;
  }

  std::optional<std::size_t> FirstLineFrom(std::size_t from, std::u16string_view line) const {
    for (std::size_t i = from; i < lines_.size(); ++i) {
      if (lines_[i] == line) return i;
    }
    return std::nullopt;
  }

  // Until "<ModifierCharacter>", whose next line gives the modifier; returns
  // the line to search the alternatives from (`start` when there is no modifier).
  std::size_t LoadKeyMappings(std::size_t start) {
    std::size_t rows = 0;
    // The scan runs even with the alternate mappings off, since the modifier character is needed
    // either way; the row count then ends at 0.
    for (std::size_t i = start; i < lines_.size(); ++i) {
      const std::u16string& line = lines_[i];
      if (line == kModifierLine) {
        if (i + 1 >= lines_.size()) throw LoadError{9, u"No modifier character follows " + LineRef(i, line) + u"."};
        t_.maps_count_ = rows;
        // Compacted lines are never empty, so the first character exists.
        t_.modifier_char_code_ = lines_[i + 1][0];
        return i + 1;
      }
      if (!options_.alternate_mappings) continue;
      const auto parts = SplitAtBlanks(line);
      // Comment rows beginning with "#" drop out here, as does any other row without a Latin first
      // letter.
      if (!IsLatinLetter(parts[0][0])) continue;
      if (parts.size() < 4) {
        // The rows already stored are put in force before the load ends.
        t_.maps_count_ = rows;
        throw LoadError{9, u"A key mapping needs keys, \"=\", text and an erase count: " + LineRef(i, line) + u"."};
      }
      // Surplus rows are counted rather than ending the scan, because the modifier line still has
      // to be reached. They touch neither the longest length nor the flags below.
      if (rows == kMaxKeyMappings) {
        ++excess_maps_;
        continue;
      }
      t_.maps_[rows] = KeyMapping{std::u16string(parts[0]), std::u16string(parts[2]), std::u16string(parts[3])};
      ++rows;
      // Apply never tries more keys than this, so it must cover the longest stored row.
      t_.maps_longest_keys_ = std::max(t_.maps_longest_keys_, parts[0].size());
      if (parts[0] == u"ee") {
        t_.maps_have_ee_ = true;
      } else if (parts[0] == u"oo") {
        t_.maps_have_oo_ = true;
      }
    }
    t_.maps_count_ = rows;
    return start;
  }

  // Until "<ExtendMods>"; returns the line after it (else `start` unchanged).
  std::size_t LoadAlternatives(std::size_t start) {
    // With the extended mappings off the rows are skipped unchecked, and a malformed one raises no
    // error.
    for (std::size_t i = start; i < lines_.size(); ++i) {
      const std::u16string& line = lines_[i];
      if (line == kExtendModsLine) return i + 1;
      if (!options_.extended_mappings) continue;
      const auto parts = SplitAtBlanks(line);
      // Skips comments and Latin text; a first character above the Tamil table is not skipped but
      // rejected below.
      if (parts[0][0] <= u'\u0B80') continue;
      if (parts[0].size() < 2)
        throw LoadError{5, u"An alternative needs letters before its last character: " + LineRef(i, line) + u"."};
      if (parts.size() < 3)
        throw LoadError{9, u"An alternative needs letters, \"=\" and the alternative: " + LineRef(i, line) + u"."};
      // The last character is dropped whatever it is: "ன்x" is stored under the key "ன்", in the
      // row of ன.
      const std::u16string_view key = parts[0].substr(0, parts[0].size() - 1);
      if (!IsTableLetter(key[0]))
        throw LoadError{9, u"An alternative must begin with a Tamil letter or sign: " + LineRef(i, line) + u"."};
      auto& row = t_.alternatives_[key[0] - kFirstLetter];
      if (row.size() >= kMaxPairsPerLetter)
        throw LoadError{9, u"More than 50 alternatives for one letter: " + LineRef(i, line) + u"."};
      row.push_back(Alternative{std::u16string(key), std::u16string(parts[2])});
      t_.ext_key_max_len_ = std::max(t_.ext_key_max_len_, key.size());
    }
    return start;
  }

  // The number after "<ExtendMods>"; 1 adds to each consonant's alternatives
  // their twins without the last character (the letters without the virama).
  void ExtendAlternatives(std::size_t line) {
    if (line >= lines_.size()) throw LoadError{9, u"No number follows \"<ExtendMods>\"."};
    t_.extend_mods_on_ = LeadingNumber(lines_[line]);
    if (t_.extend_mods_on_ != 1) return;
    for (char16_t letter = u'\u0B95'; letter <= u'\u0BB9'; ++letter) {
      auto& row = t_.alternatives_[letter - kFirstLetter];
      // The count is taken before twins are added, so that twins do not get twins of their own.
      const std::size_t pairs = row.size();
      for (std::size_t k = 0; k < pairs; ++k) {
        // Each pair needs a second place in the row: 25 pairs fill all 50, while with 26 the row
        // is full when the last pair's turn comes.
        if (row.size() >= kMaxPairsPerLetter) {
          throw LoadError{9, u"More than 25 alternatives for the consonant " + std::u16string(1, letter) + u"."};
        }
        const Alternative& pair = row[k];
        if (pair.key.empty() || pair.replacement.empty()) {
          throw LoadError{5, u"An alternative of " + std::u16string(1, letter) + u" is empty."};
        }
        // "ன்" to "ண்" gains the twin "ன" to "ண". The new pair is built from the reference before
        // the row grows, which may move its elements; the reference must not be used afterwards.
        row.push_back(Alternative{pair.key.substr(0, pair.key.size() - 1),
                                  pair.replacement.substr(0, pair.replacement.size() - 1)});
      }
    }
  }

  XmodsTables& t_;
  std::vector<std::u16string> lines_;
  XmodsLoadOptions options_;
  std::size_t excess_maps_ = 0;
};

bool XmodsTables::LoadXmodsText(std::u16string_view text, XmodsLoadOptions options) {
  std::u16string prepared(text);
  // This must precede the tab replacement, so a commented row written with tabs stays a comment.
  if (options.alternate_mappings) prepared = UncommentAlternateRows(std::move(prepared));
  std::replace(prepared.begin(), prepared.end(), u'\t', u' ');
  Loader loader(*this, CompactLines(prepared), options);
  bool clean = true;
  auto report_excess = [&] {
    if (loader.ExcessKeyMappings() == 0) return;
    clean = false;
    ShowErrorReport(kXmodsLoadTag,
                    ErrorInfo{9, u"Kovira++",
                              u"The file holds more than 29 key mappings; the first 29 are used and " +
                                  AsciiToUtf16(std::to_string(loader.ExcessKeyMappings())) + u" more were left out."});
  };
  try {
    loader.Run();
    report_excess();
  } catch (const LoadError& error) {
    // The left-out rows are reported ahead of the error that ended the load.
    report_excess();
    ShowErrorReport(kXmodsLoadTag, ErrorInfo{error.number, u"Kovira++", error.description});
    return false;
  } catch (const std::exception& ex) {
    ShowErrorReport(kXmodsLoadTag, ErrorInfo{7, u"Kovira++", AsciiToUtf16(ex.what())});
    return false;
  }
  return clean;
}

bool XmodsTables::LoadXmodsFile(std::u16string_view path, XmodsLoadOptions options) {
  ReadTextOptions read;
  // CompactLines splits at CR LF alone, so other line breaks have to be dealt with while reading.
  read.fix_line_breaks = true;
  const TextFileContent content = ReadTextFile(path, read);
  return LoadXmodsText(content.text, options);
}

void XmodsTables::ResetXmods(int mode) {
  if (mode == kResetAlternatives) {
    for (auto& row : alternatives_) row.clear();
    extend_mods_on_ = 0;
  } else if (mode == kResetKeyMappings) {
    maps_have_ee_ = false;
    maps_have_oo_ = false;
    // Empty keys in the first row are enough to stop the search in Apply; the row count, the texts
    // and the modifier character stay.
    for (KeyMapping& row : maps_) row.keys.clear();
  }
}

// The span looks straight into the table, so a later load or reset invalidates it.
std::span<const XmodsTables::Alternative> XmodsTables::AlternativesOf(char16_t letter) const {
  if (!IsTableLetter(letter)) return {};
  const auto& row = alternatives_[letter - kFirstLetter];
  return {row.data(), row.size()};
}

// Whether the last k characters of the word were replaced by an alternative.
bool XmodsTables::AlternativeAt(Engine& e, std::u16string_view word, std::size_t k) {
  // Needs k between 1 and the length of the word. The first character of the tail selects the row,
  // and within it the first fitting pair in file order wins.
  const std::u16string_view tail = word.substr(word.size() - k);
  const char16_t last = word.back();
  for (const Alternative& pair : AlternativesOf(tail[0])) {
    if (pair.key.size() != k) continue;
    if (tail == pair.key) {
      EraseN(e, static_cast<int>(k));
      EmitText(e, pair.replacement);
      return true;
    }
    // With the extension on, the alternative also works under a vowel sign: னா becomes ணா.
    if (IsVowelSign(last) && extend_mods_on_ == 1 &&
        tail.substr(0, k - 1) == std::u16string_view(pair.key).substr(0, k - 1) && !pair.replacement.empty()) {
      EraseN(e, static_cast<int>(k));
      // For the pair "ன்" to "ண்" and the word ending "னா", k is 2: both characters are erased,
      // the virama is cut from "ண்" and the typed vowel sign is put back.
      EmitText(e, pair.replacement.substr(0, pair.replacement.size() - 1) + std::u16string(1, last));
      return true;
    }
  }
  return false;
}

bool XmodsTables::ApplyXmod(Engine& e) {
  bool handled = false;
  try {
    // The word is a copy, so the views taken from it stay valid while the engine's text is erased
    // and rewritten.
    std::u16string word = e.GetComposedText();
    if (!word.empty() && word.back() == u'`') {
      word.pop_back();
      e.SetComposedText(word);
    }
    const std::size_t n = std::min(ext_key_max_len_, word.size());
    if (n > 0) {
      // Leaves before DropLastKey, so the modifier key stays in the history; a trailing ` has been
      // removed from the composed text by then.
      if (!IsTableLetter(word.back())) return false;
      for (std::size_t k = n; k >= 1 && !handled; --k) handled = AlternativeAt(e, word, k);
    }
  } catch (...) {
    // The modifier key never fails the key handling; what was done stays.
  }
  if (handled) {
    e.DropLastKey();
  }
  return handled;
}

bool XmodsTables::Apply(Engine& e) {
  maps_matched_ = false;
  if (e.KeyCount() < 1) return false;
  // With a longest mapping of 3 keys and 2 keys typed, the search starts at 2.
  const std::size_t n = std::min(maps_longest_keys_, static_cast<std::size_t>(e.KeyCount()));
  for (std::size_t k = n; k >= 1; --k) {
    // Skipping "ng" moves on to the single key, so a mapping of "g" alone can still apply.
    const std::u16string keys = tamil::KeysBefore(e, static_cast<int>(k) - 1) + e.KeyHistory().Text(e.KeyCount());
    // n g right after g is the g n g of ஞ்ஞ், not the mapping of ng.
    if (keys == u"ng" && e.KeyHistory()[e.KeyCount() - 2] == u'g') continue;
    for (std::size_t r = 0; r < maps_count_ && !maps_[r].keys.empty(); ++r) {
      const KeyMapping& row = maps_[r];
      if (row.keys != keys) continue;
      // The erase count is not checked at load time, so a bad one shows up only when its row
      // matches. It is parsed before the word is touched, and the exception leaves the text as it
      // was.
      const std::optional<int> erase = WholeNumber(row.erase_count);
      if (!erase)
        throw std::invalid_argument("The erase count of the key mapping " + Utf16ToUtf8(row.keys) + " is not a number");
      maps_matched_ = true;
      EraseN(e, *erase);
      EmitText(e, row.text);
      return true;
    }
  }
  return false;
}

XmodsTables& ProgramXmods() {
  // Constructed at the first call and shared by every caller, so a load through one is seen by
  // all.
  static XmodsTables tables;
  return tables;
}

// The two parts are joined without a separator, so the folder has to end with one.
std::u16string XmodsFilePath() { return AppDataFolder() + std::u16string(kXmodsFileName); }

bool LoadXmodsFile(XmodsLoadOptions options) { return ProgramXmods().LoadXmodsFile(XmodsFilePath(), options); }

}  // namespace kovira
