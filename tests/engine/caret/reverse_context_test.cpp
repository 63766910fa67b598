// Reading the word before the caret back into keys, with the program's own
// reverse-lookup table: the three clusters, the cuts at the virama, and text
// that holds no Tamil word at its end.
#include "engine/caret/reverse_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/typing_tables.h"
#include "real_table.h"
#include "shared/utf.h"
#include "texttools/reverse_lookup_table.h"

namespace kovira {
namespace {

// Checks how text before the caret is turned back into typing keys by ReverseTransliterateContext,
// which returns the keys and rewrites the text it is given. Each row holds an input, the expected
// keys and the expected text afterwards; one parameterised test runs the rows of three suites and
// compares both results. Lookups go through a callback into a single table that is loaded on first
// use and shared by the rows. A last test runs without a usable table, to separate answers that
// depend on a lookup from those that do not.
struct ContextCase {
  const char* name;
  std::u16string before;  // the text before the caret
  // Empty when nothing could be read back. The keys need not cover the whole of word: for "க்கம"
  // the result is just "k" while all four units stay.
  std::u16string keys;    // the keys read back
  // May be shorter than before, even with no keys: "abcdefgh" gives no keys, yet is cut to its
  // last six units, "cdefgh". "அம்மா" has five units and is cut to the four of "ம்மா", read as
  // "mmaa".
  std::u16string word;    // the text they stand for afterwards
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ContextCase; without it, failure messages would show the struct as raw bytes.
void PrintTo(const ContextCase& c, std::ostream* os) { *os << c.name; }

// The static is initialised by the first caller, so a load failure is reported in that test alone
// and later rows go on with whatever the table then holds. If reading the source throws, the
// static stays uninitialised and the next call tries again.
const ReverseLookupTable& ProgramTable() {
  static const ReverseLookupTable table = [] {
    ReverseLookupTable t;
    // A true result from Load counts as failure. ADD_FAILURE is used because the ASSERT macros
    // return void and cannot stand in a lambda that returns a table.
    if (t.Load(testing::RealReverseTableText())) ADD_FAILURE() << "the program's table does not load";
    return t;
  }();
  return table;
}

// Has no state of its own; it only carries the parameter and the suite name. Row names become part
// of the test names, so they must be unique within a suite and hold only letters, digits or
// underscores.
class ReadBack : public ::testing::TestWithParam<ContextCase> {};

TEST_P(ReadBack, KeysAndWord) {
  const ContextCase& c = GetParam();
  std::vector<std::u16string> asked;
  // A copy, because the call changes its argument and the parameter is const.
  std::u16string word = c.before;
  const std::u16string keys = ReverseTransliterateContext(word, [&](std::u16string_view piece) {
    // Stored as an owned string, since the view need not stay valid once the callback returns.
    asked.emplace_back(piece);
    return ProgramTable().Get(piece);
  });
  // Compared as UTF-8 so that a mismatch prints as legible text.
  EXPECT_EQ(Utf16ToUtf8(keys), Utf16ToUtf8(c.keys));
  EXPECT_EQ(Utf16ToUtf8(word), Utf16ToUtf8(c.word));
  // Covers pieces the table had no keys for as well; a row that asks for nothing passes.
  for (const auto& piece : asked) EXPECT_EQ(piece.find(u'\u200C'), std::u16string::npos) << "asked with a non-joiner";
}

// Held as std::u16string so that the rows can join it to literals with +.
const std::u16string kDead(kKsshaDeadCluster);
// At the end of the text, or before a sign, this cluster is kept and read as "csha" plus the sign,
// so "ா" gives "cshaa". Once a letter follows, it is dropped: with "க" after it, only "ka" and "க"
// remain.
const std::u16string kKssha(kKsshaCluster);
const std::u16string kNtr(kNtrCluster);

// The clusters, each row in the order they are checked.
INSTANTIATE_TEST_SUITE_P(Clusters, ReadBack,
                         ::testing::Values(ContextCase{"deadKsshaAlone", kDead, u"csh", kDead},
                                           ContextCase{"ntr", kNtr, u"nHTr", kNtr},
                                           ContextCase{"sixEndingInDeadKssha", u"அ" + kDead, u"csh", kDead},
                                           ContextCase{"sixBeginningWithDeadKssha", kDead + u"க", u"ka", u"க"},
                                           ContextCase{"ksshaAlone", kKssha, u"csha", kKssha},
                                           ContextCase{"fiveEndingInKssha", u"அ" + kKssha, u"csha", kKssha},
                                           ContextCase{"ksshaThenSign", kKssha + u"ா", u"cshaa", kKssha + u"ா"},
                                           ContextCase{"ksshaThenLetter", kKssha + u"க", u"ka", u"க"},
                                           ContextCase{"sixEndingInKssha", u"அஅ" + kKssha, u"csha", kKssha},
                                           ContextCase{"ksshaSignLetter", kKssha + u"ாக", u"ka", u"க"},
                                           ContextCase{"ksshaLetterSign", kKssha + u"கா", u"kaa", u"கா"},
                                           ContextCase{"ksshaTwoLetters", kKssha + u"கம", u"kama", u"கம"},
                                           ContextCase{"letterKsshaSign", u"அ" + kKssha + u"ி", u"cshi", kKssha + u"ி"},
                                           ContextCase{"letterKsshaLetter", u"அ" + kKssha + u"க", u"ka", u"க"},
                                           ContextCase{"ksshaThenEverySign", kKssha + u"ௌ", u"cshau", kKssha + u"ௌ"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Words of three to six units outside the clusters.
INSTANTIATE_TEST_SUITE_P(Virama, ReadBack,
                         ::testing::Values(ContextCase{"noViramaLastTwoUnits", u"கடல", u"tala", u"கடல"},
                                           ContextCase{"noViramaSignIsNoPiece", u"காம", u"ma", u"காம"},
                                           ContextCase{"fourViramaAtThree", u"அக்க", u"kka", u"க்க"},
                                           ContextCase{"fourViramaAtFour", u"காக்", u"kaak", u"காக்"},
                                           ContextCase{"fourViramaAtTwoAndFour", u"க்க்", u"kk", u"க்க்"},
                                           ContextCase{"fourViramaAtTwoOnly", u"க்கா", u"kkaa", u"க்கா"},
                                           ContextCase{"fourLastTwoAsOnePiece", u"க்கம", u"k", u"க்கம"},
                                           ContextCase{"fourTwoViramasInARow", u"க்்க", u"", u"க்்க"},
                                           ContextCase{"fourViramaFirst", u"்கக்", u"", u"்கக்"},
                                           ContextCase{"threeViramaAtThree", u"கக்", u"kak", u"கக்"},
                                           ContextCase{"threeViramaAtTwo", u"க்க", u"kka", u"க்க"},
                                           ContextCase{"threeViramaFirst", u"்கா", u"", u"்கா"},
                                           ContextCase{"fiveCutToFour", u"அம்மா", u"mmaa", u"ம்மா"},
                                           ContextCase{"sixCutToFourThenAtThree", u"தமிழ்ம", u"zma", u"ழ்ம"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A foreign character last in the text gives no keys and leaves short text as it is, while one
// further in cuts off everything up to and including itself: "கம1ப" becomes "ப" with "pa". A Tamil
// digit counts as foreign too.
INSTANTIATE_TEST_SUITE_P(ShortAndForeign, ReadBack,
                         ::testing::Values(ContextCase{"empty", u"", u"", u""},
                                           ContextCase{"endsInLatin", u"கடa", u"", u"கடa"},
                                           ContextCase{"endsInSpace", u"கட ", u"", u"கட "},
                                           ContextCase{"oneConsonant", u"abc க", u"ka", u"க"},
                                           ContextCase{"oneVowel", u"ஔ", u"au", u"ஔ"},
                                           ContextCase{"twoEndingInSign", u"கீ", u"kii", u"கீ"},
                                           ContextCase{"twoEndingInVirama", u"ன்", u"nH", u"ன்"},
                                           ContextCase{"twoLetters", u"கம", u"kama", u"கம"},
                                           ContextCase{"onlyTheLastSixUnits", u"abcdefgh", u"", u"cdefgh"},
                                           ContextCase{"latinInsideEndsTheRun", u"க்கோaகா", u"kaa", u"கா"},
                                           ContextCase{"digitInsideEndsTheRun", u"கம1ப", u"pa", u"ப"},
                                           ContextCase{"tamilDigitEndsTheRun", u"௧", u"", u"௧"}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the real table the first word gives "mmaa"; here each lookup answers with an empty string,
// which must add no keys and must not fail.
TEST(ReadBackWithoutTable, EveryPieceMissingGivesNothing) {
  std::u16string word = u"அம்மா";
  EXPECT_EQ(ReverseTransliterateContext(word, [](std::u16string_view) { return std::u16string(); }), u"");
  // A named variable is needed because the call writes to its argument. The {} below passes no
  // lookup at all, so this cluster has to be answered before one is called.
  std::u16string kssha(kKsshaCluster);
  EXPECT_EQ(ReverseTransliterateContext(kssha, {}), u"csha");  // a fixed answer needs no table
}

}  // namespace
}  // namespace kovira
