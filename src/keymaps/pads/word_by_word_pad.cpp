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
  // The engine composes without sending anything while the box has the focus.
  rtbnw.onGotFocus.Connect([] { PadEngineInUse().SetOutputMode(kOutputSuppressed); });
  rtbnw.onLostFocus.Connect([] { PadEngineInUse().SetOutputMode(kOutputNormal); });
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

void WordByWordPad::OnUnload(bool&, ui::UnloadReason) { PadEngineInUse().SetOutputMode(kOutputNormal); }

// Word keys and Backspace go into the box as they are; any other key ends the
// word before the caret. The key itself is never swallowed.
void WordByWordPad::ConvertWordBeforeCaret(char16_t key) {
  const int modifier = PadEngineInUse().ModifierCharCode();
  if (key == kBackspace || IsWordCharacter(key, modifier)) return;
  try {
    ReplaceWordBeforeCaret(key == kEnter);
  } catch (...) {
    PadEngineInUse().SetOutputMode(kOutputSuppressed);
  }
}

// The word is converted on its own, from a reset engine, and nothing else of
// the text is touched. Enter may reach here with its line break already in
// front of the caret: the word then ends before the break, which stays.
void WordByWordPad::ReplaceWordBeforeCaret(bool enter) {
  Engine& engine = PadEngineInUse();
  const std::u16string text = rtbnw.Text();
  const std::size_t caret = std::min<std::size_t>(static_cast<std::size_t>(rtbnw.SelStart()), text.size());
  const std::size_t lineBreak = enter ? LineBreakLengthBefore(text, caret) : 0;
  const std::size_t end = caret - lineBreak;
  std::size_t start = end;
  while (start >= 1 && IsWordCharacter(text[start - 1], engine.ModifierCharCode())) --start;
  if (start == end) return;

  engine.ResetEngine();
  for (std::size_t i = start; i < end; ++i) engine.TypeCharPad(text[i]);
  const std::u16string converted = engine.GetComposedText();
  // A word the engine composes nothing for stays as typed rather than vanish.
  if (converted.empty()) return;
  rtbnw.SetSelStart(static_cast<int>(start));
  rtbnw.SetSelLength(static_cast<int>(caret - start));
  rtbnw.SetSelText(converted + text.substr(end, lineBreak));
}

}  // namespace kovira::pads
