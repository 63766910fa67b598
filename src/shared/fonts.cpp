#include "shared/fonts.h"

#include "shared/error_report.h"
#include "shared/text_util.h"

namespace kovira {
namespace {

class NoFonts final : public FontService {
 public:
  std::u16string ResolvedFaceName(std::u16string_view) override { return {}; }
};

}  // namespace

FontService& ServiceDefault<FontService>::Get() {
  static NoFonts none;
  return none;
}

bool IsValidFontName(std::u16string_view name) {
  if (name.empty()) return false;
  try {
    return EqualsIgnoringAsciiCase(Service<FontService>::Get().ResolvedFaceName(name), name);
  } catch (...) {
    ShowErrorReport(u"b-Ivf", {5, u"Kovira++", u"The font could not be created: " + std::u16string(name)});
    return false;
  }
}

}  // namespace kovira
