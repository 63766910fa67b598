/*
 * Applies each output call to a string that stands for the screen, and separately replays recorded
 * key batches onto a given text. Both count in UTF-16 units, so one backspace takes only half of a
 * surrogate pair.
 */
#include "engine/testing/screen_simulator.h"

#include <algorithm>

#include "shared/utf.h"

namespace kovira::testing {

void ScreenSimulator::OutputText(int backspaces, std::u16string_view text) {
  events_.push_back({backspaces, std::u16string(text), false});
  // A negative count is taken as 0, and the erase stops at the start of the text: 5 backspaces on
  // 3 units erase 3 and add 2 to erased_past_start_.
  const std::size_t erase = std::min<std::size_t>(static_cast<std::size_t>(std::max(backspaces, 0)), text_.size());
  erased_past_start_ += std::max(backspaces, 0) - static_cast<int>(erase);
  text_.resize(text_.size() - erase);
  text_.append(text);
}

void ScreenSimulator::SendAsciiKey(char16_t code) {
  events_.push_back({0, std::u16string(1, code), true});
  text_.push_back(code);
}

std::string ScreenSimulator::TextUtf8() const { return Utf16ToUtf8(text_); }

std::vector<std::size_t> KeyEventRecorder::BatchSizes() const {
  std::vector<std::size_t> sizes;
  for (const auto& batch : batches_) sizes.push_back(batch.size());
  return sizes;
}

std::u16string KeyEventRecorder::ApplyTo(std::u16string text) const {
  for (const auto& batch : batches_) {
    for (const KeyEvent& event : batch) {
      if (event.flags & KeyEvent::kKeyUp) continue;
      if (event.flags & KeyEvent::kUnicode) {
        text.push_back(static_cast<char16_t>(event.scan));
      } else if (event.vk == KeyEvent::kVkBack && !text.empty()) {
        text.pop_back();
      }
    }
  }
  return text;
}

}  // namespace kovira::testing
