// The LFK manager's filters, Show Upto, moves, hotkey digits and Finalize.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lfk_manager_fixture.h"
#include "ui/text_compare.h"

namespace kovira {
namespace {

using Texts = std::vector<std::u16string>;
using testing::LfkManagerTest;

// Drives the LFK manager through its grid, boxes and button as a user would, and reads back the
// row order, the rows in use, the saved lists and the notifications. The rows in use are the head
// of the grid: Show Upto sets how many there are, while a filter moves its matches to the top and
// then sets that number itself. Working changes go to the "Intermediate" list; Finalize writes the
// "Finalized" list, which the next start loads. Grid row 0 is the header, so grid row n is element
// n - 1 of Names.
constexpr int kHotkey = LfkManager::kHotkeyDigitColumn;
// These six stand in the order in which the manager first shows them. The expected orders below
// are all worked out from it, so the sequence matters.
constexpr char16_t kTamilUni[] = u"Tamil-Unicode-PhoneticTransliteration";
constexpr char16_t kHindiUni[] = u"Hindi-Unicode-InScript";
constexpr char16_t kTamilBamini[] = u"Tamil-Bamini-TypeWriterOld";
constexpr char16_t kTelugu[] = u"Telugu-Unicode-PhoneticTransliteration";
constexpr char16_t kTamilXembr[] = u"Tamil-Xembr-TamilNet99";
constexpr char16_t kHindiKruti[] = u"Hindi-Krutidev-Remington";

// ---------------------------------------------------------------- filters

class Filters : public LfkManagerTest {};

// In each case the shown rows are the head of the order, because a filter puts its matches first
// and the count cuts off the rest.
struct FilterCase {
  const char* name;
  const char16_t* language;
  const char16_t* encoding;
  const char16_t* layout;
  Texts order;  // every row afterwards
  Texts shown;  // the rows in use
  bool saves;   // the "Intermediate" list is written
};

// Matches keep their order among themselves, and so do the other rows. With "Except Tamil" and
// "NonUnicode" the Tamil rows sink first, giving Hindi-Unicode, Telugu, Krutidev and then the
// Tamil ones; Krutidev then rises as the one non-Unicode row left. Taking the two steps the other
// way round would give another order.
TEST_F(Filters, RunMovesMatchesUpHidesTheRestAndSetsShowUpto) {
  const FilterCase cases[] = {
      {"language",
       u"Tamil",
       u"All Font Encodings",
       u"All Keyboard Layouts",
       {kTamilUni, kTamilBamini, kTamilXembr, kHindiUni, kTelugu, kHindiKruti},
       {kTamilUni, kTamilBamini, kTamilXembr},
       false},
      {"xembr cell form",
       u"All Languages",
       u"Xembr (SR, RGB)",
       u"All Keyboard Layouts",
       {kTamilXembr, kTamilUni, kHindiUni, kTamilBamini, kTelugu, kHindiKruti},
       {kTamilXembr},
       false},
      {"two boxes",
       u"All Languages",
       u"Unicode",
       u"PhoneticTransliteration",
       {kTamilUni, kTelugu, kHindiUni, kTamilBamini, kTamilXembr, kHindiKruti},
       {kTamilUni, kTelugu},
       false},
      {"three boxes",
       u"Hindi",
       u"Krutidev",
       u"Remington",
       {kHindiKruti, kTamilUni, kHindiUni, kTamilBamini, kTelugu, kTamilXembr},
       {kHindiKruti},
       true},
      {"no match",
       u"Telugu",
       u"Bamini",
       u"All Keyboard Layouts",
       {kTamilUni, kHindiUni, kTamilBamini, kTelugu, kTamilXembr, kHindiKruti},
       {},
       false},
      {"except tamil",
       u"Except Tamil",
       u"Unicode",
       u"PhoneticTransliteration",
       {kTelugu, kHindiUni, kHindiKruti, kTamilUni, kTamilBamini, kTamilXembr},
       {kTelugu},
       false},
      {"non-unicode",
       u"Tamil",
       u"NonUnicode",
       u"All Keyboard Layouts",
       {kTamilBamini, kTamilXembr, kHindiKruti, kTamilUni, kHindiUni, kTelugu},
       {kTamilBamini, kTamilXembr},
       false},
      {"except tamil, non-unicode",
       u"Except Tamil",
       u"NonUnicode",
       u"All Keyboard Layouts",
       {kHindiKruti, kHindiUni, kTelugu, kTamilUni, kTamilBamini, kTamilXembr},
       {kHindiKruti},
       false},
  };
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    // Files outlive a Restart, so the list written by the "three boxes" case would otherwise still
    // be found by the cases after it, which expect none.
    files.files.erase(LfkListFilePath(u"Intermediate"));
    LfkManager& lfks = Manager();
    ui::ComboSelectIndex(lfks.filterCombo2, ui::ComboFindExact(lfks.filterCombo2, c.encoding));
    ui::ComboSelectIndex(lfks.filterCombo3, ui::ComboFindExact(lfks.filterCombo3, c.layout));
    // The first box is picked last, when the other two already hold their choices, so this run
    // combines all three.
    Pick(lfks.filterCombo1, c.language);
    EXPECT_EQ(Names(lfks), c.order);
    EXPECT_EQ(ShownNames(lfks), c.shown);
    // With no match the count is an empty text, not "0".
    EXPECT_EQ(lfks.ShowUptoText(), c.shown.empty() ? u"" : ui::NumberText(static_cast<long long>(c.shown.size())));
    EXPECT_EQ(Column(lfks, 0), (Texts{u"1", u"2", u"3", u"4", u"5", u"6"}));
    // Numbers and hotkey digits belong to the position, not to the LFK, so they read 1 to 6 again
    // after the rows have moved, hidden rows included.
    EXPECT_EQ(Column(lfks, kHotkey), (Texts{u"1", u"2", u"3", u"4", u"5", u"6"}));
    EXPECT_EQ(files.Get(LfkListFilePath(u"Intermediate")).has_value(), c.saves);
    // The boxes show the user's choices again after the temporary ones.
    EXPECT_EQ(lfks.filterCombo1.Text(), c.language);
    EXPECT_EQ(lfks.filterCombo2.Text(), c.encoding);
    // Unlike a choice in Show Upto, a filter run does not notify.
    EXPECT_TRUE(notified.empty());
  }
}

// Hindi lifts rows 2 and 6 to the top. Lifting the filter shows the hidden rows again but does not
// undo that move.
TEST_F(Filters, AllThreeAllShowsEveryRowAndKeepsTheFilteredOrder) {
  LfkManager& lfks = Manager();
  Pick(lfks.filterCombo1, u"Hindi");
  Pick(lfks.filterCombo1, u"All Languages");
  EXPECT_EQ(Names(lfks), (Texts{kHindiUni, kHindiKruti, kTamilUni, kTamilBamini, kTelugu, kTamilXembr}));
  EXPECT_EQ(ShownNames(lfks).size(), 6u);
  EXPECT_EQ(lfks.ShowUptoText(), u"6");
}

// Show Upto 2 leaves Tamil-Bamini and Tamil-Xembr out of use, and Hindi hides them too, yet the
// Tamil filter finds both: it searches the rows out of use as well.
TEST_F(Filters, EachRunStartsFromTheWholeList) {
  LfkManager& lfks = Manager();
  Pick(lfks.showUptoCombo, u"2");
  Pick(lfks.filterCombo1, u"Hindi");
  Pick(lfks.filterCombo1, u"Tamil");
  EXPECT_EQ(ShownNames(lfks), (Texts{kTamilUni, kTamilBamini, kTamilXembr}));
}

// "Tamilish" begins with "Tamil" but is another language, while "tamil" differs in case alone and
// matches.
TEST_F(Filters, LanguageFilterComparesTheWholeCellIgnoringCase) {
  PutXmlKeymaps({u"tamil-Unicode-X", u"Tamilish-Unicode-X"});
  PutList(u"Finalized", u"Tamilish-Unicode-X 1\r\ntamil-Unicode-X 2\r\n2");
  LfkManager& lfks = Manager();
  Pick(lfks.filterCombo1, u"Tamil");
  // The keymap files the list does not name follow, Tamil ones among them.
  EXPECT_EQ(ShownNames(lfks), (Texts{u"tamil-Unicode-X", kTamilBamini, kTamilXembr}));
}

// ---------------------------------------------------------------- Show Upto

class ShowUpto : public LfkManagerTest {};

TEST_F(ShowUpto, ShowsTheFirstRowsOnlyAndSavesFromTheSecondChoiceOn) {
  LfkManager& lfks = Manager();
  Pick(lfks.showUptoCombo, u"2");
  EXPECT_EQ(ShownNames(lfks), (Texts{kTamilUni, kHindiUni}));
  EXPECT_FALSE(files.Get(LfkListFilePath(u"Intermediate")).has_value());  // the finalized list's own count
  EXPECT_EQ(notified, std::vector<bool>{true});
  Pick(lfks.showUptoCombo, u"6");
  EXPECT_EQ(ShownNames(lfks).size(), 6u);
  // The count closes the file with no line break after it, the form in which ParseLfkListText
  // finds it.
  EXPECT_EQ(SavedList(u"Intermediate").substr(SavedList(u"Intermediate").size() - 3), u"\r\n6");
}

// The count looks at positions and not at the filter: after the three Tamil rows the fourth is the
// first row that did not match, Hindi-Unicode.
TEST_F(ShowUpto, CountBeyondAFilterShowsRowsThatDoNotMatch) {
  LfkManager& lfks = Manager();
  Pick(lfks.filterCombo1, u"Tamil");
  Pick(lfks.showUptoCombo, u"4");
  EXPECT_EQ(ShownNames(lfks), (Texts{kTamilUni, kTamilBamini, kTamilXembr, kHindiUni}));
}

// ---------------------------------------------------------------- moves

class Reordering : public LfkManagerTest {};

// Row 4 goes to place 1, with the blanks around the typed number ignored. The Move To cell is
// empty afterwards, since it holds a command and not a value of the row.
TEST_F(Reordering, MoveToMovesTheRowRenumbersAndSaves) {
  LfkManager& lfks = Manager();
  EXPECT_TRUE(Edit(lfks, 4, 4, u" 1 "));
  EXPECT_EQ(lfks.lfkGrid.ColComboList(4), u"1|2|3|4|5|6");
  EXPECT_EQ(Names(lfks)[0], kTelugu);
  EXPECT_EQ(lfks.lfkGrid.TextMatrix(1, 4), u"");
  EXPECT_EQ(Column(lfks, 0), (Texts{u"1", u"2", u"3", u"4", u"5", u"6"}));
  // 41 characters are the name (38), a blank, the digit and the carriage return, so this covers
  // the new first entry with its new hotkey.
  EXPECT_EQ(SavedList(u"Intermediate").substr(0, 41), u"Telugu-Unicode-PhoneticTransliteration 1\r");
}

// With six rows, 9 and 0 are out of range, x is no number and 2 is the row's own place.
TEST_F(Reordering, MoveToTextThatIsNoPositionMovesNothingButSaves) {
  for (const char16_t* text : {u"9", u"x", u"0", u"2"}) {
    Restart();
    files.files.erase(LfkListFilePath(u"Intermediate"));
    LfkManager& lfks = Manager();
    EXPECT_TRUE(Edit(lfks, 2, 4, text));
    EXPECT_EQ(Names(lfks)[1], kHindiUni) << Utf16ToUtf8(text);
    EXPECT_TRUE(files.Get(LfkListFilePath(u"Intermediate")).has_value());
  }
}

// Row 5 held the 5, so it takes the 2 that row 2 gives up. Exchanging keeps each digit on one row.
TEST_F(Reordering, HotkeyDigitEditExchangesDigitsWithoutRenumbering) {
  LfkManager& lfks = Manager();
  EXPECT_TRUE(Edit(lfks, 2, kHotkey, u"5"));
  EXPECT_EQ(Column(lfks, kHotkey), (Texts{u"1", u"5", u"3", u"4", u"2", u"6"}));
  EXPECT_NE(SavedList(u"Intermediate").find(u"Hindi-Unicode-InScript 5\r\n"), std::u16string::npos);
  // The exchange is saved, but no notification goes out, unlike after a move.
  EXPECT_TRUE(notified.empty());
  Click(lfks, 3, 7);  // any move gives every row its number again
  EXPECT_EQ(Column(lfks, kHotkey), (Texts{u"1", u"2", u"3", u"4", u"5", u"6"}));
}

// The four added keymaps make ten LFKs, which with the header gives 11 rows. Row 10 would need a
// two-digit hotkey, so its cell neither opens for editing nor shows a combo cue.
TEST_F(Reordering, OnlyDigitsBelowTenAndMoveToCellsAreEdited) {
  PutXmlKeymaps({u"A-B-C1", u"A-B-C2", u"A-B-C3", u"A-B-C4"});
  LfkManager& lfks = Manager();
  ASSERT_EQ(lfks.lfkGrid.Rows(), 11);
  EXPECT_TRUE(Edit(lfks, 9, kHotkey, u"9"));
  EXPECT_FALSE(lfks.lfkGrid.UserBeginEdit(10, kHotkey));
  EXPECT_FALSE(lfks.lfkGrid.CellComboCue(10, kHotkey));
  for (int col : {1, 2, 3, 5, 7, 9, 11}) EXPECT_FALSE(lfks.lfkGrid.UserBeginEdit(1, col)) << col;
}

// The tick travels with its row: set in row 3, it is found in row 6 after the move. Ticking Top?
// there takes away the Bottom? tick, so the two are not set together.
TEST_F(Reordering, TopAndBottomMoveTheRowAndClearTheOtherBox) {
  LfkManager& lfks = Manager();
  Click(lfks, 3, 6);  // Bottom?
  EXPECT_EQ(Names(lfks).back(), kTamilBamini);
  EXPECT_EQ(lfks.lfkGrid.CellChecked(6, 6), ui::CheckState::Checked);
  Click(lfks, 6, 5);  // Top?
  EXPECT_EQ(Names(lfks).front(), kTamilBamini);
  EXPECT_EQ(lfks.lfkGrid.CellChecked(1, 5), ui::CheckState::Checked);
  EXPECT_EQ(lfks.lfkGrid.CellChecked(1, 6), ui::CheckState::Unchecked);
  Click(lfks, 1, 5);  // unticked: nothing moves
  EXPECT_EQ(Names(lfks).front(), kTamilBamini);
  // The click that only took the tick away notifies as well, hence three entries for two moves.
  EXPECT_EQ(notified, (std::vector<bool>{true, true, true}));
}

// The hotkey edit puts a 4 in row 1, so the 1 that returns after the click on Up shows that
// renumbering ran although the row had nowhere to go.
TEST_F(Reordering, UpAndDownMoveOnePlaceAndRenumberAtTheEndsToo) {
  LfkManager& lfks = Manager();
  Click(lfks, 3, 7);
  EXPECT_EQ(Names(lfks)[1], kTamilBamini);
  Click(lfks, 1, 8);
  EXPECT_EQ(Names(lfks)[1], kTamilUni);
  EXPECT_TRUE(Edit(lfks, 1, kHotkey, u"4"));
  Click(lfks, 1, 7);  // already first: only renumbered and saved
  EXPECT_EQ(Names(lfks)[0], kTamilBamini);
  EXPECT_EQ(Column(lfks, kHotkey)[0], u"1");
  Click(lfks, 6, 8);
  EXPECT_EQ(Names(lfks)[5], kHindiKruti);
}

// Four LFKs are in use, so rows 5 and 6 stay where they are. Equal cells keep their order in both
// directions: sorted by encoding, the three Unicode rows follow Bamini as they stood, and sorted
// by language downwards, Tamil-Bamini still precedes Tamil-Unicode.
TEST_F(Reordering, HeaderClickSortsTheLfksInUseAscendingThenDescending) {
  LfkManager& lfks = Manager();
  Pick(lfks.showUptoCombo, u"4");
  Click(lfks, 0, 2);
  EXPECT_EQ(Names(lfks), (Texts{kTamilBamini, kTamilUni, kHindiUni, kTelugu, kTamilXembr, kHindiKruti}));
  EXPECT_EQ(lfks.lfkGrid.ColSortArrow(2), 2);
  // The first click on another column sorts ascending again; the second one turns the order round.
  Click(lfks, 0, 1);
  Click(lfks, 0, 1);
  EXPECT_EQ(Names(lfks), (Texts{kTelugu, kTamilBamini, kTamilUni, kHindiUni, kTamilXembr, kHindiKruti}));
  EXPECT_EQ(lfks.lfkGrid.ColSortArrow(1), 1);
  EXPECT_EQ(Column(lfks, 0), (Texts{u"1", u"2", u"3", u"4", u"5", u"6"}));
}

// A sort over the whole grid would bring a Hindi row to the top, so the unchanged order shows that
// rows out of use take no part.
TEST_F(Reordering, HeaderClickWithOneLfkInUseMovesNothing) {
  LfkManager& lfks = Manager();
  Pick(lfks.showUptoCombo, u"1");
  Click(lfks, 0, 1);
  EXPECT_EQ(Names(lfks), (Texts{kTamilUni, kHindiUni, kTamilBamini, kTelugu, kTamilXembr, kHindiKruti}));
}

TEST_F(Reordering, ClickOnTheNumberSavesNothingButNotifies) {
  LfkManager& lfks = Manager();
  Click(lfks, 2, 0);
  EXPECT_FALSE(files.Get(LfkListFilePath(u"Intermediate")).has_value());
  EXPECT_EQ(notified, std::vector<bool>{true});
  Click(lfks, 2, 9);
  EXPECT_TRUE(files.Get(LfkListFilePath(u"Intermediate")).has_value());
}

// Pointer, tooltip and combo cue follow the cell under the mouse, so each must be taken back when
// the mouse goes to another column or leaves the grid.
TEST_F(Reordering, HelpColumnOpensTheFinalizerPageAndShowsAsALink) {
  LfkManager& lfks = Manager();
  lfks.lfkGrid.UserMouseMove(2, 11, ui::MouseButton::None, 0, 0, 0);
  EXPECT_EQ(lfks.lfkGrid.MousePointer(), 99);
  EXPECT_EQ(lfks.lfkGrid.ToolTipText(), LfkManager::FinalizerHelpPageUrl());
  lfks.lfkGrid.UserMouseMove(2, 4, ui::MouseButton::None, 0, 0, 0);
  EXPECT_EQ(lfks.lfkGrid.MousePointer(), 0);
  EXPECT_TRUE(lfks.lfkGrid.CellComboCue(2, 4));
  lfks.lfkGrid.UserMouseLeave();
  EXPECT_FALSE(lfks.lfkGrid.CellComboCue(2, 4));
  Click(lfks, 2, 11);
  ASSERT_EQ(shell.calls.size(), 1u);
  EXPECT_EQ(shell.calls[0].target, LfkManager::FinalizerHelpPageUrl());
}

// A drag starts in column 0, but from then on just the row counts. Each new row is one step with
// one notification: three mouse moves over rows 2, 2 and 3 give two.
TEST_F(Reordering, DraggingByTheNumberMovesTheRowStepByStep) {
  LfkManager& lfks = Manager();
  lfks.lfkGrid.UserMouseDown(1, 0, ui::MouseButton::Left, 0, 0, 0);
  lfks.lfkGrid.UserMouseMove(2, 0, ui::MouseButton::Left, 0, 0, 0);
  lfks.lfkGrid.UserMouseMove(2, 3, ui::MouseButton::Left, 0, 0, 0);  // the same row: no step
  lfks.lfkGrid.UserMouseMove(3, 3, ui::MouseButton::Left, 0, 0, 0);
  EXPECT_EQ(Names(lfks), (Texts{kHindiUni, kTamilBamini, kTamilUni, kTelugu, kTamilXembr, kHindiKruti}));
  EXPECT_EQ(notified, (std::vector<bool>{true, true}));
  // The selection goes along with the dragged row.
  EXPECT_EQ(lfks.lfkGrid.Row(), 3);
  lfks.lfkGrid.UserMouseUp(3, 3, ui::MouseButton::Left, 0, 0, 0);
  EXPECT_FALSE(lfks.DraggingLfk);
  lfks.lfkGrid.UserMouseMove(5, 3, ui::MouseButton::None, 0, 0, 0);
  EXPECT_EQ(Names(lfks)[2], kTamilUni);
}

// A button released outside the grid sends it no mouse-up, so a move with no button held must end
// the drag, and without moving the row.
TEST_F(Reordering, DragThatEndedOutsideTheGridDoesNotResume) {
  LfkManager& lfks = Manager();
  lfks.lfkGrid.UserMouseDown(1, 0, ui::MouseButton::Left, 0, 0, 0);
  lfks.lfkGrid.UserMouseMove(4, 0, ui::MouseButton::None, 0, 0, 0);
  EXPECT_FALSE(lfks.DraggingLfk);
  EXPECT_EQ(Names(lfks)[0], kTamilUni);
}

TEST_F(Reordering, FinalizeKeepsTheListForTheNextStart) {
  LfkManager& lfks = Manager();
  Click(lfks, 5, 5);
  // Clicking Top? has notified already; without this the entry from Finalize could not be told
  // apart.
  notified.clear();
  lfks.cmdFinalize.UserClick();
  EXPECT_EQ(notified, std::vector<bool>{true});
  const std::u16string saved = SavedList(u"Finalized");
  EXPECT_EQ(saved.substr(0, 25), u"Tamil-Xembr-TamilNet99 1\r");
  // Moving row 5 to the top changes the order but not how many LFKs are in use, so the count is
  // still 5.
  EXPECT_EQ(saved.substr(saved.size() - 3), u"\r\n5");
  Restart();
  EXPECT_EQ(Manager().LfkNameOfRow(1), kTamilXembr);
}

// A filter that matched nothing leaves no LFK in use: Finalize refuses, says
// why, and the next start still has the list finalized before.
TEST_F(Reordering, FinalizeRefusesAListWithNoLfkInUse) {
  LfkManager& lfks = Manager();
  // Bamini and Telugu each occur in the list but not in the same LFK, so the filter leaves nothing
  // in use.
  ui::ComboSelectIndex(lfks.filterCombo2, ui::ComboFindExact(lfks.filterCombo2, u"Bamini"));
  Pick(lfks.filterCombo1, u"Telugu");
  ASSERT_TRUE(ShownNames(lfks).empty());
  const std::u16string before = SavedList(u"Finalized");
  notified.clear();
  lfks.cmdFinalize.UserClick();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt, LfkManager::NoLfkInUseMessage());
  EXPECT_NE(boxes.shown[0].prompt.find(u"\"Show Upto\""), std::u16string::npos);
  EXPECT_EQ(SavedList(u"Finalized"), before);
  EXPECT_TRUE(notified.empty());
  Restart();
  // Five rows in use is the count of the list finalized before; an empty list written by the
  // refused Finalize would show none.
  EXPECT_EQ(ShownNames(Manager()).size(), 5u);
  // Once a count shows LFKs again, Finalize keeps the list.
  LfkManager& again = Manager();
  Pick(again.showUptoCombo, u"2");
  again.cmdFinalize.UserClick();
  EXPECT_EQ(SavedList(u"Finalized").substr(SavedList(u"Finalized").size() - 3), u"\r\n2");
  // Still the one box from the refusal, so the second Finalize went through without a message.
  EXPECT_EQ(boxes.shown.size(), 1u);
}

}  // namespace
}  // namespace kovira
