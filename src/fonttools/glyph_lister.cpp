/*
 * Writes and reads the command line that hands a face name to the glyph lister, and formats the
 * lister's answer. Both directions use the same name check and the same two tokens, so a line
 * written by GlyphListerParameters is read back to the same name. A refused name gives nullopt on
 * either side.
 */
#include "fonttools/glyph_lister.h"

#include <algorithm>
#include <cstdint>

#include "shared/data_folders.h"

namespace kovira::fonttools {

namespace {

bool IsSafeFaceName(std::u16string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    if (c < 0x20 || c == 0x7F || c == u'"' || c == u'\\') return false;
    // A high surrogate must be followed by a low one, and the pair is stepped over together.
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= name.size() || name[i + 1] < 0xDC00 || name[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::u16string GlyphListerFolder() { return GetDataFolder(u"kuvoyel") + u"execs\\Mirlan\\"; }

std::optional<std::u16string> GlyphListerParameters(std::u16string_view faceName) {
  if (!IsSafeFaceName(faceName)) return std::nullopt;
  std::u16string parameters(kGlyphListerLeadToken);
  parameters += u" \"";
  parameters += faceName;
  parameters += u"\" ";
  parameters += kGlyphListerTrailToken;
  return parameters;
}

std::optional<std::u16string> FaceNameFromListerCommandLine(std::u16string_view commandLine) {
  // The program's own path comes first, quoted or up to the first blank.
  std::size_t at = 0;
  if (!commandLine.empty() && commandLine.front() == u'"') {
    at = commandLine.find(u'"', 1);
    if (at == std::u16string_view::npos) return std::nullopt;
    ++at;
  } else {
    // Without a blank, find gives npos; min turns it into the length, so the rest is empty.
    at = std::min(commandLine.find(u' '), commandLine.size());
  }
  std::u16string_view rest = commandLine.substr(at);
  while (!rest.empty() && rest.front() == u' ') rest.remove_prefix(1);
  while (!rest.empty() && rest.back() == u' ') rest.remove_suffix(1);
  const std::u16string lead = std::u16string(kGlyphListerLeadToken) + u" \"";
  const std::u16string trail = u"\" " + std::u16string(kGlyphListerTrailToken);
  // The length test keeps lead and trail from sharing one quote, as in /kvtv-font " /kvtv-end,
  // where the subtraction below would wrap around.
  if (rest.size() < lead.size() + trail.size() || !rest.starts_with(lead) || !rest.ends_with(trail)) {
    return std::nullopt;
  }
  const std::u16string_view name = rest.substr(lead.size(), rest.size() - lead.size() - trail.size());
  if (!IsSafeFaceName(name)) return std::nullopt;
  return std::u16string(name);
}

std::string GlyphListAnswerText(const std::vector<char32_t>& points) {
  std::string text;
  // Room for six digits and LF each; 1114111 has seven, and the string then grows.
  text.reserve(points.size() * 7);
  for (const char32_t point : points) {
    text += std::to_string(static_cast<std::uint32_t>(point));
    text += '\n';
  }
  return text;
}

}  // namespace kovira::fonttools
