// Kovira Typing Host: a test program (not shipped) that types with one LFK
// chosen on its command line, through the real low-level hooks and SendInput,
// so that scenarios can show another program receiving the right text.
//   kovira_typing_host.exe LFK-NAME
// The data tree is the Kuvo folder beside the program, as for Kovira++.exe.
#include <windows.h>

#include <string>

#include "engine/dispatch/key_dispatcher.h"
#include "engine/dispatch/key_hooks.h"
#include "engine/engine_state.h"
#include "engine/testing/direct_keys.h"
#include "engine/tamil/tamil_scheme.h"
#include "engine/typing_tables.h"
#include "engine/xml_lfk_file.h"
#include "shared/data_folders.h"
#include "shared/error_report.h"
#include "shared/options/option_holders.h"
#include "win32/engine/send_input_output.h"
#include "win32/hooks/low_level_hooks.h"
#include "win32/shared/services.h"

namespace {

constexpr UINT kShowReports = WM_APP + 1;

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  try {
    switch (msg) {
      case kShowReports:
        kovira::ShowQueuedErrorReports();
        return 0;
      case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
      default:
        break;
    }
  } catch (...) {
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

HWND CreateHostWindow(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = HostProc;
  wc.hInstance = instance;
  wc.lpszClassName = L"KoviraTypingHost";
  RegisterClassExW(&wc);
  return CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"KoviraTypingHost", L"Kovira Typing Host",
                         WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 60, nullptr, nullptr, instance, nullptr);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR cmd, int) {
  using namespace kovira;
  win32::InstallSharedServices();
  SetProgramFolder(win32::ExecutableFolder());
  const std::u16string lfk = win32::FromWide(cmd ? cmd : L"");

  HWND hwnd = CreateHostWindow(instance);
  SetErrorReportQueuedHandler([hwnd] { PostMessageW(hwnd, kShowReports, 0, 0); });

  win32::SendInputOutput sink;
  sink.SetAsciiInputs(InitAsciiInputs(win32::AnsiCodeOfChar));
  Engine engine(&sink);
  TamilPhoneticScheme builtin;
  engine.SetBuiltInScheme(&builtin);
  LoadProgramOptionHolders();
  engine.InitEngine();
  engine.SelectScript(ScriptIndexOfLfkName(lfk));
  engine.SetCurrentLfkName(lfk);
  if (lfk != kBuiltInLfkName) LoadLfkXml(engine, XmlLfkPath(KeymapFolder(), lfk));

  // Typing is on while the hook is installed; nothing else of the program is there.
  const win32::LowLevelHooks* installed = nullptr;
  KeyHookState state;
  KeyDispatcher dispatcher(state, engine);
  testing::DirectKeys keys(
      dispatcher, engine, [&installed] { return installed && installed->TypingOn(); },
      [](std::u16string_view tag) { ShowErrorReport(tag); });
  KeyHooks logic(state, keys);
  win32::LowLevelHooks hooks(logic);
  installed = &hooks;
  hooks.InstallKeyboardHook();
  hooks.InstallMouseHook();
  SetWindowTextW(hwnd, hooks.TypingOn() ? L"Kovira Typing Host - typing" : L"Kovira Typing Host - no hook");

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
