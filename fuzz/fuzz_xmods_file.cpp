// The extended-modifier file of the built-in Tamil LFK: read through the file
// system with each setting of the two check boxes, then letters, modifier keys
// and digits typed through the built-in Tamil scheme with the loaded modifiers.
// The screen is always the text before the word followed by the word.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/engine_state.h"
#include "engine/tamil/tamil_scheme.h"
#include "engine/testing/typist.h"
#include "engine/testing/screen_simulator.h"
#include "engine/xmods/xmods_file.h"
#include "engine/xmods/xmods_scheme.h"
#include "fuzz_options.h"
#include "fuzz_support.h"

namespace kovira {
namespace {

constexpr std::u16string_view kBefore = u"before ";

// Keys that reach the tables: the keys of the mappings, the modifier after
// common consonants, and the input's last bytes.
std::u16string KeysFor(const XmodsTables& xmods, const std::uint8_t* data, std::size_t size) {
  std::u16string keys;
  const auto modifier = static_cast<char16_t>(xmods.ModifierCharCode());
  for (const auto& row : xmods.KeyMappingRows()) keys += row.keys + u"a ";
  for (const std::u16string_view syllable : {u"n", u"r", u"l", u"L", u"ka", u"nga", u"sri", u"ee", u"oo", u"w"}) {
    keys += syllable;
    if (modifier != 0) keys.push_back(modifier);
    keys.push_back(u' ');
  }
  for (std::size_t i = size > 24 ? size - 24 : 0; i < size; ++i) keys.push_back(static_cast<char16_t>(data[i] & 0x7F));
  return keys;
}

void TypeAndCheck(Engine& engine, testing::ScreenSimulator& screen, std::u16string_view keys) {
  testing::Typist typist(engine);
  for (const char16_t key : keys) {
    const std::u16string& before_key = screen.Text();
    const std::u16string kept =
        before_key.substr(0, before_key.size() - std::min(before_key.size(), engine.ComposedText().size()));
    typist.Type(std::u16string_view(&key, 1));
    const std::u16string& text = screen.Text();
    const std::u16string& word = engine.ComposedText();
    KV_FUZZ_CHECK(screen.ErasedPastStart() == 0);
    KV_FUZZ_CHECK(text.compare(0, kept.size(), kept) == 0);
    KV_FUZZ_CHECK(text.size() >= word.size() && text.compare(text.size() - word.size(), word.size(), word) == 0);
  }
}

}  // namespace
}  // namespace kovira

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kovira;
  fuzz::UseDefaultOptions();
  fuzz::OneFile file(u"C:\\Kuvo\\Tamil\\xmods-Tamil-Unicode-PhoneticTransliteration.txt", data, size);
  const XmodsLoadOptions settings[] = {{true, true}, {true, false}, {false, true}};
  for (std::size_t s = 0; s < 3; ++s) {
    XmodsTables xmods;
    xmods.LoadXmodsFile(file.path(), settings[s]);
    if (s == 0) xmods.LoadXmodsFile(file.path(), settings[s]);  // a reload replaces, never adds
    KV_FUZZ_CHECK(xmods.KeyMappingRows().size() <= XmodsTables::kMaxKeyMappings);

    testing::ScreenSimulator screen{std::u16string(kBefore)};
    Engine engine(&screen);
    TamilPhoneticScheme base;
    TamilXmodsScheme scheme(xmods);
    engine.SetBuiltInScheme(&base);
    engine.SetXmodsScheme(&scheme);
    engine.SetModifierKeys(&xmods);
    base.SetKeyMappings(&xmods);
    engine.SetCurrentLfkName(kBuiltInLfkName);
    engine.SelectScript(0);
    TypeAndCheck(engine, screen, KeysFor(xmods, data, size));
    xmods.ResetXmods(kResetAlternatives);
    xmods.ResetXmods(kResetKeyMappings);
  }
  return 0;
}
