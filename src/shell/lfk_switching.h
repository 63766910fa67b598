#pragma once
// Choosing an LFK and switching typing on and off. Every road that chooses an
// LFK (a floater click, the global hotkey, hotkey digits, the tray icon, the
// start/stop menu items) ends in SwitchLfk: it decides whether typing goes on,
// goes off or stays on with another LFK, puts the hooks in or out, loads the
// LFK into the engine its name selects, and shows the typing state in the
// notification area, the main menu and the optional notes.
//
// The hooks, the engine, the focus queries and the floater are reached through
// SwitchingPorts, so the decisions run the same natively with fakes.
#include <functional>
#include <string>
#include <string_view>

#include "engine/engine_state.h"
#include "shared/settings/setting_numbers.h"
#include "shell/shell_services.h"

namespace kovira::shell {

inline constexpr std::u16string_view kBuiltInLfk = kBuiltInLfkName;
inline constexpr std::u16string_view kStartGlobalTypingCaption = u"'Start' Global Typing";
inline constexpr std::u16string_view kStopGlobalTypingCaption = u"'Stop' Global Typing";
inline constexpr std::u16string_view kMenuToggleNeedsGlobalMode =
    u"If you wish to utilise this facility, then you need to necessarily select the option "
    u"'Enable typing in all applications'";

// The language indicator in the notification area, by the loaded LFK's script
// index and the hooking type (1 one application, 2 all applications).
IndicatorPicture IndicatorPictureFor(int scriptIndex, int hookingType);

// Whether the floater shows its message when it hooks (17) / unhooks (18) a
// window, from the numbered settings.
bool ShowsFloaterHookMessage(const std::function<int(int)>& prefNumber);
bool ShowsFloaterUnhookMessage(const std::function<int(int)>& prefNumber);

// What the switch drives.
class SwitchingPorts {
 public:
  virtual ~SwitchingPorts() = default;
  // 1 typing in one application, 2 in all applications.
  virtual int HookingType() const = 0;
  virtual bool Exiting() const = 0;
  virtual int PrefNumber(int setting) const = 0;

  // Hooks. Typing is on exactly while the typing keyboard hook is in.
  virtual bool TypingOn() const = 0;
  virtual void InstallTypingHooks() = 0;  // keyboard, then mouse
  virtual void RemoveKeyboardHook() = 0;
  virtual void RemoveMouseHook() = 0;
  virtual void InstallHotkeyHook() = 0;
  virtual void RemoveHotkeyHook() = 0;

  // Focus.
  virtual void RememberTargetWindow() = 0;
  // Keeps the foreground window and its visible focus window of this moment.
  virtual void SaveForegroundAndFocus() = 0;
  // A window is hooked and the saved focus window belongs to another thread.
  virtual bool HookedAndFocusElsewhere() const = 0;
  virtual bool LfkManagerInFront() const = 0;

  // Engine. The name given is the LFK the load is for.
  virtual void SelectBuiltIn(std::u16string_view name) = 0;
  virtual void SelectDataFile(std::u16string_view name) = 0;  // scheme 0, then its file
  virtual void SelectScript(std::u16string_view name, int script) = 0;
  virtual void LoadLfkXml(std::u16string_view name) = 0;
  virtual void ResetEngine() = 0;
  virtual int ScriptIndex() const = 0;
  // The script index of the language of that row of the LFK list.
  virtual int LfkLanguageIndex(int row) const = 0;

  // The floater.
  virtual bool FloaterRowJustSelected() const = 0;
  virtual void SetFloaterRowJustSelected(bool value) = 0;
  virtual int FloaterCurrentRow() const = 0;
  // The floater's grid clicked in code (its row selection makes the row current).
  virtual void ClickFloater(int row, int col) = 0;

  // The main menu's start/stop item.
  virtual void SetStartStopCaption(std::u16string_view caption) = 0;
};

class LfkSwitching {
 public:
  explicit LfkSwitching(SwitchingPorts& ports) : ports_(ports) {}

  // The LFK selected for typing and the one selected before it.
  std::u16string CurrentLfkName;
  std::u16string PreviousLfkName;
  // The engine kind the current LFK was last loaded with (its name decides it,
  // once, here).
  EngineKind LoadedKind = EngineKind::kBuiltInTamil;
  // Busy while a switch runs.
  bool SwitchingLfk = false;
  // True only while the switch clicks the floater's grid itself.
  bool FloaterSelectingRow = false;

  // The floater's selection: the previous name takes the current one first.
  void MakeLfkCurrent(std::u16string name);

  // makeCurrent: the row is not the floater's current one yet (hotkeys).
  void SwitchLfk(int row, bool makeCurrent);
  void StartGlobalTyping();
  void StopGlobalTyping();
  void ReinstallKeyboardHook();
  void ShowTypingOnState();
  void ToggleGlobalTypingFromMenu();
  // Selector 0: FloaterSelectingRow; any other: 0.
  int GetFloaterOptionVar(int selector) const { return selector == 0 && FloaterSelectingRow ? 1 : 0; }

 private:
  void LoadLfkForTyping(int row);
  void LoadKind(EngineKind kind, int languageRow);
  bool GlobalMode() const { return ports_.HookingType() != 1; }
  // The setting that rules the typing notes in the present mode.
  int NotesSetting() const;

  SwitchingPorts& ports_;
};

}  // namespace kovira::shell
