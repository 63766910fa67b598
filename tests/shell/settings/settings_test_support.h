#pragma once
// A program folder in a temporary folder holding copies of the installed
// settings files, with the message box, shell and profile writer faked.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "shared/data_folders.h"
#include "shared/file_system.h"
#include "shared/marker_file.h"
#include "shared/settings/installed_settings_files.h"
#include "shared/settings/settings_files.h"
#include "shared/settings/startup_link.h"
#include "shared/shell.h"
#include "shared/temp_folder.h"
#include "shared/testing/fake_msgbox.h"
#include "shared/testing/fake_services.h"
#include "shared/text_file.h"
#include "shared/text_util.h"
#include "shared/utf.h"
#include "shell/settings/settings_window.h"
#include "ui/form.h"
#include "ui/services.h"
#include "ui/text_compare.h"

namespace kovira::settings::testing {

// Records every key written; can be told to fail. Writes "key=value" lines
// into the file so that the link exists afterwards.
class FakeProfileWriter final : public ProfileWriter {
 public:
  struct Write {
    std::u16string path, section, key, value;
  };
  std::vector<Write> writes;
  bool fail = false;

  bool WriteString(std::u16string_view path, std::u16string_view section, std::u16string_view key,
                   std::u16string_view value, std::int32_t& error) override {
    if (fail) {
      error = 5;
      return false;
    }
    writes.push_back({std::u16string(path), std::u16string(section), std::u16string(key), std::u16string(value)});
    std::u16string text = u"[" + std::u16string(section) + u"]";
    for (const Write& w : writes) {
      if (w.path == path) text += u"\r\n" + w.key + u"=" + w.value;
    }
    return WriteTextFile(path, text, TextEncoding::kOneByte);
  }
};

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::FormRuntime::Get().Reset();
    ui::SetPlatform({});
    SetSettingsHooks({});
    std::filesystem::create_directories(TypingFolder());
    for (const std::string& name : SettingsFileNames()) {
      std::filesystem::copy_file(InstalledTypingFolder() / name, TypingFolder() / name);
    }
    std::filesystem::create_directories(temp_.path() / "Startup");
    shell_.special_folders[kCsidlStartup] = Utf8ToUtf16((temp_.path() / "Startup").string()) + u"\\";
    SetProgramFolder(Utf8ToUtf16(temp_.path().string()));
  }
  void TearDown() override {
    ui::FormRuntime::Get().Reset();
    SetSettingsHooks({});
  }

  std::filesystem::path TypingFolder() const { return temp_.path() / "Kuvo" / "Verur Erirer Ivori"; }
  std::u16string TypingFile(const std::string& name) const { return Utf8ToUtf16((TypingFolder() / name).string()); }
  std::filesystem::path LinkFile() const { return temp_.path() / "Startup" / "KoviraPP.url"; }

  std::vector<std::u16string> Lines(const std::string& name) const {
    return SplitCrLf(ReadTextFile(TypingFile(name)).text);
  }
  void WriteLines(const std::string& name, const std::vector<std::u16string>& lines) const {
    WriteTextFile(TypingFile(name), JoinCrLf(lines), TextEncoding::kUtf8Bom);
  }
  // Replaces the value line of a key of "Settings.txt".
  void SetStoredValue(std::u16string_view key, std::u16string value) const {
    auto lines = Lines("Settings.txt");
    const auto it = std::find(lines.begin(), lines.end(), KeyLine(key));
    ASSERT_NE(it, lines.end());
    *(it + 1) = std::move(value);
    WriteLines("Settings.txt", lines);
  }
  std::optional<std::u16string> StoredValue(std::u16string_view key) const {
    return MarkerLineFile::Load(TypingFile("Settings.txt")).Value(key);
  }

  SettingsWindow& Window() { return ui::TheForm<SettingsWindow>(); }
  // A fresh window, as at the next start of the program.
  SettingsWindow& Restart() {
    ui::FormRuntime::Get().Reset();
    return Window();
  }

  // The user opens the drop-down of a row with a click on its cue and picks text.
  bool Pick(int row, const std::u16string& text) {
    if (!Window().settingsGrid.UserOpenDropDown(row, 1)) return false;
    Window().settingsGrid.UserCommitEdit(text);
    return true;
  }
  std::vector<std::u16string> ChoicesOfRow(int row) {
    return ChoicesOf(InstalledLines("Settings-Headers.txt")[static_cast<std::size_t>(row)],
                     InstalledLines("Settings-Choices.txt"));
  }

  // The reports shown, by their first line (the tag).
  bool Reported(std::u16string_view tag) const {
    return std::any_of(boxes_.shown.begin(), boxes_.shown.end(),
                       [&](const auto& box) { return box.prompt.find(tag) != std::u16string::npos; });
  }

  kovira::testing::TempFolder temp_;
  kovira::testing::FakeMessageBox boxes_;
  kovira::testing::FakeShell shell_;
  FakeProfileWriter writer_;
  ScopedService<MessageBoxService> use_boxes_{boxes_};
  ScopedService<ShellService> use_shell_{shell_};
  ScopedService<ProfileWriter> use_writer_{writer_};
};

}  // namespace kovira::settings::testing
