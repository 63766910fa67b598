/*
 * Answers the timer's questions about windows, focus and caret by converting handles and passing
 * each call on to Win32 or the focus module. The object holds no data of its own: the hooked
 * window, the last other application's window and the saved foreground pair live in
 * TheFocusState(), which Win32TypingPlatform reads and writes too. A change made through either
 * class is therefore seen by the other.
 */
#include "win32/shell/main_timers_win32.h"

#include <windows.h>

#include "win32/focus/focus.h"
#include "win32/ui/foreground.h"

namespace kovira::win32 {
namespace {
HWND AsHwnd(ui::WindowHandle h) { return reinterpret_cast<HWND>(h); }
ui::WindowHandle AsHandle(HWND h) { return reinterpret_cast<ui::WindowHandle>(h); }
}  // namespace

ui::WindowHandle Win32TimerDesktop::ForegroundWindow() { return AsHandle(ForegroundWindowOrNull()); }

shell::ScreenPoint Win32TimerDesktop::CaretScreenPos() {
  // Zeroed, so the returned point is defined even when the query writes nothing.
  int x = 0, y = 0;
  DWORD thread = 0;
  GetCaretScreenPos(x, y, thread);
  return {x, y};
}

ui::WindowHandle Win32TimerDesktop::FocusWindowOf(ui::WindowHandle window) {
  return AsHandle(win32::GetFocusWindowOf(AsHwnd(window)));
}

ui::WindowHandle Win32TimerDesktop::CaretWindowOf(ui::WindowHandle window) {
  return AsHandle(GetCaretWindow(AsHwnd(window)));
}

bool Win32TimerDesktop::IsVisibleWindow(ui::WindowHandle window) {
  return window != 0 && IsWindowVisible(AsHwnd(window));
}

bool Win32TimerDesktop::IsMinimized(ui::WindowHandle window) { return window != 0 && IsIconic(AsHwnd(window)); }

std::u16string Win32TimerDesktop::ClassNameOf(ui::WindowHandle window) { return GetWindowClassName(AsHwnd(window)); }

std::uint32_t Win32TimerDesktop::ThreadOf(ui::WindowHandle window) {
  return window ? GetWindowThreadProcessId(AsHwnd(window), nullptr) : 0;
}

bool Win32TimerDesktop::DetectWordTarget(std::span<const std::int32_t> wordProcessIds) {
  // Qualified, because the bare name would find this method itself and recurse without end.
  return win32::DetectWordTarget(wordProcessIds);
}

void Win32TimerDesktop::RestoreTargetFocus() { win32::RestoreTargetFocus(); }

void Win32TimerDesktop::PlaceWindowAt(ui::WindowHandle window, int x, int y, bool topmost) {
  RECT r{};
  // The current rectangle supplies the size, so a window spanning 100 to 420 stays 320 wide after
  // the move. One whose rectangle cannot be read is left alone.
  if (!GetWindowRect(AsHwnd(window), &r)) return;
  SetWindowPos(AsHwnd(window), topmost ? HWND_TOPMOST : HWND_NOTOPMOST, x, y, r.right - r.left, r.bottom - r.top,
               SWP_SHOWWINDOW);
}

void Win32TimerDesktop::SetWindowBand(ui::WindowHandle window, bool topmost) {
  // The flags make Windows ignore the zero position and size and leave activation as it is, unlike
  // PlaceWindowAt, which also shows the window and may activate it.
  SetWindowPos(AsHwnd(window), topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

ui::WindowHandle Win32TimerDesktop::HookedWindow() { return AsHandle(TheFocusState().HookedWindow); }
void Win32TimerDesktop::SetHookedWindow(ui::WindowHandle window) { TheFocusState().HookedWindow = AsHwnd(window); }
ui::WindowHandle Win32TimerDesktop::LastOtherAppWindow() { return AsHandle(TheFocusState().LastOtherAppWindow); }
void Win32TimerDesktop::SetLastOtherAppWindow(ui::WindowHandle window) {
  TheFocusState().LastOtherAppWindow = AsHwnd(window);
}
void Win32TimerDesktop::SaveForeground(ui::WindowHandle foreground, ui::WindowHandle focus) {
  TheFocusState().SavedForegroundWindow = AsHwnd(foreground);
  TheFocusState().SavedFocusWindow = AsHwnd(focus);
}

void InstallTimerServices() {
  static Win32TimerDesktop desktop;
  Service<shell::TimerDesktop>::Install(&desktop);
}

}  // namespace kovira::win32
