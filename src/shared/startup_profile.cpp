/*
 * Keeps one process-wide list of timed entries. Begin clears and enables it, each Step adds an
 * entry when built and fills in its duration when destroyed, and LogText turns the list into text.
 * Nothing is locked, so the calls belong on one thread, and Begin must come before the steps that
 * are to be recorded.
 */
#include "shared/startup_profile.h"

#include <cstdio>

#include "shared/file_system.h"
#include "shared/utf.h"

namespace kovira::startup_profile {
namespace {

struct State {
  bool enabled = false;
  Clock::time_point begin;
  double processAgeMs = 0;
  // The number of recorded steps now open; a new entry takes it as its nesting level.
  int depth = 0;
  std::vector<Entry> entries;
};

State& Profile() {
  static State state;
  return state;
}

double MsSinceBegin(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(t - Profile().begin).count();
}

// Times are right-aligned in 9 columns to fit the heading in LogText, and each level indents the
// name by two blanks: depth 2 puts four before it.
std::string Line(const Entry& e) {
  char times[64];
  std::snprintf(times, sizeof times, "%9.1f %9.1f  ", e.startMs, e.durationMs);
  return times + std::string(static_cast<std::size_t>(e.depth) * 2, ' ') + e.name + "\r\n";
}

}  // namespace

// The reserve keeps the list from reallocating during the first 128 entries, which would add to
// the times measured; further entries still fit.
void Begin(double processAgeMs) {
  State& p = Profile();
  p = State{};
  p.enabled = true;
  p.begin = Clock::now();
  p.processAgeMs = processAgeMs;
  p.entries.reserve(128);
}

bool Enabled() { return Profile().enabled; }

void Mark(std::string_view name) {
  State& p = Profile();
  if (!p.enabled) return;
  p.entries.push_back({std::string(name), MsSinceBegin(Clock::now()), 0, p.depth});
}

const std::vector<Entry>& Entries() { return Profile().entries; }

std::string LogText() {
  const State& p = Profile();
  char head[160];
  std::snprintf(head, sizeof head, "Kovira start-up profile (ms); the process had run %.1f ms when it began\r\n",
                p.processAgeMs);
  std::string text = head;
  text += "    start  duration  step\r\n";
  for (const Entry& e : p.entries) text += Line(e);
  return text;
}

// A step still open at this moment appears with the duration 0.0, since only its destructor fills
// that in.
void WriteLog(std::u16string_view path) {
  if (!Enabled()) return;
  try {
    const std::string text = LogText();
    WriteFileReplacing(path, std::vector<std::uint8_t>(text.begin(), text.end()));
  } catch (...) {
    // A profile that cannot be written is no reason to disturb the start.
  }
}

void Reset() { Profile() = State{}; }

// When the profile is off no text is built and index_ stays -1, which tells the destructor to do
// nothing.
Step::Step(std::string_view name) {
  if (Enabled()) Start(std::string(name));
}

Step::Step(std::string_view prefix, std::u16string_view name) {
  if (Enabled()) Start(std::string(prefix) + Utf16ToUtf8(name));
}

// The entry goes in at the start, so an outer step stands before its inner ones. Its index is kept
// rather than a pointer, because the vector may move its entries as it grows.
void Step::Start(std::string name) {
  State& p = Profile();
  start_ = Clock::now();
  index_ = static_cast<int>(p.entries.size());
  p.entries.push_back({std::move(name), MsSinceBegin(start_), 0, p.depth});
  ++p.depth;
}

Step::~Step() {
  if (index_ < 0) return;
  State& p = Profile();
  // Reset may have run while this step was open; its entry is then gone and the depth is already
  // back to 0, so neither may be touched.
  if (!p.enabled || index_ >= static_cast<int>(p.entries.size())) return;
  p.entries[static_cast<std::size_t>(index_)].durationMs =
      std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
  --p.depth;
}

}  // namespace kovira::startup_profile
