// Choosing LFKs and switching typing on and off, against fake hooks, engine,
// focus and floater.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/testing/fake_msgbox.h"
#include "shell/lfk_switching.h"
#include "shell/typing_state.h"

namespace kovira::shell {
namespace {

// Drives an LfkSwitching through recording fakes: FakePorts plays the hooks, engine, focus and
// floater, and FakeTray the notes and the indicator. A test puts the floater and typing into a
// starting state with Current, calls a switch, start, stop or toggle, and reads the result from
// the fakes' fields and logs and from the public fields of the switch. Control also runs
// backwards, since ClickFloater calls into the same LfkSwitching; the two objects refer to each
// other and SetUp has to join them before a test acts. The pause flag in Typing() lives outside
// the fixture, so it is zeroed before and after each test.
const std::u16string kBuiltIn = u"Tamil-Unicode-PhoneticTransliteration";
const std::u16string kXml = u"Hindi-Unicode-Inscript";
const std::u16string kDataFile = u"Tamil-TSCII-PhoneticTransliteration";

class FakeTray final : public TrayNotes {
 public:
  std::vector<std::u16string> log;
  IndicatorPicture picture;
  void AddIndicatorIcon(const IndicatorPicture& p) override {
    picture = p;
    log.push_back(u"AddIcon");
  }
  void RemoveIndicatorIcon() override { log.push_back(u"RemoveIcon"); }
  void UpdateIndicatorTip() override { log.push_back(u"Tip"); }
  void ShowTypingOnNote(int) override { log.push_back(u"OnNote"); }
  // The kind is turned into one character, so 3 is logged as "Note3"; only kinds 0 to 9 give a
  // readable digit.
  void ShowNote(int kind) override { log.push_back(u"Note" + std::u16string(1, char16_t(u'0' + kind))); }
  void StopNotifierSound() override {}
  ui::WindowHandle NoteWindow() const override { return {}; }
};

// The hooks, the engine and the floater as the switch sees them. The floater's
// click makes the row's LFK current, as the real row selection does.
class FakePorts final : public SwitchingPorts {
 public:
  // ClickFloater uses this pointer without a check, so it must be set before any switch; the
  // fixture's SetUp does it.
  LfkSwitching* switching = nullptr;
  std::vector<std::u16string> log;
  // One row for each way of loading: row 1 built in, row 2 from XML, row 3 from a data file. Row 0
  // is left out on purpose of the "nothing chosen" test.
  std::map<int, std::u16string> rows{{1, kBuiltIn}, {2, kXml}, {3, kDataFile}};
  int hookingType = 2;
  bool typingOn = false;
  bool hookedElsewhere = false;
  bool managerInFront = false;
  bool exiting = false;
  std::map<int, int> prefs;
  bool rowJustSelected = false;
  int floaterRow = 0;
  int script = 0;
  std::u16string caption;
  bool throwOnSave = false;
  // When false, a click only selects the row. When true, a click made outside a running switch
  // goes on into SwitchLfk, which the menu toggle tests rely on.
  bool clickSwitches = false;
  // What the switch saw while it clicked the floater.
  bool selectingDuringClick = false;

  int HookingType() const override { return hookingType; }
  bool Exiting() const override { return exiting; }
  // A setting the test has not put into prefs reads as 0.
  int PrefNumber(int setting) const override {
    auto it = prefs.find(setting);
    return it == prefs.end() ? 0 : it->second;
  }
  bool TypingOn() const override { return typingOn; }
  // typingOn follows these two calls alone: this one raises it and RemoveKeyboardHook lowers it.
  // The mouse and hotkey hooks are logged without touching it.
  void InstallTypingHooks() override {
    typingOn = true;
    log.push_back(u"InstallTypingHooks");
  }
  void RemoveKeyboardHook() override {
    typingOn = false;
    log.push_back(u"RemoveKeyboardHook");
  }
  void RemoveMouseHook() override { log.push_back(u"RemoveMouseHook"); }
  void InstallHotkeyHook() override { log.push_back(u"InstallHotkeyHook"); }
  void RemoveHotkeyHook() override { log.push_back(u"RemoveHotkeyHook"); }
  void RememberTargetWindow() override { log.push_back(u"RememberTarget"); }
  // This call leaves no log entry, so tests that compare the whole log neither demand nor forbid
  // it. Its use here is to fail in the middle of a switch.
  void SaveForegroundAndFocus() override {
    if (throwOnSave) throw std::runtime_error("no window");
  }
  bool HookedAndFocusElsewhere() const override { return hookedElsewhere; }
  bool LfkManagerInFront() const override { return managerInFront; }
  void SelectBuiltIn(std::u16string_view name) override { log.push_back(u"BuiltIn " + std::u16string(name)); }
  void SelectDataFile(std::u16string_view name) override { log.push_back(u"DataFile " + std::u16string(name)); }
  void SelectScript(std::u16string_view name, int s) override {
    script = s;
    log.push_back(u"Script " + std::u16string(name));
  }
  void LoadLfkXml(std::u16string_view name) override { log.push_back(u"Xml " + std::u16string(name)); }
  void ResetEngine() override { log.push_back(u"ResetEngine"); }
  int ScriptIndex() const override { return script; }
  // Only row 2 has a nonzero index, so a script of 1 can be told from the starting value 0.
  int LfkLanguageIndex(int row) const override { return row == 2 ? 1 : 0; }
  bool FloaterRowJustSelected() const override { return rowJustSelected; }
  void SetFloaterRowJustSelected(bool value) override { rowJustSelected = value; }
  int FloaterCurrentRow() const override { return floaterRow; }
  // Row and column are logged as single digits, for example "Click 2,5". The selecting flag is
  // sampled before anything changes, and an unknown row returns right after the log entry, leaving
  // the current LFK and the row mark as they were.
  void ClickFloater(int row, int col) override {
    log.push_back(u"Click " + std::u16string(1, char16_t(u'0' + row)) + u"," + std::u16string(1, char16_t(u'0' + col)));
    selectingDuringClick = switching->FloaterSelectingRow;
    if (!rows.count(row)) return;
    switching->MakeLfkCurrent(rows[row]);
    // The mark must be up before the click goes on to SwitchLfk(row, false): that call takes it as
    // proof that the row is already selected. Without it the switch would click the floater a
    // second time.
    rowJustSelected = true;
    floaterRow = row;
    // A click of the user's (not the switch's own) goes on to the switch.
    if (clickSwitches && !switching->FloaterSelectingRow) switching->SwitchLfk(row, false);
  }
  void SetStartStopCaption(std::u16string_view c) override { caption = c; }
};

class LfkSwitchingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ports.switching = &switching;
    Typing().HookedTypingPaused = 0;
  }
  void TearDown() override { Typing().HookedTypingPaused = 0; }
  // The floater has row as the current one, typing as given.
  void Current(int row, bool on) {
    // The fields are written directly, not through MakeLfkCurrent or a click, so the log is still
    // empty when the test's own action begins.
    switching.CurrentLfkName = ports.rows[row];
    ports.floaterRow = row;
    ports.typingOn = on;
  }
  // Compares whole entries and ignores their order and number; tests that care about those compare
  // the log itself.
  bool Logged(std::u16string_view entry) const {
    for (const auto& e : ports.log) {
      if (e == entry) return true;
    }
    return false;
  }

  // The order of these members matters. The switch takes a reference to ports, and each scoped
  // service refers to the fake declared just above it, so the fakes are built first and destroyed
  // last.
  FakePorts ports;
  LfkSwitching switching{ports};
  FakeTray tray;
  ScopedService<TrayNotes> useTray{tray};
  testing::FakeMessageBox boxes;
  ScopedService<MessageBoxService> useBoxes{boxes};
};

// ---------------------------------------------------------------- decision table

struct SwitchCase {
  const char* what;
  int hookingType;
  bool typingOn;
  int currentRow;  // the floater's current LFK before the switch
  int row;         // the row chosen
  bool hookedElsewhere;
  bool typingOnAfter;
  bool stopped;  // went through the typing-off path
  bool hooksIn;  // the typing hooks were put in by the switch
  bool loaded;   // an LFK was loaded
};

class SwitchDecision : public LfkSwitchingTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchDecision, FollowsTheTable) {
  const SwitchCase& c = GetParam();
  ports.hookingType = c.hookingType;
  ports.hookedElsewhere = c.hookedElsewhere;
  Current(c.currentRow, c.typingOn);
  // With true the switch clicks the floater itself, and the fake's click makes c.row current. Take
  // "global, on, another LFK": typing is on with row 1, row 2 is chosen, typing stays on, no
  // typing hook is put in or removed, and the log gains the script entry of row 2.
  switching.SwitchLfk(c.row, true);
  EXPECT_EQ(ports.typingOn, c.typingOnAfter) << c.what;
  EXPECT_EQ(Logged(u"RemoveKeyboardHook"), c.stopped) << c.what;
  EXPECT_EQ(Logged(u"InstallTypingHooks"), c.hooksIn) << c.what;
  // Each row leaves its own kind of entry: "BuiltIn" for row 1, "Script" for row 2 and "DataFile"
  // for row 3. One of them is enough to count as loaded.
  const bool loaded = Logged(u"BuiltIn " + kBuiltIn) || Logged(u"Script " + kXml) || Logged(u"DataFile " + kDataFile);
  EXPECT_EQ(loaded, c.loaded) << c.what;
  // The chosen row stays current even when the switch turned typing off.
  EXPECT_EQ(switching.CurrentLfkName, ports.rows[c.row]) << c.what;
  EXPECT_FALSE(switching.SwitchingLfk);
  EXPECT_FALSE(switching.FloaterSelectingRow);
}

// Choosing the current row again while typing is on turns it off. The exception is mode 1 with the
// focus outside the hooked application: there the row is loaded again and typing stays on, with no
// hook put in or taken out.
INSTANTIATE_TEST_SUITE_P(
    Table, SwitchDecision,
    ::testing::Values(SwitchCase{"global, off, an LFK", 2, false, 1, 2, false, true, false, true, true},
                      SwitchCase{"global, off, the same LFK", 2, false, 1, 1, false, true, false, true, true},
                      SwitchCase{"global, on, the same LFK", 2, true, 1, 1, false, false, true, false, false},
                      SwitchCase{"global, on, another LFK", 2, true, 1, 2, false, true, false, false, true},
                      SwitchCase{"focused, off", 1, false, 1, 1, false, true, false, true, true},
                      SwitchCase{"focused, on, the same LFK in the hooked application", 1, true, 1, 1, false, false,
                                 true, false, false},
                      SwitchCase{"focused, on, another LFK", 1, true, 1, 3, false, true, false, false, true},
                      SwitchCase{"focused, on, the same LFK, focus elsewhere", 1, true, 1, 1, true, true, false, false,
                                 true},
                      SwitchCase{"focused, off, focus elsewhere", 1, false, 2, 2, true, true, false, true, true}));

TEST_F(LfkSwitchingTest, SameLfkWithFocusElsewhereClearsThePause) {
  ports.hookingType = 1;
  ports.hookedElsewhere = true;
  Typing().HookedTypingPaused = 1;
  Current(1, true);
  switching.SwitchLfk(1, true);
  EXPECT_EQ(Typing().HookedTypingPaused, 0);
  EXPECT_TRUE(ports.typingOn);
}

TEST_F(LfkSwitchingTest, FloaterThatJustSelectedIsNotClickedAgain) {
  Current(1, false);
  // The floater's own click has made row 2 current already.
  switching.MakeLfkCurrent(kXml);
  // The mark is good for one switch. It has to be down afterwards, or a later switch would skip a
  // click that it needs.
  ports.rowJustSelected = true;
  switching.SwitchLfk(2, false);
  EXPECT_FALSE(Logged(u"Click 2,5"));
  EXPECT_FALSE(ports.rowJustSelected);
  EXPECT_TRUE(ports.typingOn);
}

TEST_F(LfkSwitchingTest, HotkeyClicksTheFloaterEvenAfterItsOwnSelection) {
  Current(1, true);
  ports.rowJustSelected = true;  // left over from an earlier selection
  switching.SwitchLfk(2, true);
  EXPECT_TRUE(Logged(u"Click 2,5"));
  // The flag has to be up during the click, so that the floater can tell the switch's own click
  // from a user's, and down again once the switch returns.
  EXPECT_TRUE(ports.selectingDuringClick);
  EXPECT_FALSE(switching.FloaterSelectingRow);
  EXPECT_EQ(switching.CurrentLfkName, kXml);
  // The name that Current put in place moves to PreviousLfkName when the click makes row 2
  // current.
  EXPECT_EQ(switching.PreviousLfkName, kBuiltIn);
}

// The exception from SaveForegroundAndFocus must not leave SwitchLfk. It ends as a single message
// box, with both busy flags lowered.
TEST_F(LfkSwitchingTest, BusyFlagClearedAndReportedWhenTheSwitchFails) {
  ports.throwOnSave = true;
  switching.SwitchLfk(2, true);
  EXPECT_FALSE(switching.SwitchingLfk);
  EXPECT_FALSE(switching.FloaterSelectingRow);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find(u"'BB - pks'"), std::u16string::npos);
}

TEST_F(LfkSwitchingTest, NoRowChosenYetLeavesTypingAsItIs) {
  switching.SwitchLfk(0, true);
  EXPECT_FALSE(ports.typingOn);
  // The fake knows no row 0, so its click selects nothing. Comparing the whole log shows that no
  // hook was installed and no engine call followed the click.
  EXPECT_EQ(ports.log, std::vector<std::u16string>{u"Click 0,5"});
  EXPECT_FALSE(switching.SwitchingLfk);
}

// ---------------------------------------------------------------- loading

// The keys typed right after a switch must meet the new keymap: its script is
// chosen and its file loaded before the switch returns.
TEST_F(LfkSwitchingTest, XmlLfkIsLoadedBeforeTheSwitchReturns) {
  Current(1, false);
  switching.SwitchLfk(2, true);
  // The fake stores a script only in SelectScript, so the value 1 proves that the call was made
  // with the index of row 2.
  EXPECT_EQ(ports.script, 1);
  EXPECT_TRUE(Logged(u"Xml " + kXml));
}

TEST_F(LfkSwitchingTest, StartGlobalTypingLoadsXmlAtOnce) {
  Current(2, false);
  // No row is passed here; the LFK to load comes from the state that Current set up.
  switching.StartGlobalTyping();
  EXPECT_TRUE(Logged(u"Xml " + kXml));
  EXPECT_TRUE(ports.typingOn);
}

TEST_F(LfkSwitchingTest, DataFileLfkSetsTheKind) {
  Current(1, false);
  switching.SwitchLfk(3, true);
  EXPECT_EQ(switching.LoadedKind, EngineKind::kTamilDataFile);
  EXPECT_TRUE(Logged(u"DataFile " + kDataFile));
  // Going back to a built-in LFK must move the kind away from the data file one, which would
  // otherwise outlive its LFK.
  switching.SwitchLfk(1, true);
  EXPECT_NE(switching.LoadedKind, EngineKind::kTamilDataFile);
}

TEST_F(LfkSwitchingTest, StartWhileTypingIsOnOnlyTakesTheHotkeyWatchOut) {
  Current(1, true);
  switching.StartGlobalTyping();
  // The exact log rules out a second set of typing hooks and a reload of the LFK.
  EXPECT_EQ(ports.log, std::vector<std::u16string>{u"RemoveHotkeyHook"});
}

TEST_F(LfkSwitchingTest, StopAtTheExitLeavesTheHotkeyWatchOut) {
  Current(1, true);
  ports.exiting = true;
  switching.StopGlobalTyping();
  EXPECT_FALSE(ports.typingOn);
  EXPECT_FALSE(Logged(u"InstallHotkeyHook"));
  EXPECT_EQ(ports.caption, kStartGlobalTypingCaption);
}

// ---------------------------------------------------------------- notes and indicator

struct NoteCase {
  int hookingType;
  // Setting 13 counts in mode 2 and setting 14 in mode 1. The value 1 asks for the note at
  // switching on, 2 for the one at switching off, 3 for both and 0 for none. So {2, 0, 3} shows
  // nothing, because the 3 belongs to the other mode, and a manager in front silences both notes.
  int setting13;
  int setting14;
  bool managerInFront;
  bool onNote;
  bool offNote;
};

class TypingNotes : public LfkSwitchingTest, public ::testing::WithParamInterface<NoteCase> {};

TEST_P(TypingNotes, FollowTheModesSetting) {
  const NoteCase& c = GetParam();
  ports.hookingType = c.hookingType;
  ports.prefs = {{settings::kSettingNotesAllApps, c.setting13}, {settings::kSettingNotesOneApp, c.setting14}};
  ports.managerInFront = c.managerInFront;
  Current(1, false);
  switching.SwitchLfk(1, true);  // on
  switching.SwitchLfk(1, true);  // the same again: off
  // The log covers both switches, so one look at the end tells which of the two notes appeared.
  auto has = [&](std::u16string_view e) { return std::find(tray.log.begin(), tray.log.end(), e) != tray.log.end(); };
  EXPECT_EQ(has(u"OnNote"), c.onNote);
  EXPECT_EQ(has(u"Note3"), c.offNote);
}

INSTANTIATE_TEST_SUITE_P(Table, TypingNotes,
                         ::testing::Values(NoteCase{2, 0, 3, false, false, false},
                                           NoteCase{2, 1, 0, false, true, false}, NoteCase{2, 2, 0, false, false, true},
                                           NoteCase{2, 3, 0, false, true, true}, NoteCase{2, 3, 0, true, false, false},
                                           NoteCase{1, 0, 1, false, true, false}, NoteCase{1, 3, 2, false, false, true},
                                           NoteCase{1, 0, 3, true, false, false}));

TEST_F(LfkSwitchingTest, TypingOnStateShowsTheIndicatorAndTheCaption) {
  Current(1, false);
  switching.SwitchLfk(2, true);
  EXPECT_EQ(tray.picture.image, u"imgIndics");
  // The picture index is the script index of row 2.
  EXPECT_EQ(tray.picture.index, 1);
  EXPECT_EQ(ports.caption, kStopGlobalTypingCaption);
  switching.SwitchLfk(2, true);
  EXPECT_EQ(ports.caption, kStartGlobalTypingCaption);
  // Removing the icon has to come last; a tip or note logged after it would fail here.
  EXPECT_EQ(tray.log.back(), u"RemoveIcon");
}

TEST_F(LfkSwitchingTest, FocusedModeLeavesTheMenuCaption) {
  ports.hookingType = 1;
  // The fake overwrites this text on any caption call, so finding it intact proves that none was
  // made.
  ports.caption = u"unchanged";
  Current(1, false);
  switching.SwitchLfk(1, true);
  EXPECT_EQ(ports.caption, u"unchanged");
  EXPECT_EQ(tray.picture.image, u"imgTamSingle");
}

struct PictureCase {
  int script;
  int hookingType;
  const char16_t* image;
  int index;
};

TEST(IndicatorPicture, ByScriptAndMode) {
  // Script 0 has pictures of its own and 15 and -1 share the fallback ones, all with index -1. The
  // scripts between use their own number as the index: 12 in mode 2 gives "imgIndics" with 12, and
  // 14 still does, while 15 no longer does.
  const PictureCase cases[] = {
      {0, 1, u"imgTamSingle", -1}, {0, 2, u"imgTamGlobal", -1}, {1, 1, u"imgSingles", 1},    {12, 2, u"imgIndics", 12},
      {14, 2, u"imgIndics", 14},   {15, 2, u"imgOL", -1},       {15, 1, u"imgOLSingle", -1}, {-1, 2, u"imgOL", -1},
  };
  for (const auto& c : cases) {
    const IndicatorPicture p = IndicatorPictureFor(c.script, c.hookingType);
    EXPECT_EQ(p.image, c.image) << c.script << " " << c.hookingType;
    EXPECT_EQ(p.index, c.index) << c.script << " " << c.hookingType;
  }
}

// ---------------------------------------------------------------- options 17, 18 and the menu

TEST(FloaterNoteOptions, FromTheSettings) {
  struct Case {
    int s17, s18, s14;
    bool o17, o18;
  };
  // For settings 17 and 18 the value 1 shows the message and 0 hides it, whatever setting 14 says.
  // With the other values used here setting 14 decides: 1 or 3 shows the hook message alone, 0 or
  // 2 the unhook message alone. So {2, 2, 3} gives true and false, {5, 5, 2} the reverse.
  const Case cases[] = {{0, 0, 3, false, false}, {1, 1, 0, true, true},  {2, 2, 1, true, false},
                        {2, 2, 3, true, false},  {2, 2, 0, false, true}, {5, 5, 2, false, true}};
  for (const auto& c : cases) {
    auto pref = [&](int s) {
      if (s == settings::kSettingFloaterHookMessage) return c.s17;
      if (s == settings::kSettingFloaterUnhookMessage) return c.s18;
      return s == settings::kSettingNotesOneApp ? c.s14 : 0;
    };
    EXPECT_EQ(ShowsFloaterHookMessage(pref), c.o17) << c.s17 << " " << c.s14;
    EXPECT_EQ(ShowsFloaterUnhookMessage(pref), c.o18) << c.s18 << " " << c.s14;
  }
}

TEST_F(LfkSwitchingTest, MenuToggleInFocusedModeOnlyExplains) {
  ports.hookingType = 1;
  Current(1, false);
  switching.ToggleGlobalTypingFromMenu();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt, kMenuToggleNeedsGlobalMode);
  // The message replaces the toggle completely: no click, hook or engine call may reach the ports.
  EXPECT_TRUE(ports.log.empty());
  EXPECT_FALSE(ports.typingOn);
}

TEST_F(LfkSwitchingTest, MenuToggleClicksTheCurrentRowAndSetsTheCaption) {
  // The toggle's click in column 1 has to run on into SwitchLfk(2, false) for typing to change.
  // That switch finds the row just selected and does not click again.
  ports.clickSwitches = true;
  Current(2, false);
  switching.ToggleGlobalTypingFromMenu();
  EXPECT_TRUE(Logged(u"Click 2,1"));
  EXPECT_TRUE(ports.typingOn);
  EXPECT_EQ(ports.caption, kStopGlobalTypingCaption);
  // Row 2 is current and typing is on by now, so the same click turns it off.
  switching.ToggleGlobalTypingFromMenu();
  EXPECT_FALSE(ports.typingOn);
  EXPECT_EQ(ports.caption, kStartGlobalTypingCaption);
}

}  // namespace
}  // namespace kovira::shell
