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

// The parts of a hook call timed on their own: reading the held modifiers,
// taking the state the GUI side published, the synthetic keys sent within the
// call (the key side sends its output after the call: none, unless a send runs
// inside one), and passing the event on to the next hook. The rest of the call
// is the key logic.
enum class Part { kModifiers, kTakeState, kSend, kCallNext };
inline constexpr std::size_t kPartCount = 4;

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
  std::uint16_t scan = 0;                    // the scan code (a synthetic character key's character)
  std::uint32_t extraInfo = 0;               // the event's extra information (the output mark of our own keys)
  bool foregroundOurs = false;               // a window of this program was in front as the hook returned
  std::int64_t partCounts[kPartCount] = {};  // counter time spent in each Part
  // The key's number: a key pressed has its own (from 1); a key the program sent
  // has the number of the pressed key it came of (0: none known). The output is
  // sent after the hook call of its key has returned: this ties the two.
  std::uint32_t key = 0;
};

class Recorder {
 public:
  static constexpr std::size_t kDefaultCapacity = 1u << 16;

  // Switches recording on with room for capacity samples (the oldest go first when
  // more come); countsPerSecond is the counter's rate.
  // counter reads the counter (for the parts' timing).
  void Enable(std::int64_t countsPerSecond, std::int64_t (*counter)() noexcept,
              std::size_t capacity = kDefaultCapacity);
  bool Enabled() const noexcept { return ring_ != nullptr; }
  std::int64_t Now() const noexcept { return counter_ ? counter_() : 0; }
  // The hook call being timed (the innermost: a hook runs again inside its own
  // SendInput); the parts timed meanwhile go into it. Set by the hook's timing only.
  Sample* Current() const noexcept { return current_; }
  Sample* SetCurrent(Sample* sample) noexcept {
    Sample* before = current_;
    current_ = sample;
    return before;
  }
  // The mark of the next synthetic key the program sends (its extra
  // information), so that a receiver's stamps can be matched to the keys'
  // hook calls; never 0.
  std::uint32_t NextOutputMark() noexcept {
    ++marks_;
    if (origins_) origins_[marks_ % kOriginRing] = origin_;
    return kOutputMarkBase | (marks_ & 0xFFFFFu);
  }
  static constexpr std::uint32_t kOutputMarkBase = 0x4B700000u;
  // Numbers the keys pressed, from 1.
  std::uint32_t NextKeyNumber() noexcept { return ++keys_; }
  // The number of the key whose hook call is being timed (0: none).
  std::uint32_t CurrentKey() const noexcept { return current_ ? current_->key : 0; }
  // The pressed key the output sent from now on came of: the marks given from
  // now on carry it.
  void SetOutputOrigin(std::uint32_t key) noexcept { origin_ = key; }
  // The pressed key the output of this mark came of (0: not known, or not a mark).
  std::uint32_t OriginOfMark(std::uint32_t mark) const noexcept {
    if (!origins_ || (mark & ~0xFFFFFu) != kOutputMarkBase) return 0;
    return origins_[(mark & 0xFFFFFu) % kOriginRing];
  }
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
  // flags swallowed modifiers_us take_us send_us next_us scan extra foreground_ours key".
  std::string LogText() const;
  // Writes the log to path; quietly does nothing when the profile is off or the write fails.
  void WriteLog(std::u16string_view path) const;

 private:
  std::unique_ptr<Sample[]> ring_;
  std::size_t capacity_ = 0;
  std::size_t next_ = 0;
  std::int64_t countsPerSecond_ = 1;
  std::int64_t (*counter_)() noexcept = nullptr;
  Sample* current_ = nullptr;
  std::uint32_t marks_ = 0;
  std::uint32_t keys_ = 0;
  std::uint32_t origin_ = 0;
  // The origin of the latest marks (a mark's origin is read back as its key's
  // hook call runs, long before this many more marks are given).
  static constexpr std::uint32_t kOriginRing = 1u << 16;
  std::unique_ptr<std::uint32_t[]> origins_;
};

// The program's recorder.
Recorder& Program();

// Times one part of the hook call in progress, when the profile is on.
class PartTiming {
 public:
  explicit PartTiming(Part part) noexcept : sample_(Program().Current()), part_(part) {
    if (sample_) start_ = Program().Now();
  }
  ~PartTiming() {
    if (sample_) sample_->partCounts[static_cast<std::size_t>(part_)] += Program().Now() - start_;
  }
  PartTiming(const PartTiming&) = delete;
  PartTiming& operator=(const PartTiming&) = delete;

 private:
  Sample* sample_;
  Part part_;
  std::int64_t start_ = 0;
};

}  // namespace kovira::hook_profile
