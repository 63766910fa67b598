/*
 * Decides whether the main window can load by testing, folder by folder, whether at least one
 * expected file is there. LoadFolders builds the list, HoldsAnyOfItsFiles tests one entry, and
 * MissingDataFolder reduces the results to a single folder to name. CheckInstalledDataTree turns
 * that folder into one message box and a false return.
 */
#include "shell/data_tree_check.h"

#include <vector>

#include "keymaps/lfk_names.h"
#include "shared/data_folders.h"
#include "shared/file_system.h"
#include "shared/msgbox.h"
#include "shared/options/option_holders.h"
#include "shared/settings/settings_files.h"
#include "shell/floater.h"
#include "shell/main_settings.h"

namespace kovira::shell {

namespace {

// A folder the load reads and the files it reads there (full paths); a folder
// with no listed files counts as present when it holds any file (the keymaps are
// the user's choice).
struct LoadFolder {
  std::u16string folder;
  std::vector<std::u16string> files;
};

std::vector<LoadFolder> LoadFolders() {
  const std::u16string typing = AppDataFolder();
  const std::u16string common = CommonDataFolder();
  auto in = [](const std::u16string& folder, std::u16string_view name) { return folder + std::u16string(name); };
  // The order counts: when several folders fail the test, the message names the one listed first.
  return {
      {typing,
       {in(typing, kMainSettingsFileName), in(typing, u"Settings - General.txt"),
        in(typing, LfkFloater::kSettingsFileName), in(typing, settings::kHeadersFile),
        in(typing, settings::kPromptsFile), in(typing, settings::kChoicesFile), in(typing, settings::kToolsFile)}},
      {typing + u"inps\\", {LangNamesFilePath(), LfkListFilePath(u"Finalized")}},
      {KeymapFolder(), {}},
      {common + u"inis\\",
       {in(common, kOptionsIniFile), in(common, kPreferencesIniFile), in(common, kPreferenceKeysFile)}},
  };
}

bool HoldsAnyOfItsFiles(const LoadFolder& f) {
  if (f.files.empty()) return !Files().ListFiles(f.folder).empty();
  for (const std::u16string& path : f.files) {
    if (Files().Exists(path)) return true;
  }
  return false;
}

}  // namespace

std::optional<std::u16string> MissingDataFolder() {
  std::optional<std::u16string> firstMissing;
  bool anyPresent = false;
  // The loop goes on after the first missing folder, because anyPresent is settled only by looking
  // at the others too.
  for (const LoadFolder& f : LoadFolders()) {
    if (HoldsAnyOfItsFiles(f)) {
      anyPresent = true;
    } else if (!firstMissing) {
      firstMissing = f.folder;
    }
  }
  if (!firstMissing) return std::nullopt;
  // With the typing folder empty but a keymap present, the typing folder is returned; with all
  // four entries empty, it is BrandFolder().
  return anyPresent ? firstMissing : BrandFolder();
}

std::u16string MissingDataTreeMessage(std::u16string_view folder) {
  return u"Kovira++ cannot start: its data folder is missing or empty:\r\n\r\n" + std::u16string(folder) +
         u"\r\n\r\nPlease repair the installation: reinstall Kovira++, or unpack it again with its folder "
         u"\"Kuvo\" beside Kovira++.exe.";
}

bool CheckInstalledDataTree() {
  const std::optional<std::u16string> missing = MissingDataFolder();
  if (!missing) return true;
  UniMsgBox(MissingDataTreeMessage(*missing), kMsgOk | kMsgIconStop);
  return false;
}

}  // namespace kovira::shell
