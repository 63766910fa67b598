/*
 * Decides for a keyboard event whether it is swallowed (true) or reaches the application (false),
 * and hands typed keys, hotkeys and context breaks to the handler. The typing hook and the hotkey
 * watch both offer an event first to the hold for an LFK switch. In the typing hook, MouseClicked
 * then chooses between typing on the press (0) and on the release (1). ReleaseHeldKeys replays
 * held events through the same inner functions.
 */
#include "engine/dispatch/key_hooks.h"

#include "engine/dispatch/key_classes.h"

namespace kovira {

using namespace keys;

namespace {
bool IsKeyDown(KeyMessage m) { return m == KeyMessage::kKeyDown || m == KeyMessage::kSysKeyDown; }
bool IsShiftKey(int vk) { return ModifierOf(vk) == Modifier::kShift; }
bool IsCtrlAltOrWinKey(int vk) {
  const Modifier m = ModifierOf(vk);
  return m == Modifier::kCtrl || m == Modifier::kAlt || m == Modifier::kWin;
}
bool IsBackspaceRelease(const KeyboardEvent& e) {
  return e.message == KeyMessage::kKeyUp && e.vk == kBackspace && e.flags == kKeyUpFlag;
}
}  // namespace

bool KeyHooks::OnTypingHookEvent(const KeyboardEvent& e, HeldModifiers held, std::uint32_t now_ms) {
  if (HoldForSwitch(e, held, now_ms)) return true;
  return TypingHookEvent(e, held, now_ms);
}

bool KeyHooks::TypingHookEvent(const KeyboardEvent& e, HeldModifiers held, std::uint32_t now_ms) {
  // Injected events pass untouched, so a hotkey pulse sent by the program is not handled as a key
  // of the user.
  if (e.hook_code != 0 || (e.flags & kInjectedFlag)) return false;
  // While the engine is silenced the keys reach that window untouched; only the
  // hotkey keys and the digits after them act, as with typing off.
  if (handler_.TypingSilenced()) return HotkeyWatchEvent(e, held);
  if (state_.MouseClicked == 0) {
    if (IsKeyDown(e.message)) return KeyDownNormal(e.vk, held);
    // The press already broke the context before the application got the key; the release breaks
    // it again afterwards.
    if (IsBackspaceRelease(e)) handler_.HandleKey(0, kContextBreak);
    return false;
  }
  if (state_.MouseClicked != 1) return false;
  if (IsKeyDown(e.message)) return KeyDownDeferred(e.vk, held, now_ms);
  if (e.message == KeyMessage::kKeyUp) return KeyUpDeferred(e);
  return false;
}

bool KeyHooks::KeyDownNormal(int vk, HeldModifiers held) {
  return held.ctrl_alt_win ? KeyDownWithModifiers(vk) : KeyDownNoModifiers(vk, held.shift);
}

// A key pressed with no Ctrl, Alt or Win held.
bool KeyHooks::KeyDownNoModifiers(int vk, bool shift) {
  if (IsTypingKey(vk)) {
    handler_.HandleKey(shift ? 1 : 0, vk);
    return true;
  }
  if (vk == kTab || vk == kEnter) {
    handler_.HandleKey(0, vk);
    return false;
  }
  if (vk == state_.HotkeyKeys[0] || vk == state_.HotkeyKeys[1] || IsKeypadDigit(vk)) {
    handler_.HandleKey(0, vk);
    return true;
  }
  // No context break here, or pressing Shift for a capital would end the word. Hotkey key 3 is
  // reported but still reaches the application.
  if (IsModifierKey(vk)) {
    if (vk == state_.HotkeyKeys[2]) handler_.HandleKey(0, vk);
    return false;
  }
  handler_.HandleKey(0, kContextBreak);
  return false;
}

// A key pressed with Ctrl, Alt or Win held. Shortcuts reach the application.
bool KeyHooks::KeyDownWithModifiers(int vk) {
  if (IsTypingKey(vk)) return false;
  if (vk == kTab || vk == kEnter) {
    handler_.HandleKey(0, vk);
    return false;
  }
  handler_.HandleKey(0, kContextBreak);
  return false;
}

// After a mouse click, letters, Space, punctuation and top-row digits are swallowed on the press
// and typed by KeyUpDeferred on the release; a press with Ctrl, Alt or Win held ends this mode.
bool KeyHooks::KeyDownDeferred(int vk, HeldModifiers held, std::uint32_t now_ms) {
  if (held.ctrl_alt_win) {
    state_.MouseClicked = 0;
    return KeyDownWithModifiers(vk);
  }
  // Unsigned subtraction survives the wrap of the tick count: from 0xFFFFFFF0 to 0x10 gives 32 ms.
  if (now_ms - state_.LastDeferredDownTick < kDeferredRepeatMs) {
    // A second press right after the first: give up waiting for releases.
    state_.MouseClicked = 0;
    handler_.ResetEngine();
    handler_.HandleKey(0, kContextBreak);
    if (vk == kTab || vk == kEnter) {
      handler_.HandleKey(0, vk);
    } else if (IsCaretMovingKey(vk)) {
      handler_.HandleKey(0, kContextBreak);
    } else if (IsTypingKey(vk)) {
      handler_.HandleKey(0, vk);
      return true;
    }
    // Modifiers and every other key (Esc, function keys...) go on as in normal
    // mode, so the application still receives them.
  }
  return RecordDeferredPress(vk, held.shift, now_ms);
}

bool KeyHooks::RecordDeferredPress(int vk, bool shift, std::uint32_t now_ms) {
  state_.LastDeferredDownTick = now_ms;
  if (IsLetter(vk) || vk == kSpace) {
    // Shift is kept as it was at the press, since it may be up by the release. Each class has its
    // own slot and shifted value (1, 2 or 3), and KeyUpDeferred must compare with the same one.
    state_.DeferredShiftLetter = shift ? 1 : 0;
    return true;
  }
  if (IsPunctuation(vk)) {
    state_.DeferredShiftPunctuation = shift ? 2 : 0;
    return true;
  }
  if (IsTopRowDigit(vk)) {
    state_.DeferredShiftDigit = shift ? 3 : 0;
    return true;
  }
  return KeyDownNoModifiers(vk, shift);
}

void KeyHooks::EndDeferredMode() {
  state_.MouseClicked = 0;
  state_.DeferredShiftLetter = 0;
  state_.DeferredShiftPunctuation = 0;
  state_.DeferredShiftDigit = 0;
}

bool KeyHooks::KeyUpDeferred(const KeyboardEvent& e) {
  if (IsBackspaceRelease(e)) {
    handler_.HandleKey(0, kContextBreak);
    return false;
  }
  auto release = [&](int& recorded, int shifted_value) {
    const int shift = recorded == shifted_value ? 1 : 0;
    recorded = 0;
    handler_.HandleKey(shift, e.vk);
    return true;
  };
  if (IsLetter(e.vk) || e.vk == kSpace) return release(state_.DeferredShiftLetter, 1);
  if (IsPunctuation(e.vk)) return release(state_.DeferredShiftPunctuation, 2);
  if (IsTopRowDigit(e.vk)) return release(state_.DeferredShiftDigit, 3);
  return false;
}

bool KeyHooks::OnHotkeyWatchEvent(const KeyboardEvent& e, HeldModifiers held, std::uint32_t now_ms) {
  if (HoldForSwitch(e, held, now_ms)) return true;
  return HotkeyWatchEvent(e, held);
}

bool KeyHooks::HotkeyWatchEvent(const KeyboardEvent& e, HeldModifiers held) {
  if (e.hook_code == 0 && !(e.flags & kInjectedFlag) && IsKeyDown(e.message) && !held.ctrl_alt_win && !IsLetter(e.vk) &&
      e.vk != kSpace) {
    if (IsTopRowDigit(e.vk)) {
      if (!held.shift && state_.HotkeyPending) {
        handler_.HandleKey(0, e.vk);
        return true;
      }
    } else if (IsModifierKey(e.vk) && e.vk == state_.HotkeyKeys[2]) {
      handler_.HandleKey(0, e.vk);
      return false;
    } else if (e.vk == state_.HotkeyKeys[0] || e.vk == state_.HotkeyKeys[1] || IsKeypadDigit(e.vk)) {
      handler_.HandleKey(0, e.vk);
      return true;
    }
  }
  // A hotkey key followed by 1 and 2 must survive the releases in between, so events of such keys
  // keep the hotkey pending; an event of another key, even a release, ends it.
  const bool keeps_pending =
      e.hook_code == 0 && (state_.IsHotkeyKey(e.vk) || IsTopRowDigit(e.vk) || IsKeypadDigit(e.vk));
  if (!keeps_pending) state_.HotkeyPending = false;
  return false;
}

void KeyHooks::HoldKeysForSwitch(std::uint32_t now_ms) {
  holding_ = true;
  switch_asked_ = true;
  switch_started_ = false;
  hold_start_ = now_ms;
}

bool KeyHooks::HoldExpired(std::uint32_t now_ms) const {
  if (!holding_) return false;
  // Signed, so a tick slightly older than the start counts as a negative wait: 990 against 1000
  // gives -10, not over four billion.
  const auto waited = static_cast<std::int32_t>(now_ms - hold_start_);
  return waited > (switch_started_ ? kMaxHoldMs : kMaxWaitForSwitchMs) || held_keys_.size() >= kMaxHeldKeys;
}

// A hold that has expired takes no more keys (the owner lets it go first).
bool KeyHooks::HoldForSwitch(const KeyboardEvent& e, HeldModifiers held, std::uint32_t now_ms) {
  if (!holding_ || e.hook_code != 0 || (e.flags & kInjectedFlag) || HoldExpired(now_ms)) return false;
  // A modifier swallowed during the hold may be absent from the state passed in, so the one
  // tracked from held events wins.
  if (held_shift_) held.shift = *held_shift_;
  if (held_ctrl_alt_win_) held.ctrl_alt_win = *held_ctrl_alt_win_;
  held_keys_.push_back(HeldKey{e, held, now_ms, window_in_front_ ? window_in_front_() : 0});
  // Done after the push, so a modifier's own press is stored with the state before it; with its
  // own Ctrl counted as held, HotkeyWatchEvent would ignore a Ctrl hotkey.
  TrackHeldModifier(e);
  return true;
}

void KeyHooks::TrackHeldModifier(const KeyboardEvent& e) {
  const bool down = IsKeyDown(e.message);
  if (!down && e.message != KeyMessage::kKeyUp && e.message != KeyMessage::kSysKeyUp) return;
  if (IsShiftKey(e.vk)) held_shift_ = down;
  if (IsCtrlAltOrWinKey(e.vk)) held_ctrl_alt_win_ = down;
}

std::size_t KeyHooks::ReleaseHeldKeys(HookInPlace hook, std::uint32_t now_ms,
                                      const std::function<void(const KeyboardEvent&)>& pass_on,
                                      const std::function<bool(std::uintptr_t window)>& in_front) {
  std::size_t dropped = 0;
  // Still holding while the held keys go: a key that arrives meanwhile must not
  // overtake them.
  holding_ = true;
  switch_asked_ = false;
  switch_started_ = true;
  hold_start_ = now_ms;
  while (!held_keys_.empty()) {
    // Keys arriving during the replay collect in the emptied vector and take the next round, so
    // order is kept and the iterators stay valid.
    std::vector<HeldKey> keys;
    keys.swap(held_keys_);
    held_keys_.reserve(kMaxHeldKeys);
    for (auto k = keys.begin(); k != keys.end(); ++k) {
      // A replayed key may itself ask for a switch: with a hotkey key, 2 and k held, the 2 can do
      // so, and k must then wait for the new LFK.
      if (switch_asked_) {
        // The next switch is on its way: the rest wait for it, before the keys
        // that came in meanwhile.
        held_keys_.insert(held_keys_.begin(), k, keys.end());
        return dropped;
      }
      if (in_front && !in_front(k->window)) {
        // Its window is gone from the front: typed now it would reach another.
        if (IsKeyDown(k->event.message)) {
          ++dropped;
        } else if (pass_on) {
          // A release does go on, so that a key whose press the application saw does not stay
          // down.
          pass_on(k->event);
        }
        continue;
      }
      bool swallowed = false;
      // The inner functions are called because the outer ones would hold the key again. The
      // original tick ties the test for a quick second press to when the keys were pressed.
      if (hook == HookInPlace::kTyping) swallowed = TypingHookEvent(k->event, k->held, k->tick);
      if (hook == HookInPlace::kHotkeyWatch) swallowed = HotkeyWatchEvent(k->event, k->held);
      if (!swallowed && pass_on) pass_on(k->event);
    }
  }
  if (!switch_asked_) {
    holding_ = false;
    held_shift_.reset();
    held_ctrl_alt_win_.reset();
  }
  return dropped;
}

}  // namespace kovira
