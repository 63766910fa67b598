#include "win32/ui/foreground.h"

#include <deque>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>

#include "win32/shared/services.h"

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

// Under Wine with a window manager, the X keyboard focus stays where the manager put
// it, on our window that was clicked, when another program's window is brought to the
// front: Wine asks the manager for nothing. Keys the program types go to the window in
// front; every other key (Ctrl+A, keys while typing is off) would go to our window.
// When the manager focuses a window that cannot be activated (one of no size), Wine
// gives the X focus on to the focus window of that window's thread, unless the
// manager's "take focus" protocol is in use (Wine's UseTakeFocus, on unless the prefix
// turns it off). The manager focuses a window as it is mapped. So a thread of its own
// joins its input to the application's, so that its focus window is the application's,
// and shows a new window of no size. Its own thread: should Wine handle the focus after
// the input is parted, there is no focus window to hand it to, and the front stays
// where it is. A few of those windows stay shown: hidden while it held the X focus, one
// would make the manager give it back to the window clicked, and Wine the front with it.
bool WineTakeFocusProtocolOff() {
  const auto off_in = [](const std::wstring& key) {
    wchar_t value[8] = {};
    DWORD size = sizeof(value);
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), L"UseTakeFocus", RRF_RT_REG_SZ, nullptr, value, &size) !=
        ERROR_SUCCESS)
      return std::optional<bool>();
    return std::optional<bool>(std::wstring_view(L"yYtT1").find(value[0]) == std::wstring_view::npos);
  };
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring exe(path, length);
  exe = exe.substr(exe.find_last_of(L"\\/") + 1);
  if (const auto app = off_in(L"Software\\Wine\\AppDefaults\\" + exe + L"\\X11 Driver")) return *app;
  return off_in(L"Software\\Wine\\X11 Driver").value_or(false);
}

struct WindowDestroyer {
  void operator()(HWND window) const { DestroyWindow(window); }
};
using OwnedWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;

// The thread that hands the X focus over, started on first use.
class XFocusRelay {
 public:
  static XFocusRelay& Get() {
    static XFocusRelay relay;
    return relay;
  }
  XFocusRelay(const XFocusRelay&) = delete;
  XFocusRelay& operator=(const XFocusRelay&) = delete;
  ~XFocusRelay() {
    if (threadId_ != 0) PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    if (thread_.joinable()) thread_.join();
  }

  // Hands the X focus to the top-level window of another program, brought to the front.
  void PassTo(HWND top) const {
    if (threadId_ != 0) PostThreadMessageW(threadId_, kPassMessage, 0, reinterpret_cast<LPARAM>(top));
  }

 private:
  static constexpr UINT kPassMessage = WM_APP + 1;
  // Time enough for the manager to map and focus the window and for Wine to hand the
  // focus on, also on a busy machine.
  static constexpr UINT kJoinedMs = 5000;
  static constexpr std::size_t kWindowsKept = 3;

  XFocusRelay() {
    if (!RunningUnderWine() || !WineTakeFocusProtocolOff()) return;
    std::promise<DWORD> started;
    std::future<DWORD> id = started.get_future();
    thread_ = std::thread([started = std::move(started)]() mutable {
      MSG msg;
      PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue, before anyone posts to it
      started.set_value(GetCurrentThreadId());
      try {
        Run();
      } catch (...) {
        // The X focus is then left where it is, as without this thread.
      }
    });
    threadId_ = id.get();
  }

  static void Run() {
    // Owned, the windows shown stay off the desktop's task bar; a popup with a system
    // menu is one Wine leaves to the manager. The owner is never shown.
    const OwnedWindow owner(
        CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
    std::deque<OwnedWindow> windows;
    const DWORD self = GetCurrentThreadId();
    DWORD joined = 0;
    UINT_PTR partTimer = 0;
    const auto part = [&] {
      if (partTimer != 0) KillTimer(nullptr, partTimer);
      if (joined != 0) AttachThreadInput(self, joined, FALSE);
      joined = 0;
      partTimer = 0;
    };
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      if (msg.hwnd == nullptr && msg.message == kPassMessage) {
        part();
        const DWORD thread = ThreadOf(reinterpret_cast<HWND>(msg.lParam));
        if (thread == 0 || !AttachThreadInput(self, thread, TRUE)) continue;
        joined = thread;
        partTimer = SetTimer(nullptr, 0, kJoinedMs, nullptr);
        windows.emplace_back(CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_SYSMENU, 0, 0, 0, 0, owner.get(), nullptr,
                                             GetModuleHandleW(nullptr), nullptr));
        if (windows.back()) ShowWindow(windows.back().get(), SW_SHOWNA);
        if (windows.size() > kWindowsKept) windows.pop_front();
      } else if (msg.hwnd == nullptr && msg.message == WM_TIMER && msg.wParam == partTimer) {
        part();
      } else {
        DispatchMessageW(&msg);
      }
    }
    part();
  }

  std::thread thread_;
  DWORD threadId_ = 0;
};

// Without its thread (none could be started), the X focus stays where it is.
void PassXFocusTo(HWND top) noexcept {
  try {
    XFocusRelay::Get().PassTo(top);
  } catch (...) {
  }
}

bool OwnWindow(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return window && process == GetCurrentProcessId();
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
  const bool frontWasOurs = OwnWindow(ForegroundWindowOrNull());
  // A thread that hangs would hang this one at the focus change too.
  if (!BringApplicationToFront(top)) return;
  if (top != window && IsWindow(window) && ForegroundWindowOrNull() == top) GiveFocusTo(window);
  // The X focus is with our window the user clicked (or the manager gave it to).
  if (frontWasOurs && !OwnWindow(top) && ForegroundWindowOrNull() == top) PassXFocusTo(top);
}

}  // namespace kovira::win32
