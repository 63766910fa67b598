#pragma once
// The typing mode and the state around it that the main window, the LFK switch
// and the main window's timer share.
#include <cstdint>
#include <vector>

namespace kovira::shell {

// Program-wide typing state that the main window's options set.
struct TypingState {
  int HookingType = 1;    // 1 typing in one application, 2 in all applications
  int FastEditingOn = 0;  // 1 while "Super-Fast, Easy editing in MS-Word" is ticked
  // Ids of the running "winword.exe" processes, from index 1 (index 0 unused);
  // exactly {unused, -1} when none runs.
  std::vector<std::int32_t> WordProcessIds{0, -1};
  // 1 while focused typing is paused because another application is in front.
  int HookedTypingPaused = 0;
};
TypingState& Typing();

}  // namespace kovira::shell
