#pragma once
// The transliteration pads' entries in the Tools menu, and the typing engine the
// word pad converts with. What the main window gives them (its option boxes, two
// of their windows among its hidden forms) is plugged in from the main window's side.
#include <functional>

namespace kovira {
class Engine;
}

namespace kovira::pads {

void RegisterPadTools();

// The word pad converts with the LFK the user types with: the typing engine's.
void UseTypingEngine(Engine& engine, std::function<bool()> xmlKeymapLfk);

}  // namespace kovira::pads
