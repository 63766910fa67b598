#include "win32/engine/send_input_output.h"

#include <array>
#include <vector>

#include "shared/hook_profile.h"

namespace kovira::win32 {

INPUT ToInputRecord(const KeyEvent& event) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = event.vk;
  input.ki.wScan = event.scan;
  input.ki.dwFlags = event.flags;
  input.ki.time = 0;
  input.ki.dwExtraInfo = 0;
  return input;
}

void SendInputSender::Send(std::span<const KeyEvent> events) {
  if (events.empty()) return;
  // The batches of the output are at most 30 events: no allocation on the
  // keystroke path.
  std::array<INPUT, kBackspaceBatchEvents> fixed;
  std::vector<INPUT> large;
  INPUT* records = fixed.data();
  if (events.size() > fixed.size()) {
    large.resize(events.size());
    records = large.data();
  }
  for (std::size_t i = 0; i < events.size(); ++i) records[i] = ToInputRecord(events[i]);
  hook_profile::Recorder& profile = hook_profile::Program();
  if (profile.Enabled()) {
    // Marked, so that a receiver's stamps can be matched to the keys' hook calls.
    for (std::size_t i = 0; i < events.size(); ++i) records[i].ki.dwExtraInfo = profile.NextOutputMark();
  }
  hook_profile::PartTiming part(hook_profile::Part::kSend);
  send_(static_cast<UINT>(events.size()), records, static_cast<int>(sizeof(INPUT)));
}

int AnsiCodeOfChar(char16_t ch) {
  const wchar_t wide = static_cast<wchar_t>(ch);
  char bytes[4] = {};
  const int count = ::WideCharToMultiByte(CP_ACP, 0, &wide, 1, bytes, sizeof bytes, nullptr, nullptr);
  if (count == 1) return static_cast<unsigned char>(bytes[0]);
  if (count >= 2) return (static_cast<unsigned char>(bytes[0]) << 8) | static_cast<unsigned char>(bytes[1]);
  return -1;
}

}  // namespace kovira::win32
