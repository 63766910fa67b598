#include "engine/dispatch/key_dispatcher.h"

#include <algorithm>
#include <exception>

#include "engine/caret/reverse_context.h"
#include "engine/dispatch/key_classes.h"
#include "engine/engine_state.h"
#include "engine/typing_tables.h"
#include "shared/text_util.h"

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
  return static_cast<long>(ParseDecimal(text, DecimalSign::kNone, 9).value_or(-1));
}

}  // namespace

KeyRequests KeyDispatcher::HandleKey(int shift, int key, const KeySnapshot& snapshot) noexcept {
  snapshot_ = &snapshot;
  requests_ = {};
  try {
    Dispatch(shift, key);
  } catch (...) {
    // The key is lost (the hook has swallowed it); the failure is reported
    // once the key is done.
    handling_key_ = false;
    requests_.error_tag = u"WPT-Trans-WPT";
  }
  snapshot_ = nullptr;
  return requests_;
}

const CaretContext& KeyDispatcher::Caret() const {
  static const CaretContext kNoContext;
  return snapshot_->caret ? *snapshot_->caret : kNoContext;
}

std::u16string KeyDispatcher::ReverseKeys(std::u16string_view tamil) const {
  return snapshot_->lookups ? snapshot_->lookups->ReverseKeys(tamil) : std::u16string();
}

bool KeyDispatcher::TypingSilenced() const { return engine_.OutputMode() == kOutputSuppressed; }

void KeyDispatcher::Dispatch(int shift, int key) {
  if (IsBreakKey(key)) {
    hotkey_digits_.clear();
    state_.LastKey = key;
    state_.WordStart = false;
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
  if (key == 164 || key == 165) requests_.pulse_vk = 18;
  if (key == 91 || key == 92) requests_.pulse_vk = 92;
}

KeyDispatcher::After KeyDispatcher::OnHotkeyDigit(int key) {
  const int d = DigitOf(key);
  if (d == 0 && hotkey_digits_.empty()) {
    state_.HotkeyPending = false;
    if (snapshot_->typing_on) requests_.switch_row = snapshot_->current_lfk_row;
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
  const KeyLookups* lookups = snapshot_->lookups;
  if (lookups && lookups->FloaterRowHidden(row) && lookups->HotkeyDigitsSetting() == 0) return After::kTyped;
  requests_.switch_row = row;
  return After::kDone;
}

void KeyDispatcher::Type(int shift, int key) {
  if (state_.MouseClicked == 1) {
    state_.MouseClicked = 0;
    engine_.BreakContext();
    state_.LastKey = kContextBreak;
    state_.WordStart = false;
  }
  struct WordStarted {
    bool& word_start;
    ~WordStarted() { word_start = false; }
  } word_started{state_.WordStart};
  if (!snapshot_->typing_on || TypingSilenced()) {
    // A key the hooks swallowed while typing is off or silenced (a digit after a
    // hotkey key that selected nothing, a keypad digit) reaches the application
    // as the user pressed it, untouched by the keymap.
    TypePlain(shift, key);
    state_.LastKey = 0;
    return;
  }
  handling_key_ = true;
  leaves_last_key_ = false;
  switch (snapshot_->kind) {
    case EngineKind::kBuiltInTamil:
      TypeBuiltInTamil(shift, key);
      break;
    case EngineKind::kTamilDataFile:
      TypeDataFile(shift, key);
      break;
    case EngineKind::kXml:
      TypeXml(shift, key);
      break;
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
      if (state_.LastKey != 0 && snapshot_->word_target_active && CaretFollowsTamil(0x0B81, 0x0BCD))
        LoadCaretContext(Caret().TextBeforeCaret);
      engine_.TypeChar(key);
      return;
    }
    const char16_t ch = KeyChar(key, false);
    TypeDirect(ch);
    engine_.ResetEngine();
    if (IsTopRowDigit(key) || key == kFullStop) {
      // A digit or full stop starts a word of its own (numbers like 1.5 stay together).
      engine_.LoadWord(std::u16string_view(&ch, 1), std::u16string_view(&ch, 1));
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
  const int code = Caret().CharCodeBeforeCaret;
  return code >= low && code <= high;
}

void KeyDispatcher::TypeNRule(bool check_caret) {
  // Right after typing went on (or another LFK came in) the hotkey key in
  // LastKey broke nothing on the screen. Where no character before the caret
  // was read (its code is then the no-context one, inside the Tamil range), and
  // for a data file, whose rule reads no caret, no word of ours goes on. A
  // character the word processor does show there is read as after any break.
  const bool word_start = state_.WordStart && (!check_caret || Caret().CharCodeBeforeCaret == CaretContext::kNoContext);
  const bool after_break = state_.LastKey != 0 && state_.LastKey != kTab && state_.LastKey != kEnter && !word_start;
  if (after_break && (!check_caret || CaretFollowsTamil(0x0B81, 0x0BFF))) {
    // n right after a Tamil letter goes on with its word: the alveolar n.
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
  const bool after_break = state_.LastKey != 0 && snapshot_->word_target_active;
  if (code == u'x') {
    if (after_break && !Caret().WordBeforeCaret.empty()) {
      // Reading back shortens the word to the part the keys stand for.
      std::u16string word = Caret().WordBeforeCaret;
      const std::u16string keys =
          kovira::ReverseTransliterateContext(word, [this](std::u16string_view piece) { return ReverseKeys(piece); });
      if (!keys.empty()) {
        engine_.LoadWord(keys, word);
      }
    }
    engine_.TypeChar(code);
    return;
  }
  if (after_break && CaretFollowsTamil(0x0B81, 0x0BCD)) {
    LoadCaretContext(snapshot_->smart_editing ? AdjustBeforeCaret(code) : Caret().TextBeforeCaret);
  }
  engine_.TypeChar(code);
}

// Smart Editing: reshapes the character before the caret so that the vowel
// typed next joins it as a Tamil typist means it.
std::u16string KeyDispatcher::AdjustBeforeCaret(char16_t code) {
  std::u16string text = Caret().TextBeforeCaret;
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
void KeyDispatcher::LoadCaretContext(std::u16string text_before) {
  const std::u16string keys = ReverseKeys(text_before);
  engine_.LoadWord(keys, text_before);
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

void KeyDispatcher::SetHotkeyOption(int option, const LfkListView& list, int hotkey_digits_setting) {
  if (option == 1) BuildHotkeyDigitMap(list, hotkey_digits_setting);
}

void KeyDispatcher::ResetHotkeyDigits() {
  state_.HotkeyPending = false;
  hotkey_digits_.clear();
}

void KeyDispatcher::BuildHotkeyDigitMap(const LfkListView& list, int hotkey_digits_setting) {
  SetHotkeyDigitMap(ReadHotkeyDigitMap(list, hotkey_digits_setting, hotkey_digit_column_, lfk_count_));
}

void KeyDispatcher::SetHotkeyDigitMap(const HotkeyDigitMap& map) {
  digit_map_ = map.rows;
  lfk_count_ = map.lfk_count;
}

HotkeyDigitMap ReadHotkeyDigitMap(const LfkListView& list, int hotkey_digits_setting, int column,
                                  int lfk_count_before) {
  HotkeyDigitMap map;
  map.lfk_count = lfk_count_before;
  // Rebuilt from scratch: a digit that no row carries any more selects nothing.
  const int rows = list.Rows();
  const int last_row = std::min(9, rows - 1);
  for (int r = 1; r <= last_row; ++r) {
    const long d = ParseSmallNumber(list.Cell(r, column));
    if (d >= 1 && d <= 9) map.rows[static_cast<std::size_t>(d)] = r;
  }
  const long upto = ParseSmallNumber(list.ShowUptoText());
  if (upto >= 0 && upto <= 9) {
    long largest = 0;
    for (int r = 1; r <= std::min<long>(upto, rows - 1); ++r)
      largest = std::max(largest, ParseSmallNumber(list.Cell(r, column)));
    if (upto < 1 && rows > 1) largest = std::max(largest, ParseSmallNumber(list.Cell(1, column)));
    map.lfk_count = static_cast<int>(largest);
  } else if (upto > 9) {
    map.lfk_count = static_cast<int>(upto);
  }
  if (hotkey_digits_setting == 1) map.lfk_count = std::max(0, rows - 1);
  return map;
}

}  // namespace kovira
