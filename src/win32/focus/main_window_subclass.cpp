#include "win32/focus/main_window_subclass.h"

#include <exception>
#include <utility>

#include "shared/error_report.h"
#include "shared/utf.h"

namespace kovira::win32 {
namespace {

struct Subclass {
  HWND window = nullptr;
  WNDPROC saved = nullptr;
  std::function<void()> on_hotkey;
};

Subclass& TheSubclass() {
  static Subclass subclass;
  return subclass;
}

LRESULT OnHotkey() {
  try {
    if (const auto& on_hotkey = TheSubclass().on_hotkey) on_hotkey();
    return 1;
  } catch (const std::exception& e) {
    ShowErrorReport(u"BB - Wphk", ErrorInfo{0, {}, Utf8ToUtf16(e.what())});
  } catch (...) {
    ShowErrorReport(u"BB - Wphk");
  }
  return 0;
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_HOTKEY) return OnHotkey();
  const Subclass& s = TheSubclass();
  if (s.saved && window == s.window) return CallWindowProcW(s.saved, window, message, wparam, lparam);
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

bool HookForm(HWND window, std::function<void()> on_hotkey) {
  Subclass& s = TheSubclass();
  if (!window || s.window) return false;
  const auto previous = SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MainWindowProc));
  if (!previous) return false;
  s.window = window;
  s.saved = reinterpret_cast<WNDPROC>(previous);
  s.on_hotkey = std::move(on_hotkey);
  return true;
}

void UnhookForm(HWND window) {
  Subclass& s = TheSubclass();
  if (!s.window || window != s.window) return;
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s.saved));
  s = Subclass{};
}

}  // namespace kovira::win32
