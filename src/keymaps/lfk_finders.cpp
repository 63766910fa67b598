// The filter and finder entries over the LFK grid's columns 1 to 3, the find
// of an LFK by language, encoding and layout, and the go-to by number.
#include <algorithm>
#include <string>

#include "keymaps/lfk_manager.h"
#include "shared/msgbox.h"
#include "ui/quietly.h"
#include "ui/screen_metrics.h"
#include "ui/text_compare.h"
#include "ui/window_utilities.h"

namespace kovira {
namespace {

constexpr std::u16string_view kBuiltInLanguages[] = {
    u"Tamil",   u"Hindi",    u"Sanskrit",        u"Telugu",  u"Kannada", u"Malayalam", u"Marathi",
    u"Konkani", u"Gujarati", u"Bengali",         u"Punjabi", u"Oriya",   u"Assamese",  u"Sourashtra",
    u"Arabic",  u"Greek",    u"LatinScript&IPA", u"English", u"Roman"};
constexpr std::u16string_view kFilterOnlyEncodings[] = {u"All Font Encodings", u"Unicode", u"NonUnicode"};
constexpr std::u16string_view kEncodings[] = {u"SaiIndira", u"Xembr", u"Bamini", u"Shreelipi",
                                              u"Tab",       u"Tam",   u"Tscii"};
constexpr std::u16string_view kLayouts[] = {u"PhoneticTransliteration", u"UserDefinedPhonetics1", u"TypeWriterOld",
                                            u"TypeWriterNew", u"TamilNet99"};
// The first entry of "LangNames.txt" that may add a language of its own.
constexpr int kFirstAddedLanguage = 10;
constexpr std::u16string_view kXembr = u"Xembr";
constexpr std::u16string_view kXembrShown = u"Xembr (SR, RGB)";
constexpr std::u16string_view kFilterTip =
    u"TIP: You can use the 'Filter By' facility at the top to first identify what all LFKs are available for a "
    u"particular language.";

void AddBoth(ui::ComboBox& filter, ui::ComboBox& finder, std::u16string_view text) {
  filter.AddItem(std::u16string(text));
  finder.AddItem(std::u16string(text));
}

// The finder's text as the grid holds it.
std::u16string CellFormOfEncoding(const std::u16string& shown) {
  return ui::EqualsIgnoreCase(shown, kXembrShown) ? std::u16string(kXembr) : shown;
}

}  // namespace

std::u16string LfkManager::NoMatchingLfkMessage(std::u16string_view displayKey) {
  return u"No LFK matching '" + std::u16string(displayKey) + u"' found in the current list of visible LFKs.\r\n\r\n" +
         std::u16string(kFilterTip);
}

std::u16string LfkManager::FirstOfLanguageMessage(std::u16string_view displayKey, std::u16string_view language) {
  return u"No LFK matching '" + std::u16string(displayKey) + u"' found in the current list of visible LFKs.\r\n\r\n" +
         u"So, will just highlight the first LFK found with '" + std::u16string(language) + u"' as language.\r\n\r\n" +
         std::u16string(kFilterTip);
}

// Runs once, after the first load: it only adds entries. A failure ends the
// filling; what was set up to then stays.
void LfkManager::FillLfkFilterCombos() {
  try {
    filterCombo1.AddItem(u"All Languages");
    for (auto language : kBuiltInLanguages) AddBoth(filterCombo1, finderCombo1, language);
    for (int i = kFirstAddedLanguage; i < languageNamesList.ListCount(); ++i) {
      const std::u16string& name = languageNamesList.List(i);
      if (ui::ComboFindExact(filterCombo1, name) == -1) AddBoth(filterCombo1, finderCombo1, name);
    }
    filterCombo1.AddItem(u"Except Tamil");

    for (auto encoding : kFilterOnlyEncodings) {
      filterCombo2.AddItem(std::u16string(encoding));
      if (encoding == u"Unicode") finderCombo2.AddItem(std::u16string(encoding));
    }
    for (auto encoding : kEncodings) AddBoth(filterCombo2, finderCombo2, encoding);
    filterCombo3.AddItem(u"All Keyboard Layouts");
    for (auto layout : kLayouts) AddBoth(filterCombo3, finderCombo3, layout);

    for (int r = 1; r < lfkGrid.Rows(); ++r) {
      const std::u16string& encoding = lfkGrid.TextMatrix(r, 2);
      if (ui::ComboFindExact(filterCombo2, encoding) == -1) AddBoth(filterCombo2, finderCombo2, encoding);
      const std::u16string& layout = lfkGrid.TextMatrix(r, 3);
      if (ui::ComboFindExact(filterCombo3, layout) == -1) AddBoth(filterCombo3, finderCombo3, layout);
    }

    for (int k = 0; k < filterCombo2.ListCount(); ++k) {
      if (filterCombo2.List(k) != kXembr) continue;
      filterCombo2.SetList(k, std::u16string(kXembrShown));
      // The finders lack "All Font Encodings" and "NonUnicode" ahead of it.
      finderCombo2.SetList(k - 2, std::u16string(kXembrShown));
      break;
    }

    const int extra = (17 + 6) * ui::TwipsPerPixelXValue();
    for (int j = 1; j <= 3; ++j) {
      ui::ComboBox& filter = FilterCombo(j);
      ui::ComboBox& finder = FinderCombo(j);
      // Over its grid column, and wide enough to show each of its entries whole.
      filter.SetWidth(lfkGrid.ColWidth(j) + extra);
      filter.SetWidth(std::max(ui::ComboWidthForItems(filter), ui::ComboWidthForItems(finder)));
      finder.SetWidth(filter.Width());
      if (j > 1) {
        filter.SetLeft(FilterCombo(j - 1).Left() + FilterCombo(j - 1).Width() + 120);
        finder.SetLeft(filter.Left());
      }
      ui::ComboSelectIndex(filter, 0);
      const std::u16string first = lfkGrid.Rows() > 1 ? lfkGrid.TextMatrix(1, j) : std::u16string();
      ui::ComboSelectIndex(finder, ui::ComboFindExact(finder, first));
    }
    labUpTo.SetLeft(finderCombo3.Left() + finderCombo3.Width() + 120);
    labGoTo.SetLeft(labUpTo.Left());
    showUptoCombo.SetLeft(labUpTo.Left() + labUpTo.Width() + 120);
    goToCombo.SetLeft(showUptoCombo.Left());
  } catch (const std::exception&) {
  }
}

// Brings the first visible LFK with the chosen language, encoding and layout
// to the top of the view; without one, the first visible LFK of the language.
void LfkManager::finderCombo_Click() {
  try {
    const std::u16string language = finderCombo1.Text();
    const std::u16string encoding = CellFormOfEncoding(finderCombo2.Text());
    const std::u16string layout = finderCombo3.Text();
    const std::u16string displayKey = language + u"-" + encoding + u"-" + layout;
    const std::u16string compareKey = ui::FoldCase(language + encoding + layout);

    const int first = lfkGrid.FindItem(language, -1, 1, false, false, true);
    if (first < 1) {
      UniMsgBox(NoMatchingLfkMessage(displayKey), kMsgOk);
      return;
    }
    for (int i = first; i < lfkGrid.Rows(); ++i) {
      if (lfkGrid.RowHidden(i)) continue;
      const std::u16string key =
          ui::FoldCase(lfkGrid.TextMatrix(i, 1) + lfkGrid.TextMatrix(i, 2) + lfkGrid.TextMatrix(i, 3));
      if (key != compareKey) continue;
      lfkGrid.SetTopRow(i);
      lfkGrid.SetRow(i);
      lfkGrid.SetCol(1);
      return;
    }
    UniMsgBox(FirstOfLanguageMessage(displayKey, language), kMsgOk);
    lfkGrid.SetTopRow(first - 1);
    const int col = lfkGrid.Col();
    lfkGrid.SetRow(first);
    if (col >= 0) lfkGrid.SetCol(col);
  } catch (const std::exception&) {
    ui::Quietly([&] { lfkGrid.SetSelectionMode(ui::SelectionMode::Free); });
  }
}

// Brings the LFK with the chosen number into view, one row below the top
// where the grid can scroll that far, and makes it the current row.
void LfkManager::goToCombo_Click() {
  ui::Quietly([&] { lfkGrid.SetSelectionMode(ui::SelectionMode::ListBox); });
  int row = -1;
  ui::Quietly([&] { row = lfkGrid.FindItem(goToCombo.Text(), -1, 0); });
  if (row < 1) return;
  ui::Quietly([&] { lfkGrid.SetTopRow(std::max(1, row - 1)); });
  ui::Quietly([&] { lfkGrid.SetRow(row); });
}

}  // namespace kovira
