/*
 * Checks the steps that turn a font's coverage into a filled character grid, and the text
 * exchanged with the glyph lister. Code points come from BMP ranges and from the lister's answer;
 * FontCharLayout orders them by position, and FillCharGrid writes that layout into the grid, so
 * Build has to run before a fill or a tooltip query. The lister tests cover both ends: the
 * parameters built for a face name, their parsing back, and the answer text. The grid here belongs
 * to a bare form, with no real window.
 */
#include "fonttools/font_chars.h"

#include <gtest/gtest.h>

#include "fonttools/glyph_lister.h"
#include "shared/data_folders.h"
#include "ui/form.h"
#include "ui/grid.h"

namespace kovira::fonttools {
namespace {

TEST(FontChars, RangesGiveTheirCodePointsWithoutNoncharacters) {
  // The second number of a range is a count, not an end: {0xFDCF, 3} covers U+FDCF to U+FDD1, of
  // which only the first is a character, and {0xFFFD, 3} loses U+FFFE and U+FFFF.
  const auto low = BmpCodePointsOfRanges({{0, 3}, {0xFDCF, 3}, {0xFFFD, 3}});
  EXPECT_EQ(low, (std::vector<std::int32_t>{0, 1, 2, 0xFDCF, 0xFFFD}));
  // A range from U+AC00 with 11,172 glyphs (16-bit fields read unsigned).
  const auto hangul = BmpCodePointsOfRanges({{0xAC00, 11172}});
  ASSERT_EQ(hangul.size(), 11172u);
  EXPECT_EQ(hangul.front(), 0xAC00);
  // 0xAC00 + 11172 - 1 = 0xD7A3.
  EXPECT_EQ(hangul.back(), 0xD7A3);
}

TEST(FontChars, AnswerFileIsReadLineByLine) {
  struct Case {
    std::u16string text;
    bool hasContent;
    std::vector<std::int32_t> codePoints;
    // In the last case the four are 65 (a BMP character), "abc", the blank line and 1114112, one
    // past U+10FFFF. Blank lines alone count as no content and not as bad lines.
    int badLines;
  } cases[] = {
      {u"", false, {}, 0},
      {u"\r\n\r\n", false, {}, 0},
      {u"128512\n128513\n", true, {128512, 128513}, 0},
      {u"128512\n128513", true, {128512}, 0},  // the last line without LF is not read
      {u"128512\r\n128513\r\n", true, {128512, 128513}, 0},
      {u"65\nabc\n\n1114111\n1114112\n70000\n", true, {1114111, 70000}, 4},
  };
  for (const Case& c : cases) {
    const GlyphListAnswer a = ParseGlyphListAnswer(c.text);
    EXPECT_EQ(a.hasContent, c.hasContent);
    EXPECT_EQ(a.codePoints, c.codePoints);
    EXPECT_EQ(a.badLines, c.badLines);
  }
}

TEST(FontChars, LayoutOrdersByPositionAndIndexesEmptyPositions) {
  const Win1252Tables tables;
  FontCharLayout layout;
  layout.Build({0x41, 0x20AC, 0x7F, 0xA0, 0x1F600, 0x42}, true, tables);
  ASSERT_EQ(layout.Count(), 6);
  // In Win1252+U the euro sign stands at 128, between U+007F and U+00A0.
  EXPECT_EQ(layout.FontChars()[0], u"A");
  EXPECT_EQ(layout.FontChars()[1], u"B");
  EXPECT_EQ(layout.FontChars()[2], u"\u007F");
  EXPECT_EQ(layout.FontChars()[3], u"\u20AC");
  EXPECT_EQ(layout.PositionOf(3), 128);
  EXPECT_EQ(layout.CodePointOf(3), 0x20AC);
  EXPECT_EQ(layout.FontChars()[5], u"\U0001F600");
  EXPECT_FALSE(layout.HasCharAt(0x20AC));
  EXPECT_EQ(layout.IndexAtPosition(0x1F600), 5);
  // Filled position: (index, index + 1); empty one: (n - 1, n + 1).
  EXPECT_EQ(layout.PositionIndexFirst(0x42), 1);
  EXPECT_EQ(layout.PositionIndexSecond(0x42), 2);
  EXPECT_EQ(layout.PositionIndexFirst(0x50), 1);
  EXPECT_EQ(layout.PositionIndexSecond(0x50), 3);
  // For this position beyond the BMP the answer is 0 although the character's index is 5, so
  // IndexAtPosition is the one to ask there.
  EXPECT_EQ(layout.PositionIndexFirst(0x1F600), 0);
  // U+10FFFF has a position of its own.
  layout.Build({0x10FFFF}, false, tables);
  EXPECT_EQ(layout.IndexAtPosition(0x10FFFF), 0);
}

// Owns the grid under test: column 0 holds the row labels and the other ten hold characters.
class GridForm : public ui::Form {
 public:
  GridForm() : Form(u"gridTest", u"") {}
  ui::Grid grid{*this, u"grid", 2, 11};
};

TEST(FontChars, ConsolidatedRowCounts) {
  struct Case {
    int n, rows;
  } cases[] = {{0, 1}, {25, 4}, {30, 4}, {31, 5}};
  // One header row plus a row for each started ten: 30 characters need 3 + 1 = 4 rows, 31 need 5,
  // and an empty font keeps the header.
  for (const Case& c : cases) EXPECT_EQ(ConsolidatedRows(c.n), c.rows) << c.n;
}

TEST(FontChars, FillsBothArrangementsWithHeadersTipsAndCount) {
  GridForm form;
  const Win1252Tables tables;
  FontCharLayout layout;
  std::vector<std::int32_t> cps;
  for (std::int32_t c = 0x20; c < 0x20 + 25; ++c) cps.push_back(c);
  cps.push_back(0x20AC);
  layout.Build(cps, true, tables);
  FillCharGrid(form.grid, layout, Arrangement::Consolidated, false, u"Arial");
  EXPECT_EQ(form.grid.Rows(), 4);
  EXPECT_EQ(form.grid.TextMatrix(0, 0), u"26\r\ncharacters");
  EXPECT_EQ(form.grid.TextMatrix(2, 0), u"10-19");
  // The euro sign has index 25, so it stands in row 25 / 10 + 1 = 3, column 25 % 10 + 1 = 6.
  EXPECT_EQ(form.grid.TextMatrix(3, 6), u"\u20AC");
  EXPECT_EQ(form.grid.CellFont(3, 6).name, u"Arial");
  EXPECT_EQ(CharCellToolTip(layout, Arrangement::Consolidated, 3, 6), u"8364 (U+20AC)\r\rCharacter No. 26");
  EXPECT_EQ(CharCellToolTip(layout, Arrangement::Consolidated, 3, 7), u"");

  FillCharGrid(form.grid, layout, Arrangement::Positional, false, u"Arial");
  EXPECT_EQ(form.grid.Rows(), kPositionalRowsBmp);
  // Positional cells use the same arithmetic on the position: 128 gives row 13, column 9, and 8364
  // would give row 837, column 5.
  EXPECT_EQ(form.grid.TextMatrix(13, 9), u"\u20AC");  // position 128
  EXPECT_EQ(form.grid.TextMatrix(837, 5), u"");       // U+20AC's own cell
  // This cell held index 23, the "7", before; now it is position 23, which the font does not fill.
  EXPECT_EQ(form.grid.TextMatrix(3, 4), u"");         // the old Consolidated text is gone
  EXPECT_EQ(form.grid.TextMatrix(4, 4), u"\u0021");   // position 33
  EXPECT_EQ(CharCellToolTip(layout, Arrangement::Positional, 13, 9), u"128 (U+0080)\r\rCharacter No. 26");
  EXPECT_EQ(form.grid.TextMatrix(kPositionalRowsBmp - 1, 0), u"65530-65539");
  FillCharGrid(form.grid, layout, Arrangement::Positional, true, u"Arial");
  EXPECT_EQ(form.grid.Rows(), kPositionalRowsAll);
  EXPECT_EQ(CharacterNumberOfToolTip(u"65 (U+0041)\r\rCharacter No. 12"), 12);
  EXPECT_FALSE(CharacterNumberOfToolTip(u"").has_value());
}

// What the grid's window is told.
class CountingPeer : public ui::ControlPeer {
 public:
  // Counts every notification, whatever its kind.
  void ModelChanged(ui::Change) override { ++changes; }
  int changes = 0;
};

// The window of a grid of 111,413 rows hears of the fill once, not once per cell,
// and draws again afterwards; a fill inside a caller's own redraw-off stays quiet.
TEST(FontChars, FillingTellsTheWindowOnceAndRestoresDrawing) {
  GridForm form;
  CountingPeer peer;
  form.grid.AttachPeer(&peer);
  const Win1252Tables tables;
  FontCharLayout layout;
  std::vector<std::int32_t> cps;
  for (std::int32_t c = 0x20; c < 0x3000; ++c) cps.push_back(c);
  cps.push_back(0x10000);
  layout.Build(cps, false, tables);
  for (const Arrangement arrangement : {Arrangement::Consolidated, Arrangement::Positional}) {
    peer.changes = 0;
    FillCharGrid(form.grid, layout, arrangement, true, u"Arial");
    EXPECT_TRUE(form.grid.Redraw());
    EXPECT_LE(peer.changes, 2);
  }
  // Drawing goes off before the counter is cleared, so a notification from the switch itself is
  // not counted. The fill must leave drawing off, as it found it.
  form.grid.SetRedraw(false);
  peer.changes = 0;
  FillCharGrid(form.grid, layout, Arrangement::Consolidated, false, u"Arial");
  EXPECT_FALSE(form.grid.Redraw());
  EXPECT_EQ(peer.changes, 0);
  // The peer is declared after the form and so destroyed first; detaching it keeps the grid from
  // holding a dangling pointer.
  form.grid.AttachPeer(nullptr);
}

TEST(GlyphLister, FaceNamesAreQuotedOrRefused) {
  SetProgramFolder(u"C:\\Prog");
  EXPECT_EQ(GlyphListerFolder(), u"C:\\Prog\\Kuvo\\kuvoyel\\execs\\Mirlan\\");
  EXPECT_EQ(GlyphListerParameters(u"Noto Sans Tamil"), u"/kvtv-font \"Noto Sans Tamil\" /kvtv-end");
  EXPECT_EQ(GlyphListerParameters(u"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD"),
            u"/kvtv-font \"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD\" /kvtv-end");
  // Refused are an empty name, a quote or backslash that could upset the quoting, a control
  // character, 65 units, and a lone surrogate.
  for (std::u16string bad :
       {std::u16string(), std::u16string(u"Arial\" & calc.exe & \""), std::u16string(u"A\\"),
        std::u16string(u"Tab\there"), std::u16string(65, u'x'), std::u16string(1, char16_t(0xD800))}) {
    EXPECT_FALSE(GlyphListerParameters(bad).has_value()) << bad.size();
  }
}

TEST(GlyphLister, ReadsBackTheFaceNameFromItsCommandLine) {
  for (const std::u16string face : {u"Noto Sans Tamil", u"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD", u"X"}) {
    const std::u16string parameters = *GlyphListerParameters(face);
    // The program's path may be quoted, with spaces inside, or bare; extra spaces around the
    // parameters do no harm.
    EXPECT_EQ(FaceNameFromListerCommandLine(u"\"C:\\P Q\\MirlanYrlKovira1.exe\" " + parameters), face);
    EXPECT_EQ(FaceNameFromListerCommandLine(u"MirlanYrlKovira1.exe   " + parameters + u"  "), face);
  }
  // The whole line has to match: an unclosed path, a missing end mark, an unquoted or empty name,
  // or text after the end mark gives no name at all.
  for (const std::u16string bad :
       {u"", u"\"C:\\unclosed /kvtv-font \"A\" /kvtv-end", u"x.exe", u"x.exe /kvtv-font \"A\"",
        u"x.exe /kvtv-font A /kvtv-end", u"x.exe /kvtv-font \"\" /kvtv-end", u"x.exe /kvtv-font \"A\" /kvtv-end more",
        u"x.exe /kvtv-font \"A\" & calc.exe & \"B\" /kvtv-end", u"x.exe /kvtv-font \"A\\B\" /kvtv-end"}) {
    EXPECT_FALSE(FaceNameFromListerCommandLine(bad).has_value()) << bad.size();
  }
}

TEST(GlyphLister, AnswerIsOneDecimalNumberALine) {
  // The last number needs its LF too, since ParseGlyphListAnswer skips a final line without one.
  EXPECT_EQ(GlyphListAnswerText({0x1F600, 0x1F601, 0x10FFFF}), "128512\n128513\n1114111\n");
  EXPECT_EQ(GlyphListAnswerText({}), "");
}

}  // namespace
}  // namespace kovira::fonttools
