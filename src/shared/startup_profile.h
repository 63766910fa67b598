// The start-up profile: when switched on, the time of each step of the main
// window's load and of each form's load, written once as a text file beside the
// program. Off by default; when off, every call is a test of one flag.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace kovira::startup_profile {

// The environment variable that switches the profile on ("1").
inline constexpr std::u16string_view kEnvironmentVariable = u"KOVIRA_STARTUP_PROFILE";
// The file written beside the program.
inline constexpr std::u16string_view kLogFileName = u"Kovira-startup-profile.txt";

using Clock = std::chrono::steady_clock;

struct Entry {
  std::string name;
  double startMs = 0;     // since the profile began
  double durationMs = 0;  // 0 for a mark
  int depth = 0;          // nesting: a form loaded inside a step is one deeper
};

// Starts recording; processAgeMs is how long the process had run before (shown in the log).
void Begin(double processAgeMs = 0);
bool Enabled();
// A point in time with no duration.
void Mark(std::string_view name);
// The recorded entries, in the order their steps began.
const std::vector<Entry>& Entries();
// The log's text: one line per entry, times in milliseconds.
std::string LogText();
// Writes the log to path (UTF-8); quietly does nothing when the profile is off or the write fails.
void WriteLog(std::u16string_view path);
// Forgets everything and switches the profile off (tests).
void Reset();

// Times one step from construction to destruction; nothing when the profile is off.
class Step {
 public:
  explicit Step(std::string_view name);
  // prefix and a UTF-16 name, joined only when the profile is on.
  Step(std::string_view prefix, std::u16string_view name);
  ~Step();
  Step(const Step&) = delete;
  Step& operator=(const Step&) = delete;

 private:
  void Start(std::string name);

  int index_ = -1;
  Clock::time_point start_;
};

}  // namespace kovira::startup_profile
