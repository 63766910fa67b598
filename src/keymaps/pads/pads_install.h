#pragma once
// The transliteration pads' entries in the Tools menu. What the main window gives
// them (its option boxes, two of their windows among its hidden forms) is plugged
// in from the main window's side.

namespace kovira::pads {

void RegisterPadTools();

}  // namespace kovira::pads
