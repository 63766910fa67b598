// The desktop as the main window's timer sees it, against real windows (under Wine);
// the window in front as every side of the program asks for it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "testing/window_in_front.h"
#include "ui/services.h"
#include "win32/focus/focus.h"
#include "win32/shell/main_timers_win32.h"
#include "win32/shell/win32_shell.h"
#include "win32/ui/win32_ui.h"

namespace kovira::win32 {
namespace {

class PopupWindow {
 public:
  PopupWindow(int x, int y, int w, int h, DWORD style = WS_POPUP | WS_VISIBLE)
      : hwnd_(CreateWindowExW(0, L"STATIC", L"timer test", style, x, y, w, h, nullptr, nullptr, nullptr, nullptr)) {}
  ~PopupWindow() { DestroyWindow(hwnd_); }
  HWND hwnd() const { return hwnd_; }
  ui::WindowHandle Handle() const { return reinterpret_cast<ui::WindowHandle>(hwnd_); }
  RECT Rect() const {
    RECT r{};
    GetWindowRect(hwnd_, &r);
    return r;
  }
  bool Topmost() const { return (GetWindowLongPtrW(hwnd_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

 private:
  HWND hwnd_;
};

TEST(Win32TimerDesktop, FloaterIsPlacedUnderTheCaretWithItsSizeKept) {
  PopupWindow floater(10, 10, 120, 80);
  Win32TimerDesktop desk;
  desk.PlaceWindowAt(floater.Handle(), 300, 250, true);
  const RECT r = floater.Rect();
  EXPECT_EQ(r.left, 300);
  EXPECT_EQ(r.top, 250);
  EXPECT_EQ(r.right - r.left, 120);
  EXPECT_EQ(r.bottom - r.top, 80);
  EXPECT_TRUE(floater.Topmost());
  // Only the band changes: the window stays where it is.
  desk.SetWindowBand(floater.Handle(), false);
  EXPECT_FALSE(floater.Topmost());
  EXPECT_EQ(floater.Rect().left, 300);
  desk.SetWindowBand(floater.Handle(), true);
  EXPECT_TRUE(floater.Topmost());
}

TEST(Win32TimerDesktop, AnswersAboutWindows) {
  PopupWindow shown(0, 0, 50, 50);
  PopupWindow hidden(0, 0, 50, 50, WS_POPUP);
  Win32TimerDesktop desk;
  EXPECT_TRUE(desk.IsVisibleWindow(shown.Handle()));
  EXPECT_FALSE(desk.IsVisibleWindow(hidden.Handle()));
  EXPECT_FALSE(desk.IsVisibleWindow(0));
  EXPECT_FALSE(desk.IsMinimized(shown.Handle()));
  EXPECT_EQ(desk.ClassNameOf(shown.Handle()), u"Static");
  EXPECT_EQ(desk.ThreadOf(shown.Handle()), GetCurrentThreadId());
  EXPECT_EQ(desk.ThreadOf(0), 0u);
}

TEST(Win32TimerDesktop, FocusedTypingWindowsAreTheTypingSidesOwn) {
  PopupWindow editor(0, 0, 50, 50), other(0, 0, 50, 50);
  Win32TimerDesktop desk;
  desk.SetHookedWindow(editor.Handle());
  EXPECT_EQ(TheFocusState().HookedWindow, editor.hwnd());
  desk.SetLastOtherAppWindow(other.Handle());
  EXPECT_EQ(TheFocusState().LastOtherAppWindow, other.hwnd());
  desk.SaveForeground(other.Handle(), editor.Handle());
  EXPECT_EQ(TheFocusState().SavedForegroundWindow, other.hwnd());
  EXPECT_EQ(TheFocusState().SavedFocusWindow, editor.hwnd());
  TheFocusState().HookedWindow = nullptr;
  EXPECT_EQ(desk.HookedWindow(), 0u);
}

// True once check() holds, within about five seconds; this thread's messages run meanwhile.
template <typename Check>
bool Soon(Check check) {
  for (int i = 0; i < 500 && !check(); ++i) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(10);
  }
  return check();
}

// Wine puts its desktop window in front when the X focus leaves its windows, if only
// for a moment as the focus moves from one of its programs to another. No application
// is in front then: none for the timer to remember as the one typed in last (the
// floater's hook would tie typing to the desktop), nor to pause typing for.
TEST(Win32TimerDesktop, WithWinesDesktopWindowInFrontNoWindowIsInFront) {
  PopupWindow ours(0, 0, 50, 50, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  Win32TimerDesktop desk;
  SetForegroundWindow(ours.hwnd());
  if (!Soon([&] { return GetForegroundWindow() == ours.hwnd(); }))
    KOVIRA_NO_WINDOW_IN_FRONT("no foreground window here");
  EXPECT_EQ(desk.ForegroundWindow(), ours.Handle());
  EXPECT_EQ(desk.FocusWindowOf(desk.ForegroundWindow()), ours.Handle());

  if (!testing::MinimizedForWinesDesktopInFront(ours.hwnd())) {
    KOVIRA_NO_WINDOW_IN_FRONT("the desktop window does not come in front here");
  }
  EXPECT_EQ(desk.ForegroundWindow(), 0u);
  EXPECT_EQ(desk.FocusWindowOf(desk.ForegroundWindow()), 0u);
}

// Every other side of the program that asks which window is in front takes Wine's
// desktop window there for none too: the typing side (held keys go only to the window
// they were typed in), the forms (the indicator's tip names the window in front), the
// caret's thread and the windows saved as an LFK is chosen.
TEST(WindowInFront, WinesDesktopWindowInFrontIsNoWindowToEveryQuery) {
  InstallWin32Ui();
  PopupWindow ours(0, 0, 50, 50, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  Win32TypingPlatform typing;
  const auto saved = [&typing](HWND FocusState::*window) {
    typing.SaveForegroundAndFocus();
    return reinterpret_cast<std::uintptr_t>(TheFocusState().*window);
  };
  const struct {
    const char* name;
    std::function<std::uintptr_t()> ask;
    std::uintptr_t oursInFront;
  } queries[] = {
      {"the typing side's window in front", [&typing] { return typing.ForegroundWindow(); }, ours.Handle()},
      {"the forms' window in front", [] { return ui::Platform().windows->Foreground(); }, ours.Handle()},
      {"the thread of the caret",
       [] {
         int x = 0, y = 0;
         DWORD thread = 0;
         GetCaretScreenPos(x, y, thread);
         return std::uintptr_t{thread};
       },
       GetCurrentThreadId()},
      {"the foreground window saved as an LFK is chosen",
       [&saved] { return saved(&FocusState::SavedForegroundWindow); }, ours.Handle()},
      {"the focus window saved with it", [&saved] { return saved(&FocusState::SavedFocusWindow); }, ours.Handle()},
  };
  SetForegroundWindow(ours.hwnd());
  if (!Soon([&] { return GetForegroundWindow() == ours.hwnd(); }))
    KOVIRA_NO_WINDOW_IN_FRONT("no foreground window here");
  for (const auto& query : queries) EXPECT_EQ(query.ask(), query.oursInFront) << query.name;

  if (!testing::MinimizedForWinesDesktopInFront(ours.hwnd())) {
    KOVIRA_NO_WINDOW_IN_FRONT("the desktop window does not come in front here");
  }
  for (const auto& query : queries) EXPECT_EQ(query.ask(), 0u) << query.name << ", Wine's desktop window in front";
}

// (Reading the caret without a running word processor: tests/win32/word.)
TEST(Win32TimerDesktop, WithoutTheWordProcessorThereIsNoWordTarget) {
  Win32TimerDesktop desk;
  const std::int32_t none[] = {0, -1};
  EXPECT_FALSE(desk.DetectWordTarget(none));
}

}  // namespace
}  // namespace kovira::win32
