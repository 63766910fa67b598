#pragma once
// The Win32 side of the main window: the global hotkey, the process list, the font
// families, and the typing engine assembled with its hooks and SendInput output.
#include <windows.h>

#include <atomic>
#include <memory>

#include "forms/font_families.h"
#include "program/program_platform.h"
#include "shell/shell_services.h"
#include "shell/typing_platform.h"
#include "win32/engine/send_input_output.h"
#include "win32/hooks/low_level_hooks.h"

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

class KeyThread;

// What the typing session asks of Windows: the key side's thread with the
// low-level hooks, the main window's subclass and posted messages, keybd_event
// and SendInput, and the focus queries.
class Win32TypingPlatform final : public shell::TypingPlatform {
 public:
  Win32TypingPlatform();
  ~Win32TypingPlatform() override;
  // Starts the key side's thread; its hook procedures hand their events to keys.
  void AttachKeySide(shell::KeySide& keys) override;
  // Takes the hooks out and ends the key side's thread.
  void DetachKeySide() override;

  void WakeKeySide() override;
  bool InstallKeyboardHook() override;
  void RemoveKeyboardHook() override;
  bool InstallMouseHook() override;
  void RemoveMouseHook() override;
  bool InstallHotkeyHook() override;
  void RemoveHotkeyHook() override;
  bool KeyboardHookInstalled() const override;
  bool HotkeyHookInstalled() const override;
  std::intptr_t KeyboardHookValue() const override;
  void HookMainWindow(ui::WindowHandle window, shell::MainWindowEvents& events) override;
  bool PostLfkSwitch(int row) override;
  void PostHookFailed(shell::HookKind hook) override;
  std::uint32_t NowMs() const override;
  void PulseKey(int vk) override;
  void SendKeyOn(const KeyboardEvent& event) override;
  bool AskToSendOutput() override;
  void NoteHeldKeysDropped(std::size_t count) override;
  void WaitMs(int ms) override;
  void WaitUntilInputTaken(ui::WindowHandle window, int most_ms) override;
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
  LowLevelHooks* Hooks() const;

  std::unique_ptr<KeyThread> key_thread_;
  std::atomic<HWND> main_{nullptr};
};

// What the composed program asks of Windows: the hooks, SendInput output, the
// focus queries, the main window's messages and the message loop's end.
class Win32ProgramPlatform final : public program::ProgramPlatform {
 public:
  Win32ProgramPlatform();
  shell::TypingPlatform& Typing() override { return typing_; }
  OutputSink& Output() override { return sink_; }
  void EndMessageLoop(int exitCode) override;
  // The key side's thread ends (before the hook profile is written at exit).
  void StopKeySide() { typing_.DetachKeySide(); }

 private:
  SendInputOutput sink_;
  Win32TypingPlatform typing_;
};

// Installs the services above for the whole run.
void InstallShellServices();

}  // namespace kovira::win32
