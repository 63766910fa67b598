/*
 * Checks the rules that turn a matched letter group into bold and colour, using plain strings and
 * no document. A match runs from its consonant to its marker: the patterns say what is found, the
 * format functions read the match, and the colour table gives the marker's colour. The later tests
 * cover the settings text that fills this table and the progress figures of a two-pass run.
 */
#include <gtest/gtest.h>

#include "texttools/colouriser/colour_rules.h"

namespace kovira::texttools {
namespace {

constexpr char16_t KA = u'\u0B95', CA = u'\u0B9A', JA = u'\u0B9C', TA = u'\u0BA4';
constexpr char16_t AA = u'\u0BBE', I = u'\u0BBF';

std::u16string S(std::initializer_list<char16_t> chars) { return std::u16string(chars); }

struct FormatCase {
  const char* name;
  std::u16string match;
  // Counts from zero, unlike the names: "req 1" is 0 here and "req 2" is 1.
  int requirement;
  LetterFormat expected;
};

TEST(ColourRules, MainRunFormatTable) {
  const ColourTable c;
  const LetterFormat none{};
  const LetterFormat bold{BoldKind::Plain, std::nullopt};
  auto colour = [&](int marker) { return LetterFormat{BoldKind::Plain, c.ForMarker(marker)}; };
  const FormatCase cases[] = {
      {"ka sub 2, req 2", S({KA, u'\u2082'}), 1, colour(2)},
      {"ka aa sup 2, req 1", S({KA, AA, u'\u00B2'}), 0, colour(2)},
      {"ka i digit 2", S({KA, I, u'2'}), 1, colour(2)},
      {"ka sub 1: bold only", S({KA, u'\u2081'}), 0, bold},
      {"ta sup 3", S({TA, u'\u00B3'}), 1, colour(3)},
      {"ta sup 4", S({TA, u'\u2074'}), 0, colour(4)},
      {"ca 2 req 1: complex-script bold", S({CA, u'\u2082'}), 0, {BoldKind::ComplexScript, std::nullopt}},
      {"ca 2 req 2", S({CA, u'\u2082'}), 1, colour(2)},
      {"ca 3 req 1", S({CA, u'\u2083'}), 0, none},
      {"ca 3 req 2", S({CA, u'\u2083'}), 1, none},
      {"ja 4 req 1", S({JA, u'\u2084'}), 0, none},
      {"ja 4 req 2", S({JA, u'\u2084'}), 1, colour(4)},
      {"ja 1 req 2", S({JA, u'1'}), 1, bold},
      {"no marker", S({KA, u'5'}), 1, none},
  };
  for (const auto& tc : cases) EXPECT_EQ(MainRunFormat(tc.match, tc.requirement, c), tc.expected) << tc.name;
}

TEST(ColourRules, MarkersAreTheTwelveCharacters) {
  const std::u16string markers =
      u"\u2081\u00B9"
      u"1\u2082\u00B2"
      u"2\u2083\u00B3"
      u"3\u2084\u2074"
      u"4";
  // Each marker number has three forms in a row (subscript, superscript, digit), so index 4, the
  // superscript two, gives 4 / 3 + 1 = 2.
  for (std::size_t i = 0; i < markers.size(); ++i) EXPECT_EQ(MarkerNumber(markers[i]), static_cast<int>(i / 3) + 1);
  for (char16_t c : std::u16string(u"05689\u2080\u2085\u2075a")) EXPECT_FALSE(IsMarker(c));
}

TEST(ColourRules, Patterns) {
  const std::u16string consonants = u"[\u0B95\u0B9A\u0B9F\u0BA4\u0BAA\u0B9C]{1}";
  const std::u16string vowels = u"[\u0BBE-\u0BCD]{1}";
  const std::u16string markers =
      u"[\u2081-\u2084\u00B9\u00B2\u00B3\u2074"
      u"1-4]{1}";
  EXPECT_EQ(MainPattern(1), consonants + vowels + markers);
  EXPECT_EQ(MainPattern(2), consonants + markers);
  // The closing item is the switch for the extended run, not a character to search for, so it
  // stays out of the bracketed set. A list holding nothing else leaves that set empty. The switch
  // must be exactly "1": a trailing blank turns it off.
  const std::vector<std::u16string> items = {u"\u200C", u"\u200D", u"1"};
  EXPECT_EQ(ExtendedPattern(1, items), consonants + vowels + u"[\u200C\u200D]{1,}" + markers);
  EXPECT_EQ(ExtendedPattern(2, items), consonants + u"[\u200C\u200D]{1,}" + markers);
  EXPECT_EQ(ExtendedPattern(2, {u"1"}), consonants + u"[]{1,}" + markers);
  EXPECT_TRUE(ExtendedRunSwitchedOn(items));
  EXPECT_FALSE(ExtendedRunSwitchedOn({u"x", u"0"}));
  EXPECT_FALSE(ExtendedRunSwitchedOn({u"x", u"1 "}));
  EXPECT_FALSE(ExtendedRunSwitchedOn({}));
}

// The consonant does not count here: ச with marker 3 gets its colour, while the main run leaves
// the same pair unformatted under both requirements.
TEST(ColourRules, ExtendedRunFormatUsesTheMarkerOnly) {
  const ColourTable c;
  EXPECT_EQ(ExtendedRunFormat(S({CA, AA, u'\u200C', u'3'}), c), (LetterFormat{BoldKind::Plain, c.ForMarker(3)}));
  EXPECT_EQ(ExtendedRunFormat(S({JA, u'\u200C', u'1'}), c), (LetterFormat{BoldKind::Plain, std::nullopt}));
}

TEST(ColourRules, WithoutMarkerRemovesEveryCopyOfTheLastCharacter) {
  EXPECT_EQ(WithoutMarker(S({KA, AA, u'2'})), S({KA, AA}));
  EXPECT_EQ(WithoutMarker(S({KA, u'2', u'2'})), S({KA}));
  EXPECT_EQ(WithoutMarker(u""), u"");
}

TEST(ColourRules, ColoursFromText) {
  EXPECT_EQ(ColourFromRgbText(u"192,0,0"), 192);
  EXPECT_EQ(ColourFromRgbText(u" 0, 0 ,255"), 16711680);
  // Red is the lowest byte, then green, then blue: 128 * 256 + 128 * 65536 = 8421376. A piece
  // without a number, or a missing one, counts as 0.
  EXPECT_EQ(ColourFromRgbText(u"0,128,128"), 8421376);
  EXPECT_EQ(ColourFromRgbText(u"0.5,1.5,2.5x"), 0 + 256 * 2 + 65536 * 2);  // halves to even
  EXPECT_EQ(ColourFromRgbText(u"abc,1"), 256);
  EXPECT_EQ(LeadingNumber(u"  12abc"), 12);
  EXPECT_EQ(LeadingNumber(u"x"), 0);
  const ColourTable t = ColourTableFrom({u"1,0,0", u"2,0,0", u"3,0,0"});
  // The three texts fill the slots of markers 2 to 4. Marker 1 only makes bold, so its slot stays
  // 0.
  EXPECT_EQ(t.byMarker, (std::array<std::int32_t, 4>{0, 1, 2, 3}));
}

TEST(ColourRules, ProgressShowsAtMostOncePerMatch) {
  EXPECT_EQ(ProgressFigure(50, 100, 1), 25);
  EXPECT_EQ(ProgressFigure(50, 100, 2), 75);
  EXPECT_EQ(ProgressFigure(0, 0, 2), 50);
  // A figure is shown only once it reaches the next step, and each showing moves that step on by
  // five, however far the figure jumped: after 27 it is 10, after 28 it is 15.
  ProgressSteps steps(1);
  EXPECT_EQ(steps.Reached(3), std::nullopt);
  EXPECT_EQ(steps.Reached(27), 27);
  EXPECT_EQ(steps.Next(), 10);
  EXPECT_EQ(steps.Reached(28), 28);
  EXPECT_EQ(steps.Next(), 15);
  EXPECT_EQ(ProgressSteps(2).Next(), 55);
}

}  // namespace
}  // namespace kovira::texttools
