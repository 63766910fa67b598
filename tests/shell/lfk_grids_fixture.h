#pragma once
// The program composed as it runs (program::Program over the fake platform),
// its main window and floater loaded over an LFK list in memory.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/testing/screen_simulator.h"
#include "keymaps/lfk_manager.h"
#include "program/program.h"
#include "program/testing/fake_program_platform.h"
#include "shared/data_folders.h"
#include "shared/testing/fake_files.h"
#include "shared/testing/fake_msgbox.h"
#include "shared/testing/fake_services.h"
#include "shared/text_file.h"
#include "shell/main_window.h"
#include "shell/floater.h"
#include "shell/settings/settings_window.h"
#include "shell/shell_services.h"
#include "shell/typing_session.h"
#include "ui/form.h"
#include "ui/text_compare.h"

namespace kovira::shell::testing {

inline const std::u16string kTyperFolder = u"C:\\Kovira\\Kuvo\\Verur Erirer Ivori\\";
inline const std::u16string kGeneralFile = kTyperFolder + u"Settings - General.txt";
inline const std::u16string kFloaterFile = kTyperFolder + u"Settings - Floater.txt";
inline const std::u16string kMainFile = kTyperFolder + u"Settings.txt";

// Language, encoding and layout of a row: "Lang<r>-Enc<r>-Kbd".
inline std::u16string RowText(int row, int col) {
  const std::u16string n = ui::NumberText(row);
  switch (col) {
    case 0:
      return n;
    case 1:
      return u"Lang" + n;
    case 2:
      return u"Enc" + n;
    case 3:
      return u"Kbd";
    case 10:
      return row <= 9 ? n : u"";
    default:
      return {};
  }
}
inline std::u16string RowName(int row) { return RowText(row, 1) + u"-" + RowText(row, 2) + u"-" + RowText(row, 3); }

inline std::vector<std::uint8_t> Utf16File(const std::u16string& text) {
  return EncodeTextBytes(text, TextEncoding::kUtf16Le);
}

// A marker-line file: a title line, then key lines with their values.
inline std::u16string MarkedText(const std::vector<std::u16string>& values) {
  std::u16string text = u"Title";
  for (std::size_t i = 0; i < values.size(); ++i)
    text += u"\r\n`````Key " + ui::NumberText(i + 1) + u"\r\n" + values[i];
  return text;
}

class LfkGridsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::FormRuntime::Get().Reset();
    SetProgramFolder(u"C:\\Kovira");
    Typing() = TypingState{};
    WriteMainSettings(2, false);
    files.Put(kGeneralFile, Utf16File(MarkedText({u"1", u"0", u"0"})));
    files.Put(kFloaterFile, Utf16File(MarkedText({u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"1"})));
  }
  void TearDown() override {
    ui::FormRuntime::Get().Reset();
    program.reset();
  }

  // hookingType 1 typing in one application, 2 in all.
  void WriteMainSettings(int hookingType, bool instantTyping) {
    files.Put(kMainFile, Utf16File(u"Settings\r\n`````Present Hotkey\r\nNone\r\n`````Global Typing\r\n" +
                                   std::u16string(hookingType == 2 ? u"1" : u"0") + u"\r\n`````Instant Typing\r\n" +
                                   std::u16string(instantTyping ? u"1" : u"0")));
  }

  // The LFK list with rows 1 to dataRows; the rows in hiddenRows hidden.
  void SetList(int dataRows, const std::vector<int>& hiddenRows = {}) {
    ui::Grid& g = ui::TheForm<LfkManager>().lfkGrid;
    g.SetRows(dataRows + 1);
    for (int r = 1; r <= dataRows; ++r) {
      bool hidden = false;
      for (int h : hiddenRows) hidden = hidden || h == r;
      g.SetRowHidden(r, hidden);
      for (int c = 0; c < g.Cols(); ++c) g.SetTextMatrix(r, c, RowText(r, c));
    }
  }

  // The program composed afresh (the forms of one before it are gone).
  program::Program& Compose() {
    program.reset();
    program.emplace(programPlatform);
    return *program;
  }
  // Loads the main window the way the program does: the LFK list and the floater
  // as its hidden forms, the other hidden forms left out.
  MainWindow& LoadMain(int dataRows = 5) {
    SetList(dataRows);
    MainWindow& main = Compose().Main();
    for (HiddenFormSlot& slot : main.hiddenForms) {
      if (slot.name == u"kvAllXmls") continue;
      if (slot.name == u"BelovedQuonGrace") {
        slot.load = [] { ui::TheForm<LfkFloater>(); };
      } else {
        slot.load = {};
      }
    }
    for (int setting : prefsSet) ShowPref(setting);
    main.Load();
    boxes.shown.clear();  // the list files of the LFK manager are not there
    return main;
  }
  // The settings the program reads from its settings window (its file is not
  // there): those of prefs, as they stand now.
  void ShowPrefsInSettingsWindow() {
    ui::Grid& grid = ui::TheForm<settings::SettingsWindow>().settingsGrid;
    if (grid.Rows() < static_cast<int>(prefs.size())) grid.SetRows(static_cast<int>(prefs.size()));
    if (grid.Cols() < 3) grid.SetCols(3);
    for (int r = 1; r < static_cast<int>(prefs.size()); ++r) grid.SetTextMatrix(r, 2, ui::NumberText(prefs[r]));
  }
  // A setting given a choice, seen at once by a program already composed (the
  // settings without one have no choice in the settings window).
  void SetPref(int setting, int value) {
    prefs[setting] = value;
    prefsSet.insert(setting);
    if (program) ShowPref(setting);
  }
  void ShowPref(int setting) {
    ui::Grid& grid = ui::TheForm<settings::SettingsWindow>().settingsGrid;
    if (grid.Rows() <= setting) grid.SetRows(setting + 1);
    if (grid.Cols() < 3) grid.SetCols(3);
    grid.SetTextMatrix(setting, 2, ui::NumberText(prefs[setting]));
  }
  LfkFloater& Floater() { return ui::TheForm<LfkFloater>(); }
  std::u16string FileText(const std::u16string& path) {
    const auto bytes = files.Get(path);
    return bytes ? DecodeTextBytes(*bytes).text : u"<missing>";
  }
  std::vector<std::u16string> Prompts() const {
    std::vector<std::u16string> p;
    for (const auto& s : boxes.shown) p.push_back(s.prompt);
    return p;
  }

  std::vector<int> prefs = std::vector<int>(22, 0);
  std::set<int> prefsSet;
  kovira::testing::MemoryFileSystem files;
  ScopedService<FileSystem> useFiles{files};
  kovira::testing::FakeMessageBox boxes;
  ScopedService<MessageBoxService> useBoxes{boxes};
  kovira::testing::FakeShell shell;
  ScopedService<ShellService> useShell{shell};
  kovira::testing::ScreenSimulator screen;
  program::testing::FakeTypingPlatform platform;
  program::testing::OutputLettingKeysIn application{screen};
  program::testing::FakeProgramPlatform programPlatform{platform, application};
  std::optional<program::Program> program;
  TypingSession& session() { return program->Typing(); }
  // The LFK in use, typing on or off, the mode and the hooked application.
  const LfkChoiceState& Choice() { return session().Choice().State(); }
};

}  // namespace kovira::shell::testing
