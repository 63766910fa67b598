#pragma once
// The system-wide low-level hooks: the typing hook and the mouse hook while
// typing is on, the hotkey watch while it is off. They run on the GUI thread
// that installed them; each event goes to the portable KeyHooks logic, and an
// error there is queued for the main window, never shown inside the hook.
#include <windows.h>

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
std::uint64_t InputEventsSeen();

// The three hooks of the program. One instance, on the GUI thread.
class LowLevelHooks {
 public:
  explicit LowLevelHooks(KeyHooks& logic);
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
  // The typing hook's handle as a number (0 while typing is off), for error reports.
  std::intptr_t KeyboardHookValue() const { return reinterpret_cast<std::intptr_t>(keyboard_.get()); }
  bool HotkeyWatchOn() const { return static_cast<bool>(hotkey_); }

 private:
  friend LRESULT CALLBACK KeyboardHookProc(int, WPARAM, LPARAM);
  friend LRESULT CALLBACK HotkeyHookProc(int, WPARAM, LPARAM);
  friend LRESULT CALLBACK MouseHookProc(int, WPARAM, LPARAM);

  KeyHooks& logic_;
  HookHandle keyboard_;
  HookHandle mouse_;
  HookHandle hotkey_;
};

// The message of a low-level keyboard event.
KeyMessage KeyMessageOf(WPARAM wp);
// Ctrl, Alt or Win, and Shift, as held now.
HeldModifiers CurrentModifiers();
// A key held for an LFK switch, sent on to the application as it came.
void SendKeyEventOn(const KeyboardEvent& e);

}  // namespace kovira::win32
