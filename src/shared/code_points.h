#pragma once
// Code points, surrogate pairs, hexadecimal texts and the Windows-1252 bytes
// 0x80..0x9F. None of these reports errors.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kovira {

// Upper-case hexadecimal, padded with "0" to 4 digits up to 0xFFFF, 5 up to
// 0xFFFFF, 6, 7, and 8 beyond; a negative value gives its 8 digits of two's
// complement.
std::u16string ToPaddedHex(std::int32_t value);

// The text read as up to eight hexadecimal digits (eight digits may give a
// negative value); -1 when it is not a hexadecimal number, the empty text included.
std::int32_t HexToLong(std::u16string_view text);

std::u16string DropLastChar(std::u16string_view text);

// The two UTF-16 units of a code point 0x10000..0x10FFFF; empty for any other value.
std::u16string CodePointToSurrogatePair(std::int32_t code_point);
inline std::u16string CodePointToText(std::int32_t code_point) { return CodePointToSurrogatePair(code_point); }

// The code point of a surrogate pair; -1 when high or low is out of its range.
std::int32_t SurrogatePairToCodePoint(std::int32_t high, std::int32_t low);

// 0 for the empty text; the code point of a leading surrogate pair; otherwise
// the first unit.
std::int32_t FirstCodePoint(std::u16string_view text);

// Away from zero to a whole number: 2.1 -> 3, 2 -> 2, -2.1 -> -3, -0.5 -> -1.
std::int32_t RoundUp(double value);

struct Cp1252Pair {
  std::int32_t code_point;
  std::int32_t byte;
};

// The 27 characters that Windows-1252 assigns to 0x80..0x9F, in ascending
// code-point order (0x81, 0x8D, 0x8F, 0x90 and 0x9D have none).
inline constexpr std::array<Cp1252Pair, 27> kCp1252Table = {{
    {0x0152, 0x8C}, {0x0153, 0x9C}, {0x0160, 0x8A}, {0x0161, 0x9A}, {0x0178, 0x9F}, {0x017D, 0x8E}, {0x017E, 0x9E},
    {0x0192, 0x83}, {0x02C6, 0x88}, {0x02DC, 0x98}, {0x2013, 0x96}, {0x2014, 0x97}, {0x2018, 0x91}, {0x2019, 0x92},
    {0x201A, 0x82}, {0x201C, 0x93}, {0x201D, 0x94}, {0x201E, 0x84}, {0x2020, 0x86}, {0x2021, 0x87}, {0x2022, 0x95},
    {0x2026, 0x85}, {0x2030, 0x89}, {0x2039, 0x8B}, {0x203A, 0x9B}, {0x20AC, 0x80}, {0x2122, 0x99},
}};

// The byte 0x80..0x9F of the code point, or 0 when it has none.
std::int32_t UnicodeToCp1252Byte(std::int32_t code_point);
// The code point of a byte 0x80..0x9F, or 0 for the unassigned ones and any other value.
std::int32_t Cp1252ByteToUnicode(std::int32_t byte);

}  // namespace kovira
