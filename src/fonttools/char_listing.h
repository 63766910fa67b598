#pragma once
// The character list of the fonts viewer: every character a font has a glyph for,
// as items in one of four layouts, and the conversions between those layouts.
//
//   plain line     each character, then a blank
//   plain column   each character, then a carriage return
//   values line    each item: character, blank, value, TAB, TAB (a fresh list starts with a TAB)
//   values column  each item: character, TAB, value, carriage return
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fonttools/font_coverage.h"

namespace kovira::fonttools {

inline constexpr char16_t kCr = u'\r';
inline constexpr char16_t kTab = u'\t';

// The number a character shows as its value.
using ValueOf = std::function<int(char16_t)>;
// Its UTF-16 code.
int Utf16Value(char16_t ch);
// Its single byte in the system's code page (Windows-1252): 63, a question
// mark, for a character the code page does not have.
int AnsiValue(char16_t ch);
// The character of a byte of that code page.
char16_t AnsiChar(int byte);

// A new list keeps the box's current form: a carriage return when the text has
// one among its first 99 characters and the next one is among them too.
char16_t ListSeparatorFor(std::u16string_view currentText);

struct CharacterList {
  std::vector<std::u16string> items;
  int count = 0;  // characters found (before trailing specials were dropped)
};

// Every character from U+0021 up in the ranges, in range order; afterRange runs
// after each range. Trailing U+FFF9..U+FFFF items are dropped (never the first),
// and a values line gets its leading TAB.
CharacterList ListCharacters(const GlyphCoverage& coverage, bool showValues, bool vertical, char16_t separator,
                             const std::function<void()>& afterRange = {});

// Which of the single bytes 33..255 a font has: 1 for the byte's own code point,
// the byte 0x80..0x9F for its Windows-1252 special character.
struct PresentBytes {
  std::array<std::int32_t, 256> present{};
  int count = 0;  // code points in 33..255 plus all in 301..8999
};
PresentBytes ScanAnsiRange(const GlyphCoverage& coverage, const std::function<void()>& afterRange = {});
// The present bytes' characters, each followed by a blank.
std::u16string AnsiRangeList(const PresentBytes& bytes);

// The pieces a conversion makes of the box's text; the last one (after the final
// separator) is not turned into an item except where said.
struct Pieces {
  std::vector<std::u16string> parts;
  bool lines = false;
  // The highest piece index (the progress line shows above 5000).
  int HighestIndex() const { return static_cast<int>(parts.size()) - 1; }
};
std::vector<std::u16string> SplitText(std::u16string_view text, std::u16string_view separator);

using AfterPiece = std::function<void()>;

// Plain column to values column.
std::u16string AddCodeValuesVertical(const Pieces& pieces, const ValueOf& value, const AfterPiece& after = {});
// Values column to plain column.
std::u16string RemoveCodeValuesVertical(const Pieces& pieces, const AfterPiece& after = {});
Pieces SplitAtCarriageReturns(std::u16string_view text);

// Line layouts to their column layouts.
Pieces SplitForVertical(std::u16string_view text);
std::u16string LayoutCharsVertical(const Pieces& pieces, bool showValues, const AfterPiece& after = {});

// Column layouts to their line layouts, and plain line to values line and back.
Pieces SplitForInline(std::u16string_view text);
std::u16string LayoutCharsInline(const Pieces& pieces, bool showValues, const ValueOf& value,
                                 const AfterPiece& after = {});

// The viewer's font size steps.
inline constexpr std::array<int, 18> kFontSizeSteps = {6,  7,  8,  9,  10, 11, 12, 14, 16,
                                                       18, 20, 22, 24, 26, 28, 36, 48, 72};
inline constexpr int kDefaultFontSize = 20;
// One step larger (index 1) or smaller (any other index) than the size box's
// number; that number itself at either end or when it is not a step, and the
// default size when the box holds no number.
int NextFontSize(std::u16string_view sizeText, int index);

// What the viewer's caret display shows for the character at the caret.
struct CaretDescription {
  std::u16string text;
  // The character shown between the first "(" and the following ")".
  int charStart = 0;
  int charLength = 0;
};
CaretDescription DescribeCaret(std::u16string_view text, int caret, bool ansiMode);

}  // namespace kovira::fonttools
