// Cutting a text into pieces, backquote-protected spans, the progress text,
// the Tamil digit rule and the counts line; and whole texts through the engine.
#include "keymaps/pads/pad_text.h"

#include <gtest/gtest.h>

#include "engine/engine_state.h"
#include "engine/output.h"
#include "pad_fixture.h"

namespace kovira::pads {
namespace {

using testing::PadTest;
using testing::U8;
using Pieces = std::vector<std::u16string>;

// Covers the text side of the pads from small helpers up to whole texts. A text is cut into
// pieces, with spans between backquotes kept whole where asked; letter pieces then go through the
// engine while the rest is copied, and the digit rule corrects the joined result. The first tests
// call the helpers directly with tables of cases, and the last group runs complete texts through
// the real engine of PadTest.
struct SplitCase {
  const char* name;
  std::u16string text;
  Pieces expected;
  // A character that counts as a letter besides the Latin ones, so that it does not break a run; 0
  // means there is none.
  int modifier = 0;
};
// GoogleTest finds this by the type's namespace and prints the case name instead of the raw bytes
// when a test fails.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class Splitting : public ::testing::TestWithParam<SplitCase> {};

// Each space is a piece of its own, while other non-letters stay together in runs: two spaces give
// two pieces, but a line break gives one. Joined again, the pieces must give the input back, since
// the converted text is built from them.
TEST_P(Splitting, CutsAtSpacesAndLetterRuns) {
  const SplitCase& c = GetParam();
  const Pieces pieces = SplitIntoPieces(c.text, c.modifier);
  EXPECT_EQ(pieces, c.expected);
  std::u16string joined;
  for (const auto& p : pieces) joined += p;
  EXPECT_EQ(joined, c.text);
}

// The case names become part of the test names, so they must be unique and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, Splitting,
    ::testing::Values(
        SplitCase{"apostropheAndBang", u"Don't stop!", {u"Don", u"'", u"t", u" ", u"stop", u"!"}},
        SplitCase{"empty", u"", {}}, SplitCase{"spacesKeptOneEach", u" a  b ", {u" ", u"a", u" ", u" ", u"b", u" "}},
        SplitCase{"lineBreaksAndTabsAreNonLetters", u"naan\r\nnee\tvaa", {u"naan", u"\r\n", u"nee", u"\t", u"vaa"}},
        SplitCase{"tamilAndDigitsAreNonLetters", u"அ5x", {u"அ5", u"x"}},
        SplitCase{"modifierIsALetterForTheTwin", u"a\\b", {u"a\\b"}, '\\'},
        SplitCase{"backslashOtherwiseNot", u"a\\b", {u"a", u"\\", u"b"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ProtectedCase {
  const char* name;
  std::u16string text;
  Pieces expected;
};
void PrintTo(const ProtectedCase& c, std::ostream* os) { *os << c.name; }

class Protecting : public ::testing::TestWithParam<ProtectedCase> {};

// Backquotes are paired from the left. In "`x`y`naan" the first two enclose x, so the third has no
// partner and becomes a piece by itself, and naan after it remains open to conversion.
TEST_P(Protecting, KeepsMarkedSpansWhole) {
  const ProtectedCase& c = GetParam();
  EXPECT_EQ(SplitProtected(c.text, 0), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Protecting,
    ::testing::Values(
        ProtectedCase{"markedWordBetweenWords", u"naan `Kovira` nee", {u"naan", u" ", u"`Kovira`", u" ", u"nee"}},
        ProtectedCase{"wholeInputMarked", u"`abc`", {u"`abc`"}}, ProtectedCase{"emptyMark", u"``", {u"``"}},
        ProtectedCase{"spacesInsideMarksStay", u"a` b `c", {u"a", u"` b `", u"c"}},
        ProtectedCase{"thirdBackquoteStaysBeforeText", u"`x`y`naan", {u"`x`", u"y", u"`", u"naan"}},
        ProtectedCase{"thirdBackquoteLast", u"`x`y`", {u"`x`", u"y", u"`"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BackquotePair, NeedsTwo) {
  EXPECT_FALSE(HasBackquotePair(u"a`b"));
  EXPECT_FALSE(HasBackquotePair(u""));
  EXPECT_TRUE(HasBackquotePair(u"a`b`"));
}

// The exact halves show the rounding: 12.5 goes down to 12 and 37.5 up to 38, then 62.5 down to 62
// and 87.5 up to 88.
TEST(Progress, NearestPerCentWithHalvesToEven) {
  std::vector<std::u16string> shown;
  for (int i = 1; i <= 8; ++i) shown.push_back(ProgressText(i, 8));
  EXPECT_EQ(shown, (Pieces{u"12% processed", u"25% processed", u"38% processed", u"50% processed", u"62% processed",
                           u"75% processed", u"88% processed", u"100% processed"}));
  EXPECT_EQ(ProgressText(1, 1), u"100% processed");
  EXPECT_EQ(ProgressText(1, 3), u"33% processed");
}

// Tamil ka, pulli, ssa, pulli: the letter whose place after a digit marks that digit in the
// output.
const std::u16string kKssa = u"\u0B95\u0BCD\u0BB7\u0BCD";

// The input decides whether the rule applies and from which digit on; the output is what gets
// changed. For "5x" the 5 and the letter after it together become the single Tamil five.
TEST(DigitRule, DigitBeforeSmallXInTheInput) {
  EXPECT_EQ(ApplyTamilDigitRule(u"5x", u"5" + kKssa), u"\u0BEB");
  // Only digits from the smallest marked one up change.
  EXPECT_EQ(ApplyTamilDigitRule(u"5x", u"3" + kKssa + u"9" + kKssa), u"3" + kKssa + u"\u0BEF");
  // A capital X does not mark a digit, nor does an x standing before it.
  EXPECT_EQ(ApplyTamilDigitRule(u"5X", u"5" + kKssa), u"5" + kKssa);
  EXPECT_EQ(ApplyTamilDigitRule(u"x5", u"5" + kKssa), u"5" + kKssa);
  // Just the digit right before the letter changes; the 0 ahead of it stays.
  EXPECT_EQ(ApplyTamilDigitRule(u"0x", u"00" + kKssa), u"0\u0BE6");
}

TEST(Counts, TwoBlanksAroundTheBar) {
  EXPECT_EQ(CharCountsText(12, 7), u"Input characters  = 12  |  Output characters = 7");
}

class WholeText : public PadTest {};

TEST_F(WholeText, ConvertsLetterPiecesAndKeepsTheRest) {
  EXPECT_EQ(U8(TransliterateText(engine(), u"vaNakkam, naan  thamizh!\r\n123", true, 0, Feed::kTypeChar)),
            U8(u"வணக்கம், நான்  தமிழ்!\r\n123"));
  // After a run the engine must be left with the built-in LFK and normal output, ready for its
  // next use.
  EXPECT_EQ(engine().CurrentLfkName(), kBuiltInLfkName);
  EXPECT_EQ(engine().OutputMode(), kOutputNormal);
}

TEST_F(WholeText, EachPieceStartsFromAResetEngine) {
  // The t after the apostrophe is converted on its own.
  EXPECT_EQ(U8(TransliterateText(engine(), u"naan't", false, 0, Feed::kTypeChar)), U8(u"நான்'ட்"));
}

// "5x" in the input switches the rule on, but it is the 5 of "5ksh" that changes, because ksh
// gives the marking letter and x comes out as other letters.
TEST_F(WholeText, ProtectedSpansAndDigitRule) {
  // A 5 followed by x anywhere in the input makes the 5 before ksh's letter a Tamil five.
  EXPECT_EQ(U8(TransliterateText(engine(), u"naan `Kovira` 5ksh 5x", true, 0, Feed::kTypeChar)),
            U8(u"நான் `Kovira` \u0BEB 5ஃஸ்"));
  // With protection off the word between the backquotes is converted, and the backquotes stay as
  // ordinary non-letters.
  EXPECT_EQ(U8(TransliterateText(engine(), u"naan `nee`", false, 0, Feed::kTypeChar)), U8(u"நான் `நீ`"));
}

TEST_F(WholeText, TextWithoutLatinLettersIsUnchanged) {
  EXPECT_EQ(U8(TransliterateText(engine(), u"தமிழ் 12 ?!", true, 0, Feed::kTypeChar)), U8(u"தமிழ் 12 ?!"));
}

// Case is passed on unchanged and the scheme decides: T and t give the same letter, while L and l
// give different ones.
TEST_F(WholeText, UpperAndLowerCaseReachTheEngineAsWritten) {
  EXPECT_EQ(U8(TransliterateText(engine(), u"T t", true, 0, Feed::kTypeChar)), U8(u"ட் ட்"));
  EXPECT_EQ(U8(TransliterateText(engine(), u"paLLi palli", true, 0, Feed::kTypeChar)), U8(u"பள்ளி பல்லி"));
}

// The step allows the first piece and refuses the second. The result is then no text at all, not
// the part converted so far.
TEST_F(WholeText, StopsWhenAStepSaysSo) {
  int pieces = 0;
  ConvertSteps steps;
  steps.beforePiece = [&](int, int) { return ++pieces < 2; };
  EXPECT_FALSE(ConvertPieces(engine(), {u"naan", u" ", u"nee"}, 0, Feed::kTypeChar, steps).has_value());
}

}  // namespace
}  // namespace kovira::pads
