// The Settings window on copies of the installed files: loading, picking,
// storing, the startup link, the hotkey hooks, and damaged files.
#include <gtest/gtest.h>

#include <utility>

#include "settings_test_support.h"
#include "shell/settings/prefs.h"

namespace kovira::settings::testing {
namespace {

// Row 0 is the header, so loops over the settings start at 1 and the last setting is row 21. The
// value also serves as the first row number past the end of the grid.
constexpr int kRows = 22;  // the header row and 21 settings

// Checks the grid against the files it was built from. Line n of the prompts and headers files
// belongs to grid row n, so one index serves all three.
TEST_F(SettingsTest, LoadShowsEveryStoredChoice) {
  SettingsWindow& w = Window();
  ASSERT_EQ(w.settingsGrid.Rows(), kRows);
  EXPECT_EQ(w.settingsGrid.TextMatrix(0, 1), u"Setting choices");
  EXPECT_EQ(w.settingsGrid.TextMatrix(0, 2), u"Your choice");
  const auto prompts = InstalledLines("Settings-Prompts.txt");
  const auto headers = InstalledLines("Settings-Headers.txt");
  for (int row = 1; row < kRows; ++row) {
    EXPECT_EQ(w.settingsGrid.TextMatrix(row, 0), ui::NumberText(row));
    EXPECT_EQ(w.settingsGrid.TextMatrix(row, 1), prompts[static_cast<std::size_t>(row)]);
    // The header line is the key under which the setting is stored. A key without a value makes
    // value() throw, which fails the test instead of comparing with nothing.
    const std::u16string stored = StoredValue(headers[static_cast<std::size_t>(row)]).value();
    EXPECT_EQ(GetPrefNumber(row), std::stoi(Utf16ToUtf8(stored))) << row;
    // The stored number is a zero-based position in the row's own choice list: a stored 2 shows
    // the third choice.
    EXPECT_EQ(w.settingsGrid.TextMatrix(row, 2), ChoicesOfRow(row)[static_cast<std::size_t>(GetPrefNumber(row))]);
    EXPECT_TRUE(w.settingsGrid.CellComboCue(row, 1));
    EXPECT_TRUE(w.settingsGrid.CellFont(row, 2).bold);
  }
  EXPECT_TRUE(boxes_.shown.empty());
  EXPECT_FALSE(w.Visible());
  // Rows 2 and 6 have a background of their own in the prompt column, while row 3 stands for the
  // usual colour of the choice column.
  EXPECT_EQ(w.settingsGrid.CellBackColor(2, 1), SettingsWindow::kStartupRowBack);
  EXPECT_EQ(w.settingsGrid.CellBackColor(6, 1), SettingsWindow::kCloseRowBack);
  EXPECT_EQ(w.settingsGrid.CellBackColor(3, 2), SettingsWindow::kChoiceBack);
}

// Row 0 counts as no setting, just like a negative row or one past the end. Callers get 0 or an
// empty text rather than a failure, so 0 alone does not prove that a setting exists.
TEST_F(SettingsTest, ReadingsOfRowsThatDoNotExistGiveZero) {
  EXPECT_EQ(GetPrefNumber(0), 0);
  EXPECT_EQ(GetPrefNumber(kRows), 0);
  EXPECT_EQ(GetPrefNumber(-1), 0);
  EXPECT_EQ(GetPrefFirstChar(kRows), u"");
}

TEST_F(SettingsTest, APickIsStoredAtOnceAndSurvivesARestart) {
  const std::u16string hide = ChoicesOfRow(6)[1];
  ASSERT_TRUE(Pick(6, hide));
  EXPECT_EQ(Window().settingsGrid.TextMatrix(6, 2), hide);
  // The pick is made in column 1 but shown in column 2, so column 1 has to return to its prompt
  // after the commit.
  EXPECT_EQ(Window().settingsGrid.TextMatrix(6, 1), InstalledLines("Settings-Prompts.txt")[6]);
  EXPECT_EQ(StoredValue(kCloseButtonKey), u"1");
  EXPECT_EQ(ReadTextFile(TypingFile("Settings.txt")).encoding, TextEncoding::kUtf16Le);
  // The main window's keys are left as they were.
  EXPECT_EQ(StoredValue(u"Present Hotkey"), u"Ctrl+Alt+K");
  // Discards the form, so the number read next has to come from the file and not from memory.
  Restart();
  EXPECT_EQ(GetPrefNumber(kSettingCloseButton), 1);
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(SettingsTest, OnlyTheChoiceColumnOpensForEditing) {
  EXPECT_FALSE(Window().settingsGrid.UserBeginEdit(3, 2));
  EXPECT_FALSE(Window().settingsGrid.UserBeginEdit(3, 0));
  ASSERT_TRUE(Window().settingsGrid.UserBeginEdit(3, 1));
  // The drop-down list belongs to the whole column, so it has to hold the choices of the row being
  // edited, joined with "|".
  EXPECT_EQ(Window().settingsGrid.ColComboList(1), Join(ChoicesOfRow(3), u"|"));
  Window().settingsGrid.UserCancelEdit();
}

TEST_F(SettingsTest, ADropDownClosedWithoutAPickChangesNothing) {
  const auto before = Lines("Settings.txt");
  const std::u16string shown = Window().settingsGrid.TextMatrix(4, 2);
  // Committing an empty text stands for closing the list without a pick. Pick still returns true,
  // because its result says only that the list opened.
  ASSERT_TRUE(Pick(4, u""));
  EXPECT_EQ(Window().settingsGrid.TextMatrix(4, 2), shown);
  EXPECT_EQ(Window().settingsGrid.TextMatrix(4, 1), InstalledLines("Settings-Prompts.txt")[4]);
  EXPECT_EQ(Lines("Settings.txt"), before);
}

// Every setting's cell opens its own list from the keyboard too (F4, Alt+Down), and
// Escape, which cancels the edit, stores nothing.
TEST_F(SettingsTest, EveryRowOpensItsListByKeyAndEscapeStoresNothing) {
  constexpr int kDown = 0x28, kF4 = 0x73, kAlt = 4;
  ui::Grid& grid = Window().settingsGrid;
  const auto before = Lines("Settings.txt");
  for (int row = 1; row < kRows; ++row) {
    for (const auto& [key, shift] : {std::pair{kF4, 0}, std::pair{kDown, kAlt}}) {
      // The key acts on the selected cell, so the selection moves to the prompt cell before each
      // key.
      grid.Select(row, 1, row, 1);
      ASSERT_TRUE(grid.UserDropDownKey(key, shift)) << "row " << row << " key " << key;
      EXPECT_EQ(grid.ColComboList(1), Join(ChoicesOfRow(row), u"|")) << row;
      // Ends the edit so that the next key starts from a closed list. No text is committed, which
      // is why the file must equal its earlier lines at the end.
      grid.UserCancelEdit();
    }
    grid.Select(row, 2, row, 2);
    EXPECT_FALSE(grid.UserDropDownKey(kF4, 0)) << "the choice shown opens no list, row " << row;
  }
  EXPECT_EQ(Lines("Settings.txt"), before);
  EXPECT_TRUE(boxes_.shown.empty());
}

// Choice 15 guards both directions: a store or a reading that kept just one character would give
// 1.
TEST_F(SettingsTest, TwoDigitChoicesAreStoredWhole) {
  ASSERT_TRUE(Pick(1, ChoicesOfRow(1)[15]));
  EXPECT_EQ(StoredValue(kTopToolFixedKey), u"15");
  EXPECT_EQ(GetPrefNumber(kSettingTopToolFixed), 15);
}

TEST_F(SettingsTest, AShortTopToolChoiceIsReadAsAToolNumber) {
  auto choices = Lines("Settings-Choices.txt");
  // A block is its key line followed by the choices, so choice 0 is at key + 1 and choice 9 at key
  // + 10.
  const auto key = std::find(choices.begin(), choices.end(), KeyLine(kTopToolFixedKey));
  *(key + 10) = u"9";  // choice 9 as a bare number
  WriteLines("Settings-Choices.txt", choices);
  ASSERT_TRUE(Pick(1, u"9"));
  // A bare number is shown as the tool's name: tool n is at index n + 1 of the tools file, so 9
  // shows the entry at index 10. What is stored remains 9.
  EXPECT_EQ(Window().settingsGrid.TextMatrix(1, 2), InstalledLines("Tools.txt")[10]);
  EXPECT_EQ(StoredValue(kTopToolFixedKey), u"9");
}

// One pick and the hook call it must cause: the grid row, the position in that row's choice list,
// then the two arguments expected by the hotkey hook.
struct HotkeyPick {
  int row;
  std::size_t choice;
  int selector;
  int vk;
};

// Rows 10, 11 and 12 drive selectors 1, 2 and 3. Choice 0 of rows 10 and 12 must pass kNoHotkeyVk,
// which turns the key off instead of skipping the call.
TEST_F(SettingsTest, HotkeyRowsSetTheDispatchersKeys) {
  std::vector<std::pair<int, int>> calls;
  std::vector<int> picked;
  // The first hook receives the selector and key code for hotkey rows; the second receives the row
  // of a pick, whether or not it is a hotkey row.
  SetSettingsHooks({[&](int s, int vk) { calls.emplace_back(s, vk); }, [&](int row) { picked.push_back(row); }});
  const HotkeyPick picks[] = {
      {10, 1, 1, 44}, {10, 0, 1, kNoHotkeyVk}, {11, 1, 2, 20}, {12, 2, 3, 164}, {12, 8, 3, 92}, {12, 0, 3, kNoHotkeyVk},
  };
  for (const auto& p : picks) {
    calls.clear();
    // If the wanted choice is already showing, another is picked first so that the pick under test
    // is a real change. The formula gives 1 for choices 0, 2 and 8, and 0 for choice 1, so it
    // never lands on the wanted one.
    if (Window().settingsGrid.TextMatrix(p.row, 2) == ChoicesOfRow(p.row)[p.choice])
      Pick(p.row, ChoicesOfRow(p.row)[(p.choice + 1) % 2]);
    // Drops the call made by the preparatory pick; exactly one call may follow.
    calls.clear();
    ASSERT_TRUE(Pick(p.row, ChoicesOfRow(p.row)[p.choice]));
    ASSERT_EQ(calls.size(), 1u) << p.row;
    EXPECT_EQ(calls[0], std::make_pair(p.selector, p.vk)) << p.row;
    EXPECT_EQ(LfkHotkeyVk(p.selector), p.vk);
  }
  EXPECT_EQ(picked.back(), 12);
  // Row 5 is an ordinary setting: its pick reaches the row hook but must not touch the hotkeys.
  calls.clear();
  Pick(5, ChoicesOfRow(5)[2]);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(picked.back(), 5);
  ApplyLfkHotkeySettings();
  // Applying sends all three selectors in order, using the last pick of each row: row 10 ended on
  // choice 0, row 11 on choice 1 and row 12 on choice 0.
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, kNoHotkeyVk}, {2, 20}, {3, kNoHotkeyVk}}));
}

TEST_F(SettingsTest, StartupChoiceWritesTheLinkAndTheOtherChoiceDeletesIt) {
  ASSERT_TRUE(Pick(2, ChoicesOfRow(2)[1]));
  ASSERT_EQ(writer_.writes.size(), 3u);
  const std::u16string program = Utf8ToUtf16(temp_.path().string()) + u"\\Kovira++.exe";
  // No separator is added here because the fixture's startup folder already ends with a backslash.
  const std::u16string link = shell_.special_folders[kCsidlStartup] + u"KoviraPP.url";
  EXPECT_EQ(writer_.writes[0].key, u"URL");
  EXPECT_EQ(writer_.writes[0].value, u"file:///" + program);
  EXPECT_EQ(writer_.writes[1].key, u"IconIndex");
  EXPECT_EQ(writer_.writes[1].value, u"0");
  EXPECT_EQ(writer_.writes[2].key, u"IconFile");
  EXPECT_EQ(writer_.writes[2].value, program);
  for (const auto& w : writer_.writes) {
    EXPECT_EQ(w.path, link);
    EXPECT_EQ(w.section, u"InternetShortcut");
  }
  // The fake writer really creates the file, so the deletion after the second pick can be checked
  // on disk.
  EXPECT_TRUE(std::filesystem::exists(LinkFile()));
  EXPECT_EQ(StoredValue(kStartWithWindowsKey), u"1");

  ASSERT_TRUE(Pick(2, ChoicesOfRow(2)[0]));
  EXPECT_FALSE(std::filesystem::exists(LinkFile()));
  EXPECT_EQ(StoredValue(kStartWithWindowsKey), u"0");
  EXPECT_TRUE(boxes_.shown.empty());
}

// Loading can create the link but never removes it; removal belongs to the pick of the other
// choice.
TEST_F(SettingsTest, LoadRecreatesAMissingLinkOnlyWhenSettingTwoAsksForIt) {
  // Changed before the first Window() call, so the load alone, without any pick, has to produce
  // the three writes.
  SetStoredValue(kStartWithWindowsKey, u"1");
  Window();
  EXPECT_EQ(writer_.writes.size(), 3u);
  EXPECT_TRUE(std::filesystem::exists(LinkFile()));
  writer_.writes.clear();
  Restart();  // the link is there now: nothing is written
  EXPECT_TRUE(writer_.writes.empty());

  SetStoredValue(kStartWithWindowsKey, u"0");
  Restart();  // an existing link is left alone
  EXPECT_TRUE(std::filesystem::exists(LinkFile()));
  EXPECT_TRUE(writer_.writes.empty());
}

TEST_F(SettingsTest, WithoutAStartupFolderTheUserIsToldToMakeTheLink) {
  // With no entry for the startup folder there is no path for a link, so a message replaces the
  // write.
  shell_.special_folders.clear();
  ASSERT_TRUE(Pick(2, ChoicesOfRow(2)[1]));
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].prompt, kNoStartupFolderMessage);
  EXPECT_EQ(boxes_.shown[0].title, u"Kovira++");
  EXPECT_TRUE(writer_.writes.empty());
  boxes_.shown.clear();
  // Choosing not to start with Windows needs no folder, so the same lack must stay silent here.
  ASSERT_TRUE(Pick(2, ChoicesOfRow(2)[0]));
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(SettingsTest, AFailedLinkWriteIsReported) {
  writer_.fail = true;
  ASSERT_TRUE(Pick(2, ChoicesOfRow(2)[1]));
  EXPECT_TRUE(Reported(u"GENL - CrL"));
  EXPECT_EQ(StoredValue(kStartWithWindowsKey), u"1");  // the choice itself is kept
}

// ---- damaged files ----

TEST_F(SettingsTest, ABadValueLineCostsOnlyItsOwnSetting) {
  auto lines = Lines("Settings.txt");
  const auto key = std::find(lines.begin(), lines.end(), KeyLine(u"Tool Opening"));
  ASSERT_NE(key, lines.end());
  *(key + 1) = u"two";
  // Reports name the zero-based line index of the key, not of the value below it, so this index is
  // kept for the expected text.
  const std::size_t bad_index = static_cast<std::size_t>(key - lines.begin());
  SetStoredValue(u"Help Column", u"1");
  // SetStoredValue has just rewritten the file from disk, so the lines are read again before the
  // bad value goes in. It replaces a line in place, so bad_index still points at the key.
  auto again = Lines("Settings.txt");
  again[bad_index + 1] = u"two";
  WriteLines("Settings.txt", again);

  SettingsWindow& w = Window();
  EXPECT_TRUE(Reported(u"GENL - LdS " + ui::NumberText(static_cast<long long>(bad_index))));
  EXPECT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(w.settingsGrid.TextMatrix(4, 2), u"");  // the bad setting shows nothing
  EXPECT_EQ(GetPrefNumber(kSettingHelpColumn), 1);  // settings after it are read
  EXPECT_EQ(GetPrefNumber(kSettingCloseButton), 2);
}

// One way to damage a setting: both lines of its pair are replaced, and the first field labels the
// case in failure messages.
struct DamageCase {
  const char* what;
  std::u16string key_line;  // replaces the key line of "Notes AllApps" (row 13)
  std::u16string value;     // and its value line
};

TEST_F(SettingsTest, DamagedKeyOrValueIsReportedAndTheRestIsRead) {
  const DamageCase cases[] = {
      {"unknown setting name", u"`````No Such Setting", u"1"},
      {"choice beyond the list", KeyLine(u"Notes AllApps"), u"9"},
      {"negative number", KeyLine(u"Notes AllApps"), u"-1"},
      {"empty value", KeyLine(u"Notes AllApps"), u""},
      {"short key line", u"``", u"1"},
  };
  // Each case starts from these undamaged lines, so the damage of one case does not carry over to
  // the next.
  const auto original = Lines("Settings.txt");
  for (const auto& c : cases) {
    auto lines = original;
    const auto key = std::find(lines.begin(), lines.end(), KeyLine(u"Notes AllApps"));
    *key = c.key_line;
    *(key + 1) = c.value;
    WriteLines("Settings.txt", lines);
    boxes_.shown.clear();
    // The form keeps what it loaded, so the damaged file is seen only by a fresh one.
    Restart();
    EXPECT_TRUE(Reported(u"GENL - LdS")) << c.what;
    // The neighbouring setting must still be read: a damaged pair may not shift the pairing of the
    // keys and values after it.
    EXPECT_EQ(GetPrefNumber(kSettingNotesOneApp), 3) << c.what;
    EXPECT_EQ(GetPrefNumber(kSettingHelpColumn), 0) << c.what;
    // A name that matches no row must not end up writing its choice into the header row.
    EXPECT_EQ(Window().settingsGrid.TextMatrix(0, 2), u"Your choice") << c.what;
  }
}

TEST_F(SettingsTest, AKeyOnTheLastLineIsReported) {
  auto lines = Lines("Settings.txt");
  // Removes the last value, leaving its key as the final line with nothing after it to read. That
  // key's index is now size - 1, the number expected in the report.
  lines.pop_back();
  WriteLines("Settings.txt", lines);
  Window();
  EXPECT_TRUE(Reported(u"GENL - LdS " + ui::NumberText(static_cast<long long>(lines.size() - 1))));
  EXPECT_EQ(GetPrefNumber(kSettingMainGridColumns), 1);
}

TEST_F(SettingsTest, ANameInAnotherLetterCaseFindsItsRow) {
  auto lines = Lines("Settings.txt");
  const auto key = std::find(lines.begin(), lines.end(), KeyLine(kCloseButtonKey));
  *key = u"`````closebutton CLICK";
  *(key + 1) = u"0";
  WriteLines("Settings.txt", lines);
  EXPECT_EQ(GetPrefNumber(kSettingCloseButton), 0);
  // A reading of 0 could also mean that nothing was found, so the shown text and the absence of
  // reports prove that the row was matched.
  EXPECT_EQ(Window().settingsGrid.TextMatrix(6, 2), ChoicesOfRow(6)[0]);
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(SettingsTest, TheLastChoicesBlockKeepsItsLastChoice) {
  // The installed file ends with the last choice of the last setting.
  const auto choices = ChoicesOfRow(21);
  ASSERT_EQ(choices.size(), 2u);
  ASSERT_TRUE(Window().settingsGrid.UserBeginEdit(21, 1));
  // No further key line ends this block, so the end of the file has to close it without losing the
  // final choice.
  EXPECT_EQ(Window().settingsGrid.ColComboList(1), choices[0] + u"|" + choices[1]);
  Window().settingsGrid.UserCommitEdit(choices[1]);
  EXPECT_EQ(StoredValue(u"Help Column"), u"1");
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(SettingsTest, MissingCompanionFilesGiveAnEmptyGridWithoutACrash) {
  std::filesystem::remove(TypingFolder() / "Settings-Prompts.txt");
  std::filesystem::remove(TypingFolder() / "Settings-Choices.txt");
  SettingsWindow& w = Window();
  // Without prompts and choices just the header row remains, and readings fall back to 0.
  EXPECT_EQ(w.settingsGrid.Rows(), 1);
  EXPECT_EQ(GetPrefNumber(kSettingCloseButton), 0);
  EXPECT_TRUE(Reported(u"RFF"));
}

TEST_F(SettingsTest, ARowWithoutChoicesOffersNothing) {
  auto choices = Lines("Settings-Choices.txt");
  // Renaming the key line leaves row 8 without a block of its own, so the edit is refused instead
  // of opening an empty list.
  const auto key = std::find(choices.begin(), choices.end(), KeyLine(u"Confirm Exit"));
  *key = u"`````Renamed";
  WriteLines("Settings-Choices.txt", choices);
  boxes_.shown.clear();
  EXPECT_FALSE(Window().settingsGrid.UserBeginEdit(8, 1));
  EXPECT_TRUE(Reported(u"GENL - LdS"));  // its stored choice has no text either
}

TEST_F(SettingsTest, AMissingSettingsFileIsNeverWrittenByAPick) {
  // Loads while the file still exists, so the grid is filled and the later failure can come only
  // from storing the pick.
  Window();
  std::filesystem::remove(TypingFolder() / "Settings.txt");
  ASSERT_TRUE(Pick(7, ChoicesOfRow(7)[0]));
  EXPECT_TRUE(Reported(u"GENL - WrS"));
  EXPECT_FALSE(std::filesystem::exists(TypingFolder() / "Settings.txt"));
}

// ---- the close dialog's direct write ----

TEST_F(SettingsTest, DirectWriteReplacesTheValueAndTheGridFollowsAfterReload) {
  SettingsWindow& w = Window();
  ASSERT_TRUE(w.WriteSettingsGeneralDirect(kCloseButtonKey, u"1"));
  EXPECT_EQ(StoredValue(kCloseButtonKey), u"1");
  // The direct write changes the file alone. Readings keep the loaded number until
  // LoadSettingsGeneral runs again, so a caller that needs the new value must reload.
  EXPECT_EQ(GetPrefNumber(kSettingCloseButton), 2);
  w.LoadSettingsGeneral();
  EXPECT_EQ(GetPrefNumber(kSettingCloseButton), 1);
}

TEST_F(SettingsTest, DirectWriteOfAMissingKeyOrAValueWithALineBreakWritesNothing) {
  SettingsWindow& w = Window();
  const auto before = Lines("Settings.txt");
  EXPECT_FALSE(w.WriteSettingsGeneralDirect(u"No Such Key", u"1"));
  // Keys and values are told apart by their lines, so a value with a line break would add a line
  // that reads as another key. It is refused before the file changes.
  EXPECT_FALSE(w.WriteSettingsGeneralDirect(kCloseButtonKey, u"1\r\n`````Fast Editing"));
  EXPECT_TRUE(Reported(u"GENLD - WrS"));
  EXPECT_EQ(Lines("Settings.txt"), before);
}

// ---- closing ----

TEST_F(SettingsTest, ClosingHidesTheWindowAndRestoresRowThirteen) {
  SettingsWindow& w = Window();
  w.Show();
  // Gives both cells of row 13 a foreign colour, so the checks below show that closing repaints
  // them, each column with its own background.
  w.settingsGrid.SetCellBackColor({13, 1, 13, 2}, ui::Rgb(255, 0, 0));
  w.PeerCloseRequested();
  // A close request from the user only hides the window: it stays loaded and keeps its settings.
  EXPECT_TRUE(w.Loaded());
  EXPECT_FALSE(w.Visible());
  EXPECT_EQ(w.settingsGrid.CellBackColor(13, 1), ui::Rgb(255, 255, 255));
  EXPECT_EQ(w.settingsGrid.CellBackColor(13, 2), SettingsWindow::kChoiceBack);
  EXPECT_EQ(w.settingsGrid.CellForeColor(13, 2), ui::Rgb(0, 0, 0));
  // Once the program is exiting, the same user reason really unloads the form. The flag is in the
  // shared runtime, so it is switched off again afterwards.
  ui::FormRuntime::Get().SetExiting(true);
  EXPECT_TRUE(w.Unload(ui::UnloadReason::User));
  ui::FormRuntime::Get().SetExiting(false);
}

}  // namespace
}  // namespace kovira::settings::testing
