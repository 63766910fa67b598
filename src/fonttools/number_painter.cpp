/*
 * Paints a code number as the picture of filled cells, working through the visible rows one cell
 * at a time. The view is remembered before painting starts, and busy_ stays set for the whole
 * loop, so a tick that is re-entered through pump returns at once without touching the flag or the
 * grid.
 */
#include "fonttools/number_painter.h"

#include <algorithm>

#include "ui/grid.h"

namespace kovira::fonttools {

namespace {

// Clears the busy flag and turns redrawing on again however the tick ends.
class PaintScope {
 public:
  PaintScope(ui::Grid& grid, bool& busy) : grid_(grid), busy_(busy) {
    grid_.SetRedraw(false);
    busy_ = true;
  }
  ~PaintScope() {
    busy_ = false;
    grid_.SetRedraw(true);
  }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;

 private:
  ui::Grid& grid_;
  bool& busy_;
};

}  // namespace

bool NumberPainter::Tick(ui::Grid& grid, const PainterView& now, int& repaintRequested, const Win1252Tables& tables,
                         bool win1252Layout, const std::function<void()>& pump) {
  if (busy_) return false;
  if (now == last_) {
    if (repaintRequested != 1) return false;
    repaintRequested = 0;
  } else {
    last_ = now;
  }
  PaintScope scope(grid, busy_);
  // Row 0 and column 0 are left alone, and rows past the end are cut off: a view of rows 0 to 20
  // on a grid of 15 rows paints rows 1 to 14.
  const int lastRow = std::min(last_.bottomRow, grid.Rows() - 1);
  for (int r = std::max(last_.topRow, 1); r <= lastRow; ++r) {
    for (int c = 1; c < grid.Cols(); ++c) {
      if (pump) pump();
      if (r >= grid.Rows()) break;  // a refill while pumping may have shortened the grid
      const std::u16string& text = grid.TextMatrix(r, c);
      if (text.empty()) continue;
      grid.SetCellPicture(r, c, ui::CellPicture{CellNumberText(tables, text, win1252Layout), kCodeNumberColour});
    }
  }
  return true;
}

}  // namespace kovira::fonttools
