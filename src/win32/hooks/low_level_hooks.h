#pragma once
// The system-wide low-level hooks: the typing hook and the mouse hook while
// typing is on, the hotkey watch while it is off. They are installed by, and
// run on, the key side's thread (KeyThread); each event goes to the portable
// key side, and an error there is queued for the main window, never shown
// inside the hook.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/dispatch/key_hooks.h"

namespace kovira::win32 {

// Owns one hook handle.
class HookHandle {
 public:
  HookHandle() = default;
  explicit HookHandle(HHOOK h) : h_(h) {}
  ~HookHandle() { Reset(); }
  HookHandle(HookHandle&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  HookHandle& operator=(HookHandle&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = o.h_;
      o.h_ = nullptr;
    }
    return *this;
  }
  HookHandle(const HookHandle&) = delete;
  HookHandle& operator=(const HookHandle&) = delete;
  HHOOK get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }
  void Reset();

 private:
  HHOOK h_ = nullptr;
};

// The keys and clicks the typing hooks have seen so far: a reading of the
// word processor's caret taken before the last of them may be out of date.
// Read from any thread.
std::uint64_t InputEventsSeen();

// The mark of the probe event: a key event the program sends itself to learn
// whether its keyboard hook still gets events. The hook swallows it.
inline constexpr ULONG_PTR kProbeMark = 0x4B565052;  // "KVPR"
// A key no keyboard has: should the probe get past a lost hook, no program acts on it.
inline constexpr WORD kProbeVk = 0xE8;

// The three hooks of the program. One instance; every call on the key side's thread.
class LowLevelHooks {
 public:
  explicit LowLevelHooks(HookEvents& keys);
  ~LowLevelHooks();
  LowLevelHooks(const LowLevelHooks&) = delete;
  LowLevelHooks& operator=(const LowLevelHooks&) = delete;

  // Typing on: the typing hook and the mouse hook. True when installed.
  bool InstallKeyboardHook();
  void RemoveKeyboardHook();
  bool InstallMouseHook();
  void RemoveMouseHook();
  // Typing off: the hotkey watch.
  bool InstallHotkeyHook();
  void RemoveHotkeyHook();

  // KeyboardHookHandle is non-zero exactly while typing is on.
  bool TypingOn() const { return static_cast<bool>(keyboard_); }
  // The typing hook's handle as a number (0 while typing is off), for error
  // reports; read from any thread.
  std::intptr_t KeyboardHookValue() const { return keyboard_value_.load(std::memory_order_relaxed); }
  bool HotkeyWatchOn() const { return static_cast<bool>(hotkey_); }
  bool AnyKeyboardHookIn() const { return keyboard_ || hotkey_; }

  // ---- Keeping the hooks: the system may remove a hook without a word.
  // The tick of the last keyboard event a hook procedure saw.
  DWORD LastEventTick() const { return last_event_tick_; }
  // Sends the probe; true once a hook procedure has seen it.
  void SendProbe();
  bool ProbeSeen() const { return probe_seen_; }
  // Every hook that is in goes in again (the one the system removed with them).
  void ReinstallAll();
  // Test switch: the hooks come out as the system removes them, without the
  // program knowing (its handles stay as they were).
  void LoseSilently();

 private:
  friend LRESULT CALLBACK KeyboardHookProc(int, WPARAM, LPARAM);
  friend LRESULT CALLBACK HotkeyHookProc(int, WPARAM, LPARAM);
  friend LRESULT CALLBACK MouseHookProc(int, WPARAM, LPARAM);
  // A probe or an ordinary event, as a keyboard hook procedure sees it first.
  bool TakesProbe(LPARAM lp);

  HookEvents& keys_;
  HookHandle keyboard_;
  HookHandle mouse_;
  HookHandle hotkey_;
  std::atomic<std::intptr_t> keyboard_value_{0};
  DWORD last_event_tick_ = 0;
  bool probe_seen_ = false;
};

// The message of a low-level keyboard event.
KeyMessage KeyMessageOf(WPARAM wp);
// Ctrl, Alt or Win, and Shift, as held now.
HeldModifiers CurrentModifiers();
// A key held for an LFK switch, sent on to the application as it came.
void SendKeyEventOn(const KeyboardEvent& e);

}  // namespace kovira::win32
