/*
 * Turns plain values into the wording and choices behind the tray icons: tips, note contents,
 * click actions and the sound file to play. The functions keep no state between calls, so a result
 * depends on the arguments, and the sound choice reaches files only through the callbacks it is
 * given. DecideTrayClick is the one place that maps a mouse message to an action, and MainIconTip
 * asks it too, so the help in the tip follows the real behaviour. Both note builders assemble the
 * whole text first and then search it for the stretch to highlight.
 */
#include "shell/tray_texts.h"

#include <algorithm>
#include <vector>

#include "shared/text_util.h"
#include "shell/main_settings.h"

namespace kovira::shell {

namespace {
constexpr std::u16string_view kBreak = u"\r\n";
constexpr std::u16string_view kTwoBreaks = u"\r\n\r\n";
// In UTF-16 units: a title of 29 is shown whole, one of 30 or more is cut to its first 30 and gets
// dots.
constexpr std::size_t kLongTitle = 30;

}  // namespace

std::u16string MainIconTip(char16_t singleClickModeChar) {
  // What the click does, as DecideTrayClick decides it.
  const auto help = [singleClickModeChar](int message) -> std::u16string_view {
    // The zeros stand in for the double-click settings, which the two messages asked about here do
    // not use. With '1' the left click reads Start/Stop and the middle one Hide/Show, with '0' the
    // other way round; any other character gives Hide/Show for both.
    return DecideTrayClick(message, singleClickModeChar, 0, 0, 0).action == TrayAction::ToggleTyping
               ? u"Start/Stop global typing"
               : u"Hide/Show screen";
  };
  return u"God's own apps - Kovira free apps\r\n\r\nLeft click - " + std::u16string(help(kTrayLeftButtonUp)) +
         u"\r\nRight click - Menu\r\nMiddle click - " + std::u16string(help(kTrayMiddleButtonDown));
}

std::u16string BuildIndicatorTip(int hookingType, std::u16string_view foregroundTitle, std::u16string_view digit,
                                 std::u16string_view lfkName) {
  std::u16string tip;
  if (hookingType != 2) {
    tip = u"Hooked Window: ";
    if (foregroundTitle.empty()) {
      tip += u"NONE";
    } else if (foregroundTitle.size() >= kLongTitle) {
      tip += u"'" + std::u16string(foregroundTitle.substr(0, kLongTitle)) + u"...'";
    } else {
      tip += u"'" + std::u16string(foregroundTitle) + u"'";
    }
  } else {
    tip = u"All windows hooked, Globally";
  }
  tip += kTwoBreaks;
  tip += u"Hotkey: " + std::u16string(digit) + std::u16string(kTwoBreaks) + u"LFK: " + std::u16string(lfkName);
  return tip;
}

void CopyStringToFixedField(std::u16string_view text, char16_t* field, std::size_t fieldUnits) {
  if (text.empty() || fieldUnits == 0) return;
  // One unit is kept back for the zero: 200 units into a field of 128 copy 127, and the fill below
  // writes the last. The early return above also keeps fieldUnits - 1 from wrapping round at 0.
  const std::size_t n = std::min(text.size(), fieldUnits - 1);
  std::copy_n(text.begin(), n, field);
  std::fill(field + n, field + fieldUnits, u'\0');
}

// Without a "-" find gives npos and the whole name comes back. The result is a view into the
// caller's text, so it must not outlive it.
std::u16string_view LanguageOfLfk(std::u16string_view lfkName) { return lfkName.substr(0, lfkName.find(u'-')); }

NoteContent NoteForKind(int kind, std::u16string_view lfkName) {
  NoteContent note;
  switch (kind) {
    case 1: {
      note.text = u"KoviraDaziDazi - Tamil/Indic/World languages typing - focalized in a single application even";
      note.text += kTwoBreaks;
      note.text +=
          u"It is God's own app. Easy, fast, nifty, innovative.\r\nPower-packed with rich tools and features"
          u"\r\n(incl. 'unique' ones).\r\n\r\n 100% free with 100% free support ";
      // Must repeat the end of the text above exactly, as its size (34) becomes the highlight's
      // length; the search below only finds where it starts.
      const std::u16string_view span = u" 100% free with 100% free support ";
      const auto at = note.text.find(u" 100%");
      if (at != std::u16string::npos)
        note.highlight = NoteHighlight{static_cast<int>(at), static_cast<int>(span.size()), false};
      break;
    }
    case 2:
      note.text =
          u"Kovira++ is minimized to tray and running in the background\r\n\r\nYou can view its starting screen "
          u"again, any time, by just clicking it's tray icon\r\n\r\nHave a Divineful Day!";
      break;
    case 3: {
      const std::u16string language(LanguageOfLfk(lfkName));
      note.text = language + u" Typing OFF" + std::u16string(kTwoBreaks) + u"You were typing in the LFK:" +
                  std::u16string(kBreak) + std::u16string(lfkName) + std::u16string(kTwoBreaks) +
                  u"Sure you will have your next session of '" + language +
                  u"' computing soon! Happy language computing with Kovira, your friend, Since 2000! " + kSmileyText;
      // An empty name would be found at position 0 and give a highlight of no length. For
      // "Tamil-X" the name starts at 49, after the 47 units up to "LFK:" and a line break, with
      // length 7.
      if (!lfkName.empty()) {
        const auto at = note.text.find(lfkName);
        if (at != std::u16string::npos)
          note.highlight = NoteHighlight{static_cast<int>(at), static_cast<int>(lfkName.size()), true};
      }
      break;
    }
    default:
      break;
  }
  return note;
}

NoteContent TypingOnNote(std::u16string_view lfkName, std::u16string_view digit) {
  NoteContent note;
  const std::u16string name(lfkName);
  note.text = std::u16string(LanguageOfLfk(lfkName)) + u" Typing ON " + std::u16string(kBreak) + u"(Hotkey Number: " +
              std::u16string(digit) + u")" + std::u16string(kTwoBreaks) + u" " + name + u" " +
              std::u16string(kTwoBreaks) + u"Mouse over the language icon for more info." + std::u16string(kTwoBreaks) +
              u"Happy language computing with Kovira++. " + kSmileyText;
  // The name with the blank on each side of it.
  const auto at = note.text.find(u" " + name + u" ");
  if (!name.empty() && at != std::u16string::npos) {
    note.highlight = NoteHighlight{static_cast<int>(at), static_cast<int>(name.size()) + 2, false};
  }
  return note;
}

TrayClickDecision DecideTrayClick(int message, char16_t singleClickModeChar, int doubleClickAction, int fixedTopTool,
                                  int topToolIndex) {
  switch (message) {
    case kTrayLeftButtonUp:
      // The left click toggles typing on '1' and the middle one on '0', so at most one of them
      // does; the other hides or shows.
      return {singleClickModeChar == u'1' ? TrayAction::ToggleTyping : TrayAction::HideShow, 0};
    case kTrayMiddleButtonDown:
      return {singleClickModeChar == u'0' ? TrayAction::ToggleTyping : TrayAction::HideShow, 0};
    case kTrayLeftDoubleClick:
      if (doubleClickAction == 1) {
        return fixedTopTool > 0 ? TrayClickDecision{TrayAction::OpenTool, fixedTopTool} : TrayClickDecision{};
      }
      // The list index counts from 0 and the Tools items from 1, so index 4 opens tool 5.
      if (doubleClickAction == 2) return {TrayAction::OpenTool, topToolIndex + 1};
      return {};
    case kTrayRightButtonUp:
      return {TrayAction::PopupMenu, 0};
    default:
      return {};
  }
}

std::u16string ChosenSoundListEntry(std::u16string_view listText) {
  const std::vector<std::u16string> lines = SplitCrLf(listText);
  std::optional<std::size_t> marker;
  // The search starts at the second line, so a marker on the first is not seen.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (TrimSpaces(lines[i]) == u"`````Use the file") {
      marker = i;
      break;
    }
  }
  if (!marker || *marker + 1 >= lines.size()) return {};
  // The line after the marker holds the chosen number; the two lines after that are skipped, and
  // the entries start at the marker + 4.
  const std::optional<int> chosen = MainSettingNumber(lines[*marker + 1]);
  for (std::size_t i = *marker + 4; i < lines.size(); ++i) {
    const std::u16string& line = lines[i];
    // Only the first dot splits number from path: with 3 chosen, "3. C:\Sounds\ding.wav" gives
    // "C:\Sounds\ding.wav", its later dot untouched.
    const auto dot = line.find(u'.');
    const std::optional<int> number =
        dot == std::u16string::npos ? std::nullopt : MainSettingNumber(line.substr(0, dot));
    // An entry without a readable number ends the scan and is taken as it is.
    if (!number)
      return TrimSpaces(dot == std::u16string::npos ? std::u16string_view(line)
                                                    : std::u16string_view(line).substr(dot + 1));
    if (chosen && *number == *chosen) return TrimSpaces(std::u16string_view(line).substr(dot + 1));
  }
  return {};
}

std::optional<std::u16string> NotifierSoundToPlay(int soundChoice, std::u16string_view appDataFolder,
                                                  const std::function<std::optional<std::u16string>()>& readList,
                                                  const std::function<bool(std::u16string_view)>& fileExists) {
  // Nothing is put between the two folder names, so appDataFolder must already end in a backslash.
  const std::u16string folder = std::u16string(appDataFolder) + kNotifierSoundsFolder + u"\\";
  std::u16string path;
  switch (soundChoice) {
    case 1:
      path = kWindowsNotifySound;
      break;
    case 2:
      path = folder + kDefaultNotifierSound;
      break;
    case 3: {
      const std::optional<std::u16string> list = readList ? readList() : std::nullopt;
      path = list ? ChosenSoundListEntry(*list) : std::u16string();
      // An entry without a backslash is a bare file name in the sounds folder. An empty one leaves
      // just the folder's path, which fileExists then judges below.
      if (path.find(u'\\') == std::u16string::npos) path = folder + path;
      break;
    }
    default:
      return std::nullopt;
  }
  // Called for each of the choices 1 to 3, so fileExists must be set, while readList may be empty.
  if (fileExists(path)) return path;
  if (fileExists(kWindowsNotifySound)) return std::u16string(kWindowsNotifySound);
  return std::nullopt;
}

}  // namespace kovira::shell
