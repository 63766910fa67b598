/*
 * Runs a window that lists fonts by language, shows a sample of each in a grid and leads from a
 * family to its styles. Loading calls RefreshFonts, which fills the languages, runs the family
 * pass, then the style pass for each family, and finally fits the style list. Picking a language
 * reads the coverage table and fills lFonts and the grid in the same order, so an index in one is
 * a row in the other. The hidden lwFonts1 supplies the family index that ties lwFonts2 entries to
 * their family.
 */
#include "fonttools/unicode_fonts_lister.h"

#include <algorithm>

#include "fonttools/font_coverage.h"
#include "fonttools/script_coverage.h"
#include "shared/busy_flag.h"
#include "shared/exception_report.h"
#include "ui/desktop.h"
#include "ui/form_setup.h"
#include "ui/screen_metrics.h"
#include "ui/services.h"
#include "ui/text_compare.h"
#include "ui/ui_error.h"
#include "ui/window_utilities.h"

namespace kovira::fonttools {

namespace {

constexpr int kClientWidth = 13455;
constexpr int kClientHeight = 4260;
constexpr int kStyleListWidth = 3135;
constexpr int kListEdgesTwips = 120;  // a list box's sunken edges and its rows' lead

}  // namespace

UnicodeFontsLister::UnicodeFontsLister() : Form(u"kvufl", u"Unicode Fonts Lister") {
  SetBorderStyle(ui::FormBorder::FixedSingle);
  SetHidesOnClose(true);
  // The frame is added so that the client area keeps the size the positions below are laid out
  // for.
  Move(0, 0, kClientWidth + FrameWidth(), kClientHeight + FrameHeight());
  ui::FontSpec bold;
  bold.bold = true;
  Label1_0.Move(120, 120, 1575, 255);
  lLang.Move(120, 360, 2415, 3300);
  Label1_1.Move(2640, 120, 4005, 255);
  lFonts.Move(2640, 360, 2580, 3270);
  fontGrid.Move(5220, 360, 4830, 3300);
  Label1_2.Move(9960, 105, 3375, 240);  // its count line is long: it starts a little left of its list
  lwFonts2.Move(10200, 360, kStyleListWidth, 3300);
  prbLoadUniFonts.Move(120, 3780, 13230, 375);
  lwFonts1.Move(120, 4320, 3135, 450);
  // The family pass copies this order into the coverage table, so entry i here is table row i + 1.
  lwFonts1.SetSorted(true);
  lwFonts1.SetVisible(false);
  for (ui::Label* label : {&Label1_0, &Label1_1, &Label1_2}) label->SetFont(bold);

  // Without a header row, font i of lFonts sits in grid row i, which lFonts_Click relies on.
  fontGrid.SetFixedRows(0);
  fontGrid.SetFixedCols(0);
  fontGrid.SetSelectionMode(ui::SelectionMode::ByRow);
  fontGrid.SetFocusRect(false);
  fontGrid.SetColWidthMin(150);
  fontGrid.SetColWidth(0, 2100);
  fontGrid.SetColWidth(1, 2640);  // a script's name in its own letters

  lLang.onClick.Connect([this] { ListFontsForLanguage(); });
  lFonts.onClick.Connect([this] { lFonts_Click(); });
  mnuRefresh.onClick.Connect([this] { RefreshFonts(); });
}

ui::Label& UnicodeFontsLister::Label1(int index) {
  switch (index) {
    case 0:
      return Label1_0;
    case 1:
      return Label1_1;
    case 2:
      return Label1_2;
    default:
      throw ui::UiError::OutOfRange("Label1", "index", index, 0, 2);
  }
}

void UnicodeFontsLister::OnLoad() {
  try {
    ui::SetupFormWithVersion(*this);
    RefreshFonts();
  } catch (...) {
    // RefreshFonts handles its own errors, so this mainly covers the form set-up; the pointer is
    // put back before the report.
    Service<ui::Desktop>::Get().SetWaitPointer(false);
    ReportCurrentException(u"ufl-load");
  }
}

std::vector<std::u16string> UnicodeFontsLister::GetLangsLocal() {
  return std::vector<std::u16string>(kLanguageNames.begin(), kLanguageNames.end());
}

void UnicodeFontsLister::FillLanguages() {
  try {
    lLang.Clear();
    for (const auto& name : GetLangsLocal()) lLang.AddItem(name);
    // Has to stay last: ListFontsForLanguage recognises this entry by its position and uses the
    // other indexes directly as table columns.
    lLang.AddItem(kAllLanguages);
  } catch (...) {
  }
}

// A second Refresh while the scan lets messages through would rebuild the lists
// under the running one: it is ignored until the scan ends.
void UnicodeFontsLister::RefreshFonts() {
  if (scanning_) return;
  BusyFlag busy(scanning_);
  try {
    ui::WaitPointer wait;
    FillLanguages();
    lwFonts1.Clear();
    lwFonts2.Clear();
    // The family pass must finish before stage 2, because the style pass takes each family's name
    // and index from lwFonts1.
    FontScanStage = 1;
    // An earlier family pass leaves the lower bound at 1, so it is lowered first to make 0 a value
    // within the range.
    prbLoadUniFonts.SetRange(0, std::max(prbLoadUniFonts.Max(), 0));
    prbLoadUniFonts.SetValue(0);
    BuildUnicodeFontsTable(*this, u"", 0);
    fontGrid.Clear();
    FontScanStage = 2;
    lLang.SetListIndex(0);
    // The position i is stored with each style found, so lwFonts1 must keep its order and content
    // after this loop for clicks to find the right styles.
    for (int i = 0; i < lwFonts1.ListCount(); ++i) BuildUnicodeFontsTable(*this, lwFonts1.List(i), i);
    Label1_2.SetCaption(u" Total fonts (incl. all styles) = " + ui::NumberText(lwFonts2.ListCount()));
    if (lwFonts2.ListCount() > 0) lwFonts2.SetListIndex(0);
    FitStyleList();
  } catch (...) {
    ReportCurrentException(u"ufl-process");
  }
}

// The style list shows its longest name whole beside its scroll bar (and is never
// narrower than designed); its count line, the progress bar under the lists and the
// window widen or narrow with it.
void UnicodeFontsLister::FitStyleList() {
  int widest = 0;
  for (int i = 0; i < lwFonts2.ListCount(); ++i) {
    widest = std::max(widest, ui::Platform().measurer->Measure(lwFonts2.List(i), lwFonts2.Font(), 0).width);
  }
  // The difference may be negative. If the longest name needs 3600 twips and the list is 3135
  // wide, everything grows by 465; if a later scan needs only 3000, the target is 3135 again and
  // everything shrinks by 465.
  const int grow = std::max(kStyleListWidth, widest + ui::ScrollBarSizeTwips() + kListEdgesTwips) - lwFonts2.Width();
  if (grow == 0) return;
  lwFonts2.SetWidth(lwFonts2.Width() + grow);
  Label1_2.SetWidth(Label1_2.Width() + grow);
  prbLoadUniFonts.SetWidth(prbLoadUniFonts.Width() + grow);
  SetWidth(Width() + grow);
}

void UnicodeFontsLister::ListFontsForLanguage() {
  try {
    const int selected = lLang.ListIndex();
    if (selected < 0) return;
    const ScriptCoverageTable& table = ScriptCoverage();
    lFonts.Clear();
    // The last entry merges all columns. A family that covers several languages is listed once, at
    // the place of the first column that contains it.
    if (selected == lLang.ListCount() - 1) {
      for (int column = 0; column < kLanguageCount; ++column) {
        for (const auto& name : table.GetFontsForLanguage(column)) {
          bool present = false;
          for (const auto& item : lFonts.Items()) present = present || item.text == name;
          if (!present) lFonts.AddItem(name);
        }
      }
      Label1_1.SetCaption(u"[Tamil...Assamese] Unicode fonts = " + ui::NumberText(lFonts.ListCount()));
    } else {
      for (const auto& name : table.GetFontsForLanguage(selected)) lFonts.AddItem(name);
      Label1_1.SetCaption(lLang.List(selected) + u" Unicode fonts = " + ui::NumberText(lFonts.ListCount()));
    }
    ShowFontsInGrid();
  } catch (...) {
    ReportCurrentException(u"llang-click");
  }
}

void UnicodeFontsLister::ShowFontsInGrid() {
  fontGrid.Clear();
  const int count = lFonts.ListCount();
  fontGrid.SetRows(count);
  // Leaves before count - 1 is used as the last row of a range, which would be -1 for an empty
  // list.
  if (count == 0) return;
  fontGrid.SetCellFontSize({0, 1, count - 1, 1}, 14);
  const ui::TextMeasurer& measurer = *ui::Platform().measurer;
  for (int i = 0; i < count; ++i) {
    const std::u16string& name = lFonts.List(i);
    fontGrid.SetTextMatrix(i, 0, name);
    fontGrid.SetCellFontSize({i, 0, i, 0}, 9);
    fontGrid.SetCellFontName({i, 1, i, 1}, name);
    // Measured only after the cell has its size and font name, since the row height comes from the
    // sample in that very font.
    const ui::TextExtent sample = measurer.Measure(kSampleText, fontGrid.CellFont(i, 1), 0);
    fontGrid.SetRowHeight(i, sample.height + 150);
    fontGrid.SetTextMatrix(i, 1, kSampleText);
  }
}

void UnicodeFontsLister::lFonts_Click() {
  const int row = lFonts.ListIndex();
  if (row < 0) return;
  try {
    fontGrid.SetRow(row);
    // Keeps the row above the chosen one in view: row 5 scrolls to row 4, while row 0 stays at the
    // top.
    fontGrid.SetTopRow(row >= 1 ? row - 1 : row);
  } catch (...) {
  }
  // A separate try, so that a failure to move the grid does not keep the style list from
  // following.
  try {
    const int family = ui::ListFindExact(lwFonts1, lFonts.List(row));
    for (int i = 0; i < lwFonts2.ListCount(); ++i) {
      // Stops at the first match, so the family's first listed style becomes the selected one.
      if (lwFonts2.ItemData(i) == family) {
        lwFonts2.SetListIndex(i);
        break;
      }
    }
  } catch (...) {
  }
}

}  // namespace kovira::fonttools
