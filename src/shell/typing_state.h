#pragma once
// The state around typing that the main window, the LFK choice and the main
// window's timer share (the mode itself is the LFK choice's).
#include <cstdint>
#include <vector>

namespace kovira::shell {

// Program-wide typing state that the main window's options set.
struct TypingState {
  int FastEditingOn = 0;  // 1 while "Super-Fast, Easy editing in MS-Word" is ticked
  // Ids of the running "winword.exe" processes, from index 1 (index 0 unused);
  // exactly {unused, -1} when none runs.
  std::vector<std::int32_t> WordProcessIds{0, -1};
  // 1 while focused typing is paused because another application is in front.
  int HookedTypingPaused = 0;
};
TypingState& Typing();

}  // namespace kovira::shell
