/*
 * Checks the helpers for window text, topmost state, screen measures, font and size lists, combo
 * widths and menu items against fake platform services. The fixture installs fixed screen metrics,
 * a window service that records calls and a short font list, then sets up the twips conversion.
 * Tests change the fakes' fields, call a helper, and compare its result or what the fake recorded.
 * Controls built on the test form receive the lists and widths.
 */
#include <gtest/gtest.h>

#include <map>

#include "test_forms.h"
#include "ui/controls.h"
#include "ui/lists.h"
#include "ui/menu.h"
#include "ui/screen_metrics.h"
#include "ui/window_utilities.h"

namespace kovira::ui {
namespace {

using testing::TestForm;
using testing::UiTest;

// Takes the place of the window system: topmost requests are kept in call order, and window texts
// come from a map that a test fills.
class FakeWindows : public NullWindowService {
 public:
  std::map<WindowHandle, std::u16string> texts;
  std::vector<std::pair<WindowHandle, bool>> topMost;
  void SetTopMost(WindowHandle w, bool on) override { topMost.emplace_back(w, on); }
  std::optional<std::u16string> Text(WindowHandle w) const override {
    // Uses find, because indexing the map would add an entry and cannot be done in a const method.
    auto it = texts.find(w);
    if (it == texts.end()) return std::nullopt;
    return it->second;
  }
};

// Holds one name starting with @ and one of 39 characters, to show which names the fallback
// filters out and that it does not shorten them.
class FakeFonts : public FontEnumerator {
 public:
  std::vector<std::u16string> ScreenFontNames() const override {
    return {u"Arial", u"@MS Mincho", u"Latha", u"A font with a really long family name!!"};
  }
};

class WindowUtilities : public UiTest {
 protected:
  // The base call clears the platform, so the fakes must be installed after it, and the conversion
  // set up last so that it reads 15 from them. The services are passed as pointers to members, and
  // the base TearDown drops them before the fixture is destroyed.
  void SetUp() override {
    UiTest::SetUp();
    screen.twipsPerPixel = 15;
    SetPlatform({&screen, nullptr, &windows, &fonts, nullptr});
    InitTwipsPerPixel();
  }
  FixedScreenMetrics screen;
  FakeWindows windows;
  FakeFonts fonts;
  TestForm form;
};

TEST_F(WindowUtilities, DescribeWindowTextCutsTheTextOrSaysThereIsNone) {
  windows.texts[1234] = u"Hello World";
  windows.texts[77] = u"";
  // The start counts from 1: character 7 is the W, and five characters give World. Asking for 50
  // stops at the end of the text, and a space follows either way.
  EXPECT_EQ(DescribeWindowText(1234, 7, 5), u"1234 - World ");
  EXPECT_EQ(DescribeWindowText(1234, 7, 50), u"1234 - World ");
  EXPECT_EQ(DescribeWindowText(77, 1, 5), u"77 - No Text FOUND!");
  EXPECT_EQ(DescribeWindowText(5, 1, 5), u"5 - No Text FOUND!");
}

TEST_F(WindowUtilities, TopMostGoesToTheWindowService) {
  SetWindowTopMost(42);
  SetWindowNotTopMost(42);
  EXPECT_EQ(windows.topMost, (std::vector<std::pair<WindowHandle, bool>>{{42, true}, {42, false}}));
}

TEST_F(WindowUtilities, PixelsToTwipsUsesXOnlyForLowerCaseX) {
  // Gives the two axes different factors, 15 across and 12 down, so a mix-up would show. The
  // override is private but is still reached through the base class's virtual call.
  class Uneven : public FixedScreenMetrics {
    int TwipsPerPixelY() const override { return 12; }
  } uneven;
  SetPlatform({&uneven});
  // Run again so that the conversion takes its factors from the platform just installed.
  InitTwipsPerPixel();
  EXPECT_EQ(PixelsToTwips(10, u"x"), 150);
  // A capital X is not recognised as the horizontal axis and gets the vertical factor: 10 * 12 =
  // 120.
  EXPECT_EQ(PixelsToTwips(10, u"X"), 120);
  EXPECT_EQ(PixelsToTwips(10, u"y"), 120);
  EXPECT_EQ(TwipsPerPixelYValue(), 12);
}

TEST_F(WindowUtilities, ScreenMetricsInPixelsAndTwips) {
  // These fields change after the fixture has set up the conversion, so the helpers must read the
  // sizes when called. Twips are then pixels * 15, such as 17 * 15 = 255.
  screen.workAreaWidthPixels = 1366;
  screen.workAreaHeightPixels = 728;
  screen.framePixels = 8;
  EXPECT_EQ(WorkAreaWidthPixels(), 1366);
  EXPECT_EQ(WorkAreaHeightPixels(), 728);
  EXPECT_EQ(WorkAreaHeightTwips(), 728 * 15);
  EXPECT_EQ(ScrollBarSizePixels(), 17);
  EXPECT_EQ(ScrollBarSizeTwips(), 255);
  EXPECT_EQ(FrameWidthTwips(), 120);
}

TEST_F(WindowUtilities, FontListsTakeTheProgramsFontListCutTo31Characters) {
  ListBox allFonts(form, u"lAllFonts");
  allFonts.AddItem(u"Arial");
  allFonts.AddItem(u"0123456789012345678901234567890123456789");
  ListBox target(form, u"lstFonts");
  target.AddItem(u"stale");
  // The filling replaces the stale entry instead of adding to it, and the 40-character name is cut
  // to its first 31.
  FillListWithFonts(target, [&]() -> const ListBox& { return allFonts; });
  ASSERT_EQ(target.ListCount(), 2);
  EXPECT_EQ(target.List(1), u"0123456789012345678901234567890");
}

TEST_F(WindowUtilities, FontListsFallBackToTheScreenFontsWithoutAtFaces) {
  ComboBox target(form, u"cmbFonts");
  // The source of the list throws, and the helper must catch that and use the screen fonts: four
  // names less the one starting with @. The return type is written out because a body that only
  // throws would be deduced as void.
  FillComboWithFonts(target, []() -> const ListBox& { throw std::runtime_error("not loaded"); });
  ASSERT_EQ(target.ListCount(), 3);
  EXPECT_EQ(target.List(1), u"Latha");
  EXPECT_EQ(target.List(2), u"A font with a really long family name!!");  // not cut
}

TEST_F(WindowUtilities, SizesOneToSeventyTwo) {
  ListBox sizes(form, u"lstSizes");
  FillListWithSizes(sizes);
  ASSERT_EQ(sizes.ListCount(), 72);
  EXPECT_EQ(sizes.List(0), u"1");
  EXPECT_EQ(sizes.List(71), u"72");
}

TEST_F(WindowUtilities, WidenComboDropDownFitsTheLongestItemOnly) {
  ComboBox combo(form, u"cmbTopTools");
  EXPECT_NO_THROW(WidenComboDropDown(combo));  // no items: nothing to do
  EXPECT_EQ(combo.DroppedWidth(), 0);
  combo.AddItem(u"Tamil Fonts Converter");  // 21 characters of 6 pixels
  combo.AddItem(u"-");
  WidenComboDropDown(combo);
  // The longest item decides: 21 * 6 pixels of text plus 25 make 151.
  EXPECT_EQ(combo.DroppedWidth(), 21 * 6 + 25);
  // A list already wider than its items need is not narrowed.
  combo.SetDroppedWidth(400);
  WidenComboDropDown(combo);
  EXPECT_EQ(combo.DroppedWidth(), 400);
  combo.SetDroppedWidth(0);
  // The 151 pixels the items need do not fit this screen, so the width is held to 80.
  screen.screenWidthPixels = 100;
  WidenComboDropDown(combo);
  EXPECT_EQ(combo.DroppedWidth(), 80);
}

TEST_F(WindowUtilities, RightJustifyCountsTheShownMenuBarItems) {
  MenuItem file(form, u"mnuFile", u"File");
  MenuItem hidden(form, u"mnuHidden", u"Hidden");
  MenuItem sub(form, u"mnuSub", u"Sub", &file);
  MenuItem help(form, u"mnuHelp", u"Help");
  hidden.SetVisible(false);
  // Positions count from 0 over shown top-level items. The hidden item and the submenu item are
  // passed over, so 1 means Help; counting the hidden one would have picked that instead.
  RightJustifyMenuItem(form, 1);
  RightJustifyMenuItem(form, 9);  // ignored
  EXPECT_TRUE(help.RightJustified());
  EXPECT_FALSE(hidden.RightJustified());
  EXPECT_FALSE(sub.RightJustified());
}

TEST_F(WindowUtilities, ListHelpersThatDoNotTrapLetTheErrorThrough) {
  ListBox list(form, u"lst");
  ListAddStringW(list, u"first");
  // The value comes before the index. With one item in the list, index 0 works and index 1 throws.
  ListSetItemData(list, 7, 0);
  EXPECT_EQ(list.ItemData(0), 7);
  EXPECT_THROW(ListSetItemData(list, 7, 1), UiError);
  // Exact here means the whole text; upper and lower case still match.
  EXPECT_EQ(ListFindExact(list, u"FIRST"), 0);
}

}  // namespace
}  // namespace kovira::ui
