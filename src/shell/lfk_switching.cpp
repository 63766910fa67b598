#include "shell/lfk_switching.h"

#include <exception>

#include "shared/busy_flag.h"
#include "shared/error_report.h"
#include "shared/msgbox.h"
#include "shared/utf.h"
#include "shell/typing_state.h"
#include "ui/quietly.h"

namespace kovira::shell {

namespace {

constexpr std::u16string_view kPhoneticSuffix = u"-PhoneticTransliteration";

char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

std::u16string Lowered(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& c : out) c = LowerAscii(c);
  return out;
}

bool StartsWithNoCase(std::u16string_view s, std::u16string_view prefix) {
  return s.size() >= prefix.size() && Lowered(s.substr(0, prefix.size())) == Lowered(prefix);
}

// The last "-PhoneticTransliteration" starts at character 8 or later (counted
// from 1), letter case ignored.
bool PhoneticSuffixLateEnough(std::u16string_view name) {
  const std::size_t at = Lowered(name).rfind(Lowered(kPhoneticSuffix));
  return at != std::u16string::npos && at + 1 >= 8;
}

ErrorInfo InfoOf(const std::exception& e) {
  ErrorInfo info;
  info.number = 5;
  info.description = Utf8ToUtf16(e.what());
  return info;
}

// Runs step; a failure is reported with tag and ends only that step.
template <typename Step>
void Reported(std::u16string_view tag, Step step) {
  try {
    step();
  } catch (const std::exception& e) {
    ShowErrorReport(tag, InfoOf(e));
  } catch (...) {
    ShowErrorReport(tag);
  }
}

}  // namespace

bool IsTamilDataFileLfk(std::u16string_view name) {
  return StartsWithNoCase(name, u"Tamil-") && PhoneticSuffixLateEnough(name);
}

LfkKind LfkKindOf(std::u16string_view name) {
  if (name == kBuiltInLfk) return LfkKind::BuiltIn;
  return IsTamilDataFileLfk(name) ? LfkKind::TamilDataFile : LfkKind::Xml;
}

LfkKind LfkKindAtStart(std::u16string_view name) {
  if (name == kBuiltInLfk) return LfkKind::BuiltIn;
  return StartsWithNoCase(name, u"Tamil") && PhoneticSuffixLateEnough(name) ? LfkKind::TamilDataFile : LfkKind::Xml;
}

IndicatorPicture IndicatorPictureFor(int scriptIndex, int hookingType) {
  const bool single = hookingType == 1;
  if (scriptIndex == 0) return {single ? u"imgTamSingle" : u"imgTamGlobal", -1};
  if (scriptIndex >= 1 && scriptIndex <= 14) return {single ? u"imgSingles" : u"imgIndics", scriptIndex};
  return {single ? u"imgOLSingle" : u"imgOL", -1};
}

bool ShowsFloaterHookMessage(const std::function<int(int)>& prefNumber) {
  const int s = prefNumber(settings::kSettingFloaterHookMessage);
  if (s == 0) return false;
  if (s == 1) return true;
  const int notes = prefNumber(settings::kSettingNotesOneApp);
  return notes == 1 || notes == 3;
}

bool ShowsFloaterUnhookMessage(const std::function<int(int)>& prefNumber) {
  const int s = prefNumber(settings::kSettingFloaterUnhookMessage);
  if (s == 0) return false;
  if (s == 1) return true;
  const int notes = prefNumber(settings::kSettingNotesOneApp);
  return notes == 0 || notes == 2;
}

void LfkSwitching::MakeLfkCurrent(std::u16string name) {
  PreviousLfkName = std::move(CurrentLfkName);
  CurrentLfkName = std::move(name);
}

int LfkSwitching::NotesSetting() const {
  return ports_.PrefNumber(GlobalMode() ? settings::kSettingNotesAllApps : settings::kSettingNotesOneApp);
}

void LfkSwitching::SwitchLfk(int row, bool makeCurrent) {
  BusyFlag busy(SwitchingLfk);
  try {
    ports_.SaveForegroundAndFocus();
    if (makeCurrent) ports_.SetFloaterRowJustSelected(false);
    if (ports_.FloaterRowJustSelected()) {
      // The floater has made the row current itself.
      ports_.SetFloaterRowJustSelected(false);
    } else {
      BusyFlag selecting(FloaterSelectingRow);
      ports_.ClickFloater(row, 5);
    }
    // No row has been chosen yet (a header row, an empty list): nothing to type with.
    if (CurrentLfkName.empty()) return;
    const bool sameLfk = CurrentLfkName == PreviousLfkName;
    if (!GlobalMode()) {
      if (ports_.HookedAndFocusElsewhere()) {
        // Typing goes on, or stays on, with this LFK for the hooked application.
        ReinstallKeyboardHook();
        if (Typing().HookedTypingPaused == 1) Typing().HookedTypingPaused = 0;
        LoadLfkForTyping(row);
      } else if (ports_.TypingOn()) {
        if (sameLfk) {
          StopGlobalTyping();
        } else {
          LoadLfkForTyping(row);
        }
      } else {
        ReinstallKeyboardHook();
        LoadLfkForTyping(row);
      }
    } else if (ports_.TypingOn() && sameLfk) {
      StopGlobalTyping();
    } else {
      if (!ports_.TypingOn()) ReinstallKeyboardHook();
      LoadLfkForTyping(row);
    }
  } catch (const std::exception& e) {
    ShowErrorReport(u"BB - pks", InfoOf(e));
  } catch (...) {
    ShowErrorReport(u"BB - pks");
  }
}

void LfkSwitching::LoadLfkForTyping(int row) {
  switch (LfkKindOf(CurrentLfkName)) {
    case LfkKind::BuiltIn:
      IsDataFileLfk = false;
      ui::Quietly([&] { ports_.SelectBuiltIn(CurrentLfkName); });
      break;
    case LfkKind::TamilDataFile:
      IsDataFileLfk = true;
      ui::Quietly([&] { ports_.SelectDataFile(CurrentLfkName); });
      break;
    case LfkKind::Xml:
      IsDataFileLfk = false;
      ui::Quietly([&] { ports_.SelectScript(CurrentLfkName, ports_.LfkLanguageIndex(row)); });
      // At once: the keys that follow the switch must meet the new keymap, not an
      // empty one while a timer waits behind a queue of key events.
      ui::Quietly([&] { ports_.LoadLfkXml(CurrentLfkName); });
      break;
  }
  ui::Quietly([&] { ShowTypingOnState(); });
}

void LfkSwitching::StartGlobalTyping() {
  Reported(u"DT-HTI-Global", [&] {
    ports_.RemoveHotkeyHook();
    if (ports_.TypingOn()) return;
    ports_.RememberTargetWindow();
    ports_.InstallTypingHooks();
    switch (LfkKindAtStart(CurrentLfkName)) {
      case LfkKind::BuiltIn:
        IsDataFileLfk = false;
        ports_.SelectBuiltIn(CurrentLfkName);
        break;
      case LfkKind::TamilDataFile:
        IsDataFileLfk = true;
        ports_.SelectDataFile(CurrentLfkName);
        break;
      case LfkKind::Xml:
        IsDataFileLfk = false;
        ports_.SelectScript(CurrentLfkName, ports_.LfkLanguageIndex(ports_.FloaterCurrentRow()));
        ports_.LoadLfkXml(CurrentLfkName);
        break;
    }
    ShowTypingOnState();
  });
}

void LfkSwitching::ReinstallKeyboardHook() {
  Reported(u"DT-HTI-Global-SIMPLE", [&] {
    ports_.RemoveHotkeyHook();
    if (ports_.TypingOn()) return;
    ports_.RememberTargetWindow();
    ports_.InstallTypingHooks();
  });
}

void LfkSwitching::StopGlobalTyping() {
  Reported(u"UNHT-I-G", [&] {
    if (ports_.TypingOn()) {
      ports_.RemoveKeyboardHook();
      ports_.ResetEngine();
    }
    ports_.RemoveMouseHook();
    if (!ports_.Exiting()) ports_.InstallHotkeyHook();
    const int notes = NotesSetting();
    TrayNotes& tray = Service<TrayNotes>::Get();
    if ((notes == 2 || notes == 3) && !ports_.LfkManagerInFront()) tray.ShowNote(3);
    tray.RemoveIndicatorIcon();
    ports_.SetStartStopCaption(kStartGlobalTypingCaption);
  });
}

void LfkSwitching::ShowTypingOnState() {
  TrayNotes& tray = Service<TrayNotes>::Get();
  ui::Quietly([&] { tray.RemoveIndicatorIcon(); });
  ui::Quietly([&] {
    if (GlobalMode()) ports_.SetStartStopCaption(kStopGlobalTypingCaption);
    tray.AddIndicatorIcon(IndicatorPictureFor(ports_.ScriptIndex(), ports_.HookingType()));
  });
  ui::Quietly([&] { tray.UpdateIndicatorTip(); });
  ui::Quietly([&] {
    const int notes = NotesSetting();
    if ((notes == 1 || notes == 3) && !ports_.LfkManagerInFront()) tray.ShowTypingOnNote(1);
  });
}

void LfkSwitching::ToggleGlobalTypingFromMenu() {
  Reported(u"DT-huhbpi", [&] {
    if (!GlobalMode()) {
      UniMsgBox(kMenuToggleNeedsGlobalMode, kMsgOk);
      return;
    }
    ports_.ClickFloater(ports_.FloaterCurrentRow(), 1);
    ports_.SetStartStopCaption(ports_.TypingOn() ? kStopGlobalTypingCaption : kStartGlobalTypingCaption);
  });
}

}  // namespace kovira::shell
