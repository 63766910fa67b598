/*
 * Checks the text side of a font character viewer: code point ranges become a list of characters,
 * the list is laid out as a line or a column with or without code values, and the character at the
 * caret is described. The layouts are plain strings whose separators carry the structure, so a
 * conversion first splits the text and then joins it in the other form. Values come either from
 * UTF-16 or from the Windows-1252 byte, depending on the function passed in. The cases give exact
 * strings, because a later conversion has to recognise the tabs, blanks and carriage returns
 * written by an earlier one.
 */
#include "fonttools/char_listing.h"

#include <gtest/gtest.h>

namespace kovira::fonttools {
namespace {

// Keeps the glyph total equal to the sum of the range lengths, so a test cannot pass in a
// contradictory coverage. The sum is taken before the ranges are moved away.
GlyphCoverage Coverage(std::vector<GlyphRange> ranges) {
  GlyphCoverage c;
  for (const auto& r : ranges) c.glyphsSupported += r.count;
  c.ranges = std::move(ranges);
  return c;
}

std::u16string Joined(const CharacterList& list) {
  std::u16string out;
  for (const auto& item : list.items) out += item;
  return out;
}

TEST(CharListing, ControlsAndTheBlankAreSkipped) {
  const CharacterList list = ListCharacters(Coverage({{0x0000, 0x80}}), false, false, u' ');
  // The range holds 128 code points; the 33 from U+0000 to the blank at U+0020 are skipped and not
  // counted, which leaves 95. U+007F stays.
  EXPECT_EQ(list.count, 95);
  ASSERT_EQ(list.items.size(), 95u);
  EXPECT_EQ(list.items.front(), u"! ");
  EXPECT_EQ(list.items.back(), u"\u007F ");
}

// The separator matters except in the line layout with values, which uses tabs and starts with one
// extra tab. In the column layout the value follows a tab and the separator ends the item.
TEST(CharListing, ItemFormatsFollowTheCheckBoxesAndTheSeparator) {
  const GlyphCoverage two = Coverage({{0x21, 1}, {0x41, 1}});
  struct Case {
    bool values, vertical;
    char16_t separator;
    std::u16string text;
  } cases[] = {
      {false, false, u' ', u"! A "},
      {false, true, u'\r', u"!\rA\r"},
      {true, true, u'\r', u"!\t33\rA\t65\r"},
      // An empty box keeps the blank separator even for the column layout.
      {true, true, u' ', u"!\t33 A\t65 "},
      {true, false, u' ', u"\t! 33\t\tA 65\t\t"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Joined(ListCharacters(two, c.values, c.vertical, c.separator)), c.text) << c.values << c.vertical;
  }
}

// The first range runs from U+8000 to U+FFFF, values that would be negative in a signed 16-bit
// type. Its last item has index 0x7FFF, and the two surrogates after it bring the count to 0x8002.
// U+FFFF is kept because it is not at the end of the list.
TEST(CharListing, HighCodePointsAndLongRangesAreListedInFull) {
  const CharacterList list = ListCharacters(Coverage({{0x8000, 0x8000}, {0xD800, 2}}), false, false, u' ');
  ASSERT_EQ(list.count, 0x8002);
  EXPECT_EQ(list.items[0], u"\u8000 ");
  EXPECT_EQ(list.items[0x7FFF][0], char16_t(0xFFFF));
  EXPECT_EQ(list.items.back()[0], char16_t(0xD801));
}

TEST(CharListing, TrailingSpecialsAreDroppedButCounted) {
  const CharacterList list =
      ListCharacters(Coverage({{0x41, 1}, {0xFFFA, 1}, {0x42, 1}, {0xFFF9, 7}}), false, false, u' ');
  // The ranges add up to 1 + 1 + 1 + 7 = 10. The last seven go from the items but stay in the
  // count, while U+FFFA survives because B follows it.
  EXPECT_EQ(list.count, 10);
  EXPECT_EQ(Joined(list), u"A \uFFFA B ");
  // The first item is never dropped.
  EXPECT_EQ(ListCharacters(Coverage({{0xFFFD, 1}}), false, false, u' ').items.size(), 1u);
  // Nothing is left after the skipping, so dropping the trailing specials has to cope with an
  // empty list.
  EXPECT_TRUE(ListCharacters(Coverage({{0x0, 0x21}}), false, false, u' ').items.empty());
}

// One carriage return is not enough to choose the column separator, and only the start of the text
// counts. After 97 letters the second return is the 99th character and is still seen; after 98 it
// is the 100th and the answer is a blank.
TEST(CharListing, TheSeparatorFollowsTheBoxsCurrentText) {
  EXPECT_EQ(ListSeparatorFor(u""), u' ');
  EXPECT_EQ(ListSeparatorFor(u"A\rB\r"), u'\r');
  EXPECT_EQ(ListSeparatorFor(u"A B "), u' ');
  EXPECT_EQ(ListSeparatorFor(u"A\r"), u' ');
  EXPECT_EQ(ListSeparatorFor(std::u16string(97, u'x') + u"\r\r"), u'\r');
  EXPECT_EQ(ListSeparatorFor(std::u16string(98, u'x') + u"\r\r"), u' ');
}

TEST(CharListing, AnsiRangeFoldsTheWindows1252Specials) {
  // U+0080 and U+20AC share byte 0x80, and the euro sign is the one listed when both are present.
  // The three Tamil letters have no byte and are not listed, yet they count: 1 + 1 + 1 + 3 = 6.
  PresentBytes euro = ScanAnsiRange(Coverage({{0x41, 1}, {0x80, 1}, {0x20AC, 1}, {0x0B85, 3}, {0x2328, 1}}));
  EXPECT_EQ(euro.present[0x80], 0x80);
  EXPECT_EQ(AnsiRangeList(euro), u"A \u20AC ");
  EXPECT_EQ(euro.count, 6);  // U+2328 is beyond 8999 and not counted
  PresentBytes control = ScanAnsiRange(Coverage({{0x80, 1}}));
  EXPECT_EQ(AnsiRangeList(control), u"\u0080 ");
}

TEST(CharLayouts, ValuesColumnAndBack) {
  const std::u16string plainColumn = u"A\rB\r";
  const std::u16string valuesColumn = AddCodeValuesVertical(SplitAtCarriageReturns(plainColumn), Utf16Value);
  EXPECT_EQ(valuesColumn, u"A\t65\rB\t66\r");
  EXPECT_EQ(RemoveCodeValuesVertical(SplitAtCarriageReturns(valuesColumn)), plainColumn);
}

// The line with values is accepted with its leading tab, but the conversions write it without one.
// Text without any separator cannot be split into items: most layouts return nothing for it, and
// the plain column returns it unchanged.
TEST(CharLayouts, ConversionsBetweenTheFourLayouts) {
  struct Case {
    const char* name;
    std::u16string from;
    bool vertical;  // LayoutCharsVertical, else LayoutCharsInline
    bool values;
    std::u16string to;
  } cases[] = {
      {"plain line to column", u"A B ", true, false, u"A\rB\r"},
      {"values line to column", u"\tA 65\t\tB 66\t\t", true, true, u"A\t65\rB\t66\r"},
      {"values column to line", u"A\t65\rB\t66\r", false, true, u"A 65\t\tB 66\t\t"},
      {"plain column to line", u"A\rB\r", false, false, u"A B "},
      {"plain line to values line", u"A B ", false, true, u"A 65\t\tB 66\t\t"},
      {"values line to plain line", u"\tA 65\t\tB 66\t\t", false, false, u"A B "},
      {"no separator: emptied", u"AB", false, false, u""},
      {"no separator: kept by the plain column", u"AB", true, false, u"AB"},
  };
  for (const Case& c : cases) {
    // Each layout function needs the pieces from its own splitter. Only the inline one takes a
    // value function; the vertical one rearranges values already in the text.
    const std::u16string got = c.vertical ? LayoutCharsVertical(SplitForVertical(c.from), c.values)
                                          : LayoutCharsInline(SplitForInline(c.from), c.values, Utf16Value);
    EXPECT_EQ(got, c.to) << c.name;
  }
  EXPECT_EQ(AddCodeValuesVertical(SplitAtCarriageReturns(u"AB"), Utf16Value), u"");
}

TEST(CharLayouts, ValuesInTheSingleByteModeAreCodePageBytes) {
  EXPECT_EQ(LayoutCharsInline(SplitForInline(u"\u20AC A "), true, AnsiValue), u"\u20AC 128\t\tA 65\t\t");
  // A character outside the code page gets 63, the code of the question mark.
  EXPECT_EQ(AnsiValue(u'\u0B85'), 63);
  EXPECT_EQ(AnsiValue(u'\u00E9'), 0xE9);
  EXPECT_EQ(AnsiChar(0x80), u'\u20AC');
}

TEST(CharLayouts, ProgressCountsPieces) {
  std::u16string column;
  for (int i = 0; i < 5000; ++i) column += u"A\r";
  // The text ends in a separator, so an empty piece follows the last item and the highest index
  // equals the number of items. The progress callback below is not called for that empty piece.
  EXPECT_EQ(SplitAtCarriageReturns(column).HighestIndex(), 5000);
  EXPECT_EQ(SplitAtCarriageReturns(column + u"B\r").HighestIndex(), 5001);
  int pieces = 0;
  AddCodeValuesVertical(SplitAtCarriageReturns(column), Utf16Value, [&] { ++pieces; });
  EXPECT_EQ(pieces, 5000);
}

// Index 1 steps up and 0 steps down, stopping at 72 and 6. A number that is not among the steps,
// such as 13, stays as it is, and a box without a number gives 20.
TEST(FontSizeSteps, NextSizeFromTheSizeBox) {
  struct Case {
    std::u16string box;
    int index, size;
  } cases[] = {{u"20", 1, 22}, {u"20", 0, 18}, {u"72", 1, 72}, {u"6", 0, 6},   {u"13", 1, 13},
               {u"13", 0, 13}, {u"28", 1, 36}, {u"", 1, 20},   {u"abc", 0, 20}};
  for (const Case& c : cases)
    EXPECT_EQ(NextFontSize(c.box, c.index), c.size) << std::string(c.box.begin(), c.box.end());
}

TEST(CaretDisplay, DescribesTheCharacterBeforeTheCaret) {
  struct Case {
    std::u16string text;
    // Counts the characters before the caret, so 1 describes the first character. At 0 there is
    // none before it and the first one is described as well.
    int caret;
    bool ansi;
    std::u16string shown;
  } cases[] = {
      {u"\u0BB4 ", 1, false, u"2996 (\u0BB4) [\u0BB4]\rU+BB4"},
      {u"\u20AC ", 1, false, u"8364 (\u20AC)\rU+20AC\r128 [\u20AC]"},
      // After a blank the next character is described; after the last separator, the separator.
      {u"A B ", 2, false, u"66 (B) [B]\rU+42"},
      {u"A B ", 4, false, u"32 ( ) [ ]\rU+20"},
      {u"A B ", 0, false, u"65 (A) [A]\rU+41"},
      {u"", 0, false, u"0 () []\rU+0"},
      {u"\u20AC ", 1, true, u"128 (\u20AC) [\u20AC]\rU+80\r/8364\\"},
      // The code page has no Tamil letter: the next character's UTF-16 value is shown.
      {u"\u0B85\u0B86", 1, true, u"2950 (\u0B86) [?]\rU+B86"},
      {u"\u0B85", 1, true, u"2949 (\u0B85) [?]\rU+B85"},
      {u"", 0, true, u"0 () []\rU+0"},
  };
  for (const Case& c : cases) {
    const CaretDescription d = DescribeCaret(c.text, c.caret, c.ansi);
    EXPECT_EQ(d.text, c.shown);
    // charStart is the zero-based index just after the opening bracket. In "66 (B) [B]" it is 4
    // with length 1, so index 5 is the closing bracket; for empty text the length is 0 and both
    // brackets touch.
    EXPECT_EQ(d.text.substr(d.charStart - 1, 1), u"(");
    EXPECT_EQ(d.text[d.charStart + d.charLength], u')');
  }
}

}  // namespace
}  // namespace kovira::fonttools
