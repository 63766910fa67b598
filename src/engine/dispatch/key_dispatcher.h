#pragma once
// The key dispatcher: the one road from the keyboard hooks into the engine.
// For each key it either notes a break of the caret context, selects an LFK
// with the hotkey keys and the digits after them, or types the key through the
// engine kind of the current LFK.
#include <array>
#include <string>
#include <string_view>

#include "engine/dispatch/key_hooks.h"
#include "shared/settings/setting_numbers.h"

namespace kovira {

class Engine;

// The characters before the caret in a word-processor document, as the main
// window's timer last read them.
struct CaretContext {
  std::u16string TextBeforeCaret;    // the last character (1 to 3 UTF-16 units)
  std::u16string WordBeforeCaret;    // up to six characters
  int CharCodeBeforeCaret = 0x0B81;  // 0x0B81 (2945): no context was read
};

// What the dispatcher needs of the rest of the program.
class DispatcherHost {
 public:
  virtual ~DispatcherHost() = default;
  virtual bool TypingOn() const = 0;
  virtual bool IsDataFileLfk() const = 0;
  // Every road that chooses an LFK ends here (the floater's row selection).
  virtual void SwitchLfk(int row) = 0;
  virtual int CurrentLfkRow() const = 0;
  virtual bool FloaterRowHidden(int row) const = 0;
  virtual int PrefNumber(int setting) const = 0;
  virtual bool SmartEditing() const = 0;
  virtual bool WordTargetActive() const = 0;
  // Read on the keystroke path: a reference, so a key copies no text.
  virtual const CaretContext& Caret() const = 0;
  virtual std::u16string GetRT(std::u16string_view tamil) const = 0;
  // The keys that type the word before the caret; shortens the caret context's
  // WordBeforeCaret to the part those keys stand for.
  virtual std::u16string ReverseTransliterateContext() = 0;
  // Sends an injected press and release of vk and lets pending messages run.
  virtual void PulseKey(int vk) = 0;
  virtual void ReportError(std::u16string_view tag) = 0;
};

// The LFK list as the hotkey-digit map reads it.
class LfkListView {
 public:
  virtual ~LfkListView() = default;
  virtual int Rows() const = 0;  // header row included
  virtual std::u16string Cell(int row, int col) const = 0;
  virtual std::u16string ShowUptoText() const = 0;  // the LFKs in use, as text
};

class KeyDispatcher : public KeyHandler {
 public:
  static constexpr int kHotkeyDigitColumnDefault = 10;

  KeyDispatcher(KeyHookState& state, Engine& engine, DispatcherHost& host)
      : state_(state), engine_(engine), host_(host) {}

  // KeyHandler: called only by the keyboard hooks. Never throws.
  void HandleKey(int shift, int key) override;
  void ResetEngine() override;
  bool TypingSilenced() const override;

  // selector 1..3 sets hotkey key 1..3; anything else does nothing.
  void SetHotkeyVk(int selector, int vk);
  // option 1 rebuilds the hotkey-digit map from the LFK list.
  void SetHotkeyOption(int option, const LfkListView& list);
  void BuildHotkeyDigitMap(const LfkListView& list);
  void ResetHotkeyDigits();

  void SetHotkeyDigitColumn(int column) { hotkey_digit_column_ = column; }
  bool HandlingKey() const { return handling_key_; }
  int LfkCount() const { return lfk_count_; }
  // The LFK-list row of hotkey digit d (1..9); 0 when no row carries that digit.
  int RowOfDigit(int d) const { return d >= 1 && d <= 9 ? digit_map_[d] : 0; }
  const std::u16string& HotkeyDigits() const { return hotkey_digits_; }

 private:
  enum class After { kTyped, kDone };

  void DispatchReporting(int shift, int key);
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
  void LoadCaretContext(const CaretContext& caret, std::u16string text_before);
  std::u16string AdjustBeforeCaret(const CaretContext& caret, char16_t code);
  void TypeDirect(char16_t ch);
  bool CaretFollowsTamil(int low, int high) const;

  KeyHookState& state_;
  Engine& engine_;
  DispatcherHost& host_;
  std::u16string hotkey_digits_;
  std::array<int, 10> digit_map_{};
  int lfk_count_ = 0;
  int hotkey_digit_column_ = kHotkeyDigitColumnDefault;
  bool handling_key_ = false;
  bool leaves_last_key_ = false;
};

}  // namespace kovira
