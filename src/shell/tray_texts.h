#pragma once
// The texts and decisions of the notification-area icons, the notes and the
// notifier sounds, free of any window: the tips, the note texts and their
// highlights, what a click on the main icon does, and which sound file plays.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kovira::shell {

// U+1F642, which the typing notes end with.
inline constexpr char16_t kSmileyText[] = u"\U0001F642";

// The main icon's tip: the click help, for the first character of the TrayIcon
// SingleClick choice (which click shows or hides, which starts or stops typing).
std::u16string MainIconTip(char16_t singleClickModeChar);
// The indicator icon's first tip, before the typing state fills it in.
inline constexpr char16_t kIndicatorFirstTip[] = u"Indian Language Indicator";
// The indicator's tip: the hooked window (focused mode, hookingType != 2) or the
// global mode, the hotkey digit and the LFK.
std::u16string BuildIndicatorTip(int hookingType, std::u16string_view foregroundTitle, std::u16string_view digit,
                                 std::u16string_view lfkName);
// Copies text into a fixed field of fieldUnits UTF-16 units, cut so that one
// terminating zero always remains, and zero-fills the rest. An empty text leaves
// the field as it is.
void CopyStringToFixedField(std::u16string_view text, char16_t* field, std::size_t fieldUnits);

// ---- notes ----
// The language of an LFK name: the part before its first "-".
std::u16string_view LanguageOfLfk(std::u16string_view lfkName);

// A stretch of the note to paint: white background, bold when asked.
struct NoteHighlight {
  int start = -1;  // in the text as given (before the leading line break of the note)
  int length = 0;
  bool bold = false;
};
struct NoteContent {
  std::u16string text;
  std::optional<NoteHighlight> highlight;
};
// Kinds: 1 start-up, 2 to the tray, 3 typing off; any other kind is empty.
NoteContent NoteForKind(int kind, std::u16string_view lfkName);
NoteContent TypingOnNote(std::u16string_view lfkName, std::u16string_view digit);

// ---- the main icon's clicks ----
inline constexpr int kTrayLeftButtonUp = 514;
inline constexpr int kTrayLeftDoubleClick = 515;
inline constexpr int kTrayRightButtonUp = 517;
inline constexpr int kTrayMiddleButtonDown = 519;

enum class TrayAction { None, ToggleTyping, HideShow, OpenTool, PopupMenu };
struct TrayClickDecision {
  TrayAction action = TrayAction::None;
  int tool = 0;  // the Tools item for OpenTool
  bool operator==(const TrayClickDecision&) const = default;
};
// singleClickModeChar: the first character of the TrayIcon SingleClick choice;
// doubleClickAction, fixedTopTool: the TrayIcon DoubleClick and TopTool Fixed
// settings; topToolIndex: the list index of the chosen top tool.
TrayClickDecision DecideTrayClick(int message, char16_t singleClickModeChar, int doubleClickAction, int fixedTopTool,
                                  int topToolIndex);

// ---- notifier sounds ----
inline constexpr char16_t kWindowsNotifySound[] = u"C:\\Windows\\Media\\Windows Notify System Generic.wav";
inline constexpr char16_t kNotifierSoundsFolder[] = u"Notifier Sounds";
inline constexpr char16_t kDefaultNotifierSound[] = u"! ! NotifierSound.wav";
inline constexpr char16_t kNotifierSoundList[] = u"! ! NotifierSounds - FilePaths.txt";

// The path of the entry chosen in the sound list text ("" when none is found).
std::u16string ChosenSoundListEntry(std::u16string_view listText);
// The file to play for the Notifier Sound choice, or nothing for silence. readList gives the
// list file's text (nothing when it cannot be read); a file that does not exist
// falls back to the Windows sound, and a missing Windows sound is silence.
std::optional<std::u16string> NotifierSoundToPlay(int soundChoice, std::u16string_view appDataFolder,
                                                  const std::function<std::optional<std::u16string>()>& readList,
                                                  const std::function<bool(std::u16string_view)>& fileExists);

}  // namespace kovira::shell
