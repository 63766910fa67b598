#pragma once
// The installed font families as EnumFontFamiliesExW gives them, for the main
// window's hidden font list and the font tools alike.
#include <string_view>
#include <vector>

#include "forms/font_families.h"
#include "ui/ui_types.h"

namespace kovira::win32 {

// EnumFontFamiliesExW with DEFAULT_CHARSET and that face name (empty: every family,
// else every style of that family) on the window's device context.
std::vector<forms::EnumeratedFont> EnumerateFonts(ui::WindowHandle dcWindow, std::u16string_view faceName);

// Every family, on the window's device context.
class Win32FontFamilies final : public forms::FontFamilySource {
 public:
  std::vector<forms::EnumeratedFont> EnumerateFamilies(ui::WindowHandle dcWindow) override;
};

}  // namespace kovira::win32
