#include "engine/dispatch/key_hooks.h"

#include "engine/dispatch/key_classes.h"

namespace kovira {

using namespace keys;

namespace {
bool IsKeyDown(KeyMessage m) { return m == KeyMessage::kKeyDown || m == KeyMessage::kSysKeyDown; }
bool IsBackspaceRelease(const KeyboardEvent& e) {
  return e.message == KeyMessage::kKeyUp && e.vk == kBackspace && e.flags == kKeyUpFlag;
}
}  // namespace

bool KeyHooks::OnTypingHookEvent(const KeyboardEvent& e, HeldModifiers held, std::uint32_t now_ms) {
  if (e.hook_code != 0 || (e.flags & kInjectedFlag)) return false;
  if (state_.MouseClicked == 0) {
    if (IsKeyDown(e.message)) return KeyDownNormal(e.vk, held);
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

// The left-hand column of the key table: no Ctrl, Alt or Win held.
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
  if (IsModifierKey(vk)) {
    if (vk == state_.HotkeyKeys[2]) handler_.HandleKey(0, vk);
    return false;
  }
  handler_.HandleKey(0, kContextBreak);
  return false;
}

// The right-hand column: Ctrl, Alt or Win held. Shortcuts reach the application.
bool KeyHooks::KeyDownWithModifiers(int vk) {
  if (IsTypingKey(vk)) return false;
  if (vk == kTab || vk == kEnter) {
    handler_.HandleKey(0, vk);
    return false;
  }
  handler_.HandleKey(0, kContextBreak);
  return false;
}

bool KeyHooks::KeyDownDeferred(int vk, HeldModifiers held, std::uint32_t now_ms) {
  if (held.ctrl_alt_win) {
    state_.MouseClicked = 0;
    return KeyDownWithModifiers(vk);
  }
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

bool KeyHooks::OnHotkeyWatchEvent(const KeyboardEvent& e, HeldModifiers held) {
  if (e.hook_code == 0 && !(e.flags & kInjectedFlag) && IsKeyDown(e.message) && !held.ctrl_alt_win &&
      !IsLetter(e.vk) && e.vk != kSpace) {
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
  const bool keeps_pending =
      e.hook_code == 0 && (state_.IsHotkeyKey(e.vk) || IsTopRowDigit(e.vk) || IsKeypadDigit(e.vk));
  if (!keeps_pending) state_.HotkeyPending = false;
  return false;
}

}  // namespace kovira
