/*
 * Checks the steps that turn a table text into rules and decide how each rule is run. ParseTable
 * splits the lines into sources and targets and maps full-width symbols to placeholder characters.
 * The classify functions then take the parsed table and give the last rule to run, the rules that
 * need a wildcard search and the block of placeholder rules. Most tests pass short literal tables,
 * so a rule index in an expectation is the line's position counted from zero.
 */
#include "converter/conversion_table.h"

#include <gtest/gtest.h>

#include "shared/msgbox.h"
#include "shared/testing/fake_msgbox.h"

namespace kovira::converter {
namespace {

// Three full-width ranges map onto one unbroken run: U+FF01 to U+FF20 start at U+0226, U+FF3B to
// U+FF40 at U+0246 and U+FF5B to U+FF5E at U+024C. For example U+FF20 is 31 past U+FF01 and gives
// U+0245.
TEST(FullwidthToPlaceholders, MapsSymbolsAndDigitsButNotLetters) {
  EXPECT_EQ(FullwidthToPlaceholders(u"\uFF01\uFF20\uFF21\uFF3B\uFF40\uFF41\uFF5B\uFF5E x"),
            u"\u0226\u0245\uFF21\u0246\u024B\uFF41\u024C\u024F x");
}

// The first character decides, so a text after it does not matter. An empty text gives false and
// also shows a box.
TEST(IsQuotePlaceholder, KnowsTheQuotePlaceholdersAndReportsAnEmptyText) {
  EXPECT_TRUE(IsQuotePlaceholder(u"\u0227"));
  EXPECT_TRUE(IsQuotePlaceholder(u"\u022Cx"));
  EXPECT_TRUE(IsQuotePlaceholder(u"\u0250"));
  EXPECT_TRUE(IsQuotePlaceholder(u"\u0253"));
  EXPECT_FALSE(IsQuotePlaceholder(u"\u0226"));
  testing::FakeMessageBox boxes;
  ScopedService<MessageBoxService> use(boxes);
  EXPECT_FALSE(IsQuotePlaceholder(u""));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find(u"b-Iaq"), std::u16string::npos);
}

TEST(AscWUnsigned, GivesTheFirstCodeUnit) {
  EXPECT_EQ(AscWUnsigned(u""), 0);
  EXPECT_EQ(AscWUnsigned(u"A"), 65);
  EXPECT_EQ(AscWUnsigned(u"\u0BBEx"), 3006);
  EXPECT_EQ(AscWUnsigned(u"\uFFFF"), 65535);
}

// The mapping to placeholders happens while parsing, so U+FF02 arrives as U+0227. A line that ends
// in its blank has an empty target, which makes a rule that deletes.
TEST(ParseTable, SplitsRulesAndIgnoresTextAfterASecondBlank) {
  const ParsedTable t = ParseTable(u"a b extra\r\n\uFF02 c\r\nd ");
  EXPECT_EQ(t.sources, (std::vector<std::u16string>{u"a", u"\u0227", u"d"}));
  EXPECT_EQ(t.targets, (std::vector<std::u16string>{u"b", u"c", u""}));
}

// A line break after the last rule counts as an empty line and is refused, as are a line without a
// blank and one with an empty source.
TEST(ParseTable, RejectsMalformedLines) {
  for (const std::u16string text : {u"a b\r\n", u"a b\r\n\r\nc d", u"ab", u" b", u""}) {
    EXPECT_THROW(ParseTable(text), TableError) << std::string(text.begin(), text.end());
  }
}

// Rule 1 writes the vowel sign U+0BBE, so without vowel signs the last rule is 0, and the rule
// after it is dropped too.
TEST(ClassifyToUnicode, StopsBeforeTheVowelSignRuleUnlessAsked) {
  const ParsedTable t = ParseTable(u"a \u0B95\r\nb \u0BBE\r\nc \u0B99");
  EXPECT_EQ(ClassifyToUnicode(t, false).lastRule, 0);
  EXPECT_EQ(ClassifyToUnicode(t, true).lastRule, 2);
  EXPECT_EQ(ClassifyToUnicode(ParseTable(u"a \u0B95\r\nc \u0B99"), false).lastRule, 1);
}

TEST(ClassifyToUnicode, PlaceholderBlockAndQuoteRules) {
  // rule 0 straight quote before the block; 1-2 quote block; 3 a straight quote after it
  const ParsedTable t = ParseTable(u"' x\r\n\u0226 \uFF02\r\nb \uFF07\r\n\" y\r\n\u0230 z");
  // The placeholder block reaches from the first placeholder source to the last, so it takes in
  // rules 2 and 3, whose sources are ordinary. Rule 3 is a straight quote but follows the quote
  // block, so it gets no wildcard search.
  const RuleClasses c = ClassifyToUnicode(t, false);
  ASSERT_TRUE(c.placeholderBlock);
  EXPECT_EQ(c.placeholderBlock->first, 1);
  EXPECT_EQ(c.placeholderBlock->last, 4);
  EXPECT_EQ(c.wildcard, (std::vector<bool>{true, false, false, false, false}));
}

TEST(ClassifyToUnicode, AQuoteBlockRunningToTheEndKeepsLaterStraightQuotes) {
  const ParsedTable t = ParseTable(u"a x\r\nb \uFF02\r\n' \uFF07");
  EXPECT_EQ(ClassifyToUnicode(t, false).wildcard, (std::vector<bool>{false, false, true}));
  const ParsedTable single = ParseTable(u"\u0226 x");
  const RuleClasses c = ClassifyToUnicode(single, false);
  ASSERT_TRUE(c.placeholderBlock);
  EXPECT_EQ(c.placeholderBlock->first, 0);
  EXPECT_EQ(c.placeholderBlock->last, 0);
}

// Looking for the first vowel sign reads each target in turn, and an empty one met on the way ends
// in a TableError.
TEST(ClassifyToUnicode, AnEmptyTargetBeforeTheVowelSignsIsAnError) {
  EXPECT_THROW(ClassifyToUnicode(ParseTable(u"a \r\nb \u0BBE"), false), TableError);
}

// U+0250 is a quote placeholder as well, but as the third such target it stays an ordinary rule.
// From Unicode, the vowel sign is looked for among the sources.
TEST(ClassifyFromUnicode, OnlyTheFirstTwoQuotePlaceholderTargetsAreWildcardRules) {
  const ParsedTable t = ParseTable(u"a \uFF02\r\nb \uFF07\r\nc \u0250\r\n\u0BBE d");
  const RuleClasses c = ClassifyFromUnicode(t, false);
  EXPECT_EQ(c.wildcard, (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(c.lastRule, 2);
  EXPECT_EQ(ClassifyFromUnicode(t, true).lastRule, 3);
}

TEST(ClassifyFromUnicode, ASingleRuleIsAQuoteRuleWithoutBlock) {
  const RuleClasses c = ClassifyFromUnicode(ParseTable(u"\uFF02 x"), false);
  EXPECT_EQ(c.wildcard, (std::vector<bool>{true}));
  EXPECT_FALSE(c.placeholderBlock);
  EXPECT_EQ(c.lastRule, 0);
}

// The vowel sign is looked for in the sources when converting from Unicode and in the targets
// otherwise. A sign in the very first rule gives -1, meaning that no rule runs.
TEST(PlainLastRule, LooksAtTheUnicodeSide) {
  const ParsedTable t = ParseTable(u"\u0BBE a\r\nb \u0BBE");
  EXPECT_EQ(PlainLastRule(t, false, false), -1);
  EXPECT_EQ(PlainLastRule(t, true, false), 0);
  EXPECT_EQ(PlainLastRule(t, true, true), 1);
}

// The numbers fit 100 plus the index to Unicode and 202 plus the index from Unicode, with 51 more
// when the flag is false: 100 + 5 + 51 = 156.
TEST(TableIds, FollowTheDirectionAndTheOptions) {
  EXPECT_EQ(ToUnicodeTableId(1, true), 101);
  EXPECT_EQ(ToUnicodeTableId(5, false), 156);
  EXPECT_EQ(FromUnicodeTableId(1, true), 203);
  EXPECT_EQ(FromUnicodeTableId(51, false), 304);
}

// A caret starts a special code in Word's find and replace texts, so a literal one has to be
// written twice.
TEST(DoubleCarets, DoublesEachCaret) { EXPECT_EQ(DoubleCarets(u"a^b^^"), u"a^^b^^^^"); }

}  // namespace
}  // namespace kovira::converter
