// The main window's timers against a fake desktop: focused typing pauses while
// another application is in front and resumes when the hooked one returns, global
// typing follows the application in front, the floater follows the caret, the
// word-processor caret context, and a failure that lasts is reported once.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/testing/fake_msgbox.h"
#include "shell/main_window.h"
#include "shell/main_timers.h"
#include "shell/shell_services.h"

namespace kovira::shell {
namespace {

// The timer tests set up invented windows, call Tick by hand and read back what each tick left
// behind, so time passes only as a test decides. The fixture hands the desktop and word-caret
// fakes straight to the timer and offers the other fakes as scoped services. Inputs are plain
// fields of the fakes; results show up in those fields, in the shared Typing() and
// TheWordCaretFeed() state, and in the timer's LastPhase. Several tests send many ticks through
// one timer, so the order of their rows and steps matters. The last test checks a caption function
// without the fixture.
constexpr ui::WindowHandle kMain = 100, kFloater = 200, kNote = 300, kTaskbar = 400;
constexpr ui::WindowHandle kEditor = 500, kEditorEdit = 501;  // the hooked application
constexpr ui::WindowHandle kOther = 600, kOtherEdit = 601;    // another application
constexpr ui::WindowHandle kMainFocus = 101;
constexpr ui::WindowHandle kBox = 700, kBoxButton = 701;            // a message box of the program's
constexpr ui::WindowHandle kOtherBox = 800, kOtherBoxButton = 801;  // one of another application

// Answers window queries from maps and flags that a test can edit between ticks, and records what
// the timer asks for. A window missing from a map gets a neutral answer: focus 0, thread 0, class
// "Other".
class FakeDesktop final : public TimerDesktop {
 public:
  ui::WindowHandle foreground = 0;
  ScreenPoint caret;
  // Maps a top-level window to the child that has the focus inside it, for example kEditor (500)
  // to kEditorEdit (501). The timer hooks the child, while the foreground is the parent.
  std::map<ui::WindowHandle, ui::WindowHandle> focusOf;
  std::map<ui::WindowHandle, std::uint32_t> threadOf;
  std::map<ui::WindowHandle, std::u16string> classOf;
  // Windows count as visible unless they are listed here; handle 0 is never visible.
  std::vector<ui::WindowHandle> hidden;
  // Holds for every window at once, because IsMinimized ignores its argument.
  bool minimized = false;
  bool wordWindow = false;
  int restores = 0;
  // Moves and band changes go into one list as text, so a single comparison checks their kind,
  // their values and their order.
  std::vector<std::u16string> placements;
  ui::WindowHandle hooked = 0, lastOther = 0, savedForeground = 0, savedFocus = 0;
  bool failForeground = false;

  ui::WindowHandle ForegroundWindow() override {
    // Stands in for a desktop call that fails, and lasts until the test clears the flag.
    if (failForeground) throw std::runtime_error("no foreground");
    return foreground;
  }
  ScreenPoint CaretScreenPos() override { return caret; }
  ui::WindowHandle FocusWindowOf(ui::WindowHandle w) override {
    auto it = focusOf.find(w);
    return it == focusOf.end() ? 0 : it->second;
  }
  ui::WindowHandle CaretWindowOf(ui::WindowHandle w) override {
    const ui::WindowHandle f = FocusWindowOf(w);
    // A window without a known focus falls back to the hooked window, so the answer is 0 only when
    // nothing is hooked either.
    return f ? f : hooked;
  }
  bool IsVisibleWindow(ui::WindowHandle w) override {
    return w != 0 && std::find(hidden.begin(), hidden.end(), w) == hidden.end();
  }
  bool IsMinimized(ui::WindowHandle) override { return minimized; }
  std::u16string ClassNameOf(ui::WindowHandle w) override { return classOf.count(w) ? classOf[w] : u"Other"; }
  std::uint32_t ThreadOf(ui::WindowHandle w) override { return threadOf.count(w) ? threadOf[w] : 0; }
  bool DetectWordTarget(std::span<const std::int32_t>) override { return wordWindow; }
  void RestoreTargetFocus() override { ++restores; }
  void PlaceWindowAt(ui::WindowHandle, int x, int y, bool topmost) override {
    placements.push_back(u"at " + Num(x) + u"," + Num(y) + (topmost ? u" top" : u""));
  }
  void SetWindowBand(ui::WindowHandle, bool topmost) override {
    placements.push_back(topmost ? u"band top" : u"band normal");
  }
  ui::WindowHandle HookedWindow() override { return hooked; }
  void SetHookedWindow(ui::WindowHandle w) override { hooked = w; }
  ui::WindowHandle LastOtherAppWindow() override { return lastOther; }
  void SetLastOtherAppWindow(ui::WindowHandle w) override { lastOther = w; }
  void SaveForeground(ui::WindowHandle f, ui::WindowHandle focus) override {
    savedForeground = f;
    savedFocus = focus;
  }

  // Widens the digits one by one, which is enough because to_string yields nothing but ASCII
  // digits and a minus sign.
  static std::u16string Num(int n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
  }
};

// The choice with nothing behind it: typing on and off as a state, and the
// calls the timer makes counted.
class FakeTyping final : public NoTyping {
 public:
  int calls = 0;
  bool On() const { return TypingOn(); }
  void SetOn(bool on) {
    if (on) {
      Choice().StartTyping();
    } else {
      Choice().StopTyping();
    }
    // Switching by the test itself is not counted. After SetOn the counter holds just what later
    // ticks cause, so set the mode before calling it, not after.
    calls = 0;
  }

 private:
  // The observer captures this, so the subscription is a member and ends together with the object
  // whose counter it raises.
  LfkChoice::Subscription counting_ =
      Choice().Observe([this](const LfkChoiceState&, const LfkChoiceState&) { ++calls; });
};

class FakeFloater final : public FloaterAccess {
 public:
  bool visible = true;
  bool hookNote = false;  // the box that tells of a new hook waits for its answer
  std::map<int, bool> ticked;
  bool OptionTicked(int item) const override {
    // An option the test never mentioned reads as unticked.
    auto it = ticked.find(item);
    return it != ticked.end() && it->second;
  }
  ui::WindowHandle Window() const override { return kFloater; }
  bool Visible() const override { return visible; }
  void ShowFloater() override {}
  bool HookNoteShowing() const override { return hookNote; }
};

class FakeNotes final : public TrayNotes {
 public:
  void AddIndicatorIcon(const IndicatorPicture&) override {}
  void RemoveIndicatorIcon() override {}
  void UpdateIndicatorTip() override {}
  void ShowTypingOnNote(int) override {}
  void ShowNote(int) override {}
  void StopNotifierSound() override {}
  ui::WindowHandle NoteWindow() const override { return kNote; }
};

class FakeWord final : public WordCaretSource {
 public:
  WordCaretReading reading;
  // Gives the same reading on every tick until the test replaces it.
  WordCaretReading Read() override { return reading; }
};

class CaretAndFocusWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These two states are shared by the whole process, so they are reset here; otherwise a pause
    // or a caret text from one test would leak into the next.
    Typing() = TypingState{};
    TheWordCaretFeed() = WordCaretFeed{};
    typing.SetOn(false);
    typing.Choice().SetMode(kTypingInOneApplication);
    // The thread number tells which program owns a window: 1 is this program, 2 the editor, 3 the
    // other application, 4 the taskbar.
    desk.threadOf = {{kMain, 1},       {kMainFocus, 1}, {kFloater, 1},       {kNote, 1},    {kEditor, 2},
                     {kEditorEdit, 2}, {kOther, 3},     {kOtherEdit, 3},     {kTaskbar, 4}, {kBox, 1},
                     {kBoxButton, 1},  {kOtherBox, 3},  {kOtherBoxButton, 3}};
    desk.focusOf = {{kMain, kMainFocus}, {kEditor, kEditorEdit}, {kOther, kOtherEdit}, {kFloater, kFloater},
                    {kNote, kNote},      {kTaskbar, kTaskbar},   {kBox, kBoxButton},   {kOtherBox, kOtherBoxButton}};
    desk.classOf[kTaskbar] = u"Shell_TrayWnd";
    // Both boxes carry the standard Windows dialog class, so the class alone cannot tell the
    // program's own box from a foreign one; their threads, 1 and 3, can.
    desk.classOf[kBox] = u"#32770";
    desk.classOf[kOtherBox] = u"#32770";
    // A fresh timer starts with no phase, no reported failure and none of the callbacks an earlier
    // run may have set.
    timer = CaretAndFocusWatch(desk, word);
  }

  // The default caption is neither "LFKs" nor "Editor", the two tabs the tests name when the main
  // window is in front.
  void Tick(std::u16string tab = u"Hotkey") {
    MainWindowView view;
    view.window = kMain;
    view.currentTabCaption = std::move(tab);
    timer.Tick(view);
  }

  // Focused typing started in the editor application.
  void StartFocusedTyping() {
    typing.Choice().SetMode(1);
    desk.hooked = kEditorEdit;
    desk.foreground = kEditor;
    typing.SetOn(true);
  }

  FakeDesktop desk;
  FakeTyping typing;
  FakeFloater floater;
  FakeNotes notes;
  FakeWord word;
  testing::FakeMessageBox boxes;
  // The scoped services refer to the fakes above them. Members are destroyed in reverse order, so
  // the fakes must stay declared first to outlive these registrations.
  ScopedService<TypingHost> useTyping{typing};
  ScopedService<FloaterAccess> useFloater{floater};
  ScopedService<TrayNotes> useNotes{notes};
  ScopedService<MessageBoxService> useBoxes{boxes};
  CaretAndFocusWatch timer;
};

// ---------------------------------------------------------------- focused typing

struct FrontCase {
  const char* what;
  ui::WindowHandle front;
  std::u16string tab;
  bool paused;
  // Defaults to false, so only the rows in which the hook's box waits need to give it.
  bool hookNote = false;
};

TEST_F(CaretAndFocusWatchTest, FocusedTypingPausesOnlyWhenAnotherApplicationIsInFront) {
  const FrontCase cases[] = {
      {"the hooked application itself", kEditor, u"Hotkey", false},
      {"another application", kOther, u"Hotkey", true},
      {"the floater", kFloater, u"Hotkey", false},
      {"the note", kNote, u"Hotkey", false},
      {"the taskbar", kTaskbar, u"Hotkey", false},
      {"the main window on its LFKs tab", kMain, u"LFKs", false},
      {"the main window on its Editor tab", kMain, u"Editor", true},
      // The box that tells of the hook comes up as typing goes on for it.
      {"the hook's box, waiting for its answer", kBox, u"Hotkey", false, true},
      // Keys typed into any other box of the program's own would be converted.
      {"another message box of the program's own", kBox, u"Hotkey", true},
      {"a message box of another application", kOtherBox, u"Hotkey", true},
      {"a message box of another application, while the hook's box waits", kOtherBox, u"Hotkey", true, true},
  };
  for (const FrontCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Runs the setup again for each row, because a row that paused would otherwise leave its
    // paused flag and phase to the next. The desktop's hooked and foreground windows are not reset
    // there; StartFocusedTyping sets them.
    SetUp();
    typing.calls = 0;
    StartFocusedTyping();
    floater.hookNote = c.hookNote;
    desk.foreground = c.front;
    Tick(c.tab);
    EXPECT_EQ(typing.On(), !c.paused);
    EXPECT_EQ(Typing().HookedTypingPaused, c.paused ? 1 : 0);
    EXPECT_EQ(desk.hooked, kEditorEdit) << "a pause keeps typing tied to the same window";
    EXPECT_EQ(timer.LastPhase(), c.paused ? CaretAndFocusWatch::kPaused : CaretAndFocusWatch::kFocusedTypingOn);
    if (c.paused) {
      // The window that interrupted typing is the one saved, not the hooked one.
      EXPECT_EQ(desk.savedForeground, c.front);
      EXPECT_EQ(typing.calls, 1) << "one call of the choice";
    }
  }
}

// The whole round: type in the editor, another application comes in front, come back.
TEST_F(CaretAndFocusWatchTest, PausedTypingResumesWhenTheHookedApplicationReturns) {
  struct Step {
    ui::WindowHandle front;
    bool typingOn;
    int paused;
    int phase;
  };
  // One timer walks through all the steps. The first tick with kOther in front does the pausing
  // and the second merely finds it done, hence two phases for the same window. The note and the
  // floater do not end the pause; the editor does, and the tick after that is ordinary again.
  const Step steps[] = {
      {kEditor, true, 0, CaretAndFocusWatch::kFocusedTypingOn},
      {kOther, false, 1, CaretAndFocusWatch::kPaused},
      {kOther, false, 1, CaretAndFocusWatch::kOtherAppInFront},
      {kNote, false, 1, CaretAndFocusWatch::kOtherAppInFront},
      {kFloater, false, 1, CaretAndFocusWatch::kFocusedTypingOff},
      {kEditor, true, 0, CaretAndFocusWatch::kResumed},
      {kEditor, true, 0, CaretAndFocusWatch::kFocusedTypingOn},
  };
  StartFocusedTyping();
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(i++);
    desk.foreground = s.front;
    Tick();
    EXPECT_EQ(typing.On(), s.typingOn);
    EXPECT_EQ(Typing().HookedTypingPaused, s.paused);
    EXPECT_EQ(timer.LastPhase(), s.phase);
    EXPECT_EQ(desk.hooked, kEditorEdit);
  }
  EXPECT_EQ(desk.restores, 2) << "pause and resume each give the focus back";
}

TEST_F(CaretAndFocusWatchTest, HookOptionKeepsTheFocusWhereTheUserPutIt) {
  // With this option ticked, pausing and resuming still work but neither calls RestoreTargetFocus,
  // so the count that reaches 2 in the round above stays 0 here.
  floater.ticked[kOptionHookTheTypingWindow] = true;
  StartFocusedTyping();
  desk.foreground = kOther;
  Tick();
  desk.foreground = kEditor;
  Tick();
  EXPECT_TRUE(typing.On());
  EXPECT_EQ(desk.restores, 0);
}

// Typing is off and the hooked application is in front, just as before a resume, but the paused
// flag is not set. That flag, not the off state, is what permits the resume.
TEST_F(CaretAndFocusWatchTest, TypingTheUserSwitchedOffIsNotSwitchedOnByReturning) {
  typing.Choice().SetMode(1);
  desk.hooked = kEditorEdit;
  typing.SetOn(false);  // switched off by the user: nothing was paused
  desk.foreground = kEditor;
  Tick();
  EXPECT_FALSE(typing.On());
  EXPECT_EQ(typing.calls, 0);
}

TEST_F(CaretAndFocusWatchTest, ClosingTheHookedWindowEndsTyping) {
  StartFocusedTyping();
  // Only the child is hidden, while kEditor stays in front. Typing therefore ends because the
  // hooked window is gone, not because another application came forward.
  desk.hidden.push_back(kEditorEdit);
  Tick();
  EXPECT_FALSE(typing.On());
  EXPECT_EQ(desk.hooked, 0u);
  EXPECT_EQ(Typing().HookedTypingPaused, 1);
  // Later ticks have no window to come back to.
  desk.hidden.clear();
  desk.foreground = kEditor;
  Tick();
  EXPECT_FALSE(typing.On());
}

TEST_F(CaretAndFocusWatchTest, AHiddenHookedWindowIsForgottenWhileTypingIsOff) {
  typing.Choice().SetMode(1);
  desk.hooked = kEditorEdit;
  // Set by hand to look like an earlier pause. The tick drops the hook but leaves this flag as it
  // is.
  Typing().HookedTypingPaused = 1;
  desk.hidden.push_back(kEditorEdit);
  Tick();
  EXPECT_EQ(desk.hooked, 0u);
  EXPECT_EQ(Typing().HookedTypingPaused, 1);
}

TEST_F(CaretAndFocusWatchTest, AKeyBeingHandledLeavesTheTickAlone) {
  StartFocusedTyping();
  // This would pause typing on a normal tick. The phase stays 0 because the tick stops before it
  // records one.
  desk.foreground = kOther;
  timer.handlingKey = [] { return true; };
  Tick();
  EXPECT_TRUE(typing.On());
  EXPECT_EQ(timer.LastPhase(), 0);
}

TEST_F(CaretAndFocusWatchTest, TrackForegroundRemembersOtherWindowsButNotTheFloaterNoteTaskbarOrHookBox) {
  typing.Choice().SetMode(1);
  struct Case {
    ui::WindowHandle front;
    bool hookNote;
    ui::WindowHandle remembered;
  };
  // The rows build on each other: the first stores kOther, and the next four must leave it
  // untouched. kBox is skipped while the hook's box waits and remembered when it does not, whereas
  // kOtherBox is remembered even during the wait because it belongs to another thread.
  const Case cases[] = {{kOther, false, kOther},   {kFloater, false, kOther},   {kNote, false, kOther},
                        {kTaskbar, false, kOther}, {kBox, true, kOther},        {kMain, false, kMain},
                        {kBox, false, kBox},       {kOtherBox, true, kOtherBox}};
  for (const Case& c : cases) {
    floater.hookNote = c.hookNote;
    desk.foreground = c.front;
    Tick();
    EXPECT_EQ(desk.lastOther, c.remembered) << c.front << (c.hookNote ? " with the hook's box waiting" : "");
  }
}

// ---------------------------------------------------------------- global typing

TEST_F(CaretAndFocusWatchTest, GlobalTypingFollowsTheApplicationInFront) {
  typing.Choice().SetMode(2);
  typing.SetOn(true);
  struct Case {
    ui::WindowHandle front;
    std::u16string tab;
    ui::WindowHandle hooked;
  };
  // The hook carries over from row to row. The floater, the note and the main window on its LFKs
  // tab leave kOtherEdit hooked, but the main window on its Editor tab is a typing target itself
  // and hooks its own focused child, kMainFocus.
  const Case cases[] = {
      {kOther, u"LFKs", kOtherEdit}, {kFloater, u"LFKs", kOtherEdit}, {kNote, u"LFKs", kOtherEdit},
      {kMain, u"LFKs", kOtherEdit},  {kMain, u"Editor", kMainFocus},  {kEditor, u"LFKs", kEditorEdit},
  };
  for (const Case& c : cases) {
    desk.foreground = c.front;
    Tick(c.tab);
    EXPECT_EQ(desk.hooked, c.hooked) << c.front;
    EXPECT_TRUE(typing.On()) << "global typing never pauses";
  }
}

// ---------------------------------------------------------------- the floater follows the caret

TEST_F(CaretAndFocusWatchTest, FloaterFollowsTheCaretOrOnlyKeepsItsBand) {
  typing.Choice().SetMode(2);
  typing.SetOn(true);
  desk.foreground = kOther;
  // With following on, the floater lands 50 below this point: caret 300,200 gives "at 300,250".
  desk.caret = {300, 200};
  floater.ticked[kOptionFollowTheTyping] = true;
  floater.ticked[kOptionAlwaysOnTop] = true;
  Tick();
  floater.ticked[kOptionFollowTheTyping] = false;
  Tick();
  floater.ticked[kOptionAlwaysOnTop] = false;
  Tick();
  desk.caret = {0, 200};  // no caret known
  Tick();
  desk.caret = {300, 200};
  desk.minimized = true;
  Tick();
  desk.minimized = false;
  typing.SetOn(false);
  Tick();
  // Six ticks leave three entries. The last three ticks, with caret x at 0, a minimized window and
  // typing off, add nothing, not even the "band normal" that the unticked options would otherwise
  // give.
  EXPECT_EQ(desk.placements, (std::vector<std::u16string>{u"at 300,250 top", u"band top", u"band normal"}));
}

// ---------------------------------------------------------------- word-processor caret

TEST_F(CaretAndFocusWatchTest, WordCaretContextAndItsPhases) {
  struct Case {
    int fast;
    bool on;
    bool wordWindow;
    WordCaretReading::Kind read;
    int phase;
    std::u16string text;
    int code;
  };
  // The character written when there is no usable caret text; its code 0x0B81 is the 2945 expected
  // in the rows.
  const std::u16string marker(1, u'\u0B81');
  // The row order matters, since the feed's text is not reset between rows: the kKeep row expects
  // 0x0B95 only because the kText row before it wrote that. The rows with another phase than
  // kWordRead supply a kText reading too, to show that it is not used there.
  const Case cases[] = {
      {1, false, true, WordCaretReading::Kind::kText, CaretAndFocusWatch::kFastTypingOff, marker, 2945},
      {1, true, true, WordCaretReading::Kind::kText, CaretAndFocusWatch::kWordRead, u"\u0B95", 0x0B95},
      // a reading that failed after it found the caret leaves what the last one wrote
      {1, true, true, WordCaretReading::Kind::kKeep, CaretAndFocusWatch::kWordRead, u"\u0B95", 0x0B95},
      {1, true, true, WordCaretReading::Kind::kDocumentStart, CaretAndFocusWatch::kWordRead, u"", 0},
      {1, true, true, WordCaretReading::Kind::kNone, CaretAndFocusWatch::kWordRead, marker, 2945},
      {1, true, false, WordCaretReading::Kind::kText, CaretAndFocusWatch::kFastNoWordWindow, marker, 2945},
      {0, true, true, WordCaretReading::Kind::kText, CaretAndFocusWatch::kSlowWordWindow, marker, 2945},
      {0, true, false, WordCaretReading::Kind::kText, CaretAndFocusWatch::kSlowNoWordWindow, marker, 2945},
      {0, false, false, WordCaretReading::Kind::kText, CaretAndFocusWatch::kSlowTypingOff, marker, 2945},
  };
  int resets = 0;
  timer.resetEngine = [&] { ++resets; };
  // The count as the tick hands its reading to the key side.
  std::uint32_t countWhenHandedOn = 0;
  timer.ticked = [&] { countWhenHandedOn = TheWordCaretFeed().ReadingsTaken; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    typing.Choice().SetMode(2);
    Typing().FastEditingOn = c.fast;
    typing.SetOn(c.on);
    desk.wordWindow = c.wordWindow;
    word.reading = {c.read, u"\u0B95", u"\u0BB5\u0BA3\u0B95"};
    // A sentinel put back before each row, so that an untouched word can be told from one the tick
    // wrote.
    TheWordCaretFeed().WordBeforeCaret = u"kept";
    const std::uint32_t readingsBefore = TheWordCaretFeed().ReadingsTaken;
    Tick();
    EXPECT_EQ(timer.LastPhase(), c.phase);
    EXPECT_EQ(TheWordCaretFeed().TextBeforeCaret, c.text);
    EXPECT_EQ(TheWordCaretFeed().CharCodeBeforeCaret, c.code);
    // True for kText and kDocumentStart, the two readings that replace the context. kNone writes
    // the marker and kKeep writes nothing, so neither is counted.
    const bool read = c.phase == CaretAndFocusWatch::kWordRead && c.read != WordCaretReading::Kind::kNone &&
                      c.read != WordCaretReading::Kind::kKeep;
    const std::u16string word_before =
        !read ? u"kept" : (c.read == WordCaretReading::Kind::kText ? u"\u0BB5\u0BA3\u0B95" : u"");
    EXPECT_EQ(TheWordCaretFeed().WordBeforeCaret, word_before) << "the marker leaves the word as it was";
    EXPECT_EQ(TheWordCaretFeed().ReadingsTaken - readingsBefore, read ? 1u : 0u)
        << "a reading is counted when it became the context, and only then";
    // The callback saw the old count, so the tick raises ReadingsTaken after calling ticked.
    // Raising it earlier would break this check on the rows that count a reading.
    EXPECT_EQ(countWhenHandedOn, readingsBefore) << "counted only once the key side has it";
  }
  EXPECT_EQ(resets, 1) << "only the caret at the start of a document ends the engine's word";
}

// ---------------------------------------------------------------- errors

TEST_F(CaretAndFocusWatchTest, ALastingFailureIsReportedOnce) {
  typing.Choice().SetMode(1);
  typing.SetOn(true);
  desk.hooked = kEditorEdit;
  timer.keyboardHookHandle = [] { return std::intptr_t{4711}; };
  desk.failForeground = true;
  for (int i = 0; i < 30; ++i) Tick();  // three seconds of ticks
  EXPECT_EQ(boxes.shown.size(), 1u);
  // The 4711 in the tag is the handle returned by the callback above. The failure is caught inside
  // Tick, and the tag stays set while the failure lasts.
  EXPECT_EQ(timer.LastReportedTag(), u"DT-tmr1 4711 7");
  // Once a tick runs through, a new failure is reported again.
  desk.failForeground = false;
  // A tick that succeeds clears the tag, which is what lets the same failure open a second box
  // below.
  Tick();
  EXPECT_TRUE(timer.LastReportedTag().empty());
  desk.failForeground = true;
  Tick();
  EXPECT_EQ(boxes.shown.size(), 2u);
}

// ---------------------------------------------------------------- the motto timer

TEST(VersionItemCaption, AlternatesBetweenVersionAndMotto) {
  const std::u16string version = u"    V 1.2.3  Nov 2023";
  bool motto = false;
  std::u16string caption = version;
  std::vector<std::u16string> seen;
  for (int i = 0; i < 4; ++i) {
    // Each result is passed back in as the current caption, so four calls show two full rounds,
    // starting with the motto because the item shows the version at first.
    caption = NextVersionItemCaption(caption, version, motto);
    seen.push_back(caption);
  }
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"      Pond is Light", version, u"      Pond is Light", version}));
}

}  // namespace
}  // namespace kovira::shell
