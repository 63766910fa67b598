#pragma once
// What the main window's timer last found before the caret of a word-processor
// document. The key dispatcher's host answers its caret context and its
// word-target test from here.
#include <cstdint>
#include <string>

#include "engine/dispatch/key_dispatcher.h"

namespace kovira::shell {

struct WordCaretFeed {
  static constexpr char16_t kNoContext = CaretContext::kNoContext;  // "no context to offer"
  std::u16string TextBeforeCaret{kNoContext};
  std::u16string WordBeforeCaret;
  std::int32_t CharCodeBeforeCaret = kNoContext;
  // True while the focus was last found in a word-processor document window.
  bool WordTargetActive = false;
};
WordCaretFeed& TheWordCaretFeed();

}  // namespace kovira::shell
