#pragma once
// The main window's keys in the typing data folder's "Settings.txt" (a marker-line
// file shared with the Settings window, whose numbered keys follow from
// "TopTool Fixed" on).
#include <array>
#include <optional>
#include <string_view>

namespace kovira::shell {

inline constexpr std::u16string_view kMainSettingsFileName = u"Settings.txt";

inline constexpr std::u16string_view kKeyFastEditing = u"Fast Editing";
inline constexpr std::u16string_view kKeyPresentHotkey = u"Present Hotkey";
inline constexpr std::u16string_view kKeyIncludeHotkeys = u"Include Hotkeys";
inline constexpr std::u16string_view kKeyGlobalTyping = u"Global Typing";
inline constexpr std::u16string_view kKeyInstantTyping = u"Instant Typing";
inline constexpr std::u16string_view kKeyExtendedMappings = u"Extended Mappings";
inline constexpr std::u16string_view kKeyAlternateMappings = u"Alternate Mappings";
inline constexpr std::u16string_view kKeySmartEditing = u"Smart Editing";
inline constexpr std::u16string_view kKeyCopyPasteEditing = u"CopyPaste Editing";
inline constexpr std::u16string_view kKeyTopToolSelected = u"TopTool Selected";

inline constexpr std::array<std::u16string_view, 10> kMainSettingKeys = {
    kKeyFastEditing,      kKeyPresentHotkey,     kKeyIncludeHotkeys, kKeyGlobalTyping,     kKeyInstantTyping,
    kKeyExtendedMappings, kKeyAlternateMappings, kKeySmartEditing,   kKeyCopyPasteEditing, kKeyTopToolSelected};

// The main window's key named by a whole line ("`````" and the key), if it is one.
std::optional<std::u16string_view> MainSettingKeyOfLine(std::u16string_view line);
// A value as the loader takes it: the line trimmed of blanks, a whole number that
// fits 16 bits; nothing for anything else.
std::optional<int> MainSettingNumber(std::u16string_view value);

}  // namespace kovira::shell
