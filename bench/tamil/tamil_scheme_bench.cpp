// Cost of one key of the built-in Tamil scheme, as the keyboard hook pays it:
// the rules, the option look-ups and the output call (to a sink that drops it).
// The options are read as the key side reads them (given to the engine, from the
// published state) or, in the ..FromHolders cases, from the option holders (as the
// pads and tools read them).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/engine_state.h"
#include "engine/tamil/tamil_letters.h"
#include "engine/tamil/tamil_scheme.h"
#include "shared/options/option_holders.h"

namespace kovira {
namespace {

class DroppingSink final : public OutputSink {
 public:
  void OutputText(int backspaces, std::u16string_view text) override {
    benchmark::DoNotOptimize(backspaces);
    benchmark::DoNotOptimize(text.data());
  }
};

// Holders as the installed files leave them, with every preference line present.
void PrepareOptions() {
  static const std::u16string keys = [] {
    std::u16string k;
    for (int i = 0; i < 15; ++i) k += u"Preference line number " + std::u16string(1, char16_t(u'a' + i)) + u"\r\n";
    return k;
  }();
  OptionFileServices services{
      [](const std::u16string& path) {
        if (path.ends_with(u"kv-setkeys.txt")) return keys;
        if (path.ends_with(u"kv-settings.ini")) return std::u16string(u"ExcludeH=1\r\nTamilNumeralsConversion=1");
        return std::u16string();
      },
      [](std::u16string_view, const ErrorInfo&) {},
  };
  ProgramOptionHolders() = OptionHolders{};
  ProgramOptionHolders().kvset.Load(u"C:\\K\\", services);
  ProgramOptionHolders().kvset2.Load(u"C:\\K\\", services);
}

enum class Options { kPublished, kFromHolders };

// One key per iteration, cycling through text; Space ends a word as typed.
void TypeText(benchmark::State& state, std::u16string_view text, Options options = Options::kPublished) {
  PrepareOptions();
  DroppingSink sink;
  Engine engine(&sink);
  if (options == Options::kPublished)
    engine.SetTypingOptions(std::make_shared<const TypingOptions>(tamil::ProgramTypingOptions()));
  TamilPhoneticScheme scheme;
  engine.SetBuiltInScheme(&scheme);
  engine.SelectScript(0);
  engine.SetCurrentLfkName(kBuiltInLfkName);
  std::size_t i = 0;
  for (auto _ : state) {
    engine.TypeChar(text[i]);
    if (++i == text.size()) i = 0;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_EverydayWords(benchmark::State& state) {
  TypeText(state,
           u"vaNakkam thamizh nanRi naan ammaa paLLi thiruvaLLuvar pongal thaNNeer inji makkaL "
           u"enna naangu sandhai kaatru ezhuththu panjam bhairavar ");
}
BENCHMARK(BM_EverydayWords);

// Keys whose rules consult the preferences list on every press.
constexpr std::u16string_view kPreferenceKeys = u"kksh SrI srii QQ xX ";
void BM_PreferenceKeys(benchmark::State& state) { TypeText(state, kPreferenceKeys); }
BENCHMARK(BM_PreferenceKeys);
void BM_PreferenceKeysFromHolders(benchmark::State& state) { TypeText(state, kPreferenceKeys, Options::kFromHolders); }
BENCHMARK(BM_PreferenceKeysFromHolders);

// One word of 300 keys: the key history wraps after 100 keys.
void BM_LongWord(benchmark::State& state) {
  std::u16string word;
  for (int i = 0; i < 60; ++i) word += u"vaNak";
  word += u' ';
  TypeText(state, word);
}
BENCHMARK(BM_LongWord);

}  // namespace
}  // namespace kovira
