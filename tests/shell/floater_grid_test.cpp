// The floater's grid built from the LFK list, its clicks as choices of the
// program's LFK choice, and the grid's colours drawn from the choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "keymaps/lfk_manager.h"
#include "shared/data_folders.h"
#include "shared/testing/fake_files.h"
#include "shared/testing/fake_msgbox.h"
#include "shell/main_window.h"
#include "shell/floater.h"
#include "shell/shell_services.h"
#include "testing/work_areas.h"
#include "ui/form.h"
#include "ui/services.h"

namespace kovira::shell {
namespace {

// Green shades stand for the chosen row with typing on, pink and red for the chosen row with
// typing off, and white for a row not chosen. The Row shades are the pale ones of the row, the
// Cell shades the strong ones of its Selected column.
constexpr ui::Colour kWhite = ui::Rgb(255, 255, 255);
constexpr ui::Colour kGreenRow = ui::Rgb(239, 255, 239);
constexpr ui::Colour kGreenCell = ui::Rgb(0, 192, 0);
constexpr ui::Colour kPinkRow = ui::Rgb(255, 239, 239);
constexpr ui::Colour kRedCell = ui::Rgb(255, 0, 0);

// What the floater's clicks chose: the row and whether typing is on after each.
struct Heard {
  int row;
  bool on;
  // Lets a test compare the whole list at once, so that an extra, lost or misplaced entry fails
  // too.
  bool operator==(const Heard&) const = default;
};

// Row texts of the LFK list: every column filled, so that a copy shows.
std::u16string Cell(int row, int col) {
  // Columns 1 to 3 make up the name of a choice: row 2 gives "Hindi-Enc2-Layout". The row is
  // written as one character, so it must lie between 0 and 9.
  switch (col) {
    case 1:
      return row % 2 ? u"Tamil" : u"Hindi";
    case 2:
      return u"Enc" + std::u16string(1, char16_t(u'0' + row));
    case 3:
      return u"Layout";
    default:
      return u"r" + std::u16string(1, char16_t(u'0' + row)) + u"c" + std::u16string(1, char16_t(u'a' + col));
  }
}

// Holds a six-row LFK list, the floater built from it and a choice whose changes are recorded in
// heard. The services are members, so they are in place before SetUp creates the forms and are
// still there when TearDown resets them.
class FloaterGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::FormRuntime::Get().Reset();
    SetProgramFolder(u"C:\\Prog");
    Typing() = TypingState{};
    // In this mode a row can be clicked any number of times; typing in one application would hold
    // back the third click while the hook option is unticked.
    typing.Choice().SetMode(kTypingInAllApplications);
    LfkManager& lfks = ui::TheForm<LfkManager>();
    ui::Grid& g = lfks.lfkGrid;
    g.SetRows(6);
    for (int r = 1; r < g.Rows(); ++r) {
      g.SetRowHidden(r, r == 4);
      for (int c = 0; c < g.Cols(); ++c) g.SetTextMatrix(r, c, Cell(r, c));
    }
    // First asked for once the list is filled, since the floater copies the rows when it is built.
    floater = &ui::TheForm<LfkFloater>();
    // Drops whatever the steps above reported, so that a test counts its own choices alone.
    heard.clear();
    boxes.shown.clear();  // the floater's settings file is missing here
  }
  void TearDown() override { ui::FormRuntime::Get().Reset(); }

  // Calls the click handler directly, without the mouse events that would also work the tick box.
  void Click(int row, int col) { floater->lfkGrid_CellClick(row, col, 1); }
  ui::Colour Back(int row, int col) const { return floater->lfkGrid.EffectiveBackColor(row, col); }
  ui::CheckState Check(int row) const { return floater->lfkGrid.CellChecked(row, kSelectedColumn); }

  testing::MemoryFileSystem files;
  ScopedService<FileSystem> useFiles{files};
  testing::FakeMessageBox boxes;
  ScopedService<MessageBoxService> useBoxes{boxes};
  NoTyping typing;
  ScopedService<TypingHost> useTyping{typing};
  LfkFloater* floater = nullptr;
  const LfkChoiceState& Choice() const { return typing.Choice().State(); }
  std::vector<Heard> heard;
  // Declared last, so it is destroyed first: its callback writes to heard and must not outlive it.
  LfkChoice::Subscription listening = typing.Choice().Observe([this](const LfkChoiceState&, const LfkChoiceState& now) {
    heard.push_back({now.row, now.typingOn});
  });
};

TEST_F(FloaterGridTest, BuildCopiesTheListColumnsAndHiddenRows) {
  const ui::Grid& f = floater->lfkGrid;
  ASSERT_EQ(f.Rows(), 6);
  for (int r = 1; r < 6; ++r) {
    EXPECT_EQ(f.RowHidden(r), r == 4) << r;
    for (int c = 0; c < LfkFloater::kColumns; ++c) {
      // Columns 5 to 8 and those after 10 are not taken from the list and have to stay empty.
      const bool copied = c < 5 || c == 9 || c == 10;
      EXPECT_EQ(f.TextMatrix(r, c), copied ? Cell(r, c) : u"") << r << "," << c;
    }
    EXPECT_EQ(f.CellChecked(r, kSelectedColumn), ui::CheckState::Unchecked);
  }
  // Column 4 is copied too, but hidden.
  EXPECT_EQ(f.TextMatrix(0, 5), u"Selected");
  EXPECT_EQ(f.TextMatrix(0, 9), u"HotKey");
  EXPECT_EQ(f.TextMatrix(0, 10), u"HotKey");
  EXPECT_TRUE(f.MergeRow(0));
  // Both header cells read "HotKey" and row 0 merges, so asking for column 9 gives a range that
  // reaches to column 10.
  EXPECT_EQ(f.MergedRange(0, 9, 0, 0), (ui::CellRange{0, 9, 0, 10}));
  for (int c : {4, 6, 7, 8, 11}) EXPECT_TRUE(f.ColHidden(c)) << c;
  for (int c : {0, 1, 2, 3, 5, 9, 10}) EXPECT_FALSE(f.ColHidden(c)) << c;
  EXPECT_FALSE(f.ColAllowResize(5));
  EXPECT_FALSE(f.ColAllowResize(0));
}

TEST_F(FloaterGridTest, BuildFollowsAChangeOfTheList) {
  LfkManager& lfks = ui::TheForm<LfkManager>();
  lfks.lfkGrid.SetTextMatrix(2, 1, u"Telugu");
  lfks.lfkGrid.SetRowHidden(4, false);
  lfks.lfkGrid.SetRowHidden(5, true);
  // Called after the last edit, so that the new text and both changes of hidden rows are in the
  // floater's copy.
  lfks.NotifyLfkListChanged();
  EXPECT_EQ(floater->lfkGrid.TextMatrix(2, 1), u"Telugu");
  EXPECT_FALSE(floater->lfkGrid.RowHidden(4));
  EXPECT_TRUE(floater->lfkGrid.RowHidden(5));
}

TEST_F(FloaterGridTest, SelectionColoursOverThreeClicksOfOneRow) {
  Click(2, 1);
  EXPECT_EQ(Back(2, 1), kGreenRow);
  EXPECT_EQ(Back(2, 10), kGreenRow);
  EXPECT_EQ(Back(2, kSelectedColumn), kGreenCell);
  EXPECT_EQ(Check(2), ui::CheckState::Checked);

  // Another column of the same row is still the same row: typing goes off, but the row stays
  // chosen and turns pink, not white.
  Click(2, 3);
  EXPECT_EQ(Back(2, 1), kPinkRow);
  EXPECT_EQ(Back(2, kSelectedColumn), kRedCell);
  EXPECT_EQ(Check(2), ui::CheckState::Unchecked);

  Click(2, 2);
  EXPECT_EQ(Back(2, 1), kGreenRow);
  EXPECT_EQ(Back(2, kSelectedColumn), kGreenCell);
  EXPECT_EQ(Check(2), ui::CheckState::Checked);

  EXPECT_EQ(heard, (std::vector<Heard>{{2, true}, {2, false}, {2, true}}));
  EXPECT_EQ(Choice().name, u"Hindi-Enc2-Layout");
  EXPECT_EQ(Choice().row, 2);
}

TEST_F(FloaterGridTest, TickingTheSelectedBoxIsOneClick) {
  ui::Grid& f = floater->lfkGrid;
  // Sends a real press and release, so both the grid's own tick box and the click handler can act.
  // Were the two to count separately, one click would be heard as {3, true} and then {3, false}.
  auto userClick = [&](int row, int col) {
    f.UserMouseDown(row, col, ui::MouseButton::Left, 0, 0, 0);
    f.UserMouseUp(row, col, ui::MouseButton::Left, 0, 0, 0);
  };
  userClick(3, kSelectedColumn);
  EXPECT_EQ(heard, (std::vector<Heard>{{3, true}}));
  EXPECT_EQ(Check(3), ui::CheckState::Checked);
  EXPECT_EQ(Back(3, kSelectedColumn), kGreenCell);
  userClick(3, kSelectedColumn);
  EXPECT_EQ(heard, (std::vector<Heard>{{3, true}, {3, false}}));
  EXPECT_EQ(Check(3), ui::CheckState::Unchecked);
  EXPECT_EQ(Back(3, kSelectedColumn), kRedCell);
}

TEST_F(FloaterGridTest, AnotherRowClearsTheOneBefore) {
  Click(2, 1);
  // Leaves row 2 chosen with typing off, so the clearing is tested from the pink and red state.
  Click(2, 1);  // switched off
  Click(3, 1);
  EXPECT_EQ(Back(2, 1), kWhite);
  EXPECT_EQ(Back(2, kSelectedColumn), kWhite);
  EXPECT_EQ(floater->lfkGrid.EffectiveForeColor(2, kSelectedColumn), ui::Rgb(0, 0, 0));
  EXPECT_EQ(Check(2), ui::CheckState::Unchecked);
  EXPECT_EQ(Back(3, 1), kGreenRow);
  EXPECT_EQ(Choice().row, 3);
  EXPECT_EQ(Choice().name, u"Tamil-Enc3-Layout");
  EXPECT_EQ(Choice().previousName, u"Hindi-Enc2-Layout");
  EXPECT_TRUE(Choice().typingOn);
}

TEST_F(FloaterGridTest, HeaderAndNumberColumnClicksChangeNothing) {
  Click(0, 2);
  Click(3, 0);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(Choice().row, 0);
  // Row 1 was not clicked either, so its colour is that of an untouched row.
  EXPECT_EQ(Back(3, 1), floater->lfkGrid.EffectiveBackColor(1, 1));
  // They are not counted among the two start-up clicks either.
  EXPECT_EQ(floater->StartupClicksSeen, 0);
}

// A choice made elsewhere (a hotkey, the timer) is drawn as the floater's own.
TEST_F(FloaterGridTest, ChoiceMadeElsewhereIsDrawn) {
  // Goes to the choice without passing through the floater, which can learn of it only by
  // observing the choice.
  typing.Choice().ChooseByKey(3);
  EXPECT_EQ(Back(3, 1), kGreenRow);
  EXPECT_EQ(Check(3), ui::CheckState::Checked);
  typing.Choice().PauseTyping();
  EXPECT_EQ(Back(3, 1), kPinkRow);
  EXPECT_EQ(Back(3, kSelectedColumn), kRedCell);
  typing.Choice().ChooseByKey(2);
  EXPECT_EQ(Back(3, 1), kWhite);
  EXPECT_EQ(Back(2, 1), kGreenRow);
}

TEST_F(FloaterGridTest, FocusedModeNeedsTheHookOptionAfterTwoClicks) {
  typing.Choice().SetMode(kTypingInOneApplication);
  // The change of mode may itself be reported, and the sizes below count clicks.
  heard.clear();
  Click(1, 2);
  Click(1, 2);
  EXPECT_EQ(heard.size(), 2u);
  // The two clicks before used up the start-up allowance and the hook option is unticked, so this
  // one adds no entry and row 1 stays chosen.
  Click(3, 2);
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_EQ(Choice().row, 1);
  // A hotkey chooses all the same.
  typing.Choice().ChooseByKey(3);
  EXPECT_EQ(Choice().row, 3);
  EXPECT_EQ(Back(3, 1), kGreenRow);
}

// The start-up row is in use with typing off; choosing it then switches typing on.
TEST_F(FloaterGridTest, StartRowIsInUseWithTypingOff) {
  // Ends as two clicks on the row would: the row chosen, typing off again and both start-up clicks
  // counted. The next click is therefore an ordinary one that switches typing on.
  floater->SelectStartRow(2);
  EXPECT_EQ(Back(2, 1), kPinkRow);
  EXPECT_FALSE(Choice().typingOn);
  EXPECT_EQ(Choice().previousName, Choice().name);
  EXPECT_EQ(floater->StartupClicksSeen, 2);
  Click(2, 1);
  EXPECT_TRUE(Choice().typingOn);
  EXPECT_EQ(Back(2, 1), kGreenRow);
}

TEST_F(FloaterGridTest, SelectingRowOneScrollsToTheTop) {
  ui::Grid& f = floater->lfkGrid;
  // Scrolls row 1 out of view first; otherwise the top row would be 1 without any scrolling.
  f.SetTopRow(3);
  Click(1, 1);
  EXPECT_EQ(f.TopRow(), 1);
}

TEST_F(FloaterGridTest, RowOutOfViewBecomesTheSecondVisibleRow) {
  LfkManager& lfks = ui::TheForm<LfkManager>();
  lfks.lfkGrid.SetRows(21);
  for (int r = 1; r < 21; ++r) {
    lfks.lfkGrid.SetRowHidden(r, false);
    // Cell takes one digit only, hence the remainder: row 15 gets the texts of row 5.
    for (int c = 0; c < 4; ++c) lfks.lfkGrid.SetTextMatrix(r, c, Cell(r % 10, c));
  }
  lfks.NotifyLfkListChanged();
  ui::Grid& f = floater->lfkGrid;
  // Room for about five rows of the 21, so row 15 starts out of view. Its click must put row 14 on
  // top, which leaves 15 as the second.
  f.SetHeight(f.DefaultRowHeight() * 5);
  Click(15, 1);
  EXPECT_EQ(f.TopRow(), 14);
  // A row in view stays where it is.
  Click(15, 1);
  EXPECT_EQ(f.TopRow(), 14);
}

TEST_F(FloaterGridTest, GridClickHintOnlyInFocusedModeAndOnce) {
  floater->lfkGrid.onClick();
  EXPECT_TRUE(boxes.shown.empty());

  typing.Choice().SetMode(kTypingInOneApplication);
  // Marks the hint as not yet shown; of the two clicks that follow, the first shows it and the
  // second stays silent.
  floater->GridClickHintShown = 0;
  floater->lfkGrid.onClick();
  floater->lfkGrid.onClick();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt, LfkFloater::kGridClickHint);
}

TEST_F(FloaterGridTest, FloaterIsReachableWhileLoaded) {
  EXPECT_EQ(&Service<FloaterAccess>::Get(), &floater->Access());
  floater->optionsList.SetChecked(LfkFloater::kAlwaysOnTop, true);
  EXPECT_TRUE(Service<FloaterAccess>::Get().OptionTicked(LfkFloater::kAlwaysOnTop));
  // While the program is not exiting, a close only hides the floater; the flag lets Unload go
  // through. It is taken back at once, so that the rest of the test runs as usual.
  ui::FormRuntime::Get().SetExiting(true);
  floater->Unload();
  ui::FormRuntime::Get().SetExiting(false);
  EXPECT_FALSE(Service<FloaterAccess>::Get().OptionTicked(LfkFloater::kAlwaysOnTop));
  // The unloaded floater draws no more choices.
  typing.Choice().ChooseByKey(2);
}

// The floater first opens in the work area's bottom left corner, wherever the taskbar
// stands (a work area taller than the floater; else at the work area's top), and a
// floater shown again stays where it was.
TEST_F(FloaterGridTest, FirstPlaceIsTheWorkAreasBottomLeftCorner) {
  std::vector<kovira::testing::WorkAreaCase> cases(std::begin(kovira::testing::kTaskbarSides),
                                                   std::end(kovira::testing::kTaskbarSides));
  // Positions are in twips, 15 to a pixel. The bottom edge lies at (40 + 100) * 15 = 2100, and a
  // floater taller than 1500 would start above 600, the top of the area, so 600 is expected.
  cases.push_back({"at the top, a work area shorter than the floater", 0, 40, 1280, 100});
  for (const kovira::testing::WorkAreaCase& c : cases) {
    SCOPED_TRACE(c.taskbar);
    const kovira::testing::ScopedWorkArea area(c);
    // A floater that was shown before keeps its place, so each work area needs a new one.
    ui::FormRuntime::Get().Reset();
    LfkFloater& shown = ui::TheForm<LfkFloater>();
    shown.ShowFloater();
    const int height = shown.Height();
    // Makes sure the short work area really is shorter than the floater; otherwise that case would
    // test the bottom corner again.
    ASSERT_GT(height, 100 * 15);
    EXPECT_EQ(shown.Left(), c.left * 15);
    EXPECT_EQ(shown.Top(), std::max(c.top * 15, (c.top + c.height) * 15 - height));
    // Moves it away from the corner, so that being placed a second time would show.
    shown.Move(300, 450, shown.Width(), height);
    shown.Hide();
    shown.ShowFloater();
    EXPECT_EQ(shown.Left(), 300);
    EXPECT_EQ(shown.Top(), 450);
  }
}

}  // namespace
}  // namespace kovira::shell
