/*
 * Turns each character into a key-down and a key-up event on a clock of its own and feeds them to
 * hooks_, which passes keys through keys_ to dispatcher_ and so to the engine. The hooks and the
 * dispatcher share state_.
 */
#include "engine/testing/typist.h"

#include "engine/dispatch/key_classes.h"
#include "engine/engine_state.h"
#include "engine/typing_tables.h"

namespace kovira::testing {

namespace {
constexpr std::uint32_t kKeyIntervalMs = 100;  // a steady typist: no deferred-mode repeat
}  // namespace

std::optional<KeyStroke> KeyStrokeOf(char16_t ch) {
  if (ch >= u'a' && ch <= u'z') return KeyStroke{ch - u'a' + 'A', false};
  if (ch >= u'A' && ch <= u'Z') return KeyStroke{ch, true};
  if (ch == u' ') return KeyStroke{keys::kSpace, false};
  // The scan goes upward, so of two accepted keys with the same character the lower virtual key
  // wins.
  for (int vk = 0; vk < 256; ++vk) {
    if (!keys::IsTopRowDigit(vk) && !keys::IsPunctuation(vk)) continue;
    const std::u16string_view pair = VkCharTable(vk);
    if (pair.size() < 2) continue;
    if (pair[0] == ch) return KeyStroke{vk, false};
    if (pair[1] == ch) return KeyStroke{vk, true};
  }
  return std::nullopt;
}

// Members are built in the order the header declares them, so state_ and dispatcher_ must stay
// declared before keys_ and hooks_, which are handed references to them.
Typist::Typist(Engine& engine) : dispatcher_(state_, engine), keys_(dispatcher_, engine, true), hooks_(state_, keys_) {
  start_of_document_.TextBeforeCaret.clear();
  start_of_document_.CharCodeBeforeCaret = 0;
  keys_.snapshot.caret = &start_of_document_;
}

bool Typist::Type(std::u16string_view text) {
  bool all = true;
  for (char16_t ch : text) {
    const std::optional<KeyStroke> stroke = KeyStrokeOf(ch);
    if (!stroke) {
      all = false;
      continue;
    }
    const HeldModifiers held{false, stroke->shift};
    // The clock moves once per character, so a press and its release carry the same time.
    now_ += kKeyIntervalMs;
    hooks_.OnTypingHookEvent(KeyboardEvent{0, KeyMessage::kKeyDown, stroke->vk, 0}, held, now_);
    hooks_.OnTypingHookEvent(KeyboardEvent{0, KeyMessage::kKeyUp, stroke->vk, keys::kKeyUpFlag}, held, now_);
  }
  return all;
}

}  // namespace kovira::testing
