#include "win32/ui/foreground.h"

namespace kovira::win32 {
namespace {

DWORD ThreadOf(HWND window) { return GetWindowThreadProcessId(window, nullptr); }

// An application in the background has no focus window: brought to the front by
// another thread, it takes the activation, and puts its focus back, only when its
// thread next handles its messages, which on a busy machine can be long after. A
// message sent to it afterwards returns once that is done, or once the wait is over.
// False when it did not answer in time (it hangs, or is far too slow).
// The answer is not given up on when the system takes the thread for hung: it does
// so for a thread that has taken no message for five seconds and is not waiting for
// one, and an application left idle that long is just that from the moment the
// activation wakes it until its thread next runs.
constexpr UINT kActivationWaitMs = 5000;
bool WaitUntilActivationTaken(HWND window) {
  if (ThreadOf(window) == GetCurrentThreadId()) return true;
  DWORD_PTR answer = 0;
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kActivationWaitMs, &answer) != 0;
}

// True when window's application does not hold the front although nobody else has
// taken it: no window is in front, or one of this program's own is. Under Wine
// with a window manager, the click on our own window that asked for the change
// also moves the X focus to that window; the application, its Wine told of that
// late, may then hand the front to the desktop (or our window take it back) after
// it has taken it.
bool FrontTakenBack(HWND window) {
  const HWND foreground = ForegroundWindowOrNull();
  if (!foreground) return true;
  if (GetAncestor(foreground, GA_ROOT) == GetAncestor(window, GA_ROOT)) return false;
  DWORD process = 0;
  GetWindowThreadProcessId(foreground, &process);
  return process == GetCurrentProcessId();
}

// Brings the top-level window's application to the front and waits until it has
// taken the activation; asks once more when the front was taken back meanwhile.
// False when its thread did not answer in time (then it is not asked again).
bool BringApplicationToFront(HWND top) {
  SetForegroundWindow(top);
  const bool answered = WaitUntilActivationTaken(top);
  if (!answered || !IsWindow(top) || !FrontTakenBack(top)) return answered;
  SetForegroundWindow(top);
  return WaitUntilActivationTaken(top);
}

HWND FocusWindowOfThread(DWORD thread) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

// SetFocus reaches only a window whose thread shares this thread's input: for a
// window of another thread, this thread's input is joined to that thread's for the
// call, and parted again (the focus stays with the window's thread).
void GiveFocusTo(HWND window) {
  const DWORD thread = ThreadOf(window);
  if (FocusWindowOfThread(thread) == window) return;
  const DWORD ours = GetCurrentThreadId();
  const bool joined = thread != ours && AttachThreadInput(ours, thread, TRUE);
  SetFocus(window);
  if (joined) AttachThreadInput(ours, thread, FALSE);
}

}  // namespace

HWND ForegroundWindowOrNull() {
  const HWND foreground = GetForegroundWindow();
  return foreground == GetDesktopWindow() ? nullptr : foreground;
}

void BringWindowToFront(HWND window) {
  if (!window || !IsWindow(window)) return;
  const HWND top = GetAncestor(window, GA_ROOT);
  if (!top) return;
  // A thread that hangs would hang this one at the focus change too.
  if (!BringApplicationToFront(top) || top == window) return;
  if (IsWindow(window) && ForegroundWindowOrNull() == top) GiveFocusTo(window);
}

}  // namespace kovira::win32
