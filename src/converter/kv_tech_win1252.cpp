/*
 * Shows the Windows-1252 code page as a grid, one row a byte, filled from a text file when the
 * window loads. OnLoad reads the file and hands its text to FillTable, which pastes the hex fields
 * and names and then computes the decimal columns from them. The window takes its width only after
 * that, because filling the grid also fits its columns. Later resizing follows the window's height
 * and caps its width, and a left click on one header cell sorts the rows.
 */
#include "converter/kv_tech_win1252.h"

#include <cmath>

#include "shared/code_points.h"
#include "shared/data_folders.h"
#include "shared/text_file.h"
#include "shared/text_util.h"
#include "shared/utf.h"
#include "shell/shell_error.h"
#include "shell/tool_registry.h"
#include "ui/form_setup.h"
#include "ui/grid_utilities.h"
#include "ui/screen_metrics.h"
#include "ui/text_compare.h"

namespace kovira::converter {
namespace {

constexpr int kMargin = 120;  // twips
constexpr int kFirstTintedRow = 129;  // bytes 0x80 to 0x9F, where the code page leaves Latin-1
constexpr int kLastTintedRow = 160;


// Each CR LF pair becomes one CR; a lone CR or LF is copied as it stands. The i + 1 test keeps a
// CR at the very end from being read past.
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

KvTechWin1252::KvTechWin1252() : Form(u"kvtechWin1252", u"Win1252 Table") {
  Move(0, 0, 502 * 15 + 240, 407 * 15 + 690);
  flx1.Move(8 * 15, 8 * 15, 489 * 15, 393 * 15);
  flx1.SetFixedCols(0);
  flx1.SetFixedRows(1);
  flx1.SetWordWrap(true);
  flx1.SetFont({u"Arial", 9});
  flx1.onCellClick.Connect([this](int row, int col, int button) { flx1_CellClick(row, col, button); });
}

void KvTechWin1252::FillTable(std::u16string_view text) {
  for (int c = 0; c < flx1.Cols(); ++c) flx1.SetColAlignment(c, ui::CellAlign::LeftCenter);
  flx1.SetRows(kDataRows + 1);
  flx1.SetRowHeight(0, flx1.RowHeight(0) * 3);
  // The fields of a line start at column 2, which leaves two empty columns on the left for the
  // decimal values; the column move below puts one of them between the two hex columns.
  ui::GridPasteBlock(flx1, 1, 2, CrLfToCr(text), kDataRows, 4);
  flx1.SetCol(1);
  flx1.SetColPosition(2, 1);  // field 1 (the byte) next to its decimal column
  ui::GridAutoSizeAll(flx1, 0);
  const std::u16string headers[] = {u"Win1252\rCode Point", u"In Hex", u"Equivalent Unicode \rCode Point", u"In Hex",
                                    u"Character Name"};
  for (int c = 0; c < 5; ++c) flx1.SetTextMatrix(0, c, headers[c]);
  flx1.AutoSize(1, 1, false, 120);
  flx1.AutoSize(3, 3, false, 120);
  flx1.SetRowHeight(0, flx1.RowHeight(0) * 3);
  for (int r = 1; r <= kDataRows; ++r) {
    flx1.SetTextMatrix(r, 0, ui::NumberText(HexToLong(flx1.TextMatrix(r, 1))));
    if (!TrimSpaces(flx1.TextMatrix(r, 3)).empty()) {
      flx1.SetTextMatrix(r, 2, ui::NumberText(HexToLong(flx1.TextMatrix(r, 3))));
    } else {
      flx1.SetTextMatrix(r, 2, u"-");
      flx1.SetTextMatrix(r, 3, u"-");
    }
  }
  flx1.SetCellBackColor(ui::CellRange{kFirstTintedRow, 0, kLastTintedRow, flx1.Cols() - 1}, ui::Rgb(255, 240, 240));
  // The decimal columns were empty when the others were fitted; fitted now, so they show.
  flx1.AutoSize(0, 0, false, 120);
  flx1.AutoSize(2, 2, false, 120);
  ui::GridFitWidthToColumns(flx1);
}

void KvTechWin1252::OnLoad() {
  try {
    ui::SetupFormWithVersion(*this);
    const std::u16string path = GetDataFolder(u"Techs") + u"inps\\win1252.txt";
    FillTable(ReadTextFile(path).text);
    SetWidth(flx1.Width() + flx1.Left() + kMargin + 2 * ui::FrameWidthTwips());
    SetHeight(ui::WorkAreaHeightTwips() - 250 * ui::TwipsPerPixelXValue());
    SetTop(125 * ui::TwipsPerPixelXValue());
  } catch (...) {
    shell::ReportCurrentException(u"Win1252");
  }
}

void KvTechWin1252::OnResize() {
  try {
    flx1.SetHeight(std::max(0, ClientHeight() - flx1.Top() - kMargin));
  } catch (...) {
  }
  // Kept apart from the block above, so that a failure to set the height does not skip the width
  // limit.
  try {
    const int needed = flx1.Width() + flx1.Left() + kMargin + 2 * ui::FrameWidthTwips();
    if (Width() > needed) SetWidth(needed);
  } catch (...) {
  }
}

void KvTechWin1252::flx1_CellClick(int row, int col, int button) {
  if (button != 1 || row != 0 || col != 2) return;
  // The cells are compared as text. With 0 in the first row and 255 in the last, "255" > "0"
  // holds, so the rows run upward and this click turns them round.
  const bool descending = flx1.TextMatrix(flx1.Rows() - 1, 2) > flx1.TextMatrix(1, 2);
  ui::GridSortByColumn(flx1, 2, descending ? 4 : 3);
}

void OpenWin1252Table() { shell::ShowToolWindow<KvTechWin1252>(); }

}  // namespace kovira::converter
