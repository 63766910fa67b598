/*
 * Runs whole conversions on an in-memory document and checks the text, formatting, message boxes,
 * progress and undo state they leave. A test opens a document, adjusts the font choices, queues
 * the answers to the questions it expects and calls ConvertDocToUnicode or ConvertDocFromUnicode
 * with a small table. The formatted path replaces rule by rule and respects fonts, while the
 * plain-text path asks for confirmation and sets one font on the converted text. The last test
 * compares ConvertPlainText with a simple rule-by-rule replacement on random tables.
 */
#include "converter/conversions.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <random>

#include "shared/utf.h"

#include "shared/testing/fake_msgbox.h"
#include "shared/word/memory_document.h"

namespace kovira::converter {
namespace {

using word::CharFormat;
using word::MemoryDocument;
using word::MemoryWord;

// The legacy and Unicode formats each set a flag that the others leave off, so a test can see
// whether formatting survives a replacement.
const CharFormat kLegacy{u"Bamini", u"Bamini", true, false, 255, 0, false};
const CharFormat kLegacy2{u"Bamini2", u"Bamini2", false, false, 0, 0, false};
const CharFormat kEnglish{u"Arial", u"Arial", false, false, 0, 0, false};
const CharFormat kUnicode{u"Latha", u"Latha", false, true, 0, 0, false};

class RecordingProgress : public ConversionProgress {
 public:
  std::vector<std::u16string> shown;
  int pumps = 0;
  // Each reading moves the clock on by one second, so a conversion that reads it at the start and
  // at the end reports a time of exactly 1.
  std::int64_t clock = 100;
  void Show(std::u16string_view text) override { shown.emplace_back(text); }
  void PumpMessages() override { ++pumps; }
  std::int64_t NowSeconds() override { return clock++; }
};

class ConversionTest : public ::testing::Test {
 protected:
  // In both font lists entry 0 stands for any font and entry 1 for the default font, with real
  // names from entry 2 on. The default fonts are the Unicode one first, then the legacy one.
  ConversionTest() : use_(boxes_) {
    choices_.uniFonts = {u"Any Font", u"Default Font", u"Latha"};
    choices_.nonUniFonts = {u"Any Font", u"Default Font", u"Bamini"};
    choices_.nonUniFontIndex = 0;
    choices_.defaultFonts = {u"Latha", u"Bamini"};
    choices_.fromIndex = 1;
    choices_.toIndex = 1;
    choices_.toName = u"Bamini";
  }

  // Errors reach the user as boxes whose prompt carries a tag, so a test searches the prompts for
  // that tag instead of catching an exception.
  bool ReportShown(std::u16string_view tag) const {
    for (const auto& box : boxes_.shown) {
      if (box.prompt.find(tag) != std::u16string::npos) return true;
    }
    return false;
  }

  // The fake box must be declared before the service that refers to it, so that it is still alive
  // when the registration ends.
  testing::FakeMessageBox boxes_;
  ScopedService<MessageBoxService> use_;
  MemoryWord word_;
  ConversionChoices choices_;
  RecordingProgress progress_;
};

TEST_F(ConversionTest, ToUnicodeConvertsOnlyTheLegacyFontAndKeepsFormatting) {
  MemoryDocument& doc = word_.Open();
  doc.Append(u"ka ", kLegacy);
  doc.Append(u"ka", kEnglish);
  choices_.uniFontIndex = 2;
  ConvertDocToUnicode(word_, u"k \u0B95\r\na \u0BBE", choices_, progress_);
  // "a" becomes a vowel sign only when vowel signs are converted
  EXPECT_EQ(doc.Text(), u"\u0B95a ka");
  EXPECT_EQ(doc.FormatAt(0).font, u"Latha");
  EXPECT_TRUE(doc.FormatAt(0).bold);
  // The leftover "a" keeps the legacy font, because a replacement sets the new font just on the
  // text it writes. The "ka" in Arial is not touched at all.
  EXPECT_EQ(doc.FormatAt(1).font, u"Bamini");
  EXPECT_EQ(doc.UndoCount(), 0u);
  EXPECT_EQ(word_.ScreenUpdatingLog(), (std::vector<bool>{false, true}));
  EXPECT_EQ(progress_.shown.front(), kPleaseWait);
  EXPECT_EQ(progress_.shown.back().rfind(u"100% Completed. Time taken = ", 0), 0u);
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(ConversionTest, ToUnicodeWithVowelSignsAppliesEveryRule) {
  MemoryDocument& doc = word_.Open(u"ka", kLegacy);
  choices_.vowelSigns = true;
  ConvertDocToUnicode(word_, u"k \u0B95\r\na \u0BBE", choices_, progress_);
  EXPECT_EQ(doc.Text(), u"\u0B95\u0BBE");
}

// The selection covers the second "ab". Yes limits the conversion to it, No takes the whole
// document, and Cancel changes nothing but shows a second box.
TEST_F(ConversionTest, TheSelectionQuestionDecidesTheScope) {
  struct Case {
    int answer;
    std::u16string expected;
  };
  for (const Case& c : {Case{kIdYes, u"ab Xb"}, Case{kIdNo, u"Xb Xb"}, Case{kIdCancel, u"ab ab"}}) {
    MemoryWord word;
    MemoryDocument& doc = word.Open(u"ab ab", kLegacy);
    word.Select(3, 5);
    // The fake box is shared by the three rounds, so its record is emptied before each one; the
    // document is new every time.
    boxes_.shown.clear();
    boxes_.answers = {c.answer};
    ConvertDocToUnicode(word, u"a X", choices_, progress_);
    EXPECT_EQ(doc.Text(), c.expected) << c.answer;
    if (c.answer == kIdCancel) {
      ASSERT_EQ(boxes_.shown.size(), 2u);
      EXPECT_EQ(boxes_.shown[1].prompt, kNeitherYesNorNo);
    }
  }
}

TEST_F(ConversionTest, ProgressCountsAgainstTheLastRuleOfTheTable) {
  std::u16string table;
  // The text "nothing" has no "q", so no rule finds anything and just the progress is tested.
  // Sources repeat after 26 rules, which the table allows.
  for (int i = 0; i < 120; ++i) table += (i ? u"\r\n" : u"") + std::u16string(u"q") + char16_t(u'A' + i % 26) + u" x";
  word_.Open(u"nothing", kLegacy);
  ConvertDocToUnicode(word_, table, choices_, progress_);
  // The last of 120 rules has index 119, and the percentages are taken against that: 50 / 119
  // gives 42% and 100 / 119 gives 84%. Dividing by 120 would give 83% for the second.
  EXPECT_EQ(progress_.shown,
            (std::vector<std::u16string>{std::u16string(kPleaseWait), u"42%", u"84%", CompletedText(1)}));
}

// With several legacy fonts listed, text in either font that occurs is converted, a listed font
// that does not occur does no harm, and Arial stays as it is because it is not listed.
TEST_F(ConversionTest, AllFontsModeConvertsEachFontThatOccurs) {
  MemoryDocument& doc = word_.Open();
  doc.Append(u"a", kLegacy);
  doc.Append(u"a", kLegacy2);
  doc.Append(u"a", kEnglish);
  choices_.nonUniFonts = {u"Any Font", u"Default Font", u"Bamini", u"Bamini2", u"Unused"};
  boxes_.answers = {kIdNo};
  ConvertDocToUnicode(word_, u"a X", choices_, progress_);
  EXPECT_EQ(doc.Text(), u"XXa");
  ASSERT_FALSE(boxes_.shown.empty());
  EXPECT_EQ(boxes_.shown[0].style, static_cast<std::uint32_t>(kMsgYesNoCancel | kMsgDefaultButton2));
}

// Rule 0 turns the legacy "a" into the placeholder U+0226, and rule 1 turns that into "Q". The
// placeholder typed in Arial becomes "Q" too, since the search for a placeholder is not tied to
// the legacy font.
TEST_F(ConversionTest, PlaceholderRulesApplyInAnyFont) {
  MemoryDocument& doc = word_.Open();
  doc.Append(u"a", kLegacy);
  doc.Append(u"\u0226", kEnglish);
  ConvertDocToUnicode(word_, u"a \uFF01\r\n\uFF01 Q", choices_, progress_);
  EXPECT_EQ(doc.Text(), u"QQ");
}

// There is no rollback: rule 0 has already written its "X" when the search for "b" fails. The
// error is reported in a box, screen updating comes back on and the undo history is kept, whereas
// a successful run empties it.
TEST_F(ConversionTest, AWordErrorLeavesEarlierRulesAppliedAndShowsTheScreen) {
  MemoryDocument& doc = word_.Open(u"ab", kLegacy);
  doc.FailOnExecute(3);  // the search of rule 1
  ConvertDocToUnicode(word_, u"a X\r\nb Y", choices_, progress_);
  EXPECT_EQ(doc.Text(), u"Xb");
  EXPECT_TRUE(word_.ScreenUpdating());
  EXPECT_TRUE(ReportShown(u"NonUni2Uni"));
  EXPECT_GT(doc.UndoCount(), 0u);  // a failed conversion can still be undone
}

// The line break at the end makes the table malformed. It is refused before the first rule runs,
// so even the good rule "a X" has no effect.
TEST_F(ConversionTest, AMalformedTableChangesNothing) {
  MemoryDocument& doc = word_.Open(u"ab", kLegacy);
  ConvertDocToUnicode(word_, u"a X\r\n", choices_, progress_);
  EXPECT_EQ(doc.Text(), u"ab");
  EXPECT_TRUE(ReportShown(u"NonUni2Uni"));
}

TEST_F(ConversionTest, FromUnicodeGivesTheLegacyFontAndEnglishLanguage) {
  MemoryDocument& doc = word_.Open(u"\u0B95x", kUnicode);
  // The function takes the table as a string it may change, which a temporary cannot bind to; the
  // dereferenced pointer gives a modifiable string that lives until the call is over.
  ConvertDocFromUnicode(word_, *std::make_unique<std::u16string>(u"\u0B95 k\r\n\u0BBE a"), choices_, progress_);
  EXPECT_EQ(doc.Text(), u"kx");
  EXPECT_EQ(doc.FormatAt(0).font, u"Bamini");  // "Any Font" with a single listed font
  EXPECT_EQ(doc.FormatAt(0).languageId, word::kLanguageEnglishUs);
  EXPECT_TRUE(doc.FormatAt(0).boldBi);
  EXPECT_EQ(doc.FormatAt(1).font, u"Latha");
}

// With more than one legacy font listed, "Any Font" does not say which to write, so the second
// default font is used. With a single listed font, as in the test before, that font is taken.
TEST_F(ConversionTest, FromUnicodeAnyFontWithSeveralFontsUsesTheDefaultFont) {
  MemoryDocument& doc = word_.Open(u"\u0B95", kUnicode);
  choices_.nonUniFonts = {u"Any Font", u"Default Font", u"Bamini", u"Bamini2"};
  choices_.defaultFonts = {u"Latha", u"Bamini2"};
  std::u16string table = u"\u0B95 k\r\n\u0B99 g";
  ConvertDocFromUnicode(word_, table, choices_, progress_);
  EXPECT_EQ(doc.FormatAt(0).font, u"Bamini2");
}

// In the replacement text a backslash has a meaning of its own when wildcards are on, so it is
// written as ^92, its character code, and the caret is doubled. The document still receives a
// plain backslash and caret.
TEST_F(ConversionTest, TheQuoteRuleRunsWithWildcardsAndAnEscapedBackslash) {
  MemoryDocument& doc = word_.Open(u"\u201Cx\u201C", kUnicode);
  std::u16string table = u"\u201C \\^";
  ConvertDocFromUnicode(word_, table, choices_, progress_);
  EXPECT_EQ(doc.Text(), u"\\^x\\^");
  ASSERT_FALSE(doc.ExecuteLog().empty());
  EXPECT_TRUE(doc.ExecuteLog().back().settings.matchWildcards);
  EXPECT_EQ(doc.ExecuteLog().back().settings.replacement.text, u"^92^^");
}

// A table writes the full-width form of punctuation its font cannot draw: a
// caret is found as itself, not taken for the start of a special character.
TEST_F(ConversionTest, FromUnicodeFindsACaretAsItself) {
  MemoryDocument& doc = word_.Open(u"^\u0B95^", kUnicode);
  // U+FF3E is 3 past U+FF3B, so its placeholder is U+0246 + 3 = U+0249. No later rule looks for
  // it, so it stays in the text.
  std::u16string table = u"\u0B95 k\r\n^ \uFF3E";
  ConvertDocFromUnicode(word_, table, choices_, progress_);
  EXPECT_EQ(doc.Text(), u"\u0249k\u0249");  // the full-width caret of a table is the placeholder U+0249
  EXPECT_FALSE(ReportShown(u"Error"));
}

// Naming a Unicode font ties the search to it: the same letter in Arial is left alone.
TEST_F(ConversionTest, FromUnicodeWithUnicodeFontLimitsTheSearch) {
  MemoryDocument& doc = word_.Open();
  doc.Append(u"\u0B95", kUnicode);
  doc.Append(u"\u0B95", kEnglish);
  choices_.uniFontIndex = 1;  // the default Unicode font, "Latha"
  std::u16string table = u"\u0B95 k\r\n\u0B99 g";
  ConvertDocFromUnicode(word_, table, choices_, progress_);
  EXPECT_EQ(doc.Text(), u"k\u0B95");
}

// For Bamini two rules are put in front that turn the straight quotes into placeholders, and the
// table's own quote rules then find those: the double quote becomes U+0227 and then "Q". For
// Pandian nothing is added, so the straight quotes stay.
TEST_F(ConversionTest, PlainFromUnicodePutsQuoteRulesFirstExceptForFiveEncodings) {
  for (const std::u16string name : {u"Bamini", u"Pandian"}) {
    MemoryWord word;
    MemoryDocument& doc = word.Open(u"\"\u0B95'", kUnicode);
    choices_.plainText = true;
    choices_.toName = name;
    boxes_.answers = {kIdYes};
    std::u16string table = u"\u0B95 k\r\n\uFF02 Q\r\n\uFF07 S";
    ConvertDocFromUnicode(word, table, choices_, progress_);
    if (name == u"Pandian") {
      EXPECT_EQ(doc.Text(), u"\"k'");
      EXPECT_EQ(table.rfind(u"\u0B95", 0), 0u);
    } else {
      EXPECT_EQ(doc.Text(), u"QkS");
      // The added rules are written into the caller's table, so a table that is used again already
      // has them at its start.
      EXPECT_EQ(table.rfind(u"\" \uFF02\r\n' \uFF07\r\n", 0), 0u);
    }
    EXPECT_EQ(doc.FormatAt(0).font, u"Bamini");
    EXPECT_EQ(doc.UndoCount(), 0u);
  }
}

// The confirmation comes before the first progress text, so declining it leaves both the document
// and the progress display untouched.
TEST_F(ConversionTest, PlainConfirmationTextAndDecliningIt) {
  MemoryDocument& doc = word_.Open(u"ka", kLegacy);
  choices_.plainText = true;
  boxes_.answers = {kIdNo};
  ConvertDocToUnicode(word_, u"k \u0B95", choices_, progress_);
  EXPECT_EQ(doc.Text(), u"ka");
  EXPECT_TRUE(progress_.shown.empty());
  ASSERT_EQ(boxes_.shown.size(), 1u);
  // 260 is 4 for Yes and No buttons plus 256 for the second button as default, so pressing Enter
  // declines.
  EXPECT_EQ(boxes_.shown[0].style, static_cast<std::uint32_t>(260));
  EXPECT_NE(boxes_.shown[0].prompt.find(u"your  text contains"), std::u16string::npos);
  EXPECT_EQ(boxes_.shown[0].prompt.find(u"Further, single"), std::u16string::npos);
}

// Two questions come up, first the scope and then the confirmation. Rule 0 turns "ab" into "bb"
// and rule 1 then converts both letters, which shows that a rule also sees what earlier rules
// wrote.
TEST_F(ConversionTest, PlainToUnicodeOnTheSelectionRunsRulesInOrder) {
  MemoryDocument& doc = word_.Open(u"ab ab", kLegacy);
  word_.Select(0, 2);
  choices_.plainText = true;
  boxes_.answers = {kIdYes, kIdYes};
  ConvertDocToUnicode(word_, u"a b\r\nb \u0B95", choices_, progress_);
  EXPECT_EQ(doc.Text(), u"\u0B95\u0B95 ab");
  EXPECT_EQ(doc.FormatAt(0).font, u"Latha");  // "Any Font": the default Unicode font
  EXPECT_NE(boxes_.shown[1].prompt.find(u"your selected text"), std::u16string::npos);
}

// Cancel ends the plain-text conversion at the first question with no further box, unlike the
// formatted conversion, which shows kNeitherYesNorNo.
TEST_F(ConversionTest, PlainCancelAtTheSelectionQuestionSaysNothing) {
  MemoryDocument& doc = word_.Open(u"ab", kLegacy);
  word_.Select(0, 1);
  choices_.plainText = true;
  boxes_.answers = {kIdCancel};
  ConvertDocToUnicode(word_, u"a b", choices_, progress_);
  EXPECT_EQ(doc.Text(), u"ab");
  EXPECT_EQ(boxes_.shown.size(), 1u);
}

}  // namespace
}  // namespace kovira::converter

namespace kovira::converter {
namespace {

// The plain-text conversion runs the rules in as few scans of the text as give
// the same result; rule by rule Replace All is the reference. Random tables
// over a small alphabet make overlaps, rules that find what earlier ones
// wrote and rules that delete common.
TEST(PlainTextRules, GiveWhatRuleByRuleReplaceAllGives) {
  // The seed is fixed, so a failing round fails again with the same table and text.
  std::mt19937 random(25);
  // The alphabet has no blank and no line break, because either would change how the table text is
  // split into rules.
  const std::u16string alphabet = u"abcdக்ொ";
  auto randomText = [&](std::size_t min, std::size_t max) {
    std::u16string text(std::uniform_int_distribution<std::size_t>(min, max)(random), u'a');
    for (char16_t& c : text) c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
    return text;
  };
  for (int round = 0; round < 20000; ++round) {
    std::u16string tableText;
    std::vector<std::pair<std::u16string, std::u16string>> rules;
    const int count = std::uniform_int_distribution<int>(1, 12)(random);
    // A source has at least one character, since ParseTable refuses an empty one; a target may be
    // empty, which makes a rule that deletes.
    for (int r = 0; r < count; ++r) rules.emplace_back(randomText(1, 4), randomText(0, 3));
    // Half the tables longest source first, as the shipped ones are: their
    // rules share scans the most.
    if (round % 2)
      std::stable_sort(rules.begin(), rules.end(),
                       [](const auto& x, const auto& y) { return x.first.size() > y.first.size(); });
    // Line breaks go between rules and not after the last, as a closing one would make the table
    // malformed.
    for (std::size_t r = 0; r < rules.size(); ++r)
      tableText += (r ? u"\r\n" : u"") + rules[r].first + u" " + rules[r].second;
    const std::u16string text = randomText(0, 40);
    std::u16string expected = text;
    // The reference applies each rule to the whole result of the rules before it. With the rules a
    // to b and b to c, "a" ends as "c", and the shared scans have to give the same.
    for (const auto& [source, target] : rules) ReplaceEvery(expected, source, target);
    // Vowel signs are switched on because a rule whose source starts with one would otherwise end
    // the table early, while the reference runs every rule.
    EXPECT_EQ(ConvertPlainText(text, tableText, PlainDirection::kFromUnicode, true), expected)
        << "round " << round << ": " << Utf16ToUtf8(tableText) << " on " << Utf16ToUtf8(text);
  }
}

}  // namespace
}  // namespace kovira::converter
