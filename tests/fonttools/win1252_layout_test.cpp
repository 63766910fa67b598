/*
 * Checks the mapping between Windows-1252 bytes and Unicode, and the painter that draws character
 * numbers into grid cells. The painter is driven by repeated Tick calls, which compare the view
 * with the previous one and look at a repaint request owned by the caller. A tick paints when
 * either calls for it, and PainterForm collects the resulting pictures so that each step can be
 * checked alone.
 */
#include "fonttools/win1252_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "fonttools/number_painter.h"
#include "ui/form.h"
#include "ui/grid.h"

namespace kovira::fonttools {
namespace {

TEST(Win1252Tables, MapBothWaysAndNameAliases) {
  const Win1252Tables t;
  struct Case {
    std::int32_t codePoint, byte;
  } cases[] = {{8364, 128}, {8482, 153}, {402, 131}, {338, 140}, {376, 159}, {65, 0}, {8483, 0}, {337, 0}, {200000, 0}};
  // 0 means that no byte is mapped. Even 65 gives 0, so these tables hold just the characters
  // whose byte differs from their code point.
  for (const Case& c : cases) EXPECT_EQ(t.UnicodeToByte(c.codePoint), c.byte) << c.codePoint;
  // Windows-1252 leaves these five bytes undefined.
  for (std::int32_t undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) EXPECT_EQ(t.ByteToUnicode(undefined), 0);
  EXPECT_EQ(t.ByteToUnicode(0x80), 0x20AC);
  EXPECT_EQ(t.ByteToUnicode(0x9F), 0x178);
  EXPECT_EQ(t.AliasText(8364), u"128");
  // Without a byte of its own, a character falls back to its code point.
  EXPECT_EQ(t.AliasText(8483), u"8483");
  EXPECT_EQ(t.GridPosition(8364, true), 128);
  EXPECT_EQ(t.GridPosition(8364, false), 8364);
  EXPECT_EQ(CellNumberText(t, u"\u20AC", true), u"128");
  EXPECT_EQ(CellNumberText(t, u"\u20AC", false), u"8364");
  // The text is a surrogate pair, which has to be joined to give 0x1F600, or 128512.
  EXPECT_EQ(CellNumberText(t, u"\U0001F600", true), u"128512");
}

class PainterForm : public ui::Form {
 public:
  PainterForm() : Form(u"painterTest", u"") {}
  ui::Grid grid{*this, u"grid", 20, 11};

  // The pictures painted since the last call, by row and column; forgets them.
  std::map<std::pair<int, int>, std::u16string> TakePainted() {
    std::map<std::pair<int, int>, std::u16string> painted;
    for (int r = 0; r < grid.Rows(); ++r) {
      for (int c = 0; c < grid.Cols(); ++c) {
        if (const ui::CellPicture* p = grid.CellPictureAt(r, c)) painted[{r, c}] = p->text;
        // Cleared while reading, so the next call reports new painting and nothing left over.
        grid.SetCellPicture(r, c, std::nullopt);
      }
    }
    return painted;
  }
};

TEST(NumberPainter, PaintsVisibleFilledCellsOnlyWhenSomethingChanged) {
  PainterForm form;
  form.grid.SetTextMatrix(1, 1, u"A");
  form.grid.SetTextMatrix(2, 3, u"\u20AC");
  form.grid.SetTextMatrix(9, 1, u"Z");  // below the view
  const Win1252Tables tables;
  NumberPainter painter;
  int repaint = 0;
  int pumps = 0;
  const auto pump = [&] { ++pumps; };
  // The first two numbers are the top and bottom visible rows, which leaves row 9 out.
  PainterView view{u"Arial", 1, 4, 9000, 6000};
  EXPECT_TRUE(painter.Tick(form.grid, view, repaint, tables, true, pump));
  using Painted = std::map<std::pair<int, int>, std::u16string>;
  EXPECT_EQ(form.TakePainted(), (Painted{{{1, 1}, u"65"}, {{2, 3}, u"128"}}));
  // Four rows of ten cells; the grid has eleven columns, so one in each row is skipped.
  EXPECT_EQ(pumps, 40);  // before every cell of the four rows
  EXPECT_TRUE(form.grid.Redraw());
  // Nothing changed and no request: nothing is drawn.
  EXPECT_FALSE(painter.Tick(form.grid, view, repaint, tables, true, pump));
  EXPECT_TRUE(form.TakePainted().empty());
  // A refill's request is served by an unchanged tick, and cleared.
  repaint = 1;
  EXPECT_TRUE(painter.Tick(form.grid, view, repaint, tables, false, pump));
  EXPECT_EQ(repaint, 0);
  // The flag is now false, so the euro sign shows its code point instead of 128.
  EXPECT_EQ(form.TakePainted()[std::pair(2, 3)], u"8364");
  // A scroll repaints and leaves a pending request for the next tick.
  repaint = 1;
  view.topRow = 6;
  view.bottomRow = 10;
  EXPECT_TRUE(painter.Tick(form.grid, view, repaint, tables, false, pump));
  EXPECT_EQ(repaint, 1);
  EXPECT_EQ(form.TakePainted(), (Painted{{{9, 1}, u"90"}}));
}

TEST(NumberPainter, ANestedTickDuringPaintingReturnsAtOnce) {
  PainterForm form;
  form.grid.SetTextMatrix(1, 1, u"A");
  const Win1252Tables tables;
  NumberPainter painter;
  int repaint = 0;
  // Starts as true, so the check fails if the callback never runs.
  bool nestedPainted = true;
  const PainterView view{u"Arial", 1, 2, 1, 1};
  painter.Tick(form.grid, view, repaint, tables, false, [&] {
    // The nested call has another font and a pending request, so nothing but the busy state can
    // keep it from painting.
    int again = 1;
    nestedPainted = painter.Tick(form.grid, PainterView{u"Other", 1, 2, 1, 1}, again, tables, false, {});
  });
  EXPECT_FALSE(nestedPainted);
  EXPECT_FALSE(painter.Busy());
}

}  // namespace
}  // namespace kovira::fonttools
