#pragma once
// The names a font file gives itself: its "name" table (TrueType, OpenType and the
// first font of a collection). Every offset and length is checked against the
// file, so a broken or truncated file gives nothing rather than a bad read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovira::fonttools {

struct FontFileNames {
  std::u16string family;            // typographic family (16), else family (1)
  std::u16string style;             // typographic subfamily (17), else subfamily (2)
  std::u16string fullName;          // full name (4)
  bool postScriptOutlines = false;  // "OTTO": OpenType with CFF outlines
};

std::optional<FontFileNames> ReadFontFileNames(const std::vector<std::uint8_t>& bytes);

// The bytes read first from a font file: a plain font's offset table, or a
// collection's header with the first font's offset.
inline constexpr std::size_t kFontHeadBytes = 16;

// The same from the font file at path, reading only its table directory and its
// "name" table; fileSize gets the file's size.
std::optional<FontFileNames> ReadFontFileNamesOf(std::u16string_view path, std::uint64_t& fileSize);
// The same when the file's first kFontHeadBytes (fewer for a shorter file) are
// read already, with its size: what head holds is not read again (every read
// opens the file, a round trip to the system each).
std::optional<FontFileNames> ReadFontFileNamesOf(std::u16string_view path, const std::vector<std::uint8_t>& head,
                                                 std::uint64_t fileSize);

}  // namespace kovira::fonttools
