#pragma once
// The characters a font maps beyond the Basic Multilingual Plane, read from its
// "cmap" table (as GetFontData returns it). Every offset and count is checked
// against the table, so a broken table gives what could be read and never a bad read.
#include <cstdint>
#include <vector>

namespace kovira::fonttools {

// The code points U+10000..U+10FFFF that the table maps to a glyph other than 0, in
// increasing order, each once. Read from the Unicode full-repertoire subtables
// (format 12 or 13: platform 3 encoding 10, or platform 0 encoding 4 or 6); a font
// without one has no characters beyond the BMP.
std::vector<char32_t> SupplementaryCodePoints(const std::vector<std::uint8_t>& cmap);

}  // namespace kovira::fonttools
