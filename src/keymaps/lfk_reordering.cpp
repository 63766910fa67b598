// The LFK grid's own interaction: "Move To", "Top?" and "Bottom?", the "Up"
// and "Down" cells, dragging a row by its "No." cell, sorting by a header,
// editing the hotkey digit, the "HELP" column, and Finalize. Every change is
// kept at once in the list "Intermediate"; Finalize keeps it as "Finalized",
// the list loaded at the next start.
#include <string>

#include "keymaps/lfk_manager.h"
#include "shared/msgbox.h"
#include "shared/options/option_text.h"
#include "shared/shell.h"
#include "shared/site.h"
#include "shared/text_util.h"
#include "ui/quietly.h"
#include "ui/text_compare.h"

namespace kovira {
namespace {

using ui::Quietly;

constexpr int kHandPointer = 99;
constexpr int kSortAscendingWithCase = 7;
constexpr int kSortDescendingWithCase = 8;
constexpr std::u16string_view kIntermediate = u"Intermediate";

}  // namespace

std::u16string LfkManager::FinalizerHelpPageUrl() { return MakerPageUrl(u"help/lfk-finalizer"); }

// Only the hotkey digit (while the row still has one) and "Move To" are edited.
void LfkManager::lfkGrid_BeforeEdit(int row, int col, bool& cancel) {
  if (col == kHotkeyDigitColumn) {
    const std::u16string& digit = lfkGrid.TextMatrix(row, col);
    if (ui::LeadingNumber(digit) < 10) {
      HotkeyDigitBeforeEdit = digit;
    } else {
      cancel = true;
    }
  } else if (col == kColMoveTo) {
    std::u16string positions;
    for (int p = 1; p < lfkGrid.Rows(); ++p) positions += (p > 1 ? u"|" : u"") + ui::NumberText(p);
    lfkGrid.SetColComboList(kColMoveTo, positions);
  } else {
    cancel = true;
  }
}

void LfkManager::lfkGrid_AfterEdit(int row, int col) {
  if (col == kColMoveTo) {
    const std::u16string text = TrimSpaces(lfkGrid.TextMatrix(row, col));
    if (!text.empty()) {
      Quietly([&] { lfkGrid.SetRedraw(true); });
      Quietly([&] { lfkGrid.SetTextMatrix(row, col, u""); });
      // A text that is no position in the list moves nothing.
      if (const auto position = options::ParseWholeNumber(text, 1, lfkGrid.Rows() - 1)) {
        Quietly([&] { lfkGrid.SetRowPosition(row, *position); });
      }
    }
    RenumberLfks();
  } else if (col == kHotkeyDigitColumn) {
    const std::u16string& digit = lfkGrid.TextMatrix(row, col);
    for (int r = 1; r < lfkGrid.Rows(); ++r) {
      if (r == row || lfkGrid.TextMatrix(r, col) != digit) continue;
      lfkGrid.SetTextMatrix(r, col, HotkeyDigitBeforeEdit);  // the two rows exchange their digits
      break;
    }
    SaveLfkList(kIntermediate);
  }
}

void LfkManager::lfkGrid_CellCheck(int row, int col) {
  if (lfkGrid.CellChecked(row, col) == ui::CheckState::Checked) {
    const bool top = col == kColTop;
    Quietly([&] {
      lfkGrid.SetCellChecked({row, top ? kColBottom : kColTop, row, top ? kColBottom : kColTop},
                             ui::CheckState::Unchecked);
    });
    Quietly([&] { lfkGrid.SetRowPosition(row, top ? 1 : lfkGrid.Rows() - 1); });
    RenumberLfks();
  }
  SaveLfkList(kIntermediate);
}

void LfkManager::lfkGrid_CellClick(int row, int col) {
  if (col == kColNumber) return;
  if (col == kColUp) {
    MoveRowUpOrDown(row, -1);
  } else if (col == kColDown) {
    MoveRowUpOrDown(row, 1);
  } else if (row == 0 && col >= 1 && col <= 3) {
    SortByHeader(col);
  } else if (col == kColHelp) {
    Quietly([] { ShellOpen(FinalizerHelpPageUrl()); });
  }
  SaveLfkList(kIntermediate);
}

// The row moves one place; the view follows when the place is out of view.
// The list is renumbered also when the row was already first or last.
void LfkManager::MoveRowUpOrDown(int row, int step) {
  const int target = row + step;
  if (row >= 1 && target >= 1 && target < lfkGrid.Rows()) {
    Quietly([&] {
      lfkGrid.SetRowPosition(row, target);
      if (!lfkGrid.RowIsVisible(target)) lfkGrid.SetTopRow(lfkGrid.TopRow() + step);
    });
  }
  RenumberLfks();
}

// Sorts the LFKs in use (rows 1 to the Show Upto count) by the column's text,
// ascending at the first click on a header and descending at the next.
void LfkManager::SortByHeader(int col) {
  Quietly([&] {
    const int inUse = static_cast<int>(ui::LeadingNumber(ShowUptoText()));
    const bool ascending = lfkGrid.ColSortArrow(col) == 1;
    // One row needs no sorting, and a one-row selection would sort every row.
    if (inUse >= 2) {
      lfkGrid.Select(1, col, std::min(inUse, lfkGrid.Rows() - 1), col);
      lfkGrid.Sort(ascending ? kSortAscendingWithCase : kSortDescendingWithCase);
    }
    lfkGrid.SetColSortArrow(col, ascending ? 2 : 1);
    lfkGrid.SetRow(1);
  });
  RenumberLfks();
}

void LfkManager::lfkGrid_MouseDown() {
  if (lfkGrid.MouseCol() == kColNumber && lfkGrid.MouseRow() >= 1) {
    DraggingLfk = true;
    DraggedLfkRow = lfkGrid.MouseRow();
  }
}

// While a row is dragged, each move over another row moves it there; the
// "Move To" cell under the pointer shows its drop-down button, and the help
// column is marked as a link.
void LfkManager::lfkGrid_MouseMove(int button) {
  if (DraggingLfk) {
    // The grid holds the mouse while a button is down: a move without one
    // means the drag ended where the grid did not see it.
    if (button == 0) {
      DraggingLfk = false;
    } else {
      DragStep();
    }
  }
  Quietly([&] { ShowMoveToCue(lfkGrid.MouseCol() == kColMoveTo && lfkGrid.MouseRow() >= 1); });
  Quietly([&] {
    const bool overHelp = lfkGrid.MouseCol() == kColHelp;
    if (lfkGrid.MousePointer() != (overHelp ? kHandPointer : 0)) lfkGrid.SetMousePointer(overHelp ? kHandPointer : 0);
    const std::u16string tip = overHelp ? FinalizerHelpPageUrl() : std::u16string();
    if (lfkGrid.ToolTipText() != tip) lfkGrid.SetToolTipText(tip);
  });
}

// One step of a drag: the row follows the pointer one place at a time, the
// list is kept, and the other windows follow.
void LfkManager::DragStep() {
  const int over = lfkGrid.MouseRow();
  if (over < 1 || over >= lfkGrid.Rows() || over == DraggedLfkRow) return;
  try {
    lfkGrid.SetRowPosition(DraggedLfkRow, over);
    lfkGrid.Select(over, 1, over, 1);
    DraggedLfkRow = over;
  } catch (const std::exception&) {
    return;
  }
  SaveLfkList(kIntermediate);
  RenumberLfks();
  NotifyLfkListChanged();
}

void LfkManager::ShowMoveToCue(bool overMoveTo) {
  // Only cells whose cue changes are touched, so a move repaints nothing else.
  const int cued = overMoveTo ? lfkGrid.MouseRow() : -1;
  for (int r = 1; r < lfkGrid.Rows(); ++r) {
    const bool want = r == cued;
    if (lfkGrid.CellComboCue(r, kColMoveTo) != want) lfkGrid.SetCellComboCue({r, kColMoveTo, r, kColMoveTo}, want);
  }
}

// Every button release over the grid, after the click's own handler: the
// main window, the floater and the hotkey digits follow the list.
void LfkManager::lfkGrid_MouseUp() {
  DraggingLfk = false;
  NotifyLfkListChanged();
}

void LfkManager::lfkGrid_MouseLeave() {
  Quietly([&] { ShowMoveToCue(false); });
}

// A list with no LFK in use (a filter that matched nothing) would start the
// program with every LFK hidden: it is refused, and the list finalized before
// stays the one of the next start.
void LfkManager::cmdFinalize_Click() {
  double inUse = 0;
  Quietly([&] { inUse = ui::LeadingNumber(ShowUptoText()); });
  if (inUse < 1) {
    UniMsgBox(NoLfkInUseMessage(), kMsgOk | kMsgIconExclamation);
    return;
  }
  SaveLfkList(u"Finalized");
  NotifyLfkListChanged();
}

std::u16string LfkManager::NoLfkInUseMessage() {
  return u"No LFK is in use now: the filters chosen match no LFK, so every LFK is hidden.\r\n\r\n"
         u"Kindly choose other filters, or a number in \"Show Upto\", so that at least one LFK is shown, and then "
         u"finalize the LFKs list.\r\n\r\nThe list finalized before is kept meanwhile.";
}

}  // namespace kovira
