/*
 * Queues texts and keys as entries in one batch and sends them later, in order, from a second
 * batch that trades places with it. Queued modifier keys are also remembered, so that a key
 * arriving before they are sent can be judged by the modifiers it will meet. SendAll empties the
 * queue, including what is added while it runs, and then forgets those modifiers.
 */
#include "shell/key_output_queue.h"

#include "engine/dispatch/key_classes.h"
#include "shared/error_report.h"
#include "shared/hook_profile.h"
#include "shell/typing_platform.h"

namespace kovira::shell {

namespace {
bool IsPress(KeyMessage m) { return m == KeyMessage::kKeyDown || m == KeyMessage::kSysKeyDown; }
bool IsRelease(KeyMessage m) { return m == KeyMessage::kKeyUp || m == KeyMessage::kSysKeyUp; }

// The hotkey registration's flags of the modifiers: Alt 1, Ctrl 2, Shift 4, Win 8.
constexpr int kAltFlag = 1, kCtrlFlag = 2, kShiftFlag = 4, kWinFlag = 8;
}  // namespace

void KeyOutputQueue::Batch::Reserve() {
  entries.reserve(kReservedEntries);
  text.reserve(kReservedTextUnits);
}

void KeyOutputQueue::Batch::Clear() {
  entries.clear();
  text.clear();
}

KeyOutputQueue::KeyOutputQueue() {
  filling_.Reserve();
  out_.Reserve();
}

void KeyOutputQueue::Add(Entry entry) {
  // Recorded at queuing time, since the profile's current key may be a different one when the
  // entry is sent.
  entry.key = hook_profile::Program().CurrentKey();
  try {
    filling_.entries.push_back(entry);
  } catch (...) {
  }
}

void KeyOutputQueue::OutputText(int backspaces, std::u16string_view text) {
  // An offset is kept instead of a view because a later append may move the string. With 5 units
  // already queued, a text of 3 gets text_at 5 and text_length 3.
  const auto text_at = static_cast<std::uint32_t>(filling_.text.size());
  try {
    filling_.text.append(text);
  } catch (...) {
    // No entry is queued without its text; a failed append leaves the string as it was, so earlier
    // offsets still hold.
    return;
  }
  Add({.kind = Kind::kText,
       .value = backspaces,
       .text_at = text_at,
       .text_length = static_cast<std::uint32_t>(text.size())});
}

void KeyOutputQueue::SendAsciiKey(char16_t code) { Add({.kind = Kind::kAsciiKey, .value = code}); }

void KeyOutputQueue::AddKeyOn(const KeyboardEvent& event) {
  Add({.kind = Kind::kKeyOn, .event = event});
  TrackModifier(event);
}

void KeyOutputQueue::AddPulse(int vk) { Add({.kind = Kind::kPulse, .value = vk}); }

void KeyOutputQueue::TrackModifier(const KeyboardEvent& e) {
  if (!IsPress(e.message) && !IsRelease(e.message)) return;
  const bool down = IsPress(e.message);
  switch (keys::ModifierOf(e.vk)) {
    case keys::Modifier::kShift:
      shift_ = down;
      break;
    case keys::Modifier::kCtrl:
      ctrl_ = down;
      break;
    case keys::Modifier::kAlt:
      alt_ = down;
      break;
    case keys::Modifier::kWin:
      win_ = down;
      break;
    case keys::Modifier::kNone:
      break;
  }
}

HeldModifiers KeyOutputQueue::AfterQueuedModifiers(HeldModifiers held) const {
  if (!alt_ && !ctrl_ && !shift_ && !win_) return held;
  int flags = held.hotkey_flags;
  const auto set = [&flags](const std::optional<bool>& down, int flag) {
    // A modifier with nothing queued keeps its bit from held. With held flags 2 (Ctrl), a queued
    // Ctrl release and a queued Shift press give 2 & ~2 = 0, then 0 | 4 = 4.
    if (down) flags = *down ? (flags | flag) : (flags & ~flag);
  };
  set(alt_, kAltFlag);
  set(ctrl_, kCtrlFlag);
  set(shift_, kShiftFlag);
  set(win_, kWinFlag);
  HeldModifiers after = held;
  after.hotkey_flags = flags;
  if (shift_) after.shift = *shift_;
  // Shift has no part in this field, so a queued Shift alone leaves the value passed in.
  if (alt_ || ctrl_ || win_) after.ctrl_alt_win = (flags & (kAltFlag | kCtrlFlag | kWinFlag)) != 0;
  return after;
}

void KeyOutputQueue::SendAll(OutputSink& sink, KeySidePlatform& platform) {
  // A nested call must not reach the swap below, which would replace out_ while the outer call is
  // looping over it.
  if (sending_ || filling_.entries.empty()) return;
  sending_ = true;
  // The batch being sent is never added to: the hook calls that run while it
  // is sent queue into the other, which goes next.
  while (!filling_.entries.empty()) {
    // Entries and text are swapped together because the offsets refer to their own batch's string.
    // out_ is empty here, so filling_ starts afresh.
    filling_.entries.swap(out_.entries);
    filling_.text.swap(out_.text);
    for (const Entry& entry : out_.entries) Send(entry, out_, sink, platform);
    out_.Clear();
  }
  hook_profile::Program().SetOutputOrigin(0);
  sending_ = false;
  // Every modifier queued has reached the system's key state.
  alt_.reset();
  ctrl_.reset();
  shift_.reset();
  win_.reset();
}

void KeyOutputQueue::Send(const Entry& entry, const Batch& batch, OutputSink& sink, KeySidePlatform& platform) {
  hook_profile::Program().SetOutputOrigin(entry.key);
  // Counted before the attempt, so an output that fails is included.
  ++outputs_sent_;
  try {
    switch (entry.kind) {
      case Kind::kText:
        sink.OutputText(entry.value, std::u16string_view(batch.text).substr(entry.text_at, entry.text_length));
        break;
      case Kind::kAsciiKey:
        sink.SendAsciiKey(static_cast<char16_t>(entry.value));
        break;
      case Kind::kKeyOn:
        platform.SendKeyOn(entry.event);
        break;
      case Kind::kPulse:
        platform.PulseKey(entry.value);
        break;
    }
  } catch (...) {
    // Reported under the key's outer tag, as a failure of what the key asked for.
    try {
      ShowErrorReport(u"WPT-Trans");
    } catch (...) {
    }
  }
}

}  // namespace kovira::shell
