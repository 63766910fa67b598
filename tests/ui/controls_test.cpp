/*
 * Pins down how controls behave when code changes them and when the user does: which changes run a
 * handler, which indexes and values are refused, and what state a refusal leaves behind. Tests
 * build controls on the fixture's form, connect handlers that count or record, drive the setters
 * and the User calls, then compare the counts and the state. The status bar tests install a text
 * measurer with simple arithmetic, so that widths and line counts can be worked out by hand. The
 * last tests follow how a frame's position and visibility reach the controls inside it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "shared/utf.h"
#include "test_forms.h"
#include "ui/controls.h"
#include "ui/lists.h"
#include "ui/screen_metrics.h"
#include "ui/window_utilities.h"

namespace kovira::ui {
namespace {

using testing::TestForm;
using testing::UiTest;

class Controls : public UiTest {
 protected:
  TestForm form;
};

TEST_F(Controls, CheckBoxValueSetByCodeRunsClickOnlyWhenItChanges) {
  CheckBox box(form, u"chbTest");
  int clicks = 0;
  box.onClick.Connect([&] { ++clicks; });
  box.SetValue(1);
  // Setting the value it already has runs no click, so three calls give two clicks.
  box.SetValue(1);
  box.SetValue(0);
  EXPECT_EQ(clicks, 2);
}

TEST_F(Controls, CheckBoxUserClickTogglesGreyedToClear) {
  CheckBox box(form, u"chbTest");
  // Grey counts as set for a user's click: the first click clears the box and the next one ticks
  // it.
  box.SetValue(CheckBox::kGrayed);
  box.UserClick();
  EXPECT_EQ(box.Value(), CheckBox::kUnchecked);
  box.UserClick();
  EXPECT_EQ(box.Value(), CheckBox::kChecked);
}

TEST_F(Controls, CheckBoxRejectsBadValueAndKeepsItsState) {
  CheckBox box(form, u"chbTest");
  box.SetValue(1);
  // The bad value must be refused before anything is stored, so the box still reads 1 afterwards.
  EXPECT_THROW(box.SetValue(3), UiError);
  EXPECT_EQ(box.Value(), 1);
}

TEST_F(Controls, SetCheckSilentlyLetsTheHandlerSeeTheIgnoreTag) {
  CheckBox box(form, u"chbTest");
  int acted = 0;
  int ignored = 0;
  // The helper does not suppress the click. It sets the tag to "ignore" while the value changes,
  // and a handler has to test the tag itself to skip its work.
  box.onClick.Connect([&] { box.Tag() == u"ignore" ? ++ignored : ++acted; });
  SetCheckSilently(box, 1);
  EXPECT_EQ(box.Value(), 1);
  EXPECT_EQ(acted, 0);
  EXPECT_EQ(ignored, 1);
  EXPECT_EQ(box.Tag(), u"");
  box.UserClick();
  EXPECT_EQ(acted, 1);
}

TEST_F(Controls, SetCheckSilentlyClearsTheTagWhenTheHandlerFails) {
  CheckBox box(form, u"chbTest");
  box.onClick.Connect([] { throw std::runtime_error("handler failed"); });
  // The tag has to be cleared on the way out of an exception too. If "ignore" were left behind, a
  // handler that tests it would skip the user's later clicks.
  EXPECT_THROW(SetCheckSilently(box, 1), std::runtime_error);
  EXPECT_EQ(box.Tag(), u"");
}

TEST_F(Controls, OptionButtonsOfAGroupExcludeEachOther) {
  // The group is declared before its buttons, so it is destroyed after them and outlives the
  // buttons that were given it.
  OptionGroup group;
  OptionButton one(form, u"opt", group, u"One", 1);
  OptionButton two(form, u"opt", group, u"Two", 2);
  std::vector<int> clicks;
  one.onClick.Connect([&] { clicks.push_back(1); });
  two.onClick.Connect([&] { clicks.push_back(2); });
  one.SetValue(true);
  two.UserClick();
  two.SetValue(true);  // already on: no click
  EXPECT_FALSE(one.Value());
  EXPECT_TRUE(two.Value());
  EXPECT_EQ(group.Selected(), &two);
  // Switching the second button on switches the first off without a click for the first, so the
  // record holds one entry for each button switched on.
  EXPECT_EQ(clicks, (std::vector<int>{1, 2}));
}

// One way of selecting an item: "silently" picks the helper functions over SetListIndex, and
// expectedClicks is the count for one control, not for the list and the combo together.
struct ListIndexCase {
  const char* name;
  bool silently;
  int index;
  int expectedClicks;
};

class ListIndexSemantics : public Controls, public ::testing::WithParamInterface<ListIndexCase> {};

TEST_P(ListIndexSemantics, OnlyCodeThatSetsListIndexRunsTheClick) {
  ListBox list(form, u"lbx");
  for (auto t : {u"a", u"b", u"c"}) list.AddItem(t);
  ComboBox combo(form, u"cbx");
  for (auto t : {u"a", u"b", u"c"}) combo.AddItem(t);
  int clicks = 0;
  list.onClick.Connect([&] { ++clicks; });
  combo.onClick.Connect([&] { ++clicks; });
  const auto& p = GetParam();
  if (p.silently) {
    ListBoxSetCurSel(list, p.index);
    ComboBoxSetCurSel(combo, p.index);
  } else {
    list.SetListIndex(p.index);
    combo.SetListIndex(p.index);
  }
  EXPECT_EQ(list.ListIndex(), p.index);
  EXPECT_EQ(combo.ListIndex(), p.index);
  // The combo's text follows the selection even when no click runs, and is empty at -1, where List
  // must not be asked for an item.
  EXPECT_EQ(combo.Text(), p.index >= 0 ? combo.List(p.index) : u"");
  // The list and the combo share one counter, hence twice the expected count.
  EXPECT_EQ(clicks, 2 * p.expectedClicks);
}

// New lists start at -1, so setting -1 by code changes nothing and runs no click. The case names
// become part of the test names and must therefore differ from each other.
INSTANTIATE_TEST_SUITE_P(Cases, ListIndexSemantics,
                         ::testing::Values(ListIndexCase{"ByCode", false, 1, 1}, ListIndexCase{"Silently", true, 2, 0},
                                           ListIndexCase{"SilentlyCleared", true, -1, 0},
                                           ListIndexCase{"ByCodeUnchanged", false, -1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Controls, ABadListIndexGivesTheSameErrorEveryTimeAndKeepsTheSelection) {
  ListBox list(form, u"lbx");
  list.AddItem(u"only");
  list.SetListIndex(0);
  std::string first, second;
  try {
    list.SetListIndex(5);
  } catch (const UiError& e) {
    first = e.what();
  }
  // The same call is made again to show that the first refusal left nothing changed: the message,
  // with its range, must come out identical. With one item the valid range is -1..0, where -1
  // means no selection.
  try {
    list.SetListIndex(5);
  } catch (const UiError& e) {
    second = e.what();
  }
  EXPECT_EQ(first, "ListIndex: index 5 is out of range (valid: -1..0)");
  EXPECT_EQ(first, second);
  EXPECT_EQ(list.ListIndex(), 0);
}

TEST_F(Controls, SilentSelectionHelpersIgnoreOrReportBadIndexes) {
  ComboBox combo(form, u"cbx");
  combo.AddItem(u"x");
  combo.SelectSilently(0);
  // With one item, index 9 is out of range. Unlike SetListIndex, both helpers leave the selection
  // at 0 and throw nothing.
  ComboSelectIndex(combo, 9);
  ComboBoxSetCurSel(combo, 9);
  EXPECT_EQ(combo.ListIndex(), 0);
}

TEST_F(Controls, SortedListKeepsItsItemsInOrderIgnoringCase) {
  ListBox list(form, u"lwFonts1");
  list.SetSorted(true);
  for (auto t : {u"Verdana", u"arial", u"Tahoma", u"Arial Black", u"courier"}) list.AddItem(t);
  std::vector<std::u16string> items;
  for (int i = 0; i < list.ListCount(); ++i) items.push_back(list.List(i));
  // Compared by character code, the capitals would come first and "arial" would follow "Verdana".
  // Ignoring case puts "arial" before "Arial Black", because the shorter text is the start of the
  // longer.
  EXPECT_EQ(items, (std::vector<std::u16string>{u"arial", u"Arial Black", u"courier", u"Tahoma", u"Verdana"}));
}

TEST_F(Controls, ListSearchesIgnoreCaseAndFindTheFirstMatch) {
  ComboBox combo(form, u"cbx");
  for (auto t : {u"Tamil", u"Telugu", u"tamil", u"Hindi"}) combo.AddItem(t);
  EXPECT_EQ(ComboFindExact(combo, u"TAMIL"), 0);
  EXPECT_EQ(ComboFindPrefix(combo, u"te"), 1);
  // An exact search wants the whole text, so "Tam" does not find "Tamil".
  EXPECT_EQ(ComboFindExact(combo, u"Tam"), -1);
  EXPECT_EQ(combo.FindExact(u"tamil", 0), 2);  // searching on after item 0
}

TEST_F(Controls, RemovingTheSelectedItemClearsTheSelection) {
  ListBox list(form, u"lbx");
  for (auto t : {u"a", u"b", u"c"}) list.AddItem(t);
  list.SetListIndex(2);
  list.RemoveItem(0);
  // The selection stays with its item, not its index: "c" moves from 2 to 1 when "a" is removed.
  // Removing "c" itself then leaves nothing selected.
  EXPECT_EQ(list.ListIndex(), 1);
  list.RemoveItem(1);
  EXPECT_EQ(list.ListIndex(), -1);
}

TEST_F(Controls, CheckListTickByCodeRunsTheItemCheckHandler) {
  ListBox options(form, u"lbxOptions");
  options.SetCheckBoxes(true);
  for (auto t : {u"Follow the Typing", u"Always on Top"}) options.AddItem(t);
  std::vector<int> checked;
  options.onItemCheck.Connect([&](int i) { checked.push_back(i); });
  options.SetChecked(1, true);
  // The item is already ticked, so this call adds nothing to the record.
  options.SetChecked(1, true);
  options.UserToggleCheck(0);
  EXPECT_EQ(checked, (std::vector<int>{1, 0}));
  EXPECT_TRUE(options.Checked(0));
}

TEST_F(Controls, TabSelectionByCodeRunsTheClick) {
  TabStrip tabs(form, u"Mirlan1");
  tabs.AddTab(u"LFKs");
  tabs.AddTab(u"Mappings");
  int clicks = 0;
  tabs.onClick.Connect([&] { ++clicks; });
  // The first tab added is selected without being asked for.
  EXPECT_EQ(tabs.SelectedIndex(), 0);
  tabs.SetSelectedIndex(1);
  EXPECT_THROW(tabs.SetSelectedIndex(2), UiError);
  EXPECT_EQ(tabs.SelectedIndex(), 1);
  // One click for the move to tab 1; the refused index 2 runs none.
  EXPECT_EQ(clicks, 1);
}

// The built-in themes have names of their own; each but the system's look sets its
// tabs apart from the selected one and its text from its face.
TEST_F(Controls, TabThemesAreTakenByName) {
  TabStrip tabs(form, u"Mirlan1");
  const auto& themes = tabs.Themes();
  ASSERT_FALSE(themes.empty());
  EXPECT_EQ(themes.front().name, u"Default");
  EXPECT_TRUE(themes.front().systemLook);
  for (std::size_t i = 1; i < themes.size(); ++i) {
    const TabTheme& theme = themes[i];
    EXPECT_FALSE(theme.systemLook) << Utf16ToUtf8(theme.name);
    EXPECT_NE(theme.face, theme.selectedFace) << Utf16ToUtf8(theme.name);
    EXPECT_NE(theme.text, theme.face) << Utf16ToUtf8(theme.name);
    EXPECT_NE(theme.selectedText, theme.selectedFace) << Utf16ToUtf8(theme.name);
    // Compares each name with those before it, which covers every pair once. SetTheme looks a
    // theme up by name, so two themes of one name could not be told apart.
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(themes[j].name, theme.name);
  }
  tabs.SetTheme(themes[1].name);
  EXPECT_EQ(tabs.Theme(), themes[1].name);
  EXPECT_FALSE(tabs.CurrentTheme().systemLook);
  // An unknown name is refused and the theme in use stays.
  EXPECT_THROW(tabs.SetTheme(u"No Such Theme"), UiError);
  EXPECT_EQ(tabs.Theme(), themes[1].name);
  tabs.SetTheme(u"Default");
  EXPECT_TRUE(tabs.CurrentTheme().systemLook);
}

TEST_F(Controls, ProgressBarValueMustLieInItsRange) {
  ProgressBar bar(form, u"prb");
  bar.SetRange(0, 10);
  // The upper bound belongs to the range: 10 is taken and 11 refused.
  bar.SetValue(10);
  EXPECT_THROW(bar.SetValue(11), UiError);
  EXPECT_EQ(bar.Value(), 10);
}

TEST_F(Controls, TextSelectionReplacesAndMovesTheCaret) {
  TextBox text(form, u"txt");
  int changes = 0;
  text.onChange.Connect([&] { ++changes; });
  text.SetText(u"abcdef");
  text.SetSelStart(2);
  text.SetSelLength(2);
  EXPECT_EQ(text.SelText(), u"cd");
  text.SetSelText(u"XYZ");
  EXPECT_EQ(text.Text(), u"abXYZef");
  // The caret lands after the inserted text: start 2 plus three characters is 5.
  EXPECT_EQ(text.SelStart(), 5);
  // Only two characters, "ef", follow the caret at 5, so a length of 3 would run past the end.
  EXPECT_THROW(text.SetSelLength(3), UiError);
  // SetText and SetSelText count as one change each; moving the selection is no change.
  EXPECT_EQ(changes, 2);
}

TEST_F(Controls, RichTextKeepsThePlainTextOfItsRtf) {
  RichTextBox rich(form, u"rtb");
  rich.SetRtf(
      R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}{\colortbl;\red255\green0\blue0;}\f0 Hello \b world\b0\par caf\'e9 \u2949?x})");
  EXPECT_EQ(rich.Text(), u"Hello world\r\ncaf\u00e9 \u0b85x");
  EXPECT_EQ(rich.Find(u"world"), 6);
  // The only match starts at 6, before the starting point of this search.
  EXPECT_EQ(rich.Find(u"world", 7), -1);
}

TEST_F(Controls, RichTextReadsTheParametersOfItsControlWords) {
  // In the first case, -3913 + 65536 = 61623, which is 0xF0B7.
  const std::pair<std::string_view, std::u16string_view> cases[] = {
      {R"({\rtf1 a\u-3913?b})", u"a\uF0B7b"},              // negative: the code unit's two's complement
      {R"({\rtf1\uc2 a\u2949xyb})", u"a\u0B85b"},          // \ucN: N characters after \u are passed over
      {R"({\rtf1 a\u+2949?b})", u"a+2949?b"},              // no "+" before a parameter
      {R"({\rtf1 a\b-x})", u"ax"},                         // a hyphen alone ends the word
      {R"({\rtf1 a\u1234567890123456789012?b})", u"a?b"},  // too long: no parameter, and no text
  };
  for (const auto& [rtf, text] : cases) EXPECT_EQ(PlainTextOfRtf(rtf), text) << rtf;
}

TEST_F(Controls, RichTextFontAtTheSelectionFollowsTheLastFormat) {
  RichTextBox rich(form, u"rtbAssist");
  rich.SetText(u"\u0B85");
  rich.SetSelStart(0);
  rich.SetSelLength(1);
  CharFormat f;
  f.fontName = u"Nirmala UI";
  rich.ApplySelFormat(f);
  EXPECT_EQ(rich.SelFontName(), u"Nirmala UI");
}

TEST_F(Controls, RichTextAlignmentIsKeptForTheSelectedParagraphs) {
  RichTextBox rich(form, u"rtbPresentHotkey");
  rich.SetText(u"Present hotkey\r\nCtrl+Alt+K");
  rich.SetSelStart(0);
  rich.SetSelLength(static_cast<int>(rich.Text().size()));
  rich.SetSelAlignment(TextAlign::Center);
  ASSERT_EQ(rich.Runs().size(), 1u);
  EXPECT_EQ(rich.Runs()[0].alignment, TextAlign::Center);
  EXPECT_EQ(rich.Runs()[0].start, 0);
  // Both paragraphs and the break between them form one run: 14 + 2 + 10 = 26.
  EXPECT_EQ(rich.Runs()[0].length, 26);
  EXPECT_FALSE(rich.Runs()[0].format.bold);  // it formats no character
}

TEST_F(Controls, StatusPanelsAreCheckedByIndex) {
  StatusBar bar(form, u"sbrInfo");
  bar.AddPanel({u"Total fonts = 3"});
  bar.SetPanelText(0, u"Total fonts = 4");
  // The bar has one panel, so 1 is out of range; the refusal leaves panel 0 as it was.
  EXPECT_THROW(bar.SetPanelText(1, u"x"), UiError);
  EXPECT_EQ(bar.Panel(0).text, u"Total fonts = 4");
}

// Measures a text as 100 twips a character, 200 in a bold face.
class BoldWiderMeasurer final : public TextMeasurer {
 public:
  TextExtent Measure(std::u16string_view text, const FontSpec& font, int) const override {
    return {static_cast<int>(text.size()) * (font.bold ? 200 : 100), 240};
  }
};

// Side by side, fixed panels need their width, fitted ones their text's in their own
// face and margins, and the one taking the spare room nothing.
TEST_F(Controls, StatusPanelsNeedTheirWidthsAndFittedTexts) {
  BoldWiderMeasurer measurer;
  SetPlatform({nullptr, &measurer, nullptr, nullptr, nullptr});
  StatusBar bar(form, u"sbrInfo");
  EXPECT_EQ(bar.PanelsWidth(), 0);
  bar.AddPanel({u"ignored", 1000, 0});
  bar.AddPanel({u"abcd", 1440, 2});
  bar.AddPanel({u"spare room", 5000, 1});
  bar.AddPanel({u"REFRESH", 1440, 2, TextAlign::Center, true});
  // The third value of a panel sets its sizing: 0 is fixed, 2 fits the text, 1 takes the spare
  // room. "abcd" is 4 * 100 = 400 and the bold "REFRESH" 7 * 200 = 1400; the 1440 and 5000 given
  // for the other panels do not count.
  EXPECT_EQ(bar.PanelsWidth(), 1000 + (400 + StatusPanel::kMarginTwips) + (1400 + StatusPanel::kMarginTwips));
  // A fitted panel is measured by its present text: eight characters now need 800.
  bar.SetPanelText(1, u"abcdefgh");
  EXPECT_EQ(bar.PanelsWidth(), 1000 + (800 + StatusPanel::kMarginTwips) + (1400 + StatusPanel::kMarginTwips));
}

// Measures a text as 100 twips a character on lines 240 twips high, broken into lines
// of whole characters no wider than the width asked for.
class WrappingMeasurer final : public TextMeasurer {
 public:
  TextExtent Measure(std::u16string_view text, const FontSpec&, int wrapWidth) const override {
    const int width = static_cast<int>(text.size()) * 100;
    // A width of zero or less means that no wrapping is asked for.
    if (wrapWidth <= 0 || width <= wrapWidth) return {width, 240};
    // At least one character goes on a line, which also keeps the next line from dividing by zero
    // when the width is under 100.
    const int perLine = std::max(1, wrapWidth / 100);
    // Rounds the line count up: 20 characters at 19 a line give (20 + 18) / 19 = 2 lines.
    return {perLine * 100, static_cast<int>((text.size() + perLine - 1) / perLine) * 240};
  }
};

// A wrapping panel takes the room the others and the size grip leave it, in as many
// lines as its text needs there; the bar is a line of its font taller for each line
// beyond the first. A panel that does not wrap stays on one line at any width.
TEST_F(Controls, AWrappingStatusPanelTakesTheLinesItsRoomNeeds) {
  WrappingMeasurer measurer;
  SetPlatform({nullptr, &measurer, nullptr, nullptr, nullptr});
  StatusBar bar(form, u"sbrInfo");
  bar.AddPanel({u"1234567", 1440, 2});                // 700 twips fitted
  bar.AddPanel({std::u16string(20, u'x'), 1440, 2});  // 2000 twips on one line
  bar.SetPanelWraps(1, true);
  // All the width that the wrapping panel's text cannot use: the fitted panel with its margin, the
  // size grip, and the wrapping panel's own margin. A bar of this width plus "room" leaves the
  // text exactly "room".
  const int beside = (700 + StatusPanel::kMarginTwips) + ScrollBarSizeTwips() + StatusPanel::kMarginTwips;
  struct Case {
    int room;  // what the bar leaves the wrapping panel's text
    int lines;
  };
  // The text is 2000 twips wide, so 2000 still fits and 1999 does not. At 999 there are 9
  // characters a line, giving 3 lines. With no room at all the answer is one line, not an endless
  // number.
  const Case cases[] = {{3000, 1}, {2000, 1}, {1999, 2}, {1000, 2}, {999, 3}, {100, 20}, {0, 1}, {-500, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    EXPECT_EQ(bar.PanelLinesAt(1, beside + c.room), c.lines);
    EXPECT_EQ(bar.HeightAt(beside + c.room, 360), 360 + (c.lines - 1) * 240);
    EXPECT_EQ(bar.PanelLinesAt(0, beside + c.room), 1) << "a panel that does not wrap";
  }
  bar.SetPanelWraps(1, false);
  EXPECT_EQ(bar.HeightAt(beside + 1000, 360), 360);
  EXPECT_THROW(bar.PanelLinesAt(2, 1000), UiError);
  // The platform was given the address of the local measurer, so it is taken back before the
  // measurer goes out of scope.
  SetPlatform({});
}

// What a control's window is told of its changes.
class RecordingPeer : public ControlPeer {
 public:
  void ModelChanged(Change what) override { changes.push_back(what); }
  std::vector<Change> changes;
};

// A frame's controls stand where it stands: moving it moves their windows too, at any
// depth, and resizing it in place leaves them be.
TEST_F(Controls, ControlsInAFrameFollowItsMove) {
  Frame panel(form, u"fraSuperb");
  Frame inner(form, u"fraDisplay");
  ListBox sizes(form, u"lSize");
  OptionGroup group;
  OptionButton option(form, u"optDisplay", group, u"Positional", 2);
  inner.SetContainer(&panel);
  sizes.SetContainer(&panel);
  option.SetContainer(&inner);
  RecordingPeer sizesPeer, optionPeer;
  sizes.AttachPeer(&sizesPeer);
  option.AttachPeer(&optionPeer);
  panel.SetHeight(1900);
  // A new height does not move the frame's origin, so the controls inside need no notice.
  EXPECT_TRUE(sizesPeer.changes.empty());
  panel.SetTop(7785);
  EXPECT_EQ(sizesPeer.changes, std::vector<Change>{Change::Geometry});
  // The option button is two frames deep, yet gets a single notice, just like the list directly
  // inside the moved frame.
  EXPECT_EQ(optionPeer.changes, std::vector<Change>{Change::Geometry});
  panel.SetVisible(false);
  EXPECT_EQ(optionPeer.changes.back(), Change::Visibility);
  EXPECT_FALSE(option.ShownInForm());
  // The peers were declared after the controls and are destroyed first, so they are detached here
  // to keep the controls from pointing at dead objects.
  sizes.AttachPeer(nullptr);
  option.AttachPeer(nullptr);
}

TEST_F(Controls, ControlsInAHiddenFrameAreNotShown) {
  Frame frame(form, u"fra1");
  CheckBox box(form, u"chb");
  box.SetContainer(&frame);
  EXPECT_TRUE(box.ShownInForm());
  frame.SetVisible(false);
  EXPECT_FALSE(box.ShownInForm());
  // A frame inside itself would make the chain of containers a loop, so it is refused.
  EXPECT_THROW(frame.SetContainer(&frame), UiError);
}

}  // namespace
}  // namespace kovira::ui
