#pragma once
// The Win32 side of the font tools: the styles of a family (EnumFontFamiliesExW),
// a font's glyph ranges (GetFontUnicodeRanges).
#include <windows.h>

#include "fonttools/font_coverage.h"

namespace kovira::win32 {

class Win32FontCoverage final : public fonttools::FontCoverageSource {
 public:
  std::vector<forms::EnumeratedFont> EnumerateStyles(ui::WindowHandle dcWindow, std::u16string_view faceName) override;
  std::optional<fonttools::GlyphCoverage> UnicodeRanges(std::u16string_view faceName) override;
};

// Installs the services above.
void InstallFontServices();

}  // namespace kovira::win32
