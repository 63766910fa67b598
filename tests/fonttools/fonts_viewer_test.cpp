/*
 * Drives the font viewer form through its controls and checks the listed text, the counts, the
 * clipboard and the message boxes against a fake set of fonts. FontsViewerTest registers four
 * fonts, Viewer shows the form, and Choose picks a font in the combo box, which makes the form
 * list that font's characters at once. Fonts have to be registered before the form opens, because
 * opening fills the combo box and lists its first entry. Checks build on the state left by earlier
 * clicks in the same test, so statement order matters. The last test exercises the text box and
 * combo box without the viewer.
 */
#include "fonttools/fonts_viewer.h"

#include <gtest/gtest.h>

#include "font_fakes.h"
#include "forms/font_families.h"
#include "shared/tools/tool_catalogue.h"
#include "ui/services.h"

namespace kovira::fonttools {
namespace {

using testing::FontToolsFixture;

// Hands back whatever names a test stores in it, so the form can be given a list that contains an
// '@' face.
class ScreenFonts final : public ui::FontEnumerator {
 public:
  std::vector<std::u16string> names;
  std::vector<std::u16string> ScreenFontNames() const override { return names; }
};

struct FontsViewerTest : ::testing::Test {
  FontToolsFixture fx;
  void SetUp() override {
    // A range is a first code point and a length: {0x21, 1} is '!' and {0x41, 2} is 'A' and 'B',
    // which gives Latha three characters.
    fx.fonts.Add(u"Latha", {{0x21, 1}, {0x41, 2}});
    fx.fonts.Add(u"Lohit Tamil", {{0x0B85, 3}});
    fx.fonts.Add(u"Euro", {{0x41, 1}, {0x20AC, 1}});
    // The empty range list makes a font that appears in the combo box but has nothing to show.
    fx.fonts.Add(u"Symbol", {});
  }
  FontsViewer& Viewer() {
    FontsViewer& viewer = ui::FormRuntime::Get().Instance<FontsViewer>();
    viewer.Show();
    return viewer;
  }
  // Selects through the list index, so the form's own change handling does the listing; callers
  // check the result straight after this returns.
  void Choose(FontsViewer& viewer, std::u16string_view font) {
    viewer.cmbFonts.SetListIndex(viewer.cmbFonts.FindExact(font));
  }
};

TEST_F(FontsViewerTest, OpeningListsTheFirstFont) {
  FontsViewer& viewer = Viewer();
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the rest of the caption open.
  EXPECT_EQ(viewer.Caption().rfind(u"Font Viewer | ", 0), 0u);
  ASSERT_EQ(viewer.cmbFonts.ListCount(), 4);
  EXPECT_EQ(viewer.cmbFonts.ListIndex(), 0);
  // Every character is followed by a space, including the last, so the three characters make six
  // code units.
  EXPECT_EQ(viewer.tChars.Text(), u"! A B ");
  EXPECT_EQ(viewer.tCount.Text(), u"3 Characters");
  EXPECT_EQ(viewer.tChars.Runs().back().format.fontName, u"Latha");
  EXPECT_EQ(viewer.LoadingChars, 0);
  EXPECT_NE(viewer.Text1.Text().find(u"Kovira+"), std::u16string::npos);
  EXPECT_TRUE(viewer.mnuOptionsNoVertical.Checked());
  EXPECT_TRUE(fx.boxes.shown.empty());
}

TEST_F(FontsViewerTest, LayoutsFollowTheCheckBoxesAndANewFontKeepsTheForm) {
  FontsViewer& viewer = Viewer();
  viewer.chbVertical.SetValue(1);
  // The vertical layout ends each character with a carriage return; with the numbers on, a tab and
  // the decimal code point come in between.
  EXPECT_EQ(viewer.tChars.Text(), u"!\rA\rB\r");
  viewer.chbAscii.SetValue(1);
  EXPECT_EQ(viewer.tChars.Text(), u"!\t33\rA\t65\rB\t66\r");
  Choose(viewer, u"Lohit Tamil");
  // Both check boxes are still on, so the new font is listed in the same layout. 0x0B85 is 2949,
  // and the range of three runs to 2951.
  EXPECT_EQ(viewer.tChars.Text(), u"\u0B85\t2949\r\u0B86\t2950\r\u0B87\t2951\r");
  viewer.chbVertical.SetValue(0);
  EXPECT_EQ(viewer.tChars.Text(), u"\u0B85 2949\t\t\u0B86 2950\t\t\u0B87 2951\t\t");
  viewer.chbAscii.SetValue(0);
  EXPECT_EQ(viewer.tChars.Text(), u"\u0B85 \u0B86 \u0B87 ");
}

TEST_F(FontsViewerTest, AFontWithoutCharactersShowsZeroIsReportedAndTheListStays) {
  fx.fonts.Add(u"Controls Only", {{0x00, 0x21}});  // U+0000..U+0020: nothing from U+0021 up
  fx.fonts.Add(u"No Record", {});
  fx.fonts.coverage.erase(u"No Record");  // the system gives no range record at all
  for (const char16_t* font : {u"Symbol", u"Controls Only", u"No Record"}) {
    SCOPED_TRACE(std::string(font, font + std::char_traits<char16_t>::length(font)));
    FontsViewer& viewer = Viewer();
    // Going back to Latha first gives each round the same starting text and a count of 3, so the
    // later 0 must come from the font under test.
    Choose(viewer, u"Latha");
    ASSERT_EQ(viewer.tCount.Text(), u"3 Characters");
    // Emptied here so that the size check below counts just the report for this one choice.
    fx.boxes.shown.clear();
    Choose(viewer, font);
    // The previous font's text stays in the box while the count drops to 0, so text and count
    // disagree on purpose after a failed listing.
    EXPECT_EQ(viewer.tChars.Text(), u"! A B ");
    EXPECT_EQ(viewer.tCount.Text(), u"0 Characters");
    EXPECT_EQ(viewer.LoadingChars, 0);
    EXPECT_FALSE(viewer.tInfo.Visible());
    EXPECT_TRUE(viewer.tChars.Visible());
    ASSERT_EQ(fx.boxes.shown.size(), 1u);
    EXPECT_NE(fx.boxes.shown[0].prompt.find(u"'GFM'"), std::u16string::npos);
  }
}

TEST_F(FontsViewerTest, SizeButtonsStepThroughTheSizes) {
  FontsViewer& viewer = Viewer();
  viewer.bplus(1).Click();
  EXPECT_EQ(viewer.tsize.Text(), u"22");
  EXPECT_EQ(viewer.tChars.Font().size, 22);
  EXPECT_EQ(viewer.tChars.Runs().back().format.fontSize, 22);
  viewer.tsize.SetText(u"6");
  viewer.bplus(0).Click();
  // Index 0 leaves a size of 6 as it is, while index 1 above moved to the next size, 22.
  EXPECT_EQ(viewer.tsize.Text(), u"6");
}

TEST_F(FontsViewerTest, CopyCopiesTheSelectionOrEverything) {
  FontsViewer& viewer = Viewer();
  // Nothing is selected yet, so the whole text is copied, with its trailing space.
  viewer.mnuCharacters.Click();
  EXPECT_EQ(fx.clipboard.Last(), u"! A B ");
  EXPECT_EQ(fx.boxes.shown.back().prompt, u"All characters copied to clipboard");
  // In "! A B " position 2 is the 'A': '!' is at 0 and a space at 1.
  viewer.tChars.SetSelStart(2);
  viewer.tChars.SetSelLength(1);
  viewer.mnuCharacters.Click();
  EXPECT_EQ(fx.clipboard.Last(), u"A");
  EXPECT_EQ(fx.boxes.shown.back().prompt, u"Selected characters copied to clipboard");
}

TEST_F(FontsViewerTest, SingleByteModeListsBytesAndRelistsNewFonts) {
  FontsViewer& viewer = Viewer();
  // Switched on beforehand so that the click below can be seen to clear it; the listing then comes
  // back without numbers.
  viewer.chbAscii.SetValue(1);
  viewer.mnuOptionsAsciiOnly.Click();
  EXPECT_TRUE(viewer.mnuOptionsAsciiOnly.Checked());
  EXPECT_EQ(viewer.chbAscii.Value(), 0);
  EXPECT_EQ(viewer.tChars.Text(), u"! A B ");
  Choose(viewer, u"Euro");
  EXPECT_TRUE(viewer.mnuOptionsAsciiOnly.Checked());
  EXPECT_EQ(viewer.tChars.Text(), u"A \u20AC ");
  viewer.chbAscii.SetValue(1);
  // In this mode the number beside a character is its byte, so the euro sign shows 128. With the
  // mode off it shows its code point, 0x20AC, which is 8364.
  EXPECT_EQ(viewer.tChars.Text(), u"A 65\t\t\u20AC 128\t\t");
  viewer.mnuOptionsAsciiOnly.Click();
  EXPECT_FALSE(viewer.mnuOptionsAsciiOnly.Checked());
  EXPECT_EQ(viewer.tChars.Text(), u"\tA 65\t\t\u20AC 8364\t\t");
}

TEST_F(FontsViewerTest, TheCaretDisplayDescribesTheCharacter) {
  FontsViewer& viewer = Viewer();
  Choose(viewer, u"Euro");
  viewer.tChars.UserSelected(3, 0);
  EXPECT_EQ(viewer.tDisp.Text(), u"8364 (\u20AC)\rU+20AC\r128 [\u20AC]");
  EXPECT_EQ(viewer.tDisp.Runs().back().format.fontName, u"Euro");
  EXPECT_EQ(viewer.tDisp.Runs().back().format.fontSize, 16);
  EXPECT_EQ(viewer.tDisp.Runs().back().start, 6);
  // Ignored while a font is being listed.
  viewer.LoadingChars = 1;
  // A caret at 1 stands behind the 'A', so the display would change if this move were handled.
  viewer.tChars.UserSelected(1, 0);
  EXPECT_EQ(viewer.tDisp.Text(), u"8364 (\u20AC)\rU+20AC\r128 [\u20AC]");
}

// Typed keys build up a prefix matched without regard to case: 'l' finds Latha, 'O' makes "lo" and
// finds Lohit Tamil, and 'x' matches nothing and keeps the selection.
TEST_F(FontsViewerTest, TypeAheadSelectsTheFirstMatchingFont) {
  FontsViewer& viewer = Viewer();
  struct Case {
    char16_t key;
    std::u16string font;
  } cases[] = {{u'l', u"Latha"}, {u'O', u"Lohit Tamil"}, {u'x', u"Lohit Tamil"}};
  viewer.cmbFonts.UserEditSelected(0, 5);  // the whole name selected: typing starts afresh
  for (const Case& c : cases) {
    char16_t key = c.key;
    viewer.cmbFonts.UserKeyPress(key);
    // A handled key is set to 0, which keeps the control from also inserting it.
    EXPECT_EQ(key, 0);
    EXPECT_EQ(viewer.CurrentFontName(), c.font);
    if (c.font == u"Lohit Tamil") {
      EXPECT_EQ(viewer.tChars.Text(), u"\u0B85 \u0B86 \u0B87 ");
    }
  }
  // The two matched letters stay in front of the edit selection; the rejected 'x' does not count.
  EXPECT_EQ(viewer.cmbFonts.EditSelStart(), 2);
  // Enter is not part of a name, so it must pass through unchanged.
  char16_t enter = u'\r';
  viewer.cmbFonts.UserKeyPress(enter);
  EXPECT_EQ(enter, u'\r');
}

TEST_F(FontsViewerTest, OptionsEditingVerticalFontsAndTheConverter) {
  ScreenFonts screen;
  screen.names = {u"Latha", u"@Latha", u"Tahoma"};
  ui::UiPlatform platform;
  platform.fonts = &screen;
  // Has to happen before the form opens, since the form reads the font names while loading.
  ui::SetPlatform(platform);
  FontsViewer& viewer = Viewer();
  EXPECT_TRUE(viewer.tChars.Locked());
  viewer.mnuOptionsEditableArea.Click();
  EXPECT_FALSE(viewer.tChars.Locked());
  viewer.mnuOptionsNoVertical.Click();
  // Clearing the option refills the list, and the '@' face now takes its place after Latha.
  EXPECT_EQ(viewer.cmbFonts.ListCount(), 3);
  EXPECT_EQ(viewer.cmbFonts.List(1), u"@Latha");
  viewer.mnuOptionsNoVertical.Click();
  EXPECT_EQ(viewer.cmbFonts.ListCount(), 3);
  // The platform holds a pointer to the local enumerator, so it is replaced before that object
  // goes out of scope.
  ui::SetPlatform({});

  bool converterShown = false;
  tools::Tools().Register(tools::kFontsConverter, [&] { converterShown = true; });
  viewer.mnuToolsFontConverter.Click();
  EXPECT_TRUE(converterShown);
  // The registered callback refers to a local variable and must not stay in the shared registry
  // after the test.
  tools::Tools().Unregister(tools::kFontsConverter.number);
}

}  // namespace
}  // namespace kovira::fonttools

namespace kovira::fonttools {
namespace {

// The control-model additions the viewer relies on.
TEST(ViewerControls, CaretMovesAndEditLineSelectionsAreReportedAndClamped) {
  ui::Form form(u"f", u"f");
  ui::RichTextBox box(form, u"box");
  box.SetText(u"abc");
  int changes = 0;
  // Connected after the text is set, so the counter sees just the three calls below.
  box.onSelChange.Connect([&] { ++changes; });
  box.UserSelected(1, 0);
  box.UserSelected(1, 0);  // no move: no event
  box.UserSelected(9, 4);  // clamped to the text
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(box.SelStart(), 3);
  EXPECT_EQ(box.SelLength(), 0);

  ui::ComboBox combo(form, u"combo", ui::ComboStyle::Simple);
  combo.AddItem(u"Latha");
  combo.SetListIndex(0);
  // "Latha" has five letters, so from position 2 the requested length 10 is cut to 3.
  combo.SetEditSelection(2, 10);
  EXPECT_EQ(combo.EditSelStart(), 2);
  EXPECT_EQ(combo.EditSelLength(), 3);
  // A negative start becomes 0 and the length of 2 is kept.
  combo.UserEditSelected(-1, 2);
  EXPECT_EQ(combo.EditSelStart(), 0);
  EXPECT_EQ(combo.EditSelLength(), 2);
}

}  // namespace
}  // namespace kovira::fonttools
