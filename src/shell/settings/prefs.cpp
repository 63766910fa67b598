/*
 * Each answer is worked out afresh from column 2 of the Settings window's grid, so a new pick
 * counts from the next call and no copy can go stale. A row outside the grid, or the heading row
 * 0, reads as an empty text.
 */
#include "shell/settings/prefs.h"

#include "shared/settings/settings_files.h"
#include "shell/settings/settings_window.h"

namespace kovira::settings {

namespace {

std::u16string ChoiceText(int row) {
  const SettingsWindow& window = ui::TheForm<SettingsWindow>();
  if (row < 1 || row >= window.settingsGrid.Rows() || window.settingsGrid.Cols() < 3) return {};
  return window.settingsGrid.TextMatrix(row, 2);
}

}  // namespace

std::int32_t GetPrefNumber(int row) { return ChoiceNumber(ChoiceText(row)); }

std::u16string GetPrefFirstChar(int row) { return ChoiceText(row).substr(0, 1); }

bool TrayLeftClickTogglesTyping() { return GetPrefFirstChar(kSettingTrayIconSingleClick) == u"1"; }

// Selector 2 reads row 11; a selector whose row is no hotkey row gives kNoHotkeyVk.
int LfkHotkeyVk(int selector) {
  const int row = kFirstHotkeyRow + selector - 1;
  if (HotkeySelectorOfRow(row) == 0) return kNoHotkeyVk;
  return HotkeyVkOfChoice(row, ChoiceText(row));
}

void ApplyLfkHotkeySettings() {
  const auto& hook = CurrentSettingsHooks().setHotkeyVk;
  if (!hook) return;
  for (int selector = 1; selector <= 3; ++selector) hook(selector, LfkHotkeyVk(selector));
}

}  // namespace kovira::settings
