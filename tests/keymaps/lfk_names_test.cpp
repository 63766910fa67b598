// Keymap file names and the lines of LFK list files.
#include <gtest/gtest.h>

#include "keymaps/lfk_names.h"
#include "shared/service.h"
#include "shared/testing/fake_msgbox.h"
#include "shared/utf.h"

namespace kovira {
namespace {

// Checks the text functions for keymap file names and list files by giving each a fixed text and
// comparing the result. The functions meet in one name form: LfkNameOfFile turns a file name into
// the dashed name that SplitLfkName cuts into three parts, and such a name also starts each entry
// line that ParseLfkListText reads. File name rules sit in a table run through one parameterized
// test, so a new rule needs just a new row there.
struct FileNameCase {
  const char16_t* file;
  bool valid;
};

class ValidFileName : public ::testing::TestWithParam<FileNameCase> {};

// The fake message box takes the place of the service during the call, so a refused name is shown
// to be a plain false result, with no message to the user.
TEST_P(ValidFileName, AcceptsOnlyLfkFileNames) {
  testing::FakeMessageBox boxes;
  ScopedService<MessageBoxService> use(boxes);
  EXPECT_EQ(IsValidLfkFileName(GetParam().file), GetParam().valid) << Utf16ToUtf8(GetParam().file);
  EXPECT_TRUE(boxes.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ValidFileName,
    ::testing::Values(FileNameCase{u"KoviraDazi-Hindi-Unicode-InScript.xml", true},
                      FileNameCase{u"KoviraDazi-Hindi-Unicode-InScript.XML", true},  // capital extension
                      FileNameCase{u"KoviraDazi-Tamil-TSCII-PhoneticTransliteration.txt", true},
                      FileNameCase{u"KoviraDazi-Tamil-TSCII-PhoneticTransliteration.TXT", true},
                      FileNameCase{u"KoviraDazi-Tamil-Unicode-PhoneticTransliteration.xml", false},  // built in
                      FileNameCase{u"KoviraDazi-Tamil-Unicode-PhoneticTransliteration.txt", true},
                      FileNameCase{u"KoviraDazi-Hindi-Unicode-Phonetic.txt", false},  // .txt only for Tamil
                      FileNameCase{u"KoviraDazi-tamil-TSCII-Phonetic.txt", false},    // case-sensitive
                      FileNameCase{u"KoviraDazi-Hindi-Unicode-InScript.htm", false},
                      FileNameCase{u"KoviraDazi-Hindi-Unicode-InScript", false},
                      FileNameCase{u"KoviraDazi-Hindi-Unicode.xml", false},            // three parts
                      FileNameCase{u"KoviraDazi-Hindi-Unicode-In-Script.xml", false},  // five parts
                      FileNameCase{u"KoviraDazi--Unicode-InScript.xml", false},        // no language
                      FileNameCase{u"KoviraDazi-Hindi--InScript.xml", false},          // no encoding
                      FileNameCase{u"KoviraDazi-Hindi-Unicode-.xml", true},            // the layout may be empty
                      FileNameCase{u"KoviraDazi-Hindi -Unicode-InScript.xml", false},  // blank around a part
                      FileNameCase{u"KoviraDazi- Hindi-Unicode-InScript.xml", false},
                      FileNameCase{u"KoviraDaz-Hindi-Unicode-InScript.xml", false},    // prefix too short
                      FileNameCase{u"KoviraDaziX-Hindi-Unicode-InScript.xml", false},  // prefix too long
                      FileNameCase{u"x.xml", false}, FileNameCase{u"", false}, FileNameCase{u"---", false}));

TEST(LfkNameOfFile, DropsPrefixAndEveryExtension) {
  EXPECT_EQ(LfkNameOfFile(u"KoviraDazi-Hindi-Unicode-InScript.XML"), u"Hindi-Unicode-InScript");
  EXPECT_EQ(LfkNameOfFile(u"KoviraDazi-Tamil-TSCII-Phonetic.txt"), u"Tamil-TSCII-Phonetic");
  // An extension is dropped wherever it stands and in whatever case: ".Txt" goes from the middle
  // as ".xml" goes from the end.
  EXPECT_EQ(LfkNameOfFile(u"KoviraDazi-Tamil-X.Txt-Y.xml"), u"Tamil-X-Y");
}

TEST(SplitLfkName, SplitsAtFirstAndLastDash) {
  EXPECT_EQ(SplitLfkName(u"Tamil-Unicode-PhoneticTransliteration"),
            (LfkNameParts{u"Tamil", u"Unicode", u"PhoneticTransliteration"}));
  // Dashes between the first and the last stay in the encoding, so four pieces still give three
  // parts.
  EXPECT_EQ(SplitLfkName(u"A-B-C-D"), (LfkNameParts{u"A", u"B-C", u"D"}));
  EXPECT_EQ(SplitLfkName(u"A--"), (LfkNameParts{u"A", u"", u""}));
  // With a single dash the first and the last are the same one, which leaves no middle part, so
  // there is no result.
  EXPECT_FALSE(SplitLfkName(u"A-B"));
  EXPECT_FALSE(SplitLfkName(u"3"));
}

TEST(ParseLfkListText, LinesHotkeysAndCount) {
  // The last line is the count and not an entry: four lines of text give three entries, and the
  // blanks around the 2 do not matter.
  const LfkListText list =
      ParseLfkListText(u"Tamil-Unicode-PhoneticTransliteration 1\r\nA-B-C 2 extra\r\nX-Y-Z\r\n 2 ");
  ASSERT_EQ(list.lines.size(), 3u);
  EXPECT_EQ(list.lines[0].name, u"Tamil-Unicode-PhoneticTransliteration");
  EXPECT_EQ(list.lines[0].hotkey, u"1");
  EXPECT_EQ(list.lines[1].hotkey, u"2");  // text after a second blank is ignored
  EXPECT_FALSE(list.lines[2].hotkey);
  // The count is taken as written and is not checked against the entries: here it is 2 beside
  // three of them.
  EXPECT_EQ(list.count, 2);
}

TEST(ParseLfkListText, CountMustBeAWholeNumber) {
  // The count must be the very last line. A line break after it, as in the last text, leaves an
  // empty last line and so no count.
  for (const char16_t* text :
       {u"", u"A-B-C 1\r\n", u"A-B-C 1\r\nx", u"A-B-C 1\r\n-1", u"A-B-C 1\r\n1.5", u"A-B-C 1\r\n1\r\n"}) {
    EXPECT_FALSE(ParseLfkListText(text).count) << Utf16ToUtf8(text);
  }
  // A count of 0 is a value of its own, distinct from a missing count, and needs no entries before
  // it.
  EXPECT_EQ(ParseLfkListText(u"0").count, 0);
  EXPECT_TRUE(ParseLfkListText(u"0").lines.empty());
}

}  // namespace
}  // namespace kovira
