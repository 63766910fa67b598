#include "fonttools/fonts_and_styles_window.h"

#include <algorithm>

#include "fonttools/font_coverage.h"
#include "fonttools/styles_grid_rules.h"
#include "shared/clock.h"
#include "shared/exception_report.h"
#include "shared/msgbox.h"
#include "shared/tools/tool_catalogue.h"
#include "ui/desktop.h"
#include "ui/tool_window.h"
#include "ui/form.h"
#include "ui/form_setup.h"
#include "ui/grid_utilities.h"
#include "ui/screen_metrics.h"
#include "ui/services.h"
#include "ui/text_compare.h"
#include "ui/window_utilities.h"

namespace kovira::fonttools {

namespace {

constexpr const char16_t* kHeaders[kStylesCols] = {u"No.",       u"Font", u"Styles", u"Type",
                                                   u"File Name", u"Size", u"Preview"};
constexpr int kRefreshPanel = 3;  // the fourth panel, "REFRESH"
constexpr int kGroupGuard = 1, kIndivGuard = 2;

ui::Desktop& Desk() { return Service<ui::Desktop>::Get(); }

void SetUpGrid(ui::Grid& grid) {
  grid.SetFixedRows(1);
  grid.SetFixedCols(1);
  grid.SetWordWrap(true);
  grid.SetAllowUserResizing(true);
}

int DataRows(const ui::Grid& grid) { return std::max(0, grid.Rows() - 1); }

}  // namespace

FontsAndStylesWindow::FontsAndStylesWindow() : Form(u"kvstylish", u"Fonts and Styles Info") {
  SetWidth(11400 + FrameWidth());
  SetHeight(7680 + FrameHeight());
  ui::FontSpec arial{u"Arial", 9};
  for (ui::Grid* grid : {&groupedStylesGrid, &individualStylesGrid}) {
    SetUpGrid(*grid);
    grid->SetFont(arial);
    grid->Move(120, 120, 11160, 7080);
  }
  // The wrap box stays behind the grids: it only takes the focus.
  rtbWrap.Move(240, 240, 2000, 600);
  sbrInfo.Move(0, 7320, 11400, kStatusBarHeight);
  sbrInfo.AddPanel({u"", 1440, 2});
  ConnectHandlers();
}

void FontsAndStylesWindow::ConnectHandlers() {
  mnuModeLabel.onClick.Connect([this] { mnuStylesListingMode_Click(0); });
  mnuGrouped.onClick.Connect([this] { mnuStylesListingMode_Click(1); });
  mnuBar.onClick.Connect([this] { mnuStylesListingMode_Click(2); });
  mnuIndividual.onClick.Connect([this] { mnuStylesListingMode_Click(3); });
  sbrInfo.onPanelClick.Connect([this](int panel) { sbrInfo_PanelClick(panel); });
  groupedStylesGrid.onCellClick.Connect(
      [this](int row, int col, int button) { SortStylesByHeaderClick(groupedStylesGrid, row, col, button, true); });
  individualStylesGrid.onCellClick.Connect(
      [this](int row, int col, int button) { SortStylesByHeaderClick(individualStylesGrid, row, col, button, false); });
  groupedStylesGrid.onAfterUserResize.Connect([this](int, int col) {
    if (GuardFileNameColumn(groupedStylesGrid, col, fileNameColMinWidth_)) TimerGroup.SetInterval(100);
  });
  individualStylesGrid.onAfterUserResize.Connect([this](int, int col) {
    if (GuardFileNameColumn(individualStylesGrid, col, fileNameColMinWidth_)) TimerIndiv.SetInterval(100);
  });
  for (ui::Grid* grid : {&groupedStylesGrid, &individualStylesGrid}) {
    grid->onMouseMove.Connect([this, grid](int, int, int, int) {
      grid->SetToolTipText(grid->MouseCol() == kColFileName ? FileNameTip(*grid, grid->MouseRow()) : std::u16string());
    });
  }
  TimerGroup.onTimer.Connect([this] { TimerGroup_Timer(); });
  TimerIndiv.onTimer.Connect([this] { TimerIndiv_Timer(); });
  listingTimer.onTimer.Connect([this] { listingTimer_Timer(); });
}

std::u16string FontsAndStylesWindow::FileNameTip(const ui::Grid& grid, int row) const {
  if (row < 1 || row >= grid.Rows()) return {};
  const FileNameTips& tips = &grid == &groupedStylesGrid ? listing_.groupTips : listing_.indivTips;
  const std::int64_t index = grid.RowData(row);
  return index > 0 && index < static_cast<std::int64_t>(tips.size()) ? tips[index] : std::u16string();
}

void FontsAndStylesWindow::Wait(bool on) {
  if (!on && waitPointers_ == 0) return;
  waitPointers_ += on ? 1 : -1;
  Desk().SetWaitPointer(on);
}

void FontsAndStylesWindow::EndWaits() {
  while (waitPointers_ > 0) Wait(false);
}

void FontsAndStylesWindow::OnLoad() {
  try {
    Wait(true);  // until the lists are formatted
    ui::SetupFormWithVersion(*this);
    fileNameColMinWidth_ = 2490;
    for (int c = 1; c < kStylesCols; ++c) groupedStylesGrid.SetTextMatrix(0, c, kHeaders[c]);
    individualStylesGrid.SetCols(groupedStylesGrid.Cols());
    for (int c = 0; c < kStylesCols; ++c) individualStylesGrid.SetTextMatrix(0, c, groupedStylesGrid.TextMatrix(0, c));
    StartListing(AfterListing::kLoad);
  } catch (...) {
    Wait(false);
    groupedStylesGrid.SetRedraw(true);
    individualStylesGrid.SetRedraw(true);
    ReportCurrentException(u"styles-Load");
  }
}

// A phase that fails leaves the rest of the formatting undone: the grids are drawn
// again and the wait pointer goes.
void FontsAndStylesWindow::RestoreAfterFailure() {
  finishing_.clear();
  EndWaits();
  groupedStylesGrid.SetRedraw(true);
  individualStylesGrid.SetRedraw(true);
}

// A phase whose failure is reported with the tag and ends the rest of the formatting;
// after the load's phases the grids are drawn again and the wait pointer goes too.
FontsAndStylesWindow::Phase FontsAndStylesWindow::Guarded(Phase body, const char16_t* tag, bool restoreAfterFailure) {
  return [this, body = std::move(body), tag, restoreAfterFailure] {
    try {
      body();
    } catch (...) {
      if (restoreAfterFailure) {
        RestoreAfterFailure();
      } else {
        finishing_.clear();
        EndWaits();
      }
      ReportCurrentException(tag);
    }
  };
}

std::deque<FontsAndStylesWindow::Phase> FontsAndStylesWindow::LoadPhases() {
  auto guarded = [this](Phase body) { return Guarded(std::move(body), u"styles-Load", true); };
  std::deque<Phase> phases;
  phases.push_back(guarded([this] {
    SetStatusPanels();
    WidenForStatusPanels();
    SetMenuItemBold(1);
    modeFlags_ = {0, 1, 0, 0, 0, 0};
    groupedStylesGrid.SetRedraw(false);
    individualStylesGrid.SetRedraw(false);
    AutoSizeAndCap(groupedStylesGrid, true);
  }));
  phases.push_back(guarded([this] { AutoSizeAndCap(individualStylesGrid, false); }));
  phases.push_back(guarded([this] {
    SortByFamily(groupedStylesGrid);
    FitRowHeights(groupedStylesGrid, kColFileName);
  }));
  phases.push_back(guarded([this] {
    SortByFamily(individualStylesGrid);
    ui::GridFormatColumn(individualStylesGrid, kColPreview, 14.0, 14);
  }));
  phases.push_back(guarded([this] { FitRowHeights(individualStylesGrid, kColPreview); }));
  phases.push_back(guarded([this] {
    ui::RightJustifyMenuItem(*this, 4);
    ui::GridStretchLastColumn(groupedStylesGrid);
    ui::GridStretchLastColumn(individualStylesGrid);
    ui::FormLoadHook(*this);
    SetStylesListWordWrap(groupedStylesGrid, fileNameColMinWidth_);
  }));
  phases.push_back(guarded([this] {
    SetStylesListWordWrap(individualStylesGrid, fileNameColMinWidth_);
    groupedStylesGrid.SetRedraw(true);
    individualStylesGrid.SetRedraw(true);
    rtbWrap.SetFocus();
    Wait(false);
  }));
  return phases;
}

void FontsAndStylesWindow::OnUnload(bool&, ui::UnloadReason) {
  if (!Listing()) return;
  // A listing or its formatting cut short by the closing window: nothing is left
  // waiting or busy.
  listingTimer.SetInterval(0);
  folderListing_.reset();
  finishing_.clear();
  EndWaits();
}

void FontsAndStylesWindow::OnResize() {
  const int minWidth = 1000 * ui::TwipsPerPixelXValue();
  // Narrower than 1000 pixels snaps back; the controls then follow the new width.
  if (Width() < minWidth) SetWidth(minWidth);
  try {
    // A screen too narrow for the status panels side by side: the last one takes more lines.
    const int barHeight = sbrInfo.HeightAt(ClientWidth(), kStatusBarHeight);
    groupedStylesGrid.SetWidth(std::max(0, ClientWidth() - 240));
    groupedStylesGrid.SetHeight(std::max(0, ClientHeight() - 240 - barHeight));
    sbrInfo.Move(0, ClientHeight() - barHeight, ClientWidth(), barHeight);
    individualStylesGrid.Move(groupedStylesGrid.Left(), groupedStylesGrid.Top(), groupedStylesGrid.Width(),
                              groupedStylesGrid.Height());
    ui::GridStretchLastColumn(groupedStylesGrid);
    ui::GridStretchLastColumn(individualStylesGrid);
  } catch (...) {
  }
}

void FontsAndStylesWindow::SizeNumberColumn(ui::Grid& grid) {
  // The last row's number: written there by the last listing, or the row count's
  // (399 as the window starts) before the first.
  const int last = grid.Rows() - 1;
  const std::u16string number = grid.TextMatrix(last, 0).empty() ? ui::NumberText(last) : grid.TextMatrix(last, 0);
  const ui::TextExtent extent = ui::Platform().measurer->Measure(number, grid.CellFont(last, 0), 0);
  grid.SetColWidth(0, extent.width + 200);
  grid.SetTextMatrix(0, 0, u"No.");
}

void FontsAndStylesWindow::SetNumberColumn() { StartListing(AfterListing::kRefresh); }

void FontsAndStylesWindow::StartListing(AfterListing after) {
  if (Listing()) return;
  try {
    Wait(true);
    groupedStylesGrid.SetRedraw(false);
    individualStylesGrid.SetRedraw(false);
    // The width comes from the rows there before this run.
    SizeNumberColumn(groupedStylesGrid);
    individualStylesGrid.Move(groupedStylesGrid.Left(), groupedStylesGrid.Top(), groupedStylesGrid.Width(),
                              groupedStylesGrid.Height());
    SizeNumberColumn(individualStylesGrid);
    afterListing_ = after;
    try {
      folderListing_ = Service<FontFolderSource>::Get().StartListing();
    } catch (...) {
      ReportCurrentException(u"styles-lfas");
      EndListing(nullptr);
      return;
    }
    StepListing();
  } catch (...) {
    folderListing_.reset();
    Wait(false);
    groupedStylesGrid.SetRedraw(true);
    individualStylesGrid.SetRedraw(true);
    ReportCurrentException(u"Styles-BG");
  }
}

void FontsAndStylesWindow::StepListing() {
  // Steps for a short while, then lets the window's messages (and the LFK
  // switches keys ask for) through before the next tick.
  constexpr std::int64_t kStepBudgetMs = 10;
  const std::int64_t until = NowMs() + kStepBudgetMs;
  bool done = false;
  try {
    do {
      done = folderListing_->Step();
    } while (!done && NowMs() < until);
  } catch (...) {
    ReportCurrentException(u"styles-lfas");
    EndListing(nullptr);
    return;
  }
  if (!done) {
    listingTimer.SetInterval(1);
    return;
  }
  const std::vector<FontFolderItem> items = folderListing_->TakeItems();
  EndListing(&items);
}

void FontsAndStylesWindow::listingTimer_Timer() {
  if (folderListing_) {
    StepListing();
  } else if (!finishing_.empty()) {
    RunFinishing(20);
  } else {
    listingTimer.SetInterval(0);
  }
}

// Runs phases for about budgetMs, leaving the rest to the next ticks.
void FontsAndStylesWindow::RunFinishing(int budgetMs) {
  const std::int64_t until = NowMs() + budgetMs;
  while (!finishing_.empty()) {
    if (NowMs() >= until) {
      listingTimer.SetInterval(1);
      return;
    }
    const Phase phase = std::move(finishing_.front());
    finishing_.pop_front();
    phase();
  }
  listingTimer.SetInterval(0);
}

// The end of a listing run: the lists filled from items (none after an error, when
// the lists stay as they were), then what the run was started for, formatted in
// phases (RunFinishing) with the grids still not drawn.
void FontsAndStylesWindow::EndListing(const std::vector<FontFolderItem>* items) {
  listingTimer.SetInterval(0);
  folderListing_.reset();
  if (items) {
    try {
      listing_ = ListFontsAndStyles(*items, groupedStylesGrid, individualStylesGrid);
      multiStyleFontCount_ = listing_.multiStyleFontCount;
    } catch (...) {
      ReportCurrentException(u"styles-lfas");
    }
  }
  finishing_ = afterListing_ == AfterListing::kLoad ? LoadPhases() : RefreshPhases();
  // The listing's wait pointer stays until what it was started for is done.
  finishing_.push_back([this] { Wait(false); });
  // The tick has filled the lists already: a short start.
  RunFinishing(5);
}

std::deque<FontsAndStylesWindow::Phase> FontsAndStylesWindow::RefreshPhases() {
  auto guarded = [this](Phase body) { return Guarded(std::move(body), u"styles-slmc", false); };
  std::deque<Phase> phases;
  phases.push_back(guarded([this] { groupedStylesGrid.SetVisible(true); }));
  for (Phase& phase : FormatPhases()) phases.push_back(guarded(std::move(phase)));
  phases.push_back(guarded([this] {
    // A mode chosen while the phases ran gives way to the refreshed Grouped list.
    groupedStylesGrid.SetVisible(true);
    SetStatusPanels();
    MarkMode(1);
    rtbWrap.SetFocus();
  }));
  return phases;
}

// Its last panel's long text needs more than the window's starting width at any scale:
// the window opens as wide as its panels need beside the size grip; one wider than the
// screen is fitted to it, and the last panel's text then goes on in a second line.
void FontsAndStylesWindow::WidenForStatusPanels() {
  const int need = sbrInfo.PanelsWidth() + ui::ScrollBarSizeTwips();
  if (ClientWidth() < need) SetWidth(Width() + need - ClientWidth());
  OnResize();
}

void FontsAndStylesWindow::SetStatusPanels() {
  try {
    while (sbrInfo.PanelCount() < 5) sbrInfo.AddPanel({u"", 1440, 2});
    sbrInfo.SetPanelText(0, u"Total fonts = " + ui::NumberText(DataRows(groupedStylesGrid)));
    sbrInfo.SetPanelText(1, u"Fonts with multiple styles = " + ui::NumberText(multiStyleFontCount_));
    sbrInfo.SetPanelText(2, u"Total styles = " + ui::NumberText(DataRows(individualStylesGrid)));
    sbrInfo.SetPanelText(kRefreshPanel, u"REFRESH");
    sbrInfo.SetPanelText(4,
                         u"Some valuable extra info (for multi-styled fonts) than what you see in your 'Fonts' "
                         u"folder have been provided above");
    for (int i = 0; i < 5; ++i) sbrInfo.SetPanelAutoSize(i, 2);
    sbrInfo.SetPanelWraps(4, true);
    sbrInfo.SetPanelAlignment(kRefreshPanel, ui::TextAlign::Center);
    sbrInfo.SetPanelBold(kRefreshPanel, true);
  } catch (...) {
    ReportCurrentException(u"styles-SetPnls");
  }
}

void FontsAndStylesWindow::SetMenuItemBold(int position) {
  int shown = 0;
  for (ui::MenuItem* item : MenuItems()) {
    if (item->Parent()) continue;
    item->SetDefault(shown++ == position);
  }
}

void FontsAndStylesWindow::MarkMode(int index) {
  ui::MenuItem& item = index == 1 ? mnuGrouped : mnuIndividual;
  item.SetEnabled(false);
  item.SetEnabled(true);
  SetMenuItemBold(index);
  modeFlags_[1] = 0;
  modeFlags_[3] = 0;
  modeFlags_[static_cast<std::size_t>(index)] = 1;
}

void FontsAndStylesWindow::mnuStylesListingMode_Click(int index) {
  try {
    SetMenuItemBold(-1);
    if (index == 1 || index == 3 || index == 5) {
      if (index != 5 && modeFlags_[static_cast<std::size_t>(index)] == 1) {
        MarkMode(index);
      } else if (index == 1) {
        groupedStylesGrid.SetVisible(true);
        MarkMode(1);
      } else if (index == 3) {
        groupedStylesGrid.SetVisible(false);
        MarkMode(3);
      } else if (!Listing()) {
        // The lists are formatted and the mode marked when the listing ends.
        groupedStylesGrid.SetVisible(true);
        SetNumberColumn();
        return;
      }
    }
    rtbWrap.SetFocus();
  } catch (...) {
    ReportCurrentException(u"styles-slmc");
  }
}

void FontsAndStylesWindow::sbrInfo_PanelClick(int panel) {
  if (panel == kRefreshPanel) mnuStylesListingMode_Click(5);
}

void FontsAndStylesWindow::AutoSizeAndCap(ui::Grid& grid, bool mayLowerMinimum) {
  grid.AutoSize(grid.FixedCols(), grid.Cols() - 1);
  if (grid.ColWidth(kColFileName) > fileNameColMinWidth_) {
    grid.SetColWidth(kColFileName, fileNameColMinWidth_);
  } else if (mayLowerMinimum) {
    fileNameColMinWidth_ = grid.ColWidth(kColFileName);
  }
}

void FontsAndStylesWindow::FitRowHeights(ui::Grid& grid, int col) {
  for (int r = 1; r < grid.Rows(); ++r) {
    grid.SetRowHeight(r, GridCellTextHeight(grid, r, col, grid.TextMatrix(r, col)) + 200);
  }
}

void FontsAndStylesWindow::SortByFamily(ui::Grid& grid) {
  if (grid.Rows() < 2) return;
  grid.Select(1, kColFont, 1, kColFont);
  grid.Sort(7);
  ui::GridNumberRows(grid, kColNo, false, 1);
}

// The lists' widths, heights, order and wrapping. A failing phase draws the grids
// again and leaves the rest undone (the phases after the formatting still run).
std::deque<FontsAndStylesWindow::Phase> FontsAndStylesWindow::FormatPhases() {
  auto skipRest = std::make_shared<bool>(false);
  auto guarded = [this, skipRest](std::function<void()> body) -> Phase {
    return [this, skipRest, body = std::move(body)] {
      if (*skipRest) return;
      try {
        body();
      } catch (...) {
        *skipRest = true;
        Wait(false);
        groupedStylesGrid.SetRedraw(true);
        individualStylesGrid.SetRedraw(true);
        ReportCurrentException(u"styles-pbuild");
      }
    };
  };
  std::deque<Phase> phases;
  phases.push_back(guarded([this] {
    Wait(true);
    groupedStylesGrid.SetRedraw(false);
    AutoSizeAndCap(groupedStylesGrid, false);
    FitRowHeights(groupedStylesGrid, kColFileName);
  }));
  phases.push_back(guarded([this] {
    SortByFamily(groupedStylesGrid);
    FitRowHeights(groupedStylesGrid, kColFileName);
  }));
  phases.push_back(guarded([this] {
    individualStylesGrid.SetRedraw(false);
    AutoSizeAndCap(individualStylesGrid, false);
  }));
  phases.push_back(guarded([this] { FitRowHeights(individualStylesGrid, kColPreview); }));
  phases.push_back(guarded([this] {
    SortByFamily(individualStylesGrid);
    ui::GridFormatColumn(individualStylesGrid, kColPreview, 14.0, 14);
  }));
  phases.push_back(guarded([this] { FitRowHeights(individualStylesGrid, kColPreview); }));
  phases.push_back(guarded([this] {
    ui::GridStretchLastColumn(groupedStylesGrid);
    ui::GridStretchLastColumn(individualStylesGrid);
    SetStylesListWordWrap(groupedStylesGrid, fileNameColMinWidth_);
  }));
  phases.push_back(guarded([this] {
    SetStylesListWordWrap(individualStylesGrid, fileNameColMinWidth_);
    groupedStylesGrid.SetRedraw(true);
    individualStylesGrid.SetRedraw(true);
    Wait(false);
  }));
  return phases;
}

void FontsAndStylesWindow::FormatStylesLists() {
  for (const Phase& phase : FormatPhases()) phase();
}

void FontsAndStylesWindow::GuardTick(ui::Grid& grid, ui::Timer& timer, int which) {
  int& count = guardMessageCount_[static_cast<std::size_t>(which)];
  ++count;
  if (grid.ColWidth(kColFileName) <= fileNameColMinWidth_) grid.SetColWidth(kColFileName, fileNameColMinWidth_);
  SetStylesListWordWrap(grid, fileNameColMinWidth_);
  if (count == 1) {
    UniMsgBox(kGuardMessage, kMsgOk);
  } else {
    count = 1;
  }
  timer.SetInterval(0);
}

void FontsAndStylesWindow::TimerGroup_Timer() {
  try {
    GuardTick(groupedStylesGrid, TimerGroup, kGroupGuard);
  } catch (...) {
    TimerGroup.SetInterval(0);
    ReportCurrentException(u"styles-timer-group");
  }
}

void FontsAndStylesWindow::TimerIndiv_Timer() {
  try {
    GuardTick(individualStylesGrid, TimerIndiv, kIndivGuard);
  } catch (...) {
    TimerIndiv.SetInterval(0);
    ReportCurrentException(u"styles-timer-indiv");
  }
}

void OpenFontsAndStyles() { ui::ShowToolWindow<FontsAndStylesWindow>(); }

}  // namespace kovira::fonttools
