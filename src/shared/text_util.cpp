/*
 * Compares, trims, splits, joins and parses text by fixed rules that do not depend on the system's
 * locale. The leading-number readers return where the number ends along with its value, and the
 * Parse functions build on them by accepting a number only when it fills the whole text. Whole
 * numbers in UTF-16 and in byte text share one template. Fractions are first outlined by
 * FractionFormAt and then converted by std::from_chars.
 */
#include "shared/text_util.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "shared/string_concat.h"

namespace kovira {

// Only A to Z change, so accented letters that differ in case stay different.
char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

bool StartsWithIgnoringAsciiCase(std::u16string_view text, std::u16string_view prefix) {
  // The size test keeps a short text from matching. An empty prefix matches every text.
  return text.size() >= prefix.size() && EqualsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithIgnoringAsciiCase(std::u16string_view text, std::u16string_view suffix) {
  // The size test must come first, or the subtraction would wrap for a text shorter than the
  // suffix.
  return text.size() >= suffix.size() && EqualsIgnoringAsciiCase(text.substr(text.size() - suffix.size()), suffix);
}

std::u16string TrimSpaces(std::u16string_view text) {
  // Only U+0020 counts as a space; tabs and no-break spaces stay.
  const std::size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(u' ');
  return std::u16string(text.substr(first, last - first + 1));
}

namespace {

template <typename Char>
bool IsAsciiDigit(Char c) {
  return c >= Char('0') && c <= Char('9');
}

template <typename Char>
std::size_t DigitsFrom(std::basic_string_view<Char> text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && IsAsciiDigit(text[end])) ++end;
  return end - at;
}

template <typename Char>
LeadingDecimal<std::int64_t> ReadLeading(std::basic_string_view<Char> text, DecimalSign sign, int maxDigits) {
  std::size_t at = 0;
  // A sign that is not allowed is not skipped, so no digit is found at the start and the text
  // holds no number: "-5" under kNone, for example.
  const bool hasSign = !text.empty() && ((sign != DecimalSign::kNone && text[0] == Char('-')) ||
                                         (sign == DecimalSign::kAllowed && text[0] == Char('+')));
  if (hasSign) at = 1;
  const std::size_t digits = DigitsFrom(text, at);
  if (digits == 0) return {};
  LeadingDecimal<std::int64_t> read{std::nullopt, at + digits};
  // Eighteen digits always fit in 64 bits, so the loop below cannot overflow. A longer run still
  // returns its end, which tells "too many digits" from "no number". Leading zeros count: "007"
  // has no value when maxDigits is 2.
  if (digits > static_cast<std::size_t>(std::min(maxDigits, 18))) return read;
  std::int64_t value = 0;
  for (std::size_t i = at; i < read.end; ++i) value = value * 10 + (text[i] - Char('0'));
  read.value = hasSign && text[0] == Char('-') ? -value : value;
  return read;
}

// The form of a fractional number at the start of the text; 0 when there is none.
struct FractionForm {
  std::size_t end = 0;
  std::ptrdiff_t magnitude = 0;  // the power of ten the number is near, roughly
};

// The power of ten of the number's first digit other than 0, roughly (0 for a zero):
// beyond the range of a double, its sign tells an overflow from an underflow.
std::ptrdiff_t PowerOfFirstDigit(std::u16string_view number) {
  const std::size_t point = std::min(number.find(u'.'), number.size());
  const std::size_t first = number.find_first_of(u"123456789");
  if (first == std::u16string_view::npos) return 0;
  // "123.4" has its point at 3 and first digit at 0, giving 3; "0.004" has them at 1 and 4, giving
  // -3. A sign shifts both places alike and changes nothing.
  return first < point ? static_cast<std::ptrdiff_t>(point - first) : -static_cast<std::ptrdiff_t>(first - point);
}

FractionForm FractionFormAt(std::u16string_view text, DecimalExponent exponent) {
  std::size_t at = !text.empty() && (text[0] == u'+' || text[0] == u'-') ? 1 : 0;
  const std::size_t whole = DigitsFrom(text, at);
  at += whole;
  std::size_t fraction = 0;
  if (at < text.size() && text[at] == u'.') {
    fraction = DigitsFrom(text, at + 1);
    // The point belongs to the number only with a digit on at least one side: "5." and ".5" are
    // taken whole, and a lone "." is no number.
    if (whole + fraction > 0) at += 1 + fraction;
  }
  if (whole + fraction == 0) return {};
  FractionForm form{at, PowerOfFirstDigit(text.substr(0, at))};
  if (exponent == DecimalExponent::kAllowed && at < text.size() && (text[at] == u'e' || text[at] == u'E')) {
    const LeadingDecimal<std::int64_t> power = ReadLeading(text.substr(at + 1), DecimalSign::kAllowed, 18);
    // An e without digits after it stays outside the number, so "2em" ends after the 2.
    if (power.end > 0) {
      form.end = at + 1 + power.end;
      // A power too long for a value is far beyond the range either way.
      form.magnitude += power.value.value_or(text[at + 1] == u'-' ? -100000 : 100000);
    }
  }
  return form;
}

}  // namespace

std::optional<std::int64_t> ParseDecimal(std::u16string_view text, DecimalSign sign, int maxDigits) {
  const LeadingDecimal<std::int64_t> read = ReadLeadingDecimal(text, sign, maxDigits);
  // "12a" ends at 2 of 3 characters and is refused. Too many digits pass this test but carry no
  // value, so they give nothing as well.
  if (read.end != text.size()) return std::nullopt;
  return read.value;
}

LeadingDecimal<std::int64_t> ReadLeadingDecimal(std::u16string_view text, DecimalSign sign, int maxDigits) {
  return ReadLeading(text, sign, maxDigits);
}

LeadingDecimal<std::int64_t> ReadLeadingDecimal(std::string_view text, DecimalSign sign, int maxDigits) {
  return ReadLeading(text, sign, maxDigits);
}

LeadingDecimal<double> ReadLeadingDecimalFraction(std::u16string_view text, DecimalExponent exponent) {
  const FractionForm form = FractionFormAt(text, exponent);
  if (form.end == 0) return {};
  // Only ASCII was read, so the characters convert one to one.
  std::string ascii(form.end, ' ');
  std::transform(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(form.end), ascii.begin(),
                 [](char16_t c) { return static_cast<char>(c); });
  const bool negative = ascii[0] == '-';
  // std::from_chars takes no plus sign, so either sign is skipped here and a minus is applied to
  // the result.
  const char* first = ascii.data() + (negative || ascii[0] == '+' ? 1 : 0);
  double value = 0;
  const auto [end, error] = std::from_chars(first, ascii.data() + ascii.size(), value);
  if (error == std::errc::result_out_of_range) {
    // std::from_chars leaves the value unset when out of range, so the rough power decides:
    // "1e999" has 1000 and becomes infinity, "1e-999" has -998 and becomes 0.
    value = form.magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (error != std::errc{} || end != ascii.data() + ascii.size()) {
    return {};  // not reached: the form was checked above
  }
  return {negative ? -value : value, form.end};
}

std::optional<double> ParseDecimalFraction(std::u16string_view text) {
  const LeadingDecimal<double> read = ReadLeadingDecimalFraction(text, DecimalExponent::kNone);
  // Exponents are not read here, so "1e5" ends after the 1 and is refused.
  if (read.end != text.size()) return std::nullopt;
  return read.value;
}

std::vector<std::u16string> Split(std::u16string_view text, std::u16string_view separator) {
  std::vector<std::u16string> pieces;
  std::size_t start = 0;
  while (true) {
    // An empty separator would be found at every start without moving on, so the loop would not
    // end; the text stays one piece instead.
    const std::size_t end = separator.empty() ? std::u16string_view::npos : text.find(separator, start);
    if (end == std::u16string_view::npos) {
      // The rest is added even when empty, so there is always at least one piece: "a," split at
      // "," gives "a" and "".
      pieces.emplace_back(text.substr(start));
      return pieces;
    }
    pieces.emplace_back(text.substr(start, end - start));
    start = end + separator.size();
  }
}

std::u16string Join(const std::vector<std::u16string>& pieces, std::u16string_view separator) {
  StringConcat joined;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // Separators go only between pieces, so joining with the separator used by Split gives the
    // text back.
    if (i > 0) joined.Add(separator);
    joined.Add(pieces[i]);
  }
  return joined.GetStr();
}

}  // namespace kovira
