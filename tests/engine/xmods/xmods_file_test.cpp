// The extended-modifiers file: its sections, its errors, the modifier key and
// the key-mapping substitution.
#include "engine/xmods/xmods_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/screen_simulator.h"
#include "shared/data_folders.h"
#include "shared/testing/fake_files.h"
#include "shared/text_file.h"
#include "shared/utf.h"
#include "xmods_test_support.h"

namespace kovira {
namespace {

using testing::kAlternativesOnly;
using testing::kBothOn;
using testing::kMapsOnly;
using testing::ReportWatch;
using testing::ScreenSimulator;
using testing::XmodsText;

// The three letters after k are the digits of i in base 26, lowest first. Row 27 gives 1, 1 and 0,
// so the line is "kbba = 27 0".
std::u16string MapRow(int i) {
  // Keys "ka", "kb", ... that no other row shares; each types its own number.
  std::u16string keys = u"k";
  keys += static_cast<char16_t>(u'a' + i % 26);
  keys += static_cast<char16_t>(u'a' + i / 26 % 26);
  keys += static_cast<char16_t>(u'a' + i / 676 % 26);
  return keys + u" = " + AsciiToUtf16(std::to_string(i)) + u" 0";
}

// Puts complete later sections after the map rows, so a test can see whether loading goes on after
// too many rows. They define the modifier x and one alternative, which ExtendMods 1 doubles to
// two.
std::u16string FileWithMapRows(int rows) {
  std::u16string text = u"Key mappings\r\n<Maps>\r\n";
  for (int i = 0; i < rows; ++i) text += MapRow(i) + u"\r\n";
  text += XmodsText({u"<ModifierCharacter>", u"x", u"<Mods>", u"\u0BA9\u0BCDx = \u0BA3\u0BCD", u"<ExtendMods>", u"1"});
  return text;
}

// ---- Sections ----

struct SectionCase {
  // A file text with its load options, and the state the tables must have afterwards.
  const char* name;
  std::u16string text;
  XmodsLoadOptions options;
  // The character code of the modifier.
  int modifier;
  std::size_t maps;
  // Counts the twins too: one row for this letter gives two pairs when ExtendMods is 1.
  std::size_t pairs_of_nnna;  // alternatives of ன
  int extend_mods;
  // True when the load must return false and leave exactly one report.
  bool reported;
};

// GoogleTest finds this overload by argument type and prints the case name on a failure instead of
// the raw bytes of the struct.
void PrintTo(const SectionCase& c, std::ostream* os) { *os << c.name; }

class Sections : public ::testing::TestWithParam<SectionCase> {};

TEST_P(Sections, FillTheTables) {
  const SectionCase& c = GetParam();
  // Created before the load because the count checked below covers what the load reports.
  ReportWatch reports;
  XmodsTables t;
  const bool clean = t.LoadXmodsText(c.text, c.options);
  EXPECT_EQ(t.ModifierCharCode(), c.modifier);
  EXPECT_EQ(t.KeyMappingRows().size(), c.maps);
  EXPECT_EQ(t.AlternativesOf(u'\u0BA9').size(), c.pairs_of_nnna);
  EXPECT_EQ(t.ExtendModsOn(), c.extend_mods);
  // The return value and the report must agree: a load that reports something returns false, even
  // when most of the file was taken in.
  EXPECT_EQ(!clean, c.reported);
  EXPECT_EQ(reports.Count(), c.reported ? 1u : 0u);
  if (c.reported) {
    EXPECT_TRUE(reports.Has(kXmodsLoadTag));
  }
}

// Shared by many tests below. It has two map rows, one of them behind a "#", and one alternative
// each for two letters. With both options on, this gives two rows, and two pairs for each of these
// letters.
const std::u16string kFull = XmodsText({u"Extended modifiers", u"<Maps>", u"nj = \u0B9E\u0BCD 2", u"#ee = \u0BC7 1",
                                        u"<ModifierCharacter>", u"x", u"<Mods>", u"\u0BA9\u0BCDx = \u0BA3\u0BCD",
                                        u"\u0BB0\u0BCDx = \u0BB1\u0BCD", u"<ExtendMods>", u"1"});

// The options decide which sections fill the tables, but the modifier is read in any case. The
// ExtendMods value stays 0 unless alternatives are switched on, whatever the file says. A number
// may be followed by other text, as in "+1 (on)". Too many map rows do not end the load: rows
// after the 29th are dropped, while the modifier and the alternatives behind them still arrive.
INSTANTIATE_TEST_SUITE_P(
    Loader, Sections,
    ::testing::Values(
        SectionCase{"bothOn", kFull, kBothOn, 'x', 2, 2, 1, false},
        SectionCase{"bothOffStillSetsTheModifier", kFull, {}, 'x', 0, 0, 0, false},
        SectionCase{"mapsOnly", kFull, kMapsOnly, 'x', 2, 0, 0, false},
        SectionCase{"alternativesOnly", kFull, kAlternativesOnly, 'x', 0, 2, 1, false},
        SectionCase{"commentedRowsStayOutWithoutAlternateMappings", kFull, kAlternativesOnly, 'x', 0, 2, 1, false},
        SectionCase{"extendModsZeroAddsNoTwins",
                    XmodsText({u"# test", u"<Maps>", u"<ModifierCharacter>", u"\\", u"<Mods>",
                               u"\u0BA9\u0BCDx = \u0BA3\u0BCD", u"<ExtendMods>", u"0"}),
                    kBothOn, '\\', 0, 1, 0, false},
        SectionCase{"extendModsNumberBeforeOtherText",
                    XmodsText({u"# test", u"<Maps>", u"<ModifierCharacter>", u"x", u"<Mods>",
                               u"\u0BA9\u0BCDx = \u0BA3\u0BCD", u"<ExtendMods>", u"+1 (on)"}),
                    kBothOn, 'x', 0, 2, 1, false},
        // Too long for a number: no number, rather than one wrapped round to 1.
        SectionCase{"extendModsTooLongIsNoNumber",
                    XmodsText({u"# test", u"<Maps>", u"<ModifierCharacter>", u"x", u"<Mods>",
                               u"\u0BA9\u0BCDx = \u0BA3\u0BCD", u"<ExtendMods>", u"4294967297"}),
                    kBothOn, 'x', 0, 1, 0, false},
        SectionCase{"tabsAndBlanksAroundLines",
                    u"x\r\n\t<Maps> \r\n\r\n  "
                    u"<ModifierCharacter>\r\n`\t\r\n<Mods>\r\n\u0BA9\u0BCDx\t=\t\u0BA3\u0BCD\r\n<ExtendMods>\r\n1",
                    kBothOn, '`', 0, 2, 1, false},
        SectionCase{"rowsBelowTheTamilBlockAreIgnored",
                    XmodsText({u"# test", u"<Maps>", u"<ModifierCharacter>", u"x", u"<Mods>", u"# comment", u"ab = cd",
                               u"\u0BA9\u0BCDx = \u0BA3\u0BCD", u"<ExtendMods>", u"1"}),
                    kBothOn, 'x', 0, 2, 1, false},
        SectionCase{"mapsLineAsFirstLineIsNotTheSection", XmodsText({u"<Maps>", u"<ModifierCharacter>", u"x"}), kBothOn,
                    'x', 0, 0, 0, false},
        SectionCase{"twentyNineMapRowsAreAccepted", FileWithMapRows(29), kBothOn, 'x', 29, 2, 1, false},
        SectionCase{"thirtyMapRowsKeepTheFirst29AndTheRest", FileWithMapRows(30), kBothOn, 'x', 29, 2, 1, true},
        SectionCase{"hugeFileReportsOnceAndKeepsWhatLoaded", FileWithMapRows(20000), kBothOn, 'x', 29, 2, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Errors: each ends the load with one report; what loaded before stays ----

struct ErrorCase {
  // A text that must fail to load, part of the message expected, and what must have stayed in the
  // tables.
  const char* name;
  std::u16string text;
  std::u16string mentions;  // part of the report's description
  int modifier;             // what loaded before the error
  std::size_t maps;
};

// Gives failed cases a readable name, as for SectionCase.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class LoadErrors : public ::testing::TestWithParam<ErrorCase> {};

// Both options are on, so no section is passed over and each faulty row is met.
TEST_P(LoadErrors, ReportAndKeepWhatLoaded) {
  const ErrorCase& c = GetParam();
  ReportWatch reports;
  XmodsTables t;
  EXPECT_FALSE(t.LoadXmodsText(c.text, kBothOn));
  EXPECT_EQ(reports.Count(), 1u);
  EXPECT_TRUE(reports.Has(kXmodsLoadTag));
  EXPECT_TRUE(reports.Mentions(c.mentions)) << Utf16ToUtf8(c.mentions);
  EXPECT_EQ(t.ModifierCharCode(), c.modifier);
  EXPECT_EQ(t.KeyMappingRows().size(), c.maps);
}

// Makes the given number of different keys that all begin with the same letter, to fill the list
// of that letter. The sign after it runs through ten values and the digit counts the tens, so pair
// 12 uses U+0BC0 and "1". Keys stay distinct up to 100 pairs. The closing x is the modifier.
std::u16string ManyPairs(char16_t letter, int pairs, int extend) {
  std::u16string text = XmodsText({u"# test", u"<Maps>", u"<ModifierCharacter>", u"x", u"<Mods>"});
  for (int i = 0; i < pairs; ++i) {
    text += std::u16string(1, letter) + static_cast<char16_t>(u'\u0BBE' + i % 10) +
            static_cast<char16_t>(u'0' + i / 10) + u"x = \u0BA3\r\n";
  }
  return text + XmodsText({u"<ExtendMods>", AsciiToUtf16(std::to_string(extend))});
}

INSTANTIATE_TEST_SUITE_P(
    Loader, LoadErrors,
    ::testing::Values(
        ErrorCase{"emptyFile", u"", u"no lines", 0, 0},
        ErrorCase{"onlyBlankLines", u" \r\n\t\r\n\r\n", u"no lines", 0, 0},
        ErrorCase{"mapRowWithThreeParts",
                  XmodsText({u"# test", u"<Maps>", u"ka = \u0B95", u"<ModifierCharacter>", u"x"}), u"\"ka = \u0B95\"",
                  0, 0},
        ErrorCase{"badRowAfterGoodOnes",
                  XmodsText({u"# test", u"<Maps>", u"ka = \u0B95 1", u"kb", u"<ModifierCharacter>", u"x"}), u"line 4",
                  0, 1},
        ErrorCase{"noModifierLine", XmodsText({u"# test", u"<Maps>", u"<ModifierCharacter>"}), u"No modifier character",
                  0, 0},
        ErrorCase{
            "alternativeOfOneCharacter",
            XmodsText({u"# test", u"<ModifierCharacter>", u"x", u"<Mods>", u"\u0BA9 = \u0BA3", u"<ExtendMods>", u"1"}),
            u"letters before its last character", 'x', 0},
        ErrorCase{
            "alternativeOutsideTheLetters",
            XmodsText({u"# test", u"<ModifierCharacter>", u"x", u"<Mods>", u"\u0BD0x = \u0BA3", u"<ExtendMods>", u"1"}),
            u"must begin with a Tamil letter", 'x', 0},
        ErrorCase{
            "alternativeWithoutReplacement",
            XmodsText({u"# test", u"<ModifierCharacter>", u"x", u"<Mods>", u"\u0BA9\u0BCDx =", u"<ExtendMods>", u"1"}),
            u"needs letters, \"=\" and the alternative", 'x', 0},
        ErrorCase{"fiftyOnePairs", ManyPairs(u'\u0B85', 51, 0), u"More than 50 alternatives", 'x', 0},
        ErrorCase{"twentySixPairsOfAConsonantWithTwins", ManyPairs(u'\u0BA9', 26, 1), u"More than 25 alternatives", 'x',
                  0},
        ErrorCase{"noNumberAfterExtendMods",
                  XmodsText({u"# test", u"<ModifierCharacter>", u"x", u"<Mods>", u"<ExtendMods>"}),
                  u"No number follows", 'x', 0},
        ErrorCase{"notAnXmodsFile", u"\u00FF\u00FE\u0001garbage\r\nMZ\u0090\r\n", u"none of the lines", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(XmodsLoader, FiftyPairsAndTwentyFiveConsonantPairsWithTwinsFit) {
  ReportWatch reports;
  XmodsTables t;
  // A vowel letter gets no twins even with ExtendMods 1, so 50 rows make 50 pairs.
  EXPECT_TRUE(t.LoadXmodsText(ManyPairs(u'\u0B85', 50, 1), kBothOn));
  EXPECT_EQ(t.AlternativesOf(u'\u0B85').size(), 50u);
  // Each consonant row also adds its twin, so 25 rows fill the same 50 places. The second load
  // uses the tables of the first.
  EXPECT_TRUE(t.LoadXmodsText(ManyPairs(u'\u0BA9', 25, 1), kBothOn));
  EXPECT_EQ(t.AlternativesOf(u'\u0BA9').size(), 50u);
  EXPECT_EQ(reports.Count(), 0u);
}

TEST(XmodsLoader, ThirtyRowsReportOnceNamingTheLeftOutRows) {
  ReportWatch reports;
  XmodsTables t;
  EXPECT_FALSE(t.LoadXmodsText(FileWithMapRows(31), kBothOn));
  ASSERT_EQ(reports.Count(), 1u);
  EXPECT_TRUE(reports.Mentions(u"more than 29 key mappings"));
  // 31 rows less the 29 that fit leaves two, named together in one report.
  EXPECT_TRUE(reports.Mentions(u"2 more were left out"));
}

// The row as written comes first and its twin follows. Dropping the virama from both sides turns a
// rule for the bare consonant into one for the consonant with its inherent vowel.
TEST(XmodsLoader, TwinsDropTheLastCharacterOfKeyAndAlternative) {
  XmodsTables t;
  ASSERT_TRUE(t.LoadXmodsText(kFull, kBothOn));
  const auto pairs = t.AlternativesOf(u'\u0BA9');
  ASSERT_EQ(pairs.size(), 2u);
  // The modifier at the end of the row's key is not stored.
  EXPECT_EQ(pairs[0].key, u"\u0BA9\u0BCD");
  EXPECT_EQ(pairs[0].replacement, u"\u0BA3\u0BCD");
  EXPECT_EQ(pairs[1].key, u"\u0BA9");
  EXPECT_EQ(pairs[1].replacement, u"\u0BA3");
  // Counted without the modifier: the consonant and its virama.
  EXPECT_EQ(t.ExtKeyMaxLen(), 2u);
}

// The "#" before ee does not make that row a comment when key mappings are on; the row is then
// stored without the sign. The first load, with mappings off, shows that the flag comes from the
// row being used and not from its mere presence in the file.
TEST(XmodsLoader, AlternateMappingsUncommentTheirRowsOnly) {
  XmodsTables t;
  ASSERT_TRUE(t.LoadXmodsText(kFull, kAlternativesOnly));
  EXPECT_FALSE(t.MapsHaveEe());
  ASSERT_TRUE(t.LoadXmodsText(kFull, kMapsOnly));
  EXPECT_TRUE(t.MapsHaveEe());
  EXPECT_FALSE(t.MapsHaveOo());
  ASSERT_EQ(t.KeyMappingRows().size(), 2u);
  EXPECT_EQ(t.KeyMappingRows()[1].keys, u"ee");
}

// A new load empties the alternatives but leaves the modifier until a file names another. Callers
// that load twice into the same tables can therefore still see the earlier character.
TEST(XmodsLoader, AFileWithoutTheModifierKeepsThePreviousOne) {
  XmodsTables t;
  ASSERT_TRUE(t.LoadXmodsText(kFull, kBothOn));
  ASSERT_TRUE(t.LoadXmodsText(XmodsText({u"# test", u"<Mods>", u"<ExtendMods>", u"0"}), kBothOn));
  EXPECT_EQ(t.ModifierCharCode(), 'x');
  EXPECT_TRUE(t.AlternativesOf(u'\u0BA9').empty());
}

// The two parts are independent: clearing the key mappings leaves the alternatives, and clearing
// the alternatives also sets ExtendMods back to 0. The modifier outlives both, and the call with
// 30 as well.
TEST(XmodsLoader, ResetSwitchesOnePartOff) {
  XmodsTables t;
  ASSERT_TRUE(t.LoadXmodsText(kFull, kBothOn));
  t.ResetXmods(kResetKeyMappings);
  EXPECT_FALSE(t.MapsHaveEe());
  EXPECT_EQ(t.AlternativesOf(u'\u0BA9').size(), 2u);
  EXPECT_EQ(t.ModifierCharCode(), 'x');
  t.ResetXmods(kResetAlternatives);
  EXPECT_TRUE(t.AlternativesOf(u'\u0BA9').empty());
  EXPECT_EQ(t.ExtendModsOn(), 0);
  t.ResetXmods(30);
  EXPECT_EQ(t.ModifierCharCode(), 'x');
}

// ---- Reading the file ----

TEST(XmodsFile, InstalledFileDefinesTheModifierX) {
  // Loads the real data file from the folder that the build passes in as KOVIRA_DATA_DIR, so a
  // change to that file can fail this test.
  ReportWatch reports;
  XmodsTables t;
  const std::string path =
      std::string(KOVIRA_DATA_DIR) + "/Verur Erirer Ivori/Tamil/xmods-Tamil-Unicode-PhoneticTransliteration.txt";
  ASSERT_TRUE(t.LoadXmodsFile(Utf8ToUtf16(path), kBothOn));
  EXPECT_EQ(reports.Count(), 0u);
  EXPECT_EQ(t.ModifierCharCode(), 'x');
  EXPECT_EQ(t.ExtendModsOn(), 1);
  EXPECT_EQ(t.AlternativesOf(u'\u0BA9').size(), 2u);  // ன் and its twin
  EXPECT_TRUE(t.MapsHaveEe());
  EXPECT_TRUE(t.MapsHaveOo());
  // Compares the end of the path only, because the folder before it depends on the program folder.
  EXPECT_EQ(XmodsFilePath().substr(XmodsFilePath().size() - kXmodsFileName.size()), kXmodsFileName);
}

TEST(XmodsFile, TheProgramReadsItFromTheApplicationDataFolder) {
  testing::MemoryFileSystem files;
  ScopedService<FileSystem> use(files);
  SetProgramFolder(u"C:\\Kovira");
  // Starts with the UTF-8 byte order mark, which must not disturb the load. The last line is a
  // single backslash, the modifier.
  const std::string utf8 = "\xEF\xBB\xBFXmods\r\n<Maps>\r\n<ModifierCharacter>\r\n\\\r\n";
  files.Put(u"C:\\Kovira\\Kuvo\\Verur Erirer Ivori\\Tamil\\xmods-Tamil-Unicode-PhoneticTransliteration.txt",
            std::vector<std::uint8_t>(utf8.begin(), utf8.end()));
  ReportWatch reports;
  // Without a path the load goes to the program-wide tables, which ProgramXmods returns, and not
  // to a local object. The default options still take in the modifier.
  EXPECT_TRUE(LoadXmodsFile(XmodsLoadOptions{}));
  EXPECT_EQ(ProgramXmods().ModifierCharCode(), '\\');
  EXPECT_EQ(reports.Count(), 0u);
}

// Two reports are expected, one from reading the file and one from the loader. The tables are new,
// so the modifier code is still 0.
TEST(XmodsFile, MissingFileIsReportedAndNothingLoads) {
  testing::MemoryFileSystem files;
  ScopedService<FileSystem> use(files);
  ReportWatch reports;
  XmodsTables t;
  EXPECT_FALSE(t.LoadXmodsFile(u"C:\\Kuvo\\missing.txt", kBothOn));
  EXPECT_TRUE(reports.Has(ReadFailureTag(u"C:\\Kuvo\\missing.txt")));
  EXPECT_TRUE(reports.Has(kXmodsLoadTag));
  EXPECT_EQ(t.ModifierCharCode(), 0);
}

TEST(XmodsFile, LineFeedsAloneStillSeparateLines) {
  testing::MemoryFileSystem files;
  ScopedService<FileSystem> use(files);
  const std::string utf8 = "x\n<Maps>\n<ModifierCharacter>\n`\n";
  files.Put(u"C:\\x.txt", std::vector<std::uint8_t>(utf8.begin(), utf8.end()));
  XmodsTables t;
  EXPECT_TRUE(t.LoadXmodsFile(u"C:\\x.txt", kBothOn));
  EXPECT_EQ(t.ModifierCharCode(), '`');
}

// ---- The modifier key ----

struct ModifierCase {
  // A word before the modifier key and what it must be afterwards; expected equals word when the
  // key changes nothing.
  const char* name;
  std::u16string word;  // the word on the screen and in the engine
  int extend_mods;
  std::u16string expected;
  bool handled;
};

void PrintTo(const ModifierCase& c, std::ostream* os) { *os << c.name; }

class ApplyXmodCases : public ::testing::TestWithParam<ModifierCase> {};

// The screen and the engine each hold the word, and both must end up the same. The "pre " in front
// shows that the erasing stops at the start of the word.
TEST_P(ApplyXmodCases, ChangeTheEndOfTheWord) {
  const ModifierCase& c = GetParam();
  XmodsTables t;
  ASSERT_TRUE(
      t.LoadXmodsText(XmodsText({u"# test", u"<ModifierCharacter>", u"x", u"<Mods>", u"\u0BA9\u0BCDx = \u0BA3\u0BCD",
                                 u"\u0B95\u0BCD\u0BB7\u0BCDx = \u0B9A\u0BCD", u"\u0B95\u0BCDx = \u0B99\u0BCD",
                                 u"<ExtendMods>", AsciiToUtf16(std::to_string(c.extend_mods))}),
                      kAlternativesOnly));
  ScreenSimulator screen(u"pre " + c.word);
  Engine e(&screen);
  // The keys are always "a" and the modifier x, whatever the word is, so the checks on the key
  // history below hold for every case.
  e.LoadWord(u"ax", c.word);
  EXPECT_EQ(t.ApplyXmod(e), c.handled);
  EXPECT_EQ(Utf16ToUtf8(screen.Text()), Utf16ToUtf8(u"pre " + c.expected));
  EXPECT_EQ(Utf16ToUtf8(e.ComposedText()), Utf16ToUtf8(c.expected));
  // A modifier that did its work is taken out of the history again, leaving one key and an empty
  // slot 2; otherwise x stays as the second key. Slots are counted from 1 here.
  EXPECT_EQ(e.KeyCount(), c.handled ? 1 : 2);
  EXPECT_EQ(e.KeyHistory()[2], c.handled ? KeyHistoryTable::kEmpty : u'x');
}

// The search compares the end of the word with the stored keys, longest first. With ExtendMods 1
// the consonant is also replaced under a vowel sign, and the sign is put back: U+0BA9 U+0BBE
// becomes U+0BA3 U+0BBE. With 0 the same word stays as it is. In
// "shorterEndingWhenTheLongerIsNoKey" just the last two characters change. A digit at the end
// stops the match, since no key ends in one.
INSTANTIATE_TEST_SUITE_P(
    Modifier, ApplyXmodCases,
    ::testing::Values(ModifierCase{"withVirama", u"\u0B85\u0BA9\u0BCD", 1, u"\u0B85\u0BA3\u0BCD", true},
                      ModifierCase{"withoutVirama", u"\u0B85\u0BA9", 1, u"\u0B85\u0BA3", true},
                      ModifierCase{"underAVowelSign", u"\u0BA9\u0BBE", 1, u"\u0BA3\u0BBE", true},
                      ModifierCase{"vowelSignRuleNeedsExtension", u"\u0BA9\u0BBE", 0, u"\u0BA9\u0BBE", false},
                      ModifierCase{"twinNeedsExtension", u"\u0BA9", 0, u"\u0BA9", false},
                      ModifierCase{"longestEndingWins", u"\u0B95\u0BCD\u0BB7\u0BCD", 0, u"\u0B9A\u0BCD", true},
                      ModifierCase{"shorterEndingWhenTheLongerIsNoKey", u"\u0B9A\u0B95\u0BCD", 0, u"\u0B9A\u0B99\u0BCD",
                                   true},
                      ModifierCase{"afterADigitNothingChanges", u"\u0BA9\u0BCD5", 1, u"\u0BA9\u0BCD5", false},
                      ModifierCase{"letterWithoutAlternative", u"\u0BAE\u0BCD", 1, u"\u0BAE\u0BCD", false},
                      ModifierCase{"emptyWord", u"", 1, u"", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ApplyXmod, ATrailingBackquoteLeavesTheWordButNotTheScreen) {
  XmodsTables t;
  ASSERT_TRUE(t.LoadXmodsText(XmodsText({u"# test", u"<ModifierCharacter>", u"`", u"<Mods>",
                                         u"\u0BA9\u0BCD` = \u0BA3\u0BCD", u"<ExtendMods>", u"0"}),
                              kAlternativesOnly));
  ScreenSimulator screen(u"\u0BA9\u0BCD");
  Engine e(&screen);
  // The engine's word ends in the backquote but the screen does not show it. Two characters must
  // therefore be erased on the screen, not three, while the word loses the backquote as well.
  e.LoadWord(u"`", u"\u0BA9\u0BCD`");
  EXPECT_TRUE(t.ApplyXmod(e));
  EXPECT_EQ(e.ComposedText(), u"\u0BA3\u0BCD");
  EXPECT_EQ(screen.Text(), u"\u0BA3\u0BCD");
}

// ---- The key-mapping substitution ----

class Substitution : public ::testing::Test {
 protected:
  // The leading "x" line takes the place of the heading, so the section starts on the second line.
  // The file needs no modifier section to load.
  void Load(std::initializer_list<std::u16string_view> rows) {
    std::u16string text = u"x\r\n<Maps>\r\n";
    for (auto row : rows) text += std::u16string(row) + u"\r\n";
    ASSERT_TRUE(t_.LoadXmodsText(text, kMapsOnly));
  }
  // Keys typed so far and the word they made; then the substitution for the last key.
  bool Run(std::u16string_view keys, std::u16string_view word) {
    // The keys include the one just pressed, while the word is what the earlier keys made. The
    // screen is set to the same word, so the erase count of a row acts on matching text.
    e_.LoadWord(keys, word);
    screen_.SetText(std::u16string(word));
    return t_.Apply(e_);
  }
  XmodsTables t_;
  ScreenSimulator screen_;
  // Takes the address of the screen, which is why the screen is declared before it.
  Engine e_{&screen_};
};

TEST_F(Substitution, TheFirstRowIsApplied) {
  // The last part of a row is the number of characters to erase before its text is typed. With 0
  // the text is simply added after the word.
  Load({u"w = \u0BA8\u0BCD 0", u"nj = \u0B9E\u0BCD 2"});
  EXPECT_TRUE(Run(u"aw", u"\u0B85"));
  EXPECT_EQ(screen_.Text(), u"\u0B85\u0BA8\u0BCD");
  EXPECT_TRUE(t_.MapsMatched());
}

TEST_F(Substitution, TheLastOf29RowsIsApplied) {
  std::vector<std::u16string> rows;
  for (int i = 0; i < 28; ++i) rows.push_back(MapRow(i));
  std::u16string text = u"x\r\n<Maps>\r\n";
  for (const auto& r : rows) text += r + u"\r\n";
  // With 28 rows before it this is row 29, the last that fits.
  text += u"zz = \u0BB4\u0BCD 2\r\n";
  ASSERT_TRUE(t_.LoadXmodsText(text, kMapsOnly));
  // The row erases two characters and types the same two again, so the screen looks unchanged; the
  // return value shows that the row was found.
  EXPECT_TRUE(Run(u"zz", u"\u0BB4\u0BCD"));
  EXPECT_EQ(screen_.Text(), u"\u0BB4\u0BCD");
}

TEST_F(Substitution, LongestKeysFirstAndExactCase) {
  Load({u"j = X 0", u"nj = \u0B9E\u0BCD 2", u"Nj = Y 0"});
  // Both "j" and "nj" fit the end of the keys. The longer one wins, erases U+0BA9 and its virama,
  // and types its own text; "j" would have added X.
  EXPECT_TRUE(Run(u"anj", u"\u0B85\u0BA9\u0BCD"));
  EXPECT_EQ(screen_.Text(), u"\u0B85\u0B9E\u0BCD");
  // No n stands before this j, so the one-key row applies and erases nothing.
  EXPECT_TRUE(Run(u"mj", u"\u0BAE\u0BCD"));
  EXPECT_EQ(screen_.Text(), u"\u0BAE\u0BCDX");
  // A capital J matches no row, and the failed search also clears the flag left by the run before.
  EXPECT_FALSE(Run(u"aJ", u"\u0B85"));
  EXPECT_FALSE(t_.MapsMatched());
}

TEST_F(Substitution, NgRightAfterGIsNotTheMapping) {
  Load({u"ng = \u0B99\u0BCD 2"});
  EXPECT_TRUE(Run(u"ang", u"\u0B85\u0BA9\u0BCD"));
  EXPECT_EQ(screen_.Text(), u"\u0B85\u0B99\u0BCD");
  // The keys end in "ng" as above, but the g before them blocks the row, and the word stays
  // untouched.
  EXPECT_FALSE(Run(u"gng", u"\u0B9E\u0BCD"));
  EXPECT_EQ(screen_.Text(), u"\u0B9E\u0BCD");
}

TEST_F(Substitution, NoKeysNoMapping) {
  Load({u"w = \u0BA8\u0BCD 0"});
  EXPECT_FALSE(Run(u"", u""));
}

TEST_F(Substitution, SwitchedOffMappingsAreNotSearched) {
  Load({u"w = \u0BA8\u0BCD 0"});
  // The row was loaded and would match w, so the result depends on the reset alone.
  t_.ResetXmods(kResetKeyMappings);
  EXPECT_FALSE(Run(u"w", u""));
  EXPECT_EQ(screen_.Text(), u"");
}

// The loader accepts any text as the third part, so Load succeeds and the number is first needed
// when the row is applied. The exception comes before anything is erased or typed, as the empty
// screen shows.
TEST_F(Substitution, AnEraseCountThatIsNoNumberThrows) {
  Load({u"w = \u0BA8\u0BCD two"});
  EXPECT_THROW(Run(u"w", u""), std::exception);
  EXPECT_EQ(screen_.Text(), u"");
}

}  // namespace
}  // namespace kovira
