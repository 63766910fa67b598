// The tray's icon files as shipped, read from the files' own directories and pictures:
// each language indicator holds 32-bit pictures (colour and opacity) at 20, 24 and 32
// pixels and a 16-pixel one; the program's icon a 32-bit picture at each size. (The
// Windows test of the tray's platform checks that the system picks them for those sizes.)
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace kovira::shell {
namespace {

struct IconPicture {
  int width = 0;   // from the picture's own header
  int height = 0;  // the picture's alone, without its mask
  int bitsPerPixel = 0;
  int listedBitsPerPixel = 0;  // what the file's directory says
  bool whole = false;          // its colours and mask lie inside the file and fill its entry
  bool opaque = false;         // a 32-bit picture: every pixel's opacity is full
};

std::uint32_t Le(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes.at(at + static_cast<std::size_t>(i));
  return value;
}

// The pictures of an icon file by their width; empty when it is no icon file.
std::map<int, IconPicture> ReadIconFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  std::map<int, IconPicture> pictures;
  if (bytes.size() < 6 || Le(bytes, 0, 2) != 0 || Le(bytes, 2, 2) != 1) return pictures;
  const std::uint32_t count = Le(bytes, 4, 2);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t entry = 6 + 16 * i;
    const std::uint32_t size = Le(bytes, entry + 8, 4);
    const std::uint32_t offset = Le(bytes, entry + 12, 4);
    IconPicture picture;
    picture.listedBitsPerPixel = static_cast<int>(Le(bytes, entry + 6, 2));
    if (offset + 40 > bytes.size() || Le(bytes, offset, 4) != 40) continue;  // not a plain bitmap picture
    picture.width = static_cast<int>(Le(bytes, offset + 4, 4));
    picture.height = static_cast<int>(Le(bytes, offset + 8, 4)) / 2;
    picture.bitsPerPixel = static_cast<int>(Le(bytes, offset + 14, 2));
    const std::uint32_t paletteColours = picture.bitsPerPixel <= 8 ? 1u << picture.bitsPerPixel : 0;
    const auto rowBytes = [](int bits) { return static_cast<std::uint32_t>((bits + 31) / 32 * 4); };
    const std::uint32_t needed = 40 + 4 * paletteColours +
                                 rowBytes(picture.width * picture.bitsPerPixel) * picture.height +
                                 rowBytes(picture.width) * picture.height;
    picture.whole = needed == size && offset + size <= bytes.size();
    if (picture.whole && picture.bitsPerPixel == 32) {
      picture.opaque = true;
      const std::size_t pixels = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
      for (std::size_t p = 0; p < pixels; ++p) picture.opaque = picture.opaque && bytes[offset + 40 + 4 * p + 3] == 255;
    }
    pictures[picture.width] = picture;
  }
  return pictures;
}

TEST(TrayIconFiles, HoldThirtyTwoBitPicturesForTheScaledSmallIconSizes) {
  for (const char* name : {"tam_global", "tam_single", "ol_global", "ol_single", "indic_global", "indic_single"}) {
    SCOPED_TRACE(name);
    const auto pictures = ReadIconFile(std::string(KOVIRA_SOURCE_DIR) + "/resources/tray/" + name + ".ico");
    ASSERT_EQ(pictures.count(16), 1u);
    EXPECT_TRUE(pictures.at(16).whole);
    for (const int size : {20, 24, 32}) {
      SCOPED_TRACE(size);
      ASSERT_EQ(pictures.count(size), 1u);
      const IconPicture& picture = pictures.at(size);
      EXPECT_EQ(picture.height, size);
      EXPECT_EQ(picture.bitsPerPixel, 32);
      EXPECT_EQ(picture.listedBitsPerPixel, 32);
      EXPECT_TRUE(picture.whole);
      EXPECT_TRUE(picture.opaque) << "the square picture is drawn whole, as the 16-pixel one is";
    }
  }
}

// The program's own icon, the tray's main icon too, has rounded corners (so it is not
// opaque), and carries a picture of its own for each small-icon size.
TEST(TrayIconFiles, ProgramIconHoldsAThirtyTwoBitPictureForEachSmallIconSize) {
  const auto pictures = ReadIconFile(std::string(KOVIRA_SOURCE_DIR) + "/resources/kovira.ico");
  for (const int size : {16, 20, 24, 32}) {
    SCOPED_TRACE(size);
    ASSERT_EQ(pictures.count(size), 1u);
    EXPECT_EQ(pictures.at(size).height, size);
    EXPECT_EQ(pictures.at(size).bitsPerPixel, 32);
    EXPECT_TRUE(pictures.at(size).whole);
  }
}

}  // namespace
}  // namespace kovira::shell
