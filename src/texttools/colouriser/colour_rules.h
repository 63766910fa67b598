#pragma once
// Sanskrit letters in Tamil text: a Sanskrit consonant is written as one of six
// Tamil consonants followed, directly or after one vowel sign, by a number marker
// 1 to 4 (a plain, subscript or superscript digit). These rules build the word
// processor's wildcard patterns that find such letters and decide how each found
// letter is formatted; they touch no document.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovira::texttools {

// In the order they stand in the patterns.
inline constexpr std::array<char16_t, 6> kMarkedConsonants = {u'\u0B95', u'\u0B9A', u'\u0B9F',
                                                              u'\u0BA4', u'\u0BAA', u'\u0B9C'};
inline constexpr char16_t kVowelSignFirst = u'\u0BBE';
inline constexpr char16_t kVowelSignLast = u'\u0BCD';  // the virama

// The marker 1..4 a character stands for, or nothing.
std::optional<int> MarkerNumber(char16_t c);
bool IsMarker(char16_t c);

// Colours in the word processor's form red + 256 x green + 65536 x blue, one per
// marker; marker 1's entry is never applied by the main rules.
struct ColourTable {
  std::array<std::int32_t, 4> byMarker = {0, 192, 16711680, 8421376};
  std::int32_t ForMarker(int marker) const { return byMarker.at(static_cast<std::size_t>(marker - 1)); }
};

// A number read the way a leading-number parser reads it: leading blanks skipped,
// reading stops at the first character that cannot continue the number; no number
// gives 0.
double LeadingNumber(std::u16string_view text);
// To the nearest whole number, halves to the even neighbour.
std::int64_t RoundHalfEven(double value);
// "r,g,b" as a colour value (missing pieces count 0).
std::int32_t ColourFromRgbText(std::u16string_view text);
// Colours 2, 3 and 4 replaced from three "r,g,b" texts.
ColourTable ColourTableFrom(const std::array<std::u16string, 3>& rgbTexts);

// The wildcard patterns. Pass 1 takes one vowel sign between consonant and marker,
// pass 2 none.
std::u16string MainPattern(int pass);
// extendedItems: the extended-characters list; its last item is the switch, the
// items before it are the extra characters (one or more between vowel sign or
// consonant and marker).
std::u16string ExtendedPattern(int pass, const std::vector<std::u16string>& extendedItems);
// The extended run happens only when the list's last item is exactly "1".
bool ExtendedRunSwitchedOn(const std::vector<std::u16string>& extendedItems);

// User requirement: 0 "User Requirement 1", 1 "User Requirement 2".
enum class BoldKind { None, Plain, ComplexScript };
struct LetterFormat {
  BoldKind bold = BoldKind::None;
  std::optional<std::int32_t> colour;
  bool operator==(const LetterFormat&) const = default;
};
// The formatting of a whole main-run match (consonant, vowel sign if any, marker).
LetterFormat MainRunFormat(std::u16string_view match, int requirement, const ColourTable& colours);
// The formatting of the first and the last character of an extended-run match; a
// marker 1 letter is made bold and keeps its colour, as in the main run.
LetterFormat ExtendedRunFormat(std::u16string_view match, const ColourTable& colours);

// The match without its marker: every occurrence of its last character removed.
std::u16string WithoutMarker(std::u16string_view match);

// Whole percentage of the run: distance d from the range start to the end of the
// match just processed, over the range's length, half for each pass.
int ProgressFigure(std::int64_t distance, std::int64_t length, int pass);

// The 5-point steps at which the progress figure is shown.
class ProgressSteps {
 public:
  explicit ProgressSteps(int pass) : next_(pass == 1 ? 5 : 55) {}
  // The figure to show after a match, when it has reached the next step (which then
  // grows by 5, once per match).
  std::optional<int> Reached(int figure);
  int Next() const { return next_; }

 private:
  int next_;
};

}  // namespace kovira::texttools
