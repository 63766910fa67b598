#pragma once
// Small text helpers that settings readers and the utilities share.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovira {

char16_t AsciiLower(char16_t c);
// Letter case ignored for ASCII letters; other characters compare as they are.
bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b);
bool StartsWithIgnoringAsciiCase(std::u16string_view text, std::u16string_view prefix);
bool EndsWithIgnoringAsciiCase(std::u16string_view text, std::u16string_view suffix);

// Removes leading and trailing blanks (U+0020 only).
std::u16string TrimSpaces(std::u16string_view text);

// Whether a decimal number may carry a sign ("+" or "-") before its digits.
enum class DecimalSign { kNone, kAllowed };
// The whole text as a decimal whole number: the sign if allowed, then 1 to maxDigits
// ASCII digits and nothing else (callers trim what their format allows around it).
// Nothing for any other text. maxDigits is at most 18, so the value always fits.
std::optional<std::int64_t> ParseDecimal(std::u16string_view text, DecimalSign sign = DecimalSign::kAllowed,
                                         int maxDigits = 18);

// Splits at every separator; an empty text gives one empty piece.
std::vector<std::u16string> Split(std::u16string_view text, std::u16string_view separator);
inline std::vector<std::u16string> SplitCrLf(std::u16string_view text) { return Split(text, u"\r\n"); }
std::u16string Join(const std::vector<std::u16string>& pieces, std::u16string_view separator);
inline std::u16string JoinCrLf(const std::vector<std::u16string>& lines) { return Join(lines, u"\r\n"); }

}  // namespace kovira
