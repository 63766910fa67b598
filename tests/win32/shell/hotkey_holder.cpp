// kvhotkeyholder: registers Ctrl+Alt+K and shows a window titled
// "Kovira Hotkey Holder - holding" (or "... - failed") until it is closed.
#include <windows.h>

namespace {
LRESULT CALLBACK HolderProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // The quit message makes GetMessageW return 0, which ends the loop in wWinMain and lets the
  // program exit.
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}
}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = HolderProc;
  wc.hInstance = instance;
  wc.lpszClassName = L"KoviraHotkeyHolder";
  RegisterClassExW(&wc);
  HWND hwnd = CreateWindowExW(WS_EX_TOOLWINDOW, L"KoviraHotkeyHolder", L"Kovira Hotkey Holder",
                              WS_OVERLAPPED | WS_VISIBLE, 0, 0, 240, 60, nullptr, nullptr, instance, nullptr);
  // Fails when another program already holds the combination. The window title is set only after
  // this call, so whoever reads it learns the result, and the program keeps running either way.
  const bool held = RegisterHotKey(hwnd, 7, MOD_CONTROL | MOD_ALT, 'K') != 0;
  SetWindowTextW(hwnd, held ? L"Kovira Hotkey Holder - holding" : L"Kovira Hotkey Holder - failed");
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  if (held) UnregisterHotKey(hwnd, 7);
  return 0;
}
