/*
 * Builds a reference table of the Windows-1252 bytes and their Unicode code points in a window of
 * its own. Loading runs in a fixed order: the file is read, FillTable fills and fits the grid, and
 * the window is sized around the result. The text supplies only the hex values and names; the
 * decimal values are worked out row by row. After loading, the resize and click handlers work on
 * the same grid and do not read the file again.
 */
#include "converter/win1252_table_window.h"

#include <cmath>

#include "shared/code_points.h"
#include "shared/data_folders.h"
#include "shared/exception_report.h"
#include "shared/text_file.h"
#include "shared/text_util.h"
#include "shared/tools/tool_catalogue.h"
#include "ui/tool_window.h"
#include "ui/form.h"
#include "shared/utf.h"
#include "ui/form_setup.h"
#include "ui/grid_utilities.h"
#include "ui/screen_metrics.h"
#include "ui/text_compare.h"

namespace kovira::converter {
namespace {

constexpr int kMargin = 120;          // twips
constexpr int kFirstTintedRow = 129;  // bytes 0x80 to 0x9F, where the code page leaves Latin-1
constexpr int kLastTintedRow = 160;

std::u16string CrLfToCr(std::u16string_view text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      out += u'\r';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

Win1252TableWindow::Win1252TableWindow() : Form(u"kvtechWin1252", u"Win1252 Table") {
  // Sizes are written as pixels times 15 twips; the grid's offset of 8 * 15 equals kMargin, so the
  // gap is the same on both sides.
  Move(0, 0, 502 * 15 + 240, 407 * 15 + 690);
  win1252Grid.Move(8 * 15, 8 * 15, 489 * 15, 393 * 15);
  win1252Grid.SetFixedCols(0);
  win1252Grid.SetFixedRows(1);
  win1252Grid.SetWordWrap(true);
  win1252Grid.SetFont({u"Arial", 9});
  win1252Grid.onCellClick.Connect([this](int row, int col, int button) { win1252Grid_CellClick(row, col, button); });
}

void Win1252TableWindow::FillTable(std::u16string_view text) {
  for (int c = 0; c < win1252Grid.Cols(); ++c) win1252Grid.SetColAlignment(c, ui::CellAlign::LeftCenter);
  win1252Grid.SetRows(kDataRows + 1);
  win1252Grid.SetRowHeight(0, win1252Grid.RowHeight(0) * 3);
  ui::GridPasteBlock(win1252Grid, 1, 2, CrLfToCr(text), kDataRows, 4);
  win1252Grid.SetCol(1);
  win1252Grid.SetColPosition(2, 1);  // field 1 (the byte) next to its decimal column
  ui::GridAutoSizeAll(win1252Grid, 0);
  const std::u16string headers[] = {u"Win1252\rCode Point", u"In Hex", u"Equivalent Unicode \rCode Point", u"In Hex",
                                    u"Character Name"};
  // The headers are written after the column move, so their order here is the final one: decimal
  // byte, hex byte, decimal code point, hex code point, name.
  for (int c = 0; c < 5; ++c) win1252Grid.SetTextMatrix(0, c, headers[c]);
  win1252Grid.AutoSize(1, 1, false, 120);
  win1252Grid.AutoSize(3, 3, false, 120);
  win1252Grid.SetRowHeight(0, win1252Grid.RowHeight(0) * 3);
  for (int r = 1; r <= kDataRows; ++r) {
    // Byte 80 in hex gives 128 in column 0, and its code point 20AC gives 8364 in column 2. A byte
    // without a code point shows a dash in both Unicode columns instead of a misleading 0.
    win1252Grid.SetTextMatrix(r, 0, ui::NumberText(HexToLong(win1252Grid.TextMatrix(r, 1))));
    if (!TrimSpaces(win1252Grid.TextMatrix(r, 3)).empty()) {
      win1252Grid.SetTextMatrix(r, 2, ui::NumberText(HexToLong(win1252Grid.TextMatrix(r, 3))));
    } else {
      win1252Grid.SetTextMatrix(r, 2, u"-");
      win1252Grid.SetTextMatrix(r, 3, u"-");
    }
  }
  win1252Grid.SetCellBackColor(ui::CellRange{kFirstTintedRow, 0, kLastTintedRow, win1252Grid.Cols() - 1},
                               ui::Rgb(255, 240, 240));
  // The decimal columns were empty when the others were fitted; fitted now, so they show.
  win1252Grid.AutoSize(0, 0, false, 120);
  win1252Grid.AutoSize(2, 2, false, 120);
  ui::GridFitWidthToColumns(win1252Grid);
}

void Win1252TableWindow::OnLoad() {
  try {
    ui::SetupFormWithVersion(*this);
    const std::u16string path = GetDataFolder(u"Techs") + u"inps\\win1252.txt";
    FillTable(ReadTextFile(path).text);
    SetWidth(win1252Grid.Width() + win1252Grid.Left() + kMargin + 2 * ui::FrameWidthTwips());
    // Together with the top set below, this leaves 125 pixels free above the window and 125 below
    // it.
    SetHeight(ui::WorkAreaHeightTwips() - 250 * ui::TwipsPerPixelXValue());
    SetTop(125 * ui::TwipsPerPixelXValue());
  } catch (...) {
    ReportCurrentException(u"Win1252");
  }
}

void Win1252TableWindow::OnResize() {
  try {
    win1252Grid.SetHeight(std::max(0, ClientHeight() - win1252Grid.Top() - kMargin));
  } catch (...) {
  }
  try {
    const int needed = win1252Grid.Width() + win1252Grid.Left() + kMargin + 2 * ui::FrameWidthTwips();
    // Only a window wider than the grid needs is changed, so a resize caused by this call finds
    // nothing more to do.
    if (Width() > needed) SetWidth(needed);
  } catch (...) {
  }
}

void Win1252TableWindow::win1252Grid_CellClick(int row, int col, int button) {
  if (button != 1 || row != 0 || col != 2) return;
  // The direction is read from the rows themselves and no state is kept: a last cell greater than
  // the first means ascending order, and the click then asks for descending.
  const bool descending = win1252Grid.TextMatrix(win1252Grid.Rows() - 1, 2) > win1252Grid.TextMatrix(1, 2);
  ui::GridSortByColumn(win1252Grid, 2, descending ? 4 : 3);
}

void OpenWin1252Table() { ui::ShowToolWindow<Win1252TableWindow>(); }

}  // namespace kovira::converter
