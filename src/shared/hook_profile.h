// The hook profile: when switched on, the timing of every keyboard-hook call kept
// in a fixed ring of samples and written once as a text file beside the program at
// exit. Recording a sample stores a few numbers in memory the ring already holds:
// nothing is allocated and no file is touched while a key is handled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kovira::hook_profile {

// The environment variable that switches the profile on ("1").
inline constexpr std::u16string_view kEnvironmentVariable = u"KOVIRA_HOOK_PROFILE";
// The file written beside the program.
inline constexpr std::u16string_view kLogFileName = u"Kovira-hook-profile.txt";

// One hook call. The counter values are in the units of the counter whose rate
// Enable was given; the millisecond values are the system's tick count.
struct Sample {
  std::uint32_t eventTimeMs = 0;  // when the key event happened (the hook's own stamp)
  std::uint32_t entryTickMs = 0;  // the tick count as the hook began
  std::int64_t entryCount = 0;    // the counter as the hook began
  std::int64_t exitCount = 0;     // the counter as the hook returned
  std::uint16_t vk = 0;
  std::uint16_t message = 0;  // the window message of the key event
  std::uint32_t flags = 0;    // the hook's event flags (injected, up, ...)
  bool swallowed = false;
};

class Recorder {
 public:
  static constexpr std::size_t kDefaultCapacity = 1u << 16;

  // Switches recording on with room for capacity samples (the oldest go first when
  // more come); countsPerSecond is the counter's rate.
  void Enable(std::int64_t countsPerSecond, std::size_t capacity = kDefaultCapacity);
  bool Enabled() const noexcept { return ring_ != nullptr; }
  void Record(const Sample& sample) noexcept {
    if (!ring_) return;
    ring_[next_ % capacity_] = sample;
    ++next_;
  }
  // The samples kept, oldest first.
  std::size_t Count() const noexcept { return next_ < capacity_ ? next_ : capacity_; }
  const Sample& At(std::size_t i) const noexcept;
  // The log: a header, then one line per sample, oldest first, times in
  // microseconds of the counter: "event_ms entry_tick_ms entry_us exit_us vk message
  // flags swallowed".
  std::string LogText() const;
  // Writes the log to path; quietly does nothing when the profile is off or the write fails.
  void WriteLog(std::u16string_view path) const;

 private:
  std::unique_ptr<Sample[]> ring_;
  std::size_t capacity_ = 0;
  std::size_t next_ = 0;
  std::int64_t countsPerSecond_ = 1;
};

// The program's recorder.
Recorder& Program();

}  // namespace kovira::hook_profile
