#pragma once
// The road to the glyph lister, the separate program that lists a font's characters
// beyond the Basic Multilingual Plane: where it lies, how it is called and where it
// answers. The font name reaches its command line only quoted and checked.
#include <optional>
#include <string>
#include <string_view>

namespace kovira::fonttools {

inline constexpr std::u16string_view kGlyphListerExe = u"MirlanYrlKovira1.exe";
inline constexpr std::u16string_view kGlyphListAnswerFile = u"r1.txt";
// The answer file's content after a run: it then reads as "no characters".
inline constexpr std::u16string_view kGlyphListAnswerReset = u"\r\n\r\n";
// The fixed first and last words of the lister's command line.
inline constexpr std::u16string_view kGlyphListerLeadToken = u"/kvtv-font";
inline constexpr std::u16string_view kGlyphListerTrailToken = u"/kvtv-end";
inline constexpr int kGlyphListerWaitMs = 60000;

// The lister's folder: the common data folder's "execs\Mirlan\".
std::u16string GlyphListerFolder();

// The lister's parameters: the lead token, the face name in double quotes, the trail
// token. Nothing for a name that could break out of its quotes or is no face name:
// empty, longer than 64 characters, or holding a double quote, a backslash, a
// control character or an unpaired surrogate.
std::optional<std::u16string> GlyphListerParameters(std::u16string_view faceName);

}  // namespace kovira::fonttools
