// The icons, the tray menu and the notes against a recording system side.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "shared/data_folders.h"
#include "shared/testing/fake_files.h"
#include "shared/testing/fake_msgbox.h"
#include "shell/main_window.h"
#include "shell/close_dialog.h"
#include "shell/settings/settings_window.h"
#include "shell/tray_notes.h"
#include "testing/work_areas.h"
#include "shared/utf.h"
#include "tray_fakes.h"
#include "ui/desktop.h"
#include "ui/services.h"

namespace kovira::shell {
namespace {

// Runs the real ProgramTrayNotes and its windows against a recording platform. The ports read
// prefs anew at each call, so a test changes a setting by writing to the map, and the next click
// or note follows it.
class TrayNotesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::FormRuntime::Get().Reset();
    Typing() = TypingState{};
    typing.log = &log;
    // The count is asked first so that reading an absent setting gives 0 without adding it to the
    // map.
    ports.prefNumber = [this](int s) { return prefs.count(s) ? prefs[s] : 0; };
    // Turns the number into its digit, so 3 reads as '3' and an absent setting as '0'. This fits
    // values from 0 to 9 only.
    ports.prefFirstChar = [this](int s) { return static_cast<char16_t>(u'0' + (prefs.count(s) ? prefs[s] : 0)); };
    ports.hotkeyDigitOfRow = [](int) { return std::u16string(u"5"); };
  }
  void TearDown() override { ui::FormRuntime::Get().Reset(); }

  // Null while no note window is loaded, so a test must load or show a note before it uses the
  // result.
  TrayNoteWindow* Note() { return ui::FormRuntime::Get().IfLoaded<TrayNoteWindow>(); }
  // The Settings window's files as shipped, in the program folder C:\Kovira.
  void InstallShippedSettings() {
    SetProgramFolder(u"C:\\Kovira");
    for (const char* name :
         {"Settings.txt", "Settings-Headers.txt", "Settings-Prompts.txt", "Settings-Choices.txt", "Tools.txt"}) {
      // The shipped bytes are copied unchanged into the fake file system, so the program decodes
      // them itself. A change to the shipped files can therefore change the result of the tests
      // that call this.
      std::ifstream in(std::string(KOVIRA_DATA_DIR) + "/Verur Erirer Ivori/" + name, std::ios::binary);
      std::u16string path = u"C:\\Kovira\\Kuvo\\Verur Erirer Ivori\\";
      // Widening one char at a time is right only for plain ASCII names, which these are.
      for (const char* c = name; *c; ++c) path += static_cast<char16_t>(*c);
      files.Put(path, {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    }
  }
  TrayIconWindow& Tm() { return ui::TheForm<TrayIconWindow>(); }

  std::map<int, int> prefs{{15, 3}, {16, 0}};
  std::vector<std::u16string> log;
  testing::FakeTrayPlatform platform;
  ScopedService<TrayPlatform> usePlatform{platform};
  testing::RecordingTyping typing;
  ScopedService<TypingHost> useTyping{typing};
  testing::FakeTrayNotesPorts ports;
  ProgramTrayNotes notes{ports};
  ScopedService<TrayNotes> useNotes{notes};
  kovira::testing::FakeMessageBox boxes;
  ScopedService<MessageBoxService> useBoxes{boxes};
  kovira::testing::MemoryFileSystem files;
  ScopedService<FileSystem> useFiles{files};
};

// The note window is made once: a closed or timed-out note is hidden, and the next
// note shows the same window again (typing is never tied to the note's window).
TEST_F(TrayNotesTest, OneNoteWindowIsKeptAndHidden) {
  notes.LoadNoteWindow();
  TrayNoteWindow* first = Note();
  ASSERT_NE(first, nullptr);
  notes.ShowNote(1);
  EXPECT_TRUE(first->Shown());
  // The tick is fired by hand, so the test does not wait for the note's time to run out.
  Tm().tmrNote.Tick();
  EXPECT_TRUE(first->Loaded());
  EXPECT_FALSE(first->Shown());
  notes.ShowNote(3);
  first->Unload(ui::UnloadReason::User);  // the user closes it
  EXPECT_TRUE(first->Loaded());
  EXPECT_FALSE(first->Shown());
  notes.ShowTypingOnNote(1);
  EXPECT_EQ(Note(), first);
  // One entry for each step above: the first note, its timeout, the second note, the user's close
  // and the typing note. Loading the window in advance adds none.
  const std::vector<std::u16string> expected = {u"show note", u"hide note", u"show note", u"hide note", u"show note"};
  EXPECT_EQ(platform.calls, expected);
}

// In the work area's bottom right corner, wherever the taskbar stands.
TEST_F(TrayNotesTest, NoteShowsInTheCornerWithoutTakingTheFocus) {
  for (const kovira::testing::WorkAreaCase& c : kovira::testing::kTaskbarSides) {
    SCOPED_TRACE(c.taskbar);
    // Replaces the work area until the end of this pass, so the note must be placed by the area in
    // force when it is shown.
    const kovira::testing::ScopedWorkArea area(c);
    platform.shown.clear();
    notes.ShowNote(2);
    ASSERT_EQ(platform.shown.size(), 1u);
    const auto& placed = platform.shown[0];
    TrayNoteWindow& note = *Note();
    EXPECT_EQ(placed.width, note.Width() / 15);
    EXPECT_EQ(placed.height, note.Height() / 15);
    // The form's measures are fifteen to one of the platform's. A note 3000 wide is placed 200
    // wide, and in an area starting at 0 and 1920 wide its left edge is at 1720. Adding c.left
    // matters when the area does not start at 0.
    EXPECT_EQ(placed.x, c.left + c.width - note.Width() / 15);
    EXPECT_EQ(placed.y, c.top + c.height - note.Height() / 15);
    EXPECT_FALSE(note.Visible()) << "shown through the form's own Show, it would take the focus";
  }
}

TEST_F(TrayNotesTest, NoteCountRestartsWithEveryNote) {
  prefs[settings::kSettingNoteSeconds] = 4;
  notes.ShowNote(1);
  ui::Timer& timer = Tm().tmrNote;
  EXPECT_TRUE(timer.Running());
  // The setting is in seconds and the timer in milliseconds, so 4 gives 4000.
  EXPECT_EQ(timer.Interval(), 4000);
  notes.ShowTypingOnNote(1);
  EXPECT_TRUE(timer.Running());
  timer.Tick();
  EXPECT_FALSE(timer.Running()) << "one close per count";
  EXPECT_FALSE(Note()->Shown());
  // "Closes at once" still closes.
  prefs[settings::kSettingNoteSeconds] = 0;
  notes.ShowNote(1);
  EXPECT_TRUE(timer.Running());
  // With the setting at 0 the timer must still run on a positive interval, as it is the tick that
  // hides the note. The exact length is left open.
  EXPECT_GT(timer.Interval(), 0);
}

TEST_F(TrayNotesTest, NoNoteWhileExiting) {
  // The flag alone must hold the notes back; the main window is neither shown nor closed here.
  ui::FormRuntime::Get().Instance<MainWindow>().Exiting = true;
  notes.ShowNote(1);
  notes.ShowNote(3);
  EXPECT_TRUE(platform.shown.empty());
}

TEST_F(TrayNotesTest, NoteTextHasItsLeadingGapAndHighlight) {
  typing.UseLfk(u"Tamil-Unicode-TamilNet99");
  notes.ShowNote(3);
  const ui::RichTextBox& rtb = Note()->rtbNote;
  // The blank line at the top is added by the window and is no part of the note's own text, so it
  // is put before the expected text here.
  EXPECT_EQ(rtb.Text(), u"\r\n" + NoteForKind(3, typing.lfk).text);
  EXPECT_NE(rtb.Rtf().find("\\highlight1"), std::string::npos);
  // The smiley survives as its surrogate pair.
  EXPECT_NE(rtb.Rtf().find("\\u-10179?\\u-8638?"), std::string::npos);
}

TEST_F(TrayNotesTest, SoundOfTheSettingPlaysWithEachNote) {
  prefs[settings::kSettingNotifierSound] = 1;
  // Three arbitrary bytes are enough for the file to exist, since the fake platform only records
  // the path and never opens it.
  files.Put(kWindowsNotifySound, {1, 2, 3});
  notes.ShowNote(1);
  notes.ShowTypingOnNote(1);
  EXPECT_EQ(platform.played, (std::vector<std::u16string>{kWindowsNotifySound, kWindowsNotifySound}));
  prefs[settings::kSettingNotifierSound] = 0;
  notes.ShowNote(1);
  // Still the two sounds from before: with the setting at 0 the third note is silent.
  EXPECT_EQ(platform.played.size(), 2u);
}

TEST_F(TrayNotesTest, IndicatorIconTipAndRemoval) {
  typing.Choice().SetMode(kTypingInAllApplications);
  typing.UseLfk(u"Tamil-Unicode-PhoneticTransliteration");
  notes.AddIndicatorIcon({u"imgTamGlobal", -1});
  // Adding the icon gives it a fixed tip. The mode, the hotkey and the LFK appear only after
  // UpdateIndicatorTip, which is why the two are checked apart.
  EXPECT_EQ(platform.tips[TrayPlatform::Icon::Indicator], u"Indian Language Indicator");
  EXPECT_EQ(platform.pictures[TrayPlatform::Icon::Indicator], u"imgTamGlobal");
  notes.UpdateIndicatorTip();
  EXPECT_EQ(platform.tips[TrayPlatform::Icon::Indicator],
            u"All windows hooked, Globally\r\n\r\nHotkey: 5\r\n\r\nLFK: Tamil-Unicode-PhoneticTransliteration");
  notes.RemoveIndicatorIcon();
  notes.RemoveIndicatorIcon();  // a second removal asks nothing of the system
  const std::vector<std::u16string> expected = {u"add indicator", u"tip", u"remove indicator"};
  EXPECT_EQ(platform.calls, expected);
}

TEST_F(TrayNotesTest, TrayMenuCaptionsInOrder) {
  std::vector<std::u16string> captions;
  // Separators are children too, with "-" as their caption, so the comparison fixes the grouping
  // as well as the order.
  for (ui::MenuItem* item : Tm().mnuTools.Children()) captions.push_back(item->Caption());
  const std::vector<std::u16string> expected = {u"Tamil Fonts Converter",
                                                u"Sanskrit Tamil Colorizer",
                                                u"-",
                                                u"Diz Izozoravuruzid ",
                                                u"Veri Redovozevidizo",
                                                u"Reverse Transliterator",
                                                u"Devi Vevodu Rovezedozudiri",
                                                u"-",
                                                u"Fonts Viewer",
                                                u"Ravid Oredi Deruvi",
                                                u"Fonts and Styles Info",
                                                u"Unicode Fonts Viewer",
                                                u"All Unicode Characters Viewer",
                                                u"-",
                                                u"URL Normalizer",
                                                u"Technical",
                                                u"-",
                                                u"Close this menu",
                                                u"Hide / Show",
                                                u"-",
                                                u"About",
                                                u"Settings",
                                                u"-",
                                                u"Start/Stop Global Typing",
                                                u"-",
                                                u"Exit"};
  EXPECT_EQ(captions, expected);
  EXPECT_EQ(Tm().Caption(), u"Kovira++ System Tray");
}

TEST_F(TrayNotesTest, ClicksFollowSettingNine) {
  MainWindow& main = ui::FormRuntime::Get().Instance<MainWindow>();
  main.optHookingType2.SetValue(true);
  main.Show();
  typing.UseLfk(u"Tamil-Unicode-PhoneticTransliteration");
  boxes.shown.clear();  // what the load reported of the missing settings
  // At 0 the left button shows or hides the window and the middle one switches typing; at 1 the
  // two change places. The same two messages are sent under both settings to show the swap.
  prefs[settings::kSettingTrayIconSingleClick] = 0;
  Tm().IconMessage(kTrayLeftButtonUp);
  EXPECT_FALSE(main.Visible());
  Tm().IconMessage(kTrayMiddleButtonDown);
  EXPECT_EQ(log, std::vector<std::u16string>{u"typing on"});
  prefs[settings::kSettingTrayIconSingleClick] = 1;
  Tm().IconMessage(kTrayMiddleButtonDown);
  EXPECT_TRUE(main.Visible());
  Tm().IconMessage(kTrayLeftButtonUp);
  EXPECT_EQ(log, (std::vector<std::u16string>{u"typing on", u"typing off"}));
  // Typing in one application alone: the message, no toggle.
  main.optHookingType1.SetValue(true);
  // The left click would switch typing under setting 1, but with the other hooking option chosen
  // it must only explain itself: the log stays at two entries and one box appears.
  Tm().IconMessage(kTrayLeftButtonUp);
  EXPECT_EQ(log.size(), 2u);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt,
            u"If you wish to utilise this facility, then you need to necessarily select the "
            u"option 'Enable typing in all applications'");
}

// A minimised main window (hooking an application minimises it) is out of sight as a
// hidden one is: the show/hide click of either setting brings it back restored, and
// the next one hides it.
TEST_F(TrayNotesTest, ShowHideClickRestoresAMinimisedMainWindow) {
  MainWindow& main = ui::FormRuntime::Get().Instance<MainWindow>();
  // Each row pairs a click setting with a button that shows or hides under it. Setting 2 gives
  // that job to both buttons, and the middle one is tried here.
  const struct {
    int setting;
    int message;
  } clicks[] = {{0, kTrayLeftButtonUp}, {1, kTrayMiddleButtonDown}, {2, kTrayMiddleButtonDown}};
  for (const auto& click : clicks) {
    SCOPED_TRACE(click.setting);
    prefs[settings::kSettingTrayIconSingleClick] = click.setting;
    // Each case from a shown window, whatever the case before it left.
    main.Show();
    main.SetState(ui::WindowState::Normal);
    ASSERT_TRUE(main.Visible());
    main.SetState(ui::WindowState::Minimized);
    // Three clicks in turn: the first restores the minimised window, the second hides it and the
    // third shows it again. A check of visibility alone would hide the minimised window at the
    // first click.
    Tm().IconMessage(click.message);
    EXPECT_TRUE(main.Visible());
    EXPECT_EQ(main.State(), ui::WindowState::Normal);
    Tm().IconMessage(click.message);
    EXPECT_FALSE(main.Visible());
    Tm().IconMessage(click.message);
    EXPECT_TRUE(main.Visible());
    EXPECT_EQ(main.State(), ui::WindowState::Normal);
  }
  // Minimised while hidden: shown restored too.
  main.Hide();
  // Minimised only after hiding, so the menu item has two things to undo: it must show the window
  // and also restore its state.
  main.SetState(ui::WindowState::Minimized);
  Tm().mniTrayHide.Click();
  EXPECT_TRUE(main.Visible());
  EXPECT_EQ(main.State(), ui::WindowState::Normal);
  EXPECT_TRUE(log.empty()) << "a show/hide click switched typing";
}

// The main icon's tip tells what the clicks do under the shipped click setting, and
// follows a pick of another one in the Settings window as soon as it is stored, as the
// clicks do; the program's own settings reading, from the shipped settings files.
TEST_F(TrayNotesTest, MainIconTipFollowsTheClickSettingPicked) {
  InstallShippedSettings();
  SettingsAndLfkList programSettings;
  ProgramTrayNotes programNotes{programSettings};
  // Puts these notes in the place of the fixture's, so that the tray window's clicks and the
  // Settings window both reach the ones that read the shipped settings.
  ScopedService<TrayNotes> useProgramNotes{programNotes};
  MainWindow& main = ui::FormRuntime::Get().Instance<MainWindow>();
  main.optHookingType2.SetValue(true);
  main.Show();
  typing.UseLfk(u"Tamil-Unicode-PhoneticTransliteration");
  boxes.shown.clear();
  programNotes.AddMainTrayIcon();
  // The tip is chosen by the first character of the stored choice. The comparison expects the
  // shipped setting to be choice 0, so shipping another default would fail it.
  const std::u16string shipped = MainIconTip(u'0');
  EXPECT_EQ(platform.tips[TrayPlatform::Icon::Main], shipped);

  ui::Grid& grid = ui::TheForm<settings::SettingsWindow>().settingsGrid;
  // Goes through the grid as a user would, by opening the list and committing a choice, so that
  // whatever follows a real pick follows here too. A failed ASSERT leaves only this lambda, and
  // the test itself goes on.
  const auto pick = [&grid](std::u16string_view choice) {
    ASSERT_TRUE(grid.UserOpenDropDown(settings::kSettingTrayIconSingleClick, 1));
    grid.UserCommitEdit(std::u16string(choice));
  };
  pick(u"1  Left click starts or stops typing, middle click shows or hides");
  EXPECT_EQ(platform.tips[TrayPlatform::Icon::Main],
            u"God's own apps - Kovira free apps\r\n\r\nLeft click - Start/Stop global typing\r\n"
            u"Right click - Menu\r\nMiddle click - Hide/Show screen");
  // The clicks do what the tip now says.
  const bool shownBefore = main.Visible();
  Tm().IconMessage(kTrayMiddleButtonDown);
  EXPECT_NE(main.Visible(), shownBefore) << "the middle click did not show or hide the main window";
  Tm().IconMessage(kTrayLeftButtonUp);
  EXPECT_EQ(log, std::vector<std::u16string>{u"typing on"});

  pick(u"2  Left and middle click show or hide");
  EXPECT_EQ(platform.tips[TrayPlatform::Icon::Main], MainIconTip(u'2'));
  pick(u"0  Left click shows or hides, middle click starts or stops typing");
  EXPECT_EQ(platform.tips[TrayPlatform::Icon::Main], shipped);
  // The prompt is streamed only when the check fails, and then there is at least one box, so
  // front() has something to return.
  EXPECT_TRUE(boxes.shown.empty()) << Utf16ToUtf8(boxes.shown.front().prompt);

  // Gone with the icon: a later pick asks nothing of the tray.
  programNotes.RemoveMainTrayIcon();
  // Cleared after the removal, which is itself recorded, so any call left at the end could only
  // come from the pick.
  platform.calls.clear();
  pick(u"1  Left click starts or stops typing, middle click shows or hides");
  EXPECT_TRUE(platform.calls.empty());
}

TEST_F(TrayNotesTest, DoubleClickOpensTheToolThroughTheMainMenu) {
  MainWindow& main = ui::FormRuntime::Get().Instance<MainWindow>();
  std::vector<int> opened;
  // Listens on the main menu's own items, so a number is recorded only if the tray goes through
  // that menu. The index is captured by value, since each handler runs after the loop has ended.
  for (int i = 1; i <= 15; ++i) main.ToolsItem(i).onClick.Connect([&opened, i] { opened.push_back(i); });
  prefs[settings::kSettingTrayIconDoubleClick] = 1;
  prefs[settings::kSettingTopToolFixed] = 6;
  Tm().IconMessage(kTrayLeftDoubleClick);
  // With 0 as the fixed tool, the double click must open nothing.
  prefs[settings::kSettingTopToolFixed] = 0;
  Tm().IconMessage(kTrayLeftDoubleClick);
  Tm().mniTools[8]->Click();  // "Fonts Viewer" of the tray menu
  // The first double click opens tool 6 and the second adds nothing. The tray's tools count from 0
  // and the main menu's from 1, so entry 8 there arrives as 9.
  EXPECT_EQ(opened, (std::vector<int>{6, 9}));
}

TEST_F(TrayNotesTest, ClicksDoNothingWhileTheCloseDialogIsOpen) {
  MainWindow& main = ui::FormRuntime::Get().Instance<MainWindow>();
  main.Show();
  ui::TheForm<CloseDialog>().Show();
  Tm().IconMessage(kTrayLeftButtonUp);
  // Under click setting 0 this left click would have hidden the window; the open dialog must block
  // it.
  EXPECT_TRUE(main.Visible());
  Tm().mniExit.Click();
  EXPECT_FALSE(main.ExitRequested);
}

// A desktop whose scheme the user chose: its highlight is not the default one.
class SchemedDesktop final : public ui::Desktop {
 public:
  ui::Colour SystemColourOf(ui::SystemColour role) const override {
    // Only the highlight differs from the defaults, so a row painted in the default highlight
    // colour fails, while every other role looks as usual.
    return role == ui::SystemColour::Highlight ? highlight : ui::DefaultSystemColour(role);
  }
  void SetWaitPointer(bool) override {}
  ui::Colour highlight = ui::Rgb(128, 0, 64);
};

// "OPTIONS" opens the Settings window at the notes' setting with that row, from its
// choice column on, painted as selected in the system's highlight colour; the grid
// paints single cells again afterwards.
TEST_F(TrayNotesTest, OptionsPaintsTheNotesSettingRow) {
  // Installed before the Settings window is first asked for, so the painting finds this highlight.
  SchemedDesktop desktop;
  ScopedService<ui::Desktop> useDesktop{desktop};
  InstallShippedSettings();
  notes.LoadNoteWindow();
  Note()->cmdOptions.Click();
  auto& settings = ui::TheForm<settings::SettingsWindow>();
  const ui::Grid& grid = settings.settingsGrid;
  // Row 13 is read below, so the test stops here if the shipped settings did not fill the grid
  // that far.
  ASSERT_GT(grid.Rows(), 13);
  EXPECT_EQ(grid.Row(), 13);
  EXPECT_EQ(grid.Col(), 1);
  for (int col = 0; col < grid.Cols(); ++col) {
    // Column 0 must stay unpainted. Row 12 serves as the example of an untouched row, so the test
    // need not know the grid's ordinary colours.
    const bool painted = col >= 1;
    EXPECT_EQ(grid.CellBackColor(13, col), painted ? std::optional(desktop.highlight) : grid.CellBackColor(12, col))
        << col;
    EXPECT_EQ(grid.CellForeColor(13, col),
              painted ? std::optional(ui::Rgb(255, 255, 255)) : grid.CellForeColor(12, col))
        << col;
  }
  // The style must be put back after the row is painted, or a later change to one cell's colour
  // could spread over a whole selection.
  EXPECT_EQ(grid.FillStyleMode(), ui::FillStyle::Single);
  EXPECT_TRUE(boxes.shown.empty()) << Utf16ToUtf8(boxes.shown.front().prompt);
}

}  // namespace
}  // namespace kovira::shell
