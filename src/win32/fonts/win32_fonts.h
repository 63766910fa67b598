#pragma once
// The Win32 side of the font tools: the styles of a family (EnumFontFamiliesExW),
// a font's glyph ranges (GetFontUnicodeRanges) and the wait pointer.
#include <windows.h>

#include "fonttools/font_coverage.h"

namespace kovira::win32 {

class Win32FontCoverage final : public fonttools::FontCoverageSource {
 public:
  std::vector<forms::EnumeratedFont> EnumerateStyles(ui::WindowHandle dcWindow, std::u16string_view faceName) override;
  std::optional<fonttools::GlyphCoverage> UnicodeRanges(std::u16string_view faceName) override;
};

class Win32ToolDesktop final : public fonttools::ToolDesktop {
 public:
  void SetWaitPointer(bool waiting) override;

 private:
  int waiting_ = 0;
};

// Installs the services above.
void InstallFontServices();

}  // namespace kovira::win32
