// The LFK manager as a window: size file, resizing, closing, menus, and the
// filter and finder entries with find and go-to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lfk_manager_fixture.h"
#include "shared/utf.h"
#include "ui/screen_metrics.h"
#include "ui/services.h"
#include "ui/text_compare.h"

namespace kovira {
namespace {

using Texts = std::vector<std::u16string>;
using testing::LfkManagerTest;

// Smallest size the window accepts: 902 * 15 = 13530 wide and 375 * 15 = 5625 high. The sizes
// below are chosen around these two: 5000 and 100 fall under them, while 14000, 16000 and 9500 lie
// above and must be kept.
constexpr int kMinWidth = 902 * 15;
constexpr int kMinHeight = 375 * 15;

class ManagerWindow : public LfkManagerTest {};

// The window loads at the first Manager() call, so the size file must be in place before it. The
// 240 taken off the client width is a margin of 120 on both sides; below the grid a single 120 is
// left.
TEST_F(ManagerWindow, OpensAtTheRememberedSizeWithTheGridInsideItsMargins) {
  LfkManager& lfks = Manager();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(lfks.Width(), 15000);
  EXPECT_EQ(lfks.Height(), 9000);
  EXPECT_EQ(lfks.lfkGrid.Left(), 120);
  EXPECT_EQ(lfks.lfkGrid.Width(), lfks.ClientWidth() - 240);
  EXPECT_EQ(lfks.lfkGrid.Top() + lfks.lfkGrid.Height(), lfks.ClientHeight() - 120);
  EXPECT_NE(lfks.Caption().find(u"LFK (Language + Font + Keyboard) Settings (and) Finalizer | "), std::u16string::npos);
  EXPECT_FALSE(lfks.fra1.Border());
}

// The remembered size is made equal to the size the form already has before loading. This catches
// a grid layout that is done only when loading changes the size of the window.
TEST_F(ManagerWindow, GridFillsTheWindowAlsoAtTheDesignSize) {
  const LfkManager& design = ui::FormRuntime::Get().Instance<LfkManager>();  // not loaded yet
  const int width = design.Width(), height = design.Height();
  PutText(ScreenFilePath(), u"LFK window\r\n`````Last ScreenWidth\r\n" + ui::NumberText(width) +
                                u"\r\n`````Last ScreenHeight\r\n" + ui::NumberText(height) + u"\r\n");
  LfkManager& lfks = Manager();
  EXPECT_EQ(lfks.Width(), width);
  EXPECT_EQ(lfks.lfkGrid.Width(), lfks.ClientWidth() - 240);
  EXPECT_EQ(lfks.lfkGrid.Top() + lfks.lfkGrid.Height(), lfks.ClientHeight() - 120);
}

// The file can be read but holds neither size key, so both sizes fall back to the minimum without
// relying on a failed read.
TEST_F(ManagerWindow, SizeFileWithoutSizesOpensAtTheMinimumSize) {
  PutText(ScreenFilePath(), u"LFK window\r\n`````FileToBe Loaded\r\nFinalized");
  LfkManager& lfks = Manager();
  EXPECT_EQ(lfks.Width(), kMinWidth);
  EXPECT_EQ(lfks.Height(), kMinHeight);
}

// A failed read is reported with the path, yet loading goes on: the sizes fall back and the LFK
// list is still filled.
TEST_F(ManagerWindow, MissingSizeFileIsReportedAndOpensAtTheMinimumSize) {
  files.files.erase(ScreenFilePath());
  LfkManager& lfks = Manager();
  EXPECT_EQ(ReportTags(), std::vector<std::string>{"RFF\r\n(" + Utf16ToUtf8(ScreenFilePath()) + ")"});
  EXPECT_EQ(lfks.Width(), kMinWidth);
  EXPECT_EQ(lfks.Height(), kMinHeight);
  EXPECT_TRUE(lfks.LfkListLoaded);
}

// The 3 in the tag is the key's line counted from zero: 0 is the title, 1 the width key, 2 its
// value 14000, 3 the height key, 4 the bad "wide".
TEST_F(ManagerWindow, ValueThatIsNoNumberIsReportedWithItsKeyLine) {
  PutText(ScreenFilePath(), u"LFK window\r\n`````Last ScreenWidth\r\n14000\r\n`````Last ScreenHeight\r\nwide\r\n");
  LfkManager& lfks = Manager();
  EXPECT_EQ(ReportTags(), std::vector<std::string>{"LS-Lfks 3"});
  EXPECT_EQ(lfks.LastScreenWidth, 14000);  // read before the bad value
  EXPECT_EQ(lfks.Height(), kMinHeight);
}

// The value is given with blanks around it, which must still count as 1.
TEST_F(ManagerWindow, MaximizedStateMaximizesAndLeavesTheSizesAside) {
  PutText(ScreenFilePath(), u"LFK window\r\n`````Last ScreenWidth\r\n1\r\n`````Maximized State\r\n 1 \r\n");
  LfkManager& lfks = Manager();
  EXPECT_EQ(lfks.State(), ui::WindowState::Maximized);
}

TEST_F(ManagerWindow, SpringsBackToTheMinimumSize) {
  LfkManager& lfks = Manager();
  lfks.SetWidth(5000);
  EXPECT_EQ(lfks.Width(), kMinWidth);
  lfks.SetHeight(100);
  EXPECT_EQ(lfks.Height(), kMinHeight);
  // Both sizes are above the minimum here, so the window keeps them and the grid has to follow the
  // new client area.
  lfks.Move(0, 0, 20000, 12000);
  EXPECT_EQ(lfks.lfkGrid.Width(), lfks.ClientWidth() - 240);
  EXPECT_EQ(lfks.lfkGrid.Top() + lfks.lfkGrid.Height(), lfks.ClientHeight() - 120);
}

TEST_F(ManagerWindow, ClosingOnlyHidesAndKeepsTheListAndChoices) {
  LfkManager& lfks = Manager();
  lfks.Show();
  // A filter other than the first entry is picked so that a reload would show: loading sets the
  // filters back to their first entry.
  Pick(lfks.filterCombo1, u"Hindi");
  const auto before = Snapshot(lfks);
  lfks.PeerCloseRequested();
  EXPECT_TRUE(lfks.Loaded());
  EXPECT_FALSE(lfks.Visible());
  EXPECT_EQ(Snapshot(lfks), before);
  EXPECT_EQ(lfks.filterCombo1.Text(), u"Hindi");
}

TEST_F(ManagerWindow, ExitWritesSizeAndStateIntoTheSizeFile) {
  LfkManager& lfks = Manager();
  lfks.Move(0, 0, 16000, 9500);
  // With the exiting flag set, Unload() really ends the window and writes the file, where a plain
  // close only hides it. The flag belongs to the shared runtime, so it is put back at once.
  ui::FormRuntime::Get().SetExiting(true);
  EXPECT_TRUE(lfks.Unload());
  ui::FormRuntime::Get().SetExiting(false);
  EXPECT_EQ(FileText(ScreenFilePath()),
            u"LFK window\r\n`````Last ScreenWidth\r\n16000\r\n`````Last ScreenHeight\r\n9500\r\n"
            u"`````Maximized State\r\n0\r\n`````FileToBe Loaded\r\nFinalized");
}

TEST_F(ManagerWindow, LeavingTheWindowRefreshesTheViewsWithoutChangingTheCurrentLfk) {
  LfkManager& lfks = Manager();
  lfks.Show();
  ui::FormRuntime::Get().FormActivated(lfks);
  ui::Form other(u"other", u"other");
  ui::FormRuntime::Get().FormActivated(other);
  // Exactly one entry: showing and activating the manager add none, and moving to the other form
  // adds one false, meaning row 1 is not to become the current LFK.
  EXPECT_EQ(notified, std::vector<bool>{false});
}

TEST_F(ManagerWindow, LoadMenusSetTheFiltersBackAndNotify) {
  // The order differs from the finalized list, where row 1 is Tamil, so Hindi in row 1 proves that
  // the sorted list was loaded. The last line is the number of LFKs in use.
  PutList(u"Sorted", u"Hindi-Unicode-InScript 1\r\nTamil-Unicode-PhoneticTransliteration 2\r\n2");
  LfkManager& lfks = Manager();
  Pick(lfks.filterCombo1, u"Tamil");
  notified.clear();
  lfks.mnuLoad1.UserClick();
  EXPECT_EQ(lfks.filterCombo1.ListIndex(), 0);
  EXPECT_EQ(lfks.LfkNameOfRow(1), u"Hindi-Unicode-InScript");
  EXPECT_EQ(notified, std::vector<bool>{true});
}

TEST_F(ManagerWindow, ChoicesAreSavedAndLoadedKeepingTheFilters) {
  LfkManager& lfks = Manager();
  // The click swaps the order to Tamil-Bamini in row 2 and goes into the intermediate list, not
  // the finalized one. That is why loading the finalized list afterwards brings Hindi back to row
  // 2.
  Click(lfks, 3, 7);  // Tamil-Bamini up to row 2
  lfks.mniSaveChoice2.UserClick();
  EXPECT_EQ(SavedList(u"Choices-2"), SavedList(u"Intermediate"));
  lfks.mnuLoad3.UserClick();  // back to the finalized order
  EXPECT_EQ(lfks.LfkNameOfRow(2), u"Hindi-Unicode-InScript");
  Pick(lfks.filterCombo3, u"All Keyboard Layouts");
  ui::ComboSelectIndex(lfks.filterCombo2, 1);
  notified.clear();
  lfks.mniLoadChoice2.UserClick();
  EXPECT_EQ(lfks.LfkNameOfRow(2), u"Tamil-Bamini-TypeWriterOld");
  // Unlike the load menus, loading a choice leaves the filter where it was. The filter hides rows
  // without renumbering them, so row 2 can be Bamini while Unicode is selected.
  EXPECT_EQ(lfks.filterCombo2.ListIndex(), 1);
  EXPECT_EQ(notified, std::vector<bool>{true});
}

TEST_F(ManagerWindow, ChoiceNeverSavedIsReported) {
  LfkManager& lfks = Manager();
  lfks.mniLoadChoice4.UserClick();
  // Two reports come in order, first from reading the file, then from loading the list. The old
  // list stays: 7 rows are the heading and six LFKs.
  EXPECT_EQ(ReportTags(),
            (std::vector<std::string>{"RFF\r\n(" + Utf16ToUtf8(LfkListFilePath(u"Choices-4")) + ")", "fl-fnlfast0"}));
  EXPECT_EQ(lfks.lfkGrid.Rows(), 7);
}

TEST_F(ManagerWindow, FinalizeMenuWritesTheFinalizedList) {
  LfkManager& lfks = Manager();
  Click(lfks, 2, 8);
  // Drops whatever the click may have sent, so that the one entry checked below comes from the
  // menu.
  notified.clear();
  lfks.mnuLoad8.UserClick();
  EXPECT_EQ(SavedList(u"Finalized"), SavedList(u"Intermediate"));
  EXPECT_EQ(notified, std::vector<bool>{true});
}

// ---------------------------------------------------------------- entries

class FilterEntries : public LfkManagerTest {};

TEST_F(FilterEntries, HoldTheFixedEntriesTheAddedOnesAndXembrWithItsNote) {
  PutText(LangNamesFilePath(), std::u16string(testing::kLanguages) + u"punjabi\r\nNepali");
  LfkManager& lfks = Manager();
  const Texts languages = Items(lfks.filterCombo1);
  ASSERT_EQ(languages.size(), 22u);
  EXPECT_EQ(languages.front(), u"All Languages");
  EXPECT_EQ(languages[20], u"Nepali");  // "punjabi" is a built-in one in another case
  EXPECT_EQ(languages.back(), u"Except Tamil");
  // Two fewer than the filter's 22: a finder names one LFK, so "All Languages" and "Except Tamil"
  // are left out. The encoding finder likewise lacks "All Font Encodings" and "NonUnicode".
  EXPECT_EQ(Items(lfks.finderCombo1).size(), 20u);
  EXPECT_EQ(Items(lfks.filterCombo2),
            (Texts{u"All Font Encodings", u"Unicode", u"NonUnicode", u"SaiIndira", u"Xembr (SR, RGB)", u"Bamini",
                   u"Shreelipi", u"Tab", u"Tam", u"Tscii", u"Krutidev"}));
  EXPECT_EQ(Items(lfks.finderCombo2), (Texts{u"Unicode", u"SaiIndira", u"Xembr (SR, RGB)", u"Bamini", u"Shreelipi",
                                             u"Tab", u"Tam", u"Tscii", u"Krutidev"}));
  EXPECT_EQ(Items(lfks.filterCombo3).back(), u"Remington");
  EXPECT_EQ(Items(lfks.finderCombo3).front(), u"PhoneticTransliteration");
}

TEST_F(FilterEntries, ShowAllAndTheFirstRowAndLineUpWithTheColumns) {
  LfkManager& lfks = Manager();
  for (int j = 1; j <= 3; ++j) {
    EXPECT_EQ(lfks.FilterCombo(j).ListIndex(), 0) << j;
    // As wide as its column and more, and every entry shows whole beside the button.
    EXPECT_GE(lfks.FilterCombo(j).Width(), lfks.lfkGrid.ColWidth(j) + 23 * 15) << j;
    EXPECT_EQ(lfks.FinderCombo(j).Width(), lfks.FilterCombo(j).Width()) << j;
    for (ui::ComboBox* box : {&lfks.FilterCombo(j), &lfks.FinderCombo(j)}) {
      for (int i = 0; i < box->ListCount(); ++i) {
        EXPECT_LE(ui::Platform().measurer->Measure(box->List(i), box->Font(), 0).width + ui::ScrollBarSizeTwips(),
                  box->Width())
            << Utf16ToUtf8(box->List(i));
      }
    }
    EXPECT_EQ(lfks.FinderCombo(j).Left(), lfks.FilterCombo(j).Left()) << j;
  }
  EXPECT_EQ(lfks.filterCombo2.Left(), lfks.filterCombo1.Left() + lfks.filterCombo1.Width() + 120);
  // The finders start with the three parts of row 1, Tamil-Unicode-PhoneticTransliteration.
  EXPECT_EQ(lfks.finderCombo1.Text(), u"Tamil");
  EXPECT_EQ(lfks.finderCombo2.Text(), u"Unicode");
  EXPECT_EQ(lfks.finderCombo3.Text(), u"PhoneticTransliteration");
  EXPECT_EQ(lfks.labUpTo.Left(), lfks.finderCombo3.Left() + lfks.finderCombo3.Width() + 120);
  EXPECT_EQ(lfks.goToCombo.Left(), lfks.labUpTo.Left() + lfks.labUpTo.Width() + 120);
}

// The list says "Xembr" but the entry reads "Xembr (SR, RGB)", so the first row's encoding matches
// no entry and nothing is selected.
TEST_F(FilterEntries, XembrInTheFirstRowLeavesTheEncodingFinderEmpty) {
  PutList(u"Finalized", u"Tamil-Xembr-TamilNet99 1\r\n1");
  LfkManager& lfks = Manager();
  EXPECT_EQ(lfks.finderCombo2.ListIndex(), -1);
}

// ---------------------------------------------------------------- find, go-to

class FindAndGoTo : public LfkManagerTest {};

TEST_F(FindAndGoTo, FindBringsTheMatchingLfkToTheTop) {
  LfkManager& lfks = Manager();
  // Set from code, not picked: a pick would search at once for
  // Tamil-Xembr-PhoneticTransliteration, which is not listed, and show a box. The next pick
  // completes Tamil-Xembr-TamilNet99, found in row 5 without the entry's note.
  ui::ComboSelectIndex(lfks.finderCombo2, ui::ComboFindExact(lfks.finderCombo2, u"Xembr (SR, RGB)"));
  Pick(lfks.finderCombo3, u"TamilNet99");
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(lfks.lfkGrid.Row(), 5);
  EXPECT_EQ(lfks.lfkGrid.Col(), 1);
}

TEST_F(FindAndGoTo, FindWithoutAnExactMatchHighlightsTheFirstLfkOfTheLanguage) {
  LfkManager& lfks = Manager();
  // Only the language changes; the other two finders keep the values of row 1. The first Hindi LFK
  // is in row 2.
  Pick(lfks.finderCombo1, u"Hindi");  // Hindi-Unicode-PhoneticTransliteration is not listed
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt,
            LfkManager::FirstOfLanguageMessage(u"Hindi-Unicode-PhoneticTransliteration", u"Hindi"));
  EXPECT_EQ(lfks.lfkGrid.Row(), 2);
}

TEST_F(FindAndGoTo, FindNeverLooksAtHiddenRows) {
  LfkManager& lfks = Manager();
  Pick(lfks.finderCombo2, u"Krutidev");
  Pick(lfks.finderCombo1, u"Hindi");
  // This completes Hindi-Krutidev-Remington, which exists in row 6 but is hidden because five are
  // in use. The search falls back to the first visible Hindi LFK.
  Pick(lfks.finderCombo3, u"Remington");  // row 6 is beyond Show Upto
  ASSERT_FALSE(boxes.shown.empty());
  EXPECT_NE(boxes.shown.back().prompt.find(u"'Hindi'"), std::u16string::npos);
  Pick(lfks.finderCombo1, u"Telugu");
  Pick(lfks.showUptoCombo, u"3");
  // The earlier picks had no exact match and left boxes; they are dropped so the last search is
  // checked alone. With rows after 3 hidden no Telugu LFK is visible, so even the fallback by
  // language fails.
  boxes.shown.clear();
  Pick(lfks.finderCombo2, u"Unicode");  // Telugu is in row 4, now hidden
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt, LfkManager::NoMatchingLfkMessage(u"Telugu-Unicode-Remington"));
}

// Go-to works by row number and also reaches hidden rows, where find does not.
TEST_F(FindAndGoTo, GoToSelectsTheRowWithThatNumber) {
  LfkManager& lfks = Manager();
  Pick(lfks.goToCombo, u"6");
  EXPECT_EQ(lfks.lfkGrid.Row(), 6);  // hidden rows included
  EXPECT_EQ(lfks.lfkGrid.SelectionModeValue(), ui::SelectionMode::ListBox);
  Pick(lfks.goToCombo, u"1");
  EXPECT_EQ(lfks.lfkGrid.Row(), 1);
  EXPECT_EQ(lfks.lfkGrid.TopRow(), 1);
}

}  // namespace
}  // namespace kovira
