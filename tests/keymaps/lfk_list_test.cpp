// Loading, reloading, saving and renumbering the LFK list of LfkManager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lfk_list_fixture.h"
#include "ui/text_compare.h"
#include "ui/window_utilities.h"

namespace kovira {
namespace {

using Texts = std::vector<std::u16string>;
using testing::LfkListTest;
using ui::TheForm;

constexpr int kHotkey = LfkManager::kHotkeyDigitColumn;

// Adds no list of its own: each test writes its files and then triggers the load by fetching the
// form.
class FirstLoad : public LfkListTest {};

// The list names three LFKs and ends with the count 2. Kannada exists only as a file, so it is
// appended after them: three listed rows, one unlisted row and the header make five.
TEST_F(FirstLoad, PlacesListedRowsHidesThoseBeyondCountAndAppendsUnlistedFiles) {
  PutXmlKeymaps({u"Hindi-Unicode-InScript", u"Telugu-Unicode-Phonetic", u"Kannada-Unicode-Phonetic"});
  PutList(u"Finalized",
          u"Tamil-Unicode-PhoneticTransliteration 1\r\nHindi-Unicode-InScript 2\r\n"
          u"Telugu-Unicode-Phonetic 3\r\n2");
  // Fetching the form runs the first load, so the keymaps and the list must be in place before
  // this line.
  LfkManager& lfks = TheForm<LfkManager>();

  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(lfks.LfkListLoaded);
  EXPECT_TRUE(lfks.SkipIntermediateSave);
  ASSERT_EQ(lfks.lfkGrid.Rows(), 5);
  EXPECT_EQ(Names(lfks), (Texts{u"Tamil-Unicode-PhoneticTransliteration", u"Hindi-Unicode-InScript",
                                u"Telugu-Unicode-Phonetic", u"Kannada-Unicode-Phonetic"}));
  EXPECT_EQ(Column(lfks, 0), (Texts{u"1", u"2", u"3", u"4"}));
  EXPECT_EQ(Column(lfks, kHotkey), (Texts{u"1", u"2", u"3", u"4"}));
  EXPECT_FALSE(lfks.lfkGrid.RowHidden(2));
  EXPECT_TRUE(lfks.lfkGrid.RowHidden(3));   // line 3 lies beyond the count 2
  EXPECT_FALSE(lfks.lfkGrid.RowHidden(4));  // an unlisted keymap file is shown
  for (int r = 1; r <= 4; ++r) {
    EXPECT_TRUE(lfks.lfkGrid.CellComboCue(r, kHotkey)) << r;
    EXPECT_EQ(lfks.lfkGrid.TextMatrix(r, 7), u"\u2191");
    EXPECT_EQ(lfks.lfkGrid.TextMatrix(r, 8), u"\u2193");
    EXPECT_EQ(lfks.lfkGrid.TextMatrix(r, 9), u"'PrtScr' and ");
    EXPECT_EQ(lfks.lfkGrid.TextMatrix(r, 11), u"?");
    EXPECT_EQ(lfks.lfkGrid.CellChecked(r, 5), ui::CheckState::Unchecked);
  }
  EXPECT_EQ(Items(lfks.unlistedKeymapsList), (Texts{u"Kannada-Unicode-Phonetic"}));
  EXPECT_TRUE(Items(lfks.missingKeymapsList).empty());
  EXPECT_EQ(Items(lfks.showUptoCombo), (Texts{u"1", u"2", u"3", u"4"}));
  EXPECT_EQ(Items(lfks.goToCombo), (Texts{u"1", u"2", u"3", u"4"}));
  // Show Upto takes the count from the file and not the number of rows, of which there are four.
  EXPECT_EQ(lfks.ShowUptoText(), u"2");
  EXPECT_EQ(lfks.goToCombo.ListIndex(), 0);
}

TEST_F(FirstLoad, SetsUpTheGrid) {
  PutList(u"Finalized", u"Tamil-Unicode-PhoneticTransliteration 1\r\n1");
  LfkManager& lfks = TheForm<LfkManager>();
  const Texts headers{u"No.",     u"Language", u"Font Encoding", u"Keyboard Layout", u"Move To", u"Top?",
                      u"Bottom?", u"Up",       u"Down",          u"HotKey",          u"HotKey",  u"HELP"};
  // Must stop the test on a mismatch, since the loop below reads 12 columns and 12 headers by
  // index.
  ASSERT_EQ(lfks.lfkGrid.Cols(), 12);
  for (int c = 0; c < 12; ++c) EXPECT_EQ(lfks.lfkGrid.TextMatrix(0, c), headers[static_cast<std::size_t>(c)]);
  EXPECT_EQ(lfks.lfkGrid.ColComboList(kHotkey), u"1|2|3|4|5|6|7|8|9");
  EXPECT_EQ(lfks.lfkGrid.ColSortArrow(1), 1);
  // Columns 9 and 10 carry the same header "HotKey", side by side in a row that allows merging.
  EXPECT_TRUE(lfks.lfkGrid.MergeRow(0));
  EXPECT_TRUE(lfks.lfkGrid.MergeCol(11));
  EXPECT_EQ(lfks.lfkGrid.StyleAt(1, 11).fontSize, 24);
  EXPECT_EQ(lfks.lfkGrid.CellForeColor(1, 11), ui::Rgb(0, 0, 255));
  EXPECT_FALSE(lfks.languageNamesList.Visible());
}

// Neither LFK has a file here. The built-in one keeps its row all the same, while Hindi goes to
// the missing list and gets none.
TEST_F(FirstLoad, BuiltInSchemeStaysListedWithoutAKeymapFile) {
  PutList(u"Finalized", u"Tamil-Unicode-PhoneticTransliteration 1\r\nHindi-Unicode-InScript 2\r\n2");
  LfkManager& lfks = TheForm<LfkManager>();  // the keymap folder is missing altogether
  EXPECT_EQ(Names(lfks), (Texts{u"Tamil-Unicode-PhoneticTransliteration"}));
  EXPECT_EQ(Items(lfks.missingKeymapsList), (Texts{u"Hindi-Unicode-InScript"}));
  EXPECT_EQ(lfks.ShowUptoText(), u"1");  // the count 2 is beyond the one row: the last entry
  // Neither the absent folder, the missing keymap nor the count beyond the rows counts as an error
  // worth a message box.
  EXPECT_EQ(ReportTags(), std::vector<std::string>{});
}

TEST_F(FirstLoad, MissingKeymapFileGetsNoRowAndStaysOutOfReloads) {
  PutXmlKeymaps({u"Hindi-Unicode-InScript", u"Telugu-Unicode-Phonetic"});
  const std::u16string list =
      u"Tamil-Unicode-PhoneticTransliteration 1\r\nGone-Unicode-Phonetic 2\r\nHindi-Unicode-InScript 3\r\n"
      u"Telugu-Unicode-Phonetic 4\r\n3";
  PutList(u"Finalized", list);
  // The same text is stored under a second kind, so the reload below differs from the first load
  // in nothing but the way it is loaded.
  PutList(u"Sorted", list);
  LfkManager& lfks = TheForm<LfkManager>();
  EXPECT_EQ(Names(lfks),
            (Texts{u"Tamil-Unicode-PhoneticTransliteration", u"Hindi-Unicode-InScript", u"Telugu-Unicode-Phonetic"}));
  EXPECT_EQ(Column(lfks, 0), (Texts{u"1", u"2", u"3"}));
  EXPECT_EQ(Column(lfks, kHotkey), (Texts{u"1", u"3", u"4"}));  // below line 10 the file's digits stay
  EXPECT_EQ(Items(lfks.missingKeymapsList), (Texts{u"Gone-Unicode-Phonetic"}));
  EXPECT_FALSE(lfks.lfkGrid.RowHidden(2));
  EXPECT_TRUE(lfks.lfkGrid.RowHidden(3));  // line 4 lies beyond the count 3

  // A keymap file that appears later changes nothing: the folder is scanned once.
  PutXmlKeymaps({u"Gone-Unicode-Phonetic"});
  // The reload goes by the missing list of the first load and does not look at the folder again,
  // so Gone is still skipped.
  lfks.LoadLfkList(u"Sorted");
  EXPECT_EQ(Names(lfks),
            (Texts{u"Tamil-Unicode-PhoneticTransliteration", u"Hindi-Unicode-InScript", u"Telugu-Unicode-Phonetic"}));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FirstLoad, HotkeyColumnAfterAMissingLine) {
  std::u16string list;
  Texts names;
  for (int i = 1; i <= 12; ++i) {
    const std::u16string name = u"Lang" + ui::NumberText(i) + u"-Unicode-Phonetic";
    if (i != 3) PutKeymap(u"KoviraDazi-" + name + u".xml");
    list += name + u" " + (i <= 9 ? ui::NumberText(i) : u"x") + u"\r\n";
  }
  PutList(u"Finalized", list + u"12");
  LfkManager& lfks = TheForm<LfkManager>();
  ASSERT_EQ(lfks.lfkGrid.Rows(), 12);
  // Lines 4 to 9 keep their digits on rows 3 to 8; from line 10 on a row shows its number.
  EXPECT_EQ(Column(lfks, kHotkey), (Texts{u"1", u"2", u"4", u"5", u"6", u"7", u"8", u"9", u"9", u"10", u"11"}));
  // The cue follows the file's lines 1 to 9 after a missing line.
  for (int r = 1; r <= 11; ++r) EXPECT_EQ(lfks.lfkGrid.CellComboCue(r, kHotkey), r <= 8) << r;
}

TEST_F(FirstLoad, DropDownCueOnTheFirstNineRowsWhenNothingIsMissing) {
  std::u16string list;
  for (int i = 1; i <= 11; ++i) {
    const std::u16string name = u"Lang" + ui::NumberText(i) + u"-Unicode-Phonetic";
    PutKeymap(u"KoviraDazi-" + name + u".xml");
    list += name + u" " + ui::NumberText(i) + u"\r\n";
  }
  PutList(u"Finalized", list + u"11");
  LfkManager& lfks = TheForm<LfkManager>();
  // With no line missing, line and row numbers agree and the cue reaches row 9, one row further
  // than in the test above.
  for (int r = 1; r <= 11; ++r) EXPECT_EQ(lfks.lfkGrid.CellComboCue(r, kHotkey), r < 10) << r;
}

// If letter case counted, this one LFK would end up both in the missing list, for its line, and in
// the unlisted list, for its file.
TEST_F(FirstLoad, ListLineAndFileNameMatchIgnoringLetterCase) {
  PutXmlKeymaps({u"Hindi-Unicode-InScript"});
  PutList(u"Finalized", u"hindi-UNICODE-inscript 1\r\n1");
  LfkManager& lfks = TheForm<LfkManager>();
  EXPECT_EQ(Names(lfks), (Texts{u"hindi-UNICODE-inscript"}));  // the list line's letter case
  EXPECT_TRUE(Items(lfks.unlistedKeymapsList).empty());
  EXPECT_TRUE(Items(lfks.missingKeymapsList).empty());
}

// The first line already matches the only file. The second must still find it, or the LFK would be
// reported as missing while it has a row.
TEST_F(FirstLoad, NameListedTwiceIsNotTakenForMissing) {
  PutXmlKeymaps({u"Hindi-Unicode-InScript"});
  PutList(u"Finalized", u"Hindi-Unicode-InScript 1\r\nHindi-Unicode-InScript 2\r\n2");
  LfkManager& lfks = TheForm<LfkManager>();
  EXPECT_EQ(Names(lfks), (Texts{u"Hindi-Unicode-InScript", u"Hindi-Unicode-InScript"}));
  EXPECT_TRUE(Items(lfks.missingKeymapsList).empty());
}

TEST_F(FirstLoad, LanguageListHoldsTheFileThenListedLanguages) {
  PutXmlKeymaps({u"Hindi-Unicode-InScript", u"Pali-Unicode-Phonetic", u"Sindhi-Unicode-Phonetic"});
  PutList(u"Finalized",
          u"Tamil-Unicode-PhoneticTransliteration 1\r\nHindi-Unicode-InScript 2\r\n"
          u"Pali-Unicode-Phonetic 3\r\n3");
  LfkManager& lfks = TheForm<LfkManager>();
  const Texts items = Items(lfks.languageNamesList);
  // 13 names, the empty item and Pali make 15, which puts Pali at index 14.
  ASSERT_EQ(items.size(), 15u);  // 13 languages, the empty line after the last break, Pali
  EXPECT_EQ(items[0], u"Tamil");
  EXPECT_EQ(items[12], u"Assamese");
  EXPECT_EQ(items[13], u"");
  EXPECT_EQ(items[14], u"Pali");  // an unlisted file's language (Sindhi) is not added
  EXPECT_EQ(lfks.GetLfkLanguageIndex(1), 0);
  EXPECT_EQ(lfks.GetLfkLanguageIndex(2), 1);
  EXPECT_EQ(lfks.GetLfkLanguageIndex(3), 14);
  // The answer 0 is Tamil's own index and also stands for a language that is not in the list and
  // for a row that does not exist.
  EXPECT_EQ(lfks.GetLfkLanguageIndex(4), 0);   // Sindhi
  EXPECT_EQ(lfks.GetLfkLanguageIndex(99), 0);  // no such row
}

// Ten files go in and two names come out. The extension may be in capitals but the prefix may not
// be in small letters, and a .txt file is taken for TSCII but not for Unicode. The built-in scheme
// is left out, as are names with a blank or an equals sign; a blank would clash with the one that
// separates name and digit in a list line.
TEST_F(FirstLoad, ScanKeepsOnlyLfkFileNames) {
  PutKeymap(u"KoviraDazi-Hindi-Unicode-InScript.XML");
  PutKeymap(u"KoviraDazi-Tamil-TSCII-PhoneticTransliteration.txt");
  PutKeymap(u"KoviraDazi-Tamil-Unicode-PhoneticTransliteration.xml");
  PutKeymap(u"KoviraDazi-Hindi-Unicode-Phonetic.txt");
  PutKeymap(u"KoviraDazi-Hindi-Unicode-My Layout.xml");
  PutKeymap(u"KoviraDazi-Hindi-Unicode-A=B.xml");
  PutKeymap(u"KoviraDazi-Hindi-Unicode-Old.bak");
  PutKeymap(u"koviradazi-Hindi-Unicode-Lower.xml");
  PutKeymap(u"Readme.txt");
  PutKeymap(u"KoviraDazi-Hindi-KoviraDazi-Twice.xml");  // leaves "Hindi-Twice": no encoding
  // Built directly and not fetched through the runtime, so no list load comes before the scan.
  LfkManager lfks;
  // Unlike in an empty folder, a scan that meets files replaces what the list held, so this item
  // must be gone.
  lfks.unlistedKeymapsList.AddItem(u"stale");
  lfks.ScanKeymapFolder();
  EXPECT_EQ(Items(lfks.unlistedKeymapsList),
            (Texts{u"Hindi-Unicode-InScript", u"Tamil-TSCII-PhoneticTransliteration"}));
  EXPECT_TRUE(boxes.shown.empty());
}

// With no files to scan, the list is not even cleared, so an item added earlier survives.
TEST_F(FirstLoad, EmptyKeymapFolderLeavesTheScanListAsItWas) {
  LfkManager lfks;
  lfks.unlistedKeymapsList.AddItem(u"kept");
  lfks.ScanKeymapFolder();
  EXPECT_EQ(Items(lfks.unlistedKeymapsList), (Texts{u"kept"}));
}

// ---- Reload ----

class Reload : public LfkListTest {
 protected:
  // Sets up one LFK of each sort: the built-in one without a file, two listed with files, Gone
  // listed without a file and Kannada as a file that the list does not name. The base SetUp must
  // come first, because the paths are built from the program folder it sets.
  void SetUp() override {
    LfkListTest::SetUp();
    PutXmlKeymaps({u"Hindi-Unicode-InScript", u"Telugu-Unicode-Phonetic", u"Kannada-Unicode-Phonetic"});
    PutList(u"Finalized",
            u"Tamil-Unicode-PhoneticTransliteration 1\r\nHindi-Unicode-InScript 2\r\n"
            u"Gone-Unicode-Phonetic 3\r\nTelugu-Unicode-Phonetic 4\r\n3");
  }
};

TEST_F(Reload, UsesTheFirstLoadsListsAndAppendsUnlistedFilesAgain) {
  LfkManager& lfks = TheForm<LfkManager>();
  ASSERT_EQ(Names(lfks), (Texts{u"Tamil-Unicode-PhoneticTransliteration", u"Hindi-Unicode-InScript",
                                u"Telugu-Unicode-Phonetic", u"Kannada-Unicode-Phonetic"}));
  // Cleared by hand so that the two loads can be told apart: after "Sorted" it is still false,
  // while loading "Finalized" sets it to true.
  lfks.SkipIntermediateSave = false;
  PutList(u"Sorted",
          u"Telugu-Unicode-Phonetic 1\r\nGone-Unicode-Phonetic 2\r\n"
          u"Tamil-Unicode-PhoneticTransliteration 3\r\nHindi-Unicode-InScript 4\r\n1");
  lfks.LoadLfkList(u"Sorted");
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_FALSE(lfks.SkipIntermediateSave);
  EXPECT_EQ(Names(lfks), (Texts{u"Telugu-Unicode-Phonetic", u"Tamil-Unicode-PhoneticTransliteration",
                                u"Hindi-Unicode-InScript", u"Kannada-Unicode-Phonetic"}));
  EXPECT_EQ(Column(lfks, 0), (Texts{u"1", u"2", u"3", u"4"}));
  EXPECT_EQ(Column(lfks, kHotkey), (Texts{u"1", u"3", u"4", u"4"}));
  EXPECT_FALSE(lfks.lfkGrid.RowHidden(1));
  EXPECT_TRUE(lfks.lfkGrid.RowHidden(2));
  EXPECT_TRUE(lfks.lfkGrid.RowHidden(3));
  EXPECT_FALSE(lfks.lfkGrid.RowHidden(4));
  EXPECT_EQ(lfks.ShowUptoText(), u"1");
  EXPECT_EQ(lfks.lfkGrid.TextMatrix(4, 9), u"'PrtScr' and ");

  lfks.LoadLfkList(u"Finalized");
  EXPECT_TRUE(lfks.SkipIntermediateSave);
  EXPECT_EQ(Names(lfks), (Texts{u"Tamil-Unicode-PhoneticTransliteration", u"Hindi-Unicode-InScript",
                                u"Telugu-Unicode-Phonetic", u"Kannada-Unicode-Phonetic"}));
  EXPECT_EQ(lfks.ShowUptoText(), u"3");
}

// Hindi and Telugu have files but get no row here. The first load's list named them, so they are
// not in the unlisted list, and a reload appends from that list alone. Kannada is in it, but this
// list names it, so it is not appended again.
TEST_F(Reload, ListNamingAnUnlistedFileDoesNotListItTwice) {
  LfkManager& lfks = TheForm<LfkManager>();
  PutList(u"Sorted", u"Kannada-Unicode-Phonetic 1\r\nTamil-Unicode-PhoneticTransliteration 2\r\n2");
  lfks.LoadLfkList(u"Sorted");
  EXPECT_EQ(Names(lfks), (Texts{u"Kannada-Unicode-Phonetic", u"Tamil-Unicode-PhoneticTransliteration"}));
  EXPECT_EQ(lfks.lfkGrid.Rows(), 3);
}

TEST_F(Reload, CountBeyondTheRowsLeavesShowUptoAsItWas) {
  LfkManager& lfks = TheForm<LfkManager>();
  // Brings Show Upto to "1" first. The next list leaves two rows, so an unchanged selection can be
  // told apart from a jump to the last entry, "2", which is what a first load would choose.
  PutList(u"Sorted", u"Tamil-Unicode-PhoneticTransliteration 1\r\nKannada-Unicode-Phonetic 2\r\n1");
  lfks.LoadLfkList(u"Sorted");
  ASSERT_EQ(lfks.ShowUptoText(), u"1");
  // Three lines and the count 3, but one LFK is missing: two rows.
  PutList(u"Sorted",
          u"Gone-Unicode-Phonetic 1\r\nTamil-Unicode-PhoneticTransliteration 2\r\n"
          u"Kannada-Unicode-Phonetic 3\r\n3");
  lfks.LoadLfkList(u"Sorted");
  EXPECT_EQ(lfks.lfkGrid.Rows(), 3);
  EXPECT_EQ(lfks.ShowUptoText(), u"1");
  EXPECT_TRUE(boxes.shown.empty());
}

// ---- Saving and renumbering ----

std::vector<std::uint8_t> Utf16LeWithMark(std::u16string_view text) {
  // Builds the expected bytes by hand, mark first and then the low byte of each unit, so the
  // program's own encoder is not used to check itself. The letter T becomes 54 00.
  std::vector<std::uint8_t> bytes{0xFF, 0xFE};
  for (char16_t c : text) {
    bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return bytes;
}

TEST_F(Reload, SaveWritesEveryRowAndTheCountAsUtf16WithMark) {
  LfkManager& lfks = TheForm<LfkManager>();
  lfks.SaveLfkList(u"Choices-1");
  const std::u16string expected =
      u"Tamil-Unicode-PhoneticTransliteration 1\r\nHindi-Unicode-InScript 2\r\nTelugu-Unicode-Phonetic 4\r\n"
      u"Kannada-Unicode-Phonetic 4\r\n3";
  EXPECT_EQ(files.Get(LfkListFilePath(u"Choices-1")), Utf16LeWithMark(expected));
  // Nothing may remain under the ".kvtmp" name once a save is done.
  EXPECT_FALSE(files.Get(LfkListFilePath(u"Choices-1") + u".kvtmp"));

  // Loading it back gives the same grid, when the rows in use are the first ones.
  lfks.lfkGrid.SetRowHidden(3, false);
  // Index 3 is the entry "4", which puts all four rows within the count.
  ui::ComboBoxSetCurSel(lfks.showUptoCombo, 3);
  lfks.SaveLfkList(u"Choices-1");
  const auto before = Snapshot(lfks);
  // A different list is loaded in between, so the final match cannot come from a grid that was
  // left untouched.
  PutList(u"Sorted", u"Kannada-Unicode-Phonetic 1\r\n1");
  lfks.LoadLfkList(u"Sorted");
  ASSERT_NE(Snapshot(lfks), before);
  lfks.LoadLfkList(u"Choices-1");
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(Snapshot(lfks), before);
}

TEST_F(Reload, RenumberingGivesEveryRowItsNumberAndSavesIntermediate) {
  std::u16string list;
  for (int i = 1; i <= 11; ++i) {
    const std::u16string name = u"Lang" + ui::NumberText(i) + u"-Unicode-Phonetic";
    PutKeymap(u"KoviraDazi-" + name + u".xml");
    // Every line carries the digit 5, so the numbers expected later can come only from the
    // renumbering.
    list += name + u" 5\r\n";
  }
  PutList(u"Sorted", list + u"11");
  LfkManager& lfks = TheForm<LfkManager>();
  lfks.LoadLfkList(u"Sorted");
  ASSERT_EQ(lfks.lfkGrid.Rows(), 13);  // 11 listed, then Kannada that neither list names
  // Moves Kannada from the last row to the first, which puts all the row numbers out of order.
  lfks.lfkGrid.SetRowPosition(12, 1);
  // A cue on row 12 must be removed by the renumbering, which leaves it on rows 1 to 9.
  lfks.lfkGrid.SetCellComboCue({12, kHotkey, 12, kHotkey}, true);
  lfks.RenumberLfks();
  for (int r = 1; r < 13; ++r) {
    EXPECT_EQ(lfks.lfkGrid.TextMatrix(r, 0), ui::NumberText(r));
    EXPECT_EQ(lfks.lfkGrid.TextMatrix(r, kHotkey), ui::NumberText(r));
    EXPECT_EQ(lfks.lfkGrid.CellComboCue(r, kHotkey), r < 10) << r;
  }
  const auto saved = files.Get(LfkListFilePath(u"Intermediate"));
  ASSERT_TRUE(saved);
  const std::u16string text = DecodeTextBytes(*saved).text;
  EXPECT_TRUE(text.starts_with(u"Kannada-Unicode-Phonetic 1\r\nLang1-Unicode-Phonetic 2\r\n"));
  // Renumbering does not change Show Upto, so the last line is still 11 although 12 rows are
  // written.
  EXPECT_TRUE(text.ends_with(u"Lang11-Unicode-Phonetic 12\r\n11"));
}

TEST_F(LfkListTest, NothingIsSavedBeforeTheListHasLoaded) {
  LfkManager& lfks = TheForm<LfkManager>();  // no list file: reported, nothing loaded
  ASSERT_FALSE(lfks.LfkListLoaded);
  // Written after the failed load, so the form has not read it. A save from the empty grid would
  // destroy this text, and neither the direct save nor the renumbering may do so.
  PutList(u"Finalized", u"kept");
  lfks.SaveLfkList(u"Finalized");
  lfks.RenumberLfks();
  EXPECT_EQ(DecodeTextBytes(*files.Get(LfkListFilePath(u"Finalized"))).text, u"kept");
  EXPECT_FALSE(files.Get(LfkListFilePath(u"Intermediate")));
}

// The only line has no keymap file, which still counts as a successful load, with just the header
// row. The empty Show Upto text is saved as "0", and a file holding just "0" loads again without a
// report, whereas an empty file is reported.
TEST_F(LfkListTest, ListWithoutRowsSavesTheCountZero) {
  PutList(u"Finalized", u"Gone-Unicode-Phonetic 1\r\n1");
  LfkManager& lfks = TheForm<LfkManager>();
  ASSERT_TRUE(lfks.LfkListLoaded);
  EXPECT_EQ(lfks.lfkGrid.Rows(), 1);
  EXPECT_EQ(lfks.ShowUptoText(), u"");
  lfks.SaveLfkList(u"Choices-2");
  EXPECT_EQ(DecodeTextBytes(*files.Get(LfkListFilePath(u"Choices-2"))).text, u"0");
  lfks.ClearLfkCells();  // no LFK rows: nothing to clear, nothing fails
  lfks.LoadLfkList(u"Choices-2");
  EXPECT_TRUE(boxes.shown.empty());
}

// Columns 0 to 3 hold the number and the three parts of the name. The hotkey digit, the arrows and
// the header must survive, and drawing must be switched on again at the end.
TEST_F(Reload, ClearEmptiesTheNameAndNumberColumnsOnly) {
  LfkManager& lfks = TheForm<LfkManager>();
  lfks.ClearLfkCells();
  for (int r = 1; r < lfks.lfkGrid.Rows(); ++r) {
    for (int c = 0; c <= 3; ++c) EXPECT_EQ(lfks.lfkGrid.TextMatrix(r, c), u"");
    EXPECT_FALSE(lfks.lfkGrid.TextMatrix(r, kHotkey).empty());
    EXPECT_EQ(lfks.lfkGrid.TextMatrix(r, 7), u"\u2191");
  }
  EXPECT_EQ(lfks.lfkGrid.TextMatrix(0, 1), u"Language");
  EXPECT_TRUE(lfks.lfkGrid.Redraw());
}

// ---- Broken list files ----

struct BrokenCase {
  const char* what;
  const char16_t* text;
  // Null means that the first load accepts the text. It must be tested before it is turned into a
  // std::string, which may not be built from null.
  const char* firstLoadTag;
  const char* reloadTag;
};

class BrokenList : public LfkListTest, public ::testing::WithParamInterface<BrokenCase> {
 protected:
  void SetUp() override {
    LfkListTest::SetUp();
    PutXmlKeymaps({u"Hindi-Unicode-InScript", u"Telugu-Unicode-Phonetic"});
  }
};

// A reload has a working grid to lose. One report is expected, and cells, hidden rows, Show Upto
// and the missing list must stay as they were before the call.
TEST_P(BrokenList, ReloadReportsAndKeepsTheGrid) {
  PutList(u"Finalized",
          u"Tamil-Unicode-PhoneticTransliteration 1\r\nHindi-Unicode-InScript 2\r\n"
          u"Telugu-Unicode-Phonetic 3\r\n2");
  LfkManager& lfks = TheForm<LfkManager>();
  const auto before = Snapshot(lfks);
  const auto absent = Items(lfks.missingKeymapsList);
  PutList(u"Sorted", GetParam().text);
  lfks.LoadLfkList(u"Sorted");
  EXPECT_EQ(ReportTags(), std::vector<std::string>{GetParam().reloadTag});
  EXPECT_EQ(Snapshot(lfks), before);
  EXPECT_EQ(Items(lfks.missingKeymapsList), absent);
  // A load that stops halfway must still switch drawing back on, or the grid would stay frozen.
  EXPECT_TRUE(lfks.lfkGrid.Redraw());
}

TEST_P(BrokenList, FirstLoadReportsLoadsNothingAndCanBeRepeated) {
  PutList(u"Finalized", GetParam().text);
  LfkManager& lfks = TheForm<LfkManager>();
  if (!GetParam().firstLoadTag) {  // the first load takes it for an LFK without a keymap file
    EXPECT_TRUE(boxes.shown.empty());
    // Without dashes "Hindi" names no keymap file, so it goes to the missing list and the load
    // carries on. A reload stops at the same line with a report.
    EXPECT_EQ(Items(lfks.missingKeymapsList), (Texts{u"Hindi"}));
    return;
  }
  EXPECT_EQ(ReportTags(), std::vector<std::string>{GetParam().firstLoadTag});
  EXPECT_FALSE(lfks.LfkListLoaded);
  // Just the header row. Nothing half filled may be left behind, because the next load starts
  // again as a first load and adds to these lists.
  EXPECT_EQ(lfks.lfkGrid.Rows(), 1);
  EXPECT_TRUE(Items(lfks.missingKeymapsList).empty());
  EXPECT_EQ(lfks.showUptoCombo.ListCount(), 0);

  PutList(u"Sorted", u"Tamil-Unicode-PhoneticTransliteration 1\r\nHindi-Unicode-InScript 2\r\n2");
  lfks.LoadLfkList(u"Sorted");  // again a first load
  EXPECT_TRUE(lfks.LfkListLoaded);
  EXPECT_EQ(Names(lfks),
            (Texts{u"Tamil-Unicode-PhoneticTransliteration", u"Hindi-Unicode-InScript", u"Telugu-Unicode-Phonetic"}));
  // 13 names and the empty item: the failed attempt must not have filled the list once already,
  // which would give 28.
  EXPECT_EQ(lfks.languageNamesList.ListCount(), 14);
  // The two listed LFKs and Telugu, which is appended as an unlisted file.
  EXPECT_EQ(lfks.goToCombo.ListCount(), 3);
}

// The empty text and the text that ends in a line break both have an empty last line where the
// count belongs, so they give the same tags as the count "all". The large count is 5 against three
// lines. The two tags differ in most rows because the first load and the reload report under their
// own names.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenList,
    ::testing::Values(
        BrokenCase{"empty", u"", "fl-fnl0", "fl-fnlfast0"},
        BrokenCase{"count not a number", u"Tamil-Unicode-PhoneticTransliteration 1\r\nall", "fl-fnl0", "fl-fnlfast0"},
        BrokenCase{"count line missing", u"Tamil-Unicode-PhoneticTransliteration 1\r\n", "fl-fnl0", "fl-fnlfast0"},
        BrokenCase{"count too large",
                   u"Tamil-Unicode-PhoneticTransliteration 1\r\nGone-Unicode-Phonetic 2\r\n"
                   u"Hindi-Unicode-InScript 3\r\n5",
                   "fl-fnl2", "fl-fnlfast4"},
        BrokenCase{"line without a blank", u"Tamil-Unicode-PhoneticTransliteration 1\r\nHindi-Unicode-InScript\r\n2",
                   "fl-fnl2", "fl-fnlfast2"},
        BrokenCase{"name without dashes", u"Tamil-Unicode-PhoneticTransliteration 1\r\nHindi 2\r\n2", nullptr,
                   "fl-fnlfast2"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) {
      // A test name may hold only letters, digits and underscores, so "count too large" becomes
      // "count_too_large".
      std::string name = info.param.what;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

// ---- What the rest of the program reads ----

TEST_F(Reload, GridViewReadsCellsAndShowUpto) {
  LfkManager& lfks = TheForm<LfkManager>();
  const LfkGridView view(lfks);
  // The checks go through the base interface, so they cover what a reader sees that knows nothing
  // of the form.
  const LfkListView& list = view;
  // The header, the three listed LFKs that have rows and the appended Kannada.
  EXPECT_EQ(list.Rows(), 5);
  EXPECT_EQ(list.Cell(2, 1), u"Hindi");
  EXPECT_EQ(list.Cell(3, LfkManager::kHotkeyDigitColumn), u"4");
  // Valid rows are 0 to 4 and valid columns 0 to 11. A cell outside them, on either side, reads as
  // empty text and does not fail.
  EXPECT_EQ(list.Cell(5, 1), u"");
  EXPECT_EQ(list.Cell(1, 12), u"");
  EXPECT_EQ(list.Cell(-1, 0), u"");
  EXPECT_EQ(list.ShowUptoText(), u"3");
}

TEST_F(Reload, ChangeHandlersRunInOrderAndAFailingOneIsPassedOver) {
  LfkManager& lfks = TheForm<LfkManager>();
  std::vector<int> calls;
  lfks.AddLfkListChangedHandler([&] { calls.push_back(1); });
  lfks.AddLfkListChangedHandler([&] {
    // Recorded before the throw, so the result proves that the handler ran. The 3 after it proves
    // that the exception neither stopped the later handler nor left the notify call.
    calls.push_back(2);
    throw std::runtime_error("the floater is gone");
  });
  lfks.AddLfkListChangedHandler([&] { calls.push_back(3); });
  lfks.NotifyLfkListChanged();
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace kovira
