// The main window's LFK grid, the starting LFK at start-up and after a change of
// the LFK list, the first activation and "Settings - General.txt".
#include <gtest/gtest.h>

#include "lfk_grids_fixture.h"
#include "shared/tools/tool_catalogue.h"
#include "shared/marker_file.h"
#include "shell/floater.h"
#include "shell/settings/settings_window.h"
#include "ui/services.h"

namespace kovira::shell::testing {
namespace {

// Runs the composed program over files held in memory and watches the main window's LFK grid
// together with the floater. The settings files and choices are put in place first, because
// LoadMain reads them while it builds the LFK list, the program and the forms; only then does a
// test click, change the list, activate the window or save. One choice state is shared by both
// grids, so a selection made in either is checked through Choice(), the row colours and sometimes
// the keyboard hook. LoadMain empties the list of message boxes at its end, so boxes counted later
// come from the test's own action.
constexpr ui::Colour kWhite = ui::Rgb(255, 255, 255);
// The colour of a row shows the typing state: green for the chosen row with typing on, pink for
// the chosen row with typing off, white for a row not chosen.
constexpr ui::Colour kGreenRow = ui::Rgb(239, 255, 239);
constexpr ui::Colour kPinkRow = ui::Rgb(255, 239, 239);

using MainLfkGridTest = LfkGridsTest;
constexpr int kHelp = MainWindow::kHelpColumn;

// ---------------------------------------------------------------- general settings

struct GeneralCase {
  // Becomes the last part of the test's name, where GoogleTest accepts only letters, digits and
  // underscores.
  const char* name;
  std::optional<std::u16string> file;  // nothing: no file
  // The expected outputs. They start at 0 in the test, so a 0 here also stands for an output left
  // alone.
  int row, tab, theme;
  std::size_t reports;
};

class GeneralSettingsRead : public LfkGridsTest, public ::testing::WithParamInterface<GeneralCase> {};

TEST_P(GeneralSettingsRead, MissingOrBadValuesLeaveTheirOutputs) {
  const GeneralCase& c = GetParam();
  // The window is loaded with the fixture's good file, and the file is exchanged afterwards.
  // LoadGeneralSettings reads it anew on each call, so only that call is measured.
  MainWindow& main = LoadMain();
  if (c.file) {
    files.Put(kGeneralFile, Utf16File(*c.file));
  } else {
    files.Remove(kGeneralFile);
  }
  int row = 0, tab = 0, theme = 0;
  main.LoadGeneralSettings(row, tab, theme);
  EXPECT_EQ(row, c.row);
  EXPECT_EQ(tab, c.tab);
  EXPECT_EQ(theme, c.theme);
  EXPECT_EQ(boxes.shown.size(), c.reports);
}

// Each value is judged by itself: in "not_numbers" the texts "x3" and "" leave row and tab at 0,
// yet the theme after them is still read as 2. Blanks around a number are accepted, so " 5 " gives
// 5. A file that ends early leaves the remaining outputs alone without a message; only a missing
// file is reported.
INSTANTIATE_TEST_SUITE_P(Files, GeneralSettingsRead,
                         ::testing::Values(GeneralCase{"whole", MarkedText({u"4", u"2", u"1"}), 4, 2, 1, 0},
                                           GeneralCase{"missing", std::nullopt, 0, 0, 0, 1},
                                           GeneralCase{"short", MarkedText({u"7"}), 7, 0, 0, 0},
                                           GeneralCase{"not_numbers", MarkedText({u"x3", u"", u"2"}), 0, 0, 2, 0},
                                           GeneralCase{"blanks_around", MarkedText({u" 5 ", u"1", u"0"}), 5, 1, 0, 0},
                                           GeneralCase{"last_key_without_value", u"T\r\n`````A\r\n3\r\n`````B", 3, 0, 0,
                                                       0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainLfkGridTest, LoadSelectsTheStoredTabAndTheme) {
  // The three values are row, tab and theme in this order, so tab 3 and theme 2 are expected
  // below.
  files.Put(kGeneralFile, Utf16File(MarkedText({u"2", u"3", u"2"})));
  MainWindow& main = LoadMain();
  EXPECT_EQ(main.mainTabs.SelectedIndex(), 3);
  EXPECT_TRUE(main.tabPages[3]->Visible());
  EXPECT_FALSE(main.tabPages[0]->Visible());
  EXPECT_EQ(main.cmbThemes.ListIndex(), 2);
  EXPECT_EQ(main.mainTabs.Theme(), main.cmbThemes.List(2));
}

// The combo lists the tab control's themes; choosing one gives the tabs its colours,
// and the next start comes back with it.
TEST_F(MainLfkGridTest, ChoosingAThemeRecoloursTheTabsAndIsKept) {
  files.Put(kGeneralFile, Utf16File(MarkedText({u"2", u"0", u"0"})));
  MainWindow& main = LoadMain();
  const auto& themes = ui::BuiltInTabThemes();
  ASSERT_EQ(main.cmbThemes.ListCount(), static_cast<int>(themes.size()));
  ASSERT_GT(themes.size(), 1u);
  for (std::size_t i = 0; i < themes.size(); ++i) EXPECT_EQ(main.cmbThemes.List(static_cast<int>(i)), themes[i].name);
  EXPECT_EQ(main.mainTabs.Theme(), u"Default");
  EXPECT_TRUE(main.mainTabs.CurrentTheme().systemLook);
  // Acts as the user's choice in the combo, so the new theme has to reach the tabs without another
  // call from the test.
  main.cmbThemes.UserSelect(4);
  EXPECT_EQ(main.mainTabs.Theme(), themes[4].name);
  EXPECT_FALSE(main.mainTabs.CurrentTheme().systemLook);
  EXPECT_NE(main.mainTabs.CurrentTheme().face, main.mainTabs.CurrentTheme().selectedFace);
  main.SaveGeneralSettings();
  int row = 0, tab = 0, theme = 0;
  // Reading the file back shows that the choice was written out and not merely held by the window.
  main.LoadGeneralSettings(row, tab, theme);
  EXPECT_EQ(theme, 4);
}

TEST_F(MainLfkGridTest, AStoredThemeOutOfRangeKeepsTheDefault) {
  // The combo has no entry 99, so the window has to fall back to entry 0 instead of selecting past
  // the end of the list.
  files.Put(kGeneralFile, Utf16File(MarkedText({u"2", u"0", u"99"})));
  MainWindow& main = LoadMain();
  EXPECT_EQ(main.cmbThemes.ListIndex(), 0);
  EXPECT_EQ(main.mainTabs.Theme(), u"Default");
}

// The row saved is the LFK chosen last, wherever it was chosen: here in the
// floater, while the main grid's cell cursor sits elsewhere.
TEST_F(MainLfkGridTest, SavedRowIsTheLfkChosenLastNotTheGridCursor) {
  files.Put(kGeneralFile, Utf16File(MarkedText({u"2", u"0", u"0"})));
  MainWindow& main = LoadMain();
  // Three different rows are in play: 2 from the file, 3 under the grid's cursor and 4 clicked in
  // the floater. A saved 4 can therefore come only from the LFK choice.
  main.lfkGrid.SetRow(3);
  Floater().lfkGrid_CellClick(4, 2, 1);
  ASSERT_EQ(Choice().row, 4);
  main.mainTabs.SetSelectedIndex(2);
  main.SaveGeneralSettings();
  // The theme starts at -1, a value the combo does not give here, so the comparison below fails if
  // nothing was read.
  int row = 0, tab = 0, theme = -1;
  main.LoadGeneralSettings(row, tab, theme);
  EXPECT_EQ(row, 4);
  EXPECT_EQ(tab, 2);
  EXPECT_EQ(theme, main.cmbThemes.ListIndex());
  // The 16 characters are "Title" (5), the line break (2), the five marks and "Key " (4).
  EXPECT_EQ(FileText(kGeneralFile).substr(0, 16), u"Title\r\n`````Key ");  // keys and title kept
}

TEST_F(MainLfkGridTest, NothingChosenKeepsTheStoredRow) {
  files.Put(kGeneralFile, Utf16File(MarkedText({u"0", u"0", u"0"})));
  MainWindow& main = LoadMain();
  // The file changes behind the window's back. Saving writes the 0 remembered from the load over
  // this 9.
  files.Put(kGeneralFile, Utf16File(MarkedText({u"9", u"0", u"0"})));
  main.SaveGeneralSettings();
  int row = -1, tab = 0, theme = 0;
  // The row starts at -1, so the 0 expected next must have been read from the file.
  main.LoadGeneralSettings(row, tab, theme);
  EXPECT_EQ(row, 0);  // the row read at start, as no LFK was chosen since
}

TEST_F(MainLfkGridTest, SavingWithoutTheFileCreatesNone) {
  MainWindow& main = LoadMain();
  files.Remove(kGeneralFile);
  main.SaveGeneralSettings();
  // Saving fills in the values of an existing file. Without one it writes nothing and stays
  // silent, unlike loading, which reports the missing file.
  EXPECT_FALSE(files.Get(kGeneralFile).has_value());
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MainLfkGridTest, UnloadWritesTheGeneralSettings) {
  MainWindow& main = LoadMain();
  Floater().lfkGrid_CellClick(3, 2, 1);
  // No explicit save is made: unloading has to write the row chosen in the floater by itself.
  main.Unload();
  const std::vector<std::u16string> values = ReadMarkedValues(kGeneralFile);
  // Stops the test before values[0] is read from an empty list.
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[0], u"3");
}

// ---------------------------------------------------------------- the grid

TEST_F(MainLfkGridTest, GridCopiesTheListWithItsHelpColumn) {
  // Fourteen rows are enough to reach all three help texts, which change at rows 3 and 12, and to
  // pass row 9, after which the list's column 10 is empty.
  MainWindow& main = LoadMain(14);
  const ui::Grid& g = main.lfkGrid;
  ASSERT_EQ(g.Rows(), 15);
  EXPECT_EQ(g.TextMatrix(0, 1), u"Language");
  EXPECT_EQ(g.TextMatrix(0, 5), u"Top?");
  EXPECT_EQ(g.TextMatrix(0, 11), u"HELP");
  // The heading of column 9 spreads over column 10 as well; the range reads top, left, bottom,
  // right.
  EXPECT_EQ(g.MergedRange(0, 9, 0, 0), (ui::CellRange{0, 9, 0, 10}));
  for (int c = 4; c <= 8; ++c) EXPECT_TRUE(g.ColHidden(c)) << c;
  for (int c : {0, 1, 2, 3, 9, 10, 11}) EXPECT_FALSE(g.ColHidden(c)) << c;
  for (int r = 1; r <= 14; ++r) {
    // The hidden columns 4 to 8 are left out of the comparison.
    for (int c : {0, 1, 2, 3, 10}) EXPECT_EQ(g.TextMatrix(r, c), RowText(r, c)) << r << "," << c;
  }
  EXPECT_EQ(g.TextMatrix(1, 11), u"Important Note");
  EXPECT_EQ(g.TextMatrix(2, 11), u"Important Note");
  EXPECT_EQ(g.TextMatrix(3, 11).substr(0, 18), u"If your hotkey is ");
  EXPECT_EQ(g.TextMatrix(12, 11), u"For more help,\r\nplease click here.");
  EXPECT_EQ(g.EffectiveForeColor(1, 11), ui::Rgb(192, 0, 0));
  EXPECT_EQ(g.EffectiveBackColor(2, 11), ui::Rgb(255, 239, 239));
  EXPECT_EQ(g.EffectiveForeColor(12, 11), ui::Rgb(0, 132, 0));
  EXPECT_EQ(g.EffectiveBackColor(12, 11), ui::Rgb(239, 255, 239));
  EXPECT_TRUE(g.CellFont(0, 11).bold);
  // Equal help texts show as one cell each.
  EXPECT_EQ(g.MergedRange(1, 11, 1, 14), (ui::CellRange{1, 11, 2, 11}));
  // Row 5 lies inside its run, so this also shows that asking from the middle finds the whole
  // block of rows 3 to 11.
  EXPECT_EQ(g.MergedRange(5, 11, 1, 14), (ui::CellRange{3, 11, 11, 11}));
  EXPECT_EQ(g.MergedRange(13, 11, 1, 14), (ui::CellRange{12, 11, 14, 11}));
}

TEST_F(MainLfkGridTest, ColumnsFollowTheFloaterAndTheHelpSettings) {
  // The third and fourth values hide columns in the floater. They reach the main grid only because
  // its column setting is 1, which takes away 1, 9 and 10; the help column goes by its own
  // setting.
  files.Put(kFloaterFile, Utf16File(MarkedText({u"0", u"0", u"1", u"1", u"0", u"0", u"0", u"0", u"0", u"1"})));
  // Choices have to be made before LoadMain, which copies them into the settings window just ahead
  // of loading the main window.
  SetPref(settings::kSettingMainGridColumns, 1);
  SetPref(settings::kSettingHelpColumn, 1);
  MainWindow& main = LoadMain();
  for (int c : {1, 9, 10, kHelp}) EXPECT_TRUE(main.lfkGrid.ColHidden(c)) << c;
  for (int c : {0, 2, 3}) EXPECT_FALSE(main.lfkGrid.ColHidden(c)) << c;
}

TEST_F(MainLfkGridTest, WithoutTheSettingsTheColumnsStayShown) {
  // The same floater file as in the test before, so the two missing choices alone make the
  // difference.
  files.Put(kFloaterFile, Utf16File(MarkedText({u"0", u"0", u"1", u"1", u"0", u"0", u"0", u"0", u"0", u"1"})));
  MainWindow& main = LoadMain();
  for (int c : {0, 1, 2, 3, 9, 10, kHelp}) EXPECT_FALSE(main.lfkGrid.ColHidden(c)) << c;
}

TEST_F(MainLfkGridTest, GridFollowsTheListWhenRowsAreAddedOrRemoved) {
  MainWindow& main = LoadMain(5);
  main.lfkGrid.SetColWidth(1, 2345);  // the user's width stays
  SetList(13, {12});
  // Changing the list does not refresh the main grid by itself; this call makes it copy rows, help
  // texts and hidden rows again.
  ui::TheForm<LfkManager>().NotifyLfkListChanged();
  ASSERT_EQ(main.lfkGrid.Rows(), 14);
  EXPECT_EQ(main.lfkGrid.TextMatrix(13, 1), u"Lang13");
  EXPECT_EQ(main.lfkGrid.TextMatrix(13, 11), u"For more help,\r\nplease click here.");
  EXPECT_TRUE(main.lfkGrid.RowHidden(12));
  EXPECT_EQ(main.lfkGrid.ColWidth(1), 2345);

  // Now the list shrinks from 13 rows to 3. The grid has to drop the surplus rows, leaving 3 and
  // the heading.
  SetList(3);
  ui::TheForm<LfkManager>().NotifyLfkListChanged();
  ASSERT_EQ(main.lfkGrid.Rows(), 4);
  EXPECT_EQ(main.lfkGrid.TextMatrix(3, 2), u"Enc3");
  EXPECT_FALSE(main.lfkGrid.RowHidden(3));
}

// After a change of the list row 1 is the current LFK: its name and its row agree.
TEST_F(MainLfkGridTest, ListChangeMakesRowOneCurrentByNameAndRow) {
  // Starting at row 4 makes the move to row 1 visible.
  files.Put(kGeneralFile, Utf16File(MarkedText({u"4", u"0", u"0"})));
  MainWindow& main = LoadMain(5);
  ASSERT_EQ(Choice().row, 4);
  // Digit 2 leads to row 2 because column 10 of that row holds "2". Once the text is emptied and
  // the map made again, the digit leads to row 0, which means no row.
  ASSERT_EQ(session().HotkeyDigits().rows[2], 2);
  // The hotkey-digit map is made again from the changed list.
  ui::TheForm<LfkManager>().lfkGrid.SetTextMatrix(2, 10, u"");
  ui::TheForm<LfkManager>().NotifyLfkListChanged();
  EXPECT_EQ(Choice().name, RowName(1));
  EXPECT_EQ(Choice().row, 1);
  EXPECT_EQ(session().HotkeyDigits().rows[2], 0);
  // Both grids have to drop the old row's colour as well as paint the new one.
  for (ui::Grid* g : {&main.lfkGrid, &Floater().lfkGrid}) {
    EXPECT_EQ(g->EffectiveBackColor(4, 1), kWhite);
    EXPECT_EQ(g->EffectiveBackColor(1, 1), kPinkRow);  // selected, typing off
  }
  EXPECT_FALSE(Choice().typingOn);
  EXPECT_FALSE(platform.keyboard);
  // The row saved at the exit is that of the current LFK.
  main.SaveGeneralSettings();
  EXPECT_EQ(ReadMarkedValues(kGeneralFile)[0], u"1");
}

TEST_F(MainLfkGridTest, ListChangeWhileTypingIsOnChoosesRowOneAgain) {
  // Mode 2 with instant typing turns typing on during the load, which this test needs as its
  // starting point.
  WriteMainSettings(2, true);
  files.Put(kGeneralFile, Utf16File(MarkedText({u"3", u"0", u"0"})));
  MainWindow& main = LoadMain(5);
  ASSERT_TRUE(Choice().typingOn);
  ASSERT_TRUE(platform.keyboard);
  ui::TheForm<LfkManager>().NotifyLfkListChanged();
  // The name of row 1 is already current: it is the same LFK chosen again.
  EXPECT_FALSE(Choice().typingOn);
  // The choice state and the keyboard hook must agree; a hook left in would go on catching keys
  // although typing counts as off.
  EXPECT_FALSE(platform.keyboard);
  EXPECT_EQ(Choice().row, 1);
  EXPECT_EQ(main.lfkGrid.EffectiveBackColor(3, 1), kWhite);
}

// ---------------------------------------------------------------- starting row

struct StartCase {
  const char* name;
  int hookingType;
  bool instant;
  bool typingOnAfter;
  ui::Colour rowColour;
};

class StartingRow : public LfkGridsTest, public ::testing::WithParamInterface<StartCase> {};

// The expected row, name, hook and colour must all describe the same LFK, row 4 of 6, in whichever
// grid the user looks.
TEST_P(StartingRow, StoredRowIsSelectedInBothGrids) {
  const StartCase& c = GetParam();
  WriteMainSettings(c.hookingType, c.instant);
  files.Put(kGeneralFile, Utf16File(MarkedText({u"4", u"0", u"0"})));
  MainWindow& main = LoadMain(6);
  EXPECT_EQ(Choice().row, 4);
  EXPECT_EQ(Choice().name, RowName(4));
  EXPECT_EQ(Choice().typingOn, c.typingOnAfter);
  EXPECT_EQ(platform.keyboard, c.typingOnAfter);
  for (ui::Grid* g : {&main.lfkGrid, &Floater().lfkGrid}) EXPECT_EQ(g->EffectiveBackColor(4, 1), c.rowColour);
}

// Typing starts by itself only in the last case, where mode 2 meets instant typing. The other two
// merely select the row, so it shows pink.
INSTANTIATE_TEST_SUITE_P(Modes, StartingRow,
                         ::testing::Values(StartCase{"focused", 1, false, false, kPinkRow},
                                           StartCase{"global", 2, false, false, kPinkRow},
                                           StartCase{"global_instant", 2, true, true, kGreenRow}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainLfkGridTest, StoredRowZeroSelectsNothing) {
  files.Put(kGeneralFile, Utf16File(MarkedText({u"0", u"0", u"0"})));
  LoadMain();
  // Row 0 is the heading, so as a stored or current row it stands for no LFK.
  EXPECT_EQ(Choice().row, 0);
  EXPECT_FALSE(Choice().typingOn);
}

// ---------------------------------------------------------------- clicks

TEST_F(MainLfkGridTest, HelpColumnOpensTheHelpPageInEveryMode) {
  for (int mode : {1, 2}) {
    MainWindow& main = LoadMain();
    // The mode is set straight on the choice, so both rounds can load from the same settings
    // files.
    session().Choice().SetMode(mode);
    const int before = Choice().row;
    main.lfkGrid.onCellClick(3, MainWindow::kHelpColumn, 1);
    ASSERT_FALSE(shell.calls.empty());
    EXPECT_EQ(shell.calls.back().target, MainWindow::LfkHelpPageUrl());
    EXPECT_EQ(shell.calls.back().verb, u"Open");
    // A click on the help column must not also choose the row it lies in.
    EXPECT_EQ(Choice().row, before);
    EXPECT_TRUE(boxes.shown.empty());
    // The forms of this round have to go before the next LoadMain builds its own; otherwise the
    // second round would meet the first one's window and list.
    ui::FormRuntime::Get().Reset();
  }
}

TEST_F(MainLfkGridTest, FocusedModeWithoutTheHookShowsTheMessageAndChangesNothing) {
  WriteMainSettings(1, false);
  MainWindow& main = LoadMain();
  // Row 1 is current from the fixture's file, so a click on row 2 that got through would show in
  // the row checked below.
  main.lfkGrid.onCellClick(2, 1, 1);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt,
            u"Please use the 'LFKs Floater' for Grid-based typing, when 'Enable typing in that application alone' "
            u"option has been chosen by you.\r\n\r\nTo use the 'LFKs Floater', kindly click on the 'Show LFKs "
            u"Floater' button, open (or revisit, if already opened) the application, say 'A', in which you want "
            u"to type focusedly.\r\n\r\nThereafter, check the 'Hook the Typing Window' option in the 'LFKs "
            u"Floater'. You can then proceed to focusedly type in 'A', seamlessly.");
  EXPECT_EQ(Choice().row, 1);
  EXPECT_FALSE(Choice().typingOn);
}

TEST_F(MainLfkGridTest, GlobalModeClickChoosesTheRowAndBothGridsShowIt) {
  MainWindow& main = LoadMain();
  // Loading left row 1 selected with typing off. One click is enough to move to row 3 and switch
  // typing on.
  main.lfkGrid.onCellClick(3, 2, 1);
  EXPECT_EQ(Choice().row, 3);
  EXPECT_TRUE(Choice().typingOn);
  EXPECT_TRUE(platform.keyboard);
  EXPECT_EQ(main.lfkGrid.EffectiveBackColor(3, 2), kGreenRow);
  EXPECT_EQ(Floater().lfkGrid.EffectiveBackColor(3, 2), kGreenRow);
  // The same row again: typing off, both grids show it switched off.
  main.lfkGrid.onCellClick(3, 2, 1);
  EXPECT_FALSE(Choice().typingOn);
  EXPECT_EQ(main.lfkGrid.EffectiveBackColor(3, 2), kPinkRow);
  EXPECT_EQ(Floater().lfkGrid.EffectiveBackColor(3, 2), kPinkRow);
}

TEST_F(MainLfkGridTest, MouseOverTheHelpColumnShowsItsAddress) {
  MainWindow& main = LoadMain();
  main.lfkGrid.UserMouseMove(3, 11, ui::MouseButton::None, 0, 0, 0);
  EXPECT_EQ(main.lfkGrid.ToolTipText(), MainWindow::LfkHelpPageUrl());
  EXPECT_NE(main.lfkGrid.MousePointer(), 0);
  // Leaving the help column must clear both the tip and the pointer, or they would stay over
  // ordinary cells.
  main.lfkGrid.UserMouseMove(3, 2, ui::MouseButton::None, 0, 0, 0);
  EXPECT_EQ(main.lfkGrid.ToolTipText(), u"");
  EXPECT_EQ(main.lfkGrid.MousePointer(), 0);
}

// ---------------------------------------------------------------- first activation

struct ActivationCase {
  int setting3;
  bool hidden;
  const char16_t* tool;  // "" none
};

class FirstActivation : public LfkGridsTest, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(FirstActivation, StartupScreenOrTool) {
  const ActivationCase& c = GetParam();
  SetPref(settings::kSettingStartupScreen, c.setting3);
  // "f" opens the fixed top tool of setting 1, "s" the tool selected in the combo.
  SetPref(settings::kSettingTopToolFixed, 9);
  MainWindow& main = LoadMain();
  // Writes the settings 1 to 21 as numbers, so those the test did not set count as the choice 0
  // and not as having no choice.
  ShowPrefsInSettingsWindow();
  // List positions count from 0 and tools from 1, so position 14 means tool 15, the one "s"
  // expects.
  main.cmbTopTools.SelectSilently(14);
  std::vector<int> opened;
  // Each handler keeps its own copy of i, since the loop variable is gone when the tool is opened.
  // It holds opened by reference, so it must be unregistered before this test returns.
  for (int i : {9, 15}) tools::Tools().Register(i, [&opened, i] { opened.push_back(i); });
  // The first activation makes the hotkey-digit map again from the list.
  ui::TheForm<LfkManager>().lfkGrid.SetTextMatrix(2, 10, u"");
  main.Show();
  main.PeerActivated();
  EXPECT_EQ(main.Visible(), !c.hidden);
  const std::u16string which(c.tool);
  EXPECT_EQ(opened, which == u"f" ? std::vector<int>{9} : which == u"s" ? std::vector<int>{15} : std::vector<int>{});
  // The digit led to row 2 after loading. The 0 proves that activation read the list again after
  // its text had been emptied.
  EXPECT_EQ(session().HotkeyDigits().rows[2], 0);
  // Later activations do nothing here.
  ui::TheForm<LfkManager>().lfkGrid.SetTextMatrix(2, 10, u"2");
  main.Show();
  // The window has to lose activation first, so that the next call counts as a new one.
  main.PeerDeactivated();
  main.PeerActivated();
  // The list holds the digit 2 again, yet the map still gives 0: the second activation did not
  // rebuild it.
  EXPECT_EQ(session().HotkeyDigits().rows[2], 0);
  for (int i : {9, 15}) tools::Tools().Unregister(i);
}

// The values 0, 4 and 5 hide the window. The fixed tool opens for 2 and 4, the combo's tool for 3
// and 5. A value outside the range, here 9, behaves like 1: the window stays and no tool opens.
INSTANTIATE_TEST_SUITE_P(Setting3, FirstActivation,
                         ::testing::Values(ActivationCase{0, true, u""}, ActivationCase{1, false, u""},
                                           ActivationCase{2, false, u"f"}, ActivationCase{3, false, u"s"},
                                           ActivationCase{4, true, u"f"}, ActivationCase{5, true, u"s"},
                                           ActivationCase{9, false, u""}));

// With the Settings window loaded, a start-up screen setting that has no choice at
// all (missing from the file) is not the choice 0: the window stays.
TEST_F(MainLfkGridTest, StartupScreenWithoutAChoiceKeepsTheWindow) {
  MainWindow& main = LoadMain();
  ui::TheForm<settings::SettingsWindow>();  // its files are not there: no choices
  main.Show();
  main.PeerActivated();
  EXPECT_TRUE(main.Visible());
}

TEST_F(MainLfkGridTest, FirstActivationShowsTheFloaterWhenItStartsWithTheProgram) {
  // The ninth value makes the floater start with the program. Loading alone must not show it yet;
  // it appears at the main window's first activation.
  files.Put(kFloaterFile, Utf16File(MarkedText({u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"1", u"1"})));
  MainWindow& main = LoadMain();
  EXPECT_FALSE(Floater().Visible());
  main.Show();
  main.PeerActivated();
  EXPECT_TRUE(Floater().Visible());
}

// The floater first opens in the work area's bottom left corner, away from the top
// of the windows that open at the top left (their menus and close boxes) and from
// Wine's tray window there; once the user has moved it, it opens where it was left.
struct FloaterPlaceCase {
  const char* name;
  // Form positions are in twips and the work area is in pixels, so this factor joins them: 1440
  // twips to the inch give 15 at 96 dpi and 10 at 144 dpi.
  int twipsPerPixel;
  int workWidthPixels, workHeightPixels;
};

class FloaterFirstPlace : public LfkGridsTest, public ::testing::WithParamInterface<FloaterPlaceCase> {};

TEST_P(FloaterFirstPlace, BottomLeftOfTheWorkAreaThenWhereTheUserLeftIt) {
  const FloaterPlaceCase& c = GetParam();
  ui::FixedScreenMetrics metrics;
  metrics.twipsPerPixel = c.twipsPerPixel;
  metrics.workAreaWidthPixels = c.workWidthPixels;
  metrics.workAreaHeightPixels = c.workHeightPixels;
  // The metrics must be in place before the forms are loaded and placed. They are a local object,
  // so the platform may not keep pointing to them after the test.
  ui::SetPlatform({&metrics});
  struct Restore {
    // Runs on every way out, a failed ASSERT included. Being declared after metrics, this object
    // is destroyed first, so the platform lets go of them while they still exist.
    ~Restore() { ui::SetPlatform({}); }
  } restore;
  files.Put(kFloaterFile, Utf16File(MarkedText({u"0", u"1", u"0", u"0", u"0", u"0", u"0", u"1", u"1", u"1"})));
  MainWindow& main = LoadMain();
  main.Show();
  main.PeerActivated();
  LfkFloater& floater = Floater();
  ASSERT_TRUE(floater.Visible());
  EXPECT_EQ(floater.Left(), 0);
  EXPECT_GT(floater.Width(), 0);
  // The bottom edge is compared, as the top depends on the floater's own height. For 1280x1024 at
  // 15 twips it lies at 15360, at 10 twips at 10240, and for a height of 728 at 10920.
  EXPECT_EQ(floater.Top() + floater.Height(), c.workHeightPixels * c.twipsPerPixel);

  // Stands for the user dragging the window, and the call after it for closing it. Closing only
  // hides the floater, so the same form can be shown again and still know its place.
  floater.PeerMoved(3000, 2000);
  floater.PeerCloseRequested();
  ASSERT_FALSE(floater.Visible());
  Service<FloaterAccess>::Get().ShowFloater();
  EXPECT_TRUE(floater.Visible());
  // A return to the corner would give a left edge of 0, so 3000 shows that the first placement is
  // not repeated.
  EXPECT_EQ(floater.Left(), 3000);
  EXPECT_EQ(floater.Top(), 2000);
}

INSTANTIATE_TEST_SUITE_P(Screens, FloaterFirstPlace,
                         ::testing::Values(FloaterPlaceCase{"dpi96_1280x1024", 15, 1280, 1024},
                                           FloaterPlaceCase{"dpi144_1280x1024", 10, 1280, 1024},
                                           FloaterPlaceCase{"dpi96_1366x728", 15, 1366, 728}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kovira::shell::testing
