// Replace All over a 200,000-character legacy-font document: one rule that
// matches every fourth character, and one that matches nothing (most rules of
// a conversion table find nothing in a given text).
#include <benchmark/benchmark.h>

#include "shared/word/memory_document.h"

namespace kovira::word {
namespace {

std::u16string LongLegacyText() {
  std::u16string text;
  for (int i = 0; i < 50000; ++i) text += u"\u00aa\u00b8\u00a6 ";
  return text;
}

void BM_ReplaceAllManyMatches(benchmark::State& state) {
  const std::u16string text = LongLegacyText();
  CharFormat legacy;
  legacy.font = u"TSC_Paranar";
  for (auto _ : state) {
    state.PauseTiming();
    MemoryDocument doc(text, legacy);
    auto range = doc.Content();
    range->Find().text = u"\u00aa";
    range->Find().replacement.text = u"\u0b95";
    state.ResumeTiming();
    benchmark::DoNotOptimize(range->Execute(ReplaceMode::kAll));
  }
}
BENCHMARK(BM_ReplaceAllManyMatches)->Unit(benchmark::kMillisecond);

void BM_ReplaceAllNoMatch(benchmark::State& state) {
  MemoryDocument doc(LongLegacyText());
  auto range = doc.Content();
  range->Find().text = u"\u00b0";
  range->Find().replacement.text = u"x";
  for (auto _ : state) benchmark::DoNotOptimize(range->Execute(ReplaceMode::kAll));
}
BENCHMARK(BM_ReplaceAllNoMatch)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kovira::word
