#pragma once
// Test fake of the clipboard: keeps every text written.
#include <string>
#include <vector>

#include "shared/clipboard.h"

namespace kovira::testing {

class FakeClipboard final : public ClipboardService {
 public:
  std::vector<std::u16string> texts;
  bool SetText(std::u16string_view text) override {
    texts.emplace_back(text);
    return true;
  }
  std::u16string Last() const { return texts.empty() ? std::u16string() : texts.back(); }
};

}  // namespace kovira::testing
