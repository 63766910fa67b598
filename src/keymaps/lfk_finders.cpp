// The filter and finder entries over the LFK grid's columns 1 to 3, the find
// of an LFK by language, encoding and layout, and the go-to by number.
#include <string>

#include "keymaps/kv_all_xmls.h"
#include "shared/msgbox.h"
#include "ui/quietly.h"
#include "ui/screen_metrics.h"
#include "ui/text_compare.h"
#include "ui/window_utilities.h"

namespace kovira {
namespace {

constexpr std::u16string_view kBuiltInLanguages[] = {
    u"Tamil",    u"Hindi",   u"Sanskrit", u"Telugu",   u"Kannada",   u"Malayalam", u"Marathi",
    u"Konkani",  u"Gujarati", u"Bengali", u"Punjabi",  u"Oriya",     u"Assamese",  u"Sourashtra",
    u"Arabic",   u"Greek",   u"LatinScript&IPA", u"English", u"Roman"};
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

std::u16string KvAllXmls::NoMatchingLfkMessage(std::u16string_view displayKey) {
  return u"No LFK matching '" + std::u16string(displayKey) + u"' found in the current list of visible LFKs.\r\n\r\n" +
         std::u16string(kFilterTip);
}

std::u16string KvAllXmls::FirstOfLanguageMessage(std::u16string_view displayKey, std::u16string_view language) {
  return u"No LFK matching '" + std::u16string(displayKey) + u"' found in the current list of visible LFKs.\r\n\r\n" +
         u"So, will just highlight the first LFK found with '" + std::u16string(language) + u"' as language.\r\n\r\n" +
         std::u16string(kFilterTip);
}

// Runs once, after the first load: it only adds entries. A failure ends the
// filling; what was set up to then stays.
void KvAllXmls::FillLfkFilterCombos() {
  try {
    cbxFilters1.AddItem(u"All Languages");
    for (auto language : kBuiltInLanguages) AddBoth(cbxFilters1, cbxFinders1, language);
    for (int i = kFirstAddedLanguage; i < lbxLangNames.ListCount(); ++i) {
      const std::u16string& name = lbxLangNames.List(i);
      if (ui::ComboFindExact(cbxFilters1, name) == -1) AddBoth(cbxFilters1, cbxFinders1, name);
    }
    cbxFilters1.AddItem(u"Except Tamil");

    for (auto encoding : kFilterOnlyEncodings) {
      cbxFilters2.AddItem(std::u16string(encoding));
      if (encoding == u"Unicode") cbxFinders2.AddItem(std::u16string(encoding));
    }
    for (auto encoding : kEncodings) AddBoth(cbxFilters2, cbxFinders2, encoding);
    cbxFilters3.AddItem(u"All Keyboard Layouts");
    for (auto layout : kLayouts) AddBoth(cbxFilters3, cbxFinders3, layout);

    for (int r = 1; r < flx1.Rows(); ++r) {
      const std::u16string& encoding = flx1.TextMatrix(r, 2);
      if (ui::ComboFindExact(cbxFilters2, encoding) == -1) AddBoth(cbxFilters2, cbxFinders2, encoding);
      const std::u16string& layout = flx1.TextMatrix(r, 3);
      if (ui::ComboFindExact(cbxFilters3, layout) == -1) AddBoth(cbxFilters3, cbxFinders3, layout);
    }

    for (int k = 0; k < cbxFilters2.ListCount(); ++k) {
      if (cbxFilters2.List(k) != kXembr) continue;
      cbxFilters2.SetList(k, std::u16string(kXembrShown));
      // The finders lack "All Font Encodings" and "NonUnicode" ahead of it.
      cbxFinders2.SetList(k - 2, std::u16string(kXembrShown));
      break;
    }

    const int extra = (17 + 6) * ui::TwipsPerPixelXValue();
    for (int j = 1; j <= 3; ++j) {
      ui::ComboBox& filter = cbxFilters(j);
      ui::ComboBox& finder = cbxFinders(j);
      filter.SetWidth(flx1.ColWidth(j) + extra);
      finder.SetWidth(filter.Width());
      if (j > 1) {
        filter.SetLeft(cbxFilters(j - 1).Left() + cbxFilters(j - 1).Width() + 120);
        finder.SetLeft(filter.Left());
      }
      ui::ComboSelectIndex(filter, 0);
      const std::u16string first = flx1.Rows() > 1 ? flx1.TextMatrix(1, j) : std::u16string();
      ui::ComboSelectIndex(finder, ui::ComboFindExact(finder, first));
    }
    labUpTo.SetLeft(cbxFinders3.Left() + cbxFinders3.Width() + 120);
    labGoTo.SetLeft(labUpTo.Left());
    cbxUpto.SetLeft(labUpTo.Left() + labUpTo.Width() + 120);
    cbxGoTo.SetLeft(cbxUpto.Left());
  } catch (const std::exception&) {
  }
}

// Brings the first visible LFK with the chosen language, encoding and layout
// to the top of the view; without one, the first visible LFK of the language.
void KvAllXmls::cbxFinders_Click() {
  try {
    const std::u16string language = cbxFinders1.Text();
    const std::u16string encoding = CellFormOfEncoding(cbxFinders2.Text());
    const std::u16string layout = cbxFinders3.Text();
    const std::u16string displayKey = language + u"-" + encoding + u"-" + layout;
    const std::u16string compareKey = ui::FoldCase(language + encoding + layout);

    const int first = flx1.FindItem(language, -1, 1, false, false, true);
    if (first < 1) {
      UniMsgBox(NoMatchingLfkMessage(displayKey), kMsgOk);
      return;
    }
    for (int i = first; i < flx1.Rows(); ++i) {
      if (flx1.RowHidden(i)) continue;
      const std::u16string key = ui::FoldCase(flx1.TextMatrix(i, 1) + flx1.TextMatrix(i, 2) + flx1.TextMatrix(i, 3));
      if (key != compareKey) continue;
      flx1.SetTopRow(i);
      flx1.SetRow(i);
      flx1.SetCol(1);
      return;
    }
    UniMsgBox(FirstOfLanguageMessage(displayKey, language), kMsgOk);
    flx1.SetTopRow(first - 1);
    const int col = flx1.Col();
    flx1.SetRow(first);
    if (col >= 0) flx1.SetCol(col);
  } catch (const std::exception&) {
    ui::Quietly([&] { flx1.SetSelectionMode(ui::SelectionMode::Free); });
  }
}

// Brings the LFK with the chosen number into view, one row below the top
// where the grid can scroll that far, and makes it the current row.
void KvAllXmls::cbxGoTo_Click() {
  ui::Quietly([&] { flx1.SetSelectionMode(ui::SelectionMode::ListBox); });
  int row = -1;
  ui::Quietly([&] { row = flx1.FindItem(cbxGoTo.Text(), -1, 0); });
  if (row < 1) return;
  ui::Quietly([&] { flx1.SetTopRow(std::max(1, row - 1)); });
  ui::Quietly([&] { flx1.SetRow(row); });
}

}  // namespace kovira
