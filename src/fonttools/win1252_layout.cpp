/*
 * Fills a byte-to-code-point table and its inverse once, in the constructor, and answers the
 * layout questions from them; cell numbers and grid positions both go through UnicodeToByte, so
 * they agree on which characters are moved.
 */
#include "fonttools/win1252_layout.h"

#include "shared/code_points.h"
#include "ui/text_compare.h"

namespace kovira::fonttools {

Win1252Tables::Win1252Tables() {
  for (const Cp1252Pair& pair : kCp1252Table) byteToUnicode_[pair.byte - 128] = pair.code_point;
  for (std::int32_t b = 128; b <= 159; ++b) {
    const std::int32_t cp = byteToUnicode_[b - 128];
    if (cp > 0 && cp < kUnicodeTableSize) unicodeToByte_[cp] = b;
  }
}

std::int32_t Win1252Tables::ByteToUnicode(std::int32_t byte) const {
  return byte >= 128 && byte <= 159 ? byteToUnicode_[byte - 128] : 0;
}

std::int32_t Win1252Tables::UnicodeToByte(std::int32_t codePoint) const {
  // The table ends at index 9001, so this range test also keeps negative and larger code points
  // from being used as an index. The euro sign, 8364, passes and gives 128; the letter A, 65,
  // gives 0.
  if (codePoint < kLowestAliased || codePoint > kHighestAliased) return 0;
  return unicodeToByte_[codePoint];
}

std::u16string Win1252Tables::AliasText(std::int32_t codePoint) const {
  const std::int32_t byte = UnicodeToByte(codePoint);
  return ui::NumberText(byte != 0 ? byte : codePoint);
}

std::int32_t Win1252Tables::GridPosition(std::int32_t codePoint, bool win1252Layout) const {
  if (!win1252Layout) return codePoint;
  const std::int32_t byte = UnicodeToByte(codePoint);
  return byte != 0 ? byte : codePoint;
}

std::u16string CellNumberText(const Win1252Tables& tables, std::u16string_view cellText, bool win1252Layout) {
  const std::int32_t p = FirstCodePoint(cellText);
  if (win1252Layout) return tables.AliasText(p);
  return ui::NumberText(p);
}

}  // namespace kovira::fonttools
