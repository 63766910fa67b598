#pragma once
// Test support: a simulated screen that applies each OutputText (backspaces,
// text) to a text buffer, as the focused application would, so a test can state
// "these keys give this text". Also a recorder of synthetic key events.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/key_events.h"
#include "engine/output.h"

namespace kovira::testing {

class ScreenSimulator : public OutputSink {
 public:
  struct Event {
    int backspaces = 0;
    std::u16string text;
    bool ascii_key = false;  // sent with SendAsciiKey
    friend bool operator==(const Event&, const Event&) = default;
  };

  // initial: text already before the caret (not part of any word).
  explicit ScreenSimulator(std::u16string initial = {}) : text_(std::move(initial)) {}

  void OutputText(int backspaces, std::u16string_view text) override;
  void SendAsciiKey(char16_t code) override;

  const std::u16string& Text() const { return text_; }
  std::string TextUtf8() const;
  const std::vector<Event>& Events() const { return events_; }
  // Backspaces that found nothing left to erase.
  int ErasedPastStart() const { return erased_past_start_; }
  // Forgets the events; keeps the text.
  void ClearEvents() { events_.clear(); }
  void SetText(std::u16string text) { text_ = std::move(text); }

 private:
  std::u16string text_;
  std::vector<Event> events_;
  int erased_past_start_ = 0;
};

// Records every batch of key events, as one SendInput call each, and applies
// them to a text the way an edit control would (a Backspace key-down erases one
// unit, a Unicode key-down types its unit).
class KeyEventRecorder : public KeyEventSender {
 public:
  void Send(std::span<const KeyEvent> events) override { batches_.emplace_back(events.begin(), events.end()); }
  const std::vector<std::vector<KeyEvent>>& Batches() const { return batches_; }
  std::vector<std::size_t> BatchSizes() const;
  std::u16string ApplyTo(std::u16string text) const;
  void Clear() { batches_.clear(); }

 private:
  std::vector<std::vector<KeyEvent>> batches_;
};

}  // namespace kovira::testing
