#pragma once
// The road to the glyph lister, the separate program that lists a font's characters
// beyond the Basic Multilingual Plane: where it lies, how it is called and where it
// answers. The font name reaches its command line only quoted and checked.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The lister's side: the face name in its whole command line (the program, then the
// parameters as GlyphListerParameters writes them); nothing for any other command line.
std::optional<std::u16string> FaceNameFromListerCommandLine(std::u16string_view commandLine);

// The answer file's bytes: each code point in decimal, followed by LF.
std::string GlyphListAnswerText(const std::vector<char32_t>& points);

}  // namespace kovira::fonttools
