#pragma once
// Procedures whose errors are passed over statement by statement: each
// statement runs through Quietly, and a failing one lets the next run.
#include "ui/grid.h"

namespace kovira::ui {

template <typename Step>
void Quietly(Step step) {
  try {
    step();
  } catch (...) {
  }
}

// A grid's drawing is off while it is rebuilt and, however the build ends, back as
// it was (on, unless the rebuild runs inside a larger one that has it off): the
// window is then told of the change once instead of once per cell.
class GridRedrawOff {
 public:
  explicit GridRedrawOff(Grid& grid) : grid_(grid), was_(grid.Redraw()) { grid_.SetRedraw(false); }
  ~GridRedrawOff() {
    if (was_) Quietly([this] { grid_.SetRedraw(true); });
  }
  GridRedrawOff(const GridRedrawOff&) = delete;
  GridRedrawOff& operator=(const GridRedrawOff&) = delete;

 private:
  Grid& grid_;
  bool was_;
};

}  // namespace kovira::ui
