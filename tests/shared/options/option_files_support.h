#pragma once
// Test support: the program's option holders loaded from the installed option
// files, and option files in memory with their error reports.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shared/options/option_holders.h"
#include "shared/utf.h"

namespace kovira::testing {

// Every error report made through OptionFileServices, by tag.
struct ReportLog {
  std::vector<std::u16string> tags;
  std::size_t Count(std::u16string_view tag) const {
    std::size_t n = 0;
    for (const auto& t : tags) n += t == tag ? 1 : 0;
    return n;
  }
};

inline std::u16string ReadFailureTagFor(const std::u16string& path) { return u"RFF\r\n(" + path + u")"; }

// Files in memory by their Windows path; a missing one is reported the way the
// program's text-file reader reports it and reads as empty.
inline OptionFileServices FakeFiles(const std::map<std::u16string, std::u16string>* files, ReportLog* log) {
  return OptionFileServices{
      [files, log](const std::u16string& path) {
        const auto it = files->find(path);
        if (it == files->end()) {
          log->tags.push_back(ReadFailureTagFor(path));
          return std::u16string();
        }
        return it->second;
      },
      [log](std::u16string_view tag, const ErrorInfo&) { log->tags.emplace_back(tag); },
  };
}

// The bytes of an installed data file, decoded by its byte-order mark (UTF-8 without one).
inline std::optional<std::u16string> ReadInstalledText(const std::string& relativePath) {
  std::ifstream in(std::filesystem::path(KOVIRA_DATA_DIR) / relativePath, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  return Utf8ToUtf16(bytes);
}

inline constexpr std::u16string_view kTestCommonFolder = u"C:\\Kovira\\Kuvo\\kuvoyel\\";

// The installed option files, as the fake file system holds them.
inline std::map<std::u16string, std::u16string> InstalledOptionFiles() {
  std::map<std::u16string, std::u16string> files;
  for (const char* name : {"kv-settings.ini", "kv-setkeys.txt", "kv-settings-2.ini"}) {
    if (auto text = ReadInstalledText(std::string("kuvoyel/inis/") + name)) {
      files[std::u16string(kTestCommonFolder) + u"inis\\" + AsciiToUtf16(name)] = *text;
    }
  }
  return files;
}

// Loads the program's holders from the installed files (options first).
inline void LoadProgramHoldersFromInstalledFiles(ReportLog& log) {
  static const auto files = InstalledOptionFiles();
  const OptionFileServices services = FakeFiles(&files, &log);
  ProgramOptionHolders() = OptionHolders{};
  ProgramOptionHolders().kvset.Load(kTestCommonFolder, services);
  ProgramOptionHolders().kvset2.Load(kTestCommonFolder, services);
}

}  // namespace kovira::testing
