#pragma once
// What the low-level keyboard and mouse hooks do with each event: which events
// reach the key dispatcher (with which Shift state and key code) and which are
// swallowed. The Win32 hook procedures only translate their arguments and call
// these; everything here is plain logic and never throws.
#include <array>
#include <cstdint>

namespace kovira {

enum class KeyMessage { kKeyDown, kSysKeyDown, kKeyUp, kSysKeyUp, kOther };

struct KeyboardEvent {
  int hook_code = 0;  // the hook's first argument; only 0 events are ours to handle
  KeyMessage message = KeyMessage::kKeyDown;
  int vk = 0;
  std::uint32_t flags = 0;
};

// Modifier state when the event arrives (the asynchronous key state).
struct HeldModifiers {
  bool ctrl_alt_win = false;
  bool shift = false;
};

// State shared by the hooks and the key dispatcher.
struct KeyHookState {
  int LastKey = 0;
  int DeferredShiftLetter = 0;       // 0 or 1
  int DeferredShiftPunctuation = 0;  // 0 or 2
  int DeferredShiftDigit = 0;        // 0 or 3
  std::uint32_t LastDeferredDownTick = 0;
  int SelectedRow = 0;
  int MouseClicked = 0;  // 1: the next typing key is taken on its release
  // Hotkey keys 1..3 (index 0..2): PrtScr, none, none at start.
  std::array<int, 3> HotkeyKeys{44, -1000, -1000};
  bool HotkeyPending = false;

  bool IsHotkeyKey(int vk) const { return vk == HotkeyKeys[0] || vk == HotkeyKeys[1] || vk == HotkeyKeys[2]; }
};

// The dispatcher as the hooks call it.
class KeyHandler {
 public:
  virtual ~KeyHandler() = default;
  virtual void HandleKey(int shift, int key) = 0;
  virtual void ResetEngine() = 0;
};

class KeyHooks {
 public:
  // Two presses closer than this after a click end the deferred mode.
  static constexpr std::uint32_t kDeferredRepeatMs = 56;

  KeyHooks(KeyHookState& state, KeyHandler& handler) : state_(state), handler_(handler) {}

  // The typing hook (typing on). Returns true when the event is swallowed.
  bool OnTypingHookEvent(const KeyboardEvent& e, HeldModifiers held, std::uint32_t now_ms);
  // The hotkey watch (typing off). Returns true when the event is swallowed.
  bool OnHotkeyWatchEvent(const KeyboardEvent& e, HeldModifiers held);
  // The mouse hook: a left-button press or release enters the deferred mode.
  void OnLeftButton(int hook_code) {
    if (hook_code == 0) state_.MouseClicked = 1;
  }

 private:
  bool KeyDownNormal(int vk, HeldModifiers held);
  bool KeyDownNoModifiers(int vk, bool shift);
  bool KeyDownWithModifiers(int vk);
  bool KeyDownDeferred(int vk, HeldModifiers held, std::uint32_t now_ms);
  bool KeyUpDeferred(const KeyboardEvent& e);
  bool RecordDeferredPress(int vk, bool shift, std::uint32_t now_ms);

  KeyHookState& state_;
  KeyHandler& handler_;
};

}  // namespace kovira
