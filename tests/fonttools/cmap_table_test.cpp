// The characters beyond the BMP that a font's "cmap" table maps.
#include "fonttools/cmap_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kovira::fonttools {
namespace {

struct Group {
  std::uint32_t first, last, glyph;
};
struct Subtable {
  std::uint16_t platform, encoding, format;
  std::vector<Group> groups;
};

void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v >> 8));
  b.push_back(static_cast<std::uint8_t>(v));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  Put16(b, v >> 16);
  Put16(b, v & 0xFFFF);
}

// A cmap table with these subtables (format 12 or 13 groups; any other format gets
// an empty body of that format).
std::vector<std::uint8_t> Cmap(const std::vector<Subtable>& subtables) {
  std::vector<std::uint8_t> bodies;
  std::vector<std::uint32_t> offsets;
  const std::uint32_t header = 4 + 8 * static_cast<std::uint32_t>(subtables.size());
  for (const Subtable& s : subtables) {
    offsets.push_back(header + static_cast<std::uint32_t>(bodies.size()));
    Put16(bodies, s.format);
    Put16(bodies, 0);
    Put32(bodies, 16 + 12 * static_cast<std::uint32_t>(s.groups.size()));
    Put32(bodies, 0);
    Put32(bodies, static_cast<std::uint32_t>(s.groups.size()));
    for (const Group& g : s.groups) {
      Put32(bodies, g.first);
      Put32(bodies, g.last);
      Put32(bodies, g.glyph);
    }
  }
  std::vector<std::uint8_t> table;
  Put16(table, 0);
  Put16(table, static_cast<std::uint32_t>(subtables.size()));
  for (std::size_t i = 0; i < subtables.size(); ++i) {
    Put16(table, subtables[i].platform);
    Put16(table, subtables[i].encoding);
    Put32(table, offsets[i]);
  }
  table.insert(table.end(), bodies.begin(), bodies.end());
  return table;
}

using Points = std::vector<char32_t>;

TEST(CmapTable, FullRepertoireGroupsGiveTheirSupplementaryCodePoints) {
  // BMP part of a group left out; a second group overlapping the first adds nothing twice.
  const auto cmap =
      Cmap({{3, 10, 12, {{0x41, 0x42, 5}, {0xFFFF, 0x10001, 7}, {0x1F600, 0x1F602, 9}, {0x1F601, 0x1F603, 20}}}});
  EXPECT_EQ(SupplementaryCodePoints(cmap), (Points{0x10000, 0x10001, 0x1F600, 0x1F601, 0x1F602, 0x1F603}));
}

TEST(CmapTable, GlyphZeroIsNoCharacter) {
  // Format 12: only the code point whose glyph number comes out as 0; format 13: the whole group.
  EXPECT_EQ(SupplementaryCodePoints(Cmap({{3, 10, 12, {{0x10000, 0x10002, 0}}}})), (Points{0x10001, 0x10002}));
  EXPECT_EQ(SupplementaryCodePoints(Cmap({{0, 4, 13, {{0x10000, 0x10002, 0}, {0x20000, 0x20001, 3}}}})),
            (Points{0x20000, 0x20001}));
}

TEST(CmapTable, OnlyUnicodeFullRepertoireSubtablesCount) {
  // Windows BMP (3, 1) and symbol (3, 0) records and format 4 bodies have no characters beyond the BMP.
  EXPECT_TRUE(SupplementaryCodePoints(Cmap({{3, 1, 12, {{0x10000, 0x10005, 1}}}, {3, 0, 12, {{0x10000, 0x10005, 1}}}}))
                  .empty());
  EXPECT_TRUE(SupplementaryCodePoints(Cmap({{3, 10, 4, {{0x10000, 0x10005, 1}}}})).empty());
  EXPECT_EQ(SupplementaryCodePoints(Cmap({{0, 6, 12, {{0x10400, 0x10400, 1}}}, {3, 10, 12, {{0x10400, 0x10401, 1}}}})),
            (Points{0x10400, 0x10401}));
}

TEST(CmapTable, NothingBeyondTheLastCodePoint) {
  EXPECT_EQ(SupplementaryCodePoints(Cmap({{3, 10, 12, {{0x10FFFE, 0xFFFFFFFF, 1}, {0x200000, 0x200001, 1}}}})),
            (Points{0x10FFFE, 0x10FFFF}));
}

TEST(CmapTable, BrokenTablesGiveWhatCanBeReadAndNoBadRead) {
  const auto whole = Cmap({{3, 10, 12, {{0x10000, 0x10000, 1}, {0x10010, 0x10010, 1}}}});
  for (std::size_t size = 0; size < whole.size(); ++size) {
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    const Points got = SupplementaryCodePoints(cut);
    EXPECT_LE(got.size(), 1u) << size;  // the second group needs the whole table
  }
  EXPECT_EQ(SupplementaryCodePoints(whole), (Points{0x10000, 0x10010}));
  // A record that points outside the table, and a group count far beyond the table.
  auto lying = whole;
  lying[8 + 3] = 0xF0;  // the subtable offset's low byte
  EXPECT_TRUE(SupplementaryCodePoints(lying).empty());
  auto counted = whole;
  counted[12 + 12] = 0xFF;  // the group count's high byte
  EXPECT_EQ(SupplementaryCodePoints(counted), (Points{0x10000, 0x10010}));
}

TEST(CmapTable, ManyWideGroupsCostNoMoreThanEveryCodePointOnce) {
  std::vector<Group> groups(2000, Group{0x10000, 0x10FFFF, 1});
  const Points got = SupplementaryCodePoints(Cmap({{3, 10, 13, groups}}));
  ASSERT_EQ(got.size(), 0x100000u);
  EXPECT_EQ(got.front(), 0x10000u);
  EXPECT_EQ(got.back(), 0x10FFFFu);
}

}  // namespace
}  // namespace kovira::fonttools
