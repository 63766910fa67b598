// The grid model with 100,000 rows: filling it, and the queries its window makes
// while the user scrolls (the rows in view, scroll positions, hidden rows).
#include <benchmark/benchmark.h>

#include "ui/form.h"
#include "ui/grid.h"
#include "ui/text_compare.h"

namespace kovira::ui {
namespace {

constexpr int kRows = 100'000;
constexpr int kCols = 12;

class BenchForm : public Form {
 public:
  BenchForm() : Form(u"frmBench", u"Bench") {}
  Grid grid{*this, u"flx1", 1, kCols};
};

void FillGrid(Grid& grid) {
  grid.SetRedraw(false);
  grid.SetRows(kRows + 1);
  for (int r = 1; r <= kRows; ++r) {
    grid.SetTextMatrix(r, 0, NumberText(r));
    grid.SetTextMatrix(r, 1, u"Tamil");
    grid.SetTextMatrix(r, 2, u"Unicode");
    grid.SetTextMatrix(r, 3, u"PhoneticTransliteration");
    grid.SetTextMatrix(r, 10, NumberText(r % 10));
  }
  grid.SetRedraw(true);
}

void BM_FillHundredThousandRows(benchmark::State& state) {
  for (auto _ : state) {
    BenchForm form;
    FillGrid(form.grid);
    benchmark::DoNotOptimize(form.grid.TextMatrix(kRows, 0));
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FillHundredThousandRows)->Unit(benchmark::kMillisecond);

// Scrolls through the grid a page at a time, asking for the rows in view, as the
// window does for each paint. Every third row hidden when the argument is 1.
void BM_ScrollPageByPage(benchmark::State& state) {
  BenchForm form;
  FillGrid(form.grid);
  if (state.range(0) == 1) {
    for (int r = 3; r <= kRows; r += 3) form.grid.SetRowHidden(r, true);
  }
  form.grid.SetViewFromPeer(9000, 30 * 285);
  int top = 1;
  std::size_t painted = 0;
  for (auto _ : state) {
    form.grid.SetTopRow(top);
    const auto rows = form.grid.RowsInView();
    painted += rows.size();
    top = form.grid.BottomRow() + 1;
    if (top >= kRows) top = 1;
  }
  state.counters["rows_per_page"] = benchmark::Counter(static_cast<double>(painted) / state.iterations());
}
BENCHMARK(BM_ScrollPageByPage)->Arg(0)->Arg(1);

// Drags the scroll thumb: scroll position to row and back, at random places.
void BM_ThumbDrag(benchmark::State& state) {
  BenchForm form;
  FillGrid(form.grid);
  for (int r = 2; r <= kRows; r += 2) form.grid.SetRowHidden(r, true);
  form.grid.SetViewFromPeer(9000, 30 * 285);
  const int count = form.grid.ScrollableRowCount();
  unsigned position = 12345;
  for (auto _ : state) {
    position = position * 1103515245u + 12345u;
    const int row = form.grid.RowAtScrollPosition(static_cast<int>(position % count));
    form.grid.UserScroll(row);
    benchmark::DoNotOptimize(form.grid.ScrollPositionOfRow(form.grid.TopRow()));
  }
}
BENCHMARK(BM_ThumbDrag);

// Hiding one row (a filter does it row by row) while the index is built.
void BM_HideRowAfterRowWithQueries(benchmark::State& state) {
  BenchForm form;
  FillGrid(form.grid);
  int r = 1;
  for (auto _ : state) {
    form.grid.SetRowHidden(r, !form.grid.RowHidden(r));
    benchmark::DoNotOptimize(form.grid.ScrollableRowCount());
    r = r % kRows + 1;
  }
}
BENCHMARK(BM_HideRowAfterRowWithQueries);

void BM_SortTextColumn(benchmark::State& state) {
  BenchForm form;
  FillGrid(form.grid);
  int code = 7;
  for (auto _ : state) {
    form.grid.SetCol(0);
    form.grid.Sort(code);
    code = code == 7 ? 8 : 7;
  }
}
BENCHMARK(BM_SortTextColumn)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kovira::ui
