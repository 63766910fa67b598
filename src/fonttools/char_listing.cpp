/*
 * Builds the font viewer's character list and turns it from one of its four layouts into another,
 * working on the text alone. A conversion takes two calls: a split function cuts the text into
 * Pieces at the separators it finds, then a second function joins them with the new ones. Since
 * every item ends in its separator, a split leaves an empty last piece, which loops running to
 * HighestIndex pass over. The rest relates characters to Windows-1252 bytes, steps the font size
 * and describes the character at the caret. Nothing is kept between calls.
 */
#include "fonttools/char_listing.h"

#include <algorithm>

#include "shared/code_points.h"
#include "shared/string_concat.h"
#include "shared/text_util.h"
#include "ui/text_compare.h"

namespace kovira::fonttools {

namespace {

// Digits are put in front as they come out, without padding: 8364 gives 20AC. The do loop lets 0
// give "0". n must not be negative, as the remainder indexes kDigits.
std::u16string Hex(int n) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string out;
  do {
    out.insert(out.begin(), kDigits[n % 16]);
    n /= 16;
  } while (n > 0);
  return out;
}

bool IsTrailingSpecial(const std::u16string& item) { return !item.empty() && item.front() >= 0xFFF9; }

// Reduces "A 65" or "A", TAB, "65" to "A", which is how the values are taken off. An empty piece
// stays empty, since substr(0, 1) accepts it.
std::u16string FirstChar(const std::u16string& piece) { return piece.substr(0, 1); }

void Replace(std::u16string& text, char16_t from, char16_t to) {
  for (char16_t& ch : text) {
    if (ch == from) ch = to;
  }
}

// The callback is optional, and calling an empty std::function would throw.
void Run(const AfterPiece& after) {
  if (after) after();
}

// Values lines are split at their TAB pairs, after a leading blank or TAB.
Pieces SplitValuesLine(std::u16string_view text) {
  // A fresh values line starts with a TAB, one made by LayoutCharsInline does not, so at most one
  // character is removed. If the TAB stayed, FirstChar would return it instead of the first listed
  // character.
  if (!text.empty() && (text.front() == u' ' || text.front() == kTab)) text.remove_prefix(1);
  return Pieces{SplitText(text, u"\t\t")};
}

// Tells a values line from the other layouts: a values column has single TABs, and the plain ones
// have none.
bool HasTabPair(std::u16string_view text) { return text.find(u"\t\t") != std::u16string_view::npos; }

// The character followed by its value; nothing for an empty piece, which has none.
void AddValued(StringConcat& out, const std::u16string& piece, const ValueOf& value, std::u16string_view between,
               std::u16string_view after) {
  if (piece.empty()) return;
  out.Add(piece);
  out.Add(between);
  out.Add(ui::NumberText(value(piece.front())));
  out.Add(after);
}

}  // namespace

int Utf16Value(char16_t ch) { return static_cast<int>(ch); }

// Below 0x80 and from 0xA0 to 0xFF the byte equals the code point, so only the rest needs the
// table: the euro sign U+20AC gives 128.
int AnsiValue(char16_t ch) {
  if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return ch;
  switch (ch) {
    case 0x81:
    case 0x8D:
    case 0x8F:
    case 0x90:
    case 0x9D:
      return ch;  // undefined bytes map through
    default:
      break;
  }
  const int byte = UnicodeToCp1252Byte(ch);
  return byte > 0 ? byte : u'?';
}

char16_t AnsiChar(int byte) {
  const int special = Cp1252ByteToUnicode(byte);
  return static_cast<char16_t>(special > 0 ? special : byte);
}

char16_t ListSeparatorFor(std::u16string_view currentText) {
  const auto first = currentText.find(kCr);
  // Two carriage returns are needed: "A\rB\r" keeps the column form, while a lone item "A\r" gives
  // a blank.
  if (first == std::u16string_view::npos || first >= 99) return u' ';
  const auto next = currentText.find(kCr, first + 1);
  return next != std::u16string_view::npos && next < 99 ? kCr : u' ';
}

CharacterList ListCharacters(const GlyphCoverage& coverage, bool showValues, bool vertical, char16_t separator,
                             const std::function<void()>& afterRange) {
  CharacterList list;
  list.items.reserve(coverage.glyphsSupported);
  for (const GlyphRange& range : coverage.ranges) {
    // The sum is taken in 32 bits so that a range reaching U+FFFF still ends: low 0xFFF0 with
    // count 16 gives 0x10000.
    const std::uint32_t end = std::uint32_t{range.low} + range.count;
    for (std::uint32_t cp = range.low; cp < end; ++cp) {
      // Control characters and the blank are left out. Blank, TAB and carriage return separate the
      // items, so they could not be told apart from listed characters when the text is split
      // again.
      if (cp < 33) continue;
      std::u16string item(1, static_cast<char16_t>(cp));
      if (!showValues) {
        item += separator;
      } else if (vertical) {
        item += kTab + ui::NumberText(cp) + separator;
      } else {
        item += u' ' + ui::NumberText(cp) + u"\t\t";
      }
      list.items.push_back(std::move(item));
    }
    if (afterRange) afterRange();
  }
  list.count = static_cast<int>(list.items.size());
  while (list.items.size() > 1 && IsTrailingSpecial(list.items.back())) list.items.pop_back();
  if (!list.items.empty() && HasTabPair(list.items.front())) list.items.front().insert(0, 1, kTab);
  return list;
}

PresentBytes ScanAnsiRange(const GlyphCoverage& coverage, const std::function<void()>& afterRange) {
  PresentBytes bytes;
  for (const GlyphRange& range : coverage.ranges) {
    const std::uint32_t end = std::uint32_t{range.low} + range.count;
    for (std::uint32_t cp = range.low; cp < end; ++cp) {
      if (cp >= 33 && cp <= 255) {
        bytes.present[cp] = 1;
        ++bytes.count;
      } else if (cp >= 301 && cp <= 8999) {
        // The Windows-1252 special characters lie between U+0152 (338) and U+2122 (8482), inside
        // these bounds. The byte itself is stored, not 1, so that AnsiRangeList can tell it from
        // the byte's own code point: U+0152 sets present[140] to 140.
        const int byte = UnicodeToCp1252Byte(static_cast<std::int32_t>(cp));
        bytes.present[byte] = byte;
        ++bytes.count;
      }
    }
    if (afterRange) afterRange();
  }
  return bytes;
}

std::u16string AnsiRangeList(const PresentBytes& bytes) {
  std::u16string list;
  for (int byte = 33; byte <= 255; ++byte) {
    const std::int32_t entry = bytes.present[byte];
    if (entry == 0) continue;
    // An entry above 1 is a byte to translate back, so 140 is listed as U+0152; an entry of 1
    // lists the code point equal to the index.
    const int cp = entry > 1 ? Cp1252ByteToUnicode(entry) : byte;
    list += static_cast<char16_t>(cp > 0 ? cp : byte);
    list += u' ';
  }
  return list;
}

// Empty text gives no parts at all, so HighestIndex is -1 and the loops do nothing. Otherwise
// there is one part more than separators: "A B " gives "A", "B" and "". The separator must not be
// empty, or the search would never advance.
std::vector<std::u16string> SplitText(std::u16string_view text, std::u16string_view separator) {
  std::vector<std::u16string> parts;
  if (text.empty()) return parts;
  std::size_t from = 0;
  for (;;) {
    const auto at = text.find(separator, from);
    if (at == std::u16string_view::npos) break;
    parts.emplace_back(text.substr(from, at - from));
    from = at + separator.size();
  }
  parts.emplace_back(text.substr(from));
  return parts;
}

Pieces SplitAtCarriageReturns(std::u16string_view text) { return Pieces{SplitText(text, u"\r")}; }

std::u16string AddCodeValuesVertical(const Pieces& pieces, const ValueOf& value, const AfterPiece& after) {
  StringConcat out;
  for (int i = 0; i < pieces.HighestIndex(); ++i) {
    AddValued(out, pieces.parts[i], value, u"\t", u"\r");
    Run(after);
  }
  return out.GetStr();
}

std::u16string RemoveCodeValuesVertical(const Pieces& pieces, const AfterPiece& after) {
  StringConcat out;
  for (int i = 0; i < pieces.HighestIndex(); ++i) {
    out.Add(FirstChar(pieces.parts[i]));
    out.Add(u"\r");
    Run(after);
  }
  return out.GetStr();
}

Pieces SplitForVertical(std::u16string_view text) {
  if (HasTabPair(text)) return SplitValuesLine(text);
  return Pieces{SplitText(text, u" ")};
}

std::u16string LayoutCharsVertical(const Pieces& pieces, bool showValues, const AfterPiece& after) {
  StringConcat out;
  // The empty last piece is joined in as well, which gives the column its closing carriage return:
  // "A B " becomes "A\rB\r". The after callback does not run on this path.
  if (!showValues) {
    for (std::size_t i = 0; i < pieces.parts.size(); ++i) {
      if (i > 0) out.Add(u"\r");
      out.Add(pieces.parts[i]);
    }
    return out.GetStr();
  }
  for (int i = 0; i < pieces.HighestIndex(); ++i) {
    std::u16string item = pieces.parts[i];
    // No value is worked out here: the pieces must already carry theirs, and "A 65" only changes
    // its blank to a TAB.
    Replace(item, u' ', kTab);
    out.Add(item);
    out.Add(u"\r");
    Run(after);
  }
  return out.GetStr();
}

Pieces SplitForInline(std::u16string_view text) {
  if (HasTabPair(text)) return SplitValuesLine(text);
  const auto firstCr = text.find(kCr);
  // In a values column the first item is at most a character, a TAB and five digits, so its
  // carriage return is at index 7 or earlier.
  if (firstCr != std::u16string_view::npos && firstCr < 9) return Pieces{SplitText(text, u"\r"), true};
  return Pieces{SplitText(text, u" ")};
}

std::u16string LayoutCharsInline(const Pieces& pieces, bool showValues, const ValueOf& value, const AfterPiece& after) {
  StringConcat out;
  for (int i = 0; i < pieces.HighestIndex(); ++i) {
    const std::u16string& piece = pieces.parts[i];
    if (!showValues) {
      out.Add(FirstChar(piece));
      // Values, if the pieces have them, are dropped here, so this branch serves both column
      // layouts and the values line.
      out.Add(u" ");
    } else if (pieces.lines) {
      // Pieces cut from a column keep the values they hold and only change the TAB to a blank;
      // pieces of a plain line get theirs computed below.
      std::u16string item = piece;
      Replace(item, kTab, u' ');
      out.Add(item);
      out.Add(u"\t\t");
    } else {
      AddValued(out, piece, value, u" ", u"\t\t");
    }
    Run(after);
  }
  return out.GetStr();
}

int NextFontSize(std::u16string_view sizeText, int index) {
  while (!sizeText.empty() && sizeText.front() == u' ') sizeText.remove_prefix(1);
  // At most four digits are read: no font size is longer.
  const int current =
      static_cast<int>(ReadLeadingDecimal(sizeText.substr(0, 4), DecimalSign::kNone, 4).value.value_or(0));
  if (current == 0) return kDefaultFontSize;
  // Relies on the steps being in ascending order. From 12, index 1 gives 14 and another index
  // gives 11; 72 has no larger step and stays, as does a number like 13 that matches none.
  for (std::size_t p = 0; p < kFontSizeSteps.size(); ++p) {
    if (kFontSizeSteps[p] != current) continue;
    if (index == 1) return p + 1 < kFontSizeSteps.size() ? kFontSizeSteps[p + 1] : current;
    return p > 0 ? kFontSizeSteps[p - 1] : current;
  }
  return current;
}

CaretDescription DescribeCaret(std::u16string_view text, int caret, bool ansiMode) {
  const int length = static_cast<int>(text.size());
  caret = std::clamp(caret, 0, length);
  // The character before the caret is described, or the first one when the caret is at the start.
  // Only empty text leaves this index out of range, and valueAt then gives 0.
  int at = caret >= 1 ? caret - 1 : 0;
  auto valueAt = [&](int i) {
    if (i >= length) return 0;
    return ansiMode ? AnsiValue(text[i]) : Utf16Value(text[i]);
  };
  int c = valueAt(at);
  // A separator says little, so the character after it is taken if there is one: in "A B " with
  // the caret at 2, that is B.
  if ((c == 13 || c == 32 || c == 9) && caret < length) {
    at = caret;
    c = valueAt(at);
  }
  const std::u16string examined = at < length ? std::u16string(1, text[at]) : std::u16string();

  std::u16string shown = examined;    // in the parentheses
  std::u16string bracket = examined;  // in the brackets
  std::u16string out;
  if (!ansiMode) {
    const int byte = UnicodeToCp1252Byte(c);
    if (byte >= 1) {
      out =
          ui::NumberText(c) + u" (" + shown + u")\rU+" + Hex(c) + u"\r" + ui::NumberText(byte) + u" [" + bracket + u"]";
    } else {
      out = ui::NumberText(c) + u" (" + shown + u") [" + bracket + u"]\rU+" + Hex(c);
    }
  } else {
    if (c == u'?') {
      // The code page answers "?" for what it cannot hold: show the UTF-16 value
      // of the character after the caret instead.
      const int next = caret < length ? caret : at;
      // At the end of the text nothing follows the caret, so the examined character's own UTF-16
      // value is shown.
      if (next < length) {
        c = Utf16Value(text[next]);
        shown = std::u16string(1, text[next]);
      }
      bracket = std::u16string(1, c <= 0xFF ? AnsiChar(c) : u'?');
    } else {
      shown = bracket = at < length ? std::u16string(1, AnsiChar(c)) : std::u16string();
    }
    out = ui::NumberText(c) + u" (" + shown + u") [" + bracket + u"]\rU+" + Hex(c);
    // Bytes with a special character get a further line with its code point: 128 adds /8364\.
    const int special = Cp1252ByteToUnicode(c);
    if (special > 0) out += u"\r/" + ui::NumberText(special) + u"\\";
  }
  CaretDescription description;
  description.text = out;
  // Only the number stands before the first parenthesis, so this search cannot hit the described
  // character itself.
  const auto open = out.find(u'(');
  const auto close = out.find(u')', open);
  description.charStart = static_cast<int>(open + 1);
  description.charLength = static_cast<int>(close - open - 1);
  return description;
}

}  // namespace kovira::fonttools
