// The tables read from font files and fonts: the "cmap" table's characters beyond
// the BMP (the glyph lister) and a font file's own names (the fonts inventory). No
// input may read outside its bytes; the characters come sorted, once each, in range.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fonttools/cmap_table.h"
#include "fonttools/font_file_names.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  const std::vector<char32_t> points = kovira::fonttools::SupplementaryCodePoints(bytes);
  for (std::size_t i = 0; i < points.size(); ++i) {
    KV_FUZZ_CHECK(points[i] >= 0x10000 && points[i] <= 0x10FFFF);
    KV_FUZZ_CHECK(i == 0 || points[i - 1] < points[i]);
  }
  (void)kovira::fonttools::ReadFontFileNames(bytes);
  return 0;
}
