#pragma once
// Bringing a window, of this program or of another, to the front. GUI thread.
#include <windows.h>

namespace kovira::win32 {

// Only a top-level window can be the foreground window: the window's top-level
// window is brought to the front, and waited for until its thread has taken the
// activation (asked once more when the front was taken back meanwhile). A child
// window, such as the edit box an application types in, then gets the focus, should
// its application not have put it there itself. Nothing for a window that is gone.
void BringWindowToFront(HWND window);

// The window in front; null when there is none. Wine puts its desktop window in front
// when the X focus leaves its windows (for another program's, or for none), even for a
// moment, as the focus moves from one of its programs to another: no application is in
// front then.
HWND ForegroundWindowOrNull();

}  // namespace kovira::win32
