#include "keymaps/pads/word_by_word_pad.h"

#include <algorithm>

#include "engine/engine_state.h"
#include "engine/output.h"
#include "keymaps/pads/pad_services.h"
#include "ui/form_setup.h"

namespace kovira::pads {
namespace {

constexpr int kTwips = 15;
constexpr char16_t kBackspace = 8;
constexpr char16_t kEnter = 13;

bool IsLineBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

// The engine's output, set for one conversion and put back after it.
class OutputForConversion {
 public:
  OutputForConversion(Engine& engine, OutputSink* sink, int mode)
      : output_(engine.GetOutput()), sink_(output_.Sink()), mode_(output_.OutputMode()) {
    output_.SetSink(sink);
    output_.SetOutputMode(mode);
  }
  ~OutputForConversion() {
    output_.SetSink(sink_);
    output_.SetOutputMode(mode_);
  }
  OutputForConversion(const OutputForConversion&) = delete;
  OutputForConversion& operator=(const OutputForConversion&) = delete;

 private:
  Output& output_;
  OutputSink* sink_;
  int mode_;
};

// The word as the keymap's keys would have put it on a screen.
class WordOnScreen final : public OutputSink {
 public:
  void OutputText(int backspaces, std::u16string_view text) override {
    text_.resize(text_.size() - std::min(text_.size(), static_cast<std::size_t>(std::max(backspaces, 0))));
    text_.append(text);
  }
  const std::u16string& Text() const { return text_; }

 private:
  std::u16string text_;
};

// An XML keymap has no composed word: the word is what its keys leave on the
// screen when a separator follows them (a virama the keymap holds back for a
// conjunct stays off, as after Space).
std::u16string TypeWithKeymap(Engine& engine, std::u16string_view word) {
  WordOnScreen screen;
  {
    OutputForConversion capture(engine, &screen, kOutputNormal);
    engine.ResetXmlMatcher();
    for (const char16_t c : word) engine.XmlKeyInput(c);
    engine.ResetXmlMatcher();
  }
  return screen.Text();
}

std::u16string TypeWithPadEntry(Engine& engine, std::u16string_view word) {
  OutputForConversion silent(engine, engine.GetOutput().Sink(), kOutputSuppressed);
  engine.ResetEngine();
  for (const char16_t c : word) engine.TypeCharPad(c);
  return engine.GetComposedText();
}

// The word converted with the LFK typing goes on with, from a reset word.
std::u16string ConvertWord(Engine& engine, std::u16string_view word) {
  struct ResetAfter {
    Engine& engine;
    ~ResetAfter() { engine.ResetEngine(); }
  } reset{engine};
  return TypingWithXmlKeymap() ? TypeWithKeymap(engine, word) : TypeWithPadEntry(engine, word);
}

// The line break just before position end: CR LF, CR or LF; empty when none.
std::size_t LineBreakLengthBefore(std::u16string_view text, std::size_t end) {
  if (end == 0 || !IsLineBreak(text[end - 1])) return 0;
  return (end >= 2 && text[end - 2] == u'\r' && text[end - 1] == u'\n') ? 2 : 1;
}

}  // namespace

bool IsWordCharacter(char16_t c, int modifierCode) {
  const bool latin = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
  const bool digit = c >= u'0' && c <= u'9';
  return latin || digit || c == u'.' || (modifierCode != 0 && c == modifierCode);
}

WordByWordPad::WordByWordPad() : Form(u"kvbest", u"Neo Transliteration") {
  Move(0, 0, 1112 * kTwips + FrameWidth(), 352 * kTwips + FrameHeight());
  rtbnw.Move(8 * kTwips, 8 * kTwips, 1097 * kTwips, 337 * kTwips);
  rtbnw.SetFont({u"Arial", 9.75});
  // While the box has the focus typing sends nothing: the keys typed reach
  // the box as they are and are converted here, once, by the pad's own
  // engine. The focus moving in or out breaks the caret context, so no word
  // typed on one side is continued on the other.
  rtbnw.onGotFocus.Connect([] { SilenceTyping(true); });
  rtbnw.onLostFocus.Connect([] { SilenceTyping(false); });
  // A click in the box also silences typing again (mode 2), should anything have let it
  // send while the box kept the focus.
  rtbnw.onClick.Connect([] { SilenceTyping(true); });
  rtbnw.onKeyPress.Connect([this](char16_t& key) { ConvertWordBeforeCaret(key); });
}

void WordByWordPad::OnLoad() {
  try {
    ui::SetupFormWithVersion(*this);
  } catch (...) {
  }
}

void WordByWordPad::OnResize() {
  try {
    rtbnw.SetWidth(ClientWidth() - 2 * rtbnw.Left());
    rtbnw.SetHeight(ClientHeight() - 2 * rtbnw.Top());
  } catch (...) {
  }
}

void WordByWordPad::OnUnload(bool&, ui::UnloadReason) { SilenceTyping(false); }

// Word keys and Backspace go into the box as they are; any other key ends the
// word before the caret. The key itself is never swallowed.
void WordByWordPad::ConvertWordBeforeCaret(char16_t key) {
  const int modifier = WordPadEngine().ModifierCharCode();
  if (key == kBackspace || IsWordCharacter(key, modifier)) return;
  try {
    ReplaceWordBeforeCaret(key == kEnter);
  } catch (...) {
  }
}

// The word is converted on its own, from a reset engine, and nothing else of
// the text is touched. Enter may reach here with its line break already in
// front of the caret: the word then ends before the break, which stays.
void WordByWordPad::ReplaceWordBeforeCaret(bool enter) {
  Engine& engine = WordPadEngine();
  const std::u16string text = rtbnw.Text();
  const std::size_t caret = std::min<std::size_t>(static_cast<std::size_t>(rtbnw.SelStart()), text.size());
  const std::size_t lineBreak = enter ? LineBreakLengthBefore(text, caret) : 0;
  const std::size_t end = caret - lineBreak;
  std::size_t start = end;
  while (start >= 1 && IsWordCharacter(text[start - 1], engine.ModifierCharCode())) --start;
  if (start == end) return;

  const std::u16string converted = ConvertWord(engine, std::u16string_view(text).substr(start, end - start));
  // A word the engine composes nothing for stays as typed rather than vanish.
  if (converted.empty()) return;
  rtbnw.SetSelStart(static_cast<int>(start));
  rtbnw.SetSelLength(static_cast<int>(caret - start));
  rtbnw.SetSelText(converted + text.substr(end, lineBreak));
}

}  // namespace kovira::pads
