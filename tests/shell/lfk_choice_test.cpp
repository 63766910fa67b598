// The LFK choice: choosing LFKs, switching typing on and off, the typing mode
// and the hooked application, against fake hooks, engine and focus; and what
// its observers hear.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/testing/fake_msgbox.h"
#include "shell/lfk_choice.h"
#include "shell/lfk_switching.h"
#include "shell/typing_state.h"

namespace kovira::shell {
namespace {

const std::u16string kBuiltIn = u"Tamil-Unicode-PhoneticTransliteration";
const std::u16string kXml = u"Hindi-Unicode-Inscript";
const std::u16string kDataFile = u"Tamil-TSCII-PhoneticTransliteration";

class FakeTray final : public TrayNotes {
 public:
  std::vector<std::u16string> log;
  // Holds the last picture added. Removing the icon does not clear it, so whether the icon is
  // still shown must be read from the log.
  IndicatorPicture picture;
  void AddIndicatorIcon(const IndicatorPicture& p) override {
    picture = p;
    log.push_back(u"AddIcon");
  }
  void RemoveIndicatorIcon() override { log.push_back(u"RemoveIcon"); }
  void UpdateIndicatorTip() override { log.push_back(u"Tip"); }
  void ShowTypingOnNote(int) override { log.push_back(u"OnNote"); }
  // The kind becomes one digit of the entry, so kind 3 is logged as Note3. This works for kinds 0
  // to 9.
  void ShowNote(int kind) override { log.push_back(u"Note" + std::u16string(1, char16_t(u'0' + kind))); }
  void StopNotifierSound() override {}
  ui::WindowHandle NoteWindow() const override { return {}; }
};

// The hooks, the engine and the focus as the choice drives them.
class FakePorts final : public SwitchingPorts {
 public:
  // The calls in the order they came. Some ports leave no entry here, among them SetHookedWindow
  // and SaveForegroundAndFocus; an empty log does not rule those out.
  std::vector<std::u16string> log;
  // One row for each way of loading: row 1 is built in, row 2 comes from XML and row 3 from a data
  // file.
  std::map<int, std::u16string> rows{{1, kBuiltIn}, {2, kXml}, {3, kDataFile}};
  bool ready = true;
  bool typingHooks = false;
  bool hookedElsewhere = false;
  bool managerInFront = false;
  bool exiting = false;
  std::map<int, int> prefs;
  int script = 0;
  bool throwOnSave = false;
  ui::WindowHandle hookedWindow = 0;
  // Runs in the middle of a choice, when the choice saves the focus. Tests use it to make further
  // calls while one is still running.
  std::function<void()> onSave;

  bool Ready() const override { return ready; }
  bool Exiting() const override { return exiting; }
  int PrefNumber(int setting) const override {
    auto it = prefs.find(setting);
    // A setting that a test leaves out reads as 0, which shows no typing notes.
    return it == prefs.end() ? 0 : it->second;
  }
  std::u16string LfkNameOfRow(int row) const override {
    auto it = rows.find(row);
    // A row that is not in the map, row 0 included, has an empty name.
    return it == rows.end() ? std::u16string() : it->second;
  }
  void InstallTypingHooks() override {
    typingHooks = true;
    log.push_back(u"InstallTypingHooks");
  }
  void RemoveTypingHooks() override {
    typingHooks = false;
    log.push_back(u"RemoveTypingHooks");
  }
  void InstallHotkeyHook() override { log.push_back(u"InstallHotkeyHook"); }
  void RemoveHotkeyHook() override { log.push_back(u"RemoveHotkeyHook"); }
  void ResetHotkeyDigits() override { log.push_back(u"ResetDigits"); }
  void RememberTargetWindow() override { log.push_back(u"RememberTarget"); }
  void SaveForegroundAndFocus() override {
    if (throwOnSave) throw std::runtime_error("no window");
    if (onSave) onSave();
  }
  bool HookedAndFocusElsewhere() const override { return hookedElsewhere; }
  bool LfkManagerInFront() const override { return managerInFront; }
  void SetHookedWindow(ui::WindowHandle window) override { hookedWindow = window; }
  void AutoFocusTypingWindow() override { log.push_back(u"AutoFocus"); }
  void SelectBuiltIn(std::u16string_view name) override { log.push_back(u"BuiltIn " + std::u16string(name)); }
  void SelectDataFile(std::u16string_view name) override { log.push_back(u"DataFile " + std::u16string(name)); }
  void SelectScript(std::u16string_view name, int s) override {
    // Kept so that ScriptIndex answers with the script last selected, which is what the
    // indicator's picture depends on.
    script = s;
    log.push_back(u"Script " + std::u16string(name));
  }
  void LoadLfkXml(std::u16string_view name) override { log.push_back(u"Xml " + std::u16string(name)); }
  void ResetEngine() override { log.push_back(u"ResetEngine"); }
  int ScriptIndex() const override { return script; }
  // Row 2 alone has a language index other than 0. A script or picture index of 1 in the tests
  // below therefore comes from that row.
  int LfkLanguageIndex(int row) const override { return row == 2 ? 1 : 0; }
};

class LfkChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Typing() outlives a single test, so the pause is cleared before and after each one. A pause
    // left behind would change how the next test's typing behaves.
    Typing().HookedTypingPaused = 0;
    choice.SetMode(kTypingInAllApplications);
  }
  void TearDown() override { Typing().HookedTypingPaused = 0; }
  // Row's LFK in use (the only one chosen so far), typing as given; the logs
  // start after it.
  void Current(int row, bool on) {
    choice.Select(row);
    if (on) choice.StartTyping();
    // Clearing both logs leaves only what the call under test does. Without this, the hooks put in
    // by StartTyping above would look like that call's work.
    ports.log.clear();
    tray.log.clear();
  }
  bool On() const { return choice.State().typingOn; }
  // Matches a whole entry of the ports' log, so a load must be asked for with its name, as in "Xml
  // " plus the LFK name. The tray's entries are not searched.
  bool Logged(std::u16string_view entry) const {
    for (const auto& e : ports.log) {
      if (e == entry) return true;
    }
    return false;
  }

  // The order of these members matters. choice keeps using ports, so ports is built before it and
  // destroyed after it; each ScopedService likewise follows its fake and goes away before it.
  FakePorts ports;
  LfkChoice choice{ports};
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
  // False where typing was on already and stays on: the hooks are then in place and are not put in
  // again.
  bool hooksIn;  // the typing hooks were put in by the switch
  bool loaded;   // an LFK was loaded
};

class SwitchDecision : public LfkChoiceTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchDecision, FollowsTheTable) {
  const SwitchCase& c = GetParam();
  choice.SetMode(c.hookingType);
  // Set before Current, so the starting state is also made with the focus where the row of the
  // table says.
  ports.hookedElsewhere = c.hookedElsewhere;
  Current(c.currentRow, c.typingOn);
  choice.ChooseByKey(c.row);
  EXPECT_EQ(On(), c.typingOnAfter) << c.what;
  // Typing on and the typing hooks being in place must go together. Typing on without hooks would
  // catch no keys, and hooks left in after typing is off would go on catching them.
  EXPECT_EQ(ports.typingHooks, c.typingOnAfter) << c.what;
  EXPECT_EQ(Logged(u"RemoveTypingHooks"), c.stopped) << c.what;
  EXPECT_EQ(Logged(u"InstallTypingHooks"), c.hooksIn) << c.what;
  // Each kind leaves a different entry when loaded. For the XML LFK the choice of its script is
  // taken as the sign; the loading of its file has a test of its own.
  const bool loaded = Logged(u"BuiltIn " + kBuiltIn) || Logged(u"Script " + kXml) || Logged(u"DataFile " + kDataFile);
  EXPECT_EQ(loaded, c.loaded) << c.what;
  EXPECT_EQ(choice.State().name, ports.rows[c.row]) << c.what;
  EXPECT_EQ(choice.State().row, c.row) << c.what;
}

// Typing goes off in one situation only: it is on, the same LFK is chosen, and the focus is not
// away from the hooked application. In mode 1 with row 1 on, choosing row 1 turns typing off, but
// with the focus elsewhere it stays on and row 1 is loaded again. Choosing another row while on
// loads it and leaves the hooks alone.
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

TEST_F(LfkChoiceTest, SameLfkWithFocusElsewhereClearsThePause) {
  choice.SetMode(1);
  ports.hookedElsewhere = true;
  Typing().HookedTypingPaused = 1;
  Current(1, true);
  choice.ChooseByKey(1);
  // With the focus elsewhere, choosing the LFK in use means going on with it. A pause left set
  // would keep typing paused although the state says it is on.
  EXPECT_EQ(Typing().HookedTypingPaused, 0);
  EXPECT_TRUE(On());
}

// A choice in a window forgets the hotkey digits typed so far and may bring the
// hooked window forward; one by key does neither.
TEST_F(LfkChoiceTest, ChoiceInAWindowAndChoiceByKey) {
  Current(1, true);
  choice.Choose(2);
  EXPECT_TRUE(Logged(u"AutoFocus"));
  EXPECT_TRUE(Logged(u"ResetDigits"));
  // Emptied so that the two checks for missing entries see only the choice by key, not what Choose
  // logged.
  ports.log.clear();
  choice.ChooseByKey(3);
  EXPECT_FALSE(Logged(u"AutoFocus"));
  EXPECT_FALSE(Logged(u"ResetDigits"));
  EXPECT_EQ(choice.State().name, kDataFile);
  // The previous name follows each switch: after rows 1, 2 and 3 it is the name of row 2, not of
  // the first LFK.
  EXPECT_EQ(choice.State().previousName, kXml);
}

TEST_F(LfkChoiceTest, FailureIsReportedAndTheNextCallRuns) {
  ports.throwOnSave = true;
  choice.ChooseByKey(2);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find(u"'BB - pks'"), std::u16string::npos);
  ports.throwOnSave = false;
  // Calls wait while another one runs. If the failed call still counted as running, this one would
  // be put off and typing would stay off.
  choice.ChooseByKey(2);
  EXPECT_TRUE(On());
}

TEST_F(LfkChoiceTest, NoRowChosenYetLeavesTypingAsItIs) {
  // Row 0 stands for no LFK chosen. The call must end before it touches a hook or the engine,
  // hence the empty log below.
  choice.ChooseByKey(0);
  EXPECT_FALSE(On());
  EXPECT_TRUE(ports.log.empty());
  EXPECT_EQ(choice.State().row, 0);
}

TEST_F(LfkChoiceTest, NothingGoesOnBeforeTheTypingSideIsReady) {
  ports.ready = false;
  // Select still works here, so a row is in use. The calls below are refused because the typing
  // side is not ready, not for want of an LFK.
  Current(1, false);
  choice.Choose(1);
  choice.ChooseByKey(1);
  choice.StartTyping();
  choice.ResumeTyping();
  EXPECT_FALSE(On());
  EXPECT_FALSE(ports.typingHooks);
}

// ---------------------------------------------------------------- loading

// The keys typed right after a switch must meet the new keymap: its script is
// chosen and its file loaded before the switch returns.
TEST_F(LfkChoiceTest, XmlLfkIsLoadedBeforeTheSwitchReturns) {
  Current(1, false);
  choice.ChooseByKey(2);
  // The 1 is the language index that FakePorts gives for row 2. It differs from the initial 0, so
  // it shows that the script was really selected.
  EXPECT_EQ(ports.script, 1);
  EXPECT_TRUE(Logged(u"Xml " + kXml));
}

TEST_F(LfkChoiceTest, StartGlobalTypingLoadsXmlAtOnce) {
  // Row 2 is selected with typing off and the log is then emptied, so the Xml entry found below is
  // the work of StartTyping itself.
  Current(2, false);
  choice.StartTyping();
  EXPECT_TRUE(Logged(u"Xml " + kXml));
  EXPECT_TRUE(On());
}

TEST_F(LfkChoiceTest, DataFileLfkSetsTheKind) {
  Current(1, false);
  choice.ChooseByKey(3);
  EXPECT_EQ(choice.LoadedKind(), EngineKind::kTamilDataFile);
  EXPECT_TRUE(Logged(u"DataFile " + kDataFile));
  // Typing is on by now, so this is a switch between two LFKs in use. The data file kind must not
  // outlast it.
  choice.ChooseByKey(1);
  EXPECT_NE(choice.LoadedKind(), EngineKind::kTamilDataFile);
}

TEST_F(LfkChoiceTest, StartWhileTypingIsOnOnlyTakesTheHotkeyWatchOut) {
  Current(1, true);
  choice.StartTyping();
  // The whole log is compared: an LFK loaded again, an engine reset or typing hooks put in twice
  // would each add an entry and fail the test.
  EXPECT_EQ(ports.log, std::vector<std::u16string>{u"RemoveHotkeyHook"});
}

TEST_F(LfkChoiceTest, StopAtTheExitLeavesTheHotkeyWatchOut) {
  Current(1, true);
  // Set only after typing went on, so that StopTyping alone runs with the exit under way.
  ports.exiting = true;
  choice.StopTyping();
  EXPECT_FALSE(On());
  EXPECT_FALSE(Logged(u"InstallHotkeyHook"));
}

// ---------------------------------------------------------------- notes and indicator

struct NoteCase {
  int hookingType;
  int setting13;
  int setting14;
  bool managerInFront;
  bool onNote;
  bool offNote;
};

class TypingNotes : public LfkChoiceTest, public ::testing::WithParamInterface<NoteCase> {};

TEST_P(TypingNotes, FollowTheModesSetting) {
  const NoteCase& c = GetParam();
  choice.SetMode(c.hookingType);
  // The mode decides which setting counts: the first in mode 2, the second in mode 1. A value of 1
  // shows the note for typing on, 2 the one for typing off, 3 both and 0 neither. The case with
  // mode 2 and values 0 and 3 shows no note, so the other mode's setting has no say. With the LFK
  // manager in front, even 3 shows nothing.
  ports.prefs = {{settings::kSettingNotesAllApps, c.setting13}, {settings::kSettingNotesOneApp, c.setting14}};
  ports.managerInFront = c.managerInFront;
  Current(1, false);
  choice.ChooseByKey(1);  // on
  choice.ChooseByKey(1);  // the same again: off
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

TEST_F(LfkChoiceTest, TypingOnStateShowsTheIndicator) {
  Current(1, false);
  choice.ChooseByKey(2);
  EXPECT_EQ(tray.picture.image, u"imgIndics");
  EXPECT_EQ(tray.picture.index, 1);
  choice.ChooseByKey(2);
  // Removing the icon is the last thing the tray hears. No note follows it, since the settings are
  // all 0 in this test.
  EXPECT_EQ(tray.log.back(), u"RemoveIcon");
}

// A docked icon that appears takes Wine's foreground: an LFK chosen while typing is on
// changes the indicator in place, never removing it first.
TEST_F(LfkChoiceTest, AnotherLfkWhileTypingIsOnChangesTheIndicatorInPlace) {
  Current(1, true);
  choice.ChooseByKey(2);
  ASSERT_TRUE(On());
  EXPECT_EQ(tray.picture.image, u"imgIndics");
  EXPECT_EQ(std::count(tray.log.begin(), tray.log.end(), u"RemoveIcon"), 0);
  // The picture of row 2 arrives through a single AddIndicatorIcon, which replaces the one shown
  // for row 1.
  EXPECT_EQ(std::count(tray.log.begin(), tray.log.end(), u"AddIcon"), 1);
}

TEST_F(LfkChoiceTest, FocusedModeShowsItsIndicator) {
  choice.SetMode(1);
  Current(1, false);
  choice.ChooseByKey(1);
  // Row 1 has language index 0, so this is the picture of script 0 for typing in one application.
  // The same script in mode 2 has imgTamGlobal.
  EXPECT_EQ(tray.picture.image, u"imgTamSingle");
}

struct PictureCase {
  int script;
  int hookingType;
  const char16_t* image;
  int index;
};

// An index of -1 means that the image is used alone, not as one of a list. Script 0 has a picture
// of its own for each mode, while 1, 12 and 14 serve as indexes into a list. Both 15 and -1 get
// the general picture.
TEST(IndicatorPicture, ByScriptAndMode) {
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
  // For both options 0 means no and 1 means yes, whatever setting 14 holds. Other values, 2 and 5
  // here, follow setting 14: with 1 or 3 the hook message is shown and the unhook message is not,
  // with 0 or 2 it is the other way round. So 2, 2, 0 gives false and true.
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

TEST_F(LfkChoiceTest, MenuToggleInFocusedModeOnlyExplains) {
  choice.SetMode(1);
  Current(1, false);
  choice.ToggleFromMenu();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt, kMenuToggleNeedsGlobalMode);
  // Beyond the message, no hook, engine or focus call that FakePorts logs was made.
  EXPECT_TRUE(ports.log.empty());
  EXPECT_FALSE(On());
}

TEST_F(LfkChoiceTest, MenuToggleChoosesTheLfkInUse) {
  Current(2, false);
  choice.ToggleFromMenu();
  EXPECT_EQ(choice.State().row, 2);
  EXPECT_TRUE(On());
  // The toggle chooses the LFK in use through the same rule as any choice. Typing is on with row
  // 2, so choosing row 2 again turns it off.
  choice.ToggleFromMenu();
  EXPECT_FALSE(On());
}

// ---------------------------------------------------------------- transitions

enum class Call {
  kSelect2,
  kChoose1,
  kChoose2,
  kPause,
  kResume,
  kStart,
  kStop,
  kHook,
  kUnhook,
  kReset,
  kMode1,
  kMode2
};

struct Transition {
  const char* what;
  int mode;
  bool on;
  // Marked with MarkHooked before the call, as distinct from the hooking that the call itself may
  // do.
  bool hooked;
  bool elsewhere;  // the focus is away from the hooked application
  Call call;
  bool onAfter;
  bool hookedAfter;
  int rowAfter;
  int modeAfter;
};

class ChoiceTransitions : public LfkChoiceTest, public ::testing::WithParamInterface<Transition> {
 protected:
  void Make(Call call) {
    // There is no default case, so a compiler can warn when a new Call is added without a branch
    // here.
    switch (call) {
      case Call::kSelect2:
        return choice.Select(2);
      case Call::kChoose1:
        return choice.Choose(1);
      case Call::kChoose2:
        return choice.Choose(2);
      case Call::kPause:
        return choice.PauseTyping();
      case Call::kResume:
        return choice.ResumeTyping();
      case Call::kStart:
        return choice.StartTyping();
      case Call::kStop:
        return choice.StopTyping();
      case Call::kHook:
        return choice.Hook(7);
      case Call::kUnhook:
        return choice.Unhook();
      case Call::kReset:
        return choice.Reset();
      case Call::kMode1:
        return choice.SetMode(1);
      case Call::kMode2:
        return choice.SetMode(2);
    }
  }
};

TEST_P(ChoiceTransitions, FollowTheTable) {
  const Transition& t = GetParam();
  choice.SetMode(t.mode);
  Current(1, t.on);
  // Done after Current, so typing is set up first and the mark is then added to it. The 5 differs
  // from the 7 that kHook passes.
  if (t.hooked) choice.MarkHooked(5);
  ports.hookedElsewhere = t.elsewhere;
  int heard = 0;
  LfkChoiceState before, after;
  // Subscribed after the setup, so that only the call under test is counted. The returned
  // subscription must be kept, since the observer stops hearing when it ends.
  auto watching = choice.Observe([&](const LfkChoiceState& b, const LfkChoiceState& a) {
    ++heard;
    before = b;
    after = a;
  });
  // A copy taken before the call, to compare with the earlier state that the observer is handed.
  const LfkChoiceState start = choice.State();
  Make(t.call);
  const LfkChoiceState& now = choice.State();
  EXPECT_EQ(now.typingOn, t.onAfter) << t.what;
  EXPECT_EQ(ports.typingHooks, t.onAfter) << t.what;
  EXPECT_EQ(now.hooked, t.hookedAfter) << t.what;
  EXPECT_EQ(now.row, t.rowAfter) << t.what;
  EXPECT_EQ(now.mode, t.modeAfter) << t.what;
  // One notice for one call, however many parts of the state it changes. Calls that change nothing
  // count too: pausing while typing is off is still heard once, with equal states before and
  // after.
  EXPECT_EQ(heard, 1) << t.what;
  EXPECT_EQ(before, start) << t.what;
  EXPECT_EQ(after, now) << t.what;
}

// Pausing keeps the hooked application, so that resuming goes on with it; Unhook and Reset let it
// go. Those two also turn typing off when the focus is elsewhere, unlike choosing the same LFK,
// which then keeps it on. Reset leaves the row and the mode as they were, and SetMode changes
// neither the row nor whether typing is on.
INSTANTIATE_TEST_SUITE_P(
    Table, ChoiceTransitions,
    ::testing::Values(
        Transition{"select: typing stays off", 2, false, false, false, Call::kSelect2, false, false, 2, 2},
        Transition{"select: typing stays on", 2, true, false, false, Call::kSelect2, true, false, 2, 2},
        Transition{"the LFK in use chosen again: off", 2, true, false, false, Call::kChoose1, false, false, 1, 2},
        Transition{"another LFK: stays on", 2, true, false, false, Call::kChoose2, true, false, 2, 2},
        Transition{"an LFK while off: on", 2, false, false, false, Call::kChoose2, true, false, 2, 2},
        Transition{"pause: off", 2, true, false, false, Call::kPause, false, false, 1, 2},
        Transition{"pause while off", 2, false, false, false, Call::kPause, false, false, 1, 2},
        Transition{"resume: on", 2, false, false, false, Call::kResume, true, false, 1, 2},
        Transition{"resume while on", 2, true, false, false, Call::kResume, true, false, 1, 2},
        Transition{"focused typing paused", 1, true, true, true, Call::kPause, false, true, 1, 1},
        Transition{"focused typing resumed", 1, false, true, false, Call::kResume, true, true, 1, 1},
        Transition{"start", 2, false, false, false, Call::kStart, true, false, 1, 2},
        Transition{"stop", 2, true, false, false, Call::kStop, false, false, 1, 2},
        Transition{"hook: typing on for it", 1, false, false, false, Call::kHook, true, true, 1, 1},
        Transition{"hook from the floater: stays on", 1, true, false, true, Call::kHook, true, true, 1, 1},
        Transition{"unhook at the hooked application: off", 1, true, true, false, Call::kUnhook, false, false, 1, 1},
        Transition{"unhook with the focus elsewhere (the floater): off", 1, true, true, true, Call::kUnhook, false,
                   false, 1, 1},
        Transition{"unhook while off", 1, false, true, false, Call::kUnhook, false, false, 1, 1},
        Transition{"reset: hooked, focus elsewhere", 1, true, true, true, Call::kReset, false, false, 1, 1},
        Transition{"reset: focused, nothing hooked", 1, true, false, false, Call::kReset, false, false, 1, 1},
        Transition{"reset: all applications", 2, true, false, false, Call::kReset, false, false, 1, 2},
        Transition{"reset: off stays off", 2, false, false, false, Call::kReset, false, false, 1, 2},
        Transition{"mode alone keeps typing", 2, true, false, false, Call::kMode1, true, false, 1, 1},
        Transition{"mode alone, off", 1, false, false, false, Call::kMode2, false, false, 1, 2}));

TEST_F(LfkChoiceTest, HookTiesTypingToTheApplication) {
  choice.SetMode(1);
  Current(1, false);
  choice.Hook(7);
  EXPECT_EQ(choice.State().hookedApplication, 7);
  // The window is held both in the state and by the ports, and the two must change together. Reset
  // brings both back to 0, which means no window.
  EXPECT_EQ(ports.hookedWindow, 7);
  choice.Reset();
  EXPECT_EQ(choice.State().hookedApplication, 0);
  EXPECT_EQ(ports.hookedWindow, 0);
}

// ---------------------------------------------------------------- observing

// A call that arrives while another runs (an error report's message loop lets
// the timer in) waits for it: the state never changes under a running call.
TEST_F(LfkChoiceTest, CallDuringACallWaitsForIt) {
  Current(1, false);
  std::vector<std::pair<int, int>> heard;  // row, typing on
  auto watching = choice.Observe(
      [&](const LfkChoiceState&, const LfkChoiceState& now) { heard.emplace_back(now.row, now.typingOn ? 1 : 0); });
  int rowSeenAfterNestedCall = -1;
  ports.onSave = [&] {
    ports.onSave = nullptr;
    choice.Select(3);
    rowSeenAfterNestedCall = choice.State().row;
  };
  choice.ChooseByKey(2);
  // Row 2 is already in the state when the focus is saved, and the nested Select(3) has not
  // touched it. Select runs once the outer choice is done, leaving row 3 with typing on.
  EXPECT_EQ(rowSeenAfterNestedCall, 2);
  EXPECT_TRUE(On());
  EXPECT_EQ(choice.State().row, 3);
  // The observer hears once, after both calls have run, and so never sees row 2.
  EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{3, 1}}));
}

// The timer asks for a pause at every tick while a call waits for a message's
// answer: the pauses wait for the call, and the second finds typing off already.
TEST_F(LfkChoiceTest, PausesAskedDuringACallTakeTypingOffOnce) {
  Current(1, true);
  ports.onSave = [&] {
    ports.onSave = nullptr;
    choice.PauseTyping();
    choice.PauseTyping();
  };
  // The choice finishes first and row 2 is in use; only then do the waiting pauses run. Had they
  // run at once, the choice would have gone on to leave typing on.
  choice.ChooseByKey(2);
  EXPECT_FALSE(On());
  EXPECT_EQ(choice.State().row, 2);
}

TEST_F(LfkChoiceTest, ObserverMayCallAgainAndStopsHearingWithItsSubscription) {
  Current(1, false);
  int heard = 0;
  LfkChoice::Subscription watching = choice.Observe([&](const LfkChoiceState&, const LfkChoiceState& now) {
    ++heard;
    if (now.row == 2) choice.Select(3);
  });
  // The observer hears of row 2 and selects row 3. It then hears of row 3, for which it makes no
  // further call, so the count ends at 2.
  choice.Select(2);
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(choice.State().row, 3);
  // Assigning an empty subscription ends the one held, so the next Select goes unheard.
  watching = {};
  choice.Select(1);
  EXPECT_EQ(heard, 2);
}

// A window that goes away while the others hear of a call is not called.
TEST_F(LfkChoiceTest, ObserverWhoseSubscriptionEndsMeanwhileIsNotCalled) {
  int secondHeard = 0;
  // Declared before the first observer because that observer's callback ends it. The optional lets
  // this happen in the middle of a round of notices.
  std::optional<LfkChoice::Subscription> second;
  auto first = choice.Observe([&](const LfkChoiceState&, const LfkChoiceState&) { second.reset(); });
  // Observers are called in the order they subscribed. This one comes second, so its turn has not
  // come when the first one ends its subscription.
  second = choice.Observe([&](const LfkChoiceState&, const LfkChoiceState&) { ++secondHeard; });
  choice.Select(1);
  EXPECT_EQ(secondHeard, 0);
}

TEST_F(LfkChoiceTest, ObserverThatFailsDoesNotStopTheOthers) {
  int heard = 0;
  // Subscribed first, so its exception comes before the counting observer's turn. The exception
  // must also not leave Select, or the test would end there.
  auto failing = choice.Observe([](const LfkChoiceState&, const LfkChoiceState&) { throw std::runtime_error("x"); });
  auto counting = choice.Observe([&](const LfkChoiceState&, const LfkChoiceState&) { ++heard; });
  choice.Select(1);
  EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace kovira::shell
