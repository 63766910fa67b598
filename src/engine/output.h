#pragma once
// Where the engine's text goes. Every change the engine makes on the screen is
// one OutputText (backspaces, text) call: that many characters before the caret
// are erased, then the text is typed. The Win32 sink turns this into synthetic
// key events; tests replay it onto a simulated screen.
#include <string_view>

namespace kovira {

// The output of the engine, as a target application sees it.
class OutputSink {
 public:
  virtual ~OutputSink() = default;
  // Erases `backspaces` characters (UTF-16 units) before the caret, then types
  // `text`. Never throws.
  virtual void OutputText(int backspaces, std::u16string_view text) = 0;
  // Types one character that the dispatcher passes through itself (Space with
  // the XML keymaps): a single key-down event on Windows.
  virtual void SendAsciiKey(char16_t code) { OutputText(0, std::u16string_view(&code, 1)); }
};

// Output modes: the transliteration pads drive the engine with output suppressed.
inline constexpr int kOutputNormal = 0;
inline constexpr int kOutputSuppressed = 2;

// The engine's output: a sink plus the mode that can silence it.
class Output {
 public:
  explicit Output(OutputSink* sink = nullptr) : sink_(sink) {}

  void SetSink(OutputSink* sink) { sink_ = sink; }
  OutputSink* Sink() const { return sink_; }

  void SetOutputMode(int mode) { mode_ = mode; }
  int OutputMode() const { return mode_; }

  // Nothing is sent in mode 2, without a sink, or for a call that changes nothing.
  void OutputText(int backspaces, std::u16string_view text) {
    if (backspaces < 0) backspaces = 0;
    if (mode_ == kOutputSuppressed || sink_ == nullptr || (backspaces == 0 && text.empty())) return;
    sink_->OutputText(backspaces, text);
  }
  void SendAsciiKey(char16_t code) {
    if (mode_ == kOutputSuppressed || sink_ == nullptr) return;
    sink_->SendAsciiKey(code);
  }
  // A key the user pressed, which the hooks took, goes on as it was pressed in
  // every mode: the mode silences what the engine composes, never the user's key.
  void PassKeyOn(char16_t code) {
    if (sink_ != nullptr) sink_->SendAsciiKey(code);
  }

 private:
  OutputSink* sink_ = nullptr;
  int mode_ = kOutputNormal;
};

}  // namespace kovira
