/*
 * Runs a table of search patterns through FindPattern and compares the first match with the
 * expected range, whose end is one past the last matched unit. Single tests then cover rejected
 * patterns, the condition put on each position, the end of the searched span and the escapes in
 * replacement text. The option sets are shared between the table and some of the single tests.
 */
#include "shared/word/word_find.h"

#include <gtest/gtest.h>

#include "shared/word/word.h"

namespace kovira::word {
namespace {

struct FindCase {
  // Becomes the suffix of the test's name, so it has to be unique in the table and made of ASCII
  // letters and digits.
  const char16_t* name;
  std::u16string pattern;
  FindOptions options;
  std::u16string text;
  std::int32_t start;  // -1: no match
  std::int32_t end;
};

class FindCases : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindCases, FindsTheFirstMatch) {
  const FindCase& c = GetParam();
  FindPattern pattern(c.pattern, c.options);
  auto m = pattern.FindFirst(c.text, 0, static_cast<std::int32_t>(c.text.size()), [](std::int32_t) { return true; });
  if (c.start < 0) {
    EXPECT_FALSE(m.has_value());
  } else {
    // An ASSERT, as the two lines after it read through the optional.
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->start, c.start);
    EXPECT_EQ(m->end, c.end);
  }
}

const FindOptions kPlain{};
// The flags are, in order, wildcards, match case and whole words. On "xxAByab" kPlain stops at 2,
// while kCase passes over "AB" and finds 5; on "abc ab" kWhole skips the "ab" inside "abc" and
// finds 4.
const FindOptions kCase{false, true, false};
const FindOptions kWhole{false, true, true};
const FindOptions kWild{true, false, false};

INSTANTIATE_TEST_SUITE_P(
    Patterns, FindCases,
    ::testing::Values(
        FindCase{u"plain", u"ab", kPlain, u"xxAByab", 2, 4}, FindCase{u"case", u"ab", kCase, u"xxAByab", 5, 7},
        FindCase{u"caret", u"a^^b", kCase, u"a^b", 0, 3}, FindCase{u"code", u"^92", kCase, u"x\\y", 1, 2},
        FindCase{u"whole", u"ab", kWhole, u"abc ab", 4, 6},
        FindCase{u"setRange", u"[\u0B95-\u0B9A]{1}[\u0BBE-\u0BCD]{1}[1-4]{1}", kWild, u"\u0B95\u0B95\u0BBF2", 1, 4},
        FindCase{u"oneOrMore", u"a[xy]{1,}b", kWild, u"ab axyxb", 3, 8},
        FindCase{u"countRange", u"x{2,3}", kWild, u"xxxxx", 0, 3}, FindCase{u"at", u"ax@", kWild, u"axxx", 0, 4},
        FindCase{u"negated", u"[!a-z]", kWild, u"abC", 2, 3}, FindCase{u"anyRunIsShort", u"a*b", kWild, u"aXbYb", 0, 3},
        FindCase{u"question", u"a?c", kWild, u"abc", 0, 3}, FindCase{u"wordStart", u"<ab", kWild, u"cab ab", 4, 6},
        FindCase{u"escaped", u"\\[a", kWild, u"x[a", 1, 3}, FindCase{u"quote", u"'", kWild, u"it's", 2, 3},
        FindCase{u"wildcardsKeepCase", u"A", kWild, u"aA", 1, 2},
        // without wildcards a straight quote finds the curly ones too; with them, or curly, only itself
        FindCase{u"straightFindsCurly", u"'s", kCase, u"it\u2019s", 2, 4},
        FindCase{u"straightFindsOpening", u"\"a", kPlain, u"x\u201Ca", 1, 3},
        FindCase{u"straightDoubleNotSingle", u"\"", kCase, u"\u2019\u201D", 1, 2},
        FindCase{u"wildcardQuoteExact", u"\"", kWild, u"\u201C\"", 1, 2},
        FindCase{u"curlyFindsOnlyItself", u"\u201D", kCase, u"\"\u201C\u201D", 2, 3},
        FindCase{u"emptySet", u"a[]{1,}b", kWild, u"ab", -1, -1}, FindCase{u"none", u"zz", kPlain, u"abc", -1, -1}),
    [](const auto& info) {
      std::string name;
      for (const char16_t* p = info.param.name; *p; ++p) name += static_cast<char>(*p);
      return name;
    });

TEST(FindPattern, RejectsTextsWordRejects) {
  // The constructor itself throws, before any search: an unclosed set, an unclosed count, a count
  // with nothing before it, a caret at the end and an unknown caret letter.
  EXPECT_THROW(FindPattern(u"[ab", kWild), WordError);
  EXPECT_THROW(FindPattern(u"a{2", kWild), WordError);
  EXPECT_THROW(FindPattern(u"{2}", kWild), WordError);
  EXPECT_THROW(FindPattern(u"a^", kPlain), WordError);
  EXPECT_THROW(FindPattern(u"^q", kPlain), WordError);
}

TEST(FindPattern, MatchesOnlyCharactersTheConditionAccepts) {
  FindPattern pattern(u"ab", kCase);
  const std::u16string text = u"ab ab";
  // The "ab" at 0 fails because positions 0 and 1 are refused; the one at 3 has both its positions
  // accepted.
  auto m = pattern.FindFirst(text, 0, 5, [](std::int32_t p) { return p >= 3; });
  ASSERT_TRUE(m);
  EXPECT_EQ(m->start, 3);
}

TEST(FindPattern, NeverReachesPastTheEndOfTheSpan) {
  FindPattern pattern(u"abc", kCase);
  // The text does hold "abc", at 1 to 4, but the span ends at 3, so its last letter may not be
  // used.
  EXPECT_FALSE(pattern.FindFirst(u"xabc", 0, 3, [](std::int32_t) { return true; }));
}

TEST(ReplacementText, ExpandsWordsEscapes) {
  // "^^" gives a caret, "^92" the character with code 92, a backslash, and "^&" the found text,
  // here "F".
  EXPECT_EQ(ExpandReplacementText(u"^^x^92^&", u"F"), u"^x\\F");
  EXPECT_EQ(ExpandReplacementText(u"\u0B95", u"k"), u"\u0B95");
  EXPECT_THROW(ExpandReplacementText(u"^", u""), WordError);
}

}  // namespace
}  // namespace kovira::word
