// The hidden option holders OptionsHolder and PreferencesHolder: their files, defaults and reports.
#include "shared/options/option_holders.h"

#include <gtest/gtest.h>

#include <map>

#include "shared/data_folders.h"
#include "shared/options/option_text.h"
#include "shared/testing/fake_files.h"
#include "shared/testing/fake_msgbox.h"
#include "shared/options/option_files_support.h"

namespace kovira {
namespace {

using testing::FakeFiles;
using testing::kTestCommonFolder;
using testing::ReportLog;

// The holders' path has to match character for character, since FakeFiles looks up the whole text
// and reports any other spelling as missing.
const std::u16string kIniPath = std::u16string(kTestCommonFolder) + u"inis\\kv-settings.ini";
const std::u16string kKeysPath = std::u16string(kTestCommonFolder) + u"inis\\kv-setkeys.txt";
const std::u16string kTicksPath = std::u16string(kTestCommonFolder) + u"inis\\kv-settings-2.ini";

// ---- INI lookup ----

struct LookupCase {
  // Becomes the suffix of the test's name, so it has to be unique and hold only letters, digits
  // and underscores.
  const char* name;
  std::u16string text;
  // Null means that no line matched; an empty string means that a line matched with nothing after
  // its equals sign.
  std::optional<std::u16string> value;
};

class IniLookup : public ::testing::TestWithParam<LookupCase> {};

// Headings do not limit the search: in HeadingsIgnored the 0 under the first heading is the answer
// and the 1 under [Other] does not count.
TEST_P(IniLookup, FirstMatchingLineWins) {
  EXPECT_EQ(options::FindIniValue(GetParam().text, u"ExcludeH"), GetParam().value);
}

// The value is kept as written after the first equals sign, so "a=b" comes back whole and the
// blanks of " 0 " are left for the number parser. Only CR LF ends a line: "X=1\nExcludeH=0" is a
// single line whose key is X.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniLookup,
    ::testing::Values(
        LookupCase{"Plain", u"ExcludeH=1", u"1"},
        LookupCase{"HeadingsIgnored", u"[Tamil-Phonetics]\r\nExcludeH=0\r\n[Other]\r\nExcludeH=1\r\n", u"0"},
        LookupCase{"BlankBeforeEqualsDoesNotMatch", u"ExcludeH =0", std::nullopt},
        LookupCase{"CaseSensitive", u"excludeh=0", std::nullopt}, LookupCase{"ValueUntrimmed", u"ExcludeH= 0 ", u" 0 "},
        LookupCase{"RestAfterFirstEquals", u"ExcludeH=a=b", u"a=b"}, LookupCase{"EmptyValue", u"ExcludeH=\r\n", u""},
        LookupCase{"LoneLfIsNoLineBreak", u"X=1\nExcludeH=0", std::nullopt}, LookupCase{"Absent", u"", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Blanks around the number and a leading sign are accepted, but the rest must be digits, so "1x"
// and a bare minus give null. 32768 is one above the largest 16-bit value, and the twenty-digit
// number exceeds even 64 bits; neither may wrap round into range.
TEST(WholeNumber, ParsesDecimalWithinRange) {
  EXPECT_EQ(options::ParseWholeNumber16(u" 1 "), 1);
  EXPECT_EQ(options::ParseWholeNumber16(u"-2"), -2);
  EXPECT_EQ(options::ParseWholeNumber16(u"+7"), 7);
  EXPECT_EQ(options::ParseWholeNumber16(u"32768"), std::nullopt);
  EXPECT_EQ(options::ParseWholeNumber16(u"1x"), std::nullopt);
  EXPECT_EQ(options::ParseWholeNumber16(u""), std::nullopt);
  EXPECT_EQ(options::ParseWholeNumber16(u"-"), std::nullopt);
  EXPECT_EQ(options::ParseWholeNumber16(u"99999999999999999999"), std::nullopt);
}

// Empty text has no lines at all, yet a break at the very end opens one more empty line: the
// second text has three breaks and gives four entries.
TEST(SplitAtCrLf, EveryLineCounts) {
  EXPECT_TRUE(options::SplitAtCrLf(u"").empty());
  EXPECT_EQ(options::SplitAtCrLf(u"a\r\n\r\nb\r\n"), (std::vector<std::u16string>{u"a", u"", u"b", u""}));
  EXPECT_EQ(options::SplitAtCrLf(u"a\nb"), (std::vector<std::u16string>{u"a\nb"}));
}

// ---- OptionsHolder ----

class IniOptionsLoad : public ::testing::Test {
 protected:
  // Null leaves the file out of the map, so its reads are reported as failures. The map and the
  // log last for the whole test: a second call replaces the text but adds to the earlier reports.
  OptionsHolder Load(std::optional<std::u16string> iniText) {
    if (iniText) files_[kIniPath] = *iniText;
    OptionsHolder holder;
    holder.Load(kTestCommonFolder, FakeFiles(&files_, &log_));
    return holder;
  }
  // FakeFiles keeps pointers to this map and to the log, so both must outlive the services made
  // from them.
  std::map<std::u16string, std::u16string> files_;
  ReportLog log_;
};

// Each of the ten values differs from the default seen in the missing-file test, so a key that is
// not read cannot pass unnoticed.
constexpr std::u16string_view kAllKeys =
    u"StartKoviraSilently=1\r\nOnCloseMinimizeKovira=1\r\nStartKoviraMinimized=2\r\nBalloonTipAtStartup=1\r\n"
    u"ExcludeH=0\r\nTamilNumeralsConversion=0\r\nConsecutiveAgaraUyirmeys=0\r\n"
    u"chCh=1\r\nClassic=0\r\nUseMyOwnKeyboardLayout=1\r\n";

TEST_F(IniOptionsLoad, ReadsEveryKey) {
  const OptionsHolder h = Load(std::u16string(kAllKeys));
  EXPECT_TRUE(log_.tags.empty());
  EXPECT_EQ(h.tamilPhoneticOptions, (std::array<std::int16_t, 2>{0, 0}));
  EXPECT_EQ(h.tamilNet99Options[0], 0);
  // Element 0 is set by none of the ten keys and stays 0. The first four keys fill elements 1 to 4
  // in the order of kAllKeys, which puts the 2 of StartKoviraMinimized in element 3.
  EXPECT_EQ(h.generalOptions, (std::array<std::int16_t, 5>{0, 1, 1, 2, 1}));
  // chCh fills element 0 and Classic element 1; element 2 is the opposite of Classic, here 1 from
  // Classic=0; UseMyOwnKeyboardLayout fills element 3.
  EXPECT_EQ(h.otherLanguageOptions, (std::array<std::int16_t, 4>{1, 0, 1, 1}));
  EXPECT_EQ(h.GetSettingsCheckValue(0), 0);
}

TEST_F(IniOptionsLoad, MissingFileGivesDefaultsAndTheReports) {
  const OptionsHolder h = Load(std::nullopt);
  // The reader logs one tag per failed read, so this stands for ten separate reads, as many as
  // there are keys. Five sections that found nothing add one report each: 10 + 5 = 15.
  EXPECT_EQ(log_.Count(testing::ReadFailureTagFor(kIniPath)), 10u);
  EXPECT_EQ(log_.Count(u"L2-Settings"), 5u);
  EXPECT_EQ(log_.tags.size(), 15u);
  EXPECT_EQ(h.tamilPhoneticOptions, (std::array<std::int16_t, 2>{1, 1}));
  EXPECT_EQ(h.tamilNet99Options[0], 1);
  EXPECT_EQ(h.generalOptions, (std::array<std::int16_t, 5>{0, 0, 0, 0, 0}));
  EXPECT_EQ(h.otherLanguageOptions, (std::array<std::int16_t, 4>{0, 1, 0, 0}));
  // A failed read still leaves the holder loaded, with the defaults as its values.
  EXPECT_TRUE(h.IsLoaded());
}

// A section is a group of keys known to the holder, not a part of the file, so a repeated key
// under a new heading changes nothing.
TEST_F(IniOptionsLoad, ExcludeHFirstLineWinsOverLaterHeading) {
  const OptionsHolder h = Load(u"[Tamil-Phonetics]\r\nExcludeH=0\r\n[Again]\r\nExcludeH=1\r\n");
  EXPECT_EQ(h.GetSettingsCheckValue(0), 0);
}

// Both texts leave ExcludeH at its default 1: in the first no line matches, in the second the
// match is empty.
TEST_F(IniOptionsLoad, BlankBeforeEqualsOrEmptyValueLeavesOptionOn) {
  EXPECT_EQ(Load(u"ExcludeH =0\r\n").GetSettingsCheckValue(0), 1);
  EXPECT_EQ(Load(u"ExcludeH=\r\nTamilNumeralsConversion=0\r\n").GetSettingsCheckValue(0), 1);
}

// Both keys of the section are present but empty, so it reports just like the four sections whose
// keys are absent.
TEST_F(IniOptionsLoad, EmptyValueDoesNotCountAsFound) {
  Load(u"ExcludeH=\r\nTamilNumeralsConversion=\r\n");
  EXPECT_EQ(log_.Count(u"L2-Settings"), 5u);
}

// Element 2 is derived from Classic, but only when the file gives a value for it. With chCh alone
// it stays at its default 0, although Classic itself then defaults to 1.
TEST_F(IniOptionsLoad, ClassicDecidesModern) {
  EXPECT_EQ(Load(u"Classic=0").otherLanguageOptions[2], 1);
  EXPECT_EQ(Load(u"Classic=1").otherLanguageOptions[2], 0);
  EXPECT_EQ(Load(u"chCh=0").otherLanguageOptions[2], 0);
}

// 5 and -1 are proper numbers, so they do not count as damage; they are merely not taken, and the
// default 1 stays in both places.
TEST_F(IniOptionsLoad, NumberOutsideZeroToTwoKeepsValueSilently) {
  const OptionsHolder h = Load(u"ExcludeH=5\r\nTamilNumeralsConversion=-1\r\n");
  EXPECT_EQ(h.tamilPhoneticOptions, (std::array<std::int16_t, 2>{1, 1}));
  // The section counts as found: only the four other sections report.
  EXPECT_EQ(log_.Count(u"L2-Settings"), 4u);
}

// "yes" is no number, which ends the reading of this section: the 0 on the next line is not taken
// and that option stays 1. ConsecutiveAgaraUyirmeys belongs to another section and is still read
// as 0.
TEST_F(IniOptionsLoad, DamagedTamilValueSkipsTheRestOfItsSection) {
  const OptionsHolder h = Load(u"ExcludeH=yes\r\nTamilNumeralsConversion=0\r\nConsecutiveAgaraUyirmeys=0\r\n");
  EXPECT_EQ(h.tamilPhoneticOptions, (std::array<std::int16_t, 2>{1, 1}));
  EXPECT_EQ(h.tamilNet99Options[0], 0);
  // One report for the damaged value, one each for the three sections without keys.
  EXPECT_EQ(log_.Count(u"L2-Settings"), 4u);
  // Damage in this section shares the tag of a section without keys; LA-Set is the tag for damaged
  // values in the test below.
  EXPECT_EQ(log_.Count(u"LA-Set"), 0u);
}

// Here a damaged value costs only its own key. StartKoviraSilently keeps 0 while the next key is
// read as 1, and Classic keeps 1 while chCh is read as 1.
TEST_F(IniOptionsLoad, DamagedOtherValueReportsAndGoesOn) {
  const OptionsHolder h = Load(u"StartKoviraSilently=x\r\nOnCloseMinimizeKovira=1\r\nClassic=z\r\nchCh=1\r\n");
  EXPECT_EQ(log_.Count(u"LA-Set"), 2u);
  EXPECT_EQ(h.generalOptions[1], 0);
  EXPECT_EQ(h.generalOptions[2], 1);
  EXPECT_EQ(h.otherLanguageOptions[0], 1);
  EXPECT_EQ(h.otherLanguageOptions[1], 1);
}

TEST_F(IniOptionsLoad, BinaryGarbageLoadsDefaults) {
  // The explicit length carries the text past the embedded null, which would otherwise end it
  // after one character.
  const OptionsHolder h = Load(std::u16string(u"\uFFFD\0\u0001=\uFFFD\r\r\n==\r\n", 10));
  EXPECT_EQ(h.tamilPhoneticOptions, (std::array<std::int16_t, 2>{1, 1}));
  EXPECT_EQ(log_.Count(u"L2-Settings"), 5u);
}

// ---- PreferencesHolder ----

class MorePreferencesLoad : public ::testing::Test {
 protected:
  // Null for one file leaves out only that one, so each can be missing without the other.
  PreferencesHolder Load(std::optional<std::u16string> keys, std::optional<std::u16string> ticks) {
    if (keys) files_[kKeysPath] = *keys;
    if (ticks) files_[kTicksPath] = *ticks;
    PreferencesHolder holder;
    holder.Load(kTestCommonFolder, FakeFiles(&files_, &log_));
    return holder;
  }
  std::map<std::u16string, std::u16string> files_;
  ReportLog log_;
};

// All five lines of the keys file become names, the dashes and the blank one included. Case
// matters, and a tick for a name outside the list, such as Nobody, is dropped without a report.
TEST_F(MorePreferencesLoad, TicksByExactText) {
  const auto h = Load(u"------\r\nAlpha\r\nBeta\r\n\r\nGamma", u"Alpha = 1\r\nBeta = 0\r\nGamma = 1\r\nNobody = 1\r\n");
  EXPECT_TRUE(log_.tags.empty());
  EXPECT_EQ(h.SetKeyNames().size(), 5u);
  EXPECT_EQ(h.IsSettingsListItemSelected(u"Alpha"), 1);
  EXPECT_EQ(h.IsSettingsListItemSelected(u"alpha"), 0);
  EXPECT_EQ(h.IsSettingsListItemSelected(u"Beta"), 0);
  EXPECT_EQ(h.IsSettingsListItemSelected(u"Gamma"), 1);
  EXPECT_EQ(h.IsSettingsListItemSelected(u"Nobody"), 0);
}

// The text splits into A, an empty line, B and the empty line after the last break. Positions
// count from 0, so SetTicked(1) reaches the empty line between A and B, the first that a lookup of
// the empty name finds.
TEST_F(MorePreferencesLoad, EmptyLineIsAnItem) {
  auto h = Load(u"A\r\n\r\nB\r\n", u"");
  EXPECT_EQ(h.Items().size(), 4u);
  EXPECT_EQ(h.IsSettingsListItemSelected(u""), 0);
  h.SetTicked(1, true);
  EXPECT_EQ(h.IsSettingsListItemSelected(u""), 1);
}

// Loading ticks the first item of that name and the lookup answers from it. After the swap only
// the second is ticked, and the answer is 0.
TEST_F(MorePreferencesLoad, OnlyTheFirstOfTwoEqualItemsCounts) {
  auto h = Load(u"Twin\r\nTwin", u"Twin = 1\r\n");
  EXPECT_TRUE(h.Items()[0].ticked);
  EXPECT_FALSE(h.Items()[1].ticked);
  h.SetTicked(0, false);
  h.SetTicked(1, true);
  EXPECT_EQ(h.IsSettingsListItemSelected(u"Twin"), 0);
}

// Lines of the ticks file are applied in order, each overwriting the one before, whereas in the
// INI lookup the first line wins.
TEST_F(MorePreferencesLoad, LaterLineOverridesEarlier) {
  const auto h = Load(u"A", u"A = 1\r\nA = 0\r\n");
  EXPECT_EQ(h.IsSettingsListItemSelected(u"A"), 0);
}

// The tick for A was set before the bad line and stays; B = 1 comes after it and is not applied.
TEST_F(MorePreferencesLoad, LineBeginningWithEqualsStopsTheFile) {
  const auto h = Load(u"A\r\nB", u"A = 1\r\n= 1\r\nB = 1\r\n");
  EXPECT_EQ(log_.tags, (std::vector<std::u16string>{u"L-Settings2"}));
  EXPECT_EQ(h.IsSettingsListItemSelected(u"A"), 1);
  EXPECT_EQ(h.IsSettingsListItemSelected(u"B"), 0);
}

// This item is stricter than the ordinary ones: a value that is no number ends the reading of the
// file, so B stays unticked.
TEST_F(MorePreferencesLoad, DamagedSchemeValueStopsTheFile) {
  const auto h = Load(u"Classic scheme\r\nB", u"Classic scheme = x\r\nB = 1\r\n");
  EXPECT_EQ(log_.tags, (std::vector<std::u16string>{u"L-Settings2"}));
  EXPECT_EQ(h.IsSettingsListItemSelected(u"B"), 0);
}

// For an ordinary item the bad value is reported, the item ends up ticked, and reading goes on to
// B.
TEST_F(MorePreferencesLoad, DamagedOtherValueTicksTheItem) {
  const auto h = Load(u"A\r\nB", u"A = x\r\nB = 1\r\n");
  EXPECT_EQ(log_.tags, (std::vector<std::u16string>{u"LA-Get2"}));
  EXPECT_EQ(h.IsSettingsListItemSelected(u"A"), 1);
  EXPECT_EQ(h.IsSettingsListItemSelected(u"B"), 1);
}

// The name is the text before the equals sign less its last character, whatever that character is.
TEST_F(MorePreferencesLoad, NameIsTheTextLessTheBlankBeforeEquals) {
  const auto h = Load(u"A\r\nAB", u"AB= 1\r\nx = 1\r\n = 1\r\n");
  // "AB= 1" names "A"; " = 1" has an empty name and is skipped.
  EXPECT_EQ(h.IsSettingsListItemSelected(u"A"), 1);
  EXPECT_EQ(h.IsSettingsListItemSelected(u"AB"), 0);
  EXPECT_TRUE(log_.tags.empty());
}

// Without names there is no item for A = 1 to tick, and the line adds no report of its own.
TEST_F(MorePreferencesLoad, MissingKeysFileLeavesTheListEmpty) {
  const auto h = Load(std::nullopt, u"A = 1\r\n");
  EXPECT_EQ(log_.tags, (std::vector<std::u16string>{testing::ReadFailureTagFor(kKeysPath)}));
  EXPECT_TRUE(h.SetKeyNames().empty());
  EXPECT_EQ(h.IsSettingsListItemSelected(u"A"), 0);
}

// The list comes from the keys file alone, so A is still an item here, only without a tick.
TEST_F(MorePreferencesLoad, MissingTicksFileTicksNothing) {
  const auto h = Load(u"A", std::nullopt);
  EXPECT_EQ(log_.tags, (std::vector<std::u16string>{testing::ReadFailureTagFor(kTicksPath)}));
  EXPECT_EQ(h.IsSettingsListItemSelected(u"A"), 0);
}

// ---- The installed files ----

TEST(InstalledOptionFiles, AreCrLfTextInTheirRecognisedEncodings) {
  for (const char* name : {"kv-settings.ini", "kv-setkeys.txt", "kv-settings-2.ini"}) {
    const auto text = testing::ReadInstalledText(std::string("kuvoyel/inis/") + name);
    ASSERT_TRUE(text) << name;
    // Both directions are checked because SplitAtCrLf breaks only at the pair: a lone CR or LF
    // would join two lines into one and hide the second key.
    for (std::size_t i = 0; i < text->size(); ++i) {
      if ((*text)[i] == u'\n') {
        EXPECT_TRUE(i > 0 && (*text)[i - 1] == u'\r') << name << " at " << i;
      }
      if ((*text)[i] == u'\r') {
        EXPECT_TRUE(i + 1 < text->size() && (*text)[i + 1] == u'\n') << name;
      }
    }
    // U+FFFD is the Unicode replacement character, the usual trace of bytes that did not decode.
    EXPECT_EQ(text->find(u'\uFFFD'), std::u16string::npos) << name;
  }
}

TEST(InstalledOptionFiles, LoadWithoutReportsToTheirDefaults) {
  ReportLog log;
  testing::LoadProgramHoldersFromInstalledFiles(log);
  EXPECT_TRUE(log.tags.empty());
  const OptionHolders& h = ProgramOptionHolders();
  EXPECT_EQ(h.kvset.tamilPhoneticOptions, (std::array<std::int16_t, 2>{1, 1}));
  EXPECT_EQ(h.kvset.tamilNet99Options[0], 1);
  EXPECT_EQ(h.kvset.generalOptions, (std::array<std::int16_t, 5>{0, 0, 0, 0, 0}));
  EXPECT_EQ(h.kvset.otherLanguageOptions, (std::array<std::int16_t, 4>{0, 1, 0, 0}));
  // The engine's preferences are real items, each named by a line of the ticks file.
  const auto& names = h.kvset2.SetKeyNames();
  // The loop below indexes up to 14, so a shorter list has to stop the test here.
  ASSERT_GE(names.size(), 15u);
  // These are positions in the keys file, so a line inserted or removed there shifts what they
  // name.
  for (int i : {4, 5, 6, 9, 10, 11, 14}) {
    const std::u16string& name = names[static_cast<std::size_t>(i)];
    EXPECT_FALSE(name.empty()) << i;
    EXPECT_EQ(name.find(u"------"), std::u16string::npos) << i;
    EXPECT_EQ(h.kvset2.IsSettingsListItemSelected(name), 0) << i;
  }
  const auto ticks = testing::ReadInstalledText("kuvoyel/inis/kv-settings-2.ini");
  ASSERT_TRUE(ticks);
  // Loading ignores an unknown name without a report, so a misspelt line in the ticks file would
  // go unnoticed but for this check.
  for (const auto& line : options::SplitAtCrLf(*ticks)) {
    if (line.empty()) continue;
    const auto name = line.substr(0, line.find(u" = "));
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << Utf16ToUtf8(line);
  }
  ProgramOptionHolders() = OptionHolders{};
}

// A holder read before it was loaded loads itself first.
TEST(ProgramHolders, AccessorLoadsAHolderNotYetLoaded) {
  std::map<std::u16string, std::u16string> files{
      {kIniPath, u"ExcludeH=0\r\n"}, {kKeysPath, u"P\r\nQ"}, {kTicksPath, u"Q = 1\r\n"}};
  ReportLog log;
  ProgramOptionHolders() = OptionHolders{};
  // The source holds pointers to the local map and log, so it must be replaced before this test
  // returns.
  SetOptionHoldersSource(std::u16string(kTestCommonFolder), FakeFiles(&files, &log));
  EXPECT_EQ(GetSettingsCheckValue(0), 0);
  EXPECT_EQ(IsSettingsListItemSelected(u"Q"), 1);
  EXPECT_EQ(SetKeyNames().size(), 2u);
  EXPECT_TRUE(ProgramOptionHolders().kvset.IsLoaded());
  // Loaded once: later changes of the files are not seen.
  files[kIniPath] = u"ExcludeH=1\r\n";
  // The file now says 1, but the loaded holder still answers with the 0 it read first.
  EXPECT_EQ(GetSettingsCheckValue(0), 0);
  ProgramOptionHolders() = OptionHolders{};
  UseProgramOptionHoldersSource();
}

// ---- With the program's own reader and error report ----

// The tags of the error reports shown, read back from the boxes' text.
std::vector<std::u16string> ShownTags(const testing::FakeMessageBox& boxes) {
  std::vector<std::u16string> tags;
  constexpr std::u16string_view kLead = u"problem in module: '";
  for (const auto& box : boxes.shown) {
    const auto start = box.prompt.find(kLead);
    // Boxes without the lead text are passed over, so the result can be shorter than the list of
    // boxes.
    if (start == std::u16string::npos) continue;
    const auto from = start + kLead.size();
    // The tag ends at a quote followed by a full stop. A full stop alone would not do, since a
    // read-failure tag holds a path with dots in it.
    tags.push_back(box.prompt.substr(from, box.prompt.find(u"'.", from) - from));
  }
  return tags;
}

// The holders and the program folder are shared by the whole process, so they are reset around
// each test. The scoped service is declared after the boxes it refers to and is therefore
// destroyed before them.
class ProgramServices : public ::testing::Test {
 protected:
  void SetUp() override { ProgramOptionHolders() = OptionHolders{}; }
  void TearDown() override {
    ProgramOptionHolders() = OptionHolders{};
    SetProgramFolder(u"");
  }
  testing::FakeMessageBox boxes_;
  ScopedService<MessageBoxService> useBoxes_{boxes_};
};

TEST_F(ProgramServices, InstalledFilesLoadWithoutAReport) {
  // The repository's data tree stands where the program's "Kuvo" folder stands.
  SetProgramFolder(Utf8ToUtf16(std::filesystem::path(KOVIRA_DATA_DIR).parent_path().string()));
  // No file system is faked here, so the program's own reader opens the installed files.
  LoadProgramOptionHolders();
  EXPECT_TRUE(boxes_.shown.empty());
  EXPECT_EQ(GetSettingsCheckValue(0), 1);
  EXPECT_EQ(GetSettingsCheckValue(1), 1);
  EXPECT_EQ(SetKeyNames().size(), 15u);
}

TEST_F(ProgramServices, MissingFilesAreReportedAndLeaveTheDefaults) {
  testing::MemoryFileSystem files;
  ScopedService<FileSystem> useFiles(files);
  SetProgramFolder(u"C:\\Nowhere");
  LoadProgramOptionHolders();
  const auto tags = ShownTags(boxes_);
  const std::u16string missingIni = u"RFF\r\n(C:\\Nowhere\\Kuvo\\kuvoyel\\inis\\kv-settings.ini)";
  EXPECT_EQ(std::count(tags.begin(), tags.end(), missingIni), 10);
  EXPECT_EQ(std::count(tags.begin(), tags.end(), u"L2-Settings"), 5);
  EXPECT_EQ(tags.size(), 17u);  // and one each for the two files of kvset2
  EXPECT_EQ(GetSettingsCheckValue(0), 1);
  EXPECT_EQ(IsSettingsListItemSelected(u""), 0);
  EXPECT_TRUE(SetKeyNames().empty());
}

TEST_F(ProgramServices, DamagedFilesAreReportedAndLoseNothingElse) {
  testing::MemoryFileSystem files;
  ScopedService<FileSystem> useFiles(files);
  SetProgramFolder(u"C:\\K");
  const std::u16string inis = u"C:\\K\\Kuvo\\kuvoyel\\inis\\";
  // Options file: UTF-16 big-endian of odd length cannot be read at all.
  files.Put(inis + u"kv-settings.ini", {0xFE, 0xFF, 0x00, 0x45, 0x00});
  // Keys file in UTF-16 little-endian; ticks file with a damaged value.
  files.Put(inis + u"kv-setkeys.txt", {0xFF, 0xFE, 'A', 0, '\r', 0, '\n', 0, 'B', 0});
  // The bytes spell "A = ?" and "B = 1". The question mark is no number, so A is reported and
  // ticked all the same, and B is still read.
  files.Put(inis + u"kv-settings-2.ini", {'A', ' ', '=', ' ', '?', '\r', '\n', 'B', ' ', '=', ' ', '1'});
  LoadProgramOptionHolders();
  const auto tags = ShownTags(boxes_);
  EXPECT_EQ(std::count(tags.begin(), tags.end(), u"LA-Get2"), 1);
  EXPECT_EQ(std::count(tags.begin(), tags.end(), u"L2-Settings"), 5);
  EXPECT_EQ(GetSettingsCheckValue(0), 1);
  EXPECT_EQ(GetSettingsCheckValue(1), 1);
  EXPECT_EQ(IsSettingsListItemSelected(u"A"), 1);
  EXPECT_EQ(IsSettingsListItemSelected(u"B"), 1);
}

}  // namespace
}  // namespace kovira
