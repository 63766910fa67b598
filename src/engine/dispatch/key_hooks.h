#pragma once
// What the low-level keyboard and mouse hooks do with each event: which events
// reach the key dispatcher (with which Shift state and key code) and which are
// swallowed. The Win32 hook procedures only translate their arguments and call
// these; everything here is plain logic and never throws.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kovira {

enum class KeyMessage { kKeyDown, kSysKeyDown, kKeyUp, kSysKeyUp, kOther };

struct KeyboardEvent {
  int hook_code = 0;  // the hook's first argument; only 0 events are ours to handle
  KeyMessage message = KeyMessage::kKeyDown;
  int vk = 0;
  std::uint32_t flags = 0;
  std::uint32_t scan = 0;  // the hardware scan code, to send a held key on as it came
};

// Modifier state when the event arrives (the asynchronous key state).
struct HeldModifiers {
  bool ctrl_alt_win = false;
  bool shift = false;
  // Each modifier held, as a hotkey registration names them: Alt 1, Ctrl 2,
  // Shift 4, Win 8.
  int hotkey_flags = 0;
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
  // Typing just went on, or another LFK came in: the next key begins a word,
  // though LastKey may still hold the hotkey key that chose it (and so count as
  // a break), unless the word processor shows a character before the caret.
  // Ends with the next key typed or a real break.
  bool WordStart = false;
  // Hotkey keys 1..3 (index 0..2): PrtScr, none, none at start.
  std::array<int, 3> HotkeyKeys{44, -1000, -1000};
  bool HotkeyPending = false;

  bool IsHotkeyKey(int vk) const { return vk == HotkeyKeys[0] || vk == HotkeyKeys[1] || vk == HotkeyKeys[2]; }
};

// A key that waited for an LFK switch, as the hook saw it, and the window that
// was in front as it was typed (0: not known).
struct HeldKey {
  KeyboardEvent event;
  HeldModifiers held;
  std::uint32_t tick = 0;
  std::uintptr_t window = 0;
};

// The hook that takes the held keys when they are let go.
enum class HookInPlace { kTyping, kHotkeyWatch, kNone };

// The dispatcher as the hooks call it.
class KeyHandler {
 public:
  virtual ~KeyHandler() = default;
  virtual void HandleKey(int shift, int key) = 0;
  virtual void ResetEngine() = 0;
  // A window of the program converts the keys typed into it itself and has
  // silenced the engine meanwhile: typing keys are not the engine's to take.
  virtual bool TypingSilenced() const { return false; }
};

// What the hook procedures hand their events to; true when the event is swallowed.
class HookEvents {
 public:
  virtual ~HookEvents() = default;
  virtual bool OnTypingHookEvent(const KeyboardEvent& e, HeldModifiers held, std::uint32_t now_ms) = 0;
  virtual bool OnHotkeyWatchEvent(const KeyboardEvent& e, HeldModifiers held, std::uint32_t now_ms = 0) = 0;
  virtual void OnLeftButton(int hook_code) = 0;
};

class KeyHooks final : public HookEvents {
 public:
  // Two presses closer than this after a click end the deferred mode.
  static constexpr std::uint32_t kDeferredRepeatMs = 56;

  // Keys held for one LFK switch at most. The switch may wait behind a stream
  // of key events for a while; once it runs, a switch that does not end (an
  // error box it opened, say) keeps the keyboard no longer than kMaxHoldMs.
  // The owner lets the held keys go once HoldExpired says so.
  static constexpr std::size_t kMaxHeldKeys = 2048;
  static constexpr std::int32_t kMaxWaitForSwitchMs = 20000;
  static constexpr std::int32_t kMaxHoldMs = 3000;

  KeyHooks(KeyHookState& state, KeyHandler& handler) : state_(state), handler_(handler) {
    held_keys_.reserve(kMaxHeldKeys);
  }
  // Which window is in front, noted with each key held (none by default).
  void SetWindowInFront(std::function<std::uintptr_t()> window_in_front) {
    window_in_front_ = std::move(window_in_front);
  }

  // The typing hook (typing on). Returns true when the event is swallowed.
  bool OnTypingHookEvent(const KeyboardEvent& e, HeldModifiers held, std::uint32_t now_ms) override;
  // The hotkey watch (typing off). Returns true when the event is swallowed.
  bool OnHotkeyWatchEvent(const KeyboardEvent& e, HeldModifiers held, std::uint32_t now_ms = 0) override;

  // A hotkey digit asked for an LFK switch, which runs later on the main
  // window's turn. The hooks' own calls are served before that turn, so the
  // keys typed meanwhile are held and meet the new LFK, in their order.
  void HoldKeysForSwitch(std::uint32_t now_ms);
  // The switch asked for has begun to run.
  void SwitchStarting(std::uint32_t now_ms) {
    switch_started_ = true;
    hold_start_ = now_ms;
  }
  bool HoldingKeys() const { return holding_; }
  // The keys have been held as long as they may be (or as many): the owner is
  // to let them go now, before the key that arrives.
  bool HoldExpired(std::uint32_t now_ms) const;
  std::size_t HeldKeyCount() const { return held_keys_.size(); }
  // After the switch: each held key goes through the hook in place now, as if
  // it had just arrived; pass_on gets every key that hook does not swallow, to
  // be sent on to the application. Keys that come in meanwhile (sending can let
  // the hooks run) wait behind them; a key that asks for another switch holds
  // the rest again. A press typed in a window that in_front no longer says is
  // in front is dropped (its release still goes on, for the system's key
  // state); returns how many presses were dropped.
  std::size_t ReleaseHeldKeys(HookInPlace hook, std::uint32_t now_ms,
                              const std::function<void(const KeyboardEvent&)>& pass_on,
                              const std::function<bool(std::uintptr_t window)>& in_front = nullptr);
  // The mouse hook: a left-button press or release enters the deferred mode.
  void OnLeftButton(int hook_code) override {
    if (hook_code == 0) state_.MouseClicked = 1;
  }
  // The typing hook came out (typing off). A click it saw (the one that switched
  // typing off, often) defers no key of a later typing: that typing begins with
  // keys whose presses it never met, such as the release of the global hotkey's
  // letter, which in the deferred mode would be typed.
  void EndDeferredMode();

 private:
  bool KeyDownNormal(int vk, HeldModifiers held);
  bool KeyDownNoModifiers(int vk, bool shift);
  bool KeyDownWithModifiers(int vk);
  bool KeyDownDeferred(int vk, HeldModifiers held, std::uint32_t now_ms);
  bool KeyUpDeferred(const KeyboardEvent& e);
  bool RecordDeferredPress(int vk, bool shift, std::uint32_t now_ms);
  bool HoldForSwitch(const KeyboardEvent& e, HeldModifiers held, std::uint32_t now_ms);
  void TrackHeldModifier(const KeyboardEvent& e);
  bool TypingHookEvent(const KeyboardEvent& e, HeldModifiers held, std::uint32_t now_ms);
  bool HotkeyWatchEvent(const KeyboardEvent& e, HeldModifiers held);

  KeyHookState& state_;
  KeyHandler& handler_;
  bool holding_ = false;
  bool switch_asked_ = false;  // asked since the held keys were last let go
  bool switch_started_ = false;
  // A held Shift, Ctrl, Alt or Win press or release never reaches the system's
  // key state, so the keys held after it carry the state it leaves.
  std::optional<bool> held_shift_;
  std::optional<bool> held_ctrl_alt_win_;
  std::uint32_t hold_start_ = 0;
  std::vector<HeldKey> held_keys_;
  std::function<std::uintptr_t()> window_in_front_;
};

}  // namespace kovira
