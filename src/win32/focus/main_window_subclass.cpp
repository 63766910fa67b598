/*
 * Puts one window procedure in front of a single window's own and hands chosen messages to
 * callbacks held in one static record. HookForm fills that record, and UnhookForm, which
 * MainWindowProc also calls on WM_NCDESTROY, empties it. The callbacks run inside the window
 * procedure, so their exceptions are caught here.
 */
#include "win32/focus/main_window_subclass.h"

#include <commctrl.h>

#include <exception>
#include <utility>

#include "shared/error_report.h"
#include "shared/utf.h"

namespace kovira::win32 {
namespace {

constexpr UINT_PTR kSubclassId = 1;

struct Subclass {
  HWND window = nullptr;
  MainWindowRoutes routes;
};

Subclass& TheSubclass() {
  static Subclass subclass;
  return subclass;
}

LRESULT OnHotkey() {
  try {
    if (const auto& on_hotkey = TheSubclass().routes.onHotkey) on_hotkey();
    return 1;
  } catch (const std::exception& e) {
    ShowErrorReport(u"BB - Wphk", ErrorInfo{0, {}, Utf8ToUtf16(e.what())});
  } catch (...) {
    ShowErrorReport(u"BB - Wphk");
  }
  return 0;
}

bool RoutedElsewhere(UINT msg, WPARAM wp, LPARAM lp) {
  try {
    const auto& on_message = TheSubclass().routes.onMessage;
    return on_message && on_message(msg, wp, lp);
  } catch (...) {
    return false;  // an exception never leaves a window procedure
  }
}

LRESULT WordCaretReadings() {
  try {
    const auto& readings = TheSubclass().routes.wordCaretReadings;
    return readings ? readings() : 0;
  } catch (...) {
    return 0;  // an exception never leaves a window procedure
  }
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
  static const UINT readingsAsked = RegisterWindowMessageW(kWordCaretReadingsMessage);
  if (msg == WM_HOTKEY) return OnHotkey();
  // RegisterWindowMessageW gives 0 when it fails, and 0 is also WM_NULL: without the second test a
  // failed registration would answer WM_NULL with the readings.
  if (msg == readingsAsked && readingsAsked != 0) return WordCaretReadings();
  if (RoutedElsewhere(msg, wp, lp)) return 0;
  if (msg == WM_NCDESTROY) UnhookForm(window);
  return DefSubclassProc(window, msg, wp, lp);
}

}  // namespace

bool HookForm(HWND window, MainWindowRoutes routes) {
  Subclass& s = TheSubclass();
  if (!window || s.window) return false;
  if (!SetWindowSubclass(window, MainWindowProc, kSubclassId, 0)) return false;
  // Filled in only once the subclass is in, so a failed call leaves the slot free for another try.
  s.window = window;
  s.routes = std::move(routes);
  return true;
}

void UnhookForm(HWND window) {
  Subclass& s = TheSubclass();
  if (!s.window || window != s.window) return;
  RemoveWindowSubclass(window, MainWindowProc, kSubclassId);
  // Destroys the callbacks with whatever they captured and frees the slot for the next HookForm.
  s = Subclass{};
}

}  // namespace kovira::win32
