// Whole-word substitutions and the cutting of the text into runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reverse_test_support.h"
#include "shared/utf.h"
#include "texttools/reverse/conversion_driver.h"

namespace kovira::reverse {
namespace {

using Runs = std::vector<std::u16string>;

// For rules that are all well formed: a refused line fails the test here. The check is an EXPECT
// because ASSERT cannot be used in a function that returns a value.
std::u16string Substitute(std::u16string_view text, std::u16string_view rules) {
  const SubstitutionResult result = ApplyWordSubstitutions(text, rules, LiteralSeparatedWordMatcher());
  EXPECT_EQ(result.failedLine, std::nullopt);
  return result.text;
}

// A match takes in the separator on each side and writes both back around the new word. Two equal
// words with one blank between them therefore give one replacement, and with two blanks both are
// replaced.
TEST(WordSubstitutions, OnlyBetweenSeparators) {
  const std::u16string rule = u"சென்னை Chennai";
  struct Case {
    std::u16string text, expected;
  } cases[] = {
      {u"சென்னை", u"சென்னை"},  // no separator at the start or the end
      {u"நான் சென்னை", u"நான் சென்னை"},
      {u"நான் சென்னை நகர்", u"நான் Chennai நகர்"},
      {u"x சென்னை சென்னை y", u"x Chennai சென்னை y"},  // the blank between is taken by the first
      {u"x சென்னை  சென்னை y", u"x Chennai  Chennai y"},
      {u"(சென்னை)", u"(Chennai)"},
      {u"\rசென்னை\r", u"\rChennai\r"},
      {u"அசென்னைஅ", u"அசென்னைஅ"},  // Tamil letters are no separators
      {u" சென்னைக்கு ", u" சென்னைக்கு "},
  };
  for (const auto& c : cases) EXPECT_EQ(Substitute(c.text, rule), c.expected) << Utf16ToUtf8(c.text);
}

TEST(WordSubstitutions, RulesApplyInOrderAndStopAtABadLine) {
  // Each rule works on the result of the one before: a becomes x, then x becomes y.
  EXPECT_EQ(Substitute(u" a b ", u"a x\r\nx y"), u" y b ");
  const SubstitutionResult result =
      ApplyWordSubstitutions(u" a b ", u"a x\r\nbad\r\nb z", LiteralSeparatedWordMatcher());
  // Lines count from zero. The rule before the bad line has done its work, and "b z" after it is
  // not applied. A line that starts with a blank has no word to look for and is refused as well.
  EXPECT_EQ(result.failedLine, std::optional<std::size_t>(1));
  EXPECT_EQ(result.text, u" x b ");
  EXPECT_EQ(ApplyWordSubstitutions(u" a ", u" x", LiteralSeparatedWordMatcher()).failedLine,
            std::optional<std::size_t>(0));
  EXPECT_EQ(Substitute(u" a ", u""), u" a ");
}

TEST(WordSubstitutions, MatcherIgnoresCaseAndReportsSeparators) {
  const auto matches = LiteralSeparatedWordMatcher().Find(u"\tAbc, abc.", u"abc");
  ASSERT_EQ(matches.size(), 2u);
  EXPECT_EQ(matches[0], std::make_pair(u'\t', u','));
  EXPECT_EQ(matches[1], std::make_pair(u' ', u'.'));
  // A separator belongs to one match only.
  EXPECT_EQ(LiteralSeparatedWordMatcher().Find(u"\tabc,abc.", u"abc").size(), 1u);
}

TEST(WordSubstitutions, ProgramRulesLoadAndApply) {
  const std::u16string rules = testing::ProgramWordRulesText();
  // Without rules the text would come back unchanged, so an empty table is caught here first.
  ASSERT_FALSE(rules.empty());
  EXPECT_EQ(Substitute(u"ஒரு கம்ப்யூட்டர் வாங்கினேன்", rules), u"ஒரு computer வாங்கினேன்");
  EXPECT_EQ(Substitute(u" சென்னை, மதுரை.", rules), u" Chennai, Madurai.");
}

// Joins the runs without the empty one in front and the blank one at the end, which the cutting
// adds. Writing i + 1 < size() avoids the wrap-around of size() - 1 on an empty list.
std::u16string Spelled(const Runs& runs) {
  std::u16string text;
  for (std::size_t i = 1; i + 1 < runs.size(); ++i) text += runs[i];
  return text;
}

// Each blank is a run of its own, and a run also ends where Tamil and other characters meet, so
// ")x" stays together.
TEST(CutRuns, WordsBlanksAndScripts) {
  EXPECT_EQ(CutRuns(u"a b"), (Runs{u"", u"a", u" ", u"b", u" "}));
  EXPECT_EQ(CutRuns(u"a  b"), (Runs{u"", u"a", u" ", u" ", u"b", u" "}));
  EXPECT_EQ(CutRuns(u" a"), (Runs{u"", u" ", u"a", u" "}));
  EXPECT_EQ(CutRuns(u"(தமிழ்)x"), (Runs{u"", u"(", u"தமிழ்", u")x", u" "}));
  for (std::u16string text : {u"a b", u"  x  ", u"தமிழ் abc\r\nஅ", u"a ", u"`அ` அ"}) {
    EXPECT_EQ(Spelled(CutRuns(text)), text);
  }
}

TEST(CutRuns, BackquotedSpansStayWhole) {
  EXPECT_EQ(CutRunsWithBackquotes(u"`தமிழ்` தமிழ்"), (Runs{u"", u"`தமிழ்`", u" ", u"தமிழ்", u" "}));
  // Backquotes pair up from the left and a pair keeps its blanks inside one run. The third has no
  // partner and becomes a run by itself.
  EXPECT_EQ(CutRunsWithBackquotes(u"a`b c`d`தமிழ்"), (Runs{u"", u"a", u"`b c`", u"d", u"`", u"தமிழ்", u" "}));
  EXPECT_EQ(CutRunsWithBackquotes(u"`a`b`"), (Runs{u"", u"`a`", u"b", u"`", u" "}));
  for (std::u16string text : {u"`a` b", u"x `a  b` y", u"`a`b`", u"``", u" `அ`அ` "}) {
    EXPECT_EQ(Spelled(CutRunsWithBackquotes(text)), text);
  }
}

TEST(CutRuns, BackquotePairs) {
  EXPECT_TRUE(HasBackquotePair(u"a`b`"));
  EXPECT_TRUE(HasBackquotePair(u"``"));
  EXPECT_FALSE(HasBackquotePair(u"a`b"));
  EXPECT_FALSE(HasBackquotePair(u""));
}

}  // namespace
}  // namespace kovira::reverse
