/*
 * Converts a global hotkey between its text, its modifier boxes with a key, and the flags and
 * virtual-key code of a registration, and keeps track of the one registration held. Text is parsed
 * into a choice, the choice is validated, and its flags and key code are what GlobalHotkey hands
 * to the registrar service. Both key tables are built on first use and shared by the code lookup
 * and the function-key test, so their order and spelling matter. A change of hotkey needs
 * Unregister before Register; after a refused Register, RegisterLastAgain can bring the former one
 * back.
 */
#include "shell/hotkey.h"

#include "shared/text_util.h"
#include "shell/shell_services.h"

namespace kovira::shell {

const std::vector<HotkeyKey>& BaseHotkeyKeys() {
  static const std::vector<HotkeyKey> keys = [] {
    std::vector<HotkeyKey> k = {{u"None", 0}, {u"`", 192}, {u"-", 189}, {u"=", 187}, {u"[", 219}, {u"]", 221},
                                {u"\\", 220}, {u";", 186}, {u"'", 222}, {u",", 188}, {u".", 190}, {u"/", 191}};
    // Static because each key's text is a view into this array, and the views live on in the
    // returned list after the lambda ends.
    static const char16_t letters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int i = 0; i < 26; ++i) k.push_back({std::u16string_view(letters + i, 1), 65 + i});
    return k;
  }();
  return keys;
}

const std::vector<HotkeyKey>& AddedHotkeyKeys() {
  static const std::vector<HotkeyKey> keys = [] {
    std::vector<HotkeyKey> k;
    static const char16_t digits[] = u"1234567890";
    // Indexes 0 to 8 give codes 49 to 57 for "1" to "9"; index 9 gives 48 for "0". These ten come
    // before the function keys, which IsFunctionKeyText counts on.
    for (int i = 0; i < 10; ++i) k.push_back({std::u16string_view(digits + i, 1), i < 9 ? 49 + i : 48});
    static const std::u16string_view fkeys[] = {u"F1", u"F2", u"F3", u"F4",  u"F5",  u"F6",
                                                u"F7", u"F8", u"F9", u"F10", u"F11", u"F12"};
    for (int i = 0; i < 12; ++i) k.push_back({fkeys[i], 112 + i});
    return k;
  }();
  return keys;
}

namespace {
constexpr std::u16string_view kModifierNames[4] = {u"Ctrl", u"Alt", u"Shift", u"Win"};
}

std::u16string HotkeyText(const HotkeyChoice& choice) {
  std::u16string text;
  for (int i = 0; i < 4; ++i) {
    if (choice.modifiers[i]) {
      text += kModifierNames[i];
      text += u'+';
    }
  }
  return text + choice.key;
}

HotkeyChoice ParseHotkeyText(std::u16string_view text) {
  HotkeyChoice choice;
  // Searching from the end splits off the key: in "Ctrl+Alt+K" the last "+" is at 8, so the key is
  // "K" and "Ctrl+Alt" is left to be split into modifier names.
  const auto plus = text.rfind(u'+');
  if (plus == std::u16string_view::npos || plus == 0) {
    // No "+" at all, or only a leading one: the whole text names the key.
    choice.key = plus == std::u16string_view::npos ? std::u16string(text) : TrimSpaces(text.substr(1));
    return choice;
  }
  choice.key = TrimSpaces(text.substr(plus + 1));
  for (const std::u16string& part : Split(text.substr(0, plus), u"+")) {
    for (int i = 0; i < 4; ++i) {
      if (part == kModifierNames[i]) choice.modifiers[i] = true;
    }
  }
  return choice;
}

bool IsFunctionKeyText(std::u16string_view keyText) {
  // Starts at 10 to skip the digits at the front of the added keys; inserting a key before "F1"
  // would shift this boundary.
  for (int i = 10; i < kAddedHotkeyKeyCount; ++i) {
    if (AddedHotkeyKeys()[i].text == keyText) return true;
  }
  return false;
}

HotkeyVerdict ValidateHotkey(const HotkeyChoice& choice) {
  if (choice.key.empty()) return HotkeyVerdict::kNoKey;
  // Tested before the modifiers, as "Ctrl+None" would otherwise pass below as a valid hotkey.
  if (choice.key == kNoHotkey) {
    return choice.AnyModifier() ? HotkeyVerdict::kNoneWithModifier : HotkeyVerdict::kNone;
  }
  // Function keys are settled here because the remaining checks refuse a key that has no modifier
  // or only Shift.
  if (IsFunctionKeyText(choice.key)) return HotkeyVerdict::kValid;
  if (choice.modifiers[kCtrlBox] || choice.modifiers[kAltBox] || choice.modifiers[kWinBox]) {
    return HotkeyVerdict::kValid;
  }
  return choice.modifiers[kShiftBox] ? HotkeyVerdict::kShiftCombination : HotkeyVerdict::kSolitaryKey;
}

std::u16string HotkeyRefusalMessage(HotkeyVerdict verdict, std::u16string_view hk) {
  const std::u16string text(hk);
  switch (verdict) {
    case HotkeyVerdict::kNoneWithModifier:
      return text + u" is not a valid hotkey. Choose some other hotkey.";
    case HotkeyVerdict::kShiftCombination:
      return u"You shall not try to set any such combination of 'Shift+[Alphabet/Numeral/Punctuation]' as your "
             u"hotkey ('" +
             text + u"' being the hotkey tried by you to be set, in this case).";
    case HotkeyVerdict::kSolitaryKey:
      return u"You shall not try to set any such solitary character [Alphabet/Numeral/Punctuation] as your "
             u"hotkey ('" +
             text + u"' being the hotkey tried by you to be set, in this case).";
    default:
      return {};
  }
}

int HotkeyModifierFlags(const HotkeyChoice& choice) {
  // Each box contributes its own bit, so Ctrl+Alt+K gives 2 | 1 = 3 and Shift+F5 gives 4.
  return (choice.modifiers[kCtrlBox] ? 2 : 0) | (choice.modifiers[kAltBox] ? 1 : 0) |
         (choice.modifiers[kShiftBox] ? 4 : 0) | (choice.modifiers[kWinBox] ? 8 : 0);
}

int HotkeyKeyCode(std::u16string_view keyText) {
  for (const auto* list : {&BaseHotkeyKeys(), &AddedHotkeyKeys()}) {
    for (const HotkeyKey& key : *list) {
      // "None" is itself in the base list with code 0, so a result of 0 means either "None" or an
      // unknown text.
      if (key.text == keyText) return key.vk;
    }
  }
  return 0;
}

std::u16string RegisterFailedMessage(std::u16string_view hk) {
  return u"Unable to register this hotkey (" + std::u16string(hk) +
         u"). It is probably already registered - EITHER by your operating system OR by some other "
         u"application.\r\n\r\nHence, choose a different hotkey.";
}

std::u16string StartupRegisterFailedMessage(std::u16string_view hk) {
  return u"Unable to register your global hotkey (" + std::u16string(hk) +
         u"). It is probably already registered - EITHER by your operating system OR by some other "
         u"application.\r\n\r\nKovira++ starts without a global hotkey this time; your choice is kept and "
         u"will be tried again at the next start. You may also choose a different hotkey.";
}

std::u16string PresentHotkeyDisplayText(std::u16string_view presentHotkey) {
  return u"Your presently active Global hotkey is:\r\n" + std::u16string(presentHotkey);
}

bool GlobalHotkey::Unregister() {
  if (!registered_) return true;
  // On refusal registered_ stays true, so a later call asks the service again.
  if (!Service<HotkeyRegistrar>::Get().Unregister(window_())) return false;
  registered_ = false;
  return true;
}

bool GlobalHotkey::Register(std::u16string_view text, int modifierFlags, int vk) {
  // A refusal leaves last_ and present_ untouched; RegisterLastAgain relies on last_ still
  // describing the previous hotkey.
  registered_ = Service<HotkeyRegistrar>::Get().Register(window_(), modifierFlags, vk);
  if (!registered_) return false;
  last_ = {std::u16string(text), modifierFlags, vk};
  present_ = std::u16string(text);
  return true;
}

bool GlobalHotkey::RegisterLastAgain() {
  // Uses the stored flags and code without parsing the text again, and does not write present_.
  registered_ = Service<HotkeyRegistrar>::Get().Register(window_(), last_.flags, last_.vk);
  return registered_;
}

}  // namespace kovira::shell
