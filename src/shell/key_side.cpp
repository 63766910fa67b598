#include "shell/key_side.h"

#include "engine/dispatch/key_classes.h"
#include "engine/xml_matcher.h"
#include "shared/error_report.h"
#include "shared/hook_profile.h"

namespace kovira::shell {

// The floater's hidden rows, setting 19 and the reverse-lookup table, as the
// state in use holds them.
class KeySide::Lookups final : public KeyLookups {
 public:
  explicit Lookups(const KeySideState*& state) : state_(state) {}
  bool FloaterRowHidden(int row) const override {
    const auto& hidden = state_->floater_hidden_rows;
    return row >= 0 && static_cast<std::size_t>(row) < hidden.size() && hidden[static_cast<std::size_t>(row)];
  }
  int HotkeyDigitsSetting() const override { return state_->hotkey_digits_setting; }
  std::u16string ReverseKeys(std::u16string_view tamil) const override {
    if (!state_->reverse_keys) return {};
    try {
      return state_->reverse_keys->Get(tamil);
    } catch (...) {
      return {};
    }
  }

 private:
  const KeySideState*& state_;
};

// The copy-paste form of the extended scheme: the main window's box as
// published, and the focus in a word-processor document (asked per key).
class KeySide::CopyPaste final : public CopyPasteTarget {
 public:
  CopyPaste(KeySidePlatform& platform, const KeySideState*& state) : platform_(platform), state_(state) {}
  bool CopyPasteEditingOn() override { return state_->copy_paste_editing; }
  bool DetectWordTarget() override { return platform_.DetectWordTarget(state_->word_process_ids); }

 private:
  KeySidePlatform& platform_;
  const KeySideState*& state_;
};

KeySide::KeySide(KeySidePlatform& platform, OutputSink& sink, SnapshotChannel<KeySideState>& channel)
    : platform_(platform),
      channel_(channel),
      state_(&defaults_),
      sink_(sink),
      engine_(&output_),
      copy_paste_(std::make_unique<CopyPaste>(platform, state_)),
      xmods_scheme_(xmods_, copy_paste_.get()),
      lookups_(std::make_unique<Lookups>(state_)) {
  engine_.SetBuiltInScheme(&builtin_);
  engine_.SetDataFileScheme(&data_file_scheme_);
  engine_.SetModifierKeys(&xmods_);
  engine_.SetXmodsScheme(&xmods_scheme_);
  engine_.InitEngine();
  engine_.SelectScript(0);
  engine_.SetCurrentLfk(kBuiltInLfkName, EngineKind::kBuiltInTamil);
  engine_.SetTypingOptions(defaults_.typing_options);  // never the option holders
  // Held keys go to the window they were typed in, or not at all.
  key_hooks_.SetWindowInFront([this] { return static_cast<std::uintptr_t>(platform_.ForegroundWindow()); });
}

KeySide::~KeySide() = default;

// ---------------------------------------------------------------- the state

void KeySide::TakeState() noexcept {
  try {
    TakeStateAtKey();
    ApplyHooks(state_->hooks);
    if (key_hooks_.HoldingKeys() && SwitchesCarriedOut()) LetHeldKeysGo();
    LetExpiredHoldGo(platform_.NowMs());
  } catch (...) {
    try {
      ShowErrorReport(u"dt - rhk");
    } catch (...) {
    }
  }
  SendQueuedOutput();
  NoteHolding();
}

// Held until what the held keys send has gone too: the hook calls of our own
// keys, run while they are sent, must not say otherwise half-way.
void KeySide::NoteHolding() {
  const bool sending = output_.Pending() || output_.Sending();
  holding_keys_.store(key_hooks_.HoldingKeys() || sending, std::memory_order_release);
  if (!sending && !(key_hooks_.HoldingKeys() && SwitchesCarriedOut()))
    switches_let_go_.store(state_->switches_done + state_->global_hotkeys_done, std::memory_order_release);
}

// A state that could not be applied whole is still the one in use (what the
// keys read of it is read from it); the failure is reported, queued for the
// main window as every report of the key side.
void KeySide::TakeStateAtKey() noexcept {
  if (!channel_.NewerWaiting()) return;
  const KeySideState* next = channel_.Take();
  if (!next) return;
  try {
    Apply(*next);
  } catch (...) {
    try {
      ShowErrorReport(u"dt - rhk");
    } catch (...) {
    }
  }
  state_ = next;
}

// What changed since the state in use goes into the engine and the hooks' state.
void KeySide::Apply(const KeySideState& next) {
  const KeySideState& before = *state_;
  if (next.xmods != before.xmods) xmods_ = *next.xmods;
  if (next.typing_options != before.typing_options) engine_.SetTypingOptions(next.typing_options);
  if (next.lfk_loads != before.lfk_loads || next.lfk != before.lfk) {
    UseLoadedLfk(engine_, data_file_scheme_, *next.lfk);
    hook_state_.WordStart = true;
  }
  if (next.engine_resets != before.engine_resets) engine_.ResetEngine();
  if (next.context_breaks != before.context_breaks) engine_.BreakContext();
  if (next.hotkey_digit_resets != before.hotkey_digit_resets) dispatcher_.ResetHotkeyDigits();
  if (next.switches_started != before.switches_started && key_hooks_.HoldingKeys())
    key_hooks_.SwitchStarting(platform_.NowMs());
  // A global hotkey press this side did not see (no hook was in, say) was
  // carried out all the same: no key waits for it.
  if (next.global_hotkeys_done > global_hotkeys_seen_) global_hotkeys_seen_ = next.global_hotkeys_done;
  if (next.digits != before.digits) dispatcher_.SetHotkeyDigitMap(next.digits);
  for (int i = 0; i < 3; ++i) dispatcher_.SetHotkeyVk(i + 1, next.hotkey_keys[static_cast<std::size_t>(i)]);
  engine_.SetOutputMode(next.typing_silenced ? kOutputSuppressed : kOutputNormal);
}

// The hooks asked for go in before the ones no longer asked for come out: a
// key arriving in between meets a hook, never none (and passes the program by).
// What is in is what the system gave: a typing hook refused leaves typing off,
// with the hotkey watch in its place so that the hotkey keys still work; the
// GUI side hears of it, and each TakeState (the key thread's watch among them)
// tries again what is wanted but not in.
void KeySide::ApplyHooks(HooksWanted wanted) {
  if (wanted == hooks_in_) return;
  if (wanted != failures_for_) {
    failures_for_ = wanted;
    failures_posted_ = 0;
  }
  HooksWanted in = wanted;
  if (wanted == HooksWanted::kTyping) {
    if (HookIn(HookKind::kKeyboard, platform_.InstallKeyboardHook())) {
      // Without it only the clicks go unseen: typing is on.
      HookIn(HookKind::kMouse, platform_.InstallMouseHook());
    } else {
      in = HooksWanted::kHotkeyWatch;
    }
  }
  if (in == HooksWanted::kHotkeyWatch && !HookIn(HookKind::kHotkeyWatch, platform_.InstallHotkeyHook()))
    in = HooksWanted::kNone;
  if (in != HooksWanted::kTyping) {
    if (platform_.KeyboardHookInstalled()) {
      platform_.RemoveKeyboardHook();
      engine_.ResetEngine();
    }
    platform_.RemoveMouseHook();
    key_hooks_.EndDeferredMode();
  }
  if (in != HooksWanted::kHotkeyWatch) platform_.RemoveHotkeyHook();
  hooks_in_ = in;
}

// A hook refused is told to the GUI side once; returns in.
bool KeySide::HookIn(HookKind hook, bool in) {
  const unsigned bit = 1u << static_cast<unsigned>(hook);
  if (!in && !(failures_posted_ & bit)) {
    failures_posted_ |= bit;
    try {
      platform_.PostHookFailed(hook);
    } catch (...) {
    }
  }
  return in;
}

// Every switch asked for from the hook, by a hotkey digit or by the global
// hotkey, has been carried out on the GUI side.
bool KeySide::SwitchesCarriedOut() const {
  return state_->switches_done >= switches_asked_ && state_->global_hotkeys_done >= global_hotkeys_seen_;
}

// After an LFK switch asked for from the hook (or before it shows a window, or
// once the hold has lasted its limit): the held keys go through the hook in
// place now, to the window they were typed in. Those whose window is no longer
// in front are dropped, and the stall log says so.
void KeySide::LetHeldKeysGo() {
  const HookInPlace hook = hooks_in_ == HooksWanted::kTyping        ? HookInPlace::kTyping
                           : hooks_in_ == HooksWanted::kHotkeyWatch ? HookInPlace::kHotkeyWatch
                                                                    : HookInPlace::kNone;
  const auto front = static_cast<std::uintptr_t>(platform_.ForegroundWindow());
  const std::size_t dropped = key_hooks_.ReleaseHeldKeys(
      hook, platform_.NowMs(), [this](const KeyboardEvent& event) { output_.AddKeyOn(event); },
      [front](std::uintptr_t window) { return window == front; });
  if (dropped > 0) platform_.NoteHeldKeysDropped(dropped);
}

// The keyboard is never held past the limit: the switch that did not come (or
// does not end) lets its keys go all the same.
void KeySide::LetExpiredHoldGo(std::uint32_t now_ms) {
  if (key_hooks_.HoldExpired(now_ms)) LetHeldKeysGo();
}

// ---------------------------------------------------------------- the keys

void KeySide::TimedTakeStateAtKey() noexcept {
  hook_profile::PartTiming part(hook_profile::Part::kTakeState);
  TakeStateAtKey();
}

bool KeySide::OnTypingHookEvent(const KeyboardEvent& e, HeldModifiers held, std::uint32_t now_ms) {
  return Serve(true, e, held, now_ms);
}

bool KeySide::OnHotkeyWatchEvent(const KeyboardEvent& e, HeldModifiers held, std::uint32_t now_ms) {
  return Serve(false, e, held, now_ms);
}

// A key pressed meets the modifiers it will meet once the ones queued before
// it have gone. What it sends is queued; should it pass while output is still
// queued, it would reach the application before that output: it is swallowed
// and sent on behind it. Our own keys (injected) pass, as they must for the
// sending to go on.
bool KeySide::Serve(bool typing_hook, const KeyboardEvent& e, HeldModifiers held, std::uint32_t now_ms) {
  const bool pressed = e.hook_code == 0 && !(e.flags & keys::kInjectedFlag);
  if (pressed) held = output_.AfterQueuedModifiers(held);
  bool swallowed = Handle(typing_hook, e, held, now_ms);
  if (!swallowed && pressed && output_.Pending()) {
    output_.AddKeyOn(e);
    swallowed = true;
  }
  if (output_.Pending()) AskToSendOutput();
  return swallowed;
}

// Asked once until the queue is sent; while it is being sent (this call runs
// inside its SendInput), what is queued now goes with it.
void KeySide::AskToSendOutput() {
  if (send_asked_ || output_.Sending()) return;
  try {
    send_asked_ = platform_.AskToSendOutput();
  } catch (...) {
  }
}

void KeySide::SendQueuedOutput() noexcept {
  send_asked_ = false;
  output_.SendAll(sink_, platform_);
  outputs_sent_.store(output_.OutputsSent(), std::memory_order_release);
}

bool KeySide::Handle(bool typing_hook, const KeyboardEvent& e, HeldModifiers held, std::uint32_t now_ms) {
  TimedTakeStateAtKey();
  LetExpiredHoldGo(now_ms);
  const bool swallowed =
      typing_hook ? key_hooks_.OnTypingHookEvent(e, held, now_ms) : key_hooks_.OnHotkeyWatchEvent(e, held, now_ms);
  const bool result = AfterKey(swallowed, e, held, now_ms);
  NoteHolding();
  return result;
}

// The press of the registered global hotkey, as the system will see it: the
// key with exactly its modifiers, pressed by the user.
bool KeySide::IsGlobalHotkeyPress(const KeyboardEvent& e, HeldModifiers held) const {
  return state_->global_hotkey_vk != 0 && e.hook_code == 0 && !(e.flags & keys::kInjectedFlag) &&
         (e.message == KeyMessage::kKeyDown || e.message == KeyMessage::kSysKeyDown) &&
         e.vk == state_->global_hotkey_vk && held.hotkey_flags == state_->global_hotkey_flags;
}

// The global hotkey's press goes on to the system, which makes the hotkey of
// it; its switch then runs on the GUI side, and the keys typed until it is
// carried out wait for it, as after a hotkey digit.
bool KeySide::AfterKey(bool swallowed, const KeyboardEvent& e, HeldModifiers held, std::uint32_t now_ms) {
  if (!swallowed && IsGlobalHotkeyPress(e, held)) {
    ++global_hotkeys_seen_;
    key_hooks_.HoldKeysForSwitch(now_ms);
  }
  return swallowed;
}

// What the dispatcher reads, from the state in use: nothing is copied per key.
KeySnapshot KeySide::SnapshotForKey() const {
  KeySnapshot snapshot;
  snapshot.typing_on = hooks_in_ == HooksWanted::kTyping;
  snapshot.kind = engine_.Kind();
  snapshot.current_lfk_row = state_->current_lfk_row;
  snapshot.smart_editing = state_->smart_editing;
  snapshot.word_target_active = state_->word_target_active;
  snapshot.caret = &state_->caret;
  snapshot.lookups = lookups_.get();
  return snapshot;
}

void KeySide::HandleKey(int shift, int key) {
  KeyRequests requests;
  handling_key_.store(true, std::memory_order_relaxed);
  try {
    requests = dispatcher_.HandleKey(shift, key, SnapshotForKey());
  } catch (...) {
    requests.error_tag = u"WPT-Trans";
  }
  handling_key_.store(false, std::memory_order_relaxed);
  Carry(requests);
}

// Does what the dispatcher asked for. A failure here is reported under the
// dispatcher's outer tag; nothing escapes into the hook.
void KeySide::Carry(const KeyRequests& requests) {
  try {
    if (requests.pulse_vk != 0) output_.AddPulse(requests.pulse_vk);
    // The switch itself runs on the GUI side; the keys typed until it is
    // carried out wait for it.
    if (requests.switch_row != 0 && platform_.PostLfkSwitch(requests.switch_row)) {
      ++switches_asked_;
      key_hooks_.HoldKeysForSwitch(platform_.NowMs());
    }
    if (!requests.error_tag.empty()) ShowErrorReport(requests.error_tag);
  } catch (...) {
    try {
      ShowErrorReport(u"WPT-Trans");
    } catch (...) {
    }
  }
}

}  // namespace kovira::shell
