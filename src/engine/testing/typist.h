#pragma once
// Types text the way a user at the keyboard does, for tests, fuzz targets and
// the replay tool: each character becomes the press and release of its key
// (with Shift where the character needs it), which goes through the keyboard
// hook's key logic and the real key dispatcher into the engine, with typing on
// and the engine's current LFK. Nothing is before the caret that the
// dispatcher could read back.
#include <optional>
#include <string>
#include <string_view>

#include "engine/dispatch/key_dispatcher.h"
#include "engine/dispatch/key_hooks.h"
#include "engine/testing/direct_keys.h"

namespace kovira::testing {

// The key that types a character: its virtual key and whether Shift is held.
struct KeyStroke {
  int vk = 0;
  bool shift = false;
};
// The key of a letter, Space, a digit or a punctuation character of the
// keyboard; nothing for any other character.
std::optional<KeyStroke> KeyStrokeOf(char16_t ch);

class Typist {
 public:
  explicit Typist(Engine& engine);

  // Types each character of text; one that no key types is skipped and makes
  // the answer false.
  bool Type(std::u16string_view text);
  KeyHookState& State() { return state_; }
  DirectKeys& Keys() { return keys_; }

 private:
  std::uint32_t now_ = 1000;
  CaretContext start_of_document_;
  KeyHookState state_;
  KeyDispatcher dispatcher_;
  DirectKeys keys_;
  KeyHooks hooks_;
};

}  // namespace kovira::testing
