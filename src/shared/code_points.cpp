/*
 * Converts between numbers, hexadecimal text, UTF-16 units and Windows-1252 bytes with stateless
 * functions that answer unusable input with a fixed value (-1, 0 or an empty text) instead of
 * throwing. The two byte lookups search one shared table, each by the other's result.
 */
#include "shared/code_points.h"

#include <algorithm>
#include <cmath>

namespace kovira {

std::u16string ToPaddedHex(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  std::u16string digits;
  // Unsigned, so the shift brings in zeros and the loop ends for negative values too; 0 yields no
  // digits here and becomes 0000 by the padding alone.
  for (std::uint32_t rest = bits; rest != 0; rest >>= 4) {
    digits.insert(digits.begin(), u"0123456789ABCDEF"[rest & 0xF]);
  }
  const std::size_t width = bits <= 0xFFFF ? 4 : bits <= 0xFFFFF ? 5 : bits <= 0xFFFFFF ? 6 : bits <= 0xFFFFFFF ? 7 : 8;
  if (digits.size() < width) digits.insert(0, width - digits.size(), u'0');
  return digits;
}

std::int32_t HexToLong(std::u16string_view text) {
  if (text.empty() || text.size() > 8) return -1;
  std::uint32_t value = 0;
  for (char16_t c : text) {
    std::uint32_t digit;
    if (c >= u'0' && c <= u'9') {
      digit = c - u'0';
    } else if (c >= u'A' && c <= u'F') {
      digit = c - u'A' + 10;
    } else if (c >= u'a' && c <= u'f') {
      digit = c - u'a' + 10;
    } else {
      return -1;
    }
    value = (value << 4) | digit;
  }
  // FFFFFFFF also comes out as -1, the same value as a failure.
  return static_cast<std::int32_t>(value);
}

std::u16string DropLastChar(std::u16string_view text) {
  return std::u16string(text.empty() ? text : text.substr(0, text.size() - 1));
}

std::u16string CodePointToSurrogatePair(std::int32_t code_point) {
  if (code_point < 0x10000 || code_point > 0x10FFFF) return {};
  // 0x1F600 leaves 0xF600 (62976): 61 * 1024 + 512, hence the units 0xD83D and 0xDE00.
  const std::int32_t offset = code_point - 0x10000;
  return {static_cast<char16_t>(0xD800 + offset / 1024), static_cast<char16_t>(0xDC00 + offset % 1024)};
}

std::int32_t SurrogatePairToCodePoint(std::int32_t high, std::int32_t low) {
  if (high < 0xD800 || high > 0xDBFF || low < 0xDC00 || low > 0xDFFF) return -1;
  return (high - 0xD800) * 1024 + (low - 0xDC00) + 0x10000;
}

std::int32_t FirstCodePoint(std::u16string_view text) {
  if (text.empty()) return 0;
  if (text.size() >= 2) {
    // A lone or misordered surrogate gives -1 here and is then returned as its own unit value.
    const std::int32_t pair = SurrogatePairToCodePoint(text[0], text[1]);
    if (pair >= 0) return pair;
  }
  return text[0];
}

std::int32_t RoundUp(double value) {
  if (std::isnan(value)) return 0;
  const double whole = value >= 0 ? std::ceil(value) : std::floor(value);
  // Clamped before the cast, since converting an out-of-range double to an integer is undefined;
  // infinities end at the limits.
  return static_cast<std::int32_t>(std::clamp(whole, -2147483648.0, 2147483647.0));
}

std::int32_t UnicodeToCp1252Byte(std::int32_t code_point) {
  for (const Cp1252Pair& pair : kCp1252Table) {
    if (pair.code_point == code_point) return pair.byte;
  }
  return 0;
}

std::int32_t Cp1252ByteToUnicode(std::int32_t byte) {
  for (const Cp1252Pair& pair : kCp1252Table) {
    if (pair.byte == byte) return pair.code_point;
  }
  return 0;
}

}  // namespace kovira
