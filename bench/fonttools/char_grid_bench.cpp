// The character grid of the Ravid Oredi Deruvi filled with a font's characters:
// the Positional layout of every plane is the largest (111,413 rows).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "fonttools/font_chars.h"
#include "ui/form.h"
#include "ui/grid.h"

namespace kovira::fonttools {
namespace {

class BenchForm : public ui::Form {
 public:
  BenchForm() : Form(u"frmBench", u"Bench") {}
  ui::Grid grid{*this, u"flx1", 2, kCharColumns + 1};
};

// A font of the size of a large Unicode font: the BMP's first 40,000 code points and
// 20,000 beyond it.
std::vector<std::int32_t> LargeFontCodePoints() {
  std::vector<std::int32_t> codes;
  for (std::int32_t c = 32; c < 40'000; ++c) codes.push_back(c);
  for (std::int32_t c = 0x20000; c < 0x20000 + 20'000; ++c) codes.push_back(c);
  return codes;
}

void BM_FillCharGrid(benchmark::State& state) {
  const Win1252Tables tables;
  FontCharLayout layout;
  layout.Build(LargeFontCodePoints(), false, tables);
  const auto arrangement = state.range(0) == 1 ? Arrangement::Positional : Arrangement::Consolidated;
  BenchForm form;
  for (auto _ : state) {
    FillCharGrid(form.grid, layout, arrangement, true, u"Arial Unicode MS");
    benchmark::DoNotOptimize(form.grid.Rows());
  }
}
BENCHMARK(BM_FillCharGrid)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BuildLayout(benchmark::State& state) {
  const Win1252Tables tables;
  const auto codes = LargeFontCodePoints();
  for (auto _ : state) {
    FontCharLayout layout;
    layout.Build(codes, false, tables);
    benchmark::DoNotOptimize(layout.Count());
  }
}
BENCHMARK(BM_BuildLayout)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kovira::fonttools
