#pragma once
// The LFKs whose keymap files the data tree ships, found when a test runs.
#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kovira::testing {

// The names of the shipped LFKs whose files end in extension (".xml" or
// ".txt"): the file names without "KoviraDazi-" and the extension, sorted.
inline std::vector<std::string> ShippedLfkNames(std::string_view extension) {
  std::vector<std::string> names;
  const std::string prefix = "KoviraDazi-";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(KOVIRA_DATA_DIR) / "Verur Erirer Ivori" / "kvLFKs-txts-xmls", error)) {
    const std::string file = entry.path().filename().string();
    if (file.size() > prefix.size() + extension.size() && file.starts_with(prefix) && file.ends_with(extension))
      names.push_back(file.substr(prefix.size(), file.size() - prefix.size() - extension.size()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace kovira::testing
