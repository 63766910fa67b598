// The three filters and Show Upto: which LFKs of the list are in use. A filter
// run moves the matching LFKs to the top in their order, hides the others and
// numbers every row again; a Show Upto count shows the first rows only.
#include <string>

#include "keymaps/lfk_manager.h"
#include "ui/quietly.h"
#include "ui/text_compare.h"
#include "ui/window_utilities.h"

namespace kovira {
namespace {

constexpr std::u16string_view kAllEntries[] = {u"All Languages", u"All Font Encodings", u"All Keyboard Layouts"};
constexpr std::u16string_view kExceptTamil = u"Except Tamil";
constexpr std::u16string_view kNonUnicode = u"NonUnicode";
constexpr int kNonUnicodeEntry = 2;

}  // namespace

// The texts of the three filter boxes, and which of them are specific (not
// their "All" entry). The encoding box shows Xembr with its note, the grid's
// cells hold the bare name: the filters compare the bare name.
struct LfkManager::FilterTexts {
  std::u16string text[3];
  bool specific[3] = {};

  explicit FilterTexts(LfkManager& form) {
    for (int j = 0; j < 3; ++j) {
      text[j] = form.FilterCombo(j + 1).Text();
      specific[j] = !ui::EqualsIgnoreCase(text[j], kAllEntries[j]);
    }
    if (ui::EqualsIgnoreCase(text[1], u"Xembr (SR, RGB)")) text[1] = u"Xembr";
  }
  bool AllAll() const { return !specific[0] && !specific[1] && !specific[2]; }
  // Every specific box equals its column's cell, ignoring case.
  bool Matches(const ui::Grid& grid, int row) const {
    for (int j = 0; j < 3; ++j) {
      if (specific[j] && !ui::EqualsIgnoreCase(grid.TextMatrix(row, j + 1), text[j])) return false;
    }
    return true;
  }
};

// Column 0 and the hotkey column get the row's number; rows 1 to 9 show the
// hotkey digit's drop-down cue.
void LfkManager::NumberRow(int row) {
  lfkGrid.SetTextMatrix(row, 0, ui::NumberText(row));
  lfkGrid.SetTextMatrix(row, kHotkeyDigitColumn, ui::NumberText(row));
  lfkGrid.SetCellComboCue({row, kHotkeyDigitColumn, row, kHotkeyDigitColumn}, row < 10);
}

// The rows 1 to lastRow that pass move up, in their order, and show; the
// others hide. Show Upto then shows the number kept, and every row after the
// kept ones is numbered. Returns the number kept.
int LfkManager::KeepAndHide(const std::function<bool(int row)>& passes, int lastRow, bool skipHidden) {
  int kept = 0;
  for (int i = 1; i <= lastRow; ++i) {
    if (skipHidden && lfkGrid.RowHidden(i)) continue;
    if (passes(i)) {
      ++kept;
      lfkGrid.SetRowPosition(i, kept);
      lfkGrid.SetRowHidden(kept, false);
      NumberRow(kept);
    } else {
      lfkGrid.SetRowHidden(i, true);
    }
  }
  ui::ComboBoxSetCurSel(showUptoCombo, kept - 1);
  for (int r = kept + 1; r < lfkGrid.Rows(); ++r) NumberRow(r);
  return kept;
}

void LfkManager::filterCombo_Click() {
  ui::GridRedrawOff drawing(lfkGrid);
  try {
    const FilterTexts filters(*this);
    const std::u16string& encoding = filters.text[1];
    const int lastRow = lfkGrid.Rows() - 1;

    if (filters.AllAll()) {
      for (int r = 1; r <= lastRow; ++r) {
        lfkGrid.SetRowHidden(r, false);
        NumberRow(r);
      }
      ui::ComboBoxSetCurSel(showUptoCombo, lfkGrid.Rows() - 2);
      return;
    }

    const bool exceptTamil = filters.text[0] == kExceptTamil;
    const bool nonUnicode = encoding == kNonUnicode;
    int nonUnicodeLastRow = lastRow;
    if (exceptTamil) {
      const int kept =
          KeepAndHide([&](int r) { return !ui::EqualsIgnoreCase(lfkGrid.TextMatrix(r, 1), u"tamil"); }, lastRow, false);
      if (nonUnicode) nonUnicodeLastRow = kept;
      ui::ComboSelectIndex(filterCombo1, 0);
      ApplyLfkFilters();
      ui::ComboSelectIndex(filterCombo1, filterCombo1.ListCount() - 1);
      if (!nonUnicode) return;
    }
    if (nonUnicode) {
      KeepAndHide([&](int r) { return !ui::EqualsIgnoreCase(lfkGrid.TextMatrix(r, 2), u"unicode"); }, nonUnicodeLastRow,
                  false);
      if (!exceptTamil) {
        ui::ComboSelectIndex(filterCombo2, 0);
        ApplyLfkFilters();
        ui::ComboSelectIndex(filterCombo2, kNonUnicodeEntry);
      }
      return;
    }

    KeepAndHide([&](int r) { return filters.Matches(lfkGrid, r); }, lastRow, false);
    const bool allSpecific = filters.specific[0] && filters.specific[1] && filters.specific[2];
    if (allSpecific) SaveLfkList(u"Intermediate");
  } catch (const std::exception&) {
    // The run ends; what it moved, hid or numbered stays.
  }
}

// Narrows the rows still visible by the three boxes as they read now.
void LfkManager::ApplyLfkFilters() {
  ui::Quietly([&] {
    const FilterTexts filters(*this);
    if (filters.AllAll()) return;
    KeepAndHide([&](int r) { return filters.Matches(lfkGrid, r); }, lfkGrid.Rows() - 1, true);
  });
}

void LfkManager::showUptoCombo_Click() {
  int count = 0;
  ui::Quietly([&] { count = static_cast<int>(ui::LeadingNumber(ShowUptoText())); });
  int last = 0;
  for (int i = 1; i < lfkGrid.Rows(); ++i) {
    last = i;
    ui::Quietly([&] { lfkGrid.SetRowHidden(i, false); });
    if (i < 10) ui::Quietly([&] { lfkGrid.SetCellComboCue({i, kHotkeyDigitColumn, i, kHotkeyDigitColumn}, true); });
    if (i == count) break;
  }
  for (int r = last + 1; r < lfkGrid.Rows(); ++r) ui::Quietly([&] { lfkGrid.SetRowHidden(r, true); });
  // The first count chosen after "Finalized" was loaded is that list's own.
  if (!SkipIntermediateSave) SaveLfkList(u"Intermediate");
  SkipIntermediateSave = false;
  NotifyLfkListChanged();
}

}  // namespace kovira
