// The LFK grid's own interaction: "Move To", "Top?" and "Bottom?", the "Up"
// and "Down" cells, dragging a row by its "No." cell, sorting by a header,
// editing the hotkey digit, the "HELP" column, and Finalize. Every change is
// kept at once in the list "Intermediate"; Finalize keeps it as "Finalized",
// the list loaded at the next start.
#include <string>

#include "keymaps/kv_all_xmls.h"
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

std::u16string KvAllXmls::FinalizerHelpPageUrl() { return MakerPageUrl(u"help/lfk-finalizer"); }

// Only the hotkey digit (while the row still has one) and "Move To" are edited.
void KvAllXmls::flx1_BeforeEdit(int row, int col, bool& cancel) {
  if (col == kHotkeyDigitColumn) {
    const std::u16string& digit = flx1.TextMatrix(row, col);
    if (ui::LeadingNumber(digit) < 10) {
      HotkeyDigitBeforeEdit = digit;
    } else {
      cancel = true;
    }
  } else if (col == kColMoveTo) {
    std::u16string positions;
    for (int p = 1; p < flx1.Rows(); ++p) positions += (p > 1 ? u"|" : u"") + ui::NumberText(p);
    flx1.SetColComboList(kColMoveTo, positions);
  } else {
    cancel = true;
  }
}

void KvAllXmls::flx1_AfterEdit(int row, int col) {
  if (col == kColMoveTo) {
    const std::u16string text = TrimSpaces(flx1.TextMatrix(row, col));
    if (!text.empty()) {
      Quietly([&] { flx1.SetRedraw(true); });
      Quietly([&] { flx1.SetTextMatrix(row, col, u""); });
      // A text that is no position in the list moves nothing.
      if (const auto position = options::ParseWholeNumber(text, 1, flx1.Rows() - 1)) {
        Quietly([&] { flx1.SetRowPosition(row, *position); });
      }
    }
    RenumberLfks();
  } else if (col == kHotkeyDigitColumn) {
    const std::u16string& digit = flx1.TextMatrix(row, col);
    for (int r = 1; r < flx1.Rows(); ++r) {
      if (r == row || flx1.TextMatrix(r, col) != digit) continue;
      flx1.SetTextMatrix(r, col, HotkeyDigitBeforeEdit);  // the two rows exchange their digits
      break;
    }
    SaveLfkList(kIntermediate);
  }
}

void KvAllXmls::flx1_CellCheck(int row, int col) {
  if (flx1.CellChecked(row, col) == ui::CheckState::Checked) {
    const bool top = col == kColTop;
    Quietly([&] { flx1.SetCellChecked({row, top ? kColBottom : kColTop, row, top ? kColBottom : kColTop},
                                      ui::CheckState::Unchecked); });
    Quietly([&] { flx1.SetRowPosition(row, top ? 1 : flx1.Rows() - 1); });
    RenumberLfks();
  }
  SaveLfkList(kIntermediate);
}

void KvAllXmls::flx1_CellClick(int row, int col) {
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
void KvAllXmls::MoveRowUpOrDown(int row, int step) {
  const int target = row + step;
  if (row >= 1 && target >= 1 && target < flx1.Rows()) {
    Quietly([&] {
      flx1.SetRowPosition(row, target);
      if (!flx1.RowIsVisible(target)) flx1.SetTopRow(flx1.TopRow() + step);
    });
  }
  RenumberLfks();
}

// Sorts the LFKs in use (rows 1 to the Show Upto count) by the column's text,
// ascending at the first click on a header and descending at the next.
void KvAllXmls::SortByHeader(int col) {
  Quietly([&] {
    const int inUse = static_cast<int>(ui::LeadingNumber(ShowUptoText()));
    const bool ascending = flx1.ColSortArrow(col) == 1;
    // One row needs no sorting, and a one-row selection would sort every row.
    if (inUse >= 2) {
      flx1.Select(1, col, std::min(inUse, flx1.Rows() - 1), col);
      flx1.Sort(ascending ? kSortAscendingWithCase : kSortDescendingWithCase);
    }
    flx1.SetColSortArrow(col, ascending ? 2 : 1);
    flx1.SetRow(1);
  });
  RenumberLfks();
}

void KvAllXmls::flx1_MouseDown() {
  if (flx1.MouseCol() == kColNumber && flx1.MouseRow() >= 1) {
    DraggingLfk = true;
    DraggedLfkRow = flx1.MouseRow();
  }
}

// While a row is dragged, each move over another row moves it there; the
// "Move To" cell under the pointer shows its drop-down button, and the help
// column is marked as a link.
void KvAllXmls::flx1_MouseMove(int button) {
  if (DraggingLfk) {
    // The grid holds the mouse while a button is down: a move without one
    // means the drag ended where the grid did not see it.
    if (button == 0) {
      DraggingLfk = false;
    } else {
      DragStep();
    }
  }
  Quietly([&] { ShowMoveToCue(flx1.MouseCol() == kColMoveTo && flx1.MouseRow() >= 1); });
  Quietly([&] {
    const bool overHelp = flx1.MouseCol() == kColHelp;
    if (flx1.MousePointer() != (overHelp ? kHandPointer : 0)) flx1.SetMousePointer(overHelp ? kHandPointer : 0);
    const std::u16string tip = overHelp ? FinalizerHelpPageUrl() : std::u16string();
    if (flx1.ToolTipText() != tip) flx1.SetToolTipText(tip);
  });
}

// One step of a drag: the row follows the pointer one place at a time, the
// list is kept, and the other windows follow.
void KvAllXmls::DragStep() {
  const int over = flx1.MouseRow();
  if (over < 1 || over >= flx1.Rows() || over == DraggedLfkRow) return;
  try {
    flx1.SetRowPosition(DraggedLfkRow, over);
    flx1.Select(over, 1, over, 1);
    DraggedLfkRow = over;
  } catch (const std::exception&) {
    return;
  }
  SaveLfkList(kIntermediate);
  RenumberLfks();
  NotifyLfkListChanged();
}

void KvAllXmls::ShowMoveToCue(bool overMoveTo) {
  // Only cells whose cue changes are touched, so a move repaints nothing else.
  const int cued = overMoveTo ? flx1.MouseRow() : -1;
  for (int r = 1; r < flx1.Rows(); ++r) {
    const bool want = r == cued;
    if (flx1.CellComboCue(r, kColMoveTo) != want) flx1.SetCellComboCue({r, kColMoveTo, r, kColMoveTo}, want);
  }
}

// Every button release over the grid, after the click's own handler: the
// main window, the floater and the hotkey digits follow the list.
void KvAllXmls::flx1_MouseUp() {
  DraggingLfk = false;
  NotifyLfkListChanged();
}

void KvAllXmls::flx1_MouseLeave() {
  Quietly([&] { ShowMoveToCue(false); });
}

void KvAllXmls::cmdFinalize_Click() {
  SaveLfkList(u"Finalized");
  NotifyLfkListChanged();
}

}  // namespace kovira
