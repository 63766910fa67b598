#pragma once
// What the character viewer asks beyond the font tools' shared services: a hidden
// program run (the glyph lister) and the Unicode fonts lister's lists. The Win32
// layer installs the real runner; tests install fakes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fonttools/font_chars.h"
#include "shared/service.h"

namespace kovira::fonttools {

// A program started hidden. Dropping it closes what the runner holds of it, and
// leaves the program running.
class RunningProgram {
 public:
  virtual ~RunningProgram() = default;
  // Whether it has ended; never waits.
  virtual bool Ended() = 0;
  // Ends it now; whatever it wrote so far stays as it is.
  virtual void End() = 0;
};

// Starts programs hidden; the caller waits for them without blocking.
class HiddenProgramRunner {
 public:
  virtual ~HiddenProgramRunner() = default;
  // Starts exePath with the parameters in workingFolder; nothing when the program
  // could not be started (it is missing, for one).
  virtual std::unique_ptr<RunningProgram> Start(std::u16string_view exePath, std::u16string_view parameters,
                                                std::u16string_view workingFolder) = 0;
};

// Waits for a started program a step at a time, so the window's thread never
// blocks on it: each Poll looks once and, past the time-out, ends the program.
class ProgramWait {
 public:
  enum class State { kRunning, kEnded, kTimedOut };
  ProgramWait(std::unique_ptr<RunningProgram> program, std::int64_t startMs, int timeoutMs);
  ~ProgramWait();
  ProgramWait(ProgramWait&&) noexcept = default;
  ProgramWait& operator=(ProgramWait&&) noexcept = default;
  State Poll(std::int64_t nowMs);
  // Ends a program still running (the wait is given up).
  void Cancel();

 private:
  std::unique_ptr<RunningProgram> program_;
  std::int64_t deadlineMs_;
  State state_ = State::kRunning;
};

// A font style by its full name, with the index of its family in the family list.
struct FontStyleEntry {
  std::u16string fullName;
  int familyIndex = -1;
};

// The Unicode fonts lister's lists: every family once, sorted ignoring case, and
// every style's full name. Loading the lister (hidden) builds them.
class UnicodeFontLists {
 public:
  virtual ~UnicodeFontLists() = default;
  virtual std::vector<std::u16string> Families() = 0;
  virtual std::vector<FontStyleEntry> Styles() = 0;
};

}  // namespace kovira::fonttools

namespace kovira {
template <>
struct ServiceDefault<fonttools::HiddenProgramRunner> {
  static fonttools::HiddenProgramRunner& Get();
};
// The lists of the Unicode fonts lister window, loaded hidden when needed.
template <>
struct ServiceDefault<fonttools::UnicodeFontLists> {
  static fonttools::UnicodeFontLists& Get();
};
}  // namespace kovira
