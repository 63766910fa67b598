#pragma once
// Big-endian reads from the bytes of a font file or table (TrueType/OpenType store
// every number big-endian). Callers check Has() before each read.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kovira::fonttools {

class FontBytes {
 public:
  explicit FontBytes(const std::vector<std::uint8_t>& bytes) : b_(bytes) {}
  std::size_t Size() const { return b_.size(); }
  bool Has(std::size_t offset, std::size_t count) const { return offset <= b_.size() && count <= b_.size() - offset; }
  std::uint16_t U16(std::size_t at) const { return static_cast<std::uint16_t>(b_[at] << 8 | b_[at + 1]); }
  std::uint32_t U32(std::size_t at) const {
    return static_cast<std::uint32_t>(b_[at]) << 24 | static_cast<std::uint32_t>(b_[at + 1]) << 16 |
           static_cast<std::uint32_t>(b_[at + 2]) << 8 | b_[at + 3];
  }
  std::uint8_t Byte(std::size_t at) const { return b_[at]; }

 private:
  const std::vector<std::uint8_t>& b_;
};

constexpr std::uint32_t FontTag(char a, char b, char c, char d) {
  return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(b) << 16 |
         static_cast<std::uint32_t>(c) << 8 | static_cast<std::uint32_t>(d);
}

}  // namespace kovira::fonttools
