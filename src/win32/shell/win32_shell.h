#pragma once
// The Win32 side of the main window: the global hotkey, the process list, the font
// families, and the typing engine assembled with its hooks and SendInput output.
#include <windows.h>

#include <atomic>
#include <memory>

#include "shared/forms/font_families.h"
#include "shell/shell_services.h"
#include "shell/typing_platform.h"
#include "shell/typing_session.h"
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
  void StartKeySide(shell::KeySide& keys);
  // Takes the hooks out and ends the key side's thread.
  void StopKeySide();

  void WakeKeySide() override;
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
  LowLevelHooks* Hooks() const;

  std::unique_ptr<KeyThread> key_thread_;
  std::atomic<HWND> main_{nullptr};
};

// The typing side of the program: the portable typing session over the Win32
// hooks, SendInput output, focus queries and the main window's messages.
class ProgramTyping {
 public:
  ProgramTyping();
  ~ProgramTyping();
  ProgramTyping(const ProgramTyping&) = delete;
  ProgramTyping& operator=(const ProgramTyping&) = delete;

  shell::TypingSession& Session() { return *session_; }
  // The key side's thread ends (before the hook profile is written at exit).
  void StopKeySide() { platform_->StopKeySide(); }

 private:
  SendInputOutput sink_;
  std::unique_ptr<Win32TypingPlatform> platform_;
  std::unique_ptr<shell::TypingSession> session_;
};

// Installs the services above for the whole run; the typing side is returned so
// that the program can connect the main window to it.
ProgramTyping& InstallShellServices();

}  // namespace kovira::win32
