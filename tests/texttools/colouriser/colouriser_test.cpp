/*
 * Checks how the colour settings are read, then drives the whole window against a word processor
 * held in memory. A run test stores settings, opens a document, loads the window through Open()
 * and clicks the button, then reads the formats by character position. Answers to message boxes
 * are queued before the click that asks for them. The message boxes, the wait pointer and the
 * screen updating log show what the run did besides colouring.
 */
#include <gtest/gtest.h>

#include "shared/word/memory_document.h"
#include "texttools/colouriser/colorizer_settings.h"
#include "texttools/colouriser/colouriser_window.h"
#include "texttools/tool_fixture.h"

namespace kovira::texttools {
namespace {

using testing::ToolTest;

const std::u16string kColorizer = u"Sanskrit Tamil Colorizer";

// A value needs at least three colours parted by five bars, each with three numbers from 0 to 255.
// Blanks around a number are allowed and a piece beyond the third colour is passed over.
TEST(ColorizerSettings, ColourValues) {
  struct Case {
    std::u16string value;
    bool ok;
  } cases[] = {
      {u"192,0,0 ||||| 0,0,255 ||||| 0,128,128", true},
      {u" 192, 0,0 ||||| 0,0,255 ||||| 0,128,128,99", true},  // blanks and a fourth piece
      {u"256,0,0 ||||| 0,0,255 ||||| 0,128,128", false},
      {u"192,0,0 ||||| 0,-1,255 ||||| 0,128,128", false},
      {u"192,a,0 ||||| 0,0,255 ||||| 0,128,128", false},
      {u"192,0 ||||| 0,0,255 ||||| 0,128,128", false},
      {u"192,0,0 ||||| 0,0,255", false},
      {u"", false},
  };
  for (const auto& c : cases) {
    // Narrowing each char16_t to char is enough for the message, since the values are plain ASCII.
    EXPECT_EQ(ParseColorValue(c.value).has_value(), c.ok) << std::string(c.value.begin(), c.value.end());
  }
  EXPECT_EQ(ParseColorValue(u"1,2,3 ||||| 4,5,6 ||||| 7,8,9")->at(2), u"7,8,9");
}

TEST(ColorizerSettings, KeyLines) {
  // The value is the line after the key line, and the key is matched without regard to case. A key
  // that is not found gives an empty value, while a key line with nothing after it gives none at
  // all.
  EXPECT_EQ(ColorizerValue(u"t\r\n`````COLOR\r\nv\r\n", u"color"), u"v");
  EXPECT_EQ(ColorizerValue(u"`````color\r\nv\r\n", u"color"), u"");  // the first line is never a key line
  EXPECT_EQ(ColorizerValue(u"t\r\n`````color", u"color"), std::nullopt);
  EXPECT_EQ(ParseExtendedChars(u"a, b, 1"), (std::vector<std::u16string>{u"a", u"b", u"1"}));
  EXPECT_TRUE(ParseExtendedChars(u"").empty());
}

class ColouriserRun : public ToolTest {
 protected:
  ColouriserRun() : useWord(wordApp) {}

  void PutColourSettings(std::u16string colours, std::u16string extended) {
    // The title has to come first, because a key on the first line would not be found.
    PutSettings(kColorizer, {u"Colorizer", u"`````color", colours, u"`````extended characters 1", extended});
  }
  ColouriserWindow& Open() {
    auto& form = ui::FormRuntime::Get().Instance<ColouriserWindow>();
    // A clock that stands still makes the elapsed time in the closing caption 0 seconds on every
    // machine.
    form.secondsNow = [] { return std::int64_t{100}; };
    form.Load();
    return form;
  }

  // Declared before useWord, so that it is built first and outlives the scope that offers it as
  // the word processor.
  word::MemoryWord wordApp;
  ScopedService<word::WordProcessor> useWord;
};

// The colours of markers 2, 3 and 4 in the settings used below, with red in the lowest byte: blue
// is 255 * 65536 = 16711680.
constexpr std::int32_t kRed = 192, kBlue = 16711680, kTeal = 8421376;

TEST_F(ColouriserRun, DocumentModeColoursEveryLetterAndKeepsMarkers) {
  PutColourSettings(u"192,0,0 ||||| 0,0,255 ||||| 0,128,128", u"x, 0");
  // க₂ கா³ ச₂ ஜ4 ட₁ ப5
  auto& doc = wordApp.Open(
      u"\u0B95\u2082 \u0B95\u0BBE\u00B3 \u0B9A\u2082 \u0B9C"
      u"4 \u0B9F\u2081 \u0BAA"
      u"5");
  ColouriserWindow& form = Open();
  // Index 1 is requirement 2, under which ச with marker 2 and ஜ with marker 4 take a colour.
  EXPECT_EQ(form.requirementList.ListIndex(), 1);
  form.cmdColorize.UserClick();
  EXPECT_TRUE(boxes.shown.empty());
  // Positions count markers and blanks: the letters stand at 0, 3, 7, 10, 13 and 16. The last is
  // followed by 5, which is no marker, so it stays plain.
  EXPECT_EQ(doc.FormatAt(0).color, kRed);
  EXPECT_TRUE(doc.FormatAt(1).bold);
  EXPECT_EQ(doc.FormatAt(4).color, kBlue);
  EXPECT_EQ(doc.FormatAt(5).color, kBlue);
  EXPECT_EQ(doc.FormatAt(7).color, kRed);
  EXPECT_EQ(doc.FormatAt(10).color, kTeal);
  EXPECT_TRUE(doc.FormatAt(13).bold);
  EXPECT_EQ(doc.FormatAt(13).color, 0);
  EXPECT_FALSE(doc.FormatAt(16).bold);
  // Still the full length: in this mode the markers are coloured but not removed.
  EXPECT_EQ(doc.Text().size(), 18u);
  EXPECT_EQ(form.lblwPerc.Caption(), u"100% completed. Time taken = 0 seconds");
  EXPECT_EQ(doc.UndoCount(), 0u);
  EXPECT_EQ(wordApp.ScreenUpdatingLog(), (std::vector<bool>{false, true}));
  EXPECT_EQ(desktop.mostWaitPointers, 1) << "the hourglass shows while the run works";
  EXPECT_EQ(desktop.waitPointers, 0);
}

TEST_F(ColouriserRun, WithoutMarkersTakesThemOutAndRequirementOneUsesComplexBold) {
  // The closing 1 switches the extended run on, yet this run does without it, as the single off
  // and on in the log shows.
  PutColourSettings(u"192,0,0 ||||| 0,0,255 ||||| 0,128,128", u"x, 1");
  auto& doc = wordApp.Open(u"\u0B9A\u2082 \u0B9A\u2083 \u0B9C\u2084 \u0BA4\u0BBF2");
  ColouriserWindow& form = Open();
  // Set after Open(), since a freshly loaded window stands at index 1.
  form.requirementList.SetListIndex(0);
  form.cmodeWithout.UserClick();
  form.cmdColorize.UserClick();
  EXPECT_EQ(doc.Text(), u"\u0B9A \u0B9A \u0B9C \u0BA4\u0BBF");
  // Positions are those after the markers went: த moved from 9 to 6. Markers are removed even
  // where the letter gets no format, as with ச and 3.
  EXPECT_TRUE(doc.FormatAt(0).boldBi);
  EXPECT_FALSE(doc.FormatAt(0).bold);
  EXPECT_FALSE(doc.FormatAt(2).bold);
  EXPECT_FALSE(doc.FormatAt(4).bold);  // ஜ under requirement 1
  EXPECT_EQ(doc.FormatAt(6).color, kRed);
  EXPECT_EQ(wordApp.ScreenUpdatingLog(), (std::vector<bool>{false, true}));  // no extended run
}

TEST_F(ColouriserRun, SelectionTakesInTheFollowingMarker) {
  PutColourSettings(u"192,0,0 ||||| 0,0,255 ||||| 0,128,128", u"x, 0");
  auto& doc = wordApp.Open(u"\u0B95\u2083 \u0B95\u2083");
  wordApp.Select(0, 1);  // the marker after the selection belongs to it
  // A selection makes the run ask first; Yes keeps it to the selection.
  boxes.answers = {kIdYes};
  ColouriserWindow& form = Open();
  form.cmdColorize.UserClick();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].style, static_cast<std::uint32_t>(kMsgYesNoCancel));
  EXPECT_EQ(doc.FormatAt(1).color, kBlue);
  EXPECT_EQ(doc.FormatAt(3).color, 0);  // outside the selection
  // A run on a selection logs only the closing switch to true, with no false before it.
  EXPECT_TRUE(wordApp.ScreenUpdatingLog().size() == 1u && wordApp.ScreenUpdatingLog()[0]);
}

TEST_F(ColouriserRun, CancelChangesNothing) {
  PutColourSettings(u"192,0,0 ||||| 0,0,255 ||||| 0,128,128", u"x, 0");
  auto& doc = wordApp.Open(u"\u0B95\u2083");
  wordApp.Select(0, 2);
  boxes.answers = {kIdCancel};
  ColouriserWindow& form = Open();
  form.cmdColorize.UserClick();
  EXPECT_FALSE(doc.FormatAt(0).bold);
  EXPECT_EQ(form.lblwPerc.Caption(), u"100%");
  // Cancel leaves before screen updating is touched, so not even the closing switch to true is
  // logged.
  EXPECT_TRUE(wordApp.ScreenUpdatingLog().empty());
}

TEST_F(ColouriserRun, ExtendedRunColoursFirstAndLastCharacters) {
  PutColourSettings(u"192,0,0 ||||| 0,0,255 ||||| 0,128,128", u"\u200C, 1");
  // The joiner between vowel sign and marker keeps the main patterns from matching, so the colour
  // can only come from the extended run. That run formats the two ends of the match and leaves the
  // joiner plain.
  auto& doc = wordApp.Open(u"\u0B95\u0BBE\u200C\u2084");
  ColouriserWindow& form = Open();
  form.cmdColorize.UserClick();
  EXPECT_EQ(doc.FormatAt(0).color, kTeal);
  EXPECT_EQ(doc.FormatAt(3).color, kTeal);
  EXPECT_FALSE(doc.FormatAt(2).bold);
  EXPECT_EQ(form.lblwPerc.Caption(), u"100% completed. Time taken = 0 seconds");
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ColouriserRun, BadColoursAreAnnouncedAndDefaultsUsed) {
  PutColourSettings(u"300,0,0 ||||| 0,0,255 ||||| 0,128,128", u"x, 0");
  auto& doc = wordApp.Open(u"\u0B95\u2082");
  ColouriserWindow& form = Open();
  form.cmdColorize.UserClick();
  ASSERT_GE(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find(u"Color settings not in correct format"), std::u16string::npos);
  // The refused text would have given 300; 192 is the default for marker 2.
  EXPECT_EQ(doc.FormatAt(0).color, kRed);
}

TEST_F(ColouriserRun, NoDocumentAndNoWordProcessor) {
  PutColourSettings(u"192,0,0 ||||| 0,0,255 ||||| 0,128,128", u"x, 0");
  ColouriserWindow& form = Open();
  form.cmdColorize.UserClick();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt, u"You have not opened any document yet.");
  {
    // Puts the default service over wordApp for this block only. The same window is clicked again,
    // so its box is the second in the list.
    ScopedService<word::WordProcessor> none(ServiceDefault<word::WordProcessor>::Get());
    form.cmdColorize.UserClick();
  }
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_NE(boxes.shown[1].prompt.find(u"cccMain"), std::u16string::npos);
  EXPECT_NE(boxes.shown[1].prompt.find(u"No.: 429"), std::u16string::npos);
}

TEST_F(ColouriserRun, AFailingSearchIsReportedAndWordRestored) {
  PutColourSettings(u"192,0,0 ||||| 0,0,255 ||||| 0,128,128", u"x, 0");
  auto& doc = wordApp.Open(u"\u0B95\u2082 \u0B95\u2082");
  doc.FailOnExecute(3);  // pass 1 finds nothing, pass 2 the first letter, then the failure
  ColouriserWindow& form = Open();
  form.cmdColorize.UserClick();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find(u"cccMain"), std::u16string::npos);
  EXPECT_TRUE(doc.FormatAt(0).bold);  // what was done stays
  // Screen updating must come back on after a failure too, or the word processor would stay frozen
  // for the user.
  EXPECT_EQ(wordApp.ScreenUpdatingLog().back(), true);
  EXPECT_EQ(doc.UndoCount(), 0u);
  EXPECT_EQ(desktop.mostWaitPointers, 1);
  EXPECT_EQ(desktop.waitPointers, 0) << "a failed run gives the normal pointer back";
}

TEST_F(ColouriserRun, LicenceAboutAndHelpButtons) {
  files.Put(u"C:\\Kovira\\Kuvo\\License\\License.txt", {'x'});
  ColouriserWindow& form = Open();
  int modal = 0;
  ui::FormRuntime::Get().modalDriver = [&modal](ui::Form&) { ++modal; };
  form.cmdLicense.UserClick();
  form.cmdAbout.UserClick();
  form.cmdHelp.UserClick();
  // The driver holds a reference to the local counter and the form runtime outlives this test, so
  // it has to be taken out before the counter goes.
  ui::FormRuntime::Get().modalDriver = nullptr;
  EXPECT_EQ(modal, 2);
  ASSERT_EQ(shell.calls.size(), 4u);
  EXPECT_EQ(shell.calls[0].target, u"C:\\Kovira\\Kuvo\\License\\License.txt");
  EXPECT_NE(shell.calls[1].target.find(u"contacts"), std::u16string::npos);
  EXPECT_NE(shell.calls[2].target.find(u"join-group"), std::u16string::npos);
}

}  // namespace
}  // namespace kovira::texttools
