#pragma once
// The installed settings files of the typing data folder, read as the program
// reads them.
#include <filesystem>
#include <string>
#include <vector>

#include "shared/marker_file.h"
#include "shared/settings/settings_files.h"
#include "shared/text_file.h"
#include "shared/text_util.h"
#include "shared/utf.h"

namespace kovira::settings::testing {

inline std::filesystem::path InstalledTypingFolder() {
  return std::filesystem::path(KOVIRA_DATA_DIR) / "Verur Erirer Ivori";
}

inline const std::vector<std::string>& SettingsFileNames() {
  static const std::vector<std::string> names = {"Settings.txt", "Settings-Headers.txt", "Settings-Prompts.txt",
                                                 "Settings-Choices.txt", "Tools.txt"};
  return names;
}

// The lines of an installed file, read as the program reads it.
inline std::vector<std::u16string> InstalledLines(const std::string& name) {
  const std::u16string path = Utf8ToUtf16((InstalledTypingFolder() / name).string());
  return SplitCrLf(ReadTextFile(path).text);
}

}  // namespace kovira::settings::testing
