#pragma once
// Tables prepared once for the output and the key dispatcher: the characters of
// the typing keys, the numeric keypad, the Tamil vowels used when the text
// before the caret is re-read, and the check of the system's ANSI code page.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/key_events.h"

namespace kovira {

// The two characters (without and with Shift) of a typing key, for a US
// layout plus the UK key 223; empty for every other virtual key.
std::u16string_view VkCharTable(int vk);

// The character codes of the numeric-keypad virtual keys 96..111 (index vk - 96);
// 0 for the separator key.
inline constexpr std::array<int, 16> kNumpadCharTable = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                         '8', '9', '*', '+', 0,   '-', '.', '/'};
int NumpadCharTable(int vk);

// The Tamil independent vowels; VowelSigns[i + 1] is the sign of VowelLetters[i],
// VowelSigns[0] the virama and VowelSigns[1] the inherent vowel (no sign).
inline constexpr std::array<std::u16string_view, 12> kVowelLetters = {u"\u0B85", u"\u0B86", u"\u0B87", u"\u0B88",
                                                                      u"\u0B89", u"\u0B8A", u"\u0B8E", u"\u0B8F",
                                                                      u"\u0B90", u"\u0B92", u"\u0B93", u"\u0B94"};
inline constexpr std::array<std::u16string_view, 13> kVowelSigns = {
    u"\u0BCD", u"",       u"\u0BBE", u"\u0BBF", u"\u0BC0", u"\u0BC1", u"\u0BC2",
    u"\u0BC6", u"\u0BC7", u"\u0BC8", u"\u0BCA", u"\u0BCB", u"\u0BCC"};
inline constexpr std::u16string_view kNtrCluster = u"\u0BA9\u0BCD\u0B9F\u0BCD\u0BB0\u0BCD";
inline constexpr std::u16string_view kKsshaDeadCluster = u"\u0B95\u0BCD\u200C\u0BB7\u0BCD";
inline constexpr std::u16string_view kKsshaCluster = u"\u0B95\u0BCD\u200C\u0BB7";
inline constexpr std::u16string_view kZwnjText = u"\u200C";

// The code of a character in the system's ANSI code page: 0..255 for a
// character held in one byte, a larger value for one that needs more.
using AnsiCodeOf = std::function<int(char16_t)>;

// What the code-page check found.
struct AsciiInputsCheck {
  AsciiInputTable table;
  bool warn = false;            // show the code-page warning
  bool very_important = false;  // ... with "VERY IMPORTANT", after an error report
  int failed_vk = 0;            // the key and code that fell outside 0..255
  int failed_code = 0;
};

// Prepares the direct-typing records: Space and every character of the digit
// and punctuation keys, by their code in the ANSI code page. A code page that
// cannot hold one of them in one byte, or that puts U+00AC outside 32..223,
// asks for the warning.
AsciiInputsCheck BuildAsciiInputs(const AnsiCodeOf& ansi_code);

// The code-page warning; with very_important every "IMPORTANT" reads "VERY IMPORTANT".
std::u16string CodePageWarningText(bool very_important);

// Builds the records and shows what the check asks for: the error report
// ("WMGis <vk> <code>") and the warning box. Called once at start-up.
AsciiInputTable InitAsciiInputs(const AnsiCodeOf& ansi_code);

}  // namespace kovira
