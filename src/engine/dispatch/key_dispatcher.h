#pragma once
// The key dispatcher: the one road from the keyboard hooks into the engine.
// For each key it either notes a break of the caret context, selects an LFK
// with the hotkey keys and the digits after them, or types the key through the
// engine kind of the current LFK.
#include <array>
#include <string>
#include <string_view>

#include "engine/dispatch/key_hooks.h"
#include "engine/engine_state.h"

namespace kovira {

// The characters before the caret in a word-processor document, as the main
// window's timer last read them.
struct CaretContext {
  // The code before the caret when no context was read (2945; no character has it).
  static constexpr int kNoContext = 0x0B81;
  std::u16string TextBeforeCaret;        // the last character (1 to 3 UTF-16 units)
  std::u16string WordBeforeCaret;        // up to six characters
  int CharCodeBeforeCaret = kNoContext;  // 0 at the start of a document
  friend bool operator==(const CaretContext&, const CaretContext&) = default;
};

// What the dispatcher looks up while it handles a key; plain reads.
class KeyLookups {
 public:
  virtual ~KeyLookups() = default;
  // The floater's grid has that row hidden.
  virtual bool FloaterRowHidden(int row) const = 0;
  // Setting 19: 1 when a hidden row can be chosen by its number too. Read only
  // for a hotkey digit that meets a hidden row, not for every key.
  virtual int HotkeyDigitsSetting() const = 0;
  // The keys that type exactly this Tamil text (the reverse-lookup table); empty for none.
  virtual std::u16string ReverseKeys(std::u16string_view tamil) const = 0;
};

// What the dispatcher reads before each key: the program as it stands.
struct KeySnapshot {
  bool typing_on = false;
  EngineKind kind = EngineKind::kBuiltInTamil;  // the current LFK's
  int current_lfk_row = 1;                      // the floater's current row
  bool smart_editing = false;
  bool word_target_active = false;      // the focus was last found in a word-processor document
  const CaretContext* caret = nullptr;  // nullptr: no context was read
  const KeyLookups* lookups = nullptr;  // nullptr: no row hidden, no reverse keys
};

// What the dispatcher wants done once the key is handled.
struct KeyRequests {
  int switch_row = 0;             // choose the LFK of this row (0: none)
  int pulse_vk = 0;               // send an injected press and release of this key (0: none)
  std::u16string_view error_tag;  // a failure to report (empty: none)
  friend bool operator==(const KeyRequests&, const KeyRequests&) = default;
};

// The LFK list as the hotkey-digit map reads it.
class LfkListView {
 public:
  virtual ~LfkListView() = default;
  virtual int Rows() const = 0;  // header row included
  virtual std::u16string Cell(int row, int col) const = 0;
  virtual std::u16string ShowUptoText() const = 0;  // the LFKs in use, as text
};

// The hotkey digits as the LFK list sets them.
struct HotkeyDigitMap {
  std::array<int, 10> rows{};  // the LFK-list row of digits 1..9 (0: none)
  int lfk_count = 0;           // the largest number accepted after a hotkey key
  friend bool operator==(const HotkeyDigitMap&, const HotkeyDigitMap&) = default;
};

// The map as the LFK list gives it; a list whose "Show Upto" holds no number
// keeps lfk_count_before. hotkey_digits_setting 1 makes every row reachable by number.
HotkeyDigitMap ReadHotkeyDigitMap(const LfkListView& list, int hotkey_digits_setting, int column, int lfk_count_before);

class KeyDispatcher {
 public:
  static constexpr int kHotkeyDigitColumnDefault = 10;

  KeyDispatcher(KeyHookState& state, Engine& engine) : state_(state), engine_(engine) {}

  // One key from the keyboard hooks (shift 0 or 1; key a virtual key, or 1 for
  // a context break), typed through the engine as the snapshot says; returns
  // what the caller is to do next. Never throws.
  KeyRequests HandleKey(int shift, int key, const KeySnapshot& snapshot) noexcept;
  // A window of the program converts the keys typed into it itself and has
  // silenced the engine meanwhile.
  bool TypingSilenced() const;

  // selector 1..3 sets hotkey key 1..3; anything else does nothing.
  void SetHotkeyVk(int selector, int vk);
  // option 1 rebuilds the hotkey-digit map from the LFK list; hotkey_digits_setting
  // 1 makes every row of the list reachable by number.
  void SetHotkeyOption(int option, const LfkListView& list, int hotkey_digits_setting);
  void BuildHotkeyDigitMap(const LfkListView& list, int hotkey_digits_setting);
  void SetHotkeyDigitMap(const HotkeyDigitMap& map);
  int HotkeyDigitColumn() const { return hotkey_digit_column_; }
  void ResetHotkeyDigits();

  void SetHotkeyDigitColumn(int column) { hotkey_digit_column_ = column; }
  bool HandlingKey() const { return handling_key_; }
  int LfkCount() const { return lfk_count_; }
  // The LFK-list row of hotkey digit d (1..9); 0 when no row carries that digit.
  int RowOfDigit(int d) const { return d >= 1 && d <= 9 ? digit_map_[d] : 0; }
  const std::u16string& HotkeyDigits() const { return hotkey_digits_; }

 private:
  enum class After { kTyped, kDone };

  void Dispatch(int shift, int key);
  void OnHotkeyKey(int key);
  After OnHotkeyDigit(int key);
  void Type(int shift, int key);
  void TypeBuiltInTamil(int shift, int key);
  void TypeDataFile(int shift, int key);
  void TypeXml(int shift, int key);
  void TypePlain(int shift, int key);
  void TypeBuiltInLetter(char16_t code);
  void TypeNRule(bool check_caret);
  void LoadCaretContext(std::u16string text_before);
  std::u16string AdjustBeforeCaret(char16_t code);
  void TypeDirect(char16_t ch);
  bool CaretFollowsTamil(int low, int high) const;
  const CaretContext& Caret() const;
  std::u16string ReverseKeys(std::u16string_view tamil) const;

  KeyHookState& state_;
  Engine& engine_;
  // The key being handled: what it reads and what it asks for.
  const KeySnapshot* snapshot_ = nullptr;
  KeyRequests requests_;
  std::u16string hotkey_digits_;
  std::array<int, 10> digit_map_{};
  int lfk_count_ = 0;
  int hotkey_digit_column_ = kHotkeyDigitColumnDefault;
  bool handling_key_ = false;
  bool leaves_last_key_ = false;
};

}  // namespace kovira
