// The key side's thread: it installs the hooks and serves them, a probe its
// keyboard hook sees is swallowed, hooks that the system took away (the test
// switch's way) are found and put in again, the output queued by the hook
// calls is sent on its own turn, and the state is looked at again at each watch.
#include "win32/hooks/key_thread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace kovira::win32 {
namespace {

// Counts what the hook procedures hand over; swallows nothing.
struct CountingEvents final : HookEvents {
  std::atomic<int> keys{0};
  bool OnTypingHookEvent(const KeyboardEvent&, HeldModifiers, std::uint32_t) override {
    ++keys;
    return false;
  }
  bool OnHotkeyWatchEvent(const KeyboardEvent&, HeldModifiers, std::uint32_t) override {
    ++keys;
    return false;
  }
  void OnLeftButton(int) override {}
};

bool WaitFor(const std::function<bool()>& done, DWORD ms) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > ms) return false;
    Sleep(10);
  }
  return true;
}

TEST(KeyThread, PutsInTheHooksOnItsOwnThreadAndFindsThemAgainWhenLost) {
  CountingEvents events;
  std::atomic<int> reinstalled{0}, lost{0};
  std::atomic<DWORD> installer{0};
  KeyThread* self = nullptr;
  KeyThread thread(
      events,
      [&] {
        installer = GetCurrentThreadId();
        self->Hooks()->InstallKeyboardHook();
      },
      [] {},
      [&](HookNews news, DWORD) {
        if (news == HookNews::kReinstalled) ++reinstalled;
        if (news == HookNews::kLostForTest) ++lost;
      });
  self = &thread;
  thread.Wake();
  ASSERT_TRUE(WaitFor([&] { return installer != 0; }, 5000));
  EXPECT_NE(installer, GetCurrentThreadId()) << "the hooks go in on the key thread";

  // With the hooks in place the quiet keys get probes, which the hook swallows:
  // nothing is reinstalled.
  Sleep(KeyThread::kQuietMs + KeyThread::kProbeAnswerMs + 2 * KeyThread::kWatchEveryMs);
  EXPECT_EQ(reinstalled, 0);
  EXPECT_EQ(events.keys, 0) << "probes never reach the key side";

  thread.LoseHooksSilently();
  ASSERT_TRUE(WaitFor([&] { return lost == 1; }, 5000));
  ASSERT_TRUE(WaitFor([&] { return reinstalled == 1; },
                      KeyThread::kQuietMs + KeyThread::kProbeAnswerMs + 4 * KeyThread::kWatchEveryMs));
  thread.Stop();
}

// The output a hook call queued goes once the call has returned, on the key
// thread, when asked for (and after any other message the thread takes).
TEST(KeyThread, SendsTheQueuedOutputOnItsOwnThreadWhenAsked) {
  CountingEvents events;
  std::atomic<int> sends{0};
  std::atomic<DWORD> sender{0};
  KeyThread thread(
      events, [] {},
      [&] {
        sender = GetCurrentThreadId();
        ++sends;
      },
      [](HookNews, DWORD) {});
  const int before = sends;
  ASSERT_TRUE(thread.AskToSend());
  ASSERT_TRUE(WaitFor([&] { return sends > before; }, 5000));
  EXPECT_NE(sender, GetCurrentThreadId()) << "sent on the key thread";
  thread.Stop();
  EXPECT_FALSE(thread.AskToSend()) << "no thread to ask any more";
}

// At each watch the key side looks at its state again, woken or not: a hook
// wanted but not in is tried again, keys held past their limit go.
TEST(KeyThread, LooksAtTheStateAgainAtEachWatch) {
  CountingEvents events;
  std::atomic<int> takes{0};
  KeyThread thread(
      events, [&] { ++takes; }, [] {}, [](HookNews, DWORD) {});
  ASSERT_TRUE(WaitFor([&] { return takes >= 2; }, 4 * KeyThread::kWatchEveryMs + 2000))
      << "never woken, taken " << takes;
  thread.Stop();
}

}  // namespace
}  // namespace kovira::win32
