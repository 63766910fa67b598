#include "fonttools/glyph_lister.h"

#include "shared/data_folders.h"

namespace kovira::fonttools {

namespace {

bool IsSafeFaceName(std::u16string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    if (c < 0x20 || c == 0x7F || c == u'"' || c == u'\\') return false;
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

}  // namespace kovira::fonttools
