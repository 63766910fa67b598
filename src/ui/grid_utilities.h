#pragma once
// Operations on grids that many forms share: selecting, sorting by a column, pasting
// a block, sizing rows and columns, numbering rows, formatting a column and measuring
// the grid's content. Lengths are in twips. Like the grid's own callers expect, these
// operations ignore bad input: the grid is left as far as it was changed.
#include <string>
#include <string_view>
#include <variant>

namespace kovira::ui {

class Grid;

// Row = row, Col = col - 1, ColSel = col.
void GridSelectCellPair(Grid& grid, int row, int col);
// Makes (row, col) the current cell and gives the grid the focus.
void GridGoToCell(Grid& grid, int row, int col);
// Sorts the rows by col: a code below 1 alternates descending and ascending text
// sorts (descending first), any other code is the grid's own sort code.
void GridSortByColumn(Grid& grid, int col, int sortCode);
// The program-wide direction flag of GridSortByColumn (false at start).
bool GridSortDirectionFlag();
void SetGridSortDirectionFlag(bool flag);
// Pastes clip (tab between cells, CR between rows) into the block from (row, col) to
// (endRow, endCol), or to the last row and column when endRow is 0.
void GridPasteBlock(Grid& grid, int row, int col, std::u16string_view clip, int endRow, int endCol);
// Sizes all columns, then all rows, to their contents; mode 1 adds 120 twips to each.
void GridAutoSizeAll(Grid& grid, int mode);
// Writes 1, 1 + step, 1 + 2 step ... into col from the first scrollable row down;
// with skipHidden, hidden rows get no number and do not count.
void GridNumberRows(Grid& grid, int col, bool skipHidden, int step);
// Applies value to col from row 1 to the last row: what 3 alignment (a number),
// 13 font name (a text), 14 font size (a number); other codes change nothing.
using GridFormatValue = std::variant<double, std::u16string>;
void GridFormatColumn(Grid& grid, int col, const GridFormatValue& value, int what);
void GridStretchLastColumn(Grid& grid);
void GridSpreadColumns(Grid& grid);
void GridFitWidthToColumns(Grid& grid);
// The border in pixels: 1 for border styles 1 and 2, 2 for 3, 3 for 4, else 0;
// mode 2 counts both sides.
int GridBorderPixels(const Grid& grid, int mode);
// Heights of the non-hidden rows 0..lastRow (all rows when lastRow is 0 or past the
// end) plus the border; the grid's own height when that is 0.
int GridRowsHeight(const Grid& grid, int lastRow);
// Widths of the non-hidden columns plus the border and, when needed, the scroll bar;
// the grid's own width when that is 0.
int GridColumnsWidth(const Grid& grid);
// False only when the first scrollable row is on top and the last row is in view.
bool GridNeedsVScroll(const Grid& grid);

}  // namespace kovira::ui
