#pragma once
// The key side's thread: it installs and serves the low-level hooks, and does
// nothing else that could keep a key waiting. Its message loop takes the state
// the GUI side publishes (woken by Wake), sends the output the hook calls
// queued once they have returned (asked for by AskToSend from inside a hook
// call; it is sent after every message), and it keeps the hooks in: when keys
// have been quiet for a while, and after a resume from sleep or a session
// unlock, it sends a marked probe event that its keyboard hook must see; a
// probe that is not seen means the system removed the hooks, and they go in
// again.
#include <windows.h>

#include <functional>
#include <memory>
#include <thread>

#include "win32/hooks/low_level_hooks.h"

namespace kovira::win32 {

// Under the test switch KOVIRA_TEST_LOSE_HOOK=1, this registered message to
// the main window takes the hooks out as the system would, without notice.
inline constexpr wchar_t kLoseHooksMessageName[] = L"KoviraPP.TestLoseHooks";

// What the key thread tells the GUI side about its hooks (for the stall log).
enum class HookNews {
  kReinstalled,      // the probe was not seen: the hooks went in again
  kLostForTest,      // the test switch took the hooks out silently
  kProbeAnswered,    // a probe after a resume or unlock was seen: nothing to do
  kHeldKeysDropped,  // presses held for an LFK switch whose window left the front (ms: how many)
};

class KeyThread {
 public:
  // Keys quiet this long: a probe is sent.
  static constexpr DWORD kQuietMs = 2000;
  // A probe not seen within this time: the hooks are gone.
  static constexpr DWORD kProbeAnswerMs = 1000;
  static constexpr UINT kWatchEveryMs = 500;

  // news runs on the key thread; it must only post.
  // hooks get the hook procedures' events; take_state runs at each Wake and
  // at each watch (a hook that did not go in is tried again, keys held past
  // their limit go); send_output after every message the thread's loop takes.
  KeyThread(HookEvents& hooks, std::function<void()> take_state, std::function<void()> send_output,
            std::function<void(HookNews, DWORD ms)> news);
  ~KeyThread();
  KeyThread(const KeyThread&) = delete;
  KeyThread& operator=(const KeyThread&) = delete;

  // The hooks; to be used on the key thread only (the key side's platform
  // calls). Null once the thread has ended.
  LowLevelHooks* Hooks() { return hooks_.get(); }

  // From the GUI side: a new state waits; the key thread takes it between keys.
  void Wake();
  // From a hook call on the key thread: output waits, to be sent once the call
  // has returned. False when the message could not be posted.
  bool AskToSend();
  // Test switch, from the GUI side: the hooks come out without the key thread knowing.
  void LoseHooksSilently();
  // Takes the hooks out and ends the thread (before the key side goes).
  void Stop();

 private:
  friend LRESULT CALLBACK KeyThreadWindowProc(HWND, UINT, WPARAM, LPARAM);
  void Run(HANDLE started);
  void Watch();
  void ProbeNow();
  void OnWindowMessage(UINT msg, WPARAM wp);

  std::function<void()> take_state_;
  std::function<void()> send_output_;
  std::function<void(HookNews, DWORD)> news_;
  std::unique_ptr<LowLevelHooks> hooks_;
  std::thread thread_;
  DWORD thread_id_ = 0;
  HWND window_ = nullptr;
  bool probe_out_ = false;
  bool probe_after_wake_ = false;  // a resume or an unlock asked for it
  DWORD probe_sent_ = 0;
};

}  // namespace kovira::win32
