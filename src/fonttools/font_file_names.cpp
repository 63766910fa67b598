/*
 * Finds a font's "name" table and picks the best family, style and full name from its records.
 * Both routes take the same steps: locate the first font, check its version tag, look up "name" in
 * the table directory, then rank the records. ReadFontFileNames works on a whole file in memory,
 * while ReadFontFileNamesOf fetches just the parts it needs. A failed step ends the search with an
 * empty result.
 */
#include "fonttools/font_file_names.h"

#include <map>

#include "fonttools/font_bytes.h"
#include "shared/file_system.h"

namespace kovira::fonttools {

namespace {

using Reader = FontBytes;

// A name record's text: UTF-16BE for the Unicode and Windows platforms, one byte per
// character (read as Latin-1) for the Macintosh platform.
std::u16string NameText(const Reader& r, std::size_t at, std::size_t length, std::uint16_t platform) {
  std::u16string text;
  if (platform == 0 || platform == 3) {
    // An odd last byte is left out, as it is only half a UTF-16 unit. The caller has already
    // checked that the whole text lies inside r.
    for (std::size_t i = 0; i + 1 < length; i += 2) text += static_cast<char16_t>(r.U16(at + i));
  } else {
    for (std::size_t i = 0; i < length; ++i) text += static_cast<char16_t>(r.Byte(at + i));
  }
  return text;
}

// The names in the "name" table at nameTable (nameLength bytes) of r.
std::optional<FontFileNames> NamesOfTable(const Reader& r, std::size_t nameTable, std::size_t nameLength,
                                          bool postScriptOutlines) {
  // Six bytes are the table's fixed header. This also turns away the (0, 0) that NameEntry gives
  // for a font without a "name" table.
  if (nameLength < 6 || !r.Has(nameTable, nameLength)) return std::nullopt;
  FontFileNames names;
  names.postScriptOutlines = postScriptOutlines;
  const std::size_t count = r.U16(nameTable + 2);
  const std::size_t storage = nameTable + r.U16(nameTable + 4);
  // The best text of each name id: Windows English first, then any Windows or
  // Unicode record, then Macintosh.
  std::map<std::uint16_t, std::pair<int, std::u16string>> best;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t record = nameTable + 6 + i * 12;
    // A record that runs past the table ends the loop, but the names gathered so far are still
    // used.
    if (!r.Has(record, 12) || record + 12 > nameTable + nameLength) break;
    const std::uint16_t platform = r.U16(record), encoding = r.U16(record + 2), language = r.U16(record + 4);
    const std::uint16_t id = r.U16(record + 6), length = r.U16(record + 8), offset = r.U16(record + 10);
    if (id != 1 && id != 2 && id != 4 && id != 16 && id != 17) continue;
    // Rank 0 means the record's encoding is not one read here, for example Windows with encoding
    // 0, and such a record is skipped.
    int rank = 0;
    if (platform == 3 && (encoding == 1 || encoding == 10))
      rank = language == 0x0409 ? 4 : 3;
    else if (platform == 0)
      rank = 2;
    else if (platform == 1 && encoding == 0)
      rank = 1;
    if (rank == 0 || !r.Has(storage + offset, length)) continue;
    auto& slot = best[id];
    // A new slot starts at rank 0, so the first usable record fills it. Of two records with equal
    // rank the earlier one stays.
    if (rank > slot.first) slot = {rank, NameText(r, storage + offset, length, platform)};
  }
  // The count test keeps a lookup from adding empty entries to the map.
  const auto text = [&](std::uint16_t id) { return best.count(id) ? best[id].second : std::u16string(); };
  names.family = !text(16).empty() ? text(16) : text(1);
  names.style = !text(17).empty() ? text(17) : text(2);
  names.fullName = text(4);
  // Only the family is required; style and full name may be empty.
  if (names.family.empty()) return std::nullopt;
  return names;
}

// Where a font's tables begin: 0, or the first font's offset in a collection.
std::optional<std::size_t> FirstFontAt(const Reader& r) {
  if (!r.Has(0, 12)) return std::nullopt;
  if (r.U32(0) != FontTag('t', 't', 'c', 'f')) return 0;
  // A collection has its first font offset at byte 12, so it needs 16 bytes where a plain font
  // needs 12.
  if (!r.Has(12, 4)) return std::nullopt;
  return r.U32(12);
}

bool IsFontVersion(std::uint32_t version) {
  return version == 0x00010000 || version == FontTag('O', 'T', 'T', 'O') || version == FontTag('t', 'r', 'u', 'e');
}

// The "name" entry of the table directory that starts at font + 12 (tables entries).
std::optional<std::pair<std::size_t, std::size_t>> NameEntry(const Reader& r, std::size_t directory,
                                                             std::size_t tables) {
  for (std::size_t i = 0; i < tables; ++i) {
    const std::size_t entry = directory + i * 16;
    // A directory cut short gives nothing, whereas one read to its end without a "name" entry
    // gives (0, 0) below.
    if (!r.Has(entry, 16)) return std::nullopt;
    if (r.U32(entry) == FontTag('n', 'a', 'm', 'e'))
      return std::make_pair<std::size_t, std::size_t>(r.U32(entry + 8), r.U32(entry + 12));
  }
  return std::make_pair<std::size_t, std::size_t>(0, 0);
}

}  // namespace

std::optional<FontFileNames> ReadFontFileNames(const std::vector<std::uint8_t>& bytes) {
  const Reader r(bytes);
  const auto font = FirstFontAt(r);
  if (!font || !r.Has(*font, 12)) return std::nullopt;
  const std::uint32_t version = r.U32(*font);
  if (!IsFontVersion(version)) return std::nullopt;
  // The offset table takes 12 bytes, with the number of tables at byte 4; the directory follows
  // it. Table offsets count from the start of the file, in a collection too, so the font's own
  // offset is not added to them.
  const auto name = NameEntry(r, *font + 12, r.U16(*font + 4));
  if (!name) return std::nullopt;
  return NamesOfTable(r, name->first, name->second, version == FontTag('O', 'T', 'T', 'O'));
}

std::optional<FontFileNames> ReadFontFileNamesOf(std::u16string_view path, const std::vector<std::uint8_t>& head,
                                                 std::uint64_t fileSize) {
  // Each read opens the file: what the head holds is taken from it.
  const auto part = [&](std::uint64_t offset, std::size_t count, std::vector<std::uint8_t>& bytes) {
    // With a 16-byte head, a plain font's offset table (bytes 0 to 11) comes from memory. A
    // directory of 20 tables covers bytes 12 to 331 and has to be read from the file.
    if (offset + count <= head.size()) {
      bytes.assign(head.begin() + static_cast<std::ptrdiff_t>(offset),
                   head.begin() + static_cast<std::ptrdiff_t>(offset + count));
      return true;
    }
    std::uint64_t size = fileSize;
    // A read that returns fewer bytes than asked counts as failed, so later code can rely on the
    // full length.
    return Files().ReadPart(path, offset, count, bytes, size).ok() && bytes.size() == count;
  };
  const auto font = FirstFontAt(Reader(head));
  if (!font) return std::nullopt;
  std::vector<std::uint8_t> offsetTable;
  if (!part(*font, 12, offsetTable)) return std::nullopt;
  const Reader offsets(offsetTable);
  const std::uint32_t version = offsets.U32(0);
  if (!IsFontVersion(version)) return std::nullopt;
  const std::size_t tables = offsets.U16(4);
  std::vector<std::uint8_t> directory;
  if (tables > 0 && !part(*font + 12, tables * 16, directory)) return std::nullopt;
  const auto name = NameEntry(Reader(directory), 0, tables);
  // Checking the length here saves opening the file for a table that is missing or too short to
  // hold its header.
  if (!name || name->second < 6) return std::nullopt;
  std::vector<std::uint8_t> nameTable;
  if (!part(name->first, name->second, nameTable)) return std::nullopt;
  // The buffer holds the table alone, so the table starts at 0 here and not at its offset in the
  // file.
  return NamesOfTable(Reader(nameTable), 0, nameTable.size(), version == FontTag('O', 'T', 'T', 'O'));
}

std::optional<FontFileNames> ReadFontFileNamesOf(std::u16string_view path, std::uint64_t& fileSize) {
  std::vector<std::uint8_t> head;
  if (!Files().ReadPart(path, 0, kFontHeadBytes, head, fileSize).ok()) return std::nullopt;
  return ReadFontFileNamesOf(path, head, fileSize);
}

}  // namespace kovira::fonttools
