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

// A grid's drawing is off while it is rebuilt and back on however the build ends.
class GridRedrawOff {
 public:
  explicit GridRedrawOff(Grid& grid) : grid_(grid) { grid_.SetRedraw(false); }
  ~GridRedrawOff() {
    Quietly([this] { grid_.SetRedraw(true); });
  }
  GridRedrawOff(const GridRedrawOff&) = delete;
  GridRedrawOff& operator=(const GridRedrawOff&) = delete;

 private:
  Grid& grid_;
};

}  // namespace kovira::ui
