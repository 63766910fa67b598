#pragma once
// The main window's keys in the typing data folder's "Settings.txt" (a marker-line
// file shared with the Settings window, whose numbered keys follow from
// "TopTool Fixed" on).
#include <array>
#include <functional>
#include <optional>
#include <string>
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

// The main window's keys in the file: read once at load, each change written back
// at once. A missing file is reported once, by the reader, and never created.
class MainSettingsFile {
 public:
  // folder: the typing data folder the file is in (asked at every use).
  explicit MainSettingsFile(std::function<std::u16string()> folder) : folder_(std::move(folder)) {}
  std::u16string Path() const;
  // Hands each of the main window's keys with its value line to apply, in the file's
  // order. A key without a value line, or a value that apply throws on, is reported
  // ("DT - LdS") and ends the reading; the keys before it stay applied.
  void Load(const std::function<void(std::u16string_view key, std::u16string_view value)>& apply);
  // Writes the key's value (asked only when there is a file to write into). A failure
  // is reported ("DT - WrS").
  void Store(std::u16string_view key, const std::function<std::u16string()>& value);

 private:
  std::function<std::u16string()> folder_;
  bool missing_ = false;
};

}  // namespace kovira::shell
