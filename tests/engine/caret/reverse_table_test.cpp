// The reverse-lookup table: loading its stored form, the holder form's reports,
// and the program's own table replayed through the built-in Tamil scheme.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "engine/tamil/tamil_scheme.h"
#include "engine/testing/screen_simulator.h"
#include "real_table.h"
#include "shared/options/option_holders.h"
#include "shared/resource_text.h"
#include "shared/service.h"
#include "shared/testing/fake_msgbox.h"
#include "shared/testing/fake_services.h"
#include "shared/utf.h"
#include "shared/options/option_files_support.h"
#include "texttools/reverse_lookup_holder.h"
#include "ui/form.h"

namespace kovira {
namespace {

using testing::FakeMessageBox;
using testing::FakeResources;

// Stores a table text as a scrambled resource, loads the lookup form from it, and checks the
// answers together with the message boxes shown. The fixture puts fakes behind the resource and
// message box services, and a test must store its text before it loads the form. The second half
// splits the program's own table into entries and types each entry's keys into a fresh engine with
// a simulated screen. Stored text writes a non-joiner as a hyphen, so the expected text is turned
// back before the comparison.
struct Entry {
  std::u16string tamil;  // as stored: a non-joiner written as "-"
  std::u16string keys;
};

std::vector<Entry> EntriesOf(const std::u16string& text) {
  std::vector<Entry> entries;
  std::size_t start = 0;
  // The test is <= so that a text ending in CR LF yields one more, empty entry; an empty text
  // yields one as well.
  while (start <= text.size()) {
    std::size_t end = text.find(u"\r\n", start);
    if (end == std::u16string::npos) end = text.size();
    const std::u16string line = text.substr(start, end - start);
    const std::size_t blank = line.find(u' ');
    // Only the first blank splits, so keys keep later blanks. Without a blank, substr(0, npos)
    // takes the whole line and the keys stay empty.
    entries.push_back({line.substr(0, blank), blank == std::u16string::npos ? u"" : line.substr(blank + 1)});
    start = end + 2;
  }
  return entries;
}

std::u16string WithNonJoiner(std::u16string stored) {
  for (char16_t& c : stored) {
    if (c == u'-') c = 0x200C;
  }
  return stored;
}

class ReverseLookupHolderTest : public ::testing::Test {
 protected:
  // Loaded forms outlive a test in the shared runtime. Without the reset, the test expecting no
  // answer before loading could find an earlier form.
  void TearDown() override { ui::FormRuntime::Get().Reset(); }

  void StoreTable(std::u16string_view text) {
    resources_.resources[{kReverseLookupResourceId, std::u16string(kReverseLookupResourceType)}] =
        ScrambleTable(text, TableCounting::kAfterMark);
  }
  ReverseLookupHolder& LoadForm() { return ui::FormRuntime::Get().Loaded<ReverseLookupHolder>(); }
  // Cuts each prompt down to the text between its first two apostrophes, or keeps the whole prompt
  // when there is no such pair.
  std::vector<std::u16string> ReportTags() const {
    std::vector<std::u16string> tags;
    for (const auto& box : boxes_.shown) {
      const std::size_t open = box.prompt.find(u'\'');
      // With no apostrophe, open + 1 wraps to 0 and this search finds none either, so the whole
      // prompt is kept.
      const std::size_t close = box.prompt.find(u'\'', open + 1);
      tags.push_back(open == std::u16string::npos || close == std::u16string::npos
                         ? box.prompt
                         : box.prompt.substr(open + 1, close - open - 1));
    }
    return tags;
  }

  // Each fake is declared before its ScopedService, so the registration ends before the fake is
  // destroyed.
  FakeResources resources_;
  ScopedService<ResourceSource> use_resources_{resources_};
  FakeMessageBox boxes_;
  ScopedService<MessageBoxService> use_boxes_{boxes_};
};

TEST_F(ReverseLookupHolderTest, LoadsTheProgramsTableWithoutAReport) {
  const std::u16string text = testing::RealReverseTableText();
  StoreTable(text);
  const ReverseLookupHolder& form = LoadForm();
  EXPECT_TRUE(boxes_.shown.empty());
  EXPECT_FALSE(form.Visible());
  // EntriesOf counts every line, so equal sizes mean that loading dropped none.
  EXPECT_EQ(form.Table().Size(), EntriesOf(text).size());
  EXPECT_EQ(form.GetRT(u"\u0B95"), u"ka");
  EXPECT_EQ(form.GetRT(u"\u0BA9\u0BCD"), u"nH");
}

TEST_F(ReverseLookupHolderTest, ProgramLookupAnswersOnlyOnceTheFormIsLoaded) {
  StoreTable(testing::RealReverseTableText());
  EXPECT_EQ(ProgramGetRT(u"\u0B95"), u"");
  LoadForm();
  EXPECT_EQ(ProgramGetRT(u"\u0B95"), u"ka");
}

// The caller must write the hyphen itself: the same word asked for with U+200C finds nothing.
TEST_F(ReverseLookupHolderTest, NonJoinerIsAskedForAsHyphen) {
  StoreTable(testing::RealReverseTableText());
  const ReverseLookupHolder& form = LoadForm();
  EXPECT_EQ(form.GetRT(u"\u0B95\u0BCD-\u0BB7\u0BBE"), u"cshaa");
  EXPECT_EQ(form.GetRT(u"\u0B95\u0BCD\u200C\u0BB7\u0BBE"), u"");
}

TEST_F(ReverseLookupHolderTest, NonJoinerStoredInTheResourceIsFoundAsHyphen) {
  StoreTable(u"\u0B95\u200C\u0BB7 x1");
  const ReverseLookupHolder& form = LoadForm();
  EXPECT_EQ(form.GetRT(u"\u0B95-\u0BB7"), u"x1");
  EXPECT_EQ(form.GetRT(u"\u0B95\u200C\u0BB7"), u"");
}

TEST_F(ReverseLookupHolderTest, EmptyOrUnknownTextGivesNothingAndNoReport) {
  StoreTable(testing::RealReverseTableText());
  const ReverseLookupHolder& form = LoadForm();
  EXPECT_EQ(form.GetRT(u""), u"");
  EXPECT_EQ(form.GetRT(u"abc"), u"");
  EXPECT_EQ(form.GetRT(u"\u0B95\u0B95\u0B95"), u"");
  EXPECT_TRUE(boxes_.shown.empty());
}

// The form answers "ka" here, whereas EntriesOf would give "ka extra words" as the keys.
TEST_F(ReverseLookupHolderTest, OnlyTheFirstTwoFieldsCount) {
  StoreTable(u"\u0B95 ka extra words\r\n\u0B99 nGa");
  const ReverseLookupHolder& form = LoadForm();
  EXPECT_EQ(form.GetRT(u"\u0B95"), u"ka");
  EXPECT_EQ(form.GetRT(u"\u0B99"), u"nGa");
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(ReverseLookupHolderTest, LatinLettersInKeysCompareWithoutCase) {
  StoreTable(u"a-B one");
  EXPECT_EQ(LoadForm().GetRT(u"A-b"), u"one");
}

TEST_F(ReverseLookupHolderTest, DuplicateKeyReportsItsLineAndStopsThere) {
  std::u16string text;
  for (int i = 0; i < 7; ++i)
    text += u"\u0B95" + std::u16string(i + 1, u'\u0BCD') + u" k" + AsciiToUtf16(std::to_string(i)) + u"\r\n";
  text += u"\u0B95\u0BCD again\r\n\u0B9A s8";  // line 7 repeats line 0's key
  StoreTable(text);
  const ReverseLookupHolder& form = LoadForm();
  // The number in the report counts lines from 0, so the eighth line is 7.
  ASSERT_EQ(ReportTags(), std::vector<std::u16string>{u"RT2-Srt 7"});
  // The first entry keeps its value, the lines before the repeat stay loaded, and the line after
  // it is not read.
  EXPECT_EQ(form.GetRT(u"\u0B95\u0BCD"), u"k0");
  EXPECT_EQ(form.GetRT(u"\u0B95" + std::u16string(7, u'\u0BCD')), u"k6");
  EXPECT_EQ(form.GetRT(u"\u0B9A"), u"");
}

TEST_F(ReverseLookupHolderTest, LineWithoutBlankOrEmptyLineIsReported) {
  StoreTable(u"\u0B95 ka\r\n\u0B99\r\n\u0B9A sa");
  EXPECT_EQ(LoadForm().GetRT(u"\u0B95"), u"ka");
  EXPECT_EQ(ReportTags(), std::vector<std::u16string>{u"RT2-Srt 1"});
}

TEST_F(ReverseLookupHolderTest, LineBreakAfterTheLastLineReportsTheEmptyLineAfterLoadingAll) {
  StoreTable(u"\u0B95 ka\r\n\u0B99 nGa\r\n");
  const ReverseLookupHolder& form = LoadForm();
  EXPECT_EQ(form.GetRT(u"\u0B99"), u"nGa");
  EXPECT_EQ(ReportTags(), std::vector<std::u16string>{u"RT2-Srt 2"});
}

TEST_F(ReverseLookupHolderTest, DamagedResourceIsReportedOnceAndEveryLookupIsEmpty) {
  // Written directly, since StoreTable would scramble the bytes into a readable table.
  resources_.resources[{kReverseLookupResourceId, std::u16string(kReverseLookupResourceType)}] = {0x41, 0x00, 0x42};
  const ReverseLookupHolder& form = LoadForm();
  EXPECT_EQ(ReportTags(), std::vector<std::u16string>{u"GI1"});
  EXPECT_EQ(form.Table().Size(), 0u);
  EXPECT_EQ(form.GetRT(u"\u0B95"), u"");
}

TEST_F(ReverseLookupHolderTest, MissingResourceIsReportedOnce) {
  const ReverseLookupHolder& form = LoadForm();
  EXPECT_EQ(ReportTags(), std::vector<std::u16string>{u"GI1"});
  EXPECT_EQ(form.GetRT(u"\u0B95"), u"");
}

// A stored but empty text is no error, unlike a resource that is absent or an empty line after a
// final break.
TEST_F(ReverseLookupHolderTest, EmptyResourceLoadsNothingWithoutAReport) {
  StoreTable(u"");
  EXPECT_EQ(LoadForm().Table().Size(), 0u);
  EXPECT_TRUE(boxes_.shown.empty());
}

// Every entry's keys, typed with the built-in Tamil scheme from the start of a
// word, give exactly its Tamil text: the keys are replayed into that scheme.
class ProgramTableEntries : public ::testing::TestWithParam<Entry> {
 protected:
  // The option holders are shared by the whole program, so they are filled once for all entries
  // and put back to defaults afterwards.
  static void SetUpTestSuite() {
    testing::ReportLog log;
    testing::LoadProgramHoldersFromInstalledFiles(log);
  }
  static void TearDownTestSuite() { ProgramOptionHolders() = OptionHolders{}; }
};

void PrintTo(const Entry& e, std::ostream* os) { *os << Utf16ToUtf8(e.tamil) << " " << Utf16ToUtf8(e.keys); }

TEST_P(ProgramTableEntries, KeysTypeTheText) {
  const Entry& entry = GetParam();
  // Stops at an entry without keys, such as the one a final line break would produce.
  ASSERT_FALSE(entry.keys.empty());
  testing::ScreenSimulator screen;
  Engine engine(&screen);
  TamilPhoneticScheme scheme;
  engine.SetBuiltInScheme(&scheme);
  engine.SelectScript(0);
  engine.SetCurrentLfkName(kBuiltInLfkName);
  // Screen and engine are new for each entry, so the first key starts a word.
  for (const char16_t key : entry.keys) engine.TypeChar(key);
  EXPECT_EQ(Utf16ToUtf8(screen.Text()), Utf16ToUtf8(WithNonJoiner(entry.tamil)));
}

// Test names count from 0 like the form's reports: "line7" is the table's eighth line.
INSTANTIATE_TEST_SUITE_P(ReverseTable, ProgramTableEntries,
                         ::testing::ValuesIn(EntriesOf(testing::RealReverseTableText())),
                         [](const auto& info) { return "line" + std::to_string(info.index); });

}  // namespace
}  // namespace kovira
