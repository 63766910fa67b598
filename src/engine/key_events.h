#pragma once
// OutputText as synthetic keyboard events: Backspace key-down/key-up pairs for
// the characters taken back, then one Unicode key-down/key-up pair per UTF-16
// unit of the new text (a character beyond the BMP goes out as its two
// surrogates). All events are prepared once; per key only the code unit of the
// Unicode pair is written, and nothing is allocated.
#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/output.h"

namespace kovira {

// The keyboard part of one Win32 INPUT record.
struct KeyEvent {
  std::uint16_t vk = 0;     // virtual key
  std::uint16_t scan = 0;   // the UTF-16 code unit for a Unicode event
  std::uint32_t flags = 0;  // kKeyUp, kUnicode
  static constexpr std::uint32_t kKeyUp = 2;
  static constexpr std::uint32_t kUnicode = 4;
  static constexpr std::uint16_t kVkBack = 8;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// Delivers a batch of events to the focused application as one uninterrupted
// sequence (one SendInput call). Its result is not used: there is no retry.
class KeyEventSender {
 public:
  virtual ~KeyEventSender() = default;
  virtual void Send(std::span<const KeyEvent> events) = 0;
};

// Backspace events go out in batches of at most this many (15 characters).
inline constexpr int kBackspaceBatchEvents = 30;

// The codes 0..255 that Space with the XML keymaps and the directly typed
// characters may be sent as: a Unicode key-down with that code, no key-up.
class AsciiInputTable {
 public:
  void Prepare(int code) {
    if (code >= 0 && code < 256) prepared_.set(static_cast<std::size_t>(code));
  }
  bool IsPrepared(int code) const { return code >= 0 && code < 256 && prepared_.test(static_cast<std::size_t>(code)); }

 private:
  std::bitset<256> prepared_;
};

class KeyEventOutput : public OutputSink {
 public:
  explicit KeyEventOutput(KeyEventSender& sender);

  void OutputText(int backspaces, std::u16string_view text) override;
  // The prepared record of code alone: a Unicode key-down; nothing for a code
  // that was not prepared.
  void SendAsciiKey(char16_t code) override;
  // One Unicode key-down and key-up pair in one call.
  void SendUnicodeChar(char16_t code);

  void SetAsciiInputs(const AsciiInputTable& table) { ascii_inputs_ = table; }

 private:
  void SendBackspaces(int backspaces);

  KeyEventSender& sender_;
  std::array<KeyEvent, kBackspaceBatchEvents> backspace_batch_{};
  std::array<KeyEvent, 2> unicode_pair_{};
  AsciiInputTable ascii_inputs_;
};

}  // namespace kovira
