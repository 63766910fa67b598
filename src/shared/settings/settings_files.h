#pragma once
// The texts behind the Settings window: its installed companion files (headers,
// prompts, choices, tools) and the readings every part shares (a choice's
// number, a setting's row, the hotkey key of settings 10 to 12). Pure
// functions on the files' lines, so they are tested without a window.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/settings/setting_numbers.h"

namespace kovira::settings {

// The typing data folder's name and the files the Settings window works on.
inline constexpr std::u16string_view kTypingFolderName = u"Verur Erirer Ivori";
inline constexpr std::u16string_view kSettingsFile = u"Settings.txt";
inline constexpr std::u16string_view kHeadersFile = u"Settings-Headers.txt";
inline constexpr std::u16string_view kPromptsFile = u"Settings-Prompts.txt";
inline constexpr std::u16string_view kChoicesFile = u"Settings-Choices.txt";
inline constexpr std::u16string_view kToolsFile = u"Tools.txt";

// The setting keys the program names itself.
inline constexpr std::u16string_view kTopToolFixedKey = u"TopTool Fixed";
inline constexpr std::u16string_view kStartWithWindowsKey = u"StartKovira++ WithWindows";
inline constexpr std::u16string_view kCloseButtonKey = u"CloseButton Click";

// The rows of the three LFK hotkey keys.
inline constexpr int kFirstHotkeyRow = kSettingPrtScrHotkey;
inline constexpr int kLastHotkeyRow = kSettingModifierHotkey;

// The virtual-key code that means "no hotkey key".
inline constexpr int kNoHotkeyVk = -1000;

// The number at the start of a choice text: its first two characters without
// blanks at either end, when they are all digits; 0 otherwise (also for "").
std::int32_t ChoiceNumber(std::u16string_view choice);

// The row of a setting name: the first header from line 1 on that the name
// contains, letter case ignored (empty headers never match); 0 when none does.
int FindHeaderIndex(std::u16string_view name, const std::vector<std::u16string>& headers);

// The choices of the setting whose key line (trimmed) is five backquotes and
// header, found from line 1 on: the lines after it up to the first line that
// is empty after trimming, or to the end of the file. Empty when the header
// has no block.
std::vector<std::u16string> ChoicesOf(std::u16string_view header, const std::vector<std::u16string>& lines);

// The number of CR LF pairs in text.
std::int32_t CountLineBreaks(std::u16string_view text);

// The index of the longest of lines 1 to the last (the first of equally long
// ones); 0 when they are all empty or there are none.
int LongestLineIndex(const std::vector<std::u16string>& lines);

// The key line of a setting: five backquotes and the name.
std::u16string KeyLine(std::u16string_view name);

// Settings 10 to 12: the selector of SetHotkeyVk (1 to 3) for a row, 0 for
// any other row; and the key a choice text gives, by its first character.
int HotkeySelectorOfRow(int row);
int HotkeyVkOfChoice(int row, std::u16string_view choice);

}  // namespace kovira::settings
