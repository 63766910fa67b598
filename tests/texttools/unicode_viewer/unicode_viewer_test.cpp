/*
 * Checks a viewer that shows UTF-16 code units in a grid, first its plain functions and then its
 * window. The plain tests call the cell, value and size arithmetic directly with worked numbers.
 * The window tests must store a settings file before they open the form, because the form reads it
 * while loading. They then work the controls as a user would and look at the grid, the stored
 * settings, the clipboard and the message boxes. The source of the font list is a static member of
 * the form, so the fixture sets it and clears it again.
 */
#include <gtest/gtest.h>

#include "texttools/unicode_viewer/all_unicode.h"
#include "texttools/unicode_viewer/char_grid.h"
#include "texttools/tool_fixture.h"
#include "shared/utf.h"
#include "ui/lists.h"
#include "ui/services.h"

namespace kovira::texttools {
namespace {

using testing::ToolTest;

// Units count from 1 along the rows: 0x41 is 65, one full row of 60 and 5 more, so row 2, column
// 5. Unit 0 falls on row 0, which the window hides, and the way back is checked only for positive
// units.
TEST(CharGrid, CellMapping) {
  struct Case {
    int n, cols;
    GridCell cell;
  } cases[] = {{1, 60, {1, 1}},         {60, 60, {1, 60}}, {61, 60, {2, 1}}, {0x41, 60, {2, 5}},
               {65535, 60, {1093, 15}}, {0, 60, {0, 60}},  {7, 1, {7, 1}}};
  for (const auto& c : cases) {
    EXPECT_EQ(CellOfCodeUnit(c.n, c.cols), c.cell) << c.n;
    if (c.n > 0) {
      EXPECT_EQ(CodeUnitOfCell(c.cell.row, c.cell.col, c.cols), c.n);
    }
  }
  // 65535 units in 60 columns fill 1093 rows, and row 0 makes 1094. Likewise 120 units need two
  // rows and row 0.
  EXPECT_EQ(RowsForCodeUnits(65535, 60), 1094);
  EXPECT_EQ(RowsForCodeUnits(120, 60), 3);
  // 6000 / 600 gives 10, plus one makes 11. The last argument is a lower limit: 5 has no effect,
  // while 12 prevails over 11.
  EXPECT_EQ(ColumnsForWidth(6000, 600, 5), 11);
  EXPECT_EQ(ColumnsForWidth(6000, 600, 12), 12);
}

// A character is turned into its code and a number is clamped to 0 to 65535, even one with more
// digits than 32 bits can hold. An empty entry gives no value at all, which is different from 0.
TEST(CharGrid, ValueEntries) {
  struct Case {
    std::u16string typed;
    std::u16string shown;
    int unit;
  } cases[] = {{u"A", u"65", 65},     {u"70000", u"65535", 65535},      {u"-5", u"0", 0},
               {u"123", u"123", 123}, {u"\U0001F600", u"65535", 65535}, {u"99999999999999", u"65535", 65535}};
  for (const auto& c : cases) {
    const auto entry = ReadValueEntry(c.typed);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->text, c.shown);
    EXPECT_EQ(entry->codeUnit, c.unit);
  }
  EXPECT_FALSE(ReadValueEntry(u"").has_value());
}

TEST(CharGrid, ToolTipsConstituentsAndCopies) {
  EXPECT_EQ(CellToolTip(2, 5, 60, u"A"), u"65\r(U+0041)\r\rR-2 C-5");
  // Cell 16 of row 1093 would be 1092 x 60 + 16 = 65536, one past the last unit, so it has no tip.
  EXPECT_EQ(CellToolTip(1093, 16, 60, u""), u"");
  // A character beyond U+FFFF is listed as its two surrogates, because the grid works in code
  // units.
  EXPECT_EQ(ConstituentsOf(u"\U0001F600a"), u"\xD83D,\xDE00,a");
  EXPECT_EQ(CopyableText(u"a\"b"), u"a''b");
}

// Button 0 shrinks and 1 grows, and the greatest width follows as twice the least. From 585 ten
// more steps of 15 reach 435, where shrinking stops. Growing from 3000 still steps to 3015 but no
// further.
TEST(CharGrid, HeldButtonsStepOnePixelWithinBounds) {
  CellSizeLimits size{600, 600, 0};
  size = NextCellSize(size, 0, 15, 15);
  EXPECT_EQ(size.colWidthMin, 585);
  EXPECT_EQ(size.colWidthMax, 1170);
  for (int i = 0; i < 100; ++i) size = NextCellSize(size, 0, 15, 15);
  EXPECT_EQ(size.colWidthMin, 435);
  size = NextCellSize({3000, 3000, 0}, 1, 15, 15);
  EXPECT_EQ(size.colWidthMin, 3015);
  EXPECT_EQ(NextCellSize(size, 1, 15, 15).colWidthMin, 3015);
}

class UnicodeViewerWindow : public ToolTest {
 protected:
  UnicodeViewerWindow() {
    AllUnicode::allFonts = [this]() -> const ui::ListBox& { return fonts.lAllFonts; };
  }
  // The callback holds this fixture's address, so it is cleared before fonts is destroyed and
  // before the base class drops the forms.
  ~UnicodeViewerWindow() override { AllUnicode::allFonts = nullptr; }

  // The file starts with a title line because a key on the first line is not read. After it, each
  // key line is followed by its value on a line of its own.
  void PutViewerSettings(std::u16string colWidth, std::u16string fontName, std::u16string fontSize) {
    PutSettings(u"Unicode Viewer", {u"Unicode Viewer", u"`````ColWidth", colWidth, u"`````RowHeight", u"600",
                                    u"`````FontName", fontName, u"`````FontSize", fontSize});
  }
  // Settings must be stored before this call. To open the form afresh within one test, reset the
  // form runtime first, or the same instance comes back.
  AllUnicode& Open() {
    auto& form = ui::FormRuntime::Get().Instance<AllUnicode>();
    form.Load();
    return form;
  }

  // Stands in for the form that owns the list of installed fonts. The order matters: the tests
  // expect Arial at index 0 and Latha at 1.
  struct FontsHolder : ui::Form {
    FontsHolder() : Form(u"fontsHolder", u"") {
      lAllFonts.AddItem(u"Arial");
      lAllFonts.AddItem(u"Latha");
    }
    ui::ListBox lAllFonts{*this, u"lAllFonts"};
  } fonts;
};

TEST_F(UnicodeViewerWindow, LoadsEveryCodeUnitWithTheStoredFont) {
  PutViewerSettings(u"600", u"Latha", u"20");
  AllUnicode& form = Open();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(form.MaxCodePoint(), 65535);
  EXPECT_EQ(form.lFont.ListIndex(), 1);
  EXPECT_EQ(form.charGrid.Font().name, u"Latha");
  EXPECT_EQ(form.charGrid.Font().size, 20);
  // The column count depends on the window's width, so the cells are worked out from it instead of
  // being written down as fixed numbers.
  const int n = form.CharColumns();
  ASSERT_GT(n, 0);
  const GridCell a = CellOfCodeUnit(0x41, n);
  EXPECT_EQ(form.charGrid.TextMatrix(a.row, a.col), u"A");
  const GridCell last = CellOfCodeUnit(0xFFFF, n);
  EXPECT_EQ(form.charGrid.TextMatrix(last.row, last.col), u"\xFFFF");
  EXPECT_TRUE(form.charGrid.RowHidden(0));
  EXPECT_TRUE(form.charGrid.ColHidden(0));
  EXPECT_NE(form.Caption().find(u" | "), std::u16string::npos);
  EXPECT_EQ(desktop.mostWaitPointers, 1) << "the hourglass shows while the grid fills";
  EXPECT_EQ(desktop.waitPointers, 0);
}

TEST_F(UnicodeViewerWindow, SearchesByValueAndByCharacter) {
  PutViewerSettings(u"600", u"Arial", u"16");
  AllUnicode& form = Open();
  form.tUnival.UserEdited(u"A");
  EXPECT_EQ(form.tUnival.Text(), u"65");
  const GridCell a = form.CodePointToCell(65);
  EXPECT_EQ(form.charGrid.Row(), a.row);
  EXPECT_EQ(form.charGrid.ColSel(), a.col);
  // Only the first unit, 0x0B95 or 2965, is looked up, while the constituents list both. Emptying
  // the box clears that list but keeps the last value.
  form.rtbUniChar.UserEdited(u"\u0B95\u0BBE");
  EXPECT_EQ(form.tUnival.Text(), u"2965");
  EXPECT_EQ(form.rtbUniCharHas.Text(), u"\u0B95,\u0BBE");
  form.rtbUniChar.UserEdited(u"");
  EXPECT_EQ(form.rtbUniCharHas.Text(), u"");
  EXPECT_EQ(form.tUnival.Text(), u"2965");
}

TEST_F(UnicodeViewerWindow, BadSettingsAreReportedAndMissingOnesDefault) {
  PutViewerSettings(u"wide", u"Nowhere", u"16");
  AllUnicode& damaged = Open();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find(u"UV-Load"), std::u16string::npos);
  EXPECT_EQ(damaged.MaxCodePoint(), 65535);  // the window still works
  EXPECT_EQ(damaged.lFont.ListIndex(), 0);   // an unknown font leaves the first one
  // Without the reset the second half would go on with the form that has already loaded the
  // damaged settings.
  ui::FormRuntime::Get().Reset();
  boxes.shown.clear();
  PutSettings(u"Unicode Viewer", {u"`````FontName", u"Latha"});  // a key line on the first line is not read
  AllUnicode& form = Open();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(form.lFont.ListIndex(), 0);
  // With no stored size nothing is chosen in the size list, yet the grid still gets its default of
  // 16.
  EXPECT_EQ(form.lSize.ListIndex(), -1);
  EXPECT_EQ(form.charGrid.Font().size, 16);
}

TEST_F(UnicodeViewerWindow, SizeButtonsStoreTheCellSizeAndCopyGoesToTheClipboard) {
  PutViewerSettings(u"600", u"Arial", u"16");
  AllUnicode& form = Open();
  // A click with no mouse press before it, as here, changes the width by 60, which is four pixels
  // of 15 twips. The new width is stored at once.
  form.cmdGrow.UserClick();
  EXPECT_EQ(form.charGrid.ColWidthMin(), 660);
  EXPECT_NE(SettingsText(u"Unicode Viewer").find(u"`````ColWidth\r\n660\r\n"), std::u16string::npos);
  form.cmdShrink.UserClick();
  EXPECT_EQ(form.charGrid.ColWidthMin(), 600);
  EXPECT_EQ(form.ColWidthMax(), 1200);
  form.chkCopyAll.SetValue(1);
  // Copying everything must not disturb the user's own selection, so a cell is chosen first and
  // its row checked afterwards. The quote character in the grid reaches the clipboard as two
  // apostrophes.
  form.charGrid.Select(3, 4, 3, 4);
  form.cmdCopy.UserClick();
  ASSERT_EQ(clipboard.texts.size(), 1u);
  EXPECT_EQ(clipboard.Last().find(u'"'), std::u16string::npos);
  EXPECT_NE(clipboard.Last().find(u"''"), std::u16string::npos);
  EXPECT_EQ(form.charGrid.Row(), 3);
  EXPECT_EQ(boxes.shown.back().prompt, u"All characters copied to clipboard");
}

TEST_F(UnicodeViewerWindow, HoldingASizeButtonKeepsChangingTheSizeUntilItIsLetGo) {
  struct Hold {
    int button;       // 0 "-", 1 "+"
    int ticks;        // timer ticks while the mouse button is held
    int expectedMin;  // the cells' least width afterwards (15 twips a pixel)
  };
  // Each tick moves the width by 15: ten ticks from 600 give 750 or 450. The last two rows run
  // into the limits, since 40 ticks down would pass 435 and 200 ticks up would pass 3015.
  const Hold holds[] = {{1, 0, 600}, {1, 1, 615}, {1, 10, 750}, {0, 10, 450}, {0, 40, 435}, {1, 200, 3015}};
  for (const Hold& hold : holds) {
    SCOPED_TRACE(hold.button * 1000 + hold.ticks);
    // Every round needs a new form that reads 600 again, because the round before stored its own
    // width.
    ui::FormRuntime::Get().Reset();
    PutViewerSettings(u"600", u"Arial", u"16");
    AllUnicode& form = Open();
    ui::CommandButton& button = hold.button == 0 ? form.cmdShrink : form.cmdGrow;
    button.UserMouseDown(ui::MouseButton::Left);
    EXPECT_TRUE(form.cellSizeTimer.Running());
    for (int tick = 0; tick < hold.ticks; ++tick) form.cellSizeTimer.Tick();
    button.UserMouseUp(ui::MouseButton::Left);
    EXPECT_FALSE(form.cellSizeTimer.Running());
    button.UserClick();  // the click that ends every press changes nothing more
    // A tick that arrives after the release must change nothing either.
    form.cellSizeTimer.Tick();
    EXPECT_EQ(form.charGrid.ColWidthMin(), hold.expectedMin);
    EXPECT_NE(SettingsText(u"Unicode Viewer").find(u"`````ColWidth\r\n"), std::u16string::npos);
  }
}

TEST_F(UnicodeViewerWindow, OnlyTheLeftButtonHoldsASizeButton) {
  PutViewerSettings(u"600", u"Arial", u"16");
  AllUnicode& form = Open();
  form.cmdGrow.UserMouseDown(ui::MouseButton::Right);
  EXPECT_FALSE(form.cellSizeTimer.Running());
}

// The font and size lists show whole rows, three of them; the grid starts below the
// lists and ends a margin above the window's bottom edge.
TEST_F(UnicodeViewerWindow, ListsShowWholeRowsAndTheGridFillsBelowThem) {
  PutViewerSettings(u"600", u"Arial", u"16");
  AllUnicode& form = Open();
  for (const ui::ListBox* list : {&form.lFont, &form.lSize}) {
    // The row height is measured with the list's own font, so the check holds whatever size that
    // font has on the platform.
    const int row = ui::Platform().measurer->Measure(u"Ag", list->Font(), 0).height;
    EXPECT_GE(list->Height(), 3 * row + 60) << Utf16ToUtf8(list->Name());
    EXPECT_LE(list->Top() + list->Height(), form.charGrid.Top()) << Utf16ToUtf8(list->Name());
  }
  EXPECT_EQ(form.charGrid.Top() + form.charGrid.Height(), form.ClientHeight() - 120);
  // Growing the window repeats the check, to show that the grid is laid out again on a resize and
  // not only at loading.
  form.SetHeight(form.Height() + 1500);
  EXPECT_EQ(form.charGrid.Top() + form.charGrid.Height(), form.ClientHeight() - 120);
}

// Both sides have the same least size, 225 pixels of 15 twips or 3375, and asking for 1000 ends
// there.
TEST_F(UnicodeViewerWindow, AWindowTooSmallSnapsBack) {
  PutViewerSettings(u"600", u"Arial", u"16");
  AllUnicode& form = Open();
  form.SetWidth(1000);
  EXPECT_EQ(form.Width(), 225 * 15);
  form.SetHeight(1000);
  EXPECT_EQ(form.Height(), 225 * 15);
}

}  // namespace
}  // namespace kovira::texttools
