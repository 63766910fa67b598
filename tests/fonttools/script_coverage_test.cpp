/*
 * Checks a table that counts, for each font family, how many code points fall to each language.
 * TableOf creates it from family names, AddRanges adds coverage to a row, and Count, Cell and
 * GetFontsForLanguage read the result. Font rows start at 1, because row 0 holds the headings, and
 * column -1 holds the font name. Some languages share a script, so their columns repeat the count
 * of another.
 */
#include "fonttools/script_coverage.h"

#include <gtest/gtest.h>

#include "ui/ui_error.h"

namespace kovira::fonttools {
namespace {

ScriptCoverageTable TableOf(std::vector<std::u16string> names) {
  ScriptCoverageTable table;
  table.Recreate(names);
  return table;
}

// The cases sit on block edges: 0x0B80 and 0x0BFF both give column 0, while 0x08FF and 0x0D80 lie
// just outside the covered blocks and give -1.
TEST(ScriptCoverage, EachBlockFeedsItsColumnByTheRangesFirstCodePoint) {
  struct Case {
    std::uint16_t low;
    int column;
  } cases[] = {
      {0x0B80, 0}, {0x0BFF, 0},  {0x0900, 1},  {0x097F, 1},  {0x0C00, 3},  {0x0C80, 4},  {0x0D7F, 5},  {0x0A80, 8},
      {0x0980, 9}, {0x0A00, 10}, {0x0B00, 11}, {0x0B7F, 11}, {0x08FF, -1}, {0x0D80, -1}, {0x0041, -1}, {0xFFFF, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(ScriptColumnOf(c.low), c.column) << std::hex << c.low;
}

TEST(ScriptCoverage, HeaderRowAndNamesCutTo31Characters) {
  const std::u16string longName = u"An Extraordinarily Long Family Name Indeed";
  const ScriptCoverageTable table = TableOf({u"Latha", longName});
  ASSERT_EQ(table.FontFamilyCount(), 2);
  EXPECT_EQ(table.Cell(0, -1), u"Font Name");
  for (int column = 0; column < kLanguageCount; ++column) {
    EXPECT_EQ(table.Cell(0, column), kLanguageNames[column]);
    // A new row reads "0" rather than an empty text before any range is added.
    EXPECT_EQ(table.Cell(1, column), u"0");
  }
  EXPECT_EQ(table.Cell(0, 12), u"Assamese");
  EXPECT_EQ(table.Cell(2, -1), longName.substr(0, 31));
}

TEST(ScriptCoverage, ARangeCountsWhollyTowardTheBlockOfItsFirstCodePoint) {
  ScriptCoverageTable table = TableOf({u"Wide", u"Tamil plus"});
  // One range from U+0900 to U+0DFF: everything goes to Devanagari.
  table.AddRanges(1, {{0x0900, 0x500}});
  // A range starting inside Tamil and running on past its end, and one that
  // starts before Tamil and runs into it.
  table.AddRanges(2, {{0x0B85, 200}, {0x0B50, 100}});
  EXPECT_EQ(table.Count(1, 1), 0x500);
  for (int column : {0, 3, 4, 5, 8, 9, 10, 11, 12}) EXPECT_EQ(table.Count(1, column), 0) << column;
  // 200 code points from 0x0B85 end at 0x0C4C, past the block's last one, 0x0BFF, yet none go to
  // column 3.
  EXPECT_EQ(table.Count(2, 0), 200);
  // This range ends at 0x0BB3, inside Tamil, but its start at 0x0B50 puts all 100 in column 11.
  EXPECT_EQ(table.Count(2, 11), 100);
}

TEST(ScriptCoverage, CopiedColumnsAlwaysEqualTheirSource) {
  ScriptCoverageTable table = TableOf({u"Mixed"});
  // Ranges of one block add up: 40 + 10 for Devanagari and 30 + 10 for Bengali.
  table.AddRanges(1, {{0x0905, 40}, {0x0985, 30}, {0x0966, 10}, {0x09E6, 10}});
  for (int column : {1, 2, 6, 7}) EXPECT_EQ(table.Count(1, column), 50) << column;
  for (int column : {9, 12}) EXPECT_EQ(table.Count(1, column), 40) << column;
}

TEST(ScriptCoverage, HugeRangesDoNotOverflowTheCount) {
  ScriptCoverageTable table = TableOf({u"Everything"});
  // The sum, 131070, does not fit in 16 bits, so the count needs a wider type than the range
  // length.
  table.AddRanges(1, {{0x0B80, 0xFFFF}, {0x0B90, 0xFFFF}});
  EXPECT_EQ(table.Count(1, 0), 2 * 0xFFFF);
  EXPECT_EQ(table.Cell(1, 0), u"131070");
}

TEST(ScriptCoverage, FontsForALanguageNeedMoreThanTenGlyphs) {
  ScriptCoverageTable table = TableOf({u"Ten", u"Eleven", u"Hindi only"});
  table.AddRanges(1, {{0x0B85, 10}});
  // One glyph above the limit; the font with exactly 10 is left out.
  table.AddRanges(2, {{0x0B85, 11}});
  table.AddRanges(3, {{0x0905, 60}});
  EXPECT_EQ(table.GetFontsForLanguage(0), std::vector<std::u16string>{u"Eleven"});
  EXPECT_EQ(table.GetFontsForLanguage(2), std::vector<std::u16string>{u"Hindi only"});
  EXPECT_TRUE(table.GetFontsForLanguage(3).empty());
}

TEST(ScriptCoverage, BadRowsAndColumnsAreRefused) {
  // One font allows rows 0 and 1 and columns -1 to 12; each call below is one step outside.
  const ScriptCoverageTable table = TableOf({u"One"});
  EXPECT_THROW(table.Cell(2, 0), ui::UiError);
  EXPECT_THROW(table.Cell(1, 13), ui::UiError);
  EXPECT_THROW(table.Cell(1, -2), ui::UiError);
}

}  // namespace
}  // namespace kovira::fonttools
