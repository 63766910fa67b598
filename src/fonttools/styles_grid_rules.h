#pragma once
// The rules of the fonts-and-styles grids: sorting by a header click (the Size column
// by the kilobytes its text stands for), breaking over-wide file names into lines, and
// measuring the height of a wrapped text.
#include <string>
#include <string_view>

#include "ui/ui_types.h"

namespace kovira::ui {
class Grid;
}

namespace kovira::fonttools {

// The numeric sort key of a Size cell (its first line): the number of a "KB" text,
// else the number times 1024 (every other unit counts as megabytes); empty when the
// number cannot be read.
std::u16string SizeSortKey(std::u16string_view sizeCell);

// A left click on header cell (0, col) sorts the data rows by that column, descending
// when the column now reads ascending (its last text greater than its first), else
// ascending; then renumbers column 0, except for a sort by column 0 itself.
// keepSizeColumnCurrent: after a Size sort the clicked column is the current one again.
void SortStylesByHeaderClick(ui::Grid& grid, int row, int col, int button, bool keepSizeColumnCurrent);

// The height (twips) of text as the cell (row, col) draws it: in the cell's font,
// broken at blanks to the column's text width.
int GridCellTextHeight(const ui::Grid& grid, int row, int col, std::u16string_view text);

// The text without blanks, broken into lines no wider than widthTwips (a line holds at
// least one character; CR starts a new line), each line followed by one blank.
std::u16string BreakIntoBlankSeparatedLines(std::u16string_view text, const ui::FontSpec& font, int widthTwips);

// Widens the File Name column to minWidth when it is narrower, then re-breaks every
// file-name cell that does not fit the column and fits its row's height.
void SetStylesListWordWrap(ui::Grid& grid, int minWidth);

// The width guard of the File Name column: after the user resized column col to its
// present width, true when it was below minWidth and has been set back (the caller
// then starts its guard timer); a wide enough column is re-wrapped.
bool GuardFileNameColumn(ui::Grid& grid, int col, int minWidth);

}  // namespace kovira::fonttools
