/*
 * Turns a font's reported ranges and the glyph lister's text into code points, sorts those into
 * grid positions, and fills the character grid from the result. FontCharLayout::Build holds the
 * shared state: parallel lists of text, code and position by character index, plus tables that
 * lead from a position back to an index. FillCharGrid and CharCellToolTip read those tables, so
 * Build has to run first, and the tool tip needs the same arrangement the grid was filled with.
 * CharacterNumberOfToolTip goes the other way and takes the character number back out of a
 * finished tip.
 */
#include "fonttools/font_chars.h"

#include "shared/code_points.h"
#include "ui/grid.h"
#include "ui/quietly.h"
#include "ui/text_compare.h"
#include "shared/text_util.h"

namespace kovira::fonttools {

namespace {

bool IsExcludedNoncharacter(std::int32_t c) { return c == 0xFFFE || c == 0xFFFF || (c >= 0xFDD0 && c <= 0xFDEF); }

// The whole text as a decimal number, or nothing.
std::optional<std::int64_t> DecimalOf(std::u16string_view text) { return ParseDecimal(text, DecimalSign::kNone, 9); }

}  // namespace

std::vector<std::int32_t> BmpCodePointsOfRanges(const std::vector<GlyphRange>& ranges) {
  std::vector<std::int32_t> out;
  for (const GlyphRange& range : ranges) {
    // The sum is made in 32 bits, so a range at the top of the BMP doesn't wrap: low 0xFFF0 with
    // count 0x20 ends at 0x10010, and the loop's second test stops it at 0x10000.
    const std::int32_t end = static_cast<std::int32_t>(range.low) + range.count;
    for (std::int32_t c = range.low; c < end && c < kBmpPositions; ++c) {
      if (c < 256 || !IsExcludedNoncharacter(c)) out.push_back(c);
    }
  }
  return out;
}

GlyphListAnswer ParseGlyphListAnswer(std::u16string_view text) {
  GlyphListAnswer answer;
  if (text.empty() || text.front() == u'\r') return answer;
  answer.hasContent = true;
  std::size_t start = 0;
  for (std::size_t lf = text.find(u'\n'); lf != std::u16string_view::npos; lf = text.find(u'\n', start)) {
    std::u16string_view line = text.substr(start, lf - start);
    start = lf + 1;
    // A lister that ends its lines with CR LF is read the same.
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    const auto value = DecimalOf(line);
    // BMP numbers are refused too, since those characters come from the ranges: "65536" is kept,
    // while "65" counts as a bad line.
    if (value && *value >= kBmpPositions && *value < kPositionCount) {
      answer.codePoints.push_back(static_cast<std::int32_t>(*value));
    } else {
      ++answer.badLines;
    }
  }
  return answer;
}

std::u16string CharacterText(std::int32_t codePoint) {
  if (codePoint >= kBmpPositions) return CodePointToText(codePoint);
  // A surrogate value such as 0xD800 passes through here as a single unpaired unit.
  return std::u16string(1, static_cast<char16_t>(codePoint));
}

void FontCharLayout::Clear() {
  chars_.clear();
  codes_.clear();
  positions_.clear();
  indexAtPosition_.clear();
  first_.clear();
  second_.clear();
}

void FontCharLayout::Build(const std::vector<std::int32_t>& codePoints, bool win1252Layout,
                           const Win1252Tables& tables) {
  Clear();
  // The code point standing at each position (-1: none); later ones replace earlier ones.
  std::vector<std::int32_t> codeAt(kPositionCount, -1);
  std::vector<std::int32_t> beyond;
  for (std::int32_t c : codePoints) {
    // Codes outside the Unicode range are dropped here because the code is used as an index into
    // codeAt below.
    if (c < 0 || c >= kPositionCount) continue;
    const std::int32_t position = c < kBmpPositions ? tables.GridPosition(c, win1252Layout) : c;
    codeAt[position] = c;
    if (c >= kBmpPositions) beyond.push_back(c);
  }
  indexAtPosition_.assign(kPositionCount, -1);
  first_.assign(kBmpPositions, 0);
  second_.assign(kBmpPositions, 0);
  std::int32_t n = 0;
  // Walking the positions in ascending order sorts the BMP characters, whatever order they came
  // in. With 32, 33 and 65 filled, position 33 gets (1, 2) and the empty position 40 gets (1, 3).
  // An empty position below the first character gets (-1, 1), so the first value can be negative.
  for (std::int32_t q = 0; q < kBmpPositions; ++q) {
    if (codeAt[q] >= 0) {
      first_[q] = n;
      chars_.push_back(CharacterText(codeAt[q]));
      codes_.push_back(codeAt[q]);
      positions_.push_back(q);
      indexAtPosition_[q] = n;
      ++n;
      second_[q] = n;
    } else {
      first_[q] = n - 1;
      second_[q] = n + 1;
    }
  }
  // These follow the BMP characters in the order given, with their indexes counting on from the
  // last BMP one. They get no entries in first_ and second_, which cover the BMP alone.
  for (std::int32_t c : beyond) {
    indexAtPosition_[c] = static_cast<std::int32_t>(chars_.size());
    chars_.push_back(CharacterText(c));
    codes_.push_back(c);
    positions_.push_back(c);
  }
}

std::int32_t FontCharLayout::IndexAtPosition(std::int32_t position) const {
  // Before Build and after Clear the table is empty, so every position answers -1.
  if (position < 0 || position >= static_cast<std::int32_t>(indexAtPosition_.size())) return -1;
  return indexAtPosition_[position];
}

std::int32_t FontCharLayout::PositionIndexFirst(std::int32_t position) const {
  if (position < 0 || position >= static_cast<std::int32_t>(first_.size())) return 0;
  return first_[position];
}

std::int32_t FontCharLayout::PositionIndexSecond(std::int32_t position) const {
  if (position < 0 || position >= static_cast<std::int32_t>(second_.size())) return 0;
  return second_[position];
}

// One fixed row plus a row for each ten characters begun: 25 characters give 4 rows, 20 give 3,
// and none leaves 1.
int ConsolidatedRows(int n) { return n % kCharColumns != 0 ? n / kCharColumns + 2 : n / kCharColumns + 1; }

void FillCharGrid(ui::Grid& grid, const FontCharLayout& layout, Arrangement arrangement, bool beyondBmpListed,
                  std::u16string_view fontName) {
  const int n = layout.Count();
  // Up to 1.2 million cells: the window hears of them once, at the end.
  ui::GridRedrawOff drawing(grid);
  // Dropping the old rows takes their texts and formats with them; row 0 stays.
  grid.SetRows(1);
  if (arrangement == Arrangement::Consolidated) {
    grid.SetRows(ConsolidatedRows(n));
    for (int i = 0; i < n; ++i) grid.SetTextMatrix(CharRowOf(i), CharColOf(i), layout.FontChars()[i]);
    if (n > 0) {
      // The font is set by blocks instead of cell by cell. For 25 characters that is rows 1 to 2
      // across all ten columns, then row 3, columns 1 to 5. With fewer than ten characters there
      // is no full row, and the first block is skipped because its last row would lie above its
      // first.
      const int fullRows = n / kCharColumns;
      if (fullRows > 0) grid.SetCellFontName({1, 1, fullRows, kCharColumns}, std::u16string(fontName));
      if (n % kCharColumns != 0) {
        grid.SetCellFontName({fullRows + 1, 1, fullRows + 1, n % kCharColumns}, std::u16string(fontName));
      }
    }
  } else {
    // The smaller grid ends at row 6554, which holds position 65535. beyondBmpListed must
    // therefore be true when the layout has characters beyond the BMP, as position 65540 would
    // already need row 6555.
    grid.SetRows(beyondBmpListed ? kPositionalRowsAll : kPositionalRowsBmp);
    for (int i = 0; i < n; ++i) {
      const std::int32_t p = layout.PositionOf(i);
      grid.SetTextMatrix(CharRowOf(p), CharColOf(p), layout.FontChars()[i]);
    }
  }
  for (int r = 1; r < grid.Rows(); ++r) {
    // Headers name full tens even where the last row is partly filled: 25 characters still end
    // with "20-29".
    const long long from = static_cast<long long>(r - 1) * kCharColumns;
    grid.SetTextMatrix(r, 0, ui::NumberText(from) + u"-" + ui::NumberText(from + 9));
  }
  grid.SetTextMatrix(0, 0, ui::NumberText(n) + u"\r\ncharacters");
  // The count and the rows' ranges stand in the interface's face, whatever face and
  // size the table shows.
  grid.SetCellFontName({0, 0, grid.Rows() - 1, 0}, u"Tahoma");
  grid.SetCellFontSize({0, 0, grid.Rows() - 1, 0}, 9);
}

std::u16string CharCellToolTip(const FontCharLayout& layout, Arrangement arrangement, int row, int col) {
  if (row < 1 || col < 1 || col > kCharColumns) return {};
  const std::int64_t cell = CellToCharIndex(row, col);
  std::int32_t index = -1;
  std::int64_t number = 0;
  if (arrangement == Arrangement::Consolidated) {
    // CodePointOf doesn't check its index, so cells after the last character have to leave here.
    if (cell >= layout.Count()) return {};
    index = static_cast<std::int32_t>(cell);
    number = layout.CodePointOf(index);
  } else {
    if (cell >= kPositionCount) return {};
    index = layout.IndexAtPosition(static_cast<std::int32_t>(cell));
    // In the Win1252+U layout this position can differ from the character's real code point.
    number = cell;
  }
  if (index < 0) return {};
  return ui::NumberText(number) + u" (U+" + ToPaddedHex(static_cast<std::int32_t>(number)) + u")\r\rCharacter No. " +
         ui::NumberText(index + 1);
}

std::optional<std::int32_t> CharacterNumberOfToolTip(std::u16string_view tip) {
  if (tip.find(u"Character") == std::u16string_view::npos) return std::nullopt;
  // The number is whatever follows the last blank, so "Character No. 26" gives 26, which stands
  // for index 25. A tail that is not a number gives nothing.
  const std::size_t blank = tip.rfind(u' ');
  const auto value = DecimalOf(tip.substr(blank == std::u16string_view::npos ? 0 : blank + 1));
  if (!value) return std::nullopt;
  return static_cast<std::int32_t>(*value);
}

}  // namespace kovira::fonttools
