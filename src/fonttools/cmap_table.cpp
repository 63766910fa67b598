#include "fonttools/cmap_table.h"

#include <algorithm>
#include <utility>

#include "fonttools/font_bytes.h"

namespace kovira::fonttools {

namespace {

constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr std::size_t kGroupSize = 12;

bool IsFullRepertoireRecord(std::uint16_t platform, std::uint16_t encoding) {
  return (platform == 3 && encoding == 10) || (platform == 0 && (encoding == 4 || encoding == 6));
}

using Span = std::pair<char32_t, char32_t>;  // first and last code point

// Format 12 (each code point its own glyph, counting up from the group's first) and
// format 13 (every code point of the group one glyph). Kept as spans: a broken table
// with many wide groups costs no more than one reaching every code point.
void AddGroups(const FontBytes& r, std::size_t at, std::vector<Span>& out) {
  if (!r.Has(at, 16)) return;
  const std::uint16_t format = r.U16(at);
  if (format != 12 && format != 13) return;
  const std::uint32_t length = r.U32(at + 4);
  const std::uint32_t groups = r.U32(at + 12);
  // The stated length and count may lie: only groups inside both the table and the
  // subtable's own length are read.
  const std::size_t end = r.Has(at, length) ? at + length : r.Size();
  const std::size_t room = end > at + 16 ? (end - at - 16) / kGroupSize : 0;
  const std::size_t count = std::min<std::size_t>(groups, room);
  for (std::size_t g = 0; g < count; ++g) {
    const std::size_t group = at + 16 + g * kGroupSize;
    const std::uint32_t start = r.U32(group);
    const char32_t first = std::max<char32_t>(start, kFirstSupplementary);
    const char32_t last = std::min<char32_t>(r.U32(group + 4), kLastCodePoint);
    const std::uint32_t startGlyph = r.U32(group + 8);
    if (first > last) continue;
    if (format == 13) {
      if (startGlyph != 0) out.emplace_back(first, last);
      continue;
    }
    // The one code point of the group whose glyph number comes out as 0 (missing glyph).
    const char32_t missing = start + (0u - startGlyph);
    if (missing < first || missing > last) {
      out.emplace_back(first, last);
    } else {
      if (missing > first) out.emplace_back(first, missing - 1);
      if (missing < last) out.emplace_back(missing + 1, last);
    }
  }
}

}  // namespace

std::vector<char32_t> SupplementaryCodePoints(const std::vector<std::uint8_t>& cmap) {
  const FontBytes r(cmap);
  std::vector<Span> spans;
  if (r.Has(0, 4)) {
    const std::uint16_t tables = r.U16(2);
    for (std::size_t i = 0; i < tables && r.Has(4 + i * 8, 8); ++i) {
      const std::size_t record = 4 + i * 8;
      if (IsFullRepertoireRecord(r.U16(record), r.U16(record + 2))) AddGroups(r, r.U32(record + 4), spans);
    }
  }
  std::sort(spans.begin(), spans.end());
  std::vector<char32_t> points;
  char32_t next = kFirstSupplementary;  // the first code point not yet listed
  for (const auto& [first, last] : spans) {
    for (char32_t c = std::max(first, next); c <= last; ++c) points.push_back(c);
    next = std::max<char32_t>(next, last + 1);
  }
  return points;
}

}  // namespace kovira::fonttools
