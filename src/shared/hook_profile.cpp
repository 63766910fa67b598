#include "shared/hook_profile.h"

#include <cinttypes>
#include <cstdio>
#include <vector>

#include "shared/file_system.h"

namespace kovira::hook_profile {

void Recorder::Enable(std::int64_t countsPerSecond, std::int64_t (*counter)() noexcept, std::size_t capacity) {
  counter_ = counter;
  capacity_ = capacity > 0 ? capacity : 1;
  ring_ = std::make_unique<Sample[]>(capacity_);
  origins_ = std::make_unique<std::uint32_t[]>(kOriginRing);
  next_ = 0;
  countsPerSecond_ = countsPerSecond > 0 ? countsPerSecond : 1;
}

const Sample& Recorder::At(std::size_t i) const noexcept {
  const std::size_t first = next_ < capacity_ ? 0 : next_ - capacity_;
  return ring_[(first + i) % capacity_];
}

std::string Recorder::LogText() const {
  std::string text =
      "Kovira hook profile: event_ms entry_tick_ms entry_us exit_us vk message flags swallowed"
      " modifiers_us take_us send_us next_us scan extra foreground_ours key\r\n";
  const auto us = [this](std::int64_t count) {
    return static_cast<std::int64_t>(static_cast<long double>(count) * 1e6L / countsPerSecond_);
  };
  char line[256];
  for (std::size_t i = 0; i < Count(); ++i) {
    const Sample& s = At(i);
    std::snprintf(line, sizeof line,
                  "%" PRIu32 " %" PRIu32 " %" PRId64 " %" PRId64 " %u %u %" PRIu32 " %d %" PRId64 " %" PRId64
                  " %" PRId64 " %" PRId64 " %u %" PRIu32 " %d %" PRIu32 "\r\n",
                  s.eventTimeMs, s.entryTickMs, us(s.entryCount), us(s.exitCount), static_cast<unsigned>(s.vk),
                  static_cast<unsigned>(s.message), s.flags, s.swallowed ? 1 : 0, us(s.partCounts[0]),
                  us(s.partCounts[1]), us(s.partCounts[2]), us(s.partCounts[3]), static_cast<unsigned>(s.scan),
                  s.extraInfo, s.foregroundOurs ? 1 : 0, s.key);
    text += line;
  }
  return text;
}

void Recorder::WriteLog(std::u16string_view path) const {
  if (!Enabled()) return;
  try {
    const std::string text = LogText();
    WriteFileReplacing(path, std::vector<std::uint8_t>(text.begin(), text.end()));
  } catch (...) {
    // A profile that cannot be written is no reason to disturb the exit.
  }
}

Recorder& Program() {
  static Recorder recorder;
  return recorder;
}

}  // namespace kovira::hook_profile
