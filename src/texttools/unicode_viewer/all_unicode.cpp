/*
 * Fills a grid with the code units 1 to 65535, one to a cell, and keeps it fitted to the window
 * width, the chosen font and the cell size. OnLoad restores the stored settings and fills the
 * grid; later font, size and size-button events lead to OnResize, which works out the columns
 * again and refills the cells. Searches and tool tips take the column count from the grid itself,
 * so they agree with the last filling. The size buttons, the timer and OnResize share heldButton_,
 * colWidthMax_ and the grid's minimum cell sizes.
 */
#include "texttools/unicode_viewer/all_unicode.h"

#include <algorithm>
#include <string>
#include <utility>

#include "shared/clipboard.h"
#include "shared/code_points.h"
#include "shared/data_folders.h"
#include "shared/error_report.h"
#include "shared/exception_report.h"
#include "forms/font_families.h"
#include "shared/msgbox.h"
#include "shared/rich_text.h"
#include "shared/text_util.h"
#include "shared/tools/tool_catalogue.h"
#include "ui/tool_window.h"
#include "ui/form.h"
#include "shared/tools/tool_settings.h"
#include "ui/desktop.h"
#include "ui/form_setup.h"
#include "ui/grid_utilities.h"
#include "ui/screen_metrics.h"
#include "ui/services.h"
#include "ui/text_compare.h"
#include "ui/window_utilities.h"

namespace kovira::texttools {
namespace {

constexpr int kGridLeft = 120;
constexpr int kMargin = 120;  // around the top strip and below the grid
// The font and size lists show this many whole rows; the top strip is as high as they are.
constexpr int kListRowsShown = 3;
constexpr int kListBorderTwips = 60;
// Applies to the width and the height alike.
constexpr int kLeastSizePixels = 225;
constexpr int kStartCellTwips = 600;
constexpr int kTickMs = 30;
constexpr int kTicksOfAClick = 4;
constexpr int kFontSizeAtStart = 16;

// A stored number; a missing value counts as 0. A value that is no number is
// reported and counts as 0 too, so a damaged file still leaves a working window.
int StoredNumber(std::u16string_view key) {
  const std::optional<std::u16string> value = GetViewerSetting(key);
  if (!value || value->empty()) return 0;
  const std::optional<double> number = ParseDecimalFraction(TrimSpaces(*value));
  // The upper bound keeps the cast to int below in range, and a negative size is refused like a
  // text that is no number.
  if (!number || *number < 0 || *number > 1e6) {
    ShowErrorReport(
        u"UV-Load",
        {13, u"Kovira++", u"The setting '" + std::u16string(key) + u"' is not a number in " + ViewerSettingsPath()});
    return 0;
  }
  // A fraction is cut off, so a stored 12.7 counts as 12.
  return static_cast<int>(*number);
}

const ui::ListBox& ProgramFontList() { return ui::FormRuntime::Get().Loaded<forms::FontFamiliesHolder>().lAllFonts; }

}  // namespace

std::function<const ui::ListBox&()> AllUnicode::allFonts = ProgramFontList;

std::u16string ViewerSettingsPath() { return GetDataFolder(kUnicodeViewerFolder) + u"Settings.txt"; }

std::optional<std::u16string> GetViewerSetting(std::u16string_view key) {
  return tools::ReadToolSetting(ViewerSettingsPath(), key, u"UV - GsUv");
}

bool SaveViewerSetting(std::u16string_view key, std::u16string_view value) {
  return tools::SaveToolSetting(ViewerSettingsPath(), key, value, u"UV - WsUv");
}

AllUnicode::AllUnicode() : Form(u"allUnicode", u"All Unicode Characters Viewer") {
  // The handlers are connected last, so what Layout sets runs none of them.
  Move(0, 0, 17400, 9600);  // the whole top strip in view
  Layout();
  ConnectHandlers();
}

void AllUnicode::Layout() {
  // Lists as high as their rows need in their own font, so that whole rows show.
  const int rowHeight = ui::Platform().measurer->Measure(u"Ag", lFont.Font(), 0).height;
  // With rows of 240 twips the lists are 3 * 240 + 60 = 780 high; 375 is the height of the other
  // controls in the strip.
  const int listHeight = std::max(375, kListRowsShown * rowHeight + kListBorderTwips);
  int x = 120;
  // Puts a control at x and moves x past it with a gap of 90: cmdCopy starts at 120 and is 1500
  // wide, so the next control starts at 1710.
  auto place = [&x](ui::Control& c, int width, int height = 375) {
    c.Move(x, kMargin, width, height);
    x += width + 90;
  };
  place(cmdCopy, 1500);
  place(chkCopyAll, 600);
  place(labByValue, 1500);
  place(tUnival, 900);
  place(labByChar, 1800);
  place(rtbUniChar, 900);
  place(labHas, 1100);
  place(rtbUniCharHas, 1200);
  place(lFont, 2400, listHeight);
  place(labSize, 400);
  place(lSize, 600, listHeight);
  // These two labels stand one above the other at the same x, so they are placed by hand and x is
  // moved on once for both.
  labW.Move(x, 0, 240, 240);
  labH.Move(x, 300, 240, 240);
  x += 300;
  place(cmdShrink, 375);
  place(cmdGrow, 375);
  const ui::FontSpec arial{u"Arial", 10};
  rtbUniChar.SetFont(arial);
  rtbUniCharHas.SetFont(arial);
  charGrid.Move(kGridLeft, kMargin + listHeight + kMargin, 12000, 7000);
  charGrid.SetWordWrap(true);
  // Row 0 and column 0 are not fixed ones; OnLoad hides them, so that characters are counted from
  // row 1 and column 1.
  charGrid.SetFixedRows(0);
  charGrid.SetFixedCols(0);
}

void AllUnicode::ConnectHandlers() {
  lFont.onClick.Connect([this] {
    try {
      if (lFont.ListIndex() < 0) return;
      // Starts from the grid's present font and changes the name alone, which keeps the size
      // chosen in the other list.
      ui::FontSpec font = charGrid.Font();
      font.name = lFont.List(lFont.ListIndex());
      charGrid.SetFont(font);
    } catch (...) {
    }
    OnResize();
  });
  lSize.onClick.Connect([this] {
    try {
      if (lSize.ListIndex() < 0) return;
      ui::FontSpec font = charGrid.Font();
      // An entry that does not read as a number leaves the size as it is.
      font.size = ParseDecimalFraction(TrimSpaces(lSize.List(lSize.ListIndex()))).value_or(font.size);
      charGrid.SetFont(font);
    } catch (...) {
    }
    OnResize();
  });
  tUnival.onChange.Connect([this] { tUnival_KeyUp(); });
  rtbUniChar.onChange.Connect([this] { rtbUniChar_KeyUp(); });
  // Holding the left mouse button on a size button changes the size on every tick
  // until it is let go. A click with no press before it (Space on the focused
  // button) counts as a short press of a few ticks.
  auto connectSizeButton = [this](ui::CommandButton& button, int index) {
    button.onMouseDown.Connect([this, index](int mouseButton) {
      if (mouseButton == static_cast<int>(ui::MouseButton::Left)) cmdWh_MouseDown(index);
    });
    button.onMouseUp.Connect([this, index](int mouseButton) {
      // The release of any mouse button stops the timer, but the flag is set for the left one
      // alone, whose click is the one to be skipped.
      cmdWh_MouseUp(index);
      pressJustEnded_ = mouseButton == static_cast<int>(ui::MouseButton::Left);
    });
    button.onClick.Connect([this, index] {
      // Reads and clears the flag in one step, so one press swallows one click and a later click
      // from the keyboard still counts.
      if (std::exchange(pressJustEnded_, false)) return;
      cmdWh_MouseDown(index);
      // The ticks are run directly instead of waiting for the timer; the calls around them choose
      // the direction and save the sizes. At 15 twips to a pixel, one such click on "+" widens a
      // 600 twip column to 660.
      for (int tick = 0; tick < kTicksOfAClick; ++tick) cellSizeTimer_Timer();
      cmdWh_MouseUp(index);
    });
  };
  connectSizeButton(cmdShrink, 0);
  connectSizeButton(cmdGrow, 1);
  cellSizeTimer.onTimer.Connect([this] { cellSizeTimer_Timer(); });
  charGrid.onMouseMove.Connect([this](int, int, int x, int y) { charGrid_MouseMove(x, y); });
  cmdCopy.onClick.Connect([this] { cmdCopy_Click(); });
}

GridCell AllUnicode::CodePointToCell(int value) const { return CellOfCodeUnit(value, CharColumns()); }

// Needs the final column count, because every unit's cell depends on it. With 60 character columns
// there are 1094 rows, hidden row 0 included, and U+FFFF lands in row 1093, column 15.
void AllUnicode::FillCodeUnits() {
  const int n = CharColumns();
  charGrid.SetRows(RowsForCodeUnits(kHighestCodeUnit, n));
  for (int unit = 1; unit <= kHighestCodeUnit; ++unit) {
    const GridCell cell = CellOfCodeUnit(unit, n);
    charGrid.SetTextMatrix(cell.row, cell.col, std::u16string(1, static_cast<char16_t>(unit)));
  }
  const GridCell last = CellOfCodeUnit(kHighestCodeUnit, n);
  // The cells after U+FFFF may still hold characters from a filling with another column count; in
  // the example above these are columns 16 to 60.
  for (int col = last.col + 1; col <= n; ++col) charGrid.SetTextMatrix(last.row, col, {});
}

void AllUnicode::ApplyColumnWidths() {
  // A minimum of 0 means that no width is stored, and the columns then take 600 twips; a minimum
  // of 450 gives 450.
  int width = std::max(charGrid.ColWidthMin(), charGrid.ColWidthMin() > 0 ? 0 : kStartCellTwips);
  // The cap is applied after the minimum, so it wins when the two conflict.
  if (colWidthMax_ > 0) width = std::min(width, colWidthMax_);
  for (int col = 1; col < charGrid.Cols(); ++col) charGrid.SetColWidth(col, width);
}

void AllUnicode::CentreColumns() {
  for (int col = 0; col < charGrid.Cols(); ++col) charGrid.SetColAlignment(col, ui::CellAlign::CenterCenter);
}

void AllUnicode::OnLoad() {
  const ui::WaitPointer wait;
  try {
    ui::FillListWithFonts(lFont, allFonts);
    // Stands as the choice when the stored font name is not found in the list further down.
    if (lFont.ListCount() > 0) lFont.SetListIndex(0);
    ui::FillListWithSizes(lSize);
    // The size list is taken to hold size n at index n - 1, here and for the stored size below.
    lSize.SetListIndex(kFontSizeAtStart - 1);
    ui::SetupFormWithVersion(*this);
    charGrid.SetRowHidden(0, true);
    charGrid.SetColHidden(0, true);
    // Both minimums are set before the first filling, since ApplyColumnWidths reads the width from
    // the grid. A missing setting arrives as 0.
    charGrid.SetColWidthMin(StoredNumber(u"ColWidth"));
    charGrid.SetRowHeightMin(StoredNumber(u"RowHeight"));
    const int storedSize = StoredNumber(u"FontSize");
    if (storedSize >= 1 && storedSize <= lSize.ListCount()) {
      lSize.SetListIndex(storedSize - 1);
    } else {
      lSize.SetListIndex(-1);  // no size chosen: the grid keeps its size
    }
    const int fontIndex = ui::ListFindExact(lFont, GetViewerSetting(u"FontName").value_or(u""));
    if (fontIndex >= 0) lFont.SetListIndex(fontIndex);
    // Redrawing is off while the 65535 cells are written; the outer catch turns it on again if a
    // step fails.
    charGrid.SetRedraw(false);
    ApplyColumnWidths();
    CentreColumns();
    FillCodeUnits();
    charGrid.SetRedraw(true);
    // A value of 1 or more lets OnResize refit and refill the grid, so it is set just before the
    // first call that should do so.
    maxCodePoint_ = kHighestCodeUnit;
    OnResize();
    ui::FormLoadHook(*this);
    // A window that cannot give the list the focus is still usable, so this failure does not reach
    // the report below.
    try {
      lFont.SetFocus();
    } catch (...) {
    }
  } catch (...) {
    charGrid.SetRedraw(true);
    ReportCurrentException(u"UV-Load");
  }
}

void AllUnicode::OnResize() {
  try {
    if (ui::SnapToLeastSize(*this, kLeastSizePixels, kLeastSizePixels)) return;
    charGrid.SetRedraw(false);
    // The grid reaches down to a margin above the window's bottom edge.
    charGrid.SetHeight(std::max(0, ClientHeight() - charGrid.Top() - kMargin));
    charGrid.SetWidth(std::max(0, ClientWidth() - 240));
    // The width left for cells: the scroll bar and the borders are measured in pixels and turned
    // into twips before they are taken off.
    const int usable = charGrid.Width() - ui::ScrollBarSizePixels() * ui::TwipsPerPixelXValue() -
                       ui::GridBorderPixels(charGrid, 2) * ui::TwipsPerPixelXValue();
    if (maxCodePoint_ >= 1) {
      // The widths are set before column 1 is measured, so the count below rests on the present
      // minimum and cap.
      ApplyColumnWidths();
      const int colWidth = charGrid.ColWidth(1);
      // Whole columns that fit, at least one, plus the hidden column 0. With 11700 usable twips
      // and columns of 600 that is 19 + 1 = 20.
      const int shown = std::max(1, usable / std::max(1, colWidth)) + 1;
      charGrid.SetCols(ColumnsForWidth(usable, colWidth, shown));
      charGrid.SetColHidden(0, true);
      // Once more, now that the number of columns may have changed.
      ApplyColumnWidths();
      FillCodeUnits();
      CentreColumns();
    }
    charGrid.SetRedraw(true);
  } catch (...) {
    charGrid.SetRedraw(true);
  }
}

void AllUnicode::OnUnload(bool&, ui::UnloadReason) {
  try {
    // The timer is stopped first, so that no tick resizes the grid of a window that is closing.
    cellSizeTimer.SetEnabled(false);
    cellSizeTimer.SetInterval(0);
    if (lFont.ListIndex() >= 0) SaveViewerSetting(u"FontName", lFont.List(lFont.ListIndex()));
  } catch (...) {
  }
}

// Brings a row into view: it is first asked for as the top row, then the position the grid really
// took is read back and corrected. Rows below 1 are raised to 1, which keeps the hidden row 0 from
// being the top row.
void AllUnicode::ScrollToRow(int row) {
  charGrid.SetTopRow(std::max(row, 1));
  const int top = charGrid.TopRow();
  const int bottom = charGrid.BottomRow();
  if (row > bottom) {
    // Moves down by the distance the row lies below the bottom one: with top 20, bottom 40 and row
    // 50 the new top is 30, or 31 if the row is not visible yet.
    charGrid.SetTopRow(row - bottom + top + (charGrid.RowIsVisible(row) ? 0 : 1));
  } else if (row == bottom && !charGrid.RowIsVisible(row)) {
    charGrid.SetTopRow(top + 1);
  } else if (row < top) {
    charGrid.SetTopRow(std::max(row, 1));
  }
}

void AllUnicode::tUnival_KeyUp() {
  try {
    const std::optional<ValueEntry> entry = ReadValueEntry(tUnival.Text());
    if (!entry) return;
    // The nested run finds the text already in its final form and does not set it again: "70000"
    // becomes "65535", which then reads back as itself.
    if (entry->text != tUnival.Text()) tUnival.SetText(entry->text);  // runs this handler once more
    const GridCell cell = CodePointToCell(entry->codeUnit);
    if (cell.row < 1) {
      charGrid.SetTopRow(1);
      return;  // 0 has no cell
    }
    ui::GridSelectCellPair(charGrid, cell.row, cell.col);
    ScrollToRow(cell.row);
  } catch (...) {
    ReportCurrentException(u"uv-tunival");
  }
}

void AllUnicode::rtbUniChar_KeyUp() {
  try {
    const std::u16string& text = rtbUniChar.Text();
    if (text.empty()) {
      rtbUniCharHas.SetText({});
      return;
    }
    tUnival.SetText(ui::NumberText(FirstCodePoint(text)));
    // Called directly as well, so that the search runs even when the number in the value box stays
    // the same.
    tUnival_KeyUp();
    rtbUniCharHas.SetText(ConstituentsOf(text));
  } catch (...) {
  }
}

void AllUnicode::cmdWh_MouseDown(int index) {
  // A cap left by shrinking would hold the columns at their old width while the minimum grows, so
  // growing lifts it.
  if (index == 1 && colWidthMax_ != 0) colWidthMax_ = 0;
  heldButton_ = index;
  // A non-zero interval sets the timer going; cmdWh_MouseUp stops it by setting 0.
  cellSizeTimer.SetInterval(kTickMs);
}

// One step of the held button: the grid's minimums and the cap go through NextCellSize and back,
// and OnResize then fits the columns to the new width.
void AllUnicode::cellSizeTimer_Timer() {
  try {
    const CellSizeLimits next = NextCellSize({charGrid.ColWidthMin(), charGrid.RowHeightMin(), colWidthMax_},
                                             heldButton_, ui::TwipsPerPixelXValue(), ui::TwipsPerPixelYValue());
    charGrid.SetColWidthMin(next.colWidthMin);
    charGrid.SetRowHeightMin(next.rowHeightMin);
    colWidthMax_ = next.colWidthMax;
    OnResize();
  } catch (...) {
  }
}

void AllUnicode::SaveSizeSettings() {
  // Saves the width and height the cells really have, not the minimums, so the 600 twips of a grid
  // without a minimum are stored as 600. OnLoad uses both as minimums.
  SaveViewerSetting(u"ColWidth", ui::NumberText(charGrid.ColWidth(1)));
  SaveViewerSetting(u"RowHeight", ui::NumberText(charGrid.RowHeight(1)));
  // With nothing selected the stored font name is kept.
  if (lFont.ListIndex() >= 0) SaveViewerSetting(u"FontName", lFont.List(lFont.ListIndex()));
  if (lSize.ListIndex() >= 0) SaveViewerSetting(u"FontSize", lSize.List(lSize.ListIndex()));
}

void AllUnicode::cmdWh_MouseUp(int index) {
  try {
    cellSizeTimer.SetInterval(0);
    if (index == 1 && colWidthMax_ != 0) colWidthMax_ = 0;
    SaveSizeSettings();
  } catch (...) {
  }
}

void AllUnicode::charGrid_MouseMove(int x, int y) {
  try {
    const int n = CharColumns();
    // Rounding up gives the column counted from 1: at x = 1300 with columns of 600, 2.17 becomes
    // 3. The hidden column 0 takes no room.
    int col = RoundUp(static_cast<double>(x) / std::max(1, charGrid.ColWidth(1)));
    if (col >= charGrid.Cols()) col = charGrid.Cols() - 1;
    // The same count downwards, begun at the first row in view: with top row 5, y = 700 and rows
    // of 300 it is 4 + 3 = 7. Row 1 stands for the height of the others.
    int row = charGrid.TopRow() - 1 + RoundUp(static_cast<double>(y) / std::max(1, charGrid.RowHeight(1)));
    if (row >= charGrid.Rows()) row = charGrid.Rows() - 1;
    // A pointer at the very edge, x = 0 for instance, gives column 0, which has no character to
    // describe.
    if (row < 1 || col < 1) return;
    charGrid.SetToolTipText(CellToolTip(row, col, n, charGrid.TextMatrix(row, col)));
  } catch (...) {
  }
}

void AllUnicode::cmdCopy_Click() {
  try {
    if (chkCopyAll.Value() == ui::CheckBox::kChecked) {
      // The current cell is remembered because copying everything goes through the selection.
      // Afterwards that one cell is selected, even if a larger range was before.
      const int row = charGrid.Row();
      const int col = charGrid.Col();
      charGrid.Select(1, 1, charGrid.Rows() - 1, charGrid.Cols() - 1);
      SetClipboardTextW(CopyableText(charGrid.Clip()));
      charGrid.Select(row, col, row, col);
      UniMsgBox(u"All characters copied to clipboard", kMsgOk);
    } else {
      SetClipboardTextW(CopyableText(charGrid.Clip()));
      UniMsgBox(u"Selected characters, if any, copied to clipboard", kMsgOk);
    }
  } catch (...) {
  }
}

void OpenUnicodeViewer() { ui::ShowToolWindow<AllUnicode>(); }

}  // namespace kovira::texttools
