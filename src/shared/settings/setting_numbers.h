#pragma once
// The numbered settings: setting N is line N of "Settings-Headers.txt" and row
// N of the Settings window's grid. Header-only, so readers through an injected
// PrefNumber (engine, dispatcher, shell) need no settings library.
namespace kovira::settings {

// Plain enum: the values are the numbers the files and the grid use, passed
// as int to every PrefNumber(int).
enum NumberedSetting : int {
  kSettingTopToolFixed = 1,      // Tools-menu index of the fixed top tool; 0 = the tool chosen last
  kSettingStartWithWindows = 2,  // a Startup-folder link starts the program at logon
  kSettingStartupScreen = 3,     // what shows at start
  kSettingToolOpening = 4,       // what the other windows do when a tool opens
  kSettingTrayIconDoubleClick = 5,
  kSettingCloseButton = 6,  // exit, hide to the tray, or ask
  kSettingTrayNoteOnHide = 7,
  kSettingConfirmExit = 8,          // the tray menu's Exit asks first
  kSettingTrayIconSingleClick = 9,  // read by its first character
  kSettingPrtScrHotkey = 10,
  kSettingCapsLockHotkey = 11,
  kSettingModifierHotkey = 12,  // which modifier key, if any
  kSettingNotesAllApps = 13,    // notes while typing in every application
  kSettingNotesOneApp = 14,     // notes while typing in one application
  kSettingNoteSeconds = 15,
  kSettingNotifierSound = 16,
  kSettingFloaterHookMessage = 17,
  kSettingFloaterUnhookMessage = 18,
  kSettingHotkeyDigits = 19,     // 0: digits reach the LFKs the floater shows; 1: every LFK
  kSettingMainGridColumns = 20,  // the main grid hides the columns the floater hides
  kSettingHelpColumn = 21,       // the main grid's HELP column is hidden
};

}  // namespace kovira::settings
