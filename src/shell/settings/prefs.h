#pragma once
// Reading the numbered settings: setting N is row N of the Settings window's
// grid, and its current choice the text in column 2 of that row. The window
// is loaded (hidden) on the first reading.
#include <cstdint>
#include <string>

#include "shared/settings/setting_numbers.h"

namespace kovira::settings {

// The number the row's choice begins with; 0 when it is not a number or the
// row does not exist. Never fails.
std::int32_t GetPrefNumber(int row);

// The first character of the row's choice (settings 9 to 12 are read so);
// empty when the choice is empty or the row does not exist.
std::u16string GetPrefFirstChar(int row);

// Setting 9: the first character "1" swaps the tray icon's left and middle
// clicks (left starts or stops typing).
bool TrayLeftClickTogglesTyping();
// The LFK hotkey key of settings 10 to 12 (selector 1 to 3): a virtual-key
// code, or kNoHotkeyVk.
int LfkHotkeyVk(int selector);
// Hands the three LFK hotkey keys to the setHotkeyVk hook (the main window's
// first activation does this once).
void ApplyLfkHotkeySettings();

}  // namespace kovira::settings
