// Cost of reading the word before the caret back into keys, paid on the key
// path for the first x after a context break, and of building the table once.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/caret/reverse_context.h"
#include "real_table.h"
#include "texttools/reverse_lookup_table.h"

namespace kovira {
namespace {

const ReverseLookupTable& Table() {
  static const ReverseLookupTable table = [] {
    ReverseLookupTable t;
    t.Load(testing::RealReverseTableText());
    return t;
  }();
  return table;
}

void ReadBack(benchmark::State& state, std::u16string before) {
  const ReverseKeysLookup lookup = [](std::u16string_view piece) { return Table().Get(piece); };
  for (auto _ : state) {
    std::u16string word = before;
    benchmark::DoNotOptimize(ReverseTransliterateContext(word, lookup));
    benchmark::DoNotOptimize(word.data());
  }
}
BENCHMARK_CAPTURE(ReadBack, vanakkam, std::u16string(u"வணக்கம"));
BENCHMARK_CAPTURE(ReadBack, ammaa, std::u16string(u"அம்மா"));
BENCHMARK_CAPTURE(ReadBack, kssha_sign, std::u16string(u"அக்\u200Cஷா"));
BENCHMARK_CAPTURE(ReadBack, latin, std::u16string(u"hello"));

void LoadTable(benchmark::State& state) {
  const std::u16string text = testing::RealReverseTableText();
  for (auto _ : state) {
    ReverseLookupTable table;
    benchmark::DoNotOptimize(table.Load(text));
  }
}
BENCHMARK(LoadTable);

}  // namespace
}  // namespace kovira
