#pragma once
// kovira-replay [--data DIR] [--events] [--] LFK KEYS...
// Loads the LFK by its name from the data tree DIR (the folder "Kuvo") with the
// installed options; for each KEYS argument starts a fresh word, types its
// characters as the keys that type them on the keyboard, through the program's
// keyboard hook logic and key dispatcher (a space is Space; a character no key
// types is skipped, with a note on the error stream), and prints one line: the text the
// screen shows, as UTF-8 (a control character such as a typed line feed as
// \xNN, so each argument gives one line). --events adds the output events, one per line after
// the text, each indented by two blanks. After "--" every argument is the LFK or
// keys, even one that begins with "--". Exit code 0; 2 with a one-line message
// for a bad command line, an unknown LFK or unreadable data.
#include <ostream>
#include <string>
#include <vector>

namespace kovira {

inline constexpr int kReplayOk = 0;
inline constexpr int kReplayFailed = 2;

int RunReplay(const std::vector<std::string>& args, const std::string& default_data_dir, std::ostream& out,
              std::ostream& err);

}  // namespace kovira
