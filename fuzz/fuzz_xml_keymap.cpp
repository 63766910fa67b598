// XML keymaps: the file read through the file system and loaded into the
// engine's matcher, then keys typed through it onto a simulated screen. The
// text before the key sequence is never touched, whatever the keymap says.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "engine/xml_keymap.h"
#include "engine/xml_lfk_file.h"
#include "engine/xml_matcher.h"
#include "engine/testing/screen_simulator.h"
#include "fuzz_support.h"

namespace kovira {
namespace {

constexpr std::u16string_view kBefore = u"text before\u0915\u094D";

// Keys that exercise the keymap: the keys of some of its mappings, then a few
// of the input's own bytes as key characters.
std::u16string KeysFor(const XmlKeymap& map, const std::uint8_t* data, std::size_t size) {
  std::u16string keys;
  const std::size_t step = map.size() / 24 + 1;
  for (std::size_t i = 0; i < map.size() && keys.size() < 200; i += step) {
    keys += map.FromKeys[i];
    if (i % 5 == 4) keys.push_back(u' ');
  }
  for (std::size_t i = size > 32 ? size - 32 : 0; i < size; ++i) keys.push_back(static_cast<char16_t>(data[i] & 0x7F));
  return keys;
}

void TypeAndCheck(Engine& engine, testing::ScreenSimulator& screen, std::u16string_view keys) {
  std::u16string before = screen.Text();
  for (const char16_t key : keys) {
    if (key == u' ') {
      engine.ResetXmlMatcher();
      engine.SendAsciiKey(u' ');
      before = screen.Text();
    } else if (key == 0) {
      engine.BreakContext();
      before = screen.Text();
    } else if (key == 1) {
      engine.ResetEngine();
    } else {
      engine.XmlKeyInput(key);
    }
    KV_FUZZ_CHECK(screen.ErasedPastStart() == 0);
    KV_FUZZ_CHECK(screen.Text().compare(0, before.size(), before) == 0);
  }
}

void LoadAndType(const std::u16string& path, int script, const std::uint8_t* data, std::size_t size) {
  testing::ScreenSimulator screen{std::u16string(kBefore)};
  Engine engine(&screen);
  engine.InitEngine();
  engine.SelectScript(script);
  const XmlLoadStatus status = LoadLfkXml(engine, path);
  KV_FUZZ_CHECK(status != XmlLoadStatus::kMissing);
  const auto& map = engine.Xml().Keymap();
  if (status == XmlLoadStatus::kLoaded) KV_FUZZ_CHECK(map && map->size() > 0);
  if (!map) return;
  for (std::size_t i = 1; i < map->size(); ++i) KV_FUZZ_CHECK(map->FromKeys[i - 1] <= map->FromKeys[i]);
  TypeAndCheck(engine, screen, KeysFor(*map, data, size));
}

}  // namespace
}  // namespace kovira

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kovira;
  fuzz::OneFile file(u"C:\\Kuvo\\Verur Erirer Ivori\\kvLFKs-txts-xmls\\KoviraDazi-Hindi-Unicode-Fuzz.xml", data, size);
  LoadAndType(file.path(), 1, data, size);  // the held virama
  LoadAndType(file.path(), static_cast<int>(size % kScriptCount), data, size);
  return 0;
}
