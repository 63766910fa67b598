// The floater's grid: its build from the LFK list, the row selection that makes
// an LFK the current one and paints it in both LFK grids, and the clicks.

#include "keymaps/lfk_manager.h"
#include "shared/busy_flag.h"
#include "shared/data_folders.h"
#include "shared/msgbox.h"
#include "shell/floater.h"
#include "shell/main_window.h"
#include "ui/form_setup.h"
#include "ui/quietly.h"
#include "ui/window_utilities.h"

namespace kovira::shell {

namespace {

constexpr ui::Colour kWhite = ui::Rgb(255, 255, 255);
constexpr ui::Colour kBlack = ui::Rgb(0, 0, 0);
constexpr ui::Colour kSelectedBack = ui::Rgb(239, 255, 239);
constexpr ui::Colour kSelectedCell = ui::Rgb(0, 192, 0);
constexpr ui::Colour kSwitchedOffBack = ui::Rgb(255, 239, 239);
constexpr ui::Colour kSwitchedOffCell = ui::Rgb(255, 0, 0);

constexpr int kHelpColumn = 11;

bool CopiedColumn(int col) { return col != kHelpColumn && (col < 5 || col >= 9); }

const char16_t* const kHeaders[LfkFloater::kColumns] = {u"No.",  u"Language", u"Font Encoding", u"Keyboard Layout",
                                                        u"",     u"Selected", u"Bottom?",       u"Up",
                                                        u"Down", u"HotKey",   u"HotKey",        u"HELP"};

TypingHost& Host() { return Service<TypingHost>::Get(); }

}  // namespace

// ---------------------------------------------------------------- painting

void PaintLfkRow(ui::Grid& grid, int row, LfkRowPaint paint) {
  if (row < grid.FixedRows() || row >= grid.Rows()) return;
  const int first = grid.FixedCols();
  const int last = grid.Cols() - 2;
  if (last < first) return;
  const ui::CellRange cells{row, first, row, last};
  const bool hasSelectedCell = kSelectedColumn < grid.Cols();
  const ui::CellRange selected{row, kSelectedColumn, row, kSelectedColumn};
  switch (paint) {
    case LfkRowPaint::NotSelected:
      grid.SetCellBackColor(cells, kWhite);
      if (!hasSelectedCell) return;
      grid.SetCellForeColor(selected, kBlack);
      grid.SetCellChecked(selected, ui::CheckState::Unchecked);
      return;
    case LfkRowPaint::Selected:
      grid.SetCellBackColor(cells, kSelectedBack);
      if (!hasSelectedCell) return;
      grid.SetCellChecked(selected, ui::CheckState::Checked);
      grid.SetCellBackColor(selected, kSelectedCell);
      return;
    case LfkRowPaint::SwitchedOff:
      grid.SetCellBackColor(cells, kSwitchedOffBack);
      if (!hasSelectedCell) return;
      grid.SetCellChecked(selected, ui::CheckState::Unchecked);
      grid.SetCellBackColor(selected, kSwitchedOffCell);
      return;
  }
}

bool LfkRowPaintedSwitchedOff(const ui::Grid& grid, int row) {
  if (row < 0 || row >= grid.Rows() || grid.FixedCols() >= grid.Cols()) return false;
  return grid.CellBackColor(row, grid.FixedCols()) == kSwitchedOffBack;
}

void ScrollLfkRowIntoView(ui::Grid& grid, int row) {
  if (row == 1) {
    grid.SetTopRow(1);
  } else if (row > 1 && row < grid.Rows() && !grid.RowIsVisible(row)) {
    grid.SetTopRow(row - 1);
  }
}

namespace {
// The selection painted in one grid: the same row again toggles between
// switched off and selected; another row clears the row painted before.
void PaintSelection(ui::Grid& grid, int row, int previousRow) {
  if (row == previousRow) {
    PaintLfkRow(grid, row, LfkRowPaintedSwitchedOff(grid, row) ? LfkRowPaint::Selected : LfkRowPaint::SwitchedOff);
    return;
  }
  if (previousRow != 0) PaintLfkRow(grid, previousRow, LfkRowPaint::NotSelected);
  PaintLfkRow(grid, row, LfkRowPaint::Selected);
}
}  // namespace

// ---------------------------------------------------------------- the form

// The floater as the rest of the program reaches it.
class LfkFloater::AccessImpl final : public FloaterAccess {
 public:
  explicit AccessImpl(LfkFloater& f) : f_(f) {}
  int CurrentLfkRow() const override { return f_.CurrentLfkRow; }
  void CellClick(int row, int col) override { f_.lfkGrid_CellClick(row, col, 1); }
  void CellClickIndependent(int row, int col, bool selectOnly) override {
    f_.lfkGrid_CellClick_Independent(row, col, 1, selectOnly);
  }
  bool OptionTicked(int item) const override { return f_.OptionTicked(item); }
  bool Busy() const override { return f_.FloaterClickBusy || f_.FloaterRehookBusy; }
  ui::WindowHandle Window() const override { return f_.Handle(); }
  bool Visible() const override { return f_.Visible(); }
  void ShowFloater() override { f_.Show(); }
  void ResetTheScreen() override { f_.ResetTheScreen(); }

 private:
  LfkFloater& f_;
};

LfkFloater::LfkFloater()
    : ui::Form(u"BelovedQuonGrace", std::u16string(kCaption)), access_(std::make_unique<AccessImpl>(*this)) {
  SetHidesOnClose(true);
  lfkGrid.SetScrollBars(2);
  lfkGrid.SetAllowUserResizing(true);
  optionsList.SetCheckBoxes(true);
  ConnectGridHandlers();
  ConnectOptionHandlers();
}

LfkFloater::~LfkFloater() {
  if (installed_ && &Service<FloaterAccess>::Get() == access_.get()) Service<FloaterAccess>::Install(nullptr);
}

FloaterAccess& LfkFloater::Access() { return *access_; }

void LfkFloater::ConnectGridHandlers() {
  lfkGrid.onCellClick.Connect([this](int row, int col, int button) { lfkGrid_CellClick(row, col, button); });
  // Ticking the "Selected" box of a row acts as one click on that row: the grid
  // raises its cell click first and then flips the box, so the flip is taken
  // back and the box keeps what the selection painted.
  lfkGrid.onCellCheck.Connect([this](int row, int col) {
    ui::Quietly([&] {
      const ui::CheckState flipped = lfkGrid.CellChecked(row, col);
      lfkGrid.SetCellChecked({row, col, row, col},
                             flipped == ui::CheckState::Checked ? ui::CheckState::Unchecked : ui::CheckState::Checked);
    });
  });
  lfkGrid.onClick.Connect([this] { ShowGridClickHint(); });
  lfkGrid.onAfterUserResize.Connect([this](int, int) { Layout(); });
}

void LfkFloater::OnLoad() {
  ui::Quietly([&] { AppDataFolderCopy = AppDataFolder(); });
  ui::Quietly([&] { ui::SetupFormIconCaption(*this, true, false); });
  SetUpGrid();
  if (LfkManager* list = ui::FormRuntime::Get().IfLoaded<LfkManager>()) {
    list->AddLfkListChangedHandler([] {
      if (auto* floater = ui::FormRuntime::Get().IfLoaded<LfkFloater>()) floater->SetUpGrid();
    });
  }
  ui::Quietly([&] { FillFloaterOptions(); });
  ui::Quietly([&] { FitColumnWidths(); });
  Service<FloaterAccess>::Install(access_.get());
  installed_ = true;
}

void LfkFloater::OnTerminate() {
  if (installed_ && &Service<FloaterAccess>::Get() == access_.get()) Service<FloaterAccess>::Install(nullptr);
  installed_ = false;
}

// ---------------------------------------------------------------- grid build

void LfkFloater::SetUpGrid() {
  LfkManager* list = ui::FormRuntime::Get().IfLoaded<LfkManager>();
  if (!list) return;
  const ui::Grid& lfks = list->lfkGrid;
  ui::GridRedrawOff drawing(lfkGrid);
  try {
    lfkGrid.SetRows(lfks.Rows());
    lfkGrid.SetMergeCells(ui::MergeMode::Free);
    lfkGrid.SetFillStyle(ui::FillStyle::Repeat);
    for (int c = 4; c <= 8; ++c) lfkGrid.SetColHidden(c, true);
    lfkGrid.SetColHidden(kSelectedColumn, false);
    lfkGrid.SetColHidden(lfkGrid.Cols() - 1, true);
    for (int c = 0; c < lfkGrid.Cols() && c < lfks.Cols(); ++c) lfkGrid.SetColWidth(c, lfks.ColWidth(c));
    for (int c = 0; c < lfkGrid.Cols(); ++c) lfkGrid.SetTextMatrix(0, c, kHeaders[c]);
    lfkGrid.SetMergeRow(0, true);
    const int last = lfkGrid.Rows() - 1;
    lfkGrid.SetCellAlignment({0, 9, last, 10}, ui::CellAlign::CenterCenter);
    lfkGrid.SetColAlignment(kSelectedColumn, ui::CellAlign::CenterCenter);
    for (int r = 1; r <= last; ++r) {
      if (lfkGrid.CellChecked(r, kSelectedColumn) == ui::CheckState::None) {
        lfkGrid.SetCellChecked({r, kSelectedColumn, r, kSelectedColumn}, ui::CheckState::Unchecked);
      }
    }
    lfkGrid.SetColAllowResize(kSelectedColumn, false);
    lfkGrid.SetColAllowResize(0, false);
    CopyLfkRows(lfks);
    FitColumnWidths();
  } catch (...) {
    // The build ends here; the grid is drawn again.
  }
}

void LfkFloater::CopyLfkRows(const ui::Grid& lfks) {
  for (int r = 1; r < lfks.Rows() && r < lfkGrid.Rows(); ++r) {
    lfkGrid.SetRowHidden(r, lfks.RowHidden(r));
    for (int c = 0; c < lfks.Cols() && c < lfkGrid.Cols(); ++c) {
      if (CopiedColumn(c)) lfkGrid.SetTextMatrix(r, c, lfks.TextMatrix(r, c));
    }
  }
}

void LfkFloater::FitColumnWidths() { lfkGrid.AutoSize(0, lfkGrid.Cols() - 1, false, 120 / 4, false); }

std::u16string LfkFloater::LfkNameOfRow(int row) const {
  if (row < 0 || row >= lfkGrid.Rows() || lfkGrid.Cols() < 4) return {};
  return lfkGrid.TextMatrix(row, 1) + u"-" + lfkGrid.TextMatrix(row, 2) + u"-" + lfkGrid.TextMatrix(row, 3);
}

// ---------------------------------------------------------------- selection

ui::Grid* LfkFloater::MainLfkGrid() const {
  auto* main = ui::FormRuntime::Get().IfLoaded<MainWindow>();
  if (!main) return nullptr;
  return dynamic_cast<ui::Grid*>(main->FindControl(u"flx1"));
}

void LfkFloater::SelectLfkRow(int row, int /*col*/) {
  // Only a data row can be made current.
  if (row < 1 || row >= lfkGrid.Rows()) return;
  ui::Quietly([&] { Host().MakeLfkCurrent(LfkNameOfRow(row)); });
  rowJustSelected_ = true;
  CurrentLfkRow = row;
  ui::Grid* main = MainLfkGrid();
  if (main) ui::Quietly([&] { PaintSelection(*main, row, PreviousLfkRow); });
  ui::Quietly([&] { PaintSelection(lfkGrid, row, PreviousLfkRow); });
  PreviousLfkRow = CurrentLfkRow;
  if (main) ui::Quietly([&] { ScrollLfkRowIntoView(*main, CurrentLfkRow); });
  ui::Quietly([&] { ScrollLfkRowIntoView(lfkGrid, CurrentLfkRow); });
}

void LfkFloater::SelectStartRow(int row) {
  if (row <= 0) return;
  StartupClicksSeen = 2;
  // Made current twice, so that the current and the previous LFK are both this
  // one: choosing it next switches typing on.
  SelectLfkRow(row, kSelectedColumn);
  SelectLfkRow(row, kSelectedColumn);
}

// ---------------------------------------------------------------- clicks

void LfkFloater::lfkGrid_CellClick(int row, int col, int /*button*/) {
  BusyFlag busy(FloaterClickBusy);
  if (row <= 0 || col <= 0) return;
  TypingHost& host = Host();
  if (StartupClicksSeen < 2) {
    ++StartupClicksSeen;
  } else if (Typing().HookingType == 1 && !host.SwitchingLfk() && !OptionTicked(kHookTheTypingWindow)) {
    return;
  }
  SelectLfkRow(row, col);
  if (host.FloaterSelectingRow()) return;
  auto* main = ui::FormRuntime::Get().IfLoaded<MainWindow>();
  ui::Quietly([&] {
    if (!OptionTicked(kAutoFocusTypingWindow)) return;
    const ui::WindowHandle front = ui::GetForegroundHwnd();
    const bool floaterInFront = front != 0 && front == Handle();
    const bool mainGridInFront =
        main && front != 0 && front == main->Handle() && MainLfkGrid() && main->ActiveControl() == MainLfkGrid();
    if (floaterInFront || mainGridInFront) ui::BringWindowToForeground(host.HookedWindow());
  });
  ui::Quietly([&] {
    if (host.TypingOn()) host.ResetHotkeyDigits();
  });
  ui::Quietly([&] { host.SwitchLfkFromFloater(CurrentLfkRow); });
}

void LfkFloater::lfkGrid_CellClick_Independent(int row, int col, int /*button*/, bool selectOnly) {
  BusyFlag busy(FloaterRehookBusy);
  ui::Quietly([&] { SelectLfkRow(row, col); });
  if (selectOnly) return;
  TypingHost& host = Host();
  ui::Quietly([&] {
    if (host.TypingOn()) {
      host.ResetHotkeyDigits();
      host.StopGlobalTyping();
    } else {
      host.StartGlobalTyping();
    }
  });
}

void LfkFloater::ShowGridClickHint() {
  if (GridClickHintShown != 0) return;
  GridClickHintShown = 1;
  if (Typing().HookingType == 1 && !OptionTicked(kHookTheTypingWindow)) {
    ui::Quietly([] { UniMsgBox(kGridClickHint, kMsgOk | kMsgIconInformation); });
  }
}

}  // namespace kovira::shell
