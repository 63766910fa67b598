#include "engine/dispatch/key_dispatcher.h"

#include <algorithm>
#include <exception>

#include "engine/dispatch/key_classes.h"
#include "engine/engine_state.h"
#include "engine/typing_tables.h"

namespace kovira {

using namespace keys;

namespace {

constexpr char16_t kVirama = 0x0BCD;
constexpr std::u16string_view kTenVowelKeys = u"aAiIuUeEoO";

bool IsBreakKey(int key) { return key == kContextBreak || key == kTab || key == kEnter; }

// The character of a typing key without or with Shift; 0 for none.
char16_t KeyChar(int vk, bool shift) {
  const std::u16string_view pair = VkCharTable(vk);
  if (pair.size() < 2) return 0;
  return shift ? pair[1] : pair[0];
}

char16_t KeypadChar(int vk) { return static_cast<char16_t>(NumpadCharTable(vk)); }

// A positive decimal number of at most 9 digits; -1 otherwise.
long ParseSmallNumber(std::u16string_view text) {
  while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  if (text.empty() || text.size() > 9) return -1;
  long n = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return -1;
    n = n * 10 + (c - u'0');
  }
  return n;
}

}  // namespace

void KeyDispatcher::HandleKey(int shift, int key) {
  try {
    DispatchReporting(shift, key);
  } catch (...) {
    // Only the report of the body's own failure can get here.
    handling_key_ = false;
    try {
      host_.ReportError(u"WPT-Trans");
    } catch (...) {
    }
  }
}

// A failure while handling the key loses the key (the hook has swallowed it)
// and is reported under the dispatcher body's own tag.
void KeyDispatcher::DispatchReporting(int shift, int key) {
  try {
    Dispatch(shift, key);
  } catch (...) {
    handling_key_ = false;
    host_.ReportError(u"WPT-Trans-WPT");
  }
}

void KeyDispatcher::ResetEngine() { engine_.ResetEngine(); }

bool KeyDispatcher::TypingSilenced() const { return engine_.OutputMode() == kOutputSuppressed; }

void KeyDispatcher::Dispatch(int shift, int key) {
  if (IsBreakKey(key)) {
    hotkey_digits_.clear();
    state_.LastKey = key;
    // The word and the matcher end here: text typed before the break is never
    // taken back by a later key.
    engine_.BreakContext();
    return;
  }
  if (state_.IsHotkeyKey(key)) {
    OnHotkeyKey(key);
    return;
  }
  if (IsBreakKey(state_.LastKey)) {
    engine_.BreakContext();
    state_.MouseClicked = 0;
  } else if (state_.IsHotkeyKey(state_.LastKey)) {
    state_.MouseClicked = 0;
    if (shift != 1 && (IsTopRowDigit(key) || IsKeypadDigit(key))) {
      if (OnHotkeyDigit(key) == After::kDone) return;
    }
  } else {
    state_.HotkeyPending = false;
    hotkey_digits_.clear();
  }
  Type(shift, key);
}

void KeyDispatcher::OnHotkeyKey(int key) {
  state_.HotkeyPending = true;
  hotkey_digits_.clear();
  state_.LastKey = key;
  // An Alt or Win key used as hotkey key would open the menu bar or the Start
  // menu on its own: an extra press and release cancels that.
  const int key3 = state_.HotkeyKeys[2];
  const bool key3_alt_or_win = key3 == 164 || key3 == 165 || key3 == 91 || key3 == 92;
  if (!key3_alt_or_win) return;
  if (key == 164 || key == 165) host_.PulseKey(18);
  if (key == 91 || key == 92) host_.PulseKey(92);
}

KeyDispatcher::After KeyDispatcher::OnHotkeyDigit(int key) {
  const int d = DigitOf(key);
  if (d == 0 && hotkey_digits_.empty()) {
    state_.HotkeyPending = false;
    if (host_.TypingOn()) host_.SwitchLfk(host_.CurrentLfkRow());
    return After::kDone;
  }
  hotkey_digits_.push_back(static_cast<char16_t>(u'0' + d));
  const long n = ParseSmallNumber(hotkey_digits_);
  if (n < 0 || n > lfk_count_) {
    hotkey_digits_.clear();
    return After::kTyped;
  }
  const int row = n <= 9 ? RowOfDigit(static_cast<int>(n)) : static_cast<int>(n);
  if (row <= 0) {
    // No LFK carries this digit: the key is typed as pressed.
    hotkey_digits_.clear();
    return After::kTyped;
  }
  state_.SelectedRow = row;
  if (host_.FloaterRowHidden(row) && host_.PrefNumber(settings::kSettingHotkeyDigits) == 0) return After::kTyped;
  host_.SwitchLfk(row);
  return After::kDone;
}

void KeyDispatcher::Type(int shift, int key) {
  if (state_.MouseClicked == 1) {
    state_.MouseClicked = 0;
    engine_.BreakContext();
    state_.LastKey = kContextBreak;
  }
  if (!host_.TypingOn() || TypingSilenced()) {
    // A key the hooks swallowed while typing is off or silenced (a digit after a
    // hotkey key that selected nothing, a keypad digit) reaches the application
    // as the user pressed it, untouched by the keymap.
    TypePlain(shift, key);
    state_.LastKey = 0;
    return;
  }
  handling_key_ = true;
  leaves_last_key_ = false;
  if (engine_.IsBuiltInLfk()) {
    TypeBuiltInTamil(shift, key);
  } else if (host_.IsDataFileLfk()) {
    TypeDataFile(shift, key);
  } else {
    TypeXml(shift, key);
  }
  if (!leaves_last_key_) state_.LastKey = 0;
  handling_key_ = false;
}

void KeyDispatcher::TypePlain(int shift, int key) {
  char16_t ch = 0;
  if (IsTopRowDigit(key) || IsPunctuation(key) || key == kSpace) ch = KeyChar(key, shift == 1);
  if (IsKeypadDigit(key)) ch = KeypadChar(key);
  if (ch != 0) engine_.GetOutput().PassKeyOn(ch);
}

void KeyDispatcher::TypeDirect(char16_t ch) { engine_.SendAsciiKey(ch); }

void KeyDispatcher::TypeBuiltInTamil(int shift, int key) {
  if (IsLetter(key)) {
    TypeBuiltInLetter(static_cast<char16_t>(shift == 1 ? key : key + 32));
  } else if (key == kSpace) {
    TypeDirect(u' ');
    engine_.ResetEngine();
  } else if ((IsTopRowDigit(key) || IsPunctuation(key)) && shift != 1) {
    const int modifier = engine_.ModifierCharCode();
    if ((key == kBackslash && modifier == 92) || (key == kBackquote && modifier == 96)) {
      const CaretContext& caret = host_.Caret();
      if (state_.LastKey != 0 && host_.WordTargetActive() && CaretFollowsTamil(0x0B81, 0x0BCD))
        LoadCaretContext(caret, caret.TextBeforeCaret);
      engine_.TypeChar(key);
      return;
    }
    const char16_t ch = KeyChar(key, false);
    TypeDirect(ch);
    engine_.ResetEngine();
    if (IsTopRowDigit(key) || key == kFullStop) {
      // A digit or full stop starts a word of its own (numbers like 1.5 stay together).
      engine_.KeyHistory.Set(1, ch);
      engine_.ComposedText.assign(1, ch);
      engine_.KeyCount = 1;
    }
  } else if (IsTopRowDigit(key) || IsPunctuation(key)) {
    TypeDirect(KeyChar(key, true));
    engine_.ResetEngine();
  } else if (IsKeypadDigit(key)) {
    TypeDirect(KeypadChar(key));
    engine_.ResetEngine();
  } else {
    leaves_last_key_ = true;
  }
}

bool KeyDispatcher::CaretFollowsTamil(int low, int high) const {
  const int code = host_.Caret().CharCodeBeforeCaret;
  return code >= low && code <= high;
}

void KeyDispatcher::TypeNRule(bool check_caret) {
  const bool after_break = state_.LastKey != 0 && state_.LastKey != kTab && state_.LastKey != kEnter;
  if (after_break && (!check_caret || CaretFollowsTamil(0x0B81, 0x0BFF))) {
    // n right after a Tamil letter starts a new syllable: the dental n.
    engine_.TypeChar(u'n');
    engine_.TypeChar(u'H');
  } else {
    engine_.TypeChar(u'n');
  }
}

void KeyDispatcher::TypeBuiltInLetter(char16_t code) {
  if (code == u'n') {
    TypeNRule(true);
    return;
  }
  const bool after_break = state_.LastKey != 0 && host_.WordTargetActive();
  if (code == u'x') {
    if (after_break && !host_.Caret().WordBeforeCaret.empty()) {
      const std::u16string keys = host_.ReverseTransliterateContext();
      if (!keys.empty()) {
        for (std::size_t i = 0; i < keys.size(); ++i) engine_.KeyHistory.Set(static_cast<int>(i) + 1, keys[i]);
        // Reading back shortens the word to the part the keys stand for.
        engine_.ComposedText = host_.Caret().WordBeforeCaret;
        engine_.KeyCount = std::min<int>(static_cast<int>(keys.size()), KeyHistoryTable::kLast);
      }
    }
    engine_.TypeChar(code);
    return;
  }
  if (after_break && CaretFollowsTamil(0x0B81, 0x0BCD)) {
    const CaretContext& caret = host_.Caret();
    std::u16string before = caret.TextBeforeCaret;
    if (host_.SmartEditing()) before = AdjustBeforeCaret(caret, code);
    LoadCaretContext(caret, before);
  }
  engine_.TypeChar(code);
}

// Smart Editing: reshapes the character before the caret so that the vowel
// typed next joins it as a Tamil typist means it.
std::u16string KeyDispatcher::AdjustBeforeCaret(const CaretContext& caret, char16_t code) {
  std::u16string text = caret.TextBeforeCaret;
  const bool vowel_key = kTenVowelKeys.find(code) != std::u16string_view::npos;
  const auto virama = std::u16string(1, kVirama);
  if (text.size() == 1 && text[0] >= 0x0B95 && text[0] <= 0x0BB9 && vowel_key) {
    engine_.OutputText(0, virama);
    text += virama;
  } else if (text == u"\u0B8E" && code == u'e') {
    engine_.OutputText(1, kVowelLetters[0]);
    text = kVowelLetters[0];
  } else if (text == u"\u0B92" && code == u'o') {
    engine_.OutputText(1, kVowelLetters[5]);
    text = kVowelLetters[5];
  } else if (text.size() == 2 && text[1] == 0x0BC6 && code == u'e') {
    text.resize(1);
    engine_.OutputText(2, text);
  } else if (text.size() == 2 && text[1] == 0x0BCA && code == u'o') {
    text = std::u16string{text[0], char16_t{0x0BC2}};
    engine_.OutputText(2, text);
  } else if (text.size() == 3 && vowel_key) {
    engine_.OutputText(0, virama);
    text += virama;
  }
  return text;
}

// Fills the word's history from the keys that type the text before the caret,
// so the next key continues the letter already on screen.
void KeyDispatcher::LoadCaretContext(const CaretContext&, std::u16string text_before) {
  const std::u16string keys = host_.GetRT(text_before);
  for (std::size_t i = 0; i < keys.size(); ++i) engine_.KeyHistory.Set(static_cast<int>(i) + 1, keys[i]);
  engine_.ComposedText = std::move(text_before);
  engine_.KeyCount = std::min<int>(static_cast<int>(keys.size()), KeyHistoryTable::kLast);
}

void KeyDispatcher::TypeDataFile(int shift, int key) {
  if (IsLetter(key)) {
    const auto code = static_cast<char16_t>(shift == 1 ? key : key + 32);
    if (code == u'n') {
      TypeNRule(false);
    } else {
      engine_.TypeChar(code);
    }
  } else if (key == kSpace) {
    TypeDirect(u' ');
    engine_.ResetEngine();
  } else if (IsTopRowDigit(key) || IsPunctuation(key)) {
    TypeDirect(KeyChar(key, shift == 1));
    engine_.ResetEngine();
  } else if (IsKeypadDigit(key)) {
    engine_.TypeChar(kKeypadCodeOffset + KeypadChar(key));
    engine_.ResetEngine();
  } else {
    leaves_last_key_ = true;
  }
}

void KeyDispatcher::TypeXml(int shift, int key) {
  if (IsLetter(key)) {
    engine_.XmlKeyInput(static_cast<char16_t>(shift == 1 ? key : key + 32));
  } else if (key == kSpace) {
    engine_.ResetXmlMatcher();
    engine_.SendAsciiKey(u' ');
  } else if (IsTopRowDigit(key) || IsPunctuation(key)) {
    engine_.XmlKeyInput(KeyChar(key, shift == 1));
  } else if (IsKeypadDigit(key)) {
    // The keypad character is no key of the keymap: the key sequence ends
    // before it, or the next correction would erase it instead of the word.
    engine_.ResetXmlMatcher();
    TypeDirect(KeypadChar(key));
  } else {
    engine_.ResetXmlMatcher();
  }
}

void KeyDispatcher::SetHotkeyVk(int selector, int vk) {
  if (selector >= 1 && selector <= 3) state_.HotkeyKeys[static_cast<std::size_t>(selector - 1)] = vk;
}

void KeyDispatcher::SetHotkeyOption(int option, const LfkListView& list) {
  if (option == 1) BuildHotkeyDigitMap(list);
}

void KeyDispatcher::ResetHotkeyDigits() {
  state_.HotkeyPending = false;
  hotkey_digits_.clear();
}

void KeyDispatcher::BuildHotkeyDigitMap(const LfkListView& list) {
  // Rebuilt from scratch: a digit that no row carries any more selects nothing.
  digit_map_.fill(0);
  const int rows = list.Rows();
  const int last_row = std::min(9, rows - 1);
  for (int r = 1; r <= last_row; ++r) {
    const long d = ParseSmallNumber(list.Cell(r, hotkey_digit_column_));
    if (d >= 1 && d <= 9) digit_map_[static_cast<std::size_t>(d)] = r;
  }
  const long upto = ParseSmallNumber(list.ShowUptoText());
  if (upto >= 0 && upto <= 9) {
    long largest = 0;
    for (int r = 1; r <= std::min<long>(upto, rows - 1); ++r)
      largest = std::max(largest, ParseSmallNumber(list.Cell(r, hotkey_digit_column_)));
    if (upto < 1 && rows > 1) largest = std::max(largest, ParseSmallNumber(list.Cell(1, hotkey_digit_column_)));
    lfk_count_ = static_cast<int>(largest);
  } else if (upto > 9) {
    lfk_count_ = static_cast<int>(upto);
  }
  if (host_.PrefNumber(settings::kSettingHotkeyDigits) == 1) lfk_count_ = std::max(0, rows - 1);
}

}  // namespace kovira
