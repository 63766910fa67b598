#pragma once
// UnicodeFontsLister, the Unicode fonts lister: which installed fonts cover each of thirteen
// Indian languages, with a Tamil sample line in each, and every installed style.
// Loading it scans the fonts; it then keeps its lists (and the coverage table) for
// the rest of the run: closing it only hides it until the program exits, and other
// windows load it hidden to read its family and style lists.
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/lists.h"
#include "ui/menu.h"

namespace kovira::fonttools {

class UnicodeFontsLister : public ui::Form {
 public:
  UnicodeFontsLister();

  // The Tamil sample drawn in every listed font.
  static constexpr char16_t kSampleText[] =
      u"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD \u0B8E\u0BB4\u0BC1\u0BA4\u0BCD\u0BA4\u0BC1";
  static constexpr char16_t kAllLanguages[] = u"All the above languages";

  ui::Label Label1_0{*this, u"Label1", u"Language", 0};
  ui::ListBox lLang{*this, u"lLang"};
  ui::Label Label1_1{*this, u"Label1", u"Unicode fonts in your system", 1};
  ui::ListBox lFonts{*this, u"lFonts"};
  ui::Grid fontGrid{*this, u"flxFonts", 0, 2};
  ui::Label Label1_2{*this, u"Label1", u"Total fonts in your system", 2};
  // Every style's full name; item data: the index of its family in lwFonts1.
  ui::ListBox lwFonts2{*this, u"lwFonts2"};
  ui::ProgressBar prbLoadUniFonts{*this, u"prbLoadUniFonts"};
  // Every family name once, sorted ignoring case; never shown.
  ui::ListBox lwFonts1{*this, u"lwFonts1"};
  ui::MenuItem mnuRefresh{*this, u"mnuRefresh", u"Refresh"};

  // 1 while the families are scanned, 2 during and after the style passes.
  int FontScanStage = 0;

  ui::Label& Label1(int index);

  // The whole scan: languages, families and their coverage, Tamil fonts, styles.
  void RefreshFonts();
  void FillLanguages();
  static std::vector<std::u16string> GetLangsLocal();
  // The click of lLang.
  void ListFontsForLanguage();
  void lFonts_Click();
  bool Scanning() const { return scanning_; }

 protected:
  void OnLoad() override;

 private:
  void ShowFontsInGrid();
  void FitStyleList();
  bool scanning_ = false;
};

}  // namespace kovira::fonttools
