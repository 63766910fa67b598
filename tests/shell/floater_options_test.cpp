// The floater's options: what each tick does, the hook option's cases, the
// settings file, the layout and the close.
#include <gtest/gtest.h>

#include "lfk_grids_fixture.h"
#include "shared/marker_file.h"
#include "ui/grid_utilities.h"

namespace kovira::shell::testing {
namespace {

using Opt = LfkFloater::Option;

std::vector<std::u16string> Values(std::initializer_list<const char16_t*> v) { return {v.begin(), v.end()}; }

class FloaterOptionsTest : public LfkGridsTest {
 protected:
  std::vector<std::u16string> Stored() { return ReadMarkedValues(kFloaterFile); }
  void Tick(int item, bool on) { Floater().optionsList.SetChecked(item, on); }
  // Typing in one application, application 5 (its focus window 77) to be hooked;
  // message is setting 17 (1: the hook's box is shown).
  void ReadyToHook(int message) {
    WriteMainSettings(1, false);
    LoadMain();
    platform.lastOther = 5;
    platform.focusOf = 77;
    SetPref(settings::kSettingFloaterHookMessage, message);
  }
  // Typing in one application, application 5 (its focus window 77) hooked: typing is on.
  void HookApplication() {
    WriteMainSettings(1, false);
    LoadMain();
    platform.lastOther = 5;
    platform.focusOf = 77;
    Tick(Opt::kHookTheTypingWindow, true);
  }
};

// ---------------------------------------------------------------- settings file

TEST_F(FloaterOptionsTest, StoredTicksAreAppliedAndTheFileIsLeftAsItWas) {
  const std::u16string text = MarkedText(Values({u"1", u"0", u"1", u"0", u"1", u"0", u"1", u"1", u"0", u"0"}));
  files.Put(kFloaterFile, Utf16File(text));
  const auto before = files.Get(kFloaterFile);
  LoadMain();
  LfkFloater& f = Floater();
  const bool expected[] = {true, false, true, false, true, false, false, true, false};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(f.OptionTicked(i), expected[i]) << i;
  EXPECT_EQ(f.optionsList.List(Opt::kHookTheTypingWindow), u"Hook the Typing Window");
  EXPECT_TRUE(f.lfkGrid.ColHidden(9));
  EXPECT_TRUE(f.lfkGrid.ColHidden(10));
  EXPECT_TRUE(f.lfkGrid.ColHidden(2));
  EXPECT_FALSE(f.lfkGrid.ColHidden(1));
  EXPECT_FALSE(f.optionsList.Visible());
  EXPECT_EQ(files.Get(kFloaterFile), before);
}

TEST_F(FloaterOptionsTest, SaveRoundTripsAndNeverStoresTheHook) {
  LoadMain();
  LfkFloater& f = Floater();
  Tick(Opt::kFollowTheTyping, true);
  Tick(Opt::kStartWithKovira, true);
  {
    // Hooked: ticked with its other text, as the hook option leaves it.
    f.OptionCheckSuppressed = true;
    Tick(Opt::kHookTheTypingWindow, true);
    f.OptionCheckSuppressed = false;
  }
  f.SaveFloaterSettings();
  EXPECT_EQ(Stored(), Values({u"1", u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"1", u"1"}));

  // A new run reads back the same ticks, the hook unticked.
  ui::FormRuntime::Get().Reset();
  LoadMain();
  EXPECT_TRUE(Floater().OptionTicked(Opt::kFollowTheTyping));
  EXPECT_TRUE(Floater().OptionTicked(Opt::kStartWithKovira));
  EXPECT_FALSE(Floater().OptionTicked(Opt::kHookTheTypingWindow));
  EXPECT_TRUE(Floater().optionsList.Visible());
}

struct FileCase {
  const char* name;
  std::optional<std::u16string> text;
  std::vector<bool> ticks;  // items 0..8
  bool listShown;
};

class FloaterSettingsRead : public FloaterOptionsTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(FloaterSettingsRead, ShortOrBadFiles) {
  const FileCase& c = GetParam();
  if (c.text) {
    files.Put(kFloaterFile, Utf16File(*c.text));
  } else {
    files.Remove(kFloaterFile);
  }
  LoadMain();
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Floater().OptionTicked(i), c.ticks[i]) << i;
  EXPECT_EQ(Floater().optionsList.Visible(), c.listShown);
  if (!c.text) {
    Tick(Opt::kFollowTheTyping, true);  // saving without the file creates none
    EXPECT_FALSE(files.Get(kFloaterFile).has_value());
  }
}

const std::vector<bool> kNone(9, false);
INSTANTIATE_TEST_SUITE_P(
    Files, FloaterSettingsRead,
    ::testing::Values(FileCase{"nine_values_hide_the_list",
                               MarkedText(Values({u"0", u"1", u"0", u"0", u"0", u"0", u"0", u"1", u"0"})),
                               {false, true, false, false, false, false, false, true, false},
                               false},
                      FileCase{"missing", std::nullopt, kNone, false},
                      FileCase{"three_values",
                               MarkedText(Values({u"1", u"1", u"1"})),
                               {true, true, true, false, false, false, false, false, false},
                               false},
                      FileCase{"not_a_number_leaves_unticked",
                               MarkedText(Values({u"yes", u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"1", u"1"})),
                               {false, false, false, false, false, false, false, false, true},
                               true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- ticks

TEST_F(FloaterOptionsTest, HideOptionsHideTheirColumnsAndAreSaved) {
  LoadMain();
  LfkFloater& f = Floater();
  Tick(Opt::kHideHotkeysInfo, true);
  EXPECT_TRUE(f.lfkGrid.ColHidden(9));
  EXPECT_TRUE(f.lfkGrid.ColHidden(10));
  EXPECT_EQ(Stored()[2], u"1");
  for (int item : {3, 4, 5}) {
    Tick(item, true);
    EXPECT_TRUE(f.lfkGrid.ColHidden(item - 2)) << item;
    EXPECT_EQ(Stored()[item], u"1") << item;
    Tick(item, false);
    EXPECT_FALSE(f.lfkGrid.ColHidden(item - 2)) << item;
    EXPECT_EQ(Stored()[item], u"0") << item;
  }
}

TEST_F(FloaterOptionsTest, ShowHideTogglesTheListAndTheTenthValue) {
  LoadMain();
  LfkFloater& f = Floater();
  ASSERT_TRUE(f.optionsList.Visible());
  f.mnuShowHide.onClick();
  EXPECT_FALSE(f.optionsList.Visible());
  EXPECT_EQ(Stored()[9], u"0");
  f.mnuShowHide.onClick();
  EXPECT_TRUE(f.optionsList.Visible());
  EXPECT_EQ(Stored()[9], u"1");
}

// ---------------------------------------------------------------- hook option

constexpr std::u16string_view kFocusedOnly =
    u"This option is to be used only when you have chosen 'Enable typing in that application alone' in "
    u"Kovira++'s opening screen.";
constexpr std::u16string_view kNoWindow = u"Unable to find any suitable window to hook";

struct HookCase {
  const char* name;
  int hookingType;
  bool typingOn;
  ui::WindowHandle lastOther;
  std::u16string_view message;  // empty: none
  bool tickedAfter;
  bool saved;
};

class HookOption : public FloaterOptionsTest, public ::testing::WithParamInterface<HookCase> {};

TEST_P(HookOption, TickingIt) {
  const HookCase& c = GetParam();
  WriteMainSettings(c.hookingType, false);
  // Written "1" to see whether the tick writes the file (position 7 is then "0").
  files.Put(kFloaterFile, Utf16File(MarkedText(Values({u"0", u"0", u"0", u"0", u"0", u"0", u"1", u"0", u"0", u"1"}))));
  LoadMain();
  files.Put(kFloaterFile, Utf16File(MarkedText(Values({u"0", u"0", u"0", u"0", u"0", u"0", u"1", u"0", u"0", u"1"}))));
  if (c.typingOn) session().Choice().StartTyping();
  ASSERT_EQ(Choice().typingOn, c.typingOn);
  platform.lastOther = c.lastOther;
  platform.focusOf = 77;
  SetPref(settings::kSettingFloaterHookMessage, 1);
  Tick(Opt::kHookTheTypingWindow, true);
  EXPECT_EQ(Floater().OptionTicked(Opt::kHookTheTypingWindow), c.tickedAfter);
  if (c.message.empty()) {
    for (const auto& p : Prompts()) {
      EXPECT_EQ(p.find(u"Unable"), std::u16string::npos);
      EXPECT_EQ(p.find(u"only when"), std::u16string::npos);
    }
  } else {
    EXPECT_EQ(Prompts(), std::vector<std::u16string>{std::u16string(c.message)});
  }
  EXPECT_EQ(Stored()[6], c.saved ? u"0" : u"1");
}

INSTANTIATE_TEST_SUITE_P(Cases, HookOption,
                         ::testing::Values(HookCase{"typing_on_focused", 1, true, 5, {}, true, true},
                                           HookCase{"typing_on_global", 2, true, 5, kFocusedOnly, false, false},
                                           HookCase{"typing_off_global", 2, false, 5, kFocusedOnly, false, true},
                                           HookCase{"typing_off_focused_no_window", 1, false, 0, kNoWindow, false,
                                                    true},
                                           HookCase{"typing_off_focused_window", 1, false, 5, {}, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FloaterOptionsTest, HookingAWindowSwitchesTypingOnForItAndSaysSo) {
  WriteMainSettings(1, false);
  LoadMain();
  platform.lastOther = 5;
  platform.focusOf = 77;
  SetPref(settings::kSettingFloaterHookMessage, 1);
  Tick(Opt::kHookTheTypingWindow, true);
  LfkFloater& f = Floater();
  EXPECT_EQ(f.optionsList.List(Opt::kHookTheTypingWindow), u"Typing Window Hooked");
  EXPECT_EQ(platform.hooked, 77u);
  EXPECT_EQ(platform.lastOther, 5u);
  EXPECT_TRUE(Choice().typingOn);
  EXPECT_TRUE(platform.keyboard);
  EXPECT_EQ(Choice().row, 1);
  EXPECT_TRUE(Choice().hooked);
  EXPECT_EQ(Choice().hookedApplication, 77u);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt,
            u"Window having the following title has been hooked for your further focused typing: \r\n--\r\n\r\n--");
  EXPECT_EQ(boxes.shown[0].style & 0x1000u, 0x1000u);
  EXPECT_EQ(Stored()[6], u"0");
}

// The application is brought to the front by the hook; when its thread has no
// focus window yet, typing is tied to the application's own window, not to none
// (which the main window's timer takes for a closed window, ending typing).
TEST_F(FloaterOptionsTest, ApplicationWithoutAFocusWindowYetIsHookedByItsOwnWindow) {
  WriteMainSettings(1, false);
  LoadMain();
  platform.lastOther = 5;
  platform.focusOf = 0;
  Tick(Opt::kHookTheTypingWindow, true);
  EXPECT_EQ(platform.hooked, 5u);
  EXPECT_EQ(Choice().hookedApplication, 5u);
  EXPECT_TRUE(Choice().typingOn);
  EXPECT_EQ(Floater().optionsList.List(Opt::kHookTheTypingWindow), u"Typing Window Hooked");
}

// What the hook does on the screen, in order: the boxes it shows (marked when the
// floater tells they are the hook's) and the windows it brings to the front.
class ScreenLog final : public MessageBoxService, public ui::NullWindowService {
 public:
  std::vector<std::u16string> log;
  int Show(std::u16string_view, std::uint32_t, std::u16string_view) override {
    log.push_back(Service<FloaterAccess>::Get().HookNoteShowing() ? u"the hook's box" : u"a box");
    return kIdOk;
  }
  void BringToForeground(ui::WindowHandle window) override { log.push_back(u"front " + ui::NumberText(window)); }
};

class ScreenLogged {
 public:
  explicit ScreenLogged(ScreenLog& screen) : saved_(ui::Platform()), boxes_(screen) {
    ui::SetPlatform({saved_.screen, saved_.measurer, &screen, saved_.fonts, saved_.collator});
  }
  ~ScreenLogged() { ui::SetPlatform(saved_); }
  ScreenLogged(const ScreenLogged&) = delete;
  ScreenLogged& operator=(const ScreenLogged&) = delete;

 private:
  ui::UiPlatform saved_;
  ScopedService<MessageBoxService> boxes_;
};

// The box takes the front from the application just hooked; once it is answered,
// the front goes back to the application (its focus window 77), so that the first
// key typed after OK reaches it. Without a box, the application keeps the front
// the hook gave it.
TEST_F(FloaterOptionsTest, AfterTheHooksBoxTheHookedApplicationHasTheFrontAgain) {
  struct Case {
    int message;  // setting 17: 1 the box is shown, 0 not
    std::vector<std::u16string> log;
  };
  const Case cases[] = {{1, {u"the hook's box", u"front 77"}}, {0, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    SetUp();
    ReadyToHook(c.message);
    ScreenLog screen;
    {
      ScreenLogged logged(screen);
      Tick(Opt::kHookTheTypingWindow, true);
    }
    EXPECT_EQ(screen.log, c.log);
    EXPECT_TRUE(Choice().typingOn);
    EXPECT_FALSE(Floater().Access().HookNoteShowing());
    TearDown();
  }
}

// After the hook's box the floater, its owner, may be activated again without the
// user's doing (the system or the window manager gives the owner of a closed box
// the front): the next such activation hands the front back to the application,
// once. A click that activates the floater, or a click in it, is the user's
// choice and keeps the floater in front.
TEST_F(FloaterOptionsTest, TheFloaterActivatedAfterTheHooksBoxHandsTheFrontBackOnce) {
  enum Event { kActivated, kClickActivated, kRowClicked };
  struct Case {
    const char* name;
    int message;  // setting 17: 1 the box is shown, 0 not
    std::vector<Event> events;
    std::vector<std::u16string> log;  // after the box's own entries
  };
  const Case cases[] = {
      {"activated_twice", 1, {kActivated, kActivated}, {u"front 77"}},
      {"click_activated_first", 1, {kClickActivated, kActivated}, {}},
      {"row_clicked_first", 1, {kRowClicked, kActivated}, {}},
      {"no_box", 0, {kActivated}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ReadyToHook(c.message);
    Tick(Opt::kHookTheTypingWindow, true);
    ScreenLog screen;
    {
      ScreenLogged logged(screen);
      for (Event e : c.events) {
        if (e == kRowClicked) {
          Floater().lfkGrid_CellClick(2, 2, 1);
          screen.log.clear();  // the row's own autofocus is another matter
        } else {
          Floater().PeerActivated(e == kClickActivated);
        }
      }
    }
    EXPECT_EQ(screen.log, c.log);
    TearDown();
  }
}

TEST_F(FloaterOptionsTest, UntickingSwitchesTypingOffAndRestoresTheText) {
  HookApplication();
  ASSERT_TRUE(Choice().typingOn);
  SetPref(settings::kSettingFloaterUnhookMessage, 1);
  boxes.shown.clear();
  Tick(Opt::kHookTheTypingWindow, false);
  LfkFloater& f = Floater();
  EXPECT_FALSE(Choice().typingOn);
  EXPECT_FALSE(f.OptionTicked(Opt::kHookTheTypingWindow));
  EXPECT_EQ(f.optionsList.List(Opt::kHookTheTypingWindow), u"Hook the Typing Window");
  EXPECT_EQ(platform.hooked, 77u);  // kept
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt.substr(0, 45), u"The window in which you were doing focused ty");
}

// Unticked where a user unticks it: in the floater, so the focus is away from
// the hooked application. Typing goes off all the same, and the keys typed
// back in that application reach it unconverted.
TEST_F(FloaterOptionsTest, UntickingFromTheFloaterSwitchesTypingOffForTheHookedApplication) {
  HookApplication();
  ASSERT_TRUE(Choice().typingOn);
  ASSERT_TRUE(platform.keyboard);
  platform.focusElsewhere = true;
  Tick(Opt::kHookTheTypingWindow, false);
  EXPECT_FALSE(Choice().typingOn);
  EXPECT_FALSE(Choice().hooked);
  EXPECT_FALSE(platform.keyboard) << "the typing hook is out";
  EXPECT_TRUE(platform.hotkeyWatch);
  EXPECT_EQ(Floater().optionsList.List(Opt::kHookTheTypingWindow), u"Hook the Typing Window");
  platform.focusElsewhere = false;  // back in the application
  EXPECT_FALSE(session().Keys().OnHotkeyWatchEvent({0, KeyMessage::kKeyDown, 'A', 0}, {}, platform.now))
      << "a letter passes untouched";
}

// ---------------------------------------------------------------- close and reset

TEST_F(FloaterOptionsTest, ClosingHidesAndSwitchesTypingOff) {
  LoadMain();
  LfkFloater& f = Floater();
  f.lfkGrid_CellClick(2, 2, 1);
  f.Show();
  ASSERT_TRUE(Choice().typingOn);
  f.PeerCloseRequested();
  EXPECT_TRUE(f.Loaded());
  EXPECT_FALSE(f.Visible());
  EXPECT_FALSE(Choice().typingOn);
}

// A hooked window with the focus elsewhere keeps typing on through the choice;
// the reset still leaves typing off and nothing hooked, and the floater shows it.
TEST_F(FloaterOptionsTest, ResetWhileHookedLeavesTypingOffAndUnhooked) {
  HookApplication();
  platform.focusElsewhere = true;
  session().Choice().Reset();
  EXPECT_FALSE(Choice().typingOn);
  EXPECT_EQ(platform.hooked, 0u);
  EXPECT_FALSE(Floater().OptionTicked(Opt::kHookTheTypingWindow));
  EXPECT_EQ(Floater().optionsList.List(Opt::kHookTheTypingWindow), u"Hook the Typing Window");
}

TEST_F(FloaterOptionsTest, ExitUnloadsForGood) {
  LoadMain();
  ui::FormRuntime::Get().SetExiting(true);
  EXPECT_TRUE(Floater().Unload());
}

// ---------------------------------------------------------------- layout

class FloaterLayoutTest : public FloaterOptionsTest {
 protected:
  LfkFloater& Loaded(int rows) {
    LoadMain(rows);
    LfkFloater& f = Floater();
    f.Layout();
    return f;
  }
};

TEST_F(FloaterLayoutTest, AtMostSevenDataRowsShow) {
  LfkFloater& f = Loaded(20);
  const int seven = ui::GridRowsHeight(f.lfkGrid, 7);
  EXPECT_EQ(f.lfkGrid.Height(), seven);
  EXPECT_EQ(f.optionsList.Top(), f.lfkGrid.Top() + seven + 120);
  const int height = f.Height();
  EXPECT_EQ(height, f.optionsList.Top() + f.optionsList.Height() + f.FrameHeight() + 120);
  f.SetHeight(height + 3000);  // enlarged: snaps back
  EXPECT_EQ(f.Height(), height);
  EXPECT_EQ(f.lfkGrid.Height(), seven);
}

TEST_F(FloaterLayoutTest, FewRowsShrinkTheGridAndOneRowIsTheLeast) {
  LfkFloater& f = Loaded(3);
  EXPECT_EQ(f.lfkGrid.Height(), ui::GridRowsHeight(f.lfkGrid, 3));
  const int full = f.Height();
  const int oneRow = ui::GridRowsHeight(f.lfkGrid, 1);
  f.SetHeight(full - (f.lfkGrid.Height() - oneRow));  // down to one data row
  EXPECT_EQ(f.lfkGrid.Height(), oneRow);
  const int smallest = f.Height();
  f.SetHeight(smallest - 600);  // smaller still: snaps back
  EXPECT_EQ(f.lfkGrid.Height(), oneRow);
  EXPECT_EQ(f.Height(), smallest);
}

TEST_F(FloaterLayoutTest, WidthFollowsTheGridAndTheListIsAtLeast2100) {
  LfkFloater& f = Loaded(5);
  // Narrow columns: the list's least width decides.
  for (int c = 0; c < f.lfkGrid.Cols(); ++c) f.lfkGrid.SetColWidth(c, 200);
  f.Layout();
  EXPECT_EQ(f.optionsList.Width(), 2100);
  EXPECT_EQ(f.Width(), f.FrameWidth() + 120 + 2100 + 120);
  // Without the list the window is as wide as the grid and its margins.
  f.mnuShowHide.onClick();
  const int w = ui::GridColumnsWidth(f.lfkGrid);
  EXPECT_EQ(f.lfkGrid.Width(), w);
  EXPECT_EQ(f.Width(), f.FrameWidth() + 120 + w + 120);
  // Wide columns: the list takes the grid's width.
  f.mnuShowHide.onClick();
  for (int c = 0; c < f.lfkGrid.Cols(); ++c) f.lfkGrid.SetColWidth(c, 900);
  f.Layout();
  EXPECT_EQ(f.optionsList.Width(), f.lfkGrid.Width());
  EXPECT_GT(f.optionsList.Width(), 2100);
}

}  // namespace
}  // namespace kovira::shell::testing
