/*
 * Works out cell positions, column counts, typed values and cell sizes from its arguments alone,
 * keeping no state between calls. CellOfCodeUnit and CodeUnitOfCell undo each other only when both
 * get the same column count, so a caller must pass the count the grid was filled with. A typed
 * text goes through ReadValueEntry first, and its code unit then goes to CellOfCodeUnit.
 */
#include "texttools/unicode_viewer/char_grid.h"

#include <algorithm>
#include <cstdint>

#include "shared/code_points.h"
#include "shared/text_util.h"
#include "shared/tools/tool_settings.h"
#include "ui/text_compare.h"

namespace kovira::texttools {
namespace {

constexpr int kSizeBaseLeast = 450;
constexpr int kSizeBaseMost = 3000;

// The whole text as a signed decimal, clamped to 0..65535 (a run of digits too long
// for a value is clamped too); nothing when the text is no such number.
std::optional<int> ClampedDecimal(std::u16string_view text) {
  const LeadingDecimal<std::int64_t> read = ReadLeadingDecimal(text);
  // The number must take up the whole text: "12a" is refused, not read as 12.
  if (read.end == 0 || read.end != text.size()) return std::nullopt;
  if (text[0] == u'-') return 0;
  return static_cast<int>(std::min<std::int64_t>(read.value.value_or(kHighestCodeUnit), kHighestCodeUnit));
}

}  // namespace

GridCell CellOfCodeUnit(int n, int charCols) {
  if (charCols < 1) return {};
  const int remainder = n % charCols;
  // A unit that divides evenly belongs at the end of its row: with 60 columns, 120 is row 2,
  // column 60, and 121 is row 3, column 1.
  return {RoundUp(static_cast<double>(n) / charCols), remainder == 0 ? charCols : remainder};
}

int CodeUnitOfCell(int row, int col, int charCols) { return (row - 1) * charCols + col; }

int RowsForCodeUnits(int highest, int charCols) {
  if (charCols < 1) return 1;
  return highest / charCols + 1 + (highest % charCols != 0 ? 1 : 0);
}

int ColumnsForWidth(int usableWidth, int colWidth, int colsVisible) {
  if (colWidth <= 0) return std::max(colsVisible, 2);
  // With 5 columns of 600 shown and 6000 usable, 3000 is less than 6000, so the result is 6000 /
  // 600 + 1 = 11.
  if (colsVisible * colWidth < usableWidth) return std::max(usableWidth / colWidth + 1, 2);
  return std::max(colsVisible, 2);
}

std::optional<ValueEntry> ReadValueEntry(std::u16string_view text) {
  if (text.empty()) return std::nullopt;
  std::u16string shown(text);
  std::optional<int> entered = ClampedDecimal(shown);
  if (!entered) {
    shown = ui::NumberText(FirstCodePoint(text));
    entered = ClampedDecimal(shown);
  }
  const int value = entered.value_or(0);
  // The text is rewritten only at the limits: "-5" shows "0" and "99999" shows "65535", while
  // "065" stays as typed.
  if (shown[0] == u'-' || value == kHighestCodeUnit) shown = ui::NumberText(value);
  return ValueEntry{shown, value};
}

std::u16string CellToolTip(int row, int col, int charCols, std::u16string_view cellText) {
  if (CodeUnitOfCell(row, col, charCols) > kHighestCodeUnit) return {};
  const std::int32_t d = FirstCodePoint(cellText);
  return ui::NumberText(d) + u"\r(U+" + ToPaddedHex(d) + u")\r\rR-" + ui::NumberText(row) + u" C-" +
         ui::NumberText(col);
}

std::u16string ConstituentsOf(std::u16string_view text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i > 0) out += u',';
    out += text[i];
  }
  return out;
}

std::u16string CopyableText(std::u16string_view clip) {
  std::u16string out;
  out.reserve(clip.size());
  for (char16_t c : clip) {
    if (c == u'"') {
      out += u"''";
    } else {
      out += c;
    }
  }
  return out;
}

CellSizeLimits NextCellSize(const CellSizeLimits& now, int heldButton, int twipsPerPixelX, int twipsPerPixelY) {
  // Width and height both start from the column width, so a cell 600 wide and 300 high grows to
  // 615 by 615 at 15 twips to a pixel. Shrinking ends at 435, since the next tick lifts the base
  // to 450 again.
  const int base = std::clamp(now.colWidthMin, kSizeBaseLeast, kSizeBaseMost);
  CellSizeLimits next = now;
  if (heldButton == 0) {
    next.colWidthMin = base - twipsPerPixelX;
    next.rowHeightMin = base - twipsPerPixelY;
    // Twice the new row height: a height of 435 allows columns of up to 870.
    next.colWidthMax = next.rowHeightMin * 2;
  } else {
    next.colWidthMin = base + twipsPerPixelX;
    next.rowHeightMin = base + twipsPerPixelY;
  }
  return next;
}

}  // namespace kovira::texttools
