// The Veri Redovozevidizo window and its hidden twin: a run from the button,
// the option boxes around it, the menus, and runs that are cut short.
#include "keymaps/pads/whole_text_pad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/engine_state.h"
#include "engine/output.h"
#include "keymaps/pads/pad_text.h"
#include "pad_fixture.h"
#include "shared/data_folders.h"
#include "shared/file_system.h"
#include "shared/service.h"
#include "shared/testing/fake_clock.h"
#include "shared/testing/fake_files.h"
#include "shared/testing/fake_msgbox.h"
#include "ui/desktop.h"
#include "ui/services.h"

namespace kovira::pads {
namespace {

using testing::PadTest;
using testing::U8;

// Counts the wait pointers asked for and not yet given back.
class CountingDesktop final : public ui::Desktop {
 public:
  // Each request adds one and each release takes one off, so zero means they balance and a
  // negative count means a release too many.
  void SetWaitPointer(bool waiting) override { waits += waiting ? 1 : -1; }
  int waits = 0;
};

// desktop_ stands before useDesktop_ because members are destroyed in reverse order: the service
// registration ends while the desktop still exists.
class WholeTextPadTest : public PadTest {
 protected:
  WholeTextPad& Pad() { return ui::TheForm<WholeTextPad>(); }
  DualScreenPadConverter& Twin() { return ui::TheForm<DualScreenPadConverter>(); }

  CountingDesktop desktop_;
  ScopedService<ui::Desktop> useDesktop_{desktop_};
};

TEST_F(WholeTextPadTest, ButtonConvertsTheInputIntoTheOutputBox) {
  WholeTextPad& pad = Pad();
  pad.teng.SetText(u"vaNakkam naan");
  pad.teng.SetSelStart(3);
  pad.bAT.Click();
  EXPECT_EQ(U8(pad.ttam.Text()), U8(u"வணக்கம் நான்"));
  EXPECT_EQ(pad.txtPerc.Text(), u"100% processed");
  // The counts are UTF-16 code units, not letters as seen: வணக்கம் takes 7, the blank 1 and நான்
  // 4, which makes 12.
  EXPECT_EQ(pad.tChars.Text(), u"Input characters  = 13  |  Output characters = 12");
  EXPECT_EQ(pad.ttam.SelStart(), 12);  // the input's caret was not at the start
  EXPECT_FALSE(pad.teng.Locked());
  EXPECT_FALSE(pad.ttam.Locked());
  // Index 0 holds an empty piece and the blank is a piece of its own, so "naan" and its result are
  // at index 3.
  EXPECT_EQ(pad.Pieces, (std::vector<std::u16string>{u"", u"vaNakkam", u" ", u"naan"}));
  EXPECT_EQ(U8(pad.ConvertedPieces[3]), U8(u"நான்"));
  EXPECT_EQ(engine().OutputMode(), kOutputNormal);
  EXPECT_EQ(engine().CurrentLfkName(), kBuiltInLfkName);
}

TEST_F(WholeTextPadTest, CaretAtTheStartOfTheInputPutsTheOutputCaretAtTheStart) {
  WholeTextPad& pad = Pad();
  pad.teng.SetText(u"naan");
  pad.TransliterateAll();
  // The input's caret only chooses between start and end: at 3 in the test above it sent the
  // output's caret to 12, the end of the text.
  EXPECT_EQ(pad.ttam.SelStart(), 0);
}

TEST_F(WholeTextPadTest, EmptyInputChangesNothing) {
  // A ticked box gives the check on changes something to catch: a run that went past the empty
  // input would switch it off and on again.
  boxes_.ticked[PadOption::kExtendedMappings] = true;
  WholeTextPad& pad = Pad();
  pad.txtPerc.SetText(u"earlier");
  pad.TransliterateAll();
  EXPECT_EQ(pad.txtPerc.Text(), u"earlier");
  EXPECT_TRUE(boxes_.changes.empty());
  EXPECT_EQ(pumps_, 0);
}

TEST_F(WholeTextPadTest, OptionBoxesAreOffDuringTheRunAndBackAfterIt) {
  for (PadOption o : {PadOption::kAlternateMappings, PadOption::kExtendedMappings, PadOption::kFastEditing}) {
    boxes_.ticked[o] = true;
  }
  std::map<PadOption, bool> during;
  // Each pump overwrites the copy, so the checks see the state at the last pump. The boxes may be
  // put back only after that.
  onPump_ = [&] { during = boxes_.ticked; };
  WholeTextPad& pad = Pad();
  pad.teng.SetText(u"naan");
  pad.TransliterateAll();
  EXPECT_FALSE(during[PadOption::kAlternateMappings]);
  EXPECT_FALSE(during[PadOption::kExtendedMappings]);
  EXPECT_FALSE(during[PadOption::kFastEditing]);
  using Change = std::pair<PadOption, bool>;
  // The boxes come back in the order in which they went off, not in reverse.
  EXPECT_EQ(boxes_.changes, (std::vector<Change>{{PadOption::kAlternateMappings, false},
                                                 {PadOption::kExtendedMappings, false},
                                                 {PadOption::kFastEditing, false},
                                                 {PadOption::kAlternateMappings, true},
                                                 {PadOption::kExtendedMappings, true},
                                                 {PadOption::kFastEditing, true}}));
}

TEST_F(WholeTextPadTest, AlternateMappingsStayWhenTheMenuItemIsTicked) {
  boxes_.ticked[PadOption::kAlternateMappings] = true;
  WholeTextPad& pad = Pad();
  pad.mnuToolsAlternate.Click();
  EXPECT_TRUE(pad.mnuToolsAlternate.Checked());
  pad.teng.SetText(u"naan");
  pad.TransliterateAll();
  EXPECT_TRUE(boxes_.changes.empty());
}

TEST_F(WholeTextPadTest, UntickedBackquoteBoxConvertsBetweenTheMarks) {
  WholeTextPad& pad = Pad();
  pad.teng.SetText(u"`naan`");
  pad.TransliterateAll();
  // chkBQ has not been touched yet, so this shows how the form starts: text between backquotes is
  // kept as typed.
  EXPECT_EQ(U8(pad.ttam.Text()), U8(u"`naan`"));
  pad.chkBQ.SetValue(ui::CheckBox::kUnchecked);
  pad.TransliterateAll();
  EXPECT_EQ(U8(pad.ttam.Text()), U8(u"`நான்`"));
}

TEST_F(WholeTextPadTest, RemoveBackquotesFromOutput) {
  WholeTextPad& pad = Pad();
  pad.teng.SetText(u"naan `Kovira` nee");
  pad.TransliterateAll();
  pad.mnuRemoveBqs.Click();
  EXPECT_EQ(U8(pad.ttam.Text()), U8(u"நான் Kovira நீ"));
}

TEST_F(WholeTextPadTest, ProgressCountsProtectedPieces) {
  std::vector<std::u16string> shown;
  WholeTextPad& pad = Pad();
  onPump_ = [&] { shown.push_back(pad.txtPerc.Text()); };
  // The whole input lies between the marks, so no letter is converted, yet the percentage must
  // still reach 100.
  pad.teng.SetText(u"`abc`");
  pad.TransliterateAll();
  EXPECT_EQ(pad.txtPerc.Text(), u"100% processed");
  EXPECT_EQ(shown.front(), u"Please wait.....");
}

TEST_F(WholeTextPadTest, ASecondStartDuringARunIsIgnored) {
  WholeTextPad& pad = Pad();
  int nested = 0;
  onPump_ = [&] {
    // True at the fourth pump only, as the count is compared before it is raised. The input must
    // be long enough to give four pumps.
    if (nested++ == 3) pad.TransliterateAll();
  };
  pad.teng.SetText(u"naan nee");
  pad.TransliterateAll();
  EXPECT_EQ(U8(pad.ttam.Text()), U8(u"நான் நீ"));
  EXPECT_FALSE(pad.Running());
}

// Each look at the window's messages costs a request to the window server: a long run
// looks between its steps once enough time has passed, not at every character.
TEST_F(WholeTextPadTest, ALongRunLetsMessagesRunOnlyWhenTimeHasPassed) {
  // Nothing moves this clock on, so the run never finds that time has passed. It takes the place
  // of the fixture's clock until the test ends.
  kovira::testing::FakeClock still;
  ScopedService<MonotonicClock> useStill(still);
  std::u16string input, expected;
  for (int i = 0; i < 200; ++i) {
    input += u"naan nee ";
    expected += u"நான் நீ ";
  }
  WholeTextPad& pad = Pad();
  pad.teng.SetText(input);
  pad.TransliterateAll();
  EXPECT_EQ(U8(pad.ttam.Text()), U8(expected));
  EXPECT_EQ(pumps_, 1);  // as the run starts, to show "Please wait....."
}

// The progress is drawn only as the messages run: it is set only then, and at the end.
TEST_F(WholeTextPadTest, ALongRunSetsItsProgressOnlyWhenTheWindowCanShowIt) {
  std::u16string input;
  for (int i = 0; i < 200; ++i) input += u"naan nee ";
  WholeTextPad& pad = Pad();
  std::vector<std::u16string> texts;
  pad.txtPerc.onChange.Connect([&] { texts.push_back(pad.txtPerc.Text()); });
  pad.teng.SetText(input);
  {
    // The inner block limits the standing clock to the first run; the second run goes by the
    // fixture's clock again.
    kovira::testing::FakeClock still;
    ScopedService<MonotonicClock> useStill(still);
    pad.TransliterateAll();
  }
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"Please wait.....", u"100% processed"}));
  texts.clear();
  pad.TransliterateAll();  // the fixture's clock: time passes before every step
  EXPECT_EQ(texts.back(), u"100% processed");
  EXPECT_GT(texts.size(), 50u);  // the progress shown while the run went on
}

TEST_F(WholeTextPadTest, ClosingTheWindowDuringARunEndsItCleanly) {
  boxes_.ticked[PadOption::kExtendedMappings] = true;
  WholeTextPad& pad = Pad();
  pad.Show();
  // Text put in beforehand lets the last check tell an output that the run emptied from one that
  // was never filled.
  pad.ttam.SetText(u"before");
  onPump_ = [&] {
    if (pad.Loaded() && pad.Running()) pad.Unload();
  };
  pad.teng.SetText(u"naan nee");
  pad.TransliterateAll();
  // A run cut short must still undo what it set up: the option box is ticked again, the output
  // mode is normal and the input is unlocked.
  EXPECT_TRUE(boxes_.ticked[PadOption::kExtendedMappings]);
  EXPECT_EQ(engine().OutputMode(), kOutputNormal);
  EXPECT_FALSE(pad.teng.Locked());
  EXPECT_TRUE(pad.ttam.Text().empty());  // emptied at the start; no result was put in
}

// The hourglass stands from the "Please wait....." until the result has the focus,
// the protected run's too, and goes however the run ends.
TEST_F(WholeTextPadTest, TheWaitPointerShowsWhileTheTextIsConverted) {
  WholeTextPad& pad = Pad();
  for (const std::u16string input : {u"naan nee", u"naan `Kovira` nee"}) {
    std::vector<int> waitsAtPumps;
    onPump_ = [&] { waitsAtPumps.push_back(desktop_.waits); };
    // -1 marks a handler that was not called; the values expected below are 1 and 0.
    int waitsAtResult = -1;
    int waitsAtCounts = -1;
    pad.ttam.onChange.Connect([&] { waitsAtResult = desktop_.waits; });
    pad.tChars.onChange.Connect([&] { waitsAtCounts = desktop_.waits; });
    pad.teng.SetText(input);
    pad.TransliterateAll();
    // An ASSERT, because front() and begin() + 1 below need a filled vector. Three pumps also mean
    // that at least two come after the first.
    ASSERT_GE(waitsAtPumps.size(), 3u) << U8(input);
    EXPECT_EQ(waitsAtPumps.front(), 0) << "the window draws \"Please wait.....\" first";
    // All pumps after the first must see exactly one pointer: five pumps have to read 0, 1, 1, 1,
    // 1.
    EXPECT_EQ(std::vector<int>(waitsAtPumps.begin() + 1, waitsAtPumps.end()),
              std::vector<int>(waitsAtPumps.size() - 1, 1))
        << U8(input);
    // The result goes in while the pointer still stands; the counts are written after it has been
    // given back.
    EXPECT_EQ(waitsAtResult, 1) << U8(input);
    EXPECT_EQ(waitsAtCounts, 0) << U8(input);
    EXPECT_EQ(desktop_.waits, 0) << U8(input);
  }
}

TEST_F(WholeTextPadTest, TheWaitPointerGoesWhenARunFails) {
  WholeTextPad& pad = Pad();
  pad.Show();
  pad.teng.SetText(u"naan nee");
  int pumps = 0;
  onPump_ = [&] {
    // By the third pump the pointer is already up, so there is something to give back.
    // TransliterateAll has to catch the exception itself, as the test calls it without a try
    // block.
    if (++pumps == 3) throw std::runtime_error("a failing step");
  };
  pad.TransliterateAll();
  EXPECT_EQ(desktop_.waits, 0);
  EXPECT_FALSE(pad.teng.Locked());

  // A second run on the same pad also shows that the failed one is no longer marked as running,
  // since a start during a run is ignored. The maximum is kept so that later pumps with no pointer
  // don't hide it.
  int waitsDuring = 0;
  onPump_ = [&] {
    waitsDuring = std::max(waitsDuring, desktop_.waits);
    if (pad.Loaded() && pad.Running()) pad.Unload();
  };
  pad.TransliterateAll();
  EXPECT_EQ(waitsDuring, 1);
  EXPECT_EQ(desktop_.waits, 0);  // closed during the run
}

// The twin converts as the user types in another window: no hourglass there.
TEST_F(WholeTextPadTest, TheTwinShowsNoWaitPointer) {
  int mostWaits = 0;
  onPump_ = [&] { mostWaits = std::max(mostWaits, desktop_.waits); };
  Twin().AutoIT(u"naan nee");
  // Without a pump mostWaits would stay 0 whatever the twin did, so the next check counts only if
  // this one holds.
  EXPECT_GT(pumps_, 0);
  EXPECT_EQ(mostWaits, 0);
  EXPECT_EQ(desktop_.waits, 0);
}

TEST_F(WholeTextPadTest, AutoIT2ReturnsTheResultAndEmptiesTheOutput) {
  EXPECT_EQ(U8(Pad().AutoIT2(u"thamizh")), U8(u"தமிழ்"));
  // The caller gets the text as the return value, so the output box must not keep a copy.
  EXPECT_TRUE(Pad().ttam.Text().empty());
}

TEST_F(WholeTextPadTest, TwinSwitchesOnlyFastEditingAndWritesNoCounts) {
  for (PadOption o : {PadOption::kAlternateMappings, PadOption::kExtendedMappings, PadOption::kFastEditing}) {
    boxes_.ticked[o] = true;
  }
  DualScreenPadConverter& twin = Twin();
  twin.AutoIT(u"naan 5.5");
  EXPECT_EQ(U8(twin.ttam.Text()), U8(u"நான் 5.5"));
  EXPECT_TRUE(twin.tChars.Text().empty());
  using Change = std::pair<PadOption, bool>;
  // All three boxes are ticked, yet the twin makes two changes where the pad's own run makes six.
  EXPECT_EQ(boxes_.changes, (std::vector<Change>{{PadOption::kFastEditing, false}, {PadOption::kFastEditing, true}}));
  EXPECT_EQ(twin.PadModifierCode, 0);
}

TEST_F(WholeTextPadTest, ShowSampleConvertsTheInstalledSample) {
  kovira::testing::MemoryFileSystem files;
  kovira::testing::FakeMessageBox boxes;
  ScopedService<FileSystem> useFiles(files);
  ScopedService<MessageBoxService> useBoxes(boxes);
  // The folder is set directly, not through a scoped service, so the last line of the test has to
  // set it again. The checks between are EXPECTs, which go on after a failure; an ASSERT would
  // leave before that line.
  SetProgramFolder(u"C:\\Kovira");
  const std::u16string path = GetDataFolder(u"Veri Redovozevidizo") + u"inps\\sample-for-at.txt";
  // The first three bytes are the UTF-8 byte order mark. Loading must take it off, or the input
  // box would not equal "naan".
  files.Put(path, {0xEF, 0xBB, 0xBF, 'n', 'a', 'a', 'n'});
  WholeTextPad& pad = Pad();
  pad.mnuToolsSample.Click();
  EXPECT_EQ(pad.teng.Text(), u"naan");
  EXPECT_EQ(U8(pad.ttam.Text()), U8(u"நான்"));

  // A missing sample is reported and empties the input; nothing is converted.
  files.files.clear();
  pad.mnuToolsSample.Click();
  EXPECT_TRUE(pad.teng.Text().empty());
  // One box over both clicks: the first click, which found the sample, showed none.
  EXPECT_EQ(boxes.shown.size(), 1u);
  SetProgramFolder(u"");
}

TEST_F(WholeTextPadTest, ResizeKeepsTheMarginsAndSplitsTheHeight) {
  WholeTextPad& pad = Pad();
  // The frame is added to the outer size so that the client area is exactly 12000 by 6000. The
  // input is then 2760 high, the output runs from 3000 to 5385, and the button row starts at 5505,
  // which leaves a gap of 120.
  pad.PeerResized(12000 + pad.FrameWidth(), 6000 + pad.FrameHeight(), 12000, 6000, ui::WindowState::Normal);
  EXPECT_EQ(pad.teng.Height(), 3000 - 240);
  EXPECT_EQ(pad.teng.Width(), 12000 - 240);
  EXPECT_EQ(pad.ttam.Top(), 240 + pad.teng.Height());
  EXPECT_EQ(pad.ttam.Height(), 3000 - 375 - 240);
  EXPECT_EQ(pad.bAT.Top(), 6000 - 375 - 120);
  EXPECT_EQ(pad.chkBQ.Top(), pad.bAT.Top());
}

// The status boxes show their longest texts whole, side by side in the button row,
// all inside the window (the counts box is wider than designed: it cut them).
TEST_F(WholeTextPadTest, StatusBoxesHoldTheirLongestTextsInTheRow) {
  WholeTextPad& pad = Pad();
  // Measures with the box's own font, so a change of font is checked against the width as well.
  const auto need = [](const ui::TextBox& box, const std::u16string& text) {
    return ui::Platform().measurer->Measure(text, box.Font(), 0).width;
  };
  EXPECT_LT(need(pad.txtPerc, u"Please wait....."), pad.txtPerc.Width());
  EXPECT_LT(need(pad.txtPerc, ProgressText(1, 1)), pad.txtPerc.Width());
  EXPECT_LT(need(pad.tChars, CharCountsText(9999999, 9999999)), pad.tChars.Width());
  EXPECT_GT(pad.tChars.Width(), 330 * 15);
  // From here the checks go along the row from left to right: percentage, counts, check box,
  // window edge. Each comparison is strict, so neighbours may not even touch.
  EXPECT_GT(pad.tChars.Left(), pad.txtPerc.Left() + pad.txtPerc.Width());
  EXPECT_GT(pad.chkBQ.Left(), pad.tChars.Left() + pad.tChars.Width());
  EXPECT_LT(pad.chkBQ.Left() + pad.chkBQ.Width(), pad.ClientWidth());
  EXPECT_EQ(pad.ttam.Width(), pad.ClientWidth() - 2 * pad.ttam.Left());
}

}  // namespace
}  // namespace kovira::pads
