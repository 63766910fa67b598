/*
 * Works on lines already loaded, turning them into rows, choices and key codes. Line lists are
 * searched from index 1, so element 0 is never examined and a result of 0 can mean "not found". A
 * hotkey row becomes a selector first and then, with the choice's first character, a virtual-key
 * code.
 */
#include "shared/settings/settings_files.h"

#include "shared/marker_file.h"
#include "shared/text_util.h"

namespace kovira::settings {

// "12 x" gives 12 and "3 x" gives 3, because the blank is trimmed off; "3." is not all digits and
// gives 0. Taking two characters from a shorter or empty text is valid, since position 0 is never
// past its end.
std::int32_t ChoiceNumber(std::u16string_view choice) {
  return static_cast<std::int32_t>(ParseDecimal(TrimSpaces(choice.substr(0, 2)), DecimalSign::kNone).value_or(0));
}

namespace {

std::u16string Lower(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& c : lower) c = AsciiLower(c);
  return lower;
}

bool IsBlankLine(std::u16string_view line) { return TrimSpaces(line).empty(); }

}  // namespace

// The header is sought inside the name, and file order decides: with "Close" listed before
// "CloseButton", the name "CloseButton Click" gets the row of "Close". An empty header would be
// found in every name, hence the skip.
int FindHeaderIndex(std::u16string_view name, const std::vector<std::u16string>& headers) {
  const std::u16string lower_name = Lower(name);
  for (std::size_t j = 1; j < headers.size(); ++j) {
    if (headers[j].empty()) continue;
    if (lower_name.find(Lower(headers[j])) != std::u16string::npos) return static_cast<int>(j);
  }
  return 0;
}

// Only the first matching key line counts, even when its block is empty. The choices keep their
// outer blanks.
std::vector<std::u16string> ChoicesOf(std::u16string_view header, const std::vector<std::u16string>& lines) {
  const std::u16string key = KeyLine(header);
  std::vector<std::u16string> choices;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (TrimSpaces(lines[i]) != key) continue;
    for (std::size_t k = i + 1; k < lines.size() && !IsBlankLine(lines[k]); ++k) choices.push_back(lines[k]);
    break;
  }
  return choices;
}

// Stepping two characters past each hit makes "a\r\n\r\nb" count 2; a lone CR or LF does not
// count.
std::int32_t CountLineBreaks(std::u16string_view text) {
  std::int32_t count = 0;
  for (std::size_t at = text.find(u"\r\n"); at != std::u16string_view::npos; at = text.find(u"\r\n", at + 2)) ++count;
  return count;
}

int LongestLineIndex(const std::vector<std::u16string>& lines) {
  int longest = 0;
  std::size_t length = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // The strict comparison keeps the first of equally long lines.
    if (lines[i].size() > length) {
      length = lines[i].size();
      longest = static_cast<int>(i);
    }
  }
  return longest;
}

std::u16string KeyLine(std::u16string_view name) { return std::u16string(kKeyMarker) + std::u16string(name); }

int HotkeySelectorOfRow(int row) {
  return row >= kFirstHotkeyRow && row <= kLastHotkeyRow ? row - kFirstHotkeyRow + 1 : 0;
}

// Row 12 with "3 x" takes selector 3 and table index 2, giving 160, the left Shift key. An empty
// choice reads as a null character, which matches no case and gives kNoHotkeyVk.
int HotkeyVkOfChoice(int row, std::u16string_view choice) {
  const char16_t first = choice.empty() ? u'\0' : choice.front();
  switch (HotkeySelectorOfRow(row)) {
    case 1:
      return first == u'1' ? 44 : kNoHotkeyVk;  // PrtScr
    case 2:
      return first == u'1' ? 20 : kNoHotkeyVk;  // CapsLock
    case 3: {
      // Left Ctrl, Alt, Shift, Windows key, then the same on the right.
      static constexpr int kModifiers[] = {162, 164, 160, 91, 163, 165, 161, 92};
      if (first >= u'1' && first <= u'8') return kModifiers[first - u'1'];
      return kNoHotkeyVk;
    }
    default:
      return kNoHotkeyVk;
  }
}

}  // namespace kovira::settings
