// The Settings window's five files in the typing data folder: "Settings.txt"
// (key lines and their choice numbers), "Settings-Headers.txt",
// "Settings-Prompts.txt", "Settings-Choices.txt" and "Tools.txt", read when
// the hidden window loads and whenever a setting is read or picked. The input
// holds the five files in that order separated by the bytes 00 FF 00; a file
// the input does not reach is the installed one.
//
// Every setting reads as a choice number of two digits at most, and a pick
// either rewrites one line of "Settings.txt" or leaves it byte for byte.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "shared/data_folders.h"
#include "shared/settings/settings_files.h"
#include "shared/testing/fake_msgbox.h"
#include "shared/testing/fake_services.h"
#include "shared/text_file.h"
#include "shared/text_util.h"
#include "shell/settings/prefs.h"
#include "shell/settings/settings_window.h"
#include "ui/form.h"
#include "ui/services.h"

namespace kovira {
namespace {

using settings::SettingsWindow;

constexpr std::u16string_view kFileNames[] = {settings::kSettingsFile, settings::kHeadersFile, settings::kPromptsFile,
                                              settings::kChoicesFile, settings::kToolsFile};
constexpr std::size_t kFiles = std::size(kFileNames);
constexpr std::u16string_view kProgramFolder = u"C:\\Prog";

const std::vector<std::uint8_t>& InstalledFile(std::size_t index) {
  static const std::array<std::vector<std::uint8_t>, kFiles> installed = [] {
    static const char* const names[] = {"Settings.txt", "Settings-Headers.txt", "Settings-Prompts.txt",
                                        "Settings-Choices.txt", "Tools.txt"};
    std::array<std::vector<std::uint8_t>, kFiles> files;
    for (std::size_t i = 0; i < kFiles; ++i) {
      std::ifstream in(std::string(KOVIRA_DATA_DIR "/Verur Erirer Ivori/") + names[i], std::ios::binary);
      files[i].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
  }();
  return installed[index];
}

// The input's files, then the installed ones for those it does not reach.
std::vector<std::vector<std::uint8_t>> InputFiles(const std::uint8_t* data, std::size_t size) {
  std::vector<std::vector<std::uint8_t>> files = fuzz::SplitFiles(data, size, kFiles);
  while (files.size() < kFiles) files.push_back(InstalledFile(files.size()));
  return files;
}

std::u16string SettingsPath() {
  return GetDataFolder(settings::kTypingFolderName) + std::u16string(settings::kSettingsFile);
}

// A pick rewrites the line after its key line or nothing at all.
class SettingsFileWatch {
 public:
  explicit SettingsFileWatch(testing::MemoryFileSystem& files) : files_(files), before_(Bytes()) {}
  void CheckOneLineChangedAtMost() const {
    const std::vector<std::uint8_t> after = Bytes();
    if (after == before_) return;
    const TextFileContent was = DecodeLines(before_);
    const TextFileContent now = DecodeLines(after);
    KV_FUZZ_CHECK(was.ok() && now.ok());
    const std::vector<std::u16string> old_lines = SplitCrLf(was.text);
    const std::vector<std::u16string> new_lines = SplitCrLf(now.text);
    KV_FUZZ_CHECK(old_lines.size() == new_lines.size());
    std::size_t changed = 0;
    for (std::size_t i = 0; i < old_lines.size(); ++i) changed += old_lines[i] != new_lines[i];
    KV_FUZZ_CHECK(changed <= 1);
  }

 private:
  std::vector<std::uint8_t> Bytes() const { return files_.Get(SettingsPath()).value_or(std::vector<std::uint8_t>{}); }
  static TextFileContent DecodeLines(const std::vector<std::uint8_t>& bytes) {
    testing::MemoryFileSystem scratch;
    ScopedService<FileSystem> use(scratch);
    scratch.Put(u"C:\\s.txt", bytes);
    return ReadTextFile(u"C:\\s.txt");
  }

  testing::MemoryFileSystem& files_;
  std::vector<std::uint8_t> before_;
};

}  // namespace
}  // namespace kovira

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kovira;
  ui::FormRuntime::Get().Reset();
  ui::SetPlatform({});
  settings::SetSettingsHooks({});
  SetProgramFolder(kProgramFolder);

  testing::MemoryFileSystem files;
  ScopedService<FileSystem> useFiles(files);
  testing::FakeMessageBox boxes;
  ScopedService<MessageBoxService> useBoxes(boxes);
  testing::FakeShell shell;
  shell.special_folders[kCsidlStartup] = u"C:\\Startup\\";
  ScopedService<ShellService> useShell(shell);

  const auto parts = InputFiles(data, size);
  const std::u16string folder = GetDataFolder(settings::kTypingFolderName);
  for (std::size_t i = 0; i < kFiles; ++i) files.Put(folder + std::u16string(kFileNames[i]), parts[i]);

  SettingsWindow& window = ui::TheForm<SettingsWindow>();
  const int rows = window.settingsGrid.Rows();
  for (int row = -1; row <= std::min(rows, 40); ++row) {
    const std::int32_t number = settings::GetPrefNumber(row);
    KV_FUZZ_CHECK(number >= 0 && number <= 99);
    KV_FUZZ_CHECK(settings::GetPrefFirstChar(row).size() <= 1);
  }
  int hotkeys = 0;
  settings::SetSettingsHooks({[&hotkeys](int selector, int) {
                                KV_FUZZ_CHECK(selector >= 1 && selector <= 3);
                                ++hotkeys;
                              },
                              {}});
  settings::ApplyLfkHotkeySettings();
  KV_FUZZ_CHECK(hotkeys == 3);

  // The user picks the first choice of a few settings.
  for (int row = 1; row < std::min(rows, 14); ++row) {
    SettingsFileWatch watch(files);
    if (window.settingsGrid.UserBeginEdit(row, 1)) {
      const std::u16string combo = window.settingsGrid.ColComboList(1);
      window.settingsGrid.UserCommitEdit(combo.substr(0, combo.find(u'|')));
    }
    watch.CheckOneLineChangedAtMost();
  }
  {
    SettingsFileWatch watch(files);
    window.WriteSettingsGeneralDirect(settings::kTopToolFixedKey, u"1");
    watch.CheckOneLineChangedAtMost();
  }
  settings::SetSettingsHooks({});
  ui::FormRuntime::Get().Reset();
  return 0;
}
