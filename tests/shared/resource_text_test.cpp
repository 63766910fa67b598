/*
 * Checks that table text survives the way from source file to program. ScrambleTable turns UTF-16
 * text into marked bytes and UnscrambleTable turns them back, and both need the same counting for
 * the text to return. LoadScrambledResourceText is tested on top of them with fake resources and
 * message boxes, where each kind of table has its own counting and report tag. The last tests
 * cover the build side: how source text is normalised, and whether the scrambled file matches it.
 */
#include "shared/resource_text.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "shared/testing/fake_msgbox.h"
#include "shared/testing/fake_services.h"
#include "table_source.h"

namespace kovira {
namespace {

using testing::FakeMessageBox;
using testing::FakeResources;

// A file that cannot be opened reads as an empty vector, which UnscrambleTable rejects.
std::vector<std::uint8_t> ReadHostFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::u16string kTable =
    u"\u0B85 a\r\n\u0B95\u0BCD\u0BB7 ksha\r\n\uFF02 \u0250\r\n\U0001F600 smile\r\n\uFFFF\u0000 x";

// Takes each prefix from empty to the full table. Some cut the smile's surrogate pair in half, so
// scrambling has to work on single UTF-16 units and not on whole characters.
TEST(Scramble, ReversesForEveryCountingAndLength) {
  for (TableCounting counting : {TableCounting::kWithMark, TableCounting::kAfterMark}) {
    for (std::size_t length = 0; length <= kTable.size(); ++length) {
      const std::u16string plain = kTable.substr(0, length);
      EXPECT_EQ(UnscrambleTable(ScrambleTable(plain, counting), counting), plain) << length;
    }
  }
}

TEST(Scramble, StoredFormIsMarkedAndHidesTheText) {
  const auto stored = ScrambleTable(u"aaaa", TableCounting::kAfterMark);
  // Two bytes of mark and two for each of the four letters. The low byte comes first, so the loop
  // below looks at the even positions.
  ASSERT_EQ(stored.size(), 10u);
  EXPECT_EQ(stored[0], 0xFF);
  EXPECT_EQ(stored[1], 0xFE);
  for (std::size_t i = 2; i < stored.size(); i += 2) EXPECT_NE(stored[i], 'a');
  EXPECT_NE(stored[2], stored[4]);  // the shift changes with the position
}

TEST(Scramble, CountingsDifferSoTheScramblerMustBeToldTheKind) {
  const auto stored = ScrambleTable(kTable, TableCounting::kWithMark);
  EXPECT_NE(UnscrambleTable(stored, TableCounting::kAfterMark), kTable);
}

// In turn: no bytes, half a unit after the mark, and no mark at all. The mark alone is valid and
// gives empty text, not null.
TEST(Scramble, RejectsBytesThatAreNoTable) {
  EXPECT_EQ(UnscrambleTable({}, TableCounting::kAfterMark), std::nullopt);
  EXPECT_EQ(UnscrambleTable({0xFF, 0xFE, 0x41}, TableCounting::kAfterMark), std::nullopt);
  EXPECT_EQ(UnscrambleTable({0x41, 0x00, 0x41, 0x00}, TableCounting::kAfterMark), std::nullopt);
  EXPECT_EQ(UnscrambleTable({0xFF, 0xFE}, TableCounting::kAfterMark), u"");
}

class ResourceLoader : public ::testing::Test {
 protected:
  FakeResources resources;
  ScopedService<ResourceSource> use_resources{resources};
  FakeMessageBox boxes;
  ScopedService<MessageBoxService> use_boxes{boxes};
};

TEST_F(ResourceLoader, LoadsEachKindWithItsCounting) {
  resources.resources[{105, u"MIRLAN"}] = ScrambleTable(kTable, TableCounting::kAfterMark);
  // The number alone does not identify a resource: 101 exists under both types, with a different
  // counting for each.
  resources.resources[{101, u"CUSTOM"}] = ScrambleTable(kTable, TableCounting::kWithMark);
  resources.resources[{101, u"MIRLAN"}] = ScrambleTable(kTable, TableCounting::kAfterMark);
  EXPECT_EQ(LoadScrambledResourceText(105, u"MIRLAN"), kTable);
  EXPECT_EQ(LoadScrambledResourceText(101, u"CUSTOM", kConversionTable), kTable);
  EXPECT_EQ(LoadScrambledResourceText(101, u"MIRLAN", kQuotesTable), kTable);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ResourceLoader, MissingOrDamagedResourceIsReportedWithTheKindsTag) {
  resources.resources[{103, u"MIRLAN"}] = {0x41};
  EXPECT_EQ(LoadScrambledResourceText(102, u"MIRLAN"), std::nullopt);
  EXPECT_EQ(LoadScrambledResourceText(103, u"MIRLAN"), std::nullopt);
  EXPECT_EQ(LoadScrambledResourceText(150, u"CUSTOM", kConversionTable), std::nullopt);
  EXPECT_EQ(LoadScrambledResourceText(101, u"MIRLAN", kQuotesTable), std::nullopt);
  // Boxes appear in the order of the calls, so the indexes below match the four loads above.
  ASSERT_EQ(boxes.shown.size(), 4u);
  EXPECT_NE(boxes.shown[0].prompt.find(u"'GI1'"), std::u16string::npos);
  EXPECT_NE(boxes.shown[1].prompt.find(u"'GI1'"), std::u16string::npos);
  EXPECT_NE(boxes.shown[2].prompt.find(u"'GBTA1'"), std::u16string::npos);
  EXPECT_NE(boxes.shown[3].prompt.find(u"'GIQ'"), std::u16string::npos);
}

TEST(TableSource, NormalisesLineBreaksAndDropsTheLastOne) {
  EXPECT_EQ(TableTextFromSource("a b\nc d\n"), u"a b\r\nc d");
  // The literal is split because a hex escape takes in any hex digits that follow, and the "a"
  // would become part of the last one.
  EXPECT_EQ(TableTextFromSource("\xEF\xBB\xBF"
                                "a b\r\nc d\r\n"),
            u"a b\r\nc d");
  EXPECT_EQ(TableTextFromSource("a\rb"), u"a\r\nb");
  EXPECT_EQ(TableTextFromSource("a\n\n"), u"a\r\n");      // only the last break goes
  EXPECT_EQ(TableTextFromSource("x     y"), u"x     y");  // blanks are kept
  EXPECT_EQ(TableTextFromSource("a\x80"), std::nullopt);
}

TEST(ScrambleTool, BuildOutputUnscramblesToTheSource) {
  const auto source = ReadHostFile(KOVIRA_TEST_TABLE_SOURCE);
  const auto plain = TableTextFromSource(std::string(source.begin(), source.end()));
  // Without this check, two nulls would compare equal at the end and the test would pass with
  // nothing read.
  ASSERT_TRUE(plain);
  EXPECT_NE(plain->find(u"\u0B95\u0BCD\u0BB7 ksha\r\n"), std::u16string::npos);
  EXPECT_EQ(UnscrambleTable(ReadHostFile(KOVIRA_TEST_TABLE_SCRAMBLED), TableCounting::kAfterMark), plain);
}

}  // namespace
}  // namespace kovira
