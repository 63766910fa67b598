#pragma once
// The characters of one font and where they stand in the ten-column character grid:
// the Basic Multilingual Plane from the Unicode ranges the system reports for the
// font, the other planes from the glyph lister's answer, laid out one after another
// ("Consolidated") or each at the cell of its position ("Positional").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fonttools/font_coverage.h"
#include "fonttools/win1252_layout.h"

namespace kovira::ui {
class Grid;
}

namespace kovira::fonttools {

// Positions run from 0 to the last code point U+10FFFF.
inline constexpr std::int32_t kPositionCount = 0x110000;
inline constexpr std::int32_t kBmpPositions = 0x10000;
inline constexpr int kCharColumns = 10;
// Rows of the Positional grid: the BMP alone, or every plane.
inline constexpr int kPositionalRowsBmp = 6555;
inline constexpr int kPositionalRowsAll = 111413;

// The code points of the ranges in the order reported, without the noncharacters
// U+FFFE, U+FFFF and U+FDD0..U+FDEF; everything below 256 is kept.
std::vector<std::int32_t> BmpCodePointsOfRanges(const std::vector<GlyphRange>& ranges);

// The glyph lister's answer: decimal code points, each line ended by LF (a final line
// without LF is not read). Empty text, or text that begins with CR, lists nothing.
struct GlyphListAnswer {
  bool hasContent = false;
  std::vector<std::int32_t> codePoints;  // 0x10000..0x10FFFF
  // Lines that were not such a number; they are left out.
  int badLines = 0;
};
GlyphListAnswer ParseGlyphListAnswer(std::u16string_view text);

// One character as text: one unit in the BMP, a surrogate pair beyond it.
std::u16string CharacterText(std::int32_t codePoint);

enum class Arrangement { Consolidated, Positional };

// The font's characters in grid order and the position tables the search uses.
class FontCharLayout {
 public:
  // codePoints: the BMP scan, then the lister's characters. In the Win1252+U
  // layout the 27 aliased characters stand at their bytes' positions; a later
  // character at a taken position replaces the earlier one.
  void Build(const std::vector<std::int32_t>& codePoints, bool win1252Layout, const Win1252Tables& tables);
  void Clear();

  // The characters: the BMP ones in position order, then those beyond the BMP.
  const std::vector<std::u16string>& FontChars() const { return chars_; }
  int Count() const { return static_cast<int>(chars_.size()); }
  // The real code point of character i.
  std::int32_t CodePointOf(int index) const { return codes_[static_cast<std::size_t>(index)]; }
  // The grid position of character i.
  std::int32_t PositionOf(int index) const { return positions_[static_cast<std::size_t>(index)]; }

  // The character index at a position, -1 for an empty or out-of-range position.
  std::int32_t IndexAtPosition(std::int32_t position) const;
  bool HasCharAt(std::int32_t position) const { return IndexAtPosition(position) >= 0; }
  // For a BMP position holding a character: (its index, index + 1); for an empty one:
  // (n - 1, n + 1), n being the number of filled positions below it. (0, 0) beyond.
  std::int32_t PositionIndexFirst(std::int32_t position) const;
  std::int32_t PositionIndexSecond(std::int32_t position) const;

 private:
  std::vector<std::u16string> chars_;
  std::vector<std::int32_t> codes_;
  std::vector<std::int32_t> positions_;
  std::vector<std::int32_t> indexAtPosition_;  // kPositionCount entries once built
  std::vector<std::int32_t> first_, second_;   // kBmpPositions entries once built
};

// Row and column of a character index or position: ten to a row from row 1, column 1.
inline int CharRowOf(std::int64_t index) { return static_cast<int>(index / kCharColumns) + 1; }
inline int CharColOf(std::int64_t index) { return static_cast<int>(index % kCharColumns) + 1; }
inline std::int64_t CellToCharIndex(int row, int col) {
  return static_cast<std::int64_t>(row - 1) * kCharColumns + (col - 1);
}

// Rows of the Consolidated grid for n characters (the fixed row included).
int ConsolidatedRows(int n);

// Lays the characters into the grid (row 0 and column 0 fixed, ten character
// columns): the previous rows go, the row headers "0-9", "10-19"... and the corner
// cell (count, CR LF, "characters") are written. In Consolidated every character cell
// gets fontName as its font.
void FillCharGrid(ui::Grid& grid, const FontCharLayout& layout, Arrangement arrangement, bool beyondBmpListed,
                  std::u16string_view fontName);

// The tool tip of a character cell: number, " (U+", hex, ")", CR CR, "Character No. "
// and the character's 1-based number; the number is the real code point in
// Consolidated and the position in Positional. Empty for a cell without character.
std::u16string CharCellToolTip(const FontCharLayout& layout, Arrangement arrangement, int row, int col);

// The character number ("Character No. N") a tool tip ends with; nothing without one.
std::optional<std::int32_t> CharacterNumberOfToolTip(std::u16string_view tip);

}  // namespace kovira::fonttools
