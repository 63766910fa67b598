// The data-file loader: accepted files fill the tables by line position;
// files not in order give the information message with the failing line and
// change nothing.
#include "engine/datafile/datafile_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafile_test_support.h"
#include "shared/msgbox.h"
#include "shared/service.h"
#include "shared/testing/fake_files.h"
#include "shared/testing/fake_msgbox.h"
#include "shared/utf.h"

namespace kovira {
namespace {

using testing::DataLines;
using testing::JoinLines;

// Checks loading at two levels. ParseDataFile gets text directly, mostly one good Unicode fixture
// that is split into lines, changed in a few places and joined again; index n of that list is line
// n + 1 of the file. LoadDataFile gets bytes from an in-memory file system, which brings in
// decoding and the message boxes. The caller owns the tables and special codes, and both survive
// from one load to the next, so tests of a failed load first run a good one and then look at what
// is left.
std::u16string UnicodeFixtureText() { return testing::ReadDataFileText(testing::UnicodeGlyphsFile()); }

TEST(DataFileLoader, FillsEveryTableOfTheUnicodeFixture) {
  DataFileTables t;
  SpecialCodeTable codes{};
  ASSERT_TRUE(ParseDataFile(UnicodeFixtureText(), t, codes).ok());
  EXPECT_EQ(t.aytham, u"\u0B83");
  EXPECT_EQ(t.Vowel(1), u"\u0B85");
  EXPECT_EQ(t.Vowel(12), u"\u0B94");
  EXPECT_EQ(t.Consonant(1), u"\u0B95\u0BCD");
  EXPECT_EQ(t.Consonant(18), u"\u0BA9\u0BCD");
  EXPECT_EQ(t.Consonant(19), u"\u0B9C\u0BCD");
  EXPECT_EQ(t.Consonant(23), u"\u0B95\u0BCD\u0BB7\u0BCD");
  // Form takes the consonant first and the vowel second, both from 1. Vowel 1 gives the bare
  // letter; (18, 12) is consonant 18 with the last vowel sign. Digits, numbers and signs count
  // from 0.
  EXPECT_EQ(t.Form(1, 1), u"\u0B95");
  EXPECT_EQ(t.Form(18, 12), u"\u0BA9\u0BCC");
  EXPECT_EQ(t.Form(24, 2), u"\u0BB6\u0BBE");
  EXPECT_EQ(t.sri, u"\u0BB8\u0BCD\u0BB0\u0BC0");
  EXPECT_EQ(t.digits[0], u"\u0BE6");
  EXPECT_EQ(t.digits[9], u"\u0BEF");
  EXPECT_EQ(t.numbers[2], u"\u0BF2");
  EXPECT_EQ(t.signs[0], u"\u0BF3");
  EXPECT_EQ(t.signs[8], u"");  // "0": no glyph
  EXPECT_EQ(t.om, u"\u0BD0");
  // "all": every printable ASCII character types itself.
  EXPECT_EQ(codes[32], 32);
  EXPECT_EQ(codes['a'], 'a');
  EXPECT_EQ(codes['~'], '~');
  // 31 lies just below the printable range, so "all" leaves it at 0.
  EXPECT_EQ(codes[31], 0);
}

TEST(DataFileLoader, EmptyLinesTabsAndBlankRunsKeepPositions) {
  std::vector<std::u16string> lines = DataLines(UnicodeFixtureText());
  std::vector<std::u16string> spread;
  for (const auto& line : lines) {
    std::u16string wide;
    // Each blank becomes a mixed run of blanks and tabs, which must still separate just two
    // tokens.
    for (char16_t c : line) wide += c == u' ' ? std::u16string(u" \t  \t") : std::u16string(1, c);
    spread.push_back(u"\t " + wide + u"  ");
    spread.push_back(u"");
    spread.push_back(u" \t ");
  }
  DataFileTables plain, spaced;
  SpecialCodeTable codes{};
  ASSERT_TRUE(ParseDataFile(UnicodeFixtureText(), plain, codes).ok());
  ASSERT_TRUE(ParseDataFile(JoinLines(spread), spaced, codes).ok());
  EXPECT_EQ(spaced.Form(7, 9), plain.Form(7, 9));
  EXPECT_EQ(spaced.Consonant(22), plain.Consonant(22));
  EXPECT_EQ(spaced.om, plain.om);
}

TEST(DataFileLoader, TokenStartingWithZeroIsNoGlyph) {
  std::vector<std::u16string> lines = DataLines(UnicodeFixtureText());
  // The whole token "0x" is dropped, not only its zero, yet it still takes up position 2, so the
  // third token lands on vowel 3.
  lines[1] = u"0 0x \u0B87";  // vowels 1 and 2 none, 3 given, 4..12 as before
  DataFileTables t;
  // Set before the load to show that a line with too few tokens is accepted and leaves the
  // remaining vowels untouched.
  t.vowels[5] = u"kept";
  SpecialCodeTable codes{};
  ASSERT_TRUE(ParseDataFile(JoinLines(lines), t, codes).ok());
  EXPECT_EQ(t.Vowel(1), u"");
  EXPECT_EQ(t.Vowel(2), u"");
  EXPECT_EQ(t.Vowel(3), u"\u0B87");
  EXPECT_EQ(t.Vowel(5), u"kept");
}

// Lines 34 to 40 when line 34 is not "all".
struct CodesCase {
  const char* name;
  std::u16string line37, line38, line40;
  std::vector<std::pair<int, int>> expected;  // (typed code, code typed for it)
};

void PrintTo(const CodesCase& c, std::ostream* os) { *os << c.name; }

class SpecialCodeRows : public ::testing::TestWithParam<CodesCase> {};

TEST_P(SpecialCodeRows, FillsCodes) {
  const CodesCase& c = GetParam();
  std::vector<std::u16string> lines = DataLines(UnicodeFixtureText());
  lines.resize(33);
  for (const auto* line : {u"codes", u"-", u"-", c.line37.c_str(), c.line38.c_str(), u"-", c.line40.c_str()}) {
    lines.emplace_back(line);
  }
  DataFileTables t;
  SpecialCodeTable codes{};
  codes['x'] = 'y';  // cleared by the load
  ASSERT_TRUE(ParseDataFile(JoinLines(lines), t, codes).ok());
  for (const auto& [typed, typed_for] : c.expected) EXPECT_EQ(codes[typed], typed_for) << typed;
}

INSTANTIATE_TEST_SUITE_P(
    Lines37To40, SpecialCodeRows,
    ::testing::Values(
        CodesCase{
            "Mapped", u"a b ,", u"A B \u201A", u"0 0 0 0", {{'a', 'A'}, {'b', 'B'}, {',', 0x82}, {'x', 0}, {32, 32}}},
        CodesCase{"ZeroWrittenZeroOne", u"0 1 2", u"0 1 0", u"0 0 0 0", {{'0', '0'}, {'1', '1'}, {'2', 0}}},
        CodesCase{"SpaceStaysSpace", u"_ x", u"- x", u"0 0 0 0", {{32, 32}, {'_', '-'}, {'x', 'x'}}},
        CodesCase{"QuotesFromQ1AndQ3", u"a", u"a", u"\u2018 \u2019 \u201C \u201D", {{39, 0x92}, {34, 0x94}}},
        CodesCase{"QuotesFromQ0AndQ2", u"a", u"a", u"\u2018 0 \u201C 0", {{39, 0x91}, {34, 0x93}}},
        CodesCase{"DoubleQuoteFromQ0WhenOnlySingles", u"a", u"a", u"\u2018 \u2019 0 0", {{39, 0x92}, {34, 0x91}}},
        CodesCase{"ApostropheFromQ2WhenOnlyDoubles", u"a", u"a", u"0 0 \u201C \u201D", {{39, 0x93}, {34, 0x94}}},
        CodesCase{"OwnMappingWins", u"' \"", u"` ~", u"\u2018 \u2019 \u201C \u201D", {{39, '`'}, {34, '~'}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Files that are not in order, with the line reported.
struct RejectCase {
  const char* name;
  std::u16string text;
  DataFileLoad::Status status;
  // Counted from 1. It is 128 when the text yields no usable lines at all, and 0 with kOneLine,
  // where no line is named.
  int line;
};

void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.name; }

// Each call edits its own copy of the fixture. The parameter is a plain function pointer, so the
// lambdas passed in cannot capture.
std::u16string Edited(void (*edit)(std::vector<std::u16string>&)) {
  std::vector<std::u16string> lines = DataLines(UnicodeFixtureText());
  edit(lines);
  return JoinLines(lines);
}

// Each token is an acceptable glyph, so only their number can cause the rejection. The blank after
// the last one does not count as a token.
std::u16string Tokens(int n) {
  std::u16string line;
  for (int i = 0; i < n; ++i) line += u"x ";
  return line;
}

std::vector<RejectCase> RejectCases() {
  using S = DataFileLoad::Status;
  return {
      {"Empty", u"", S::kFailed, 128},
      {"OnlyBlankLines", u"  \r\n\t\r\n\r\n", S::kFailed, 128},
      {"OneLine", u"\u0B83 x\r\n\r\n", S::kOneLine, 0},
      {"NotText", u"\u0B83\r\n\uFFFD\uFFFD\r\n", S::kFailed, 128},
      {"NulBytes", std::u16string(u"\u0B83\r\nab\0cd\r\n", 10), S::kFailed, 128},
      {"TooManyVowels", Edited([](auto& l) { l[1] = Tokens(13); }), S::kFailed, 2},
      {"TooManyConsonants", Edited([](auto& l) { l[2] = Tokens(25); }), S::kFailed, 3},
      {"TooManyForms", Edited([](auto& l) { l[9] = Tokens(13); }), S::kFailed, 10},
      {"TooManyGrantha", Edited([](auto& l) { l[22] = Tokens(7); }), S::kFailed, 23},
      {"TooManyDigits", Edited([](auto& l) { l[29] = Tokens(11); }), S::kFailed, 30},
      {"TooManyNumbers", Edited([](auto& l) { l[30] = Tokens(4); }), S::kFailed, 31},
      {"TooManySigns", Edited([](auto& l) { l[31] = Tokens(24); }), S::kFailed, 32},
      {"VowelsAndConsonantsSwapped", Edited([](auto& l) { std::swap(l[1], l[2]); }), S::kFailed, 2},
      {"FormsAndGranthaSwapped", Edited([](auto& l) { std::swap(l[3], l[22]); }), S::kFailed, 23},
      {"TruncatedAtLine20", Edited([](auto& l) { l.resize(20); }), S::kFailed, 21},
      {"TruncatedInLine34", Edited([](auto& l) { l[33] = u"al"; }), S::kFailed, 34},
      {"CodesWithoutLine40", Edited([](auto& l) {
         l[33] = u"codes";
         l.resize(39, u"a");
       }),
       S::kFailed, 34},
      {"Line37ShorterThan38", Edited([](auto& l) {
         l[33] = u"codes";
         l.resize(40, u"-");
         l[36] = u"a";
         // Two replacements stand against one typed character, so B has nothing to belong to.
         l[37] = u"A B";
         l[39] = u"0 0 0 0";
       }),
       S::kFailed, 34},
      {"Line40TooShort", Edited([](auto& l) {
         l[33] = u"codes";
         l.resize(40, u"-");
         l[36] = u"a";
         l[37] = u"A";
         l[39] = u"0 0 0";
       }),
       S::kFailed, 34},
      {"TypedCharacterBeyondAscii", Edited([](auto& l) {
         l[33] = u"codes";
         l.resize(40, u"-");
         // U+00E9 is 233, outside the ASCII range allowed for typed characters.
         l[36] = u"\u00E9";
         l[37] = u"e";
         l[39] = u"0 0 0 0";
       }),
       S::kFailed, 34},
  };
}

class RejectedFiles : public ::testing::TestWithParam<RejectCase> {};

// The letters stay as the last good file left them; the special codes of that
// file are cleared all the same, so only Space types itself.
TEST_P(RejectedFiles, LettersKeptAndSpecialCodesCleared) {
  const RejectCase& c = GetParam();
  DataFileTables t;
  SpecialCodeTable codes{};
  // Fills tables and codes first; on empty ones, keeping and clearing could not be told apart.
  ASSERT_TRUE(ParseDataFile(UnicodeFixtureText(), t, codes).ok());
  const DataFileTables before = t;
  ASSERT_EQ(codes['a'], 'a');  // the fixture types every printable character

  const DataFileLoad load = ParseDataFile(c.text, t, codes);
  EXPECT_EQ(load.status, c.status);
  EXPECT_EQ(load.failed_line, c.line);
  EXPECT_EQ(t.Form(12, 4), before.Form(12, 4));
  EXPECT_EQ(t.Consonant(20), before.Consonant(20));
  EXPECT_EQ(t.vowels, before.vowels);
  EXPECT_EQ(t.forms, before.forms);
  SpecialCodeTable space_only{};
  space_only[32] = 32;
  // Compares the whole table, so a single code left over from the good file fails the test.
  EXPECT_EQ(codes, space_only);
}

INSTANTIATE_TEST_SUITE_P(NotInOrder, RejectedFiles, ::testing::ValuesIn(RejectCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The messages, through the file services ----

class DataFileMessages : public ::testing::Test {
 protected:
  static constexpr std::u16string_view kPath =
      u"C:\\Kovira\\Kuvo\\Verur Erirer Ivori\\kvLFKs-txts-xmls\\KoviraDazi-Tamil-X-PhoneticTransliteration.txt";

  // Stores raw bytes, so each test picks the encoding and decoding happens only in Load.
  void Put(const std::string& utf8) {
    files_.Put(std::u16string(kPath), std::vector<std::uint8_t>(utf8.begin(), utf8.end()));
  }
  // Repeated calls within a test fill the same tables_ and codes_, so a second load meets the
  // results of the first.
  DataFileLoad Load() { return LoadDataFile(kPath, tables_, codes_); }

  testing::MemoryFileSystem files_;
  ScopedService<FileSystem> use_files_{files_};
  testing::FakeMessageBox boxes_;
  ScopedService<MessageBoxService> use_boxes_{boxes_};
  DataFileTables tables_;
  SpecialCodeTable codes_{};
};

TEST_F(DataFileMessages, AcceptedFileShowsNothing) {
  Put(testing::ReadBytes(testing::UnicodeGlyphsFile()));
  EXPECT_TRUE(Load().ok());
  EXPECT_TRUE(boxes_.shown.empty());
  EXPECT_EQ(tables_.Form(3, 3), u"\u0B9A\u0BBF");
}

TEST_F(DataFileMessages, LineNotInOrderNamesPathAndLine) {
  Put("\xE0\xAE\x83\r\na b c d e f g h i j k l m\r\n");
  EXPECT_EQ(Load().failed_line, 2);
  // Must stop the test here, because shown[0] is read next.
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].style, kMsgOk | kMsgIconInformation);
  EXPECT_EQ(boxes_.shown[0].title, kAppTitle);
  const std::u16string expected =
      u"NOTE: The following is only an INFORMATIONAL message generated by 'Kovira++' (and not an error message "
      u"generated by your system)\r\n\r\nDear User,\r\n\r\nThe data in the data file '" +
      std::u16string(kPath) +
      u"' is not in order. Hence, unable to process the data file.\r\n\r\nSo, kindly check and ensure that the data "
      u"in the abovementioned data file is in order in all respects so that it can be processed successfully. "
      u"Otherwise, when you start typing, EITHER no characters will get displayed OR some or all of the characters "
      u"will get displayed incorrectly.\r\n\r\nFor help, kindly write to the Kovira++ user group "
      u"(https://groups.kovira.example/kovira-users). Mention this number - 2";
  EXPECT_EQ(boxes_.shown[0].prompt, expected);
}

TEST_F(DataFileMessages, OneLineHasItsOwnMessage) {
  Put("\xE0\xAE\x83\r\n");
  EXPECT_EQ(Load().status, DataFileLoad::Status::kOneLine);
  ASSERT_EQ(boxes_.shown.size(), 1u);
  // Compared in full because it differs from the other message in small ways: the program's name,
  // "ALL" in capitals, and an ending without help address or number.
  const std::u16string expected =
      u"NOTE: The following is only an INFORMATIONAL message generated by 'Kovira+' (and not an error message "
      u"generated by your system)\r\n\r\nDear User,\r\n\r\nThe data in the data file '" +
      std::u16string(kPath) +
      u"' is not in order. Hence, unable to process the data file.\r\n\r\nSo, kindly check and ensure that the data "
      u"in the abovementioned data file is in order in ALL respects so that it can be processed successfully. "
      u"Otherwise, when you start typing, EITHER no characters will get displayed OR some or all of the characters "
      u"will get displayed incorrectly.";
  EXPECT_EQ(boxes_.shown[0].prompt, expected);
}

// Nothing is put into the file system. The reader reports the failure itself, and the loader then
// treats the file like one without text.
TEST_F(DataFileMessages, MissingFileIsReportedTwiceWithLine128) {
  EXPECT_EQ(Load().failed_line, 128);
  ASSERT_EQ(boxes_.shown.size(), 2u);  // the reader's report, then the data file's
  EXPECT_NE(boxes_.shown[0].prompt.find(u"RFF"), std::u16string::npos);
  EXPECT_TRUE(boxes_.shown[1].prompt.ends_with(u"Mention this number - 128"));
}

TEST_F(DataFileMessages, MissingFileClearsTheCodesOfTheFileBefore) {
  Put(testing::ReadBytes(testing::UnicodeGlyphsFile()));
  ASSERT_TRUE(Load().ok());
  ASSERT_EQ(codes_['7'], '7');
  // The second load finds no file, yet the codes from the first must still go, leaving only Space.
  files_.Remove(std::u16string(kPath));
  EXPECT_FALSE(Load().ok());
  EXPECT_EQ(codes_['7'], 0);
  EXPECT_EQ(codes_[32], 32);
  EXPECT_EQ(tables_.Form(3, 3), u"\u0B9A\u0BBF");  // the letters stay
}

TEST_F(DataFileMessages, LegacyBytesWithoutConversionAreNoText) {
  Put("\xB8\xA1\r\n\xAB \xAC\r\n");  // TSCII bytes, read as UTF-8
  EXPECT_EQ(Load().failed_line, 128);
  // One box, not two: reading the bytes succeeds and only the loader objects.
  ASSERT_EQ(boxes_.shown.size(), 1u);
}

TEST_F(DataFileMessages, UnicodeFixtureInUtf16IsAccepted) {
  const std::u16string text = UnicodeFixtureText();
  // FF FE marks little-endian UTF-16, so the low byte goes first: U+0B95 becomes 95 0B. ASCII
  // characters add zero bytes, which survive because Put copies by range and not up to a
  // terminator.
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  Put(bytes);
  EXPECT_TRUE(Load().ok());
  EXPECT_EQ(tables_.Form(14, 5), u"\u0BB5\u0BC1");
}

TEST(DataFilePath, IsInTheKeymapFolder) {
  const std::u16string path = LfkDataFile(u"Tamil-TSCII-PhoneticTransliteration");
  // Compares only the end of the path, leaving open where the program's folder lies. The name
  // passed in gains a prefix and ".txt".
  EXPECT_TRUE(path.ends_with(
      u"\\Kuvo\\Verur Erirer Ivori\\kvLFKs-txts-xmls\\KoviraDazi-Tamil-TSCII-PhoneticTransliteration.txt"))
      << Utf16ToUtf8(path);
}

TEST(CompactLines, TrimsAndDropsEmpty) {
  // Blanks are cut at both ends before the check for emptiness, so a line of blanks is dropped
  // too, and the order of the rest is kept.
  EXPECT_EQ(CompactLines({u"  a ", u"", u"   ", u"b"}), (std::vector<std::u16string>{u"a", u"b"}));
  EXPECT_TRUE(CompactLines({u" ", u""}).empty());
}

}  // namespace
}  // namespace kovira
