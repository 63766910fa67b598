#pragma once
// The global hotkey as the main window offers it: the list of keys, the text form
// stored in the settings ("Ctrl+Alt+K", "Shift+F5", "None"), the rules for a valid
// hotkey with their messages, and the modifier flags that the registration takes.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/ui_types.h"

namespace kovira::shell {

struct HotkeyKey {
  std::u16string_view text;
  int vk = 0;  // virtual-key code
};

// "None", the punctuation keys and A to Z: always offered (38 keys).
const std::vector<HotkeyKey>& BaseHotkeyKeys();
// "1" to "9", "0" and "F1" to "F12": offered only on request (22 keys).
const std::vector<HotkeyKey>& AddedHotkeyKeys();
inline constexpr int kBaseHotkeyKeyCount = 38;
inline constexpr int kAddedHotkeyKeyCount = 22;
inline constexpr std::u16string_view kNoHotkey = u"None";

// The modifier boxes, in the order of the main window's check boxes.
enum HotkeyModifierBox { kCtrlBox = 0, kAltBox = 1, kShiftBox = 2, kWinBox = 3 };

struct HotkeyChoice {
  std::array<bool, 4> modifiers{};  // Ctrl, Alt, Shift, Win
  std::u16string key;               // the key's text; empty when none is chosen
  bool AnyModifier() const { return modifiers[0] || modifiers[1] || modifiers[2] || modifiers[3]; }
  bool operator==(const HotkeyChoice&) const = default;
};

// "Ctrl+", "Alt+", "Shift+", "Win+" for the ticked boxes, then the key.
std::u16string HotkeyText(const HotkeyChoice& choice);
// The reverse: the key is the text after the last "+", trimmed of blanks (the whole
// text without "+"); each part before it that names a modifier ticks its box, other
// parts are ignored.
HotkeyChoice ParseHotkeyText(std::u16string_view text);

enum class HotkeyVerdict {
  kNoKey,  // no key chosen: nothing to do
  kNone,   // "None" without modifiers: no hotkey wanted
  kValid,
  kNoneWithModifier,  // "Ctrl+None" and the like
  kShiftCombination,  // Shift with a letter, digit or punctuation key
  kSolitaryKey,       // a letter, digit or punctuation key alone
};
// A function key is valid alone and with any modifiers; every other key needs
// Ctrl, Alt or Win.
HotkeyVerdict ValidateHotkey(const HotkeyChoice& choice);
// The message for a refused hotkey (empty for the verdicts that are no refusal).
std::u16string HotkeyRefusalMessage(HotkeyVerdict verdict, std::u16string_view hotkeyText);
// The registration's modifier flags: Alt 1, Ctrl 2, Shift 4, Win 8.
int HotkeyModifierFlags(const HotkeyChoice& choice);
// The virtual-key code of a key text of either list; 0 when it is in neither.
int HotkeyKeyCode(std::u16string_view keyText);
bool IsFunctionKeyText(std::u16string_view keyText);

inline constexpr std::u16string_view kUnregisterFailedMessage =
    u"Unable to unregister the present hotkey. Please try again at a later time.";
std::u16string RegisterFailedMessage(std::u16string_view hotkeyText);
// Shown at start-up when the stored hotkey is held by another program; the stored
// choice is kept so that a later start registers it again.
std::u16string StartupRegisterFailedMessage(std::u16string_view hotkeyText);
inline constexpr std::u16string_view kUntickAddedKeysMessage =
    u"You need to change^ your hotkey before unticking this checkbox.\r\n\r\n"
    u"(^) You need to change it in such a way that it does not involve '0 to 9' and 'F1 to F12'.";

// The text of the present-hotkey box: a title line and the hotkey.
std::u16string PresentHotkeyDisplayText(std::u16string_view presentHotkey);

// The program's global hotkey (id 1 of the main window's window): whether one is
// registered and with what, and the hotkey shown as present. Registration goes
// through the HotkeyRegistrar service.
class GlobalHotkey {
 public:
  explicit GlobalHotkey(std::function<ui::WindowHandle()> window) : window_(std::move(window)) {}

  // The hotkey shown as present ("None" when there is none; empty while the
  // start-up registration runs, which shows no message).
  const std::u16string& Present() const { return present_; }
  void SetPresent(std::u16string_view text) { present_ = std::u16string(text); }
  bool Registered() const { return registered_; }
  // Lets go of the registered hotkey; true when none is registered any more.
  bool Unregister();
  // Registers the hotkey (nothing may be registered); true when it holds, and it is
  // then the present one.
  bool Register(std::u16string_view text, int modifierFlags, int vk);
  // The last hotkey that held, registered again after a failed Register; true when it holds.
  bool RegisterLastAgain();
  const std::u16string& LastRegisteredText() const { return last_.text; }

 private:
  struct Registration {
    std::u16string text;
    int flags = 0;
    int vk = 0;
  };
  std::function<ui::WindowHandle()> window_;
  std::u16string present_;
  bool registered_ = false;
  Registration last_;  // what id 1 was last registered with
};

}  // namespace kovira::shell
