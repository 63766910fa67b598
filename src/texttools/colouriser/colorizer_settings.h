#pragma once
// The colouriser's "Settings.txt" (installed with the program, only read): the key
// "color" holds the colours of markers 2, 3 and 4 as three "r,g,b" groups
// separated by " ||||| "; the key "extended characters 1" holds the extra
// characters of the extended run separated by ", ", the last item being its switch.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovira::texttools {

// The value line after the key line whose lower-case text is "`````" and key, looked
// for from the second line on; empty when there is none; nothing when the key line
// is the last line.
std::optional<std::u16string> ColorizerValue(std::u16string_view fileText, std::u16string_view key);

// The three "r,g,b" texts when all three groups hold three whole numbers 0..255
// (blanks around the numbers allowed); nothing otherwise.
std::optional<std::array<std::u16string, 3>> ParseColorValue(std::u16string_view value);

// The value split at ", "; an empty value gives no items.
std::vector<std::u16string> ParseExtendedChars(std::u16string_view value);

}  // namespace kovira::texttools
