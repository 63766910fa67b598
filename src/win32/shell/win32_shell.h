#pragma once
// The Win32 side of the main window: the global hotkey, the process list, the font
// families, and the typing engine assembled with its hooks and SendInput output.
#include <windows.h>

#include <functional>
#include <memory>

#include "shared/forms/font_families.h"
#include "shell/shell_services.h"

namespace kovira {
class Engine;
}

namespace kovira::win32 {

class Win32HotkeyRegistrar final : public shell::HotkeyRegistrar {
 public:
  bool Register(ui::WindowHandle window, int modifierFlags, int vk) override;
  bool Unregister(ui::WindowHandle window) override;
};

// CreateToolhelp32Snapshot over the running processes.
class Win32ProcessLister final : public shell::ProcessLister {
 public:
  std::optional<std::vector<shell::ProcessEntry>> Processes() override;
};

// The typing side of the program: engine, output, dispatcher and hooks, and the
// LFK switch that drives them.
class ProgramTyping final : public shell::TypingHost {
 public:
  ProgramTyping();
  ~ProgramTyping() override;
  // Runs when the registered global hotkey arrives at the main window.
  std::function<void()> onGlobalHotkey;

  void HookMainWindow(ui::WindowHandle window) override;
  void InitTyping() override;
  void InstallHotkeyHook() override;
  // A hotkey's choice: the row is made the floater's current one first.
  void SwitchLfk(int row) override;
  bool TypingOn() const override;
  void SetExtendedMappings(int which, bool on) override;

  void StartGlobalTyping() override;
  void StopGlobalTyping() override;
  void ToggleGlobalTypingFromMenu() override;
  std::u16string CurrentLfkName() const override;
  int ScriptIndex() const override;
  bool SwitchingLfk() const override;
  void RemoveAllHooks() override;
  void SwitchLfkFromFloater(int row) override;
  bool FloaterSelectingRow() const override;
  void MakeLfkCurrent(std::u16string name) override;
  std::u16string PreviousLfkName() const override;
  void ResetHotkeyDigits() override;
  ui::WindowHandle HookedWindow() const override;
  void SetHookedWindow(ui::WindowHandle window) override;
  ui::WindowHandle LastOtherAppWindow() const override;
  void SetLastOtherAppWindow(ui::WindowHandle window) override;
  ui::WindowHandle FocusWindowOfApplication(ui::WindowHandle window) override;

  // The messages the typing side posts to its main window; true when handled.
  bool HandleMainWindowMessage(UINT msg, WPARAM wp, LPARAM lp);

  // What the main window's timer asks of the typing side.
  bool HandlingKey() const;
  void ResetEngine();
  std::intptr_t KeyboardHookValue() const;

  // The engine every typed key goes through, and whether its current LFK is an
  // XML keymap (the word pad converts with them).
  Engine& TypingEngine();
  bool XmlLfkCurrent() const;

 private:
  struct Parts;
  class Ports;
  void RebuildHotkeyDigitMap();

  std::unique_ptr<Parts> parts_;
  HWND main_ = nullptr;
};

// Installs the services above for the whole run; the typing side is returned so
// that the program can connect the main window to it.
ProgramTyping& InstallShellServices();

}  // namespace kovira::win32
