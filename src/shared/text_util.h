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

// Whether a decimal number may carry a sign ("+" or "-") before its digits, or only "-".
enum class DecimalSign { kNone, kAllowed, kMinusOnly };
// The whole text as a decimal whole number: the sign if allowed, then 1 to maxDigits
// ASCII digits and nothing else (callers trim what their format allows around it).
// Nothing for any other text. maxDigits is at most 18, so the value always fits.
std::optional<std::int64_t> ParseDecimal(std::u16string_view text, DecimalSign sign = DecimalSign::kAllowed,
                                         int maxDigits = 18);

// A number read from the start of a text, and where reading stopped.
template <typename Number>
struct LeadingDecimal {
  std::optional<Number> value;  // nothing when the text does not start with one
  std::size_t end = 0;          // just after what was read; 0 when no number was read
};
// The sign if allowed, then every ASCII digit that follows: reading stops at the first
// other character. More than maxDigits digits (at most 18) are read but give no value.
// Callers skip what their format allows before the number, and pass a shorter text
// to read at most so many characters.
LeadingDecimal<std::int64_t> ReadLeadingDecimal(std::u16string_view text, DecimalSign sign = DecimalSign::kAllowed,
                                                int maxDigits = 18);
LeadingDecimal<std::int64_t> ReadLeadingDecimal(std::string_view text, DecimalSign sign = DecimalSign::kAllowed,
                                                int maxDigits = 18);

// Whether a fractional number may end in a power of ten ("1.5e3", "2E-4").
enum class DecimalExponent { kNone, kAllowed };
// A fractional number at the start of a text: a sign, digits, a point and digits, with at
// least one digit ("12", "-0.5", ".5", "5."), then the exponent if allowed (an "e" or "E",
// a sign and digits; an "e" with no digits after it is not read). The value is the
// nearest double; beyond its range, an infinity or zero of the number's sign.
LeadingDecimal<double> ReadLeadingDecimalFraction(std::u16string_view text,
                                                  DecimalExponent exponent = DecimalExponent::kNone);
// The whole text as a fractional number of that form without exponent (callers trim);
// nothing for any other text.
std::optional<double> ParseDecimalFraction(std::u16string_view text);

// Splits at every separator; an empty text gives one empty piece.
std::vector<std::u16string> Split(std::u16string_view text, std::u16string_view separator);
inline std::vector<std::u16string> SplitCrLf(std::u16string_view text) { return Split(text, u"\r\n"); }
std::u16string Join(const std::vector<std::u16string>& pieces, std::u16string_view separator);
inline std::u16string JoinCrLf(const std::vector<std::u16string>& lines) { return Join(lines, u"\r\n"); }

}  // namespace kovira
