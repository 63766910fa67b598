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

// Loads the current LFK into the engine of that kind; an XML LFK takes the
// script of the language of that row of the LFK list.
void LfkSwitching::LoadKind(EngineKind kind, int languageRow) {
  LoadedKind = kind;
  switch (kind) {
    case EngineKind::kBuiltInTamil:
      ports_.SelectBuiltIn(CurrentLfkName);
      break;
    case EngineKind::kTamilDataFile:
      ports_.SelectDataFile(CurrentLfkName);
      break;
    case EngineKind::kXml:
      ports_.SelectScript(CurrentLfkName, ports_.LfkLanguageIndex(languageRow));
      // At once: the keys that follow the switch must meet the new keymap, not an
      // empty one while a timer waits behind a queue of key events.
      ports_.LoadLfkXml(CurrentLfkName);
      break;
  }
}

void LfkSwitching::LoadLfkForTyping(int row) {
  ui::Quietly([&] { LoadKind(EngineKindOf(CurrentLfkName), row); });
  ui::Quietly([&] { ShowTypingOnState(); });
}

void LfkSwitching::StartGlobalTyping() {
  Reported(u"DT-HTI-Global", [&] {
    ports_.RemoveHotkeyHook();
    if (ports_.TypingOn()) return;
    ports_.RememberTargetWindow();
    ports_.InstallTypingHooks();
    LoadKind(EngineKindAtStart(CurrentLfkName), ports_.FloaterCurrentRow());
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
