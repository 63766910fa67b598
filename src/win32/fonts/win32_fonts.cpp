/*
 * Finds which characters a font covers by selecting it into a screen device context and reading
 * its GLYPHSET. EnumerateStyles passes straight on to EnumerateFonts, while UnicodeRanges builds a
 * font from the face name and converts the record. InstallFontServices installs one static object
 * that answers both.
 */
#include "win32/fonts/win32_fonts.h"

#include <cstring>
#include <vector>

#include "win32/shared/services.h"
#include "win32/shared/font_families.h"
#include "win32/ui/win32_ui.h"

namespace kovira::win32 {

namespace {

LOGFONTW RequestFor(std::u16string_view faceName) {
  LOGFONTW request{};
  request.lfCharSet = DEFAULT_CHARSET;
  // Cuts the name to 31 units; the zeroed record supplies the terminator.
  faceName.substr(0, LF_FACESIZE - 1).copy(reinterpret_cast<char16_t*>(request.lfFaceName), LF_FACESIZE - 1);
  return request;
}

}  // namespace

std::vector<forms::EnumeratedFont> Win32FontCoverage::EnumerateStyles(ui::WindowHandle dcWindow,
                                                                      std::u16string_view faceName) {
  return EnumerateFonts(dcWindow, faceName);
}

std::optional<fonttools::GlyphCoverage> Win32FontCoverage::UnicodeRanges(std::u16string_view faceName) {
  const LOGFONTW request = RequestFor(faceName);
  FontHandle font(CreateFontIndirectW(&request));
  ScreenDc dc;
  if (!font.get() || !dc.get()) return std::nullopt;
  const HGDIOBJ previous = SelectObject(dc.get(), font.get());
  std::optional<fonttools::GlyphCoverage> coverage;
  const DWORD size = GetFontUnicodeRanges(dc.get(), nullptr);
  if (size >= sizeof(GLYPHSET)) {
    // Aligned storage for the record and its ranges.
    std::vector<std::uint32_t> buffer((size + sizeof(std::uint32_t) - 1) / sizeof(std::uint32_t));
    auto* glyphs = reinterpret_cast<GLYPHSET*>(buffer.data());
    if (GetFontUnicodeRanges(dc.get(), glyphs) != 0) {
      // The ranges the buffer has room for: 28 bytes, less the 16 before ranges, over 4 for each
      // WCRANGE, gives 3, and a larger cRanges is cut to that.
      const DWORD fit = static_cast<DWORD>((size - offsetof(GLYPHSET, ranges)) / sizeof(WCRANGE));
      const DWORD count = std::min(glyphs->cRanges, fit);
      coverage.emplace();
      coverage->glyphsSupported = glyphs->cGlyphsSupported;
      for (DWORD i = 0; i < count; ++i) {
        coverage->ranges.push_back({static_cast<std::uint16_t>(glyphs->ranges[i].wcLow), glyphs->ranges[i].cGlyphs});
      }
    }
  }
  // GDI does not delete a font that is still selected, so the previous one goes back before the
  // destructors run.
  SelectObject(dc.get(), previous);
  return coverage;
}

void InstallFontServices() {
  static Win32FontCoverage coverage;
  Service<fonttools::FontCoverageSource>::Install(&coverage);
}

}  // namespace kovira::win32
