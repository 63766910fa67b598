// The three filters and Show Upto: which LFKs of the list are in use. A filter
// run moves the matching LFKs to the top in their order, hides the others and
// numbers every row again; a Show Upto count shows the first rows only.
#include <string>

#include "keymaps/kv_all_xmls.h"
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
struct KvAllXmls::FilterTexts {
  std::u16string text[3];
  bool specific[3] = {};

  explicit FilterTexts(KvAllXmls& form) {
    for (int j = 0; j < 3; ++j) {
      text[j] = form.cbxFilters(j + 1).Text();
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
void KvAllXmls::NumberRow(int row) {
  flx1.SetTextMatrix(row, 0, ui::NumberText(row));
  flx1.SetTextMatrix(row, kHotkeyDigitColumn, ui::NumberText(row));
  flx1.SetCellComboCue({row, kHotkeyDigitColumn, row, kHotkeyDigitColumn}, row < 10);
}

// The rows 1 to lastRow that pass move up, in their order, and show; the
// others hide. Show Upto then shows the number kept, and every row after the
// kept ones is numbered. Returns the number kept.
int KvAllXmls::KeepAndHide(const std::function<bool(int row)>& passes, int lastRow, bool skipHidden) {
  int kept = 0;
  for (int i = 1; i <= lastRow; ++i) {
    if (skipHidden && flx1.RowHidden(i)) continue;
    if (passes(i)) {
      ++kept;
      flx1.SetRowPosition(i, kept);
      flx1.SetRowHidden(kept, false);
      NumberRow(kept);
    } else {
      flx1.SetRowHidden(i, true);
    }
  }
  ui::ComboBoxSetCurSel(cbxUpto, kept - 1);
  for (int r = kept + 1; r < flx1.Rows(); ++r) NumberRow(r);
  return kept;
}

void KvAllXmls::cbxFilters_Click() {
  ui::GridRedrawOff drawing(flx1);
  try {
    const FilterTexts filters(*this);
    const std::u16string& encoding = filters.text[1];
    const int lastRow = flx1.Rows() - 1;

    if (filters.AllAll()) {
      for (int r = 1; r <= lastRow; ++r) {
        flx1.SetRowHidden(r, false);
        NumberRow(r);
      }
      ui::ComboBoxSetCurSel(cbxUpto, flx1.Rows() - 2);
      return;
    }

    const bool exceptTamil = filters.text[0] == kExceptTamil;
    const bool nonUnicode = encoding == kNonUnicode;
    int nonUnicodeLastRow = lastRow;
    if (exceptTamil) {
      const int kept = KeepAndHide([&](int r) { return !ui::EqualsIgnoreCase(flx1.TextMatrix(r, 1), u"tamil"); },
                                   lastRow, false);
      if (nonUnicode) nonUnicodeLastRow = kept;
      ui::ComboSelectIndex(cbxFilters1, 0);
      ApplyLfkFilters();
      ui::ComboSelectIndex(cbxFilters1, cbxFilters1.ListCount() - 1);
      if (!nonUnicode) return;
    }
    if (nonUnicode) {
      KeepAndHide([&](int r) { return !ui::EqualsIgnoreCase(flx1.TextMatrix(r, 2), u"unicode"); },
                  nonUnicodeLastRow, false);
      if (!exceptTamil) {
        ui::ComboSelectIndex(cbxFilters2, 0);
        ApplyLfkFilters();
        ui::ComboSelectIndex(cbxFilters2, kNonUnicodeEntry);
      }
      return;
    }

    KeepAndHide([&](int r) { return filters.Matches(flx1, r); }, lastRow, false);
    const bool allSpecific = filters.specific[0] && filters.specific[1] && filters.specific[2];
    if (allSpecific) SaveLfkList(u"Intermediate");
  } catch (const std::exception&) {
    // The run ends; what it moved, hid or numbered stays.
  }
}

// Narrows the rows still visible by the three boxes as they read now.
void KvAllXmls::ApplyLfkFilters() {
  ui::Quietly([&] {
    const FilterTexts filters(*this);
    if (filters.AllAll()) return;
    KeepAndHide([&](int r) { return filters.Matches(flx1, r); }, flx1.Rows() - 1, true);
  });
}

void KvAllXmls::cbxUpto_Click() {
  int count = 0;
  ui::Quietly([&] { count = static_cast<int>(ui::LeadingNumber(ShowUptoText())); });
  int last = 0;
  for (int i = 1; i < flx1.Rows(); ++i) {
    last = i;
    ui::Quietly([&] { flx1.SetRowHidden(i, false); });
    if (i < 10) ui::Quietly([&] { flx1.SetCellComboCue({i, kHotkeyDigitColumn, i, kHotkeyDigitColumn}, true); });
    if (i == count) break;
  }
  for (int r = last + 1; r < flx1.Rows(); ++r) ui::Quietly([&] { flx1.SetRowHidden(r, true); });
  // The first count chosen after "Finalized" was loaded is that list's own.
  if (!SkipIntermediateSave) SaveLfkList(u"Intermediate");
  SkipIntermediateSave = false;
  NotifyLfkListChanged();
}

}  // namespace kovira
