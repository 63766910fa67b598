#pragma once
// The converter's lists of Tamil font names (in its data folder): the Unicode
// Tamil fonts it knows, and the beginnings of the names of each legacy
// encoding's fonts. The converter lists fonts by them, and the windows choose
// their Tamil interface face by them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kovira {

inline constexpr std::u16string_view kFontsConverterFolder = u"Tamil Fonts Converter";
inline constexpr std::u16string_view kUnicodeFontsFile = u"KoviraDazi-Unicode fonts.txt";
// One line an encoding, in the encodings file's order ("Unicode" first): the
// beginnings of its fonts' names, split by ", ".
inline constexpr std::u16string_view kPatternsFile = u"KoviraDazi-NonUniSearchPatterns.txt";

// The beginnings one line of the patterns file gives.
std::vector<std::u16string> PatternBeginnings(std::u16string_view line);
// True when the name begins with one of the beginnings, letter case ignored.
bool BeginsWithOneOf(std::u16string_view name, const std::vector<std::u16string>& beginnings);
// The beginnings of every legacy encoding's fonts: every line's but the first (Unicode's).
std::vector<std::u16string> LegacyFontBeginnings(const std::vector<std::u16string>& patternLines);

// What the Tamil interface face is chosen from.
struct TamilFontNames {
  std::vector<std::u16string> installed;         // the installed families, as the system lists them
  std::vector<std::u16string> unicodeFonts;      // the converter's Unicode Tamil fonts
  std::vector<std::u16string> legacyBeginnings;  // LegacyFontBeginnings
};
// The two lists as the converter's data folder holds them; a list whose file is
// missing is empty (nothing is reported: the interface draws without them).
TamilFontNames ReadTamilFontNames(std::vector<std::u16string> installed);

// Whether an installed face has glyphs for Tamil letters and signs, or for Latin letters.
using FaceTest = std::function<bool(const std::u16string& face)>;

// The face for the windows' Tamil texts: the one Windows ships for Tamil where it
// is installed (Nirmala UI, Latha, Vijaya); else the first of the converter's
// Unicode Tamil fonts that is installed and draws Tamil; else the first installed
// family that does. With withLatin, a face that also draws Latin letters is
// preferred (for texts that mix them). A face that a legacy encoding's beginnings
// match is never taken, whatever glyphs it has: legacy fonts renamed to hold
// Unicode Tamil too draw their own shapes. Empty when no face qualifies.
std::u16string ChooseTamilInterfaceFace(const TamilFontNames& fonts, bool withLatin, const FaceTest& drawsTamil,
                                        const FaceTest& drawsLatin);

}  // namespace kovira
