#include "win32/hooks/key_thread.h"

#include <wtsapi32.h>

#include "shared/error_report.h"

namespace kovira::win32 {

namespace {

constexpr UINT kWakeMessage = WM_APP + 1;
constexpr UINT kLoseHooksMessage = WM_APP + 2;
constexpr UINT kSendOutputMessage = WM_APP + 3;
constexpr UINT_PTR kWatchTimer = 1;
constexpr wchar_t kWindowClass[] = L"KoviraPPKeySide";

}  // namespace

// The key thread's own window: the watch timer, and the resume and unlock
// news that only a top-level window hears. It is never shown.
LRESULT CALLBACK KeyThreadWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = reinterpret_cast<KeyThread*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self) {
    try {
      self->OnWindowMessage(msg, wp);
    } catch (...) {
    }
  }
  if (msg == WM_POWERBROADCAST) return TRUE;
  return DefWindowProcW(hwnd, msg, wp, lp);
}

KeyThread::KeyThread(HookEvents& hooks, std::function<void()> take_state, std::function<void()> send_output,
                     std::function<void(HookNews, DWORD)> news)
    : take_state_(std::move(take_state)),
      send_output_(std::move(send_output)),
      news_(std::move(news)),
      hooks_(std::make_unique<LowLevelHooks>(hooks)) {
  HANDLE started = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  thread_ = std::thread([this, started] { Run(started); });
  // The thread's message queue exists once it has started: posts to it are not lost.
  WaitForSingleObject(started, INFINITE);
  CloseHandle(started);
}

KeyThread::~KeyThread() { Stop(); }

void KeyThread::Stop() {
  if (!thread_.joinable()) return;
  PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
  thread_.join();
}

void KeyThread::Wake() { PostThreadMessageW(thread_id_, kWakeMessage, 0, 0); }

bool KeyThread::AskToSend() { return PostThreadMessageW(thread_id_, kSendOutputMessage, 0, 0) != 0; }

void KeyThread::LoseHooksSilently() { PostThreadMessageW(thread_id_, kLoseHooksMessage, 0, 0); }

void KeyThread::Run(HANDLE started) {
  // Nothing on this thread may show a box and stall the hooks: reports are
  // queued for the main window.
  ErrorReportHookScope never_show;
  // The thread only waits for messages and spends microseconds on each: it
  // runs before busier threads, so a loaded machine does not keep keys waiting.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
  MSG msg;
  PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // makes the queue
  thread_id_ = GetCurrentThreadId();
  WNDCLASSW wc{};
  wc.lpfnWndProc = KeyThreadWindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kWindowClass;
  RegisterClassW(&wc);
  window_ = CreateWindowExW(WS_EX_TOOLWINDOW, kWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, wc.hInstance,
                            nullptr);
  if (window_) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    WTSRegisterSessionNotification(window_, NOTIFY_FOR_THIS_SESSION);
    SetTimer(window_, kWatchTimer, kWatchEveryMs, nullptr);
  }
  SetEvent(started);

  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.hwnd == nullptr && msg.message == kWakeMessage) {
      if (take_state_) take_state_();
    } else if (msg.hwnd == nullptr && msg.message == kLoseHooksMessage) {
      hooks_->LoseSilently();
      if (news_) news_(HookNews::kLostForTest, 0);
    } else if (msg.hwnd != nullptr || msg.message != kSendOutputMessage) {
      DispatchMessageW(&msg);
    }
    // The hook calls that queued output have returned by now (they run inside
    // GetMessage, before it returns a posted message): it goes out here, also
    // should the message asking for it have been lost.
    if (send_output_) send_output_();
  }
  if (window_) {
    WTSUnRegisterSessionNotification(window_);
    DestroyWindow(window_);
  }
  hooks_.reset();  // the hooks come out on the thread that put them in
}

void KeyThread::OnWindowMessage(UINT msg, WPARAM wp) {
  if (msg == WM_TIMER && wp == kWatchTimer) Watch();
  const bool resumed = msg == WM_POWERBROADCAST && (wp == PBT_APMRESUMEAUTOMATIC || wp == PBT_APMRESUMESUSPEND);
  const bool unlocked = msg == WM_WTSSESSION_CHANGE && wp == WTS_SESSION_UNLOCK;
  if (resumed || unlocked) {
    probe_after_wake_ = true;
    ProbeNow();
  }
}

void KeyThread::ProbeNow() {
  if (!hooks_->AnyKeyboardHookIn()) return;
  probe_out_ = true;
  probe_sent_ = GetTickCount();
  hooks_->SendProbe();
}

// Every kWatchEveryMs: the key side looks at its state again (hooks wanted but
// not in, keys held too long); a probe out is answered or the hooks go in
// again; keys quiet for kQuietMs get a probe.
void KeyThread::Watch() {
  if (take_state_) take_state_();
  if (!hooks_->AnyKeyboardHookIn()) {
    probe_out_ = false;
    return;
  }
  const DWORD now = GetTickCount();
  if (probe_out_) {
    if (hooks_->ProbeSeen()) {
      probe_out_ = false;
      if (probe_after_wake_ && news_) news_(HookNews::kProbeAnswered, now - probe_sent_);
      probe_after_wake_ = false;
    } else if (now - probe_sent_ >= kProbeAnswerMs) {
      probe_out_ = false;
      probe_after_wake_ = false;
      hooks_->ReinstallAll();
      if (news_) news_(HookNews::kReinstalled, now - probe_sent_);
    }
    return;
  }
  if (now - hooks_->LastEventTick() >= kQuietMs) ProbeNow();
}

}  // namespace kovira::win32
