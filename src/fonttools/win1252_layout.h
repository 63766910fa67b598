#pragma once
// The Windows-1252 side of the character grid: the 27 characters that the code page
// puts at the bytes 0x80..0x9F can be shown at those byte positions ("Win1252+U"),
// and their cells are then numbered by the byte instead of the code point.
#include <array>
#include <cstdint>
#include <string>

namespace kovira::fonttools {

class Win1252Tables {
 public:
  static constexpr std::int32_t kLowestAliased = 338;    // U+0152
  static constexpr std::int32_t kHighestAliased = 8482;  // U+2122
  static constexpr std::int32_t kUnicodeTableSize = 9002;

  // Both tables from the code page; built once per window.
  Win1252Tables();

  // The code point of a byte 128..159; 0 for the five undefined bytes and any other value.
  std::int32_t ByteToUnicode(std::int32_t byte) const;
  // The byte 128..159 of a code point, 0 when it has none (any code point may be asked).
  std::int32_t UnicodeToByte(std::int32_t codePoint) const;
  // The byte's decimal digits when the code point has one, else the code point's.
  std::u16string AliasText(std::int32_t codePoint) const;
  // Where a character stands in the grid: its byte in the Win1252+U layout when it
  // has one, else its code point.
  std::int32_t GridPosition(std::int32_t codePoint, bool win1252Layout) const;

 private:
  std::array<std::int32_t, 32> byteToUnicode_{};
  std::array<std::int32_t, kUnicodeTableSize> unicodeToByte_{};
};

// The number a cell carries under its character: the code point, or the
// Windows-1252 byte of an aliased character in the Win1252+U layout.
std::u16string CellNumberText(const Win1252Tables& tables, std::u16string_view cellText, bool win1252Layout);

}  // namespace kovira::fonttools
