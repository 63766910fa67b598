// The floater's grid: its build from the LFK list, its clicks, and the LFK
// grids drawn from the choice.

#include <algorithm>

#include "keymaps/lfk_manager.h"
#include "shared/data_folders.h"
#include "shared/msgbox.h"
#include "shell/floater.h"
#include "shell/main_window.h"
#include "ui/form_setup.h"
#include "ui/quietly.h"
#include "ui/screen_metrics.h"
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

// Columns 0 to 4, 9 and 10 take their text from the LFK manager's grid. Columns 5 to 8 are left
// out, and so is the help column.
bool CopiedColumn(int col) { return col != kHelpColumn && (col < 5 || col >= 9); }

const char16_t* const kHeaders[LfkFloater::kColumns] = {u"No.",  u"Language", u"Font Encoding", u"Keyboard Layout",
                                                        u"",     u"Selected", u"Bottom?",       u"Up",
                                                        u"Down", u"HotKey",   u"HotKey",        u"HELP"};

TypingHost& Host() { return Service<TypingHost>::Get(); }
LfkChoice& Choice() { return Host().Choice(); }

}  // namespace

// ---------------------------------------------------------------- painting

void PaintLfkRow(ui::Grid& grid, int row, LfkRowPaint paint) {
  if (row < grid.FixedRows() || row >= grid.Rows()) return;
  const int first = grid.FixedCols();
  // Cols() - 2 leaves the last column unpainted: in the floater's 12 columns the paint ends at
  // column 10, before the help column. A grid with too few columns gives last < first and is left
  // alone.
  const int last = grid.Cols() - 2;
  if (last < first) return;
  const ui::CellRange cells{row, first, row, last};
  // A grid of five columns or fewer has no column 5 and gets the row's background only.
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
      // The cell's own colour has to follow the row's, because the row range normally covers
      // column 5 too and would paint over it.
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

void ScrollLfkRowIntoView(ui::Grid& grid, int row) {
  if (row == 1) {
    grid.SetTopRow(1);
  } else if (row > 1 && row < grid.Rows() && !grid.RowIsVisible(row)) {
    grid.SetTopRow(row - 1);
  }
}

void ShowLfkChoice(ui::Grid& grid, const LfkChoiceState& before, const LfkChoiceState& now) {
  // A row below 1 means that there is nothing to unpaint. When only typingOn changes, say on row
  // 4, the row is the same in both states and goes straight to its new colours.
  if (before.row >= 1 && before.row != now.row) PaintLfkRow(grid, before.row, LfkRowPaint::NotSelected);
  if (now.row < 1) return;
  PaintLfkRow(grid, now.row, now.typingOn ? LfkRowPaint::Selected : LfkRowPaint::SwitchedOff);
  ScrollLfkRowIntoView(grid, now.row);
}

// ---------------------------------------------------------------- the form

// The floater as the rest of the program reaches it.
class LfkFloater::AccessImpl final : public FloaterAccess {
 public:
  // Only the reference is kept here, since the form is still being constructed when it passes
  // itself in. The form owns this object through access_, so the reference does not outlive the
  // form.
  explicit AccessImpl(LfkFloater& f) : f_(f) {}
  bool OptionTicked(int item) const override { return f_.OptionTicked(item); }
  ui::WindowHandle Window() const override { return f_.Handle(); }
  bool Visible() const override { return f_.Visible(); }
  void ShowFloater() override { f_.ShowFloater(); }
  bool HookNoteShowing() const override { return f_.HookNoteShowing; }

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
  // The service is emptied only while it still holds this form's access object, so one installed
  // by somebody else stays. Without this the service would point at an object that access_ is
  // about to free. After OnTerminate, installed_ is false and nothing is left to do.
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
  // Dragging a column edge changes the grid's total width, so the window is fitted around it
  // again.
  lfkGrid.onAfterUserResize.Connect([this](int, int) { Layout(); });
}

void LfkFloater::OnLoad() {
  placed_ = false;
  ui::Quietly([&] { AppDataFolderCopy = AppDataFolder(); });
  ui::Quietly([&] { ui::SetupFormIconCaption(*this, true, false); });
  // The grid is built before the options are filled, because applying the stored ticks hides
  // columns and sizes the window from the grid's rows.
  SetUpGrid();
  if (LfkManager* list = ui::FormRuntime::Get().IfLoaded<LfkManager>()) {
    list->AddLfkListChangedHandler([] {
      // The floater is looked up at each change instead of being captured, so a change of the list
      // while no floater is loaded does nothing.
      if (auto* floater = ui::FormRuntime::Get().IfLoaded<LfkFloater>()) floater->SetUpGrid();
    });
  }
  ui::Quietly([&] { FillFloaterOptions(); });
  ui::Quietly([&] { FitColumnWidths(); });
  // Installed after the grid and the options list are set up, so that a caller reaching the
  // floater through the service finds its ticks already loaded.
  Service<FloaterAccess>::Install(access_.get());
  installed_ = true;
  choiceShown_ =
      Choice().Observe([this](const LfkChoiceState& before, const LfkChoiceState& now) { ShowChoice(before, now); });
}

void LfkFloater::ShowFloater() {
  Load();
  // OnLoad clears placed_, so each load gets one placing; a floater already on screen is not
  // moved.
  if (!placed_ && !Visible()) {
    // Its window first, so that its size is the real one.
    EnsureWindow();
    // The work area's bottom left corner, wherever the taskbar stands.
    const int workTop = ui::WorkAreaTopPixels() * ui::TwipsPerPixelYValue();
    const int left = ui::WorkAreaLeftPixels() * ui::TwipsPerPixelXValue();
    const int top = workTop + ui::WorkAreaHeightPixels() * ui::TwipsPerPixelYValue() - Height();
    // A window taller than the work area would start above it: with the work area's top at 0, its
    // height 9000 and a window of 10000, top is -1000 and is raised to 0, which keeps the caption
    // reachable.
    ui::Quietly([&] { Move(left, std::max(workTop, top), Width(), Height()); });
    placed_ = true;
  }
  Show();
}

void LfkFloater::OnTerminate() {
  // Dropping the subscription ends the calls to ShowChoice, whose handler holds this form's
  // pointer.
  choiceShown_ = {};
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
    // Columns 4 to 8 are hidden together and 5 is then shown again. The columns that the options
    // hide, 1 to 3 and 9 to 10, are not touched here, so a rebuild does not undo those ticks.
    for (int c = 4; c <= 8; ++c) lfkGrid.SetColHidden(c, true);
    lfkGrid.SetColHidden(kSelectedColumn, false);
    lfkGrid.SetColHidden(lfkGrid.Cols() - 1, true);
    for (int c = 0; c < lfkGrid.Cols() && c < lfks.Cols(); ++c) lfkGrid.SetColWidth(c, lfks.ColWidth(c));
    for (int c = 0; c < lfkGrid.Cols(); ++c) lfkGrid.SetTextMatrix(0, c, kHeaders[c]);
    // Columns 9 and 10 have the same header text, which lets row 0 show them as one merged cell.
    lfkGrid.SetMergeRow(0, true);
    const int last = lfkGrid.Rows() - 1;
    lfkGrid.SetCellAlignment({0, 9, last, 10}, ui::CellAlign::CenterCenter);
    lfkGrid.SetColAlignment(kSelectedColumn, ui::CellAlign::CenterCenter);
    for (int r = 1; r <= last; ++r) {
      // Only a cell without a box gets one, so a row already ticked keeps its tick through a
      // rebuild.
      if (lfkGrid.CellChecked(r, kSelectedColumn) == ui::CheckState::None) {
        lfkGrid.SetCellChecked({r, kSelectedColumn, r, kSelectedColumn}, ui::CheckState::Unchecked);
      }
    }
    lfkGrid.SetColAllowResize(kSelectedColumn, false);
    lfkGrid.SetColAllowResize(0, false);
    CopyLfkRows(lfks);
    // Fitted after the copy, because the widths are measured from the copied texts.
    FitColumnWidths();
  } catch (...) {
    // The build ends here; the grid is drawn again.
  }
}

void LfkFloater::CopyLfkRows(const ui::Grid& lfks) {
  for (int r = 1; r < lfks.Rows() && r < lfkGrid.Rows(); ++r) {
    // Hidden rows are copied as hidden, not skipped, so row numbers agree with the manager's grid
    // and a clicked row can be passed on to the choice unchanged.
    lfkGrid.SetRowHidden(r, lfks.RowHidden(r));
    for (int c = 0; c < lfks.Cols() && c < lfkGrid.Cols(); ++c) {
      if (CopiedColumn(c)) lfkGrid.SetTextMatrix(r, c, lfks.TextMatrix(r, c));
    }
  }
}

void LfkFloater::FitColumnWidths() { lfkGrid.AutoSize(0, lfkGrid.Cols() - 1, false, 120 / 4, false); }

// ---------------------------------------------------------------- the choice shown

void LfkFloater::ShowChoice(const LfkChoiceState& before, const LfkChoiceState& now) {
  // A failure while painting is swallowed here, so the hook option below is still brought in line
  // with the choice.
  ui::Quietly([&] { ShowLfkChoice(lfkGrid, before, now); });
  if (now.hooked != OptionTicked(kHookTheTypingWindow)) {
    // Set silently, because the change comes from the choice itself: running the option's handler
    // would hook or unhook a second time.
    SetHookOptionSilently(now.hooked, now.hooked ? kHookedOptionText : kHookOptionText);
  }
}

void AutoFocusTypingWindow() {
  auto* floater = ui::FormRuntime::Get().IfLoaded<LfkFloater>();
  if (!floater || !floater->OptionTicked(LfkFloater::kAutoFocusTypingWindow)) return;
  const ui::WindowHandle front = ui::GetForegroundHwnd();
  if (front == 0) return;
  auto* main = ui::FormRuntime::Get().IfLoaded<MainWindow>();
  const bool floaterInFront = front == floater->Handle();
  // The main window counts only while its LFK grid is the active control, so work in its other
  // controls does not lose the front.
  const bool mainGridInFront = main && front == main->Handle() && main->ActiveControl() == &main->lfkGrid;
  if (floaterInFront || mainGridInFront) ui::BringWindowToForeground(Host().HookedWindow());
}

void LfkFloater::SelectStartRow(int row) {
  if (row <= 0) return;
  // Marks both start-up clicks as used, so the user's first real click already goes through the
  // focused-mode test.
  StartupClicksSeen = 2;
  Choice().Select(row);
  Choice().Select(row);
}

// ---------------------------------------------------------------- clicks

void LfkFloater::lfkGrid_CellClick(int row, int col, int /*button*/) {
  frontBackPending_ = false;  // the user works in the floater
  // Row 0 holds the headers and column 0 the numbers. Clicks there choose nothing and, as the
  // return comes first, do not use up a start-up click.
  if (row <= 0 || col <= 0) return;
  if (StartupClicksSeen < 2) {
    ++StartupClicksSeen;
  } else if (Host().Mode() == kTypingInOneApplication && !OptionTicked(kHookTheTypingWindow)) {
    return;
  }
  Choice().Choose(row);
}

void LfkFloater::ShowGridClickHint() {
  if (GridClickHintShown != 0) return;
  // Set before the mode is tested, so the first click uses up the hint even when the mode or a
  // ticked hook option keeps it from showing.
  GridClickHintShown = 1;
  if (Host().Mode() == kTypingInOneApplication && !OptionTicked(kHookTheTypingWindow)) {
    ui::Quietly([] { UniMsgBox(kGridClickHint, kMsgOk | kMsgIconInformation); });
  }
}

}  // namespace kovira::shell
