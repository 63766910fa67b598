// The Reverse Transliterator window: conversion, options, menus, search buttons,
// failures and its place in the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reverse_test_support.h"
#include "shared/clock.h"
#include "shared/data_folders.h"
#include "shared/resource_text.h"
#include "shared/service.h"
#include "shared/testing/fake_files.h"
#include "shared/testing/fake_msgbox.h"
#include "shared/testing/fake_services.h"
#include "shared/tools/tool_catalogue.h"
#include "shared/utf.h"
#include "program/program.h"
#include "program/testing/fake_program_platform.h"
#include "shell/main_window.h"
#include "texttools/reverse/reverse_transliterator_window.h"
#include "texttools/tool_fixture.h"
#include "ui/desktop.h"
#include "ui/form.h"
#include "ui/services.h"

namespace kovira::reverse {
namespace {

using kovira::testing::FakeMessageBox;
using kovira::testing::FakeResources;
using kovira::testing::FakeShell;
using kovira::testing::MemoryFileSystem;

std::vector<std::uint8_t> Utf8Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Runs the real window over fake services. Each fake is declared before the ScopedService that
// installs it, so on destruction the service is withdrawn while its fake still exists.
class ReverseTransliteratorWindowTest : public ::testing::Test {
 protected:
  // The tables must be in place before the first call of Window(), because the window reads the
  // sound table as it loads. Kept() outlives windows, so without the reset the state of one test
  // would leak into the next.
  void SetUp() override {
    SetProgramFolder(u"C:\\Prog");
    StoreTable(kSoundTableResourceId, testing::ProgramSoundTableText());
    StoreTable(kWordRulesResourceId, testing::ProgramWordRulesText());
    ReverseTransliteratorWindow::Kept() = {};  // as the program starts
  }
  // Drops the window while the fakes are still installed, since members are destroyed only after
  // TearDown. The next test then loads a window that reads its own tables.
  void TearDown() override { ui::FormRuntime::Get().Reset(); }

  // Storing under an id again replaces the earlier table, which is how the tests for bad tables
  // put theirs over the one from SetUp.
  void StoreTable(std::int32_t id, std::u16string_view text) {
    resources_.resources[{id, std::u16string(kTableResourceType)}] = ScrambleTable(text, TableCounting::kAfterMark);
  }
  // Loads the window on first use and again after an Unload, so a reference taken before an Unload
  // must not be used afterwards.
  ReverseTransliteratorWindow& Window() { return ui::FormRuntime::Get().Loaded<ReverseTransliteratorWindow>(); }
  // Goes through the button as a user would and returns whatever the output box then holds. If the
  // click converts nothing, that is the text from before.
  std::u16string Convert(std::u16string_view tamil) {
    ReverseTransliteratorWindow& w = Window();
    w.ttam.SetText(std::u16string(tamil));
    w.bRT.UserClick();
    return w.teng.Text();
  }
  // Searches all boxes shown so far in the test. The closing quote makes the tag match as a whole,
  // so "RT" would not be found in a report tagged "RT 1".
  bool Reported(std::u16string_view tag) const {
    for (const auto& box : boxes_.shown) {
      if (box.prompt.find(u"module: '" + std::u16string(tag) + u"'") != std::u16string::npos) return true;
    }
    return false;
  }

  FakeResources resources_;
  ScopedService<ResourceSource> useResources_{resources_};
  FakeMessageBox boxes_;
  ScopedService<MessageBoxService> useBoxes_{boxes_};
  FakeShell shell_;
  ScopedService<ShellService> useShell_{shell_};
  MemoryFileSystem files_;
  ScopedService<FileSystem> useFiles_{files_};
};

// Lengths are counted in UTF-16 code units, so vowel signs count by themselves: நான் is 4. The
// output makes 4 + 1 + 7 + 1 + 7 = 20.
TEST_F(ReverseTransliteratorWindowTest, ConvertsWithSubstitutionsAndCountsCharacters) {
  const std::u16string input = u"நான் சென்னை நகரில்";
  EXPECT_EQ(Convert(input), u"naan Chennai nagaril");
  ReverseTransliteratorWindow& w = Window();
  EXPECT_EQ(w.tChars.Text(),
            u"Input characters  = " + AsciiToUtf16(std::to_string(input.size())) + u"\r\nOutput characters = 20");
  EXPECT_EQ(w.txtPerc.Text(), u"100% processed");
  EXPECT_EQ(w.ttam.Text(), input);
  EXPECT_FALSE(w.ttam.Locked());
  EXPECT_FALSE(w.teng.Locked());
  EXPECT_TRUE(boxes_.shown.empty());
}

// A clock whose every reading is 5 ms later than the one before.
class SteppingClock final : public MonotonicClock {
 public:
  std::int64_t now = 0;
  // Returns the value after adding, so the first reading is 5. Time passes by readings alone,
  // which keeps the tests independent of the machine's speed.
  std::int64_t NowMs() override { return now += 5; }
};

// A long conversion lets the window's messages through now and then; a click on
// the button meanwhile starts no second conversion.
TEST_F(ReverseTransliteratorWindowTest, ALongConversionLetsMessagesThroughAndIgnoresASecondClick) {
  std::u16string text;
  for (int i = 0; i < 40; ++i) text += u"அம்மா ஆடு இலை ";
  // The expected text is made before the pump is installed, so no click can have disturbed it.
  const std::u16string alone = Convert(text);
  SteppingClock clock;
  ScopedService<MonotonicClock> useClock(clock);
  int pumped = 0;
  // Clicks the button from inside the running conversion. If that click started a conversion of
  // its own, the two would write to the same boxes and the result could differ from the
  // undisturbed one.
  ui::ScopedMessagePump pump([&] {
    ++pumped;
    Window().bRT.UserClick();
  });
  EXPECT_EQ(Convert(text), alone);
  // More than one call shows that the text is long enough for the second click to be tried
  // repeatedly.
  EXPECT_GT(pumped, 1);
}

// Covers a blank at the start, two in a row, one at the end and a bare carriage return, none of
// which may be merged or trimmed.
TEST_F(ReverseTransliteratorWindowTest, BlanksAndLineBreaksAreKept) { EXPECT_EQ(Convert(u" அ  ஆ\rஇ "), u" a  aa\ri "); }

// The marker texts tell an untouched box from one that was cleared or filled again.
TEST_F(ReverseTransliteratorWindowTest, EmptyInputDoesNothing) {
  ReverseTransliteratorWindow& w = Window();
  w.tChars.SetText(u"before");
  w.teng.SetText(u"kept");
  w.bRT.UserClick();
  EXPECT_EQ(w.tChars.Text(), u"before");
  EXPECT_EQ(w.teng.Text(), u"kept");
}

// The option is read at each conversion, and the backquotes themselves stay in the output either
// way. An unpaired backquote protects nothing, so the text after it is still converted.
TEST_F(ReverseTransliteratorWindowTest, BackquotedTextIsCopiedWhenTheOptionIsTicked) {
  ReverseTransliteratorWindow& w = Window();
  EXPECT_EQ(Convert(u"`தமிழ்` தமிழ்"), u"`thamizh` thamizh");
  w.chkBQ.SetValue(ui::CheckBox::kChecked);
  EXPECT_EQ(Convert(u"`தமிழ்` தமிழ்"), u"`தமிழ்` thamizh");
  EXPECT_EQ(Convert(u"`தமிழ் தமிழ்"), u"`thamizh thamizh");  // a single backquote
  w.mnuRemoveBQ.UserClick();
  EXPECT_EQ(w.teng.Text(), u"thamizh thamizh");
}

// Ticking only shows the notice and leaves the present output alone; the next click of the button
// applies the option. The notice comes at every click on either box, hence three after three
// clicks.
TEST_F(ReverseTransliteratorWindowTest, NumeralsOptionTakesEffectAtTheNextConversion) {
  ReverseTransliteratorWindow& w = Window();
  EXPECT_EQ(Convert(u"௧௯"), u"௧௯");
  w.chkNumerals.UserClick();
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].prompt, kOptionTakesEffectNextTime);
  EXPECT_EQ(w.teng.Text(), u"௧௯");
  w.bRT.UserClick();
  EXPECT_EQ(w.teng.Text(), u"19");
  w.chkSigns.UserClick();
  w.chkNumerals.UserClick();
  EXPECT_EQ(boxes_.shown.size(), 3u);
}

// Capitals carry meaning in the output: ஏ gives E and ண gives N. Lowering turns "ENa" into "ena",
// so that difference is lost.
TEST_F(ReverseTransliteratorWindowTest, SmallCaseMenuLowersTheOutput) {
  ReverseTransliteratorWindow& w = Window();
  Convert(u"ஸ்ரீ ஏண");
  EXPECT_EQ(w.teng.Text(), u"Sri ENa");
  w.mnuToolsSmallCase.UserClick();
  EXPECT_EQ(w.teng.Text(), u"sri ena");
  w.mnuRemoveBQ.UserClick();  // no backquote: unchanged
  EXPECT_EQ(w.teng.Text(), u"sri ena");
}

TEST_F(ReverseTransliteratorWindowTest, SampleIsReadFromTheToolsDataFolder) {
  // The bytes are a UTF-8 byte order mark, தமிழ், a CR LF pair and அ. The mark must not reach the
  // box, and the pair arrives there as a single \r.
  files_.Put(GetDataFolder(kDataFolderName) + u"inps\\sample-for-rt.txt",
             Utf8Bytes("\xEF\xBB\xBF\xE0\xAE\xA4\xE0\xAE\xAE\xE0\xAE\xBF\xE0\xAE\xB4\xE0\xAF\x8D\r\n\xE0\xAE\x85"));
  ReverseTransliteratorWindow& w = Window();
  // This one click both fills the input and converts it; the button is not pressed.
  w.mnuToolsSample.UserClick();
  EXPECT_EQ(w.ttam.Text(), u"தமிழ்\rஅ");
  EXPECT_EQ(w.teng.Text(), u"thamizh\ra");
}

// The report carries the full path, built from the program folder given in SetUp. Reading fails
// before anything is converted, so the earlier output survives.
TEST_F(ReverseTransliteratorWindowTest, MissingSampleIsReportedAndConvertsNothing) {
  ReverseTransliteratorWindow& w = Window();
  w.teng.SetText(u"kept");
  w.mnuToolsSample.UserClick();
  EXPECT_TRUE(Reported(u"RFF\r\n(C:\\Prog\\Kuvo\\Reverse Transliterator\\inps\\sample-for-rt.txt)"));
  EXPECT_EQ(w.ttam.Text(), u"");
  EXPECT_EQ(w.teng.Text(), u"kept");
}

TEST_F(ReverseTransliteratorWindowTest, HelpOpensTheToolsPage) {
  Window().mnuHelp.UserClick();
  ASSERT_EQ(shell_.calls.size(), 1u);
  EXPECT_EQ(shell_.calls[0].target, u"https://www.kovira.example/kovira-qmt-rt-reverse-trans.php");
}

TEST_F(ReverseTransliteratorWindowTest, SearchAndReplaceButtonsWorkOnTheOutput) {
  ReverseTransliteratorWindow& w = Window();
  Convert(u"கடல்");
  EXPECT_EQ(w.teng.Text(), u"kadal");
  // A conversion sets the output caret from the input caret, so the caret is put at the start
  // explicitly to make the k the first find.
  w.teng.SetSelStart(0);
  w.bSearch1.UserClick();
  EXPECT_EQ(w.teng.SelText(), u"k");
  w.bReplace.UserClick();
  EXPECT_EQ(w.teng.Text(), u"gadal");
  // Replace leaves the new g selected, and the search goes on past it to the d. Going backward
  // from the d finds the g again.
  w.bSearch1.UserClick();
  EXPECT_EQ(w.teng.SelText(), u"d");
  w.bSearch2.UserClick();
  EXPECT_EQ(w.teng.SelText(), u"g");
  w.bSearch_Click(3);  // no such button: nothing happens
  EXPECT_EQ(w.teng.SelText(), u"g");
}

// The search goes on from where it was and the ச state carries on, also after the
// window was closed and opened again: both are the program's, not the window's.
TEST_F(ReverseTransliteratorWindowTest, SearchPlaceAndChStateOutliveTheWindow) {
  Convert(u"கடல்");
  Window().teng.SetSelStart(0);
  Window().bSearch1.UserClick();
  EXPECT_EQ(Window().teng.SelText(), u"k");
  // This text ends in the ச state, which the reopened window is expected to find. Converting does
  // not move the search, whose place stays at 1, just after the k at 0.
  Convert(u"அச்ச");
  EXPECT_TRUE(ReverseTransliteratorWindow::Kept().chMode);
  ASSERT_TRUE(Window().Unload(ui::UnloadReason::User));

  ReverseTransliteratorWindow& again = Window();
  EXPECT_EQ(again.Search().SearchPos(), 1);
  EXPECT_TRUE(ReverseTransliteratorWindow::Kept().chMode);
  again.ttam.SetText(u"கடல்");
  again.bRT.UserClick();
  // With a selection the search starts from the kept place, past the "k".
  again.teng.SetSelStart(1);
  again.teng.SetSelLength(1);
  again.bSearch1.UserClick();
  EXPECT_EQ(again.teng.SelText(), u"d");
  EXPECT_EQ(again.teng.SelStart(), 2);
}

// The hourglass shows while a conversion works and goes with its end, also when it fails.
TEST_F(ReverseTransliteratorWindowTest, WaitPointerShowsWhileConverting) {
  texttools::testing::FakeDesktop desktop;
  ScopedService<ui::Desktop> useDesktop{desktop};
  SteppingClock clock;
  ScopedService<MonotonicClock> useClock(clock);
  std::vector<int> seen;
  // Notes the count of wait pointers in the middle of the conversion, the only time the hourglass
  // can be seen from outside.
  ui::ScopedMessagePump pump([&] { seen.push_back(desktop.waitPointers); });
  std::u16string text;
  for (int i = 0; i < 20; ++i) text += u"அம்மா ஆடு ";
  Convert(text);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 1);
  EXPECT_EQ(desktop.waitPointers, 0);

  resources_.resources.clear();  // the next window has no sound table: the conversion fails
  // The table is read when a window loads, so clearing the resources has an effect only once the
  // old window is gone.
  ASSERT_TRUE(Window().Unload());
  Convert(u"அக");
  EXPECT_TRUE(Reported(u"treverse"));
  // A count of 0 after the failure means that showing and hiding stayed paired on the error path
  // too.
  EXPECT_EQ(desktop.waitPointers, 0);
}

// The input is two code units long, so caret 2 is its end and must land at the end of the longer
// output. Caret 0 must land at 0.
TEST_F(ReverseTransliteratorWindowTest, CaretFollowsTheInputBoxCaret) {
  ReverseTransliteratorWindow& w = Window();
  w.ttam.SetText(u"அக");
  w.ttam.SetSelStart(2);
  w.bRT.UserClick();
  EXPECT_EQ(w.teng.SelStart(), static_cast<int>(w.teng.Text().size()));
  w.ttam.SetSelStart(0);
  w.bRT.UserClick();
  EXPECT_EQ(w.teng.SelStart(), 0);
}

// The boxes start one above the other, and ticking the option puts them side by side at equal
// height. The fixed window size gives both layouts room, and the button must still fit inside the
// window.
TEST_F(ReverseTransliteratorWindowTest, LeftRightOptionArrangesTheBoxes) {
  ReverseTransliteratorWindow& w = Window();
  w.Move(0, 0, 12000, 9000);
  w.ttam.SetText(u"அ");
  EXPECT_LT(w.ttam.Top(), w.teng.Top());
  EXPECT_EQ(w.ttam.Left(), w.teng.Left());
  w.chkLr.UserClick();
  EXPECT_EQ(w.ttam.Top(), w.teng.Top());
  EXPECT_LT(w.ttam.Left(), w.teng.Left());
  EXPECT_EQ(w.ttam.Height(), w.teng.Height());
  EXPECT_EQ(w.ttam.Text(), u"அ");
  EXPECT_LE(w.bRT.Top() + w.bRT.Height(), w.ClientHeight());
}

TEST_F(ReverseTransliteratorWindowTest, MissingSoundTableIsReportedAndLeavesTheOutputEmpty) {
  resources_.resources.clear();
  ReverseTransliteratorWindow& w = Window();
  // The missing table is reported as soon as the window loads, before any conversion.
  EXPECT_TRUE(Reported(u"GI1"));
  EXPECT_EQ(Convert(u"க"), u"ka");  // needs no table
  // க after அ is looked up by the letter before it, so here the missing table matters. The "ka" of
  // the earlier conversion is cleared, yet both boxes are unlocked again.
  EXPECT_EQ(Convert(u"அக"), u"");
  EXPECT_TRUE(Reported(u"treverse"));
  EXPECT_FALSE(w.ttam.Locked());
  EXPECT_FALSE(w.teng.Locked());
  EXPECT_EQ(w.ttam.Text(), u"அக");
}

// The second line has no value and stops the load, but the entry read before it stays usable.
TEST_F(ReverseTransliteratorWindowTest, BadSoundTableLineIsReported) {
  StoreTable(kSoundTableResourceId, u"\u0B85 kkk\r\nbroken");
  ReverseTransliteratorWindow& w = Window();
  EXPECT_TRUE(Reported(u"RT-sk"));
  EXPECT_NE(w.Sounds().Find(u"\u0B85"), nullptr);
}

// The 1 in the tag is the zero-based index of the bad line. Unlike a missing sound table, a bad
// rule stops the conversion before the output is touched, so the old text stays.
TEST_F(ReverseTransliteratorWindowTest, BadWordRuleIsReportedWithItsLine) {
  StoreTable(kWordRulesResourceId, u"அ a\r\nbroken");
  ReverseTransliteratorWindow& w = Window();
  w.teng.SetText(u"kept");
  w.ttam.SetText(u" அ ");
  w.bRT.UserClick();
  EXPECT_TRUE(Reported(u"RT 1"));
  EXPECT_EQ(w.teng.Text(), u"kept");
  EXPECT_FALSE(w.ttam.Locked());
}

// The program as it is composed: the window is among the main window's hidden
// forms and on the Tools menu.
TEST_F(ReverseTransliteratorWindowTest, LoadedHiddenAtStartUpAndOpenedFromTheToolsMenu) {
  struct NoOutput final : OutputSink {
    void OutputText(int, std::u16string_view) override {}
  } output;
  program::testing::FakeTypingPlatform typing;
  program::testing::FakeProgramPlatform platform(typing, output);
  program::Program program(platform);
  const shell::MainWindow& main = program.Main();
  ASSERT_TRUE(tools::Tools().Available(tools::kReverseTransliterator.number));
  // Runs the load step of this one slot, as start-up would, without showing the window.
  for (const auto& slot : main.hiddenForms) {
    if (slot.name == u"kvprt" && slot.load) slot.load();
  }
  ReverseTransliteratorWindow* hidden = ui::FormRuntime::Get().IfLoaded<ReverseTransliteratorWindow>();
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->Visible());
  EXPECT_GT(hidden->Sounds().Size(), 300u);
  // Opening by tool number shows the instance that was already loaded, so the same pointer turns
  // visible. It must not be used after the Unload below.
  EXPECT_TRUE(tools::Tools().Open(tools::kReverseTransliterator.number));
  EXPECT_TRUE(hidden->Visible());
  EXPECT_TRUE(hidden->Unload(ui::UnloadReason::User));  // closing unloads it
  // The tool list is reached through a global function and not owned by this test's program, so
  // the entry is taken out by hand.
  tools::Tools().Unregister(tools::kReverseTransliterator.number);
}

}  // namespace
}  // namespace kovira::reverse
