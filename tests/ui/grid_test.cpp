/*
 * Drives a Grid through its public calls and checks the texts, pictures, scrolling, sorting,
 * selection, merging, editing and sizes that result. The fixture gives a test a grid with one
 * header row and three columns; Fill adds data rows whose column 0 holds their starting number, so
 * reading that column later shows where rows have moved. User input is simulated with the User
 * calls, after handlers have been connected that record events for comparison at the end. Expected
 * sizes rest on test metrics of 15 twips per pixel and 6 pixels per character in the grid's own
 * font.
 */
#include <gtest/gtest.h>

#include "test_forms.h"
#include "ui/grid.h"
#include "ui/text_compare.h"

namespace kovira::ui {
namespace {

using testing::TestForm;
using testing::UiTest;

// With the stand-in screen and measurer a row is 285 twips high and the default grid
// (2880 twips high, a one-pixel border) shows its header row and 9 data rows.
class GridTest : public UiTest {
 protected:
  // Declared before the grid, whose constructor takes it: members are built in this order and
  // destroyed in reverse, so the form outlives the grid.
  TestForm form;
  Grid grid{form, u"flx1", 1, 3};

  // The row count includes header row 0, so Fill(3) makes rows 0 to 3 and writes numbers into rows
  // 1 to 3.
  void Fill(int dataRows) {
    grid.SetRows(dataRows + 1);
    for (int r = 1; r <= dataRows; ++r) grid.SetTextMatrix(r, 0, NumberText(r));
  }
  // Starts after the fixed rows, so the header text is not part of the result and element 0 is row
  // 1.
  std::vector<std::u16string> Column(int col) const {
    std::vector<std::u16string> out;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) out.push_back(grid.TextMatrix(r, col));
    return out;
  }
};

TEST_F(GridTest, BadCellGivesTheSameClearErrorAndChangesNothing) {
  Fill(3);
  grid.SetTextMatrix(1, 1, u"kept");
  std::vector<std::string> messages;
  // The bad write is made twice so that the second message can be compared with the first: a
  // failed call must not leave the grid in a state that alters the next one.
  for (int i = 0; i < 2; ++i) {
    try {
      grid.SetTextMatrix(5, 1, u"lost");
    } catch (const UiError& e) {
      messages.push_back(e.what());
    }
  }
  // Stops the test here if a call did not throw, since the next lines index both messages.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "Grid.TextMatrix: row 5 is out of range (valid: 0..3)");
  EXPECT_EQ(messages[0], messages[1]);
  // Just past the edges: three columns end at index 2, rows start at 0, and a row cannot move to
  // position 4 when the last row is 3.
  EXPECT_THROW(grid.TextMatrix(1, 3), UiError);
  EXPECT_THROW(grid.RowHidden(-1), UiError);
  EXPECT_THROW(grid.SetRowPosition(1, 4), UiError);
  EXPECT_EQ(grid.TextMatrix(1, 1), u"kept");
  EXPECT_EQ(grid.Rows(), 4);
}

TEST_F(GridTest, CellPicturesStayWithTheirCellsUntilCleared) {
  Fill(3);
  const CellPicture grey{u"66", Rgb(150, 150, 150)};
  // Pictures start at (2,1) and (3,2). Inserting at row 1 moves them to (3,1) and (4,2); removing
  // row 3 then drops the first and brings the second to (3,2).
  grid.SetCellPicture(2, 1, grey);
  grid.SetCellPicture(3, 2, CellPicture{u"67", Rgb(150, 150, 150)});
  EXPECT_THROW(grid.SetCellPicture(4, 1, grey), UiError);
  grid.AddItem(u"new", 1);  // rows below move down with their pictures
  EXPECT_EQ(grid.CellPictureAt(2, 1), nullptr);
  // CellPictureAt returns null for a cell without a picture, so this must stop the test before the
  // pointer is dereferenced.
  ASSERT_NE(grid.CellPictureAt(3, 1), nullptr);
  EXPECT_EQ(*grid.CellPictureAt(3, 1), grey);
  grid.RemoveItem(3);  // the picture's own row goes, the one below moves up
  EXPECT_EQ(grid.CellPictureAt(3, 1), nullptr);
  ASSERT_NE(grid.CellPictureAt(3, 2), nullptr);
  EXPECT_EQ(grid.CellPictureAt(3, 2)->text, u"67");
  // Shrinking and growing again shows that the column comes back new, and does not merely hide its
  // old picture.
  grid.SetCols(2);  // column 2 is gone, and its picture with it
  grid.SetCols(3);
  EXPECT_EQ(grid.CellPictureAt(3, 2), nullptr);
  grid.SetCellPicture(1, 1, grey);
  grid.SetCellPicture(1, 1, std::nullopt);
  EXPECT_EQ(grid.CellPictureAt(1, 1), nullptr);
  grid.SetCellPicture(1, 1, grey);
  grid.Clear();
  EXPECT_EQ(grid.CellPictureAt(1, 1), nullptr);
}

TEST_F(GridTest, RowsKeepTheirTextsWhenColumnsAreAdded) {
  Fill(2);
  grid.SetTextMatrix(2, 2, u"x");
  // With three columns cell (2,2) would have the flat index 2 * 3 + 2 = 8, with five it would be
  // 12. The text must still be found by row and column after the width changes.
  grid.SetCols(5);
  EXPECT_EQ(grid.TextMatrix(2, 2), u"x");
  EXPECT_EQ(grid.TextMatrix(2, 4), u"");
  grid.SetCols(2);
  EXPECT_THROW(grid.TextMatrix(2, 2), UiError);
  EXPECT_EQ(grid.TextMatrix(2, 0), u"2");
}

TEST_F(GridTest, HiddenRowsAreSkippedByTheScrollPositions) {
  Fill(20);
  // Scroll positions count shown data rows from 0. With rows 2 to 5 hidden, 16 of the 20 remain:
  // position 0 is row 1, position 1 is row 6, and 15 is the last valid position.
  for (int r = 2; r <= 5; ++r) grid.SetRowHidden(r, true);
  EXPECT_EQ(grid.ScrollableRowCount(), 16);
  EXPECT_EQ(grid.RowAtScrollPosition(0), 1);
  EXPECT_EQ(grid.RowAtScrollPosition(1), 6);
  EXPECT_EQ(grid.ScrollPositionOfRow(6), 1);
  EXPECT_EQ(grid.NextVisibleRow(1, 1), 6);
  EXPECT_EQ(grid.NextVisibleRow(6, -1), 1);
  EXPECT_EQ(grid.RowAtScrollPosition(16), -1);
  grid.SetTopRow(3);  // hidden: the next shown row takes its place
  EXPECT_EQ(grid.TopRow(), 6);
  // The fixed header leads the list although the grid is scrolled; the top row follows it.
  const std::vector<int> inView = grid.RowsInView();
  EXPECT_EQ(inView.front(), 0);
  EXPECT_EQ(inView[1], 6);
  // Showing row 3 again puts it between rows 1 and 6, so it takes position 1 and the later rows
  // move up by one position.
  grid.SetRowHidden(3, false);
  EXPECT_EQ(grid.ScrollableRowCount(), 17);
  EXPECT_EQ(grid.RowAtScrollPosition(1), 3);
}

// Out-of-range top rows are clamped, not refused. The view holds (2880 - 2 * 15) / 285 = 10 rows,
// one of them the header, so the largest top row is 100 - 9 + 1 = 92. Row 0 stays visible at that
// end because it is fixed.
TEST_F(GridTest, TopRowStaysWhereTheGridCanScroll) {
  Fill(100);
  grid.SetTopRow(-5);
  EXPECT_EQ(grid.TopRow(), 1);
  EXPECT_TRUE(grid.RowIsVisible(9));
  EXPECT_FALSE(grid.RowIsVisible(10));
  EXPECT_EQ(grid.BottomRow(), 9);
  grid.SetTopRow(1000);
  EXPECT_EQ(grid.TopRow(), 92);  // rows 92 to 100 fill the view
  EXPECT_EQ(grid.MaxTopRow(), 92);
  EXPECT_TRUE(grid.RowIsVisible(100));
  EXPECT_FALSE(grid.RowIsVisible(91));
  EXPECT_TRUE(grid.RowIsVisible(0));
}

TEST_F(GridTest, RowsAndColumnsMoveToAnotherPosition) {
  Fill(4);
  grid.SetRowHidden(1, true);
  // Row 1 is taken out and put back at index 3, giving 2, 3, 1, 4. Its hidden state travels with
  // it, so the shown rows are 1, 2 and 4, and row 4 has scroll position 2.
  grid.SetRowPosition(1, 3);
  EXPECT_EQ(Column(0), (std::vector<std::u16string>{u"2", u"3", u"1", u"4"}));
  EXPECT_TRUE(grid.RowHidden(3));
  EXPECT_EQ(grid.ScrollPositionOfRow(4), 2);
  grid.SetRowPosition(4, 1);
  EXPECT_EQ(Column(0), (std::vector<std::u16string>{u"4", u"2", u"3", u"1"}));
  grid.SetTextMatrix(1, 2, u"c2");
  grid.SetColWidth(2, 2000);
  // A moved column takes both its texts and its width along.
  grid.SetColPosition(2, 0);
  EXPECT_EQ(grid.TextMatrix(1, 0), u"c2");
  EXPECT_EQ(grid.ColWidth(0), 2000);
}

// One sort code with the order it must give; the name becomes the suffix of the generated test's
// name.
struct SortCase {
  const char* name;
  int code;
  std::vector<std::u16string> expected;
};

class GridSort : public GridTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(GridSort, SortsTheScrollableRowsByTheCurrentColumn) {
  // The mix separates the codes: plain numbers whose text order differs from their value, a number
  // followed by a unit, and letters that differ by case alone.
  const std::vector<std::u16string> texts{u"10", u"b", u"9", u"A", u"a", u"2.5 KB"};
  grid.SetRows(static_cast<int>(texts.size()) + 1);
  for (std::size_t i = 0; i < texts.size(); ++i) grid.SetTextMatrix(static_cast<int>(i) + 1, 1, texts[i]);
  grid.SetTextMatrix(0, 1, u"Header");
  // Sort takes its key from the current column, so the column is set first.
  grid.SetCol(1);
  grid.Sort(GetParam().code);
  EXPECT_EQ(Column(1), GetParam().expected);
  EXPECT_EQ(grid.TextMatrix(0, 1), u"Header");
}

// The numeric codes 3 and 4 read "2.5 KB" as 2.5 and letters as 0. Texts with equal keys keep
// their input order b, A, a in both directions, so descending is not simply ascending reversed.
// Code 7 puts a before A, while code 5 treats them as equal and keeps A first as entered. Code 1
// puts plain numbers first by value and sorts the rest as text, "2.5 KB" included.
INSTANTIATE_TEST_SUITE_P(
    Codes, GridSort,
    ::testing::Values(SortCase{"NumericAscending", 3, {u"b", u"A", u"a", u"2.5 KB", u"9", u"10"}},
                      SortCase{"NumericDescending", 4, {u"10", u"9", u"2.5 KB", u"b", u"A", u"a"}},
                      SortCase{"TextAscending", 7, {u"10", u"2.5 KB", u"9", u"a", u"A", u"b"}},
                      SortCase{"TextDescending", 8, {u"b", u"A", u"a", u"9", u"2.5 KB", u"10"}},
                      SortCase{"TextNoCaseKeepsTheOrderOfEquals", 5, {u"10", u"2.5 KB", u"9", u"A", u"a", u"b"}},
                      SortCase{"GenericNumbersFirst", 1, {u"9", u"10", u"2.5 KB", u"A", u"a", u"b"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridTest, SortOfASelectedBlockLeavesTheOtherRows) {
  // The leading tab leaves column 0 blank and puts the letter in column 1. The grid starts with
  // its header alone, so the letters land in rows 1 to 5.
  for (auto t : {u"e", u"d", u"c", u"b", u"a"}) grid.AddItem(std::u16string(u"\t") + t);
  grid.SetCol(1);
  grid.SetRow(1);
  // Must follow SetRow, which collapses the selection to one row. Rows 1 to 3 are then the block,
  // so e, d, c becomes c, d, e and rows 4 and 5 stay.
  grid.SetRowSel(3);
  grid.Sort(7);
  EXPECT_EQ(Column(1), (std::vector<std::u16string>{u"c", u"d", u"e", u"b", u"a"}));
  EXPECT_THROW(grid.Sort(10), UiError);
}

TEST_F(GridTest, FindItemHonoursItsFlags) {
  for (auto t : {u"Tamil", u"Hindi", u"tamil", u"Tamilish"}) grid.AddItem(std::u16string(u"\t") + t);
  grid.SetRowHidden(1, true);
  // By default the search ignores case, needs the whole text and includes hidden rows. The
  // trailing flags, in order, allow a partial match, respect case, skip hidden rows and wrap round
  // to the top. With the second and third set, "Tamil" fails: row 1 is hidden, row 3 differs in
  // case and row 4 is longer.
  EXPECT_EQ(grid.FindItem(u"tamil", -1, 1), 1);
  EXPECT_EQ(grid.FindItem(u"tamil", -1, 1, false, false, true), 3);
  EXPECT_EQ(grid.FindItem(u"Tamil", -1, 1, false, true, true), -1);
  EXPECT_EQ(grid.FindItem(u"Tamili", -1, 1, true), 4);
  EXPECT_EQ(grid.FindItem(u"Hindi", 3, 1), -1);
  EXPECT_EQ(grid.FindItem(u"Hindi", 3, 1, false, false, false, true), 2);
}

TEST_F(GridTest, ClipCopiesAndPastesTheSelection) {
  Fill(3);
  grid.Select(1, 1, 2, 2);
  // The block is two by two. A carriage return with line feed counts as one row break, and the
  // third column and third row of the text fall outside the selection and are dropped. Reading
  // back joins rows with a bare carriage return and adds none at the end.
  grid.SetClip(u"a\tb\r\nc\td\te\rignored");
  EXPECT_EQ(grid.TextMatrix(1, 1), u"a");
  EXPECT_EQ(grid.TextMatrix(2, 2), u"d");
  EXPECT_EQ(grid.TextMatrix(3, 1), u"");
  EXPECT_EQ(grid.Clip(), u"a\tb\rc\td");
}

TEST_F(GridTest, RepeatFillAppliesTextAndFormatsToTheWholeSelection) {
  Fill(4);
  grid.Select(1, 0, 4, 1);
  grid.SetFillStyle(FillStyle::Repeat);
  grid.SetText(u"");
  // FillRange is read while Repeat is in force, so it covers the whole selection, rows 1 to 4 in
  // columns 0 and 1. Cell (3,2) lies outside and keeps no colour of its own.
  grid.SetCellBackColor(grid.FillRange(), Rgb(239, 255, 239));
  EXPECT_EQ(grid.TextMatrix(4, 0), u"");
  EXPECT_EQ(grid.CellBackColor(3, 1), Rgb(239, 255, 239));
  EXPECT_FALSE(grid.CellBackColor(3, 2).has_value());
  grid.SetFillStyle(FillStyle::Single);
  // Under Single the same selection changes in its current cell (1,0) alone.
  grid.SetText(u"one");
  EXPECT_EQ(grid.TextMatrix(1, 0), u"one");
  EXPECT_EQ(grid.TextMatrix(2, 0), u"");
}

TEST_F(GridTest, EqualNeighboursMergeWhereAllowed) {
  grid.SetCols(12);
  Fill(12);
  grid.SetMergeCells(MergeMode::Free);
  grid.SetTextMatrix(0, 9, u"HotKey");
  grid.SetTextMatrix(0, 10, u"HotKey");
  grid.SetMergeRow(0, true);
  for (int r = 3; r <= 11; ++r) grid.SetTextMatrix(r, 11, u"help");
  grid.SetRowHidden(5, true);
  grid.SetMergeCol(11, true);
  // The last two arguments bound the rows that may join. Row 0 merges sideways over columns 9 and
  // 10; column 11 merges rows 3 to 11, with hidden row 5 inside the range and not splitting it.
  // Bounds of 6 and 8 cut that range to the rows between them.
  EXPECT_EQ(grid.MergedRange(0, 10, 0, 12), (CellRange{0, 9, 0, 10}));
  EXPECT_EQ(grid.MergedRange(7, 11, 0, 12), (CellRange{3, 11, 11, 11}));
  EXPECT_EQ(grid.MergedRange(7, 11, 6, 8), (CellRange{6, 11, 8, 11}));
  // The mode overrides the row and column permissions set earlier, which leaves the cell by
  // itself.
  grid.SetMergeCells(MergeMode::Never);
  EXPECT_EQ(grid.MergedRange(7, 11, 0, 12), (CellRange{7, 11, 7, 11}));
}

TEST_F(GridTest, AClickRaisesItsEventsInOrderAndTogglesACheckBoxCell) {
  Fill(3);
  grid.SetCellChecked(CellRange{1, 2, 3, 2}, CheckState::Unchecked);
  std::vector<std::string> events;
  // The handlers share one vector, so it records the order across different events and not merely
  // that each was raised.
  grid.onMouseDown.Connect([&](int, int, int, int) { events.push_back("down"); });
  grid.onRowColChange.Connect([&] { events.push_back("rowcol"); });
  grid.onCellClick.Connect(
      [&](int r, int c, int) { events.push_back("cell " + std::to_string(r) + "," + std::to_string(c)); });
  grid.onCellCheck.Connect([&](int, int) { events.push_back("check"); });
  grid.onMouseUp.Connect([&](int, int, int, int) { events.push_back("up"); });
  grid.onClick.Connect([&] { events.push_back("click"); });
  grid.UserMouseDown(2, 2, MouseButton::Left, 0, 0, 0);
  grid.UserMouseUp(2, 2, MouseButton::Left, 0, 0, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"down", "rowcol", "cell 2,2", "check", "up", "click"}));
  EXPECT_EQ(grid.CellChecked(2, 2), CheckState::Checked);
  EXPECT_EQ(grid.Row(), 2);
  events.clear();
  // The press still moves the cursor and raises its change event, but a release over another cell
  // gives neither a cell click nor a click.
  grid.UserMouseDown(1, 1, MouseButton::Left, 0, 0, 0);
  grid.UserMouseUp(3, 1, MouseButton::Left, 0, 0, 0);  // released elsewhere: no click
  EXPECT_EQ(events, (std::vector<std::string>{"down", "rowcol", "up"}));
}

TEST_F(GridTest, EditingAsksBeforeAndTellsWhetherTheTextChanged) {
  Fill(3);
  grid.SetColComboList(1, u"1|2|3");
  std::vector<std::string> events;
  // Refuses any column but 1, which lets the test tell a handler's refusal from that of a grid
  // that is not editable.
  grid.onBeforeEdit.Connect([&](int, int c, bool& cancel) { cancel = c != 1; });
  grid.onAfterEdit.Connect([&](int r, int c, bool changed) {
    events.push_back(std::to_string(r) + "," + std::to_string(c) + (changed ? " changed" : " same"));
  });
  EXPECT_FALSE(grid.UserBeginEdit(1, 1));  // not editable yet
  grid.SetEditable(true);
  EXPECT_FALSE(grid.UserBeginEdit(1, 2));  // cancelled by the handler
  ASSERT_TRUE(grid.UserBeginEdit(1, 1));
  EXPECT_EQ(grid.ColComboList(grid.EditCol()), u"1|2|3");
  // The first commit turns a blank cell into 2; the second commits the same text and is still
  // reported, as unchanged. The cancelled edit in row 2 reports nothing.
  grid.UserCommitEdit(u"2");
  ASSERT_TRUE(grid.UserBeginEdit(1, 1));
  grid.UserCommitEdit(u"2");
  ASSERT_TRUE(grid.UserBeginEdit(2, 1));
  grid.UserCancelEdit();
  EXPECT_EQ(events, (std::vector<std::string>{"1,1 changed", "1,1 same"}));
  EXPECT_EQ(grid.TextMatrix(1, 1), u"2");
  EXPECT_FALSE(grid.Editing());
}

// A cell with the drop-down cue opens its list on a click on the cue, on F4 and on
// Alt+Down; other cells and other keys do not begin an edit.
TEST_F(GridTest, ADropDownCellOpensOnItsCueAndOnF4OrAltDown) {
  constexpr int kDown = 0x28, kF4 = 0x73, kF2 = 0x71, kShift = 1, kCtrl = 2, kAlt = 4;
  Fill(3);
  grid.SetEditable(true);
  grid.SetCellComboCue({1, 1, 2, 1}, true);
  // Counts how often the handler is asked. Of the five opening attempts below, two reach it; cells
  // without the cue and the row that does not exist are turned down before that.
  int beforeEdits = 0;
  grid.onBeforeEdit.Connect([&](int r, int, bool& cancel) {
    ++beforeEdits;
    cancel = r == 2;  // the handler may still refuse
  });
  // Reads the editing state before cancelling, and cancels whatever happened, so an editor left
  // open cannot affect the next attempt.
  const auto opens = [&](const auto& open) {
    const bool began = open();
    const bool editing = grid.Editing();
    grid.UserCancelEdit();
    return began && editing;
  };
  EXPECT_TRUE(opens([&] { return grid.UserOpenDropDown(1, 1); }));
  EXPECT_FALSE(opens([&] { return grid.UserOpenDropDown(2, 1); }));  // refused by the handler
  EXPECT_FALSE(opens([&] { return grid.UserOpenDropDown(3, 1); }));  // no cue
  EXPECT_FALSE(opens([&] { return grid.UserOpenDropDown(1, 2); }));  // no cue
  EXPECT_FALSE(opens([&] { return grid.UserOpenDropDown(9, 1); }));  // no such row
  EXPECT_EQ(beforeEdits, 2);

  struct Case {
    int row, key, shift;
    bool opens;
  };
  // The shift state must match exactly: F4 with Shift and Alt+Down with Ctrl added are refused.
  // Row 3 has no cue, so even the right keys do nothing there.
  const Case cases[] = {
      {1, kF4, 0, true},       {1, kDown, kAlt, true},          {1, kDown, 0, false}, {1, kF2, 0, false},
      {1, kF4, kShift, false}, {1, kDown, kCtrl | kAlt, false}, {3, kF4, 0, false},   {3, kDown, kAlt, false},
  };
  for (const Case& c : cases) {
    // The key call names no cell and acts on the current one, so the selection must be placed
    // first.
    grid.Select(c.row, 1, c.row, 1);
    EXPECT_EQ(opens([&] { return grid.UserDropDownKey(c.key, c.shift); }), c.opens)
        << "row " << c.row << " key " << c.key << " shift " << c.shift;
  }
  // With the cue still in place, a grid that is not editable refuses both the key and the click.
  grid.SetEditable(false);
  grid.Select(1, 1, 1, 1);
  EXPECT_FALSE(opens([&] { return grid.UserDropDownKey(kF4, 0); }));
  EXPECT_FALSE(opens([&] { return grid.UserOpenDropDown(1, 1); }));
}

TEST_F(GridTest, SettingRowCollapsesTheSelection) {
  Fill(5);
  grid.Select(1, 1, 4, 2);
  // The current column stays at 1 while the four-row block shrinks to one cell.
  grid.SetRow(3);
  EXPECT_EQ(grid.Selection(), (CellRange{3, 1, 3, 1}));
  // By row, the selection extends to the last column but still starts at the current column 1, not
  // at 0.
  grid.SetSelectionMode(SelectionMode::ByRow);
  EXPECT_EQ(grid.Selection(), (CellRange{3, 1, 3, 2}));
  // Row 6 is refused and the cursor stays, yet -1 is accepted as having no current row.
  EXPECT_THROW(grid.SetRow(6), UiError);
  EXPECT_EQ(grid.Row(), 3);
  grid.SetRow(-1);
  EXPECT_EQ(grid.Text(), u"");
}

TEST_F(GridTest, RemovingRowsKeepsTheCursorInsideTheGrid) {
  Fill(3);
  grid.SetRow(3);
  // Removing the cursor's own last row moves it to the new last row, 2. Cutting the grid to its
  // header then brings it to row 0.
  grid.RemoveItem(3);
  EXPECT_EQ(grid.Row(), 2);
  grid.SetRows(1);
  EXPECT_EQ(grid.Row(), 0);
  EXPECT_EQ(grid.ScrollableRowCount(), 0);
  // The braces make a vector with the single element 0, the header row, not an empty one.
  EXPECT_TRUE(grid.RowsInView() == std::vector<int>{0});
}

TEST_F(GridTest, AutoSizeFitsTheWidestShownText) {
  Fill(2);
  grid.SetTextMatrix(1, 1, u"abcdefghij");  // 10 characters: 60 pixels
  grid.SetTextMatrix(2, 1, u"abcdefghijklmnopqrst");
  grid.SetRowHidden(2, true);
  // The hidden 20-character row is not measured: 60 pixels * 15 + 60 twips of padding = 960.
  grid.AutoSize(1, 1);
  EXPECT_EQ(grid.ColWidth(1), 60 * 15 + 60);
  // The last flag brings hidden rows in, and 30 is added in twips: 120 * 15 + 60 + 30 = 1890.
  grid.AutoSize(1, 1, false, 30, true);
  EXPECT_EQ(grid.ColWidth(1), 120 * 15 + 60 + 30);
}

// A cell's text is measured as it is drawn: in the cell's own font, wrapped within the
// cell's text width; it is drawn without the blanks and line breaks at its end.
TEST_F(GridTest, CellTextIsMeasuredAsTheCellDrawsIt) {
  Fill(2);
  // Blanks inside a text are kept; a text of blanks alone is drawn as nothing.
  EXPECT_EQ(Grid::DrawnText(u"ms_sans_serif.ttf \r\n"), u"ms_sans_serif.ttf");
  EXPECT_EQ(Grid::DrawnText(u"a b"), u"a b");
  EXPECT_EQ(Grid::DrawnText(u"  "), u"");
  grid.SetTextMatrix(1, 1, u"abcdefghij");  // 10 characters: 60 pixels
  grid.AutoSize(1, 1);
  EXPECT_EQ(grid.ColWidth(1), 60 * 15 + Grid::kCellPaddingWidth);
  EXPECT_EQ(grid.CellTextWidth(1), 60 * 15);
  grid.SetCellFontSize({2, 1, 2, 1}, 18);  // twice the grid's 9 points: twice as wide
  EXPECT_EQ(grid.MeasureCellText(2, 1, u"abcdefghij", false).width, 120 * 15);
  // The bigger text needs 1800 twips and the column offers 900, so wrapping doubles the height.
  EXPECT_EQ(grid.MeasureCellText(2, 1, u"abcdefghij", true).height,
            2 * grid.MeasureCellText(2, 1, u"abcdefghij", false).height)
      << "wrapped at the cell's text width, the bigger text takes two lines";
}

TEST_F(GridTest, AutoSizeLeavesRoomForAHeadersSortArrow) {
  Fill(2);
  // Header and row text need the same width, so space added for the arrow must show in the result:
  // 12 pixels, or 180 twips.
  grid.SetTextMatrix(0, 1, u"abcdefghij");  // 10 characters: 60 pixels, as wide as the rows
  grid.SetTextMatrix(1, 1, u"abcdefghij");
  grid.AutoSize(1, 1);
  const int plain = grid.ColWidth(1);
  grid.SetColSortArrow(1, 1);
  grid.AutoSize(1, 1);
  EXPECT_EQ(grid.ColWidth(1), plain + 12 * 15);
}

}  // namespace
}  // namespace kovira::ui
