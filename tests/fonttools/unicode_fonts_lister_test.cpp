/*
 * Runs the form that scans installed fonts, lists their families and styles, and shows which fonts
 * cover a chosen language. The fixture fills a fake font system, and the first call to Lister
 * loads the form, which performs the whole scan before returning. Fonts and families must
 * therefore be set up before that call, or picked up later by a refresh. Choosing a language fills
 * the font list and the sample grid, and choosing a font there moves the grid row and the style
 * selection.
 */
#include "fonttools/unicode_fonts_lister.h"

#include <gtest/gtest.h>

#include "fonttools/script_coverage.h"
#include "font_fakes.h"
#include "ui/screen_metrics.h"
#include "ui/services.h"

namespace kovira::fonttools {
namespace {

using testing::FontToolsFixture;

// A first code point and a length. The three Indic ranges are well above the ten glyphs a font
// must exceed to be listed for a language.
constexpr GlyphRange kTamil{0x0B82, 72};
constexpr GlyphRange kDevanagari{0x0901, 80};
constexpr GlyphRange kBengali{0x0981, 60};
constexpr GlyphRange kLatin{0x0020, 95};

struct UnicodeFontsListerTest : ::testing::Test {
  FontToolsFixture fx;
  // At 38 characters it is longer than the 31 the coverage table keeps. The cut falls after
  // "Extended", so the short form ends in a space.
  const std::u16string longName = u"Lohit Tamil Classical Extended Edition";
  void SetUp() override {
    fx.fonts.Add(u"Samyak Tamil", {kLatin, kTamil});
    fx.fonts.Add(u"Lohit Devanagari", {kDevanagari}, {u"Lohit Devanagari", u"Lohit Devanagari Bold"});
    // Eleven Tamil code points are just enough, so this font counts as Tamil as well as Bengali.
    fx.fonts.Add(u"Akaash", {kBengali, {0x0B85, 11}});
    fx.fonts.Add(u"Tahoma", {kLatin}, {u"Tahoma", u"Tahoma Bold"});
    fx.fonts.Add(longName, {kTamil});
    // The same family in another character set, another spelling, and a vertical face.
    fx.fonts.families.push_back({u"TAHOMA", u"TAHOMA"});
    fx.fonts.families.push_back({u"@Samyak Tamil", u"@Samyak Tamil"});
    fx.fonts.styles[u"Samyak Tamil"].push_back({u"@Samyak Tamil", u"@Samyak Tamil"});
  }
  // Loads the form without showing it, which is why the tests can read filled lists straight away.
  UnicodeFontsLister& Lister() { return ui::TheForm<UnicodeFontsLister>(); }
  // Copies the item texts in list order, so comparisons also check the sorting.
  std::vector<std::u16string> Items(const ui::ListBox& list) {
    std::vector<std::u16string> out;
    for (const auto& item : list.Items()) out.push_back(item.text);
    return out;
  }
};

TEST_F(UnicodeFontsListerTest, LoadingScansFamiliesStylesAndListsTheTamilFonts) {
  UnicodeFontsLister& lister = Lister();
  EXPECT_FALSE(lister.Visible());
  EXPECT_EQ(lister.Caption().rfind(u"Unicode Fonts Lister | ", 0), 0u);
  EXPECT_EQ(Items(lister.lwFonts1),
            (std::vector<std::u16string>{u"Akaash", u"Lohit Devanagari", longName, u"Samyak Tamil", u"Tahoma"}));
  EXPECT_EQ(Items(lister.lwFonts2),
            (std::vector<std::u16string>{u"Akaash", u"Lohit Devanagari", u"Lohit Devanagari Bold", longName,
                                         u"Samyak Tamil", u"Tahoma", u"Tahoma Bold"}));
  // Every style row carries the index of its family in lwFonts1: rows 1 and 2 are the two Lohit
  // Devanagari styles and both hold 1.
  const std::vector<std::int32_t> families = {0, 1, 1, 2, 3, 4, 4};
  for (int i = 0; i < lister.lwFonts2.ListCount(); ++i) EXPECT_EQ(lister.lwFonts2.ItemData(i), families[i]) << i;
  EXPECT_EQ(lister.lwFonts2.ListIndex(), 0);
  EXPECT_EQ(lister.Label1(2).Caption(), u" Total fonts (incl. all styles) = 7");
  EXPECT_EQ(lister.FontScanStage, 2);
  // The style list shows its longest name whole beside its scroll bar, wider than
  // designed, and the window keeps its margin beside it.
  const int longest = ui::Platform().measurer->Measure(longName, lister.lwFonts2.Font(), 0).width;
  EXPECT_GT(lister.lwFonts2.Width(), longest + ui::ScrollBarSizeTwips());
  EXPECT_GT(lister.lwFonts2.Width(), 3135);
  EXPECT_EQ(lister.ClientWidth() - (lister.lwFonts2.Left() + lister.lwFonts2.Width()), 120);
  EXPECT_EQ(lister.prbLoadUniFonts.Left() + lister.prbLoadUniFonts.Width() + 105, lister.ClientWidth());

  // Thirteen languages and a last entry that combines them.
  ASSERT_EQ(lister.lLang.ListCount(), 14);
  EXPECT_EQ(lister.lLang.List(13), u"All the above languages");
  EXPECT_EQ(lister.lLang.ListIndex(), 0);
  // This list takes its names from the coverage table, so the long one is cut here although the
  // family and style lists show it whole.
  EXPECT_EQ(Items(lister.lFonts), (std::vector<std::u16string>{u"Akaash", longName.substr(0, 31), u"Samyak Tamil"}));
  EXPECT_EQ(lister.Label1(1).Caption(), u"Tamil Unicode fonts = 3");
  ASSERT_EQ(lister.fontGrid.Rows(), 3);
  EXPECT_EQ(lister.fontGrid.TextMatrix(2, 0), u"Samyak Tamil");
  EXPECT_EQ(lister.fontGrid.TextMatrix(2, 1), UnicodeFontsLister::kSampleText);
  // The sample cell is set in the listed font itself at a larger size, while the name beside it
  // stays at 9 so that it remains readable.
  EXPECT_EQ(lister.fontGrid.CellFont(2, 1).name, u"Samyak Tamil");
  EXPECT_EQ(lister.fontGrid.CellFont(2, 1).size, 14);
  EXPECT_EQ(lister.fontGrid.CellFont(2, 0).size, 9);
  EXPECT_GT(lister.fontGrid.RowHeight(2), 150);

  // Every family measured once, the long one by its cut name; the pointer back to normal.
  EXPECT_EQ(fx.fonts.rangeRequests.size(), 5u);
  // Requests follow the sorted family order, so index 1 is the second family.
  EXPECT_EQ(fx.fonts.rangeRequests[1], u"Lohit Devanagari");
  // One switch to busy and one back: a second entry pair would mean the scan had run twice or
  // nested.
  EXPECT_EQ(fx.desktop.pointer, (std::vector<bool>{true, false}));
  EXPECT_GE(fx.pumps, 5);
  EXPECT_EQ(lister.prbLoadUniFonts.Max(), 5);
  EXPECT_TRUE(fx.boxes.shown.empty());
}

// Indexes 1, 2 and 7 share the Devanagari count and 12 repeats the Bengali one. The combined entry
// goes language by language, so the three Tamil fonts come first, and Akaash is listed once
// although it qualifies more than once.
TEST_F(UnicodeFontsListerTest, LanguageChoicesListTheirFonts) {
  UnicodeFontsLister& lister = Lister();
  struct Case {
    int index;
    std::vector<std::u16string> fonts;
    std::u16string label;
  } cases[] = {
      {1, {u"Lohit Devanagari"}, u"Hindi Unicode fonts = 1"},
      {2, {u"Lohit Devanagari"}, u"Sanskrit Unicode fonts = 1"},
      {7, {u"Lohit Devanagari"}, u"Konkani Unicode fonts = 1"},
      {12, {u"Akaash"}, u"Assamese Unicode fonts = 1"},
      {3, {}, u"Telugu Unicode fonts = 0"},
      {13,
       {u"Akaash", longName.substr(0, 31), u"Samyak Tamil", u"Lohit Devanagari"},
       u"[Tamil...Assamese] Unicode fonts = 4"},
  };
  for (const Case& c : cases) {
    lister.lLang.SetListIndex(c.index);
    EXPECT_EQ(Items(lister.lFonts), c.fonts) << c.index;
    EXPECT_EQ(lister.Label1(1).Caption(), c.label);
    EXPECT_EQ(lister.fontGrid.Rows(), static_cast<int>(c.fonts.size()));
  }
  EXPECT_TRUE(fx.boxes.shown.empty());
}

TEST_F(UnicodeFontsListerTest, ClickingAFontScrollsTheGridAndSelectsItsFirstStyle) {
  UnicodeFontsLister& lister = Lister();
  lister.lLang.SetListIndex(13);
  lister.fontGrid.SetHeight(400);  // room for about one row: scrolling shows
  lister.lFonts.SetListIndex(3);   // Lohit Devanagari
  // The grid has one row per listed font in the same order, so the list index is also the row
  // number.
  EXPECT_EQ(lister.fontGrid.Row(), 3);
  EXPECT_EQ(lister.lwFonts2.List(lister.lwFonts2.ListIndex()), u"Lohit Devanagari");
  lister.lFonts.SetListIndex(0);
  EXPECT_EQ(lister.fontGrid.TopRow(), 0);
  EXPECT_EQ(lister.lwFonts2.List(lister.lwFonts2.ListIndex()), u"Akaash");
  // The cut name is not a family of lwFonts1: the style selection stays.
  lister.lFonts.SetListIndex(1);
  EXPECT_EQ(lister.lwFonts2.List(lister.lwFonts2.ListIndex()), u"Akaash");
  EXPECT_EQ(lister.fontGrid.Row(), 1);
}

TEST_F(UnicodeFontsListerTest, ClosingHidesUntilTheProgramExits) {
  UnicodeFontsLister& lister = Lister();
  lister.Show();
  // A close request from the window hides the form but keeps it loaded, and with it the scan
  // results.
  lister.PeerCloseRequested();
  EXPECT_TRUE(lister.Loaded());
  EXPECT_FALSE(lister.Visible());
  // The number of range requests serves as a scan counter: if it stays the same, showing the form
  // again did not measure any font.
  const auto requests = fx.fonts.rangeRequests.size();
  lister.Show();  // no second scan
  EXPECT_EQ(fx.fonts.rangeRequests.size(), requests);
  EXPECT_EQ(lister.lwFonts2.ListCount(), 7);
  // While the program is exiting, unloading goes through. The flag belongs to the shared runtime,
  // so it is put back for later tests.
  ui::FormRuntime::Get().SetExiting(true);
  EXPECT_TRUE(lister.Unload());
  ui::FormRuntime::Get().SetExiting(false);
}

TEST_F(UnicodeFontsListerTest, RefreshDuringTheScanIsIgnoredAndRefreshRescans) {
  UnicodeFontsLister& lister = Lister();
  int nested = 0;
  // Installed after the form has loaded, so it acts during the refresh below and not during the
  // first scan.
  fx.onPump = [&] {
    // Just the first pump starts a nested refresh; the counter would stop a runaway recursion if
    // the form did not ignore it.
    if (nested++ == 0) lister.RefreshFonts();
  };
  fx.fonts.Add(u"Vijaya", {kTamil});
  lister.mnuRefresh.Click();
  // The hook refers to local variables, so it is removed before they go away.
  fx.onPump = nullptr;
  // The font added after loading makes six families; a nested scan that was not ignored could list
  // them twice.
  EXPECT_EQ(lister.lwFonts1.ListCount(), 6);
  EXPECT_EQ(lister.Label1(1).Caption(), u"Tamil Unicode fonts = 4");
  EXPECT_FALSE(lister.Scanning());
}

TEST_F(UnicodeFontsListerTest, NoFontsGivesEmptyListsWithoutAReport) {
  // Emptied before the form loads, because loading is what reads the families.
  fx.fonts.families.clear();
  UnicodeFontsLister& lister = Lister();
  EXPECT_EQ(lister.lwFonts1.ListCount(), 0);
  EXPECT_EQ(lister.lFonts.ListCount(), 0);
  EXPECT_EQ(lister.Label1(1).Caption(), u"Tamil Unicode fonts = 0");
  EXPECT_EQ(lister.Label1(2).Caption(), u" Total fonts (incl. all styles) = 0");
  EXPECT_TRUE(fx.boxes.shown.empty());
}

}  // namespace
}  // namespace kovira::fonttools
