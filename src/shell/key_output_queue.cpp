#include "shell/key_output_queue.h"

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
  entry.key = hook_profile::Program().CurrentKey();
  try {
    filling_.entries.push_back(entry);
  } catch (...) {
  }
}

void KeyOutputQueue::OutputText(int backspaces, std::u16string_view text) {
  Entry entry;
  entry.kind = Kind::kText;
  entry.value = backspaces;
  entry.text_at = static_cast<std::uint32_t>(filling_.text.size());
  entry.text_length = static_cast<std::uint32_t>(text.size());
  try {
    filling_.text.append(text);
  } catch (...) {
    return;
  }
  Add(entry);
}

void KeyOutputQueue::SendAsciiKey(char16_t code) {
  Entry entry;
  entry.kind = Kind::kAsciiKey;
  entry.value = code;
  Add(entry);
}

void KeyOutputQueue::AddKeyOn(const KeyboardEvent& event) {
  Entry entry;
  entry.kind = Kind::kKeyOn;
  entry.event = event;
  Add(entry);
  TrackModifier(event);
}

void KeyOutputQueue::AddPulse(int vk) {
  Entry entry;
  entry.kind = Kind::kPulse;
  entry.value = vk;
  Add(entry);
}

void KeyOutputQueue::TrackModifier(const KeyboardEvent& e) {
  if (!IsPress(e.message) && !IsRelease(e.message)) return;
  const bool down = IsPress(e.message);
  switch (e.vk) {
    case 16: case 160: case 161: shift_ = down; break;
    case 17: case 162: case 163: ctrl_ = down; break;
    case 18: case 164: case 165: alt_ = down; break;
    case 91: case 92: win_ = down; break;
    default: break;
  }
}

HeldModifiers KeyOutputQueue::AfterQueuedModifiers(HeldModifiers held) const {
  if (!alt_ && !ctrl_ && !shift_ && !win_) return held;
  int flags = held.hotkey_flags;
  const auto set = [&flags](const std::optional<bool>& down, int flag) {
    if (down) flags = *down ? (flags | flag) : (flags & ~flag);
  };
  set(alt_, kAltFlag);
  set(ctrl_, kCtrlFlag);
  set(shift_, kShiftFlag);
  set(win_, kWinFlag);
  HeldModifiers after = held;
  after.hotkey_flags = flags;
  if (shift_) after.shift = *shift_;
  if (alt_ || ctrl_ || win_) after.ctrl_alt_win = (flags & (kAltFlag | kCtrlFlag | kWinFlag)) != 0;
  return after;
}

void KeyOutputQueue::SendAll(OutputSink& sink, TypingPlatform& platform) {
  if (sending_ || filling_.entries.empty()) return;
  sending_ = true;
  // The batch being sent is never added to: the hook calls that run while it
  // is sent queue into the other, which goes next.
  while (!filling_.entries.empty()) {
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

void KeyOutputQueue::Send(const Entry& entry, const Batch& batch, OutputSink& sink, TypingPlatform& platform) {
  hook_profile::Program().SetOutputOrigin(entry.key);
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
