// For a Windows test that needs a window in front (its own, or another application's),
// or Wine's desktop window there.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace kovira::testing {

// The test run's own Wine session (scripts/lib/wine.sh) always gives a window in front,
// and says so in KOVIRA_WINDOW_IN_FRONT=1.
inline bool WindowInFrontPromised() {
  const char* value = std::getenv("KOVIRA_WINDOW_IN_FRONT");
  return value != nullptr && std::string_view(value) == "1";
}

// Puts Wine's desktop window in front, as Wine does when the X focus leaves its windows:
// window (this thread's, in front) is minimized, and the desktop window asked to the
// front. Either alone may leave window in front: asked for while the X focus is still
// on window, the desktop window comes and goes again at once; minimized before the X
// focus came to it (the window manager is slow to take a new window), window stays in
// front. False when the desktop window is not in front within about five seconds.
inline bool MinimizedForWinesDesktopInFront(HWND window) {
  ShowWindow(window, SW_MINIMIZE);
  SetForegroundWindow(GetDesktopWindow());
  for (int i = 0; i < 500 && GetForegroundWindow() != GetDesktopWindow(); ++i) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(10);
  }
  return GetForegroundWindow() == GetDesktopWindow();
}

}  // namespace kovira::testing

// Ends a test that the desktop did not give the window in front it needs: skipped on a
// desktop that may give none (another window manager's focus rules, a user's desktop
// busy with other programs), failed where one was promised, so that a session that
// stopped giving one does not pass these tests unseen.
#define KOVIRA_NO_WINDOW_IN_FRONT(why)                                                                  \
  do {                                                                                                  \
    if (::kovira::testing::WindowInFrontPromised()) {                                                   \
      FAIL() << (why) << ", though this session promises a window in front (KOVIRA_WINDOW_IN_FRONT=1)"; \
    }                                                                                                   \
    GTEST_SKIP() << (why);                                                                              \
  } while (false)
