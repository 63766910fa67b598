/*
 * Supplies the coverage source used when no service is installed, and shortens face names for font
 * requests.
 */
#include "fonttools/font_coverage.h"

namespace kovira {
namespace {

class NoCoverage final : public fonttools::FontCoverageSource {
 public:
  std::vector<forms::EnumeratedFont> EnumerateStyles(ui::WindowHandle, std::u16string_view) override { return {}; }
  std::optional<fonttools::GlyphCoverage> UnicodeRanges(std::u16string_view) override { return std::nullopt; }
};

}  // namespace

fonttools::FontCoverageSource& ServiceDefault<fonttools::FontCoverageSource>::Get() {
  static NoCoverage none;
  return none;
}

namespace fonttools {

// A Win32 LOGFONT face name holds 32 units including the closing null; shorter names pass
// unchanged.
std::u16string FontRequestName(std::u16string_view name) { return std::u16string(name.substr(0, 31)); }

}  // namespace fonttools
}  // namespace kovira
