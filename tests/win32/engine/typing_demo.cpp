// typing_demo [--wait MS] [--delay MS] [--script N] KEYMAP_XML KEYS
// Waits for the caller to put the focus where the text should go, loads the
// XML LFK and types KEYS through the engine and the real SendInput output
// (a space is Space). Exit code 0 when typed, 2 when the keymap cannot be used.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "engine/testing/typist.h"
#include "engine/typing_tables.h"
#include "engine/xml_lfk_file.h"
#include "win32/engine/send_input_output.h"

namespace {

struct Arguments {
  int wait_ms = 1000;
  int delay_ms = 0;
  int script = -1;
  std::u16string keymap;
  std::u16string keys;
  bool ok = false;
};

std::u16string Wide(const wchar_t* text) { return std::u16string(reinterpret_cast<const char16_t*>(text)); }

Arguments ParseArguments() {
  Arguments args;
  int count = 0;
  LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (argv == nullptr) return args;
  std::vector<std::u16string> positional;
  for (int i = 1; i < count; ++i) {
    const std::wstring arg = argv[i];
    if (i + 1 < count && arg == L"--wait") {
      args.wait_ms = _wtoi(argv[++i]);
    } else if (i + 1 < count && arg == L"--delay") {
      args.delay_ms = _wtoi(argv[++i]);
    } else if (i + 1 < count && arg == L"--script") {
      args.script = _wtoi(argv[++i]);
    } else {
      positional.push_back(Wide(argv[i]));
    }
  }
  ::LocalFree(argv);
  if (positional.size() == 2) {
    args.keymap = positional[0];
    args.keys = positional[1];
    args.ok = true;
  }
  return args;
}

// "...\KoviraDazi-Hindi-Unicode-Phonetic.xml" -> "Hindi-Unicode-Phonetic"
std::u16string LfkNameOfPath(std::u16string_view path) {
  std::u16string_view name = path.substr(path.find_last_of(u"\\/") + 1);
  constexpr std::u16string_view kPrefix = u"KoviraDazi-";
  if (name.substr(0, kPrefix.size()) == kPrefix) name.remove_prefix(kPrefix.size());
  if (name.size() > 4 && name.substr(name.size() - 4) == u".xml") name.remove_suffix(4);
  return std::u16string(name);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  using namespace kovira;
  const Arguments args = ParseArguments();
  if (!args.ok) {
    std::fputs("usage: typing_demo [--wait MS] [--delay MS] [--script N] KEYMAP_XML KEYS\n", stderr);
    return 2;
  }
  win32::SendInputOutput output;
  output.SetAsciiInputs(BuildAsciiInputs(win32::AnsiCodeOfChar).table);
  Engine engine(&output);
  engine.InitEngine();
  engine.SelectScript(args.script >= 0 ? args.script : ScriptIndexOfLfkName(LfkNameOfPath(args.keymap)));
  if (LoadLfkXml(engine, args.keymap) != XmlLoadStatus::kLoaded) {
    std::fputs("typing_demo: the keymap cannot be loaded\n", stderr);
    return 2;
  }
  ::Sleep(static_cast<DWORD>(args.wait_ms));
  testing::Typist typist(engine);
  for (char16_t key : args.keys) {
    typist.Type(std::u16string_view(&key, 1));
    if (args.delay_ms > 0) ::Sleep(static_cast<DWORD>(args.delay_ms));
  }
  return 0;
}
