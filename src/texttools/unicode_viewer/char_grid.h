#pragma once
// The Unicode viewer's arithmetic: which grid cell holds which UTF-16 code unit,
// how a typed value becomes a code unit, the cell tool tips, the constituents of a
// typed text and the cell sizes while a size button is held.
#include <optional>
#include <string>
#include <string_view>

namespace kovira::texttools {

inline constexpr int kHighestCodeUnit = 65535;

struct GridCell {
  int row = 0;
  int col = 0;
  bool operator==(const GridCell&) const = default;
};

// With charCols character columns (the hidden column 0 not counted), the cell of
// code unit n (1..65535) is row ceil(n / charCols), column n mod charCols (0 being
// the last column). 0 lies in the hidden row 0.
GridCell CellOfCodeUnit(int n, int charCols);
// The code unit a cell holds (it may exceed 65535 for the cells after U+FFFF).
int CodeUnitOfCell(int row, int col, int charCols);
// Rows (hidden row 0 included) for the code units 1..highest in charCols columns.
int RowsForCodeUnits(int highest, int charCols);
// Columns (hidden column 0 included): as many cells of colWidth as fit the usable
// width when the grid shows fewer than fit, otherwise the ones it shows.
int ColumnsForWidth(int usableWidth, int colWidth, int colsVisible);

// The value box after a key: nothing when it is empty (no search); a text that is
// no whole decimal number becomes the code point of its first character; the
// value is kept within 0..65535.
struct ValueEntry {
  std::u16string text;  // what the box shows afterwards
  int codeUnit = 0;
};
std::optional<ValueEntry> ReadValueEntry(std::u16string_view text);

// d, CR, "(U+hhhh)", CR CR, "R-row C-col"; empty past U+FFFF.
std::u16string CellToolTip(int row, int col, int charCols, std::u16string_view cellText);

// Every UTF-16 unit of the text as its own one-unit text, joined by ",".
std::u16string ConstituentsOf(std::u16string_view text);

// Copied characters: every double quote becomes two apostrophes.
std::u16string CopyableText(std::u16string_view clip);

// The cell size after one 30 ms tick of a held size button (0 "-", 1 "+").
struct CellSizeLimits {
  int colWidthMin = 0;
  int rowHeightMin = 0;
  int colWidthMax = 0;  // 0: no maximum
};
CellSizeLimits NextCellSize(const CellSizeLimits& now, int heldButton, int twipsPerPixelX, int twipsPerPixelY);

}  // namespace kovira::texttools
