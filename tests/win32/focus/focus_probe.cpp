// kvfocusprobe: the program's focus queries as scenarios need them.
//
//   kvfocusprobe word-target    "1 CLASS" when the foreground application's focus is a
//                               word-processor document (CLASS: its focus window's class), else "0 CLASS"
//   kvfocusprobe hotkey-host    a main window "Kovira Hotkey Host" subclassed as the program's,
//                               with Ctrl+Shift+K registered; each hotkey runs a switch that takes
//                               the focus and gives it back, then retitles the window
//                               "Kovira Hotkey Host - switches N". Ends on WM_CLOSE or after 120 s.
#include <windows.h>

#include <cstdio>
#include <string>

#include "kvanswer.h"
#include "win32/focus/focus.h"
#include "win32/focus/main_window_subclass.h"
#include "win32/focus/process_list.h"
#include "win32/ui/win32_ui.h"

namespace {

using namespace kovira::win32;

void Print(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  std::printf("%s\n", out.c_str());
  std::fflush(stdout);
}

int WordTarget() {
  const auto ids = WordProcessIds();
  const bool found = DetectWordTarget(ids);
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  GetGUIThreadInfo(GetWindowThreadProcessId(GetForegroundWindow(), nullptr), &info);
  Print(std::u16string(found ? u"1 " : u"0 ") + GetWindowClassName(info.hwndFocus));
  return 0;
}

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  if (msg == WM_TIMER) {
    DestroyWindow(hwnd);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

int HotkeyHost() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = HostProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"KoviraHotkeyHost";
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  if (!RegisterClassW(&wc)) return 1;
  HWND host = CreateWindowExW(0, wc.lpszClassName, L"Kovira Hotkey Host", WS_OVERLAPPEDWINDOW, 700, 400, 360, 120,
                              nullptr, nullptr, wc.hInstance, nullptr);
  if (!host) return 1;
  int switches = 0;
  const bool hooked =
      HookForm(host, {[host, &switches] {
                        FocusState& s = TheFocusState();
                        s.SavedForegroundWindow = GetForegroundWindow();
                        s.SavedFocusWindow = GetFocusWindowOf(s.SavedForegroundWindow);
                        // The switch takes the focus (as its note does) and gives it back.
                        SetForegroundWindow(host);
                        PumpMessages();
                        const bool took = GetForegroundWindow() == host;
                        RestoreTargetFocus();
                        ++switches;
                        Print(u"switch " + std::u16string(took ? u"took the focus" : u"did not get the focus"));
                        const std::wstring title = L"Kovira Hotkey Host - switches " + std::to_wstring(switches);
                        SetWindowTextW(host, title.c_str());
                      },
                      {}});
  if (!hooked) return 1;
  if (!RegisterHotKey(host, 1, MOD_CONTROL | MOD_SHIFT, 'K')) {
    Print(u"RegisterHotKey failed");
    return 1;
  }
  SetTimer(host, 1, 120000, nullptr);
  ShowWindow(host, SW_SHOWNOACTIVATE);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  // Its answer marked as every helper's the scenarios call (kvanswer.h).
  if (command == L"word-target") {
    kvanswer::Started();
    return kvanswer::Answered(WordTarget());
  }
  if (command == L"hotkey-host") return HotkeyHost();
  std::fprintf(stderr, "usage: kvfocusprobe word-target | hotkey-host\n");
  return 2;
}
