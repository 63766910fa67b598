// The font styles and glyph ranges of the font tools, on Wine's fonts.
#include <windows.h>

#include <gtest/gtest.h>

#include "win32/fonts/win32_fonts.h"

namespace kovira::win32 {
namespace {

// Checks on real fonts that coverage and styles can be read by family name, and that an unknown
// family yields no styles. HasGlyph looks a code point up in the coverage, where each range runs
// from low up to but not including low + count: low 0x20 with count 95 ends at 0x7E.
bool HasGlyph(const fonttools::GlyphCoverage& coverage, std::uint32_t cp) {
  for (const auto& range : coverage.ranges) {
    if (cp >= range.low && cp < std::uint32_t{range.low} + range.count) return true;
  }
  return false;
}

TEST(Win32FontCoverage, TahomaHasLatinLettersAndItsStyles) {
  Win32FontCoverage fonts;
  const auto coverage = fonts.UnicodeRanges(u"Tahoma");
  ASSERT_TRUE(coverage);
  EXPECT_TRUE(HasGlyph(*coverage, u'A'));
  EXPECT_GT(coverage->glyphsSupported, 95u);
  const auto styles = fonts.EnumerateStyles(0, u"Tahoma");
  ASSERT_FALSE(styles.empty());
  for (const auto& style : styles) EXPECT_EQ(style.faceName, u"Tahoma");
}

TEST(Win32FontCoverage, AnUnknownFamilyHasNoStyles) {
  Win32FontCoverage fonts;
  EXPECT_TRUE(fonts.EnumerateStyles(0, u"No Such Font Kovira").empty());
}

}  // namespace
}  // namespace kovira::win32
