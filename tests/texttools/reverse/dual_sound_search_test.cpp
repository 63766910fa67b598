// Stepping through the dual-sounding letter groups of the output and swapping them.
#include <gtest/gtest.h>

#include "texttools/reverse/dual_sound_search.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace kovira::reverse {
namespace {

// form_ is declared before box_ because the box is built on it. search_ keeps its position between
// calls; gtest builds a new fixture, and so a new search, for each test.
class DualSoundSearchTest : public ::testing::Test {
 protected:
  // Leaves a bare caret, so the next step starts there. With a selection the search would go on
  // from its own kept position, and the loops below reuse one search_ for several texts.
  void SetOutput(std::u16string text, int caret = 0) {
    box_.SetText(std::move(text));
    box_.SetSelStart(caret);
    box_.SetSelLength(0);
  }
  std::pair<int, int> Selection() const { return {box_.SelStart(), box_.SelLength()}; }

  ui::Form form_{u"test", u"test"};
  ui::RichTextBox box_{form_, u"teng"};
  DualSoundSearch search_;
};

// Only the k at 0 and the d at 2 belong to a group. The fourth step finds the k again, which
// proves that the empty third step restarted the search.
TEST_F(DualSoundSearchTest, ForwardStepsThroughTheGroups) {
  SetOutput(u"kadal");
  search_.Forward(box_);
  EXPECT_EQ(Selection(), std::make_pair(0, 1));
  EXPECT_EQ(search_.AltSound(), u"g");
  search_.Forward(box_);
  EXPECT_EQ(Selection(), std::make_pair(2, 1));
  EXPECT_EQ(search_.AltSound(), u"t");
  search_.Forward(box_);  // nothing more: back to the start
  EXPECT_EQ(Selection(), std::make_pair(0, 0));
  EXPECT_EQ(search_.SearchPos(), 0);
  search_.Forward(box_);
  EXPECT_EQ(Selection(), std::make_pair(0, 1));
}

// "th" at 0 wins over a bare "t", hence length 2. A capital K still matches and offers a small g,
// while S matches nothing and leaves the caret at 0 with an empty alternative.
TEST_F(DualSoundSearchTest, ForwardPrefersTheLongerGroupAndKnowsCase) {
  struct Case {
    std::u16string text;
    std::pair<int, int> selection;
    std::u16string alternative;
  } cases[] = {
      {u"thamizh", {0, 2}, u"dh"}, {u"madhu", {2, 2}, u"th"}, {u"Kadal", {0, 1}, u"g"},
      {u"sha", {0, 1}, u"ch"},     {u"Sa", {0, 0}, u""},  // "S" is not "s"
      {u"fan", {0, 1}, u"ph"},     {u"achcha", {1, 2}, u"s"},
  };
  for (const auto& c : cases) {
    SetOutput(c.text);
    search_.Forward(box_);
    EXPECT_EQ(Selection(), c.selection) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(search_.AltSound(), c.alternative);
  }
}

// "Kaal" holds no small k, so the step wraps to its end at 4, although a capital K does match
// going forward.
TEST_F(DualSoundSearchTest, BackwardStepsBackAndWraps) {
  SetOutput(u"kadal", 5);
  search_.Backward(box_);
  EXPECT_EQ(Selection(), std::make_pair(2, 1));
  EXPECT_EQ(search_.AltSound(), u"t");
  search_.Backward(box_);
  EXPECT_EQ(Selection(), std::make_pair(0, 1));
  search_.Backward(box_);  // at the start: on to the end
  EXPECT_EQ(Selection(), std::make_pair(5, 0));

  SetOutput(u"kadal", 0);
  search_.Backward(box_);
  EXPECT_EQ(Selection(), std::make_pair(5, 0));
  SetOutput(u"Kaal", 4);  // exact case going backward
  search_.Backward(box_);
  EXPECT_EQ(Selection(), std::make_pair(4, 0));
}

TEST_F(DualSoundSearchTest, ReplaceSwapsAndSwapsBack) {
  struct Case {
    std::u16string text;
    int caret, selected;
    std::u16string once;
    std::pair<int, int> selectionOnce;
    std::pair<int, int> selectionTwice;
  } cases[] = {
      {u"kadal", 0, 1, u"gadal", {0, 1}, {0, 1}},
      {u"pachai", 2, 0, u"pasai", {2, 1}, {2, 2}},
      {u"kadal", 1, 0, u"katal", {2, 1}, {2, 1}},
      {u"fan", 0, 0, u"phan", {0, 2}, {0, 1}},  // "ph" then goes on as "p"
  };
  for (const auto& c : cases) {
    SetOutput(c.text, c.caret);
    box_.SetSelLength(c.selected);
    // With nothing selected, Replace takes the first group from the caret on: from caret 1 in
    // "kadal" that is the d at 2. It selects what it put in, so the second call works on the same
    // place.
    search_.Replace(box_);
    EXPECT_EQ(box_.Text(), c.once);
    EXPECT_EQ(Selection(), c.selectionOnce);
    search_.Replace(box_);
    EXPECT_EQ(Selection(), c.selectionTwice);
    if (c.text != u"fan") {
      EXPECT_EQ(box_.Text(), c.text);
    }
  }
}

// Unlike Forward, Replace does not wrap: from caret 3 only "al" is left, so text and caret stay as
// they are.
TEST_F(DualSoundSearchTest, ReplaceAfterTheLastGroupChangesNothing) {
  SetOutput(u"kadal", 3);
  search_.Replace(box_);
  EXPECT_EQ(box_.Text(), u"kadal");
  EXPECT_EQ(Selection(), std::make_pair(3, 0));
  SetOutput(u"", 0);
  search_.Replace(box_);
  EXPECT_EQ(box_.Text(), u"");
}

}  // namespace
}  // namespace kovira::reverse
