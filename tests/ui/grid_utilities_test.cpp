/*
 * Checks the helper functions that sort, paste into, number, measure, size and format a Grid from
 * outside, along with the number reader used for numeric sorting. The fixture resets the shared
 * sort direction and sets up the twips conversion before a test body runs. AddRows then appends
 * data below the header, a helper is called, and the grid's texts, sizes or selection are
 * compared. Several tests also check the state a helper leaves behind, such as the current row,
 * redrawing and the fill style.
 */
#include <gtest/gtest.h>

#include "test_forms.h"
#include "ui/grid.h"
#include "ui/grid_utilities.h"
#include "ui/screen_metrics.h"
#include "ui/text_compare.h"

namespace kovira::ui {
namespace {

using testing::TestForm;
using testing::UiTest;

// Reads the longest plain decimal number at the start, after blanks, and gives 0 if there is none.
// An exponent counts only with digits after it, so "1e" is 1; a comma or second point ends the
// number. Unlike strtod, it does not accept inf, nan or hexadecimal forms.
TEST(LeadingNumber, ReadsWhatTheNumericSortReads) {
  const std::pair<std::u16string_view, double> cases[] = {
      {u"  12abc", 12.0}, {u"\t-1.5e2x", -150.0}, {u"+.5e-1", 0.05}, {u"1e", 1.0},  {u"1,5", 1.0},
      {u"7.5.1", 7.5},    {u"abc", 0.0},          {u"", 0.0},        {u"inf", 0.0}, {u"nan", 0.0},
      {u"0x10", 0.0},     {u"-0x10", 0.0},  // a hexadecimal form is no number, after a sign too
  };
  // The comparison is exact, without a tolerance. The texts are plain ASCII, so narrowing them for
  // the failure message loses nothing.
  for (const auto& [text, value] : cases)
    EXPECT_EQ(LeadingNumber(text), value) << std::string(text.begin(), text.end());
}

class GridUtilities : public UiTest {
 protected:
  // The base call comes first because it resets the platform, from which the twips conversion is
  // then read. The sort direction is shared outside the grid, so without the reset the first
  // alternating sort would depend on the test that ran before.
  void SetUp() override {
    UiTest::SetUp();
    SetGridSortDirectionFlag(false);
    InitTwipsPerPixel();
  }
  TestForm form;
  Grid grid{form, u"flx1", 1, 3};

  void AddRows(std::initializer_list<const char16_t*> texts, int col = 1) {
    for (auto t : texts) {
      grid.AddItem(u"");
      // The row just added is the last one, so the text can go into any chosen column.
      grid.SetTextMatrix(grid.Rows() - 1, col, t);
    }
  }
  std::vector<std::u16string> Column(int col) const {
    std::vector<std::u16string> out;
    for (int r = 1; r < grid.Rows(); ++r) out.push_back(grid.TextMatrix(r, col));
    return out;
  }
};

TEST_F(GridUtilities, SortWithoutACodeAlternatesDescendingThenAscending) {
  AddRows({u"b", u"c", u"a"});
  // Code 0 sorts by the shared direction flag and then flips it: false gives c, b, a and the next
  // call gives a, b, c.
  GridSortByColumn(grid, 1, 0);
  EXPECT_EQ(Column(1), (std::vector<std::u16string>{u"c", u"b", u"a"}));
  GridSortByColumn(grid, 1, 0);
  EXPECT_EQ(Column(1), (std::vector<std::u16string>{u"a", u"b", u"c"}));
  EXPECT_EQ(grid.Row(), 0);
  EXPECT_TRUE(grid.Redraw());
}

TEST_F(GridUtilities, AnAscendingCodeMakesTheNextAlternatingSortAscendingToo) {
  AddRows({u"2", u"10", u"1"});
  // Code 3 compares numbers, so 10 comes last, and it leaves the flag true. The alternating sort
  // that follows is therefore ascending, but compares text, which puts "10" before "2".
  GridSortByColumn(grid, 1, 3);
  EXPECT_EQ(Column(1), (std::vector<std::u16string>{u"1", u"2", u"10"}));
  EXPECT_TRUE(GridSortDirectionFlag());
  GridSortByColumn(grid, 1, 0);
  EXPECT_EQ(Column(1), (std::vector<std::u16string>{u"1", u"10", u"2"}));
}

TEST_F(GridUtilities, SortOnAMissingColumnChangesNothing) {
  AddRows({u"b", u"a"});
  // Column 7 does not exist in a grid of three. Code 7 on a valid column would have given a, b, so
  // the kept order shows that no sort ran.
  GridSortByColumn(grid, 7, 7);
  EXPECT_EQ(Column(1), (std::vector<std::u16string>{u"b", u"a"}));
  EXPECT_TRUE(grid.Redraw());
}

TEST_F(GridUtilities, PasteWithEndRowZeroGoesToTheLastRowAndColumn) {
  AddRows({u"", u"", u""});
  // End row 0 stands for the last row and column, and the end column 1 is then not used: b still
  // reaches column 2. The block covers rows 2 and 3 in columns 1 and 2, so c, f and the third line
  // are dropped.
  GridPasteBlock(grid, 2, 1, u"a\tb\tc\rd\te\tf\rg\th", 0, 1);
  EXPECT_EQ(grid.TextMatrix(2, 1), u"a");
  EXPECT_EQ(grid.TextMatrix(2, 2), u"b");
  EXPECT_EQ(grid.TextMatrix(3, 2), u"e");
  EXPECT_EQ(grid.TextMatrix(1, 1), u"");
  EXPECT_EQ(grid.Row(), 2);
}

// One way of numbering, with the texts expected in column 0; row 2 is hidden in both cases.
struct NumberCase {
  const char* name;
  bool skipHidden;
  int step;
  std::vector<std::u16string> expected;
};

class NumberRows : public GridUtilities, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberRows, NumbersTheScrollableRows) {
  AddRows({u"", u"", u"", u""}, 0);
  grid.SetRowHidden(2, true);
  // Without skipping, the hidden row uses up a number (1, 3, 5, 7). With skipping it is left alone
  // and the count goes on after it, so row 3 gets 2.
  GridNumberRows(grid, 0, GetParam().skipHidden, GetParam().step);
  EXPECT_EQ(Column(0), GetParam().expected);
  EXPECT_EQ(grid.TextMatrix(0, 0), u"");
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberRows,
                         ::testing::Values(NumberCase{"StepTwo", false, 2, {u"1", u"3", u"5", u"7"}},
                                           NumberCase{"SkipHidden", true, 1, {u"1", u"", u"2", u"3"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridUtilities, BorderPixelsFollowTheBorderStyle) {
  // Indexed by border style. The second argument multiplies the width, so 2 gives the border on
  // two opposite sides.
  const int expected[] = {0, 1, 1, 2, 3};
  for (int style = 0; style <= 4; ++style) {
    grid.SetBorderStyle(style);
    EXPECT_EQ(GridBorderPixels(grid, 1), expected[style]) << style;
    EXPECT_EQ(GridBorderPixels(grid, 2), 2 * expected[style]) << style;
  }
}

TEST_F(GridUtilities, RowsHeightCountsShownRowsAndTheBorder) {
  AddRows({u"", u"", u""});
  grid.SetRowHeight(2, 500);
  grid.SetRowHidden(3, true);
  // Header and row 1 at 285 each, row 2 at 500, and two border pixels of 15 twips; hidden row 3
  // adds nothing. The second argument is the last row to count, and 0 or a row past the end means
  // the whole grid.
  EXPECT_EQ(GridRowsHeight(grid, 0), 285 + 285 + 500 + 30);
  EXPECT_EQ(GridRowsHeight(grid, 1), 285 + 285 + 30);
  EXPECT_EQ(GridRowsHeight(grid, 99), 285 + 285 + 500 + 30);
  // With no shown rows and no border the sum would be 0, and the grid's present height is returned
  // instead.
  for (int r = 0; r < grid.Rows(); ++r) grid.SetRowHidden(r, true);
  grid.SetBorderStyle(0);
  EXPECT_EQ(GridRowsHeight(grid, 0), grid.Height());
}

TEST_F(GridUtilities, StretchKeepsRoomForTheScrollBar) {
  grid.SetColWidth(0, 1000);
  grid.SetColWidth(1, 1000);
  GridStretchLastColumn(grid);
  // From the default width of 4800 come off the two other columns, two border pixels and a
  // 17-pixel scroll bar, which leaves 2515.
  EXPECT_EQ(grid.ColWidth(2), 4800 - 2000 - (2 + 17) * 15);
  // At 1500 the first two columns no longer fit, so the grid itself is widened to their 2000
  // twips.
  grid.SetWidth(1500);
  GridStretchLastColumn(grid);
  EXPECT_EQ(grid.Width(), 2000);
}

// A grid width and a common starting column width, both in twips, with the three widths expected.
struct SpreadCase {
  const char* name;
  int gridWidth;
  int colWidth;
  std::vector<int> expected;
};

class SpreadColumns : public GridUtilities, public ::testing::WithParamInterface<SpreadCase> {};

TEST_P(SpreadColumns, SpreadsTheRoomAndPutsTheRemainderInColumnZero) {
  grid.SetWidth(GetParam().gridWidth);
  for (int c = 0; c < 3; ++c) grid.SetColWidth(c, GetParam().colWidth);
  // The division is done in whole pixels. 3000 twips are 200 pixels, less 2 for the border is 198,
  // or 66 (990 twips) a column. 3015 twips leave 199 pixels, and the odd one makes column 0 67
  // pixels, or 1005 twips.
  GridSpreadColumns(grid);
  EXPECT_EQ((std::vector<int>{grid.ColWidth(0), grid.ColWidth(1), grid.ColWidth(2)}), GetParam().expected);
}

// Room: the width in pixels less the two border pixels (the last row is in view).
INSTANTIATE_TEST_SUITE_P(Cases, SpreadColumns,
                         ::testing::Values(SpreadCase{"NarrowColumnsGrow", 3000, 600, {990, 990, 990}},
                                           SpreadCase{"WideColumnsShrink", 3015, 2000, {1005, 990, 990}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridUtilities, FitWidthAndColumnsWidthCountTheBorder) {
  for (int c = 0; c < 3; ++c) grid.SetColWidth(c, 1000);
  GridFitWidthToColumns(grid);
  // Three columns of 1000 and two border pixels; hiding one column later takes exactly its 1000
  // off.
  EXPECT_EQ(grid.Width(), 3030);
  grid.SetColHidden(1, true);
  EXPECT_EQ(GridColumnsWidth(grid), 2030);
}

TEST_F(GridUtilities, ColumnsWidthAddsTheScrollBarWhenRowsOverflow) {
  for (int i = 0; i < 30; ++i) AddRows({u"x"});
  for (int c = 0; c < 3; ++c) grid.SetColWidth(c, 1000);
  EXPECT_TRUE(GridNeedsVScroll(grid));
  EXPECT_EQ(GridColumnsWidth(grid), 3030 + 17 * 15);
  // Rows 0 to 9 would fit the view, but the test for overflow is whether the last row is in view,
  // and a hidden row is not.
  for (int r = 10; r < grid.Rows(); ++r) grid.SetRowHidden(r, true);
  EXPECT_TRUE(GridNeedsVScroll(grid));  // the last row is hidden, so not in view
  grid.SetRows(5);
  EXPECT_FALSE(GridNeedsVScroll(grid));
}

TEST_F(GridUtilities, FormatColumnSetsRowOneToTheLastAndGoesBackToSingleFill) {
  AddRows({u"a", u"b"});
  // The last argument selects the property: 14 sets the size and 13 the name. In this call the
  // first 14 is the size itself. Code 99 is ignored, so the size stays 14 and not 1.
  GridFormatColumn(grid, 2, 14.0, 14);
  GridFormatColumn(grid, 2, std::u16string(u"Latha"), 13);
  GridFormatColumn(grid, 2, 1.0, 99);
  EXPECT_EQ(grid.CellFont(2, 2).size, 14.0);
  EXPECT_EQ(grid.CellFont(1, 2).name, u"Latha");
  EXPECT_NE(grid.CellFont(0, 2).size, 14.0);
  EXPECT_EQ(grid.FillStyleMode(), FillStyle::Single);
  EXPECT_EQ(grid.Row(), 0);
}

TEST_F(GridUtilities, SelectCellPairSelectsTheCellAndTheOneBefore) {
  AddRows({u"a", u"b"});
  GridSelectCellPair(grid, 2, 2);
  EXPECT_EQ(grid.Selection(), (CellRange{2, 1, 2, 2}));
  // Row 9 does not exist; the earlier selection's row must survive the call.
  GridSelectCellPair(grid, 9, 2);  // ignored
  EXPECT_EQ(grid.Row(), 2);
}

}  // namespace
}  // namespace kovira::ui
