/*
 * Turns rule tables into their stored bytes and back, and loads stored tables from the program's
 * resources. Both directions call the same Shift, one adding and the other subtracting it, so a
 * table comes back intact only with the TableCounting it was stored with.
 * LoadScrambledResourceText fetches the bytes from the installed ResourceSource, decodes them and
 * reports a failure of either step.
 */
#include "shared/resource_text.h"

#include "shared/error_report.h"
#include "shared/utf.h"

namespace kovira {
namespace {

constexpr char16_t kMark = 0xFEFF;
constexpr std::uint32_t kLengthModulus = 37;
constexpr std::uint32_t kPositionModulus = 11;

class NoResources final : public ResourceSource {
 public:
  std::optional<std::vector<std::uint8_t>> Load(std::int32_t, std::u16string_view) override { return std::nullopt; }
};

// The shift of the character at index i (0-based, after the mark) of a table of
// count characters (after the mark).
std::uint16_t Shift(std::size_t count, std::size_t i, TableCounting counting) {
  // With 40 characters, the first one is shifted by 41 % 37 + 37 + 2 = 43 when the mark counts,
  // and by 40 % 37 + 37 + 1 = 41 when it does not.
  const std::size_t extra = counting == TableCounting::kWithMark ? 1 : 0;
  const std::size_t length = count + extra;
  const std::size_t position = i + 1 + extra;
  return static_cast<std::uint16_t>(length % kLengthModulus + kLengthModulus + position % kPositionModulus);
}

void PutLittleEndian(std::vector<std::uint8_t>& out, char16_t unit) {
  out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
  out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

std::u16string Decimal(std::int64_t n) { return AsciiToUtf16(std::to_string(n)); }

}  // namespace

ResourceSource& ServiceDefault<ResourceSource>::Get() {
  static NoResources none;
  return none;
}

std::vector<std::uint8_t> ScrambleTable(std::u16string_view plain, TableCounting counting) {
  std::vector<std::uint8_t> stored;
  stored.reserve(2 * (plain.size() + 1));
  PutLittleEndian(stored, kMark);
  for (std::size_t i = 0; i < plain.size(); ++i) {
    // The cast wraps within 16 bits, so 0xFFFF shifted by 41 is stored as 0x0028; the subtraction
    // in UnscrambleTable wraps back the same way.
    PutLittleEndian(stored, static_cast<char16_t>(plain[i] + Shift(plain.size(), i, counting)));
  }
  return stored;
}

std::optional<std::u16string> UnscrambleTable(const std::vector<std::uint8_t>& stored, TableCounting counting) {
  // At least two bytes are needed before the mark can be read and before count can be worked out
  // without wrapping. The mark alone is a valid table with empty text.
  if (stored.size() < 2 || stored.size() % 2 != 0) return std::nullopt;
  if ((stored[0] | (stored[1] << 8)) != kMark) return std::nullopt;
  const std::size_t count = stored.size() / 2 - 1;
  std::u16string plain(count, u'\0');
  for (std::size_t i = 0; i < count; ++i) {
    const auto unit = static_cast<char16_t>(stored[2 * i + 2] | (stored[2 * i + 3] << 8));
    plain[i] = static_cast<char16_t>(unit - Shift(count, i, counting));
  }
  return plain;
}

std::optional<std::u16string> LoadScrambledResourceText(std::int32_t id, std::u16string_view type,
                                                        const ScrambledTableKind& kind) {
  const std::u16string what = u"resource " + std::u16string(type) + u" " + Decimal(id);
  const auto stored = Service<ResourceSource>::Get().Load(id, type);
  if (!stored) {
    ShowErrorReport(kind.error_tag, {326, u"Kovira++", u"Resource not found: " + what});
    return std::nullopt;
  }
  auto plain = UnscrambleTable(*stored, kind.counting);
  if (!plain) ShowErrorReport(kind.error_tag, {321, u"Kovira++", u"Invalid file format: " + what});
  return plain;
}

}  // namespace kovira
