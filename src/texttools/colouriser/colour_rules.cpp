/*
 * Turns the marker scheme into search patterns, and each match found with them into a format, a
 * text without its marker and a progress figure. The last character of a match drives the
 * formatting: MarkerNumber maps it to 1 to 4, and the format functions choose bold and colour from
 * that number. The functions keep nothing between calls; only ProgressSteps does, so each pass
 * needs its own object.
 */
#include "texttools/colouriser/colour_rules.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "shared/text_util.h"

namespace kovira::texttools {
namespace {

struct MarkerChars {
  char16_t subscript, superscript, plain;
};
// MarkerNumber returns the row index plus one, so the order of the rows is the numbering.
constexpr std::array<MarkerChars, 4> kMarkers = {{
    {u'\u2081', u'\u00B9', u'1'},
    {u'\u2082', u'\u00B2', u'2'},
    {u'\u2083', u'\u00B3', u'3'},
    {u'\u2084', u'\u2074', u'4'},
}};

std::u16string ConsonantSet() {
  return u"[" + std::u16string(kMarkedConsonants.begin(), kMarkedConsonants.end()) + u"]{1}";
}
std::u16string VowelSignSet() { return std::u16string(u"[") + kVowelSignFirst + u"-" + kVowelSignLast + u"]{1}"; }
std::u16string MarkerSet() {
  // The subscripts are consecutive code points and fit a range; superscripts 1 to 3 lie apart from
  // superscript 4, so each is listed.
  return u"[\u2081-\u2084\u00B9\u00B2\u00B3\u2074"
         u"1-4]{1}";
}

std::u16string ExtraCharacterSet(const std::vector<std::u16string>& items) {
  std::u16string set = u"[";
  // Stops before the last item, the switch; written as i + 1 so that an empty list cannot
  // underflow.
  for (std::size_t i = 0; i + 1 < items.size(); ++i) set += items[i];
  return set + u"]{1,}";
}

std::optional<int> MarkerOfLast(std::u16string_view match) {
  if (match.empty()) return std::nullopt;
  return MarkerNumber(match.back());
}

}  // namespace

std::optional<int> MarkerNumber(char16_t c) {
  for (std::size_t i = 0; i < kMarkers.size(); ++i) {
    const MarkerChars& m = kMarkers[i];
    if (c == m.subscript || c == m.superscript || c == m.plain) return static_cast<int>(i) + 1;
  }
  return std::nullopt;
}

bool IsMarker(char16_t c) { return MarkerNumber(c).has_value(); }

double LeadingNumber(std::u16string_view text) {
  // A text of blanks alone gives npos; the minimum turns it into the length, so substr yields an
  // empty text instead of throwing.
  const std::size_t start = std::min(text.find_first_not_of(u" \t"), text.size());
  return ReadLeadingDecimalFraction(text.substr(start)).value.value_or(0.0);
}

std::int64_t RoundHalfEven(double value) { return static_cast<std::int64_t>(std::nearbyint(value)); }

std::int32_t ColourFromRgbText(std::u16string_view text) {
  std::array<std::int64_t, 3> rgb{};
  std::size_t start = 0;
  // A start equal to the length is still allowed: after "1,2," the third piece is empty and reads
  // as 0.
  for (std::size_t i = 0; i < rgb.size() && start <= text.size(); ++i) {
    const std::size_t comma = text.find(u',', start);
    rgb[i] =
        RoundHalfEven(LeadingNumber(text.substr(start, comma == std::u16string_view::npos ? comma : comma - start)));
    if (comma == std::u16string_view::npos) break;
    start = comma + 1;
  }
  // Red is the lowest byte: "0,0,255" gives 65536 x 255 = 16711680, and "0,128,128" gives 32768 +
  // 8388608 = 8421376.
  return static_cast<std::int32_t>(rgb[0] + 256 * rgb[1] + 65536 * rgb[2]);
}

ColourTable ColourTableFrom(const std::array<std::u16string, 3>& rgbTexts) {
  ColourTable table;
  // The first text goes to entry 1, which is marker 2; entry 0 keeps its default.
  for (std::size_t i = 0; i < rgbTexts.size(); ++i) table.byMarker[i + 1] = ColourFromRgbText(rgbTexts[i]);
  return table;
}

std::u16string MainPattern(int pass) {
  return ConsonantSet() + (pass == 1 ? VowelSignSet() : std::u16string()) + MarkerSet();
}

std::u16string ExtendedPattern(int pass, const std::vector<std::u16string>& extendedItems) {
  return ConsonantSet() + (pass == 1 ? VowelSignSet() : std::u16string()) + ExtraCharacterSet(extendedItems) +
         MarkerSet();
}

bool ExtendedRunSwitchedOn(const std::vector<std::u16string>& extendedItems) {
  return !extendedItems.empty() && extendedItems.back() == u"1";
}

LetterFormat MainRunFormat(std::u16string_view match, int requirement, const ColourTable& colours) {
  const std::optional<int> marker = MarkerOfLast(match);
  if (match.empty() || !marker) return {};
  const char16_t consonant = match.front();
  auto boldWithColour = [&] {
    LetterFormat f{BoldKind::Plain, std::nullopt};
    // Marker 1 sets no colour, so the letter keeps the one it has in the document.
    if (*marker >= 2) f.colour = colours.ForMarker(*marker);
    return f;
  };
  switch (consonant) {
    case u'\u0B9A':  // ச: only its marker 2 letter
      if (*marker != 2) return {};
      if (requirement == 0) return {BoldKind::ComplexScript, std::nullopt};
      return {BoldKind::Plain, colours.ForMarker(2)};
    case u'\u0B9C':  // ஜ: only under User Requirement 2
      if (requirement == 0) return {};
      return boldWithColour();
    case u'\u0B95':
    case u'\u0B9F':
    case u'\u0BA4':
    case u'\u0BAA':
      return boldWithColour();
    default:
      return {};
  }
}

LetterFormat ExtendedRunFormat(std::u16string_view match, const ColourTable& colours) {
  const std::optional<int> marker = MarkerOfLast(match);
  if (!marker) return {};
  LetterFormat f{BoldKind::Plain, std::nullopt};
  if (*marker >= 2) f.colour = colours.ForMarker(*marker);
  return f;
}

std::u16string WithoutMarker(std::u16string_view match) {
  if (match.empty()) return {};
  const char16_t last = match.back();
  std::u16string out;
  for (char16_t c : match) {
    // In a main-run match only the marker itself goes; in an extended match an extra character
    // equal to the marker goes with it.
    if (c != last) out += c;
  }
  return out;
}

int ProgressFigure(std::int64_t distance, std::int64_t length, int pass) {
  // An empty range would divide by zero; it reports the figure its pass starts from.
  if (length <= 0) return pass == 1 ? 0 : 50;
  const double half = static_cast<double>(distance) / static_cast<double>(length) / 2.0 * 100.0;
  // A distance of 30 in a length of 200 is 7.5, shown as 7 in pass 1 and 57 in pass 2.
  return static_cast<int>(std::floor(pass == 1 ? half : half + 50.0));
}

std::optional<int> ProgressSteps::Reached(int figure) {
  if (figure < next_) return std::nullopt;
  // Moves on by one step even when the figure has jumped several: at step 5 a figure of 22 is
  // returned and the step becomes 10, so the next match at 22 is returned too.
  next_ += 5;
  return figure;
}

}  // namespace kovira::texttools
