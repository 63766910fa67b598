#pragma once
// SettingsWindow, the Settings window: one grid row per numbered setting, whose
// drop-down offers the setting's choices; a pick is written to "Settings.txt"
// at once. The grid is also where the rest of the program reads the settings
// (see prefs.h), so the window is loaded hidden at start-up and closing it
// only hides it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/form.h"
#include "ui/grid.h"

namespace kovira::settings {

// What a pick must set off elsewhere in the program.
struct SettingsHooks {
  // The key dispatcher's SetHotkeyVk (selector 1 to 3; kNoHotkeyVk for none),
  // for picks of settings 10 to 12.
  std::function<void(int selector, int vk)> setHotkeyVk;
  // Any pick, after it was stored and the window applied it (row = setting).
  std::function<void(int row)> settingPicked;
};
void SetSettingsHooks(SettingsHooks hooks);
// Each hook alone, leaving the other as it is (different parts of the program set them).
void SetHotkeyVkHook(std::function<void(int selector, int vk)> hook);
void SetSettingPickedHook(std::function<void(int row)> hook);
const SettingsHooks& CurrentSettingsHooks();

class SettingsWindow : public ui::Form {
 public:
  // Colours of the grid's cells.
  static constexpr ui::Colour kChoiceBack = ui::Rgb(255, 239, 239);
  static constexpr ui::Colour kStartupRowBack = ui::Rgb(239, 255, 239);
  static constexpr ui::Colour kCloseRowBack = ui::Rgb(255, 255, 224);

  SettingsWindow();

  ui::Grid settingsGrid{*this, u"flx1", 2, 3};

  // Fills column 2 of every setting from "Settings.txt" and re-creates a
  // missing startup link when setting 2 asks for one. A line that cannot be
  // read is reported ("GENL - LdS" and its index) and the rest is read on.
  void LoadSettingsGeneral();
  // Replaces the value line of the key line "`````name". Nothing is written
  // for a missing key or a value of more than one line (reported "GENLD - WrS").
  bool WriteSettingsGeneralDirect(std::u16string_view name, std::u16string_view value);
  // Stores the choice number shown for the setting of that header (a failure
  // is reported "GENL - WrS").
  bool WriteSettingsGeneral(std::u16string_view header);
  // The setting's choices joined with "|".
  std::u16string LoadSettingsChoices(std::u16string_view header) const;
  // The prompt lines and the index of the longest one.
  void GetPrompts(std::vector<std::u16string>& prompts, int& longest) const;
  // The choice number of a row's column 2; 0 for anything else.
  std::int32_t GetRowChoiceNumber(int row) const;

  // Gives a row's cells back their usual colours (a caller may highlight one).
  void RestoreRowColours(int row);

  // The folder of the five files (the typing data folder once loaded).
  const std::u16string& Folder() const { return folder_; }
  std::u16string PathOf(std::u16string_view file) const { return folder_ + std::u16string(file); }

 protected:
  void OnLoad() override;
  void OnUnload(bool& cancel, ui::UnloadReason reason) override;

 private:
  void BuildGrid();
  void SizeGridAndWindow(const std::vector<std::u16string>& prompts, int longest);
  void ColourRows();
  std::vector<std::u16string> ReadLines(std::u16string_view file) const;
  std::optional<int> LoadOneSetting(const std::vector<std::u16string>& lines, std::size_t i,
                                    const std::vector<std::u16string>& headers,
                                    const std::vector<std::u16string>& choice_lines, std::u16string& problem);
  void BeforeEdit(int row, int col, bool& cancel);
  void AfterEdit(int row, int col, bool changed);
  void ApplyPick(int row);
  bool StoreInSettingsFile(std::u16string_view tag, std::u16string_view key, std::u16string_view value);
  static void ReportNotStored(std::u16string_view tag, std::u16string_view key);

  std::u16string folder_;
  std::optional<std::size_t> start_index_;
  std::u16string text_before_edit_;
  std::vector<std::u16string> choices_in_edit_;
};

}  // namespace kovira::settings
