#pragma once
// The Win32 side of the main window: the global hotkey, the process list, the font
// families, and the typing engine assembled with its hooks and SendInput output.
#include <windows.h>

#include <memory>

#include "forms/font_families.h"
#include "program/program_platform.h"
#include "shell/shell_services.h"
#include "shell/typing_platform.h"
#include "win32/engine/send_input_output.h"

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

class LowLevelHooks;

// What the typing session asks of Windows: the low-level hooks, the main
// window's subclass and posted messages, keybd_event and SendInput, and the
// focus queries.
class Win32TypingPlatform final : public shell::TypingPlatform {
 public:
  Win32TypingPlatform();
  ~Win32TypingPlatform() override;
  void AttachKeyLogic(KeyHooks& logic) override;

  void InstallKeyboardHook() override;
  void RemoveKeyboardHook() override;
  void InstallMouseHook() override;
  void RemoveMouseHook() override;
  void InstallHotkeyHook() override;
  void RemoveHotkeyHook() override;
  bool KeyboardHookInstalled() const override;
  bool HotkeyHookInstalled() const override;
  std::intptr_t KeyboardHookValue() const override;
  void HookMainWindow(ui::WindowHandle window, shell::MainWindowEvents& events) override;
  bool PostLfkSwitch(int row) override;
  std::uint32_t NowMs() const override;
  void PulseKey(int vk) override;
  void SendKeyOn(const KeyboardEvent& event) override;
  void RememberTargetWindow(ui::WindowHandle floater, ui::WindowHandle note) override;
  void SaveForegroundAndFocus() override;
  bool HookedAndFocusElsewhere() const override;
  ui::WindowHandle ForegroundWindow() const override;
  bool DetectWordTarget(const std::vector<std::int32_t>& wordProcessIds) override;
  ui::WindowHandle HookedWindow() const override;
  void SetHookedWindow(ui::WindowHandle window) override;
  ui::WindowHandle LastOtherAppWindow() const override;
  void SetLastOtherAppWindow(ui::WindowHandle window) override;
  ui::WindowHandle FocusWindowOfApplication(ui::WindowHandle window) override;

 private:
  std::unique_ptr<LowLevelHooks> hooks_;
  HWND main_ = nullptr;
};

// What the composed program asks of Windows: the hooks, SendInput output, the
// focus queries, the main window's messages and the message loop's end.
class Win32ProgramPlatform final : public program::ProgramPlatform {
 public:
  Win32ProgramPlatform();
  shell::TypingPlatform& Typing() override { return typing_; }
  OutputSink& Output() override { return sink_; }
  void EndMessageLoop(int exitCode) override;

 private:
  SendInputOutput sink_;
  Win32TypingPlatform typing_;
};

// Installs the services above for the whole run.
void InstallShellServices();

}  // namespace kovira::win32
