#pragma once
// What the font tools ask of the system beyond the family list of FontFamiliesHolder:
// the styles of one family and the Unicode ranges a font has glyphs for (the wait
// pointer of a long operation is the desktop's: ui/desktop.h).
// The Win32 layer installs the real services; tests install fakes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/font_families.h"
#include "shared/service.h"
#include "ui/ui_types.h"

namespace kovira::fonttools {

// One run of consecutive code points a font has glyphs for (GetFontUnicodeRanges).
struct GlyphRange {
  std::uint16_t low = 0;
  std::uint16_t count = 0;
};
struct GlyphCoverage {
  std::uint32_t glyphsSupported = 0;
  std::vector<GlyphRange> ranges;  // in the order the system gives them
};

class FontCoverageSource {
 public:
  virtual ~FontCoverageSource() = default;
  // Every style of the family with that face name, once per character set,
  // enumerated on the window's device context.
  virtual std::vector<forms::EnumeratedFont> EnumerateStyles(ui::WindowHandle dcWindow,
                                                             std::u16string_view faceName) = 0;
  // The glyph ranges of the font of that face name (default character set);
  // nothing when the system answers 0.
  virtual std::optional<GlyphCoverage> UnicodeRanges(std::u16string_view faceName) = 0;
};

// A face name as a font request or the coverage table takes it: at most 31 characters.
std::u16string FontRequestName(std::u16string_view name);

}  // namespace kovira::fonttools

namespace kovira {
// Without installed services no style, no range.
template <>
struct ServiceDefault<fonttools::FontCoverageSource> {
  static fonttools::FontCoverageSource& Get();
};
}  // namespace kovira
