/*
 * Sorts a font grid on a header click and wraps file names that are too long for their column.
 * Sizes are sorted through a temporary key column that is filled from SizeSortKey and dropped
 * after the sort, while other columns are sorted directly. Wrapping rebuilds a name with blanks at
 * the break points, because the grid breaks text at blanks, and then sets the row height from the
 * result.
 */
#include "fonttools/styles_grid_rules.h"

#include <cstdio>
#include <optional>
#include <string>

#include "fonttools/font_inventory.h"
#include "shared/code_points.h"
#include "shared/text_util.h"
#include "ui/grid.h"
#include "ui/grid_utilities.h"
#include "ui/services.h"
#include "ui/text_compare.h"

namespace kovira::fonttools {

namespace {

// The first column appended to a grid of seven; it has to change together with the number of
// columns the grid has.
constexpr int kSizeKeyCol = 7;
constexpr int kWrapMargin = 105;

// The decimal number of a size text: digits with one decimal point; digit-group
// commas and blanks (as in "1,234") are passed over.
std::optional<double> SizeNumber(std::u16string_view text, bool groupedThousands) {
  // With groupedThousands "1,234" becomes 1234; without it the comma is the decimal mark and "1,5"
  // becomes 1.5. A character that is not a digit, point, comma or blank makes the whole text
  // unreadable.
  std::u16string number;
  for (char16_t c : text) {
    if ((c >= u'0' && c <= u'9') || c == u'.')
      number += c;
    else if (c == u',' && !groupedThousands)
      number += u'.';
    else if (c == u',' || c == u' ' || c == 0xA0 || c == 0x202F)
      continue;
    else
      return std::nullopt;
  }
  return ParseDecimalFraction(number);
}

std::u16string ShortNumberText(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.10g", value);
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

// The order the grid's text sort uses, so that a second click reverses the first.
bool ReadsAscending(const ui::Grid& grid, int col) {
  // Only the first and last data rows are compared. Equal texts, as with a single data row, give
  // false and so lead to an ascending sort.
  return ui::CompareText(grid.TextMatrix(grid.Rows() - 1, col), grid.TextMatrix(1, col)) > 0;
}

}  // namespace

std::u16string SizeSortKey(std::u16string_view sizeCell) {
  const std::u16string_view t = sizeCell.substr(0, sizeCell.find(u'\r'));
  if (t.size() < 3) return {};
  // The last three characters are taken as a blank and a two-letter unit: "1.5 MB" leaves "1.5"
  // and gives "1536", while "512 KB" gives "512".
  const std::u16string_view number = t.substr(0, t.size() - 3);
  const bool kilobytes = ui::FoldCase(t.substr(t.size() - 2)) == u"kb";
  const auto value = SizeNumber(number, kilobytes);
  if (!value) return {};
  return ShortNumberText(kilobytes ? *value : *value * 1024);
}

void SortStylesByHeaderClick(ui::Grid& grid, int row, int col, int button, bool keepSizeColumnCurrent) {
  if (row != 0 || button != 1 || grid.Rows() < 2 || col < 0 || col >= grid.Cols()) return;
  if (col == kColNo) {
    // Leaves before the renumbering below, which would write ascending numbers over a descending
    // order.
    ui::GridSortByColumn(grid, kColNo, ReadsAscending(grid, kColNo) ? 4 : 3);
    return;
  }
  if (col == kColSize) {
    // The original count is kept so that the key columns can be removed after the sort; until then
    // zero width hides them.
    const int cols = grid.Cols();
    grid.SetCols(cols + 2);
    grid.SetColWidth(kSizeKeyCol, 0);
    grid.SetColWidth(kSizeKeyCol + 1, 0);
    for (int r = 1; r < grid.Rows(); ++r) grid.SetTextMatrix(r, kSizeKeyCol, SizeSortKey(grid.TextMatrix(r, kColSize)));
    ui::GridSortByColumn(grid, kSizeKeyCol, ReadsAscending(grid, kSizeKeyCol) ? 4 : 3);
    grid.SetCols(cols);
    if (keepSizeColumnCurrent) grid.SetCol(kColSize);
  } else {
    ui::GridSortByColumn(grid, col, ReadsAscending(grid, col) ? 8 : 7);
  }
  ui::GridNumberRows(grid, kColNo, false, 1);
}

int GridCellTextHeight(const ui::Grid& grid, int row, int col, std::u16string_view text) {
  if (grid.ColWidth(col) <= 0) return 0;
  return grid.MeasureCellText(row, col, text, true).height;
}

std::u16string BreakIntoBlankSeparatedLines(std::u16string_view text, const ui::FontSpec& font, int widthTwips) {
  const ui::TextMeasurer& measurer = *ui::Platform().measurer;
  std::u16string result;
  std::u16string line;
  const auto endLine = [&] {
    // An empty line adds nothing, so repeated CRs do not produce repeated blanks.
    if (!line.empty()) result += line + u" ";
    line.clear();
  };
  for (char16_t c : text) {
    // Dropping blanks also removes the breaks of an earlier wrapping, so a name can be broken
    // afresh for a new width.
    if (c == u' ' || c == u'\n') continue;
    if (c == u'\r') {
      endLine();
      continue;
    }
    std::u16string longer = line + c;
    // A first character wider than the column still gets its own line. If four characters fit,
    // "abcdefgh" becomes "abcd efgh ".
    if (!line.empty() && measurer.Measure(longer, font, 0).width > widthTwips) {
      endLine();
      longer = std::u16string(1, c);
    }
    line = std::move(longer);
  }
  endLine();
  return result;
}

void SetStylesListWordWrap(ui::Grid& grid, int minWidth) {
  try {
    if (grid.Cols() <= kColFileName) return;
    if (grid.ColWidth(kColFileName) <= minWidth) grid.SetColWidth(kColFileName, minWidth);
    const int width = grid.ColWidth(kColFileName);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
      // Measured, broken and fitted as the cell draws it: in its font, in its text width.
      const std::u16string& text = grid.TextMatrix(r, kColFileName);
      if (grid.MeasureCellText(r, kColFileName, text, false).width + kWrapMargin <= width) continue;
      std::u16string broken =
          BreakIntoBlankSeparatedLines(text, grid.CellFont(r, kColFileName), grid.CellTextWidth(kColFileName));
      // The height is taken before broken is moved into the cell, and without its closing blank,
      // which separates nothing.
      grid.SetRowHeight(r, GridCellTextHeight(grid, r, kColFileName, DropLastChar(broken)) + 200);
      grid.SetTextMatrix(r, kColFileName, std::move(broken));
    }
  } catch (...) {
    // Wrapping is cosmetic: the rows stay as far as they were done.
  }
}

bool GuardFileNameColumn(ui::Grid& grid, int col, int minWidth) {
  if (col != kColFileName) return false;
  try {
    if (grid.ColWidth(kColFileName) >= minWidth) {
      SetStylesListWordWrap(grid, minWidth);
      return false;
    }
    // Setting the width back does no wrapping in this call; only the branch for a wide enough
    // column does that.
    grid.SetColWidth(kColFileName, minWidth);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace kovira::fonttools
