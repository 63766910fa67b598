#pragma once
// A text buffer that grows in whole steps of 1000 characters, so long texts
// are built without copying the whole text at every append.
#include <cstddef>
#include <string>
#include <string_view>

namespace kovira {

class StringConcat {
 public:
  static constexpr std::size_t kGrowthStep = 1000;

  void Add(std::u16string_view text) {
    if (text.empty()) return;
    const std::size_t needed = text_.size() + text.size();
    if (needed > capacity_) {
      const std::size_t excess = needed - capacity_;
      capacity_ += (excess / kGrowthStep + 1) * kGrowthStep;
      text_.reserve(capacity_);
    }
    text_ += text;
  }

  const std::u16string& GetStr() const { return text_; }
  std::size_t size() const { return text_.size(); }
  std::size_t capacity() const { return capacity_; }

 private:
  std::u16string text_;
  std::size_t capacity_ = 0;
};

}  // namespace kovira
