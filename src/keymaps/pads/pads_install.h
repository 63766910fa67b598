#pragma once
// The transliteration pads' entries in the Tools menu, and the typing engine the
// word pad converts with. What the main window gives them (its option boxes, two
// of their windows among its hidden forms) is plugged in from the main window's side.
#include <functional>

#include <memory>

namespace kovira {
struct LoadedLfk;
}

namespace kovira::pads {

void RegisterPadTools();

// The word pad converts with the LFK the user types with (in an engine of its
// own), and silences typing while its box has the focus.
void FollowTypingLfk(std::function<std::shared_ptr<const LoadedLfk>()> typingLfk,
                     std::function<void(bool)> silenceTyping);

}  // namespace kovira::pads
