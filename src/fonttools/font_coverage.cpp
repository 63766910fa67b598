#include "fonttools/font_coverage.h"

namespace kovira {
namespace {

class NoCoverage final : public fonttools::FontCoverageSource {
 public:
  std::vector<forms::EnumeratedFont> EnumerateStyles(ui::WindowHandle, std::u16string_view) override { return {}; }
  std::optional<fonttools::GlyphCoverage> UnicodeRanges(std::u16string_view) override { return std::nullopt; }
};

class NoDesktop final : public fonttools::ToolDesktop {
 public:
  void SetWaitPointer(bool) override {}
};

}  // namespace

fonttools::FontCoverageSource& ServiceDefault<fonttools::FontCoverageSource>::Get() {
  static NoCoverage none;
  return none;
}

fonttools::ToolDesktop& ServiceDefault<fonttools::ToolDesktop>::Get() {
  static NoDesktop none;
  return none;
}

namespace fonttools {

std::u16string FontRequestName(std::u16string_view name) { return std::u16string(name.substr(0, 31)); }

WaitPointer::WaitPointer() { Service<ToolDesktop>::Get().SetWaitPointer(true); }
WaitPointer::~WaitPointer() {
  try {
    Service<ToolDesktop>::Get().SetWaitPointer(false);
  } catch (...) {
  }
}

}  // namespace fonttools
}  // namespace kovira
