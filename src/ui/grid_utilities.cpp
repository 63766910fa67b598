/*
 * Drives a grid through its current cell, selection and column widths to do jobs that take several
 * grid calls. The operations that change a grid run inside IgnoringErrors, so a UiError ends the
 * job at the failing step and the earlier steps stay done. Sorting keeps its direction in one flag
 * shared by every grid. Sizing works in twips but takes borders and scroll bars in pixels, so the
 * two are converted along the way. The measuring functions at the end have no such wrapper: a
 * UiError raised in them reaches the caller.
 */
#include "ui/grid_utilities.h"

#include "ui/grid.h"
#include "ui/screen_metrics.h"
#include "ui/text_compare.h"
#include "ui/ui_error.h"

namespace kovira::ui {
namespace {

// While false, the next sort with a code below 1 uses code 8; while true, code 7. Explicit sort
// codes can set it too.
bool g_sortDirectionFlag = false;

// Runs an operation and drops a UiError: these operations ignore bad input.
template <typename Fn>
void IgnoringErrors(Fn fn) {
  // Only UiError stops here; other exceptions, such as std::bad_alloc, go on to the caller.
  try {
    fn();
  } catch (const UiError&) {
  }
}

// Redraw off for the length of an operation, and on again however it ends.
struct RedrawOff {
  Grid& grid;
  explicit RedrawOff(Grid& g) : grid(g) { grid.SetRedraw(false); }
  // Turns redraw on whatever it was before, so a caller that had it off finds it on afterwards.
  ~RedrawOff() { grid.SetRedraw(true); }
};

}  // namespace

bool GridSortDirectionFlag() { return g_sortDirectionFlag; }
void SetGridSortDirectionFlag(bool flag) { g_sortDirectionFlag = flag; }

void GridSelectCellPair(Grid& grid, int row, int col) {
  IgnoringErrors([&] {
    grid.SetRow(row);
    grid.SetCol(col - 1);
    grid.SetColSel(col);
  });
}

void GridGoToCell(Grid& grid, int row, int col) {
  IgnoringErrors([&] {
    grid.SetRow(row);
    grid.SetCol(col);
    // Comes last, so the focus stays where it was when the row or column is refused.
    grid.SetFocus();
  });
}

void GridSortByColumn(Grid& grid, int col, int sortCode) {
  IgnoringErrors([&] {
    RedrawOff redraw(grid);
    grid.SetCol(col);
    // Starting from false, two calls with code 0 run Sort(8) and then Sort(7). The flag belongs to
    // no grid or column, so the alternation carries on when either changes.
    if (sortCode < 1) {
      if (!g_sortDirectionFlag) {
        grid.Sort(8);
        // Set only after Sort returns: a sort that throws leaves the direction for the next try.
        g_sortDirectionFlag = true;
      } else {
        grid.Sort(7);
        g_sortDirectionFlag = false;
      }
    } else {
      grid.Sort(sortCode);
      switch (sortCode) {
        case 1:
        case 3:
        case 5:
        case 7:
        case 11:
        case 13:
          g_sortDirectionFlag = true;
          break;
        case 2:
        case 4:
        case 6:
        case 8:
        case 12:
        case 14:
          g_sortDirectionFlag = false;
          break;
        // Codes in neither group, such as 9 or 10, leave the flag as it was.
        default:
          break;
      }
    }
    grid.SetRow(0);
  });
}

void GridPasteBlock(Grid& grid, int row, int col, std::u16string_view clip, int endRow, int endCol) {
  IgnoringErrors([&] {
    grid.SetRow(row);
    grid.SetCol(col);
    if (endRow == 0) {
      // The block runs to the grid's last cell and endCol is ignored: with 10 rows and 4 columns
      // it ends at row 9, column 3.
      grid.SetRowSel(grid.Rows() - 1);
      grid.SetColSel(grid.Cols() - 1);
    } else {
      grid.SetRowSel(endRow);
      grid.SetColSel(endCol);
    }
    grid.SetClip(clip);
    grid.SetRow(row);
  });
}

void GridAutoSizeAll(Grid& grid, int mode) {
  IgnoringErrors([&] {
    const int extra = mode == 1 ? 120 : 0;
    // The guards keep a last index of -1 out of the sizing calls when the grid has no columns or
    // rows.
    if (grid.Cols() > 0) grid.AutoSize(0, grid.Cols() - 1, false, extra, true);
    if (grid.Rows() > 0) grid.AutoSizeRows(0, grid.Rows() - 1, extra);
  });
}

void GridNumberRows(Grid& grid, int col, bool skipHidden, int step) {
  IgnoringErrors([&] {
    // Wider than int, so that large steps over many rows do not overflow.
    long long number = 1;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
      // Skips the increment as well, and leaves the hidden row's old text in place. With step 10
      // and the second of three rows hidden, the shown rows get 1 and 11.
      if (skipHidden && grid.RowHidden(r)) continue;
      grid.SetTextMatrix(r, col, NumberText(number));
      number += step;
    }
  });
}

void GridFormatColumn(Grid& grid, int col, const GridFormatValue& value, int what) {
  IgnoringErrors([&] {
    // Puts the fill style back to Single on every way out, including a throw below, so later
    // single-cell changes do not spread over a selection.
    struct SingleAgain {
      Grid& grid;
      ~SingleAgain() {
        grid.SetFillStyle(FillStyle::Single);
        // Destructors are noexcept by default: a UiError leaving this one would end the program.
        try {
          grid.SetRow(0);
        } catch (const UiError&) {
        }
      }
    } again{grid};
    grid.Select(1, col, grid.Rows() - 1, col);
    grid.SetFillStyle(FillStyle::Repeat);
    const CellRange range = grid.FillRange();
    auto number = [&] {
      return std::holds_alternative<double>(value) ? std::get<double>(value)
                                                   : LeadingNumber(std::get<std::u16string>(value));
    };
    switch (what) {
      case 3: {
        // The cast drops the fraction, so 2.9 becomes alignment 2.
        const int align = static_cast<int>(number());
        // The throw first runs the clean-up of again and is then dropped by IgnoringErrors, so the
        // cells keep their alignment.
        if (align < 0 || align > 9) throw UiError::BadValue("GridFormatColumn", "alignment", align);
        grid.SetCellAlignment(range, static_cast<CellAlign>(align));
        break;
      }
      case 13:
        if (std::holds_alternative<std::u16string>(value)) grid.SetCellFontName(range, std::get<std::u16string>(value));
        break;
      case 14:
        grid.SetCellFontSize(range, number());
        break;
      default:
        break;
    }
  });
}

void GridStretchLastColumn(Grid& grid) {
  IgnoringErrors([&] {
    RedrawOff redraw(grid);
    if (grid.Cols() < 1) return;
    int sum = 0;
    for (int c = 0; c < grid.Cols() - 1; ++c) sum += grid.ColWidth(c);
    // The other columns already fill the grid: it is widened to their sum and the last column
    // keeps its width.
    if (grid.Width() <= sum) {
      grid.SetWidth(sum);
      return;
    }
    // The room for a vertical scroll bar is always kept.
    const int reserve = (GridBorderPixels(grid, 2) + ScrollBarSizePixels()) * TwipsPerPixelXValue();
    // With a grid of 6000 twips, other columns of 4000 and a reserve of 300, the last column gets
    // 1700. The lower bound of 0 applies when the space left is smaller than the reserve.
    grid.SetColWidth(grid.Cols() - 1, std::max(0, grid.Width() - sum - reserve));
  });
}

void GridSpreadColumns(Grid& grid) {
  IgnoringErrors([&] {
    InitTwipsPerPixel();
    const int tpp = TwipsPerPixelXValue();
    int shown = 0;
    for (int c = 0; c < grid.Cols(); ++c) shown += grid.ColHidden(c) ? 0 : 1;
    // The shares below divide by this count.
    if (shown == 0) return;
    if (grid.Cols() > 1) grid.SetColWidth(0, grid.ColWidth(1));
    int total = 0;
    for (int c = 0; c < grid.Cols(); ++c) total += grid.ColWidth(c);
    int room = grid.Width() / tpp - GridBorderPixels(grid, 2);
    if (!grid.RowIsVisible(grid.Rows() - 1) && grid.ScrollBars() >= 2) room -= ScrollBarSizePixels();
    // Compared in pixels, written back in twips. With room 500, total 380 and 4 shown columns,
    // each column grows by 30 pixels; when the total does not fit, each is set to an equal share
    // of the room.
    if (total / tpp < room) {
      const int extra = (room - total / tpp) / shown;
      for (int c = 0; c < grid.Cols(); ++c) grid.SetColWidth(c, grid.ColWidth(c) + extra * tpp);
    } else {
      for (int c = 0; c < grid.Cols(); ++c) grid.SetColWidth(c, (room / shown) * tpp);
    }
    if (grid.Cols() == 1) {
      grid.SetColWidth(0, grid.ColWidth(0) + tpp);
    } else if (!grid.ColHidden(0)) {
      // The rounding remainder lands in column 0.
      grid.SetColWidth(0, std::max(0, grid.ColWidth(0) + room * tpp - grid.ColWidth(1) * shown));
    }
  });
}

void GridFitWidthToColumns(Grid& grid) {
  IgnoringErrors([&] {
    int sum = 0;
    for (int c = 0; c < grid.Cols(); ++c) sum += grid.ColWidth(c);
    if (grid.Rows() > 0 && !grid.RowIsVisible(grid.Rows() - 1)) sum += ScrollBarSizeTwips();
    grid.SetWidth(sum + GridBorderPixels(grid, 2) * TwipsPerPixelXValue());
  });
}

int GridBorderPixels(const Grid& grid, int mode) {
  const int one = grid.BorderPixels();
  return mode == 2 ? 2 * one : one;
}

int GridRowsHeight(const Grid& grid, int lastRow) {
  int last = lastRow;
  // An empty grid gives -1 here, and the loop does not run.
  if (last == 0 || last > grid.Rows() - 1) last = grid.Rows() - 1;
  int sum = 0;
  for (int r = 0; r <= last; ++r) {
    if (!grid.RowHidden(r)) sum += grid.RowHeight(r);
  }
  sum += GridBorderPixels(grid, 2) * TwipsPerPixelYValue();
  return sum == 0 ? grid.Height() : sum;
}

int GridColumnsWidth(const Grid& grid) {
  int sum = 0;
  for (int c = 0; c < grid.Cols(); ++c) {
    if (!grid.ColHidden(c)) sum += grid.ColWidth(c);
  }
  sum += GridBorderPixels(grid, 2) * TwipsPerPixelXValue();
  if (GridNeedsVScroll(grid)) sum += ScrollBarSizeTwips();
  return sum == 0 ? grid.Width() : sum;
}

bool GridNeedsVScroll(const Grid& grid) {
  // Also keeps row -1 out of the visibility test below.
  if (grid.Rows() == 0) return false;
  // Both tests are needed: a grid scrolled to its end shows its last row but still hides rows
  // above.
  return !(grid.TopRow() == grid.FixedRows() && grid.RowIsVisible(grid.Rows() - 1));
}

}  // namespace kovira::ui
