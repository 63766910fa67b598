#pragma once
// Virtual-key classes as the keyboard hooks and the key dispatcher see them.
#include <cstdint>

namespace kovira::keys {

inline constexpr int kContextBreak = 1;  // "the text before the caret can no longer be trusted"
inline constexpr int kNoKey = -1000;     // an unset hotkey key
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kSpace = 32;
inline constexpr int kPrintScreen = 44;
inline constexpr int kCapsLock = 20;
inline constexpr int kFullStop = 190;
inline constexpr int kBackslash = 220;
inline constexpr int kBackquote = 192;

// KBDLLHOOKSTRUCT flags.
inline constexpr std::uint32_t kInjectedFlag = 0x10;
inline constexpr std::uint32_t kKeyUpFlag = 0x80;

constexpr bool IsLetter(int vk) { return vk >= 65 && vk <= 90; }
constexpr bool IsTopRowDigit(int vk) { return vk >= 48 && vk <= 57; }
constexpr bool IsPunctuation(int vk) { return (vk >= 186 && vk <= 192) || (vk >= 219 && vk <= 223); }
constexpr bool IsTypingKey(int vk) { return IsLetter(vk) || vk == kSpace || IsTopRowDigit(vk) || IsPunctuation(vk); }
constexpr bool IsKeypadDigit(int vk) { return vk >= 96 && vk <= 105; }
// Left and right Shift, Ctrl, Alt, and the Win keys.
constexpr bool IsModifierKey(int vk) { return (vk >= 160 && vk <= 165) || vk == 91 || vk == 92; }
// Which modifier a key is: the generic Shift, Ctrl and Alt keys, their left and right
// keys, and the two Win keys.
enum class Modifier { kNone, kShift, kCtrl, kAlt, kWin };
constexpr Modifier ModifierOf(int vk) {
  switch (vk) {
    case 16:
    case 160:
    case 161:
      return Modifier::kShift;
    case 17:
    case 162:
    case 163:
      return Modifier::kCtrl;
    case 18:
    case 164:
    case 165:
      return Modifier::kAlt;
    case 91:
    case 92:
      return Modifier::kWin;
    default:
      return Modifier::kNone;
  }
}
// Keys that move the caret or edit: Backspace, PageUp..Down arrow, Insert, Delete,
// keypad 0 and the keypad decimal point.
constexpr bool IsCaretMovingKey(int vk) {
  return vk == kBackspace || (vk >= 33 && vk <= 40) || vk == 45 || vk == 46 || vk == 96 || vk == 110;
}
// The digit 0..9 of a top-row or keypad digit key.
constexpr int DigitOf(int vk) { return IsKeypadDigit(vk) ? vk - 96 : vk - 48; }

}  // namespace kovira::keys
