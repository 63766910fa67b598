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
  // The readings of the document that became the context and went to the key side,
  // counted from start (what the main window answers kWordCaretReadingsMessage with).
  std::uint32_t ReadingsTaken = 0;
};
WordCaretFeed& TheWordCaretFeed();

}  // namespace kovira::shell
