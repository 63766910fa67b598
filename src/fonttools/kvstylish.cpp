/*
 * Shows the installed fonts in two grids that lie in the same place: flxStylesGroup by family and
 * flxStylesIndiv by style. Changing the mode only shows or hides the first one. Loading and
 * refreshing go the same way: SetNumberColumn fills both grids from the Fonts folder, the status
 * totals are counted from the grid rows, and widths, sorting and row heights follow, so the
 * listing has to come first. The File Name column has a shared width limit, fileNameColMinWidth_,
 * and two timers restore it after the user drags the column too narrow.
 */
#include "fonttools/kvstylish.h"

#include <algorithm>

#include "fonttools/font_coverage.h"
#include "fonttools/styles_grid_rules.h"
#include "shared/msgbox.h"
#include "shell/shell_error.h"
#include "shell/tool_registry.h"
#include "ui/form_setup.h"
#include "ui/grid_utilities.h"
#include "ui/screen_metrics.h"
#include "ui/services.h"
#include "ui/text_compare.h"
#include "ui/window_utilities.h"

namespace kovira::fonttools {

namespace {

constexpr const char16_t* kHeaders[kStylesCols] = {u"No.", u"Font", u"Styles", u"Type", u"File Name", u"Size", u"Preview"};
constexpr int kRefreshPanel = 3;  // the fourth panel, "REFRESH"
// Indexes into guardMessageCount_, one for each grid.
constexpr int kGroupGuard = 1, kIndivGuard = 2;

ToolDesktop& Desk() { return Service<ToolDesktop>::Get(); }

void SetUpGrid(ui::Grid& grid) {
  grid.SetFixedRows(1);
  grid.SetFixedCols(1);
  grid.SetWordWrap(true);
  grid.SetAllowUserResizing(true);
}

// Leaves out the header row; a grid without rows gives 0, not -1.
int DataRows(const ui::Grid& grid) { return std::max(0, grid.Rows() - 1); }

}  // namespace

Kvstylish::Kvstylish() : Form(u"kvstylish", u"Fonts and Styles Info") {
  SetWidth(11400 + FrameWidth());
  SetHeight(7680 + FrameHeight());
  ui::FontSpec arial{u"Arial", 9};
  for (ui::Grid* grid : {&flxStylesGroup, &flxStylesIndiv}) {
    SetUpGrid(*grid);
    grid->SetFont(arial);
    grid->Move(120, 120, 11160, 7080);
  }
  // The wrap box stays behind the grids: it only takes the focus.
  rtbWrap.Move(240, 240, 2000, 600);
  sbrInfo.Move(0, 7320, 11400, 360);
  sbrInfo.AddPanel({u"", 1440, 2});
  ConnectHandlers();
}

void Kvstylish::ConnectHandlers() {
  mnuModeLabel.onClick.Connect([this] { mnuStylesListingMode_Click(0); });
  mnuGrouped.onClick.Connect([this] { mnuStylesListingMode_Click(1); });
  mnuBar.onClick.Connect([this] { mnuStylesListingMode_Click(2); });
  mnuIndividual.onClick.Connect([this] { mnuStylesListingMode_Click(3); });
  sbrInfo.onPanelClick.Connect([this](int panel) { sbrInfo_PanelClick(panel); });
  flxStylesGroup.onCellClick.Connect(
      [this](int row, int col, int button) { SortStylesByHeaderClick(flxStylesGroup, row, col, button, true); });
  flxStylesIndiv.onCellClick.Connect(
      [this](int row, int col, int button) { SortStylesByHeaderClick(flxStylesIndiv, row, col, button, false); });
  // The resize handler just starts the timer. GuardTick then sets the width, shows the message if
  // it is due and stops the timer again.
  flxStylesGroup.onAfterUserResize.Connect([this](int, int col) {
    if (GuardFileNameColumn(flxStylesGroup, col, fileNameColMinWidth_)) TimerGroup.SetInterval(100);
  });
  flxStylesIndiv.onAfterUserResize.Connect([this](int, int col) {
    if (GuardFileNameColumn(flxStylesIndiv, col, fileNameColMinWidth_)) TimerIndiv.SetInterval(100);
  });
  for (ui::Grid* grid : {&flxStylesGroup, &flxStylesIndiv}) {
    grid->onMouseMove.Connect([this, grid](int, int, int, int) {
      // Outside the File Name column the tip is set to empty, so the path of the last cell does
      // not linger.
      grid->SetToolTipText(grid->MouseCol() == kColFileName ? FileNameTip(*grid, grid->MouseRow()) : std::u16string());
    });
  }
  TimerGroup.onTimer.Connect([this] { TimerGroup_Timer(); });
  TimerIndiv.onTimer.Connect([this] { TimerIndiv_Timer(); });
}

std::u16string Kvstylish::FileNameTip(const ui::Grid& grid, int row) const {
  // Row 0 is the header and has no tip.
  if (row < 1 || row >= grid.Rows()) return {};
  const FileNameTips& tips = &grid == &flxStylesGroup ? listing_.groupTips : listing_.indivTips;
  // The number stored with the row picks the tip, not the row's position, which sorting changes. A
  // stored 0 means no tip.
  const std::int64_t index = grid.RowData(row);
  return index > 0 && index < static_cast<std::int64_t>(tips.size()) ? tips[index] : std::u16string();
}

void Kvstylish::OnLoad() {
  try {
    Desk().SetWaitPointer(true);
    ui::SetupFormWithVersion(*this);
    fileNameColMinWidth_ = 2490;
    // Starts at column 1 because SizeNumberColumn writes the header of column 0.
    for (int c = 1; c < kStylesCols; ++c) flxStylesGroup.SetTextMatrix(0, c, kHeaders[c]);
    flxStylesIndiv.SetCols(flxStylesGroup.Cols());
    for (int c = 0; c < kStylesCols; ++c) flxStylesIndiv.SetTextMatrix(0, c, flxStylesGroup.TextMatrix(0, c));
    // Also fills both grids, so it must run before SetStatusPanels, which counts their rows.
    SetNumberColumn();
    SetStatusPanels();
    SetMenuItemBold(1);
    modeFlags_ = {0, 1, 0, 0, 0, 0};
    // SetNumberColumn has switched drawing on again at its end, so it is switched off once more
    // for the formatting.
    flxStylesGroup.SetRedraw(false);
    flxStylesIndiv.SetRedraw(false);
    // The grouped grid goes first and may lower the limit; the other grid is then held to the
    // result. If the grouped column needs 2100, the limit falls from 2490 to 2100, and an
    // individual column of 2300 is cut to 2100.
    AutoSizeAndCap(flxStylesGroup, true);
    AutoSizeAndCap(flxStylesIndiv, false);
    SortByFamily(flxStylesGroup);
    FitRowHeights(flxStylesGroup, kColFileName);
    SortByFamily(flxStylesIndiv);
    // The previews are formatted before the heights are measured, so that the rows fit the cells
    // as they will be shown.
    ui::GridFormatColumn(flxStylesIndiv, kColPreview, 14.0, 14);
    FitRowHeights(flxStylesIndiv, kColPreview);
    ui::RightJustifyMenuItem(*this, 4);
    ui::GridStretchLastColumn(flxStylesGroup);
    ui::GridStretchLastColumn(flxStylesIndiv);
    ui::FormLoadHook(*this);
    SetStylesListWordWrap(flxStylesGroup, fileNameColMinWidth_);
    SetStylesListWordWrap(flxStylesIndiv, fileNameColMinWidth_);
    flxStylesGroup.SetRedraw(true);
    flxStylesIndiv.SetRedraw(true);
    rtbWrap.SetFocus();
    Desk().SetWaitPointer(false);
  } catch (...) {
    // An exception can arrive while drawing is off; without these lines the grids would stay
    // frozen and the wait pointer would remain.
    Desk().SetWaitPointer(false);
    flxStylesGroup.SetRedraw(true);
    flxStylesIndiv.SetRedraw(true);
    shell::ReportCurrentException(u"styles-Load");
  }
}

void Kvstylish::OnResize() {
  // At 15 twips per pixel the least width is 15000.
  const int minWidth = 1000 * ui::TwipsPerPixelXValue();
  // Narrower than 1000 pixels snaps back; the controls then follow the new width.
  if (Width() < minWidth) SetWidth(minWidth);
  try {
    // The 240 is a margin of 120 on either side: a client width of 15000 gives a grid of 14760.
    // The individual grid copies the grouped grid's place, so that one has to be sized first.
    flxStylesGroup.SetWidth(std::max(0, ClientWidth() - 240));
    flxStylesGroup.SetHeight(std::max(0, ClientHeight() - 240 - sbrInfo.Height()));
    sbrInfo.Move(0, ClientHeight() - sbrInfo.Height(), ClientWidth(), sbrInfo.Height());
    flxStylesIndiv.Move(flxStylesGroup.Left(), flxStylesGroup.Top(), flxStylesGroup.Width(), flxStylesGroup.Height());
    ui::GridStretchLastColumn(flxStylesGroup);
    ui::GridStretchLastColumn(flxStylesIndiv);
  } catch (...) {
  }
}

void Kvstylish::SizeNumberColumn(ui::Grid& grid) {
  // The last row's number: written there by the last listing, or the row count's
  // (the design's 399) before the first.
  const int last = grid.Rows() - 1;
  const std::u16string number = grid.TextMatrix(last, 0).empty() ? ui::NumberText(last) : grid.TextMatrix(last, 0);
  const ui::TextExtent extent = ui::Platform().measurer->Measure(number, grid.CellFont(last, 0), 0);
  // The measured number plus 200 of padding. The last row is measured because it carries the
  // highest number.
  grid.SetColWidth(0, extent.width + 200);
  grid.SetTextMatrix(0, 0, u"No.");
}

void Kvstylish::SetNumberColumn() {
  try {
    Desk().SetWaitPointer(true);
    flxStylesGroup.SetRedraw(false);
    flxStylesIndiv.SetRedraw(false);
    // The width comes from the rows there before this run.
    SizeNumberColumn(flxStylesGroup);
    flxStylesIndiv.Move(flxStylesGroup.Left(), flxStylesGroup.Top(), flxStylesGroup.Width(), flxStylesGroup.Height());
    SizeNumberColumn(flxStylesIndiv);
    try {
      // A failed listing is reported on its own and the method still finishes. listing_ and
      // multiStyleFontCount_ then keep the values of the run before, since the assignments are not
      // reached.
      listing_ = ListFontsAndStyles(Service<FontFolderSource>::Get().Items(), flxStylesGroup, flxStylesIndiv);
      multiStyleFontCount_ = listing_.multiStyleFontCount;
    } catch (...) {
      shell::ReportCurrentException(u"styles-lfas");
    }
    Desk().SetWaitPointer(false);
    flxStylesGroup.SetRedraw(true);
    flxStylesIndiv.SetRedraw(true);
  } catch (...) {
    Desk().SetWaitPointer(false);
    flxStylesGroup.SetRedraw(true);
    flxStylesIndiv.SetRedraw(true);
    shell::ReportCurrentException(u"Styles-BG");
  }
}

void Kvstylish::SetStatusPanels() {
  try {
    while (sbrInfo.PanelCount() < 5) sbrInfo.AddPanel({u"", 1440, 2});
    // The panels are filled up to five and no further, so a refresh reuses them. Totals come from
    // the rows now in the grids, which makes this call valid only after a listing.
    sbrInfo.SetPanelText(0, u"Total fonts = " + ui::NumberText(DataRows(flxStylesGroup)));
    sbrInfo.SetPanelText(1, u"Fonts with multiple styles = " + ui::NumberText(multiStyleFontCount_));
    sbrInfo.SetPanelText(2, u"Total styles = " + ui::NumberText(DataRows(flxStylesIndiv)));
    sbrInfo.SetPanelText(3, u"REFRESH");
    sbrInfo.SetPanelText(4, u"Some valuable extra info (for multi-styled fonts) than what you see in your 'Fonts' "
                            u"folder have been provided above");
    for (int i = 0; i < 5; ++i) sbrInfo.SetPanelAutoSize(i, 2);
  } catch (...) {
    shell::ReportCurrentException(u"styles-SetPnls");
  }
}

void Kvstylish::SetMenuItemBold(int position) {
  // Only items without a parent are counted, so position refers to the menu bar. -1 matches none
  // and clears the mark from all of them.
  int shown = 0;
  for (ui::MenuItem* item : MenuItems()) {
    if (item->Parent()) continue;
    item->SetDefault(shown++ == position);
  }
}

void Kvstylish::MarkMode(int index) {
  ui::MenuItem& item = index == 1 ? mnuGrouped : mnuIndividual;
  item.SetEnabled(false);
  item.SetEnabled(true);
  SetMenuItemBold(index);
  // Afterwards just one of the flags 1 and 3 is set. The index must be 1 or 3: a refresh passes 1,
  // not its own 5.
  modeFlags_[1] = 0;
  modeFlags_[3] = 0;
  modeFlags_[static_cast<std::size_t>(index)] = 1;
}

void Kvstylish::mnuStylesListingMode_Click(int index) {
  try {
    SetMenuItemBold(-1);
    // 1 is grouped, 3 is individual and 5 is a refresh, which comes from the status bar and has no
    // menu item. 0 and 2, the label and the bar, change no mode.
    if (index == 1 || index == 3 || index == 5) {
      // The mode is already on, but its bold mark was cleared above and has to be set again.
      if (index != 5 && modeFlags_[static_cast<std::size_t>(index)] == 1) {
        MarkMode(index);
      } else if (index == 1) {
        flxStylesGroup.SetVisible(true);
        MarkMode(1);
      } else if (index == 3) {
        flxStylesGroup.SetVisible(false);
        MarkMode(3);
      } else {
        // A refresh ends in grouped mode whichever mode was on before. The listing runs first
        // because the formatting and the totals both work on its rows.
        flxStylesGroup.SetVisible(true);
        SetNumberColumn();
        FormatStylesLists();
        SetStatusPanels();
        MarkMode(1);
      }
    }
    rtbWrap.SetFocus();
  } catch (...) {
    shell::ReportCurrentException(u"styles-slmc");
  }
}

void Kvstylish::sbrInfo_PanelClick(int panel) {
  if (panel == kRefreshPanel) mnuStylesListingMode_Click(5);
}

void Kvstylish::AutoSizeAndCap(ui::Grid& grid, bool mayLowerMinimum) {
  grid.AutoSize(grid.FixedCols(), grid.Cols() - 1);
  // A column wider than the limit is cut to it. A narrower one keeps its width and, where allowed,
  // becomes the new limit for both grids.
  if (grid.ColWidth(kColFileName) > fileNameColMinWidth_) {
    grid.SetColWidth(kColFileName, fileNameColMinWidth_);
  } else if (mayLowerMinimum) {
    fileNameColMinWidth_ = grid.ColWidth(kColFileName);
  }
}

void Kvstylish::FitRowHeights(ui::Grid& grid, int col) {
  // The wrapped height depends on the column's width, so the width must be settled before this
  // call. The header row is left out, and each row gets 200 more than its text needs.
  const int width = grid.ColWidth(col);
  for (int r = 1; r < grid.Rows(); ++r) {
    grid.SetRowHeight(r, GridCellTextHeight(grid, grid.TextMatrix(r, col), width) + 200);
  }
}

void Kvstylish::SortByFamily(ui::Grid& grid) {
  // With the header alone there is no row 1 to select.
  if (grid.Rows() < 2) return;
  grid.Select(1, kColFont, 1, kColFont);
  grid.Sort(7);
  // Sorting carries the old numbers along with their rows, so they are written anew from 1.
  ui::GridNumberRows(grid, kColNo, false, 1);
}

void Kvstylish::FormatStylesLists() {
  try {
    Desk().SetWaitPointer(true);
    flxStylesGroup.SetRedraw(false);
    // Passing false keeps the limit found when the window loaded; a refresh does not lower it.
    AutoSizeAndCap(flxStylesGroup, false);
    FitRowHeights(flxStylesGroup, kColFileName);
    SortByFamily(flxStylesGroup);
    // Fitted again because the sort has put other texts into the rows.
    FitRowHeights(flxStylesGroup, kColFileName);
    flxStylesIndiv.SetRedraw(false);
    AutoSizeAndCap(flxStylesIndiv, false);
    FitRowHeights(flxStylesIndiv, kColPreview);
    SortByFamily(flxStylesIndiv);
    ui::GridFormatColumn(flxStylesIndiv, kColPreview, 14.0, 14);
    // The heights from before the sort and the preview format no longer hold, so they are measured
    // again.
    FitRowHeights(flxStylesIndiv, kColPreview);
    ui::GridStretchLastColumn(flxStylesGroup);
    ui::GridStretchLastColumn(flxStylesIndiv);
    SetStylesListWordWrap(flxStylesGroup, fileNameColMinWidth_);
    SetStylesListWordWrap(flxStylesIndiv, fileNameColMinWidth_);
    flxStylesGroup.SetRedraw(true);
    flxStylesIndiv.SetRedraw(true);
    Desk().SetWaitPointer(false);
  } catch (...) {
    Desk().SetWaitPointer(false);
    flxStylesGroup.SetRedraw(true);
    flxStylesIndiv.SetRedraw(true);
    shell::ReportCurrentException(u"styles-pbuild");
  }
}

void Kvstylish::GuardTick(ui::Grid& grid, ui::Timer& timer, int which) {
  int& count = guardMessageCount_[static_cast<std::size_t>(which)];
  // Counted before the message box opens, so a tick that arrives while it is open shows no second
  // one. The first tick goes from 0 to 1 and shows the message; a later one goes to 2 and is set
  // back to 1, which limits the message to once per grid.
  ++count;
  // A column the user has made wider than the limit keeps its width.
  if (grid.ColWidth(kColFileName) <= fileNameColMinWidth_) grid.SetColWidth(kColFileName, fileNameColMinWidth_);
  SetStylesListWordWrap(grid, fileNameColMinWidth_);
  if (count == 1) {
    UniMsgBox(kGuardMessage, kMsgOk);
  } else {
    count = 1;
  }
  // Makes the timer fire once for each resize that starts it.
  timer.SetInterval(0);
}

void Kvstylish::TimerGroup_Timer() {
  try {
    GuardTick(flxStylesGroup, TimerGroup, kGroupGuard);
  } catch (...) {
    // GuardTick may have failed before stopping the timer; left running, it would repeat the
    // failure and its report at every tick.
    TimerGroup.SetInterval(0);
    shell::ReportCurrentException(u"styles-timer-group");
  }
}

void Kvstylish::TimerIndiv_Timer() {
  try {
    GuardTick(flxStylesIndiv, TimerIndiv, kIndivGuard);
  } catch (...) {
    TimerIndiv.SetInterval(0);
    shell::ReportCurrentException(u"styles-timer-indiv");
  }
}

void OpenFontsAndStyles() { shell::ShowToolWindow<Kvstylish>(); }

}  // namespace kovira::fonttools
