#pragma once
// Rule tables carried inside the program. A table is kept readable in
// resources/ and stored scrambled in the executable (tools/scramble writes it):
// UTF-16 little-endian, a byte-order mark, then every character shifted
// within the 16-bit range by an offset made of a part that depends on the
// table's length and a part that repeats with the character's position.
//
// Table kinds differ in how length and position are counted and in the tag
// their loader reports with; the scrambler must be told the same counting.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/service.h"

namespace kovira {

enum class TableCounting {
  kWithMark,   // length and position count the mark too (positions from 2)
  kAfterMark,  // length and position count from the first character after it
};

struct ScrambledTableKind {
  TableCounting counting;
  std::u16string_view error_tag;
};

// The reverse-transliteration tables (type "MIRLAN", ids 102, 103, 105).
inline constexpr ScrambledTableKind kTextToolTable{TableCounting::kAfterMark, u"GI1"};
// The font converter's conversion tables (type "CUSTOM", ids 101 to 304).
inline constexpr ScrambledTableKind kConversionTable{TableCounting::kWithMark, u"GBTA1"};
// The converter's quotes table (type "MIRLAN", id 101).
inline constexpr ScrambledTableKind kQuotesTable{TableCounting::kAfterMark, u"GIQ"};

// The program's resources by id and type (the form runtime's resource loader).
class ResourceSource {
 public:
  virtual ~ResourceSource() = default;
  // The resource's bytes; nothing when the program has no such resource.
  virtual std::optional<std::vector<std::uint8_t>> Load(std::int32_t id, std::u16string_view type) = 0;
};

// Without an installed source (native programs) there are no resources.
template <>
struct ServiceDefault<ResourceSource> {
  static ResourceSource& Get();
};

// The stored bytes of a table text, and back. Unscramble gives nothing for
// bytes that are no stored table (odd length, no mark).
std::vector<std::uint8_t> ScrambleTable(std::u16string_view plain, TableCounting counting);
std::optional<std::u16string> UnscrambleTable(const std::vector<std::uint8_t>& stored, TableCounting counting);

// The plain text of the stored table resource id of type. A missing or
// damaged resource is reported with the kind's tag and gives nothing.
std::optional<std::u16string> LoadScrambledResourceText(std::int32_t id, std::u16string_view type,
                                                        const ScrambledTableKind& kind = kTextToolTable);

}  // namespace kovira
