#pragma once
// What the typing session asks of the operating system: the low-level hooks,
// the main window's messages, synthetic keys, the clock, and the focus and caret
// queries. The Win32 backend implements it; tests use a fake.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/dispatch/key_hooks.h"
#include "ui/ui_types.h"

namespace kovira::shell {

class KeySide;

// The low-level hooks the key side puts in.
enum class HookKind { kKeyboard, kMouse, kHotkeyWatch };

// What the main window's messages bring to the typing session.
class MainWindowEvents {
 public:
  virtual ~MainWindowEvents() = default;
  // The registered global hotkey arrived.
  virtual void OnGlobalHotkey() = 0;
  // An LFK switch posted from inside the keyboard hook has its turn.
  virtual void OnPostedLfkSwitch(int row) = 0;
  // The key side could not put that hook in (posted once per failure).
  virtual void OnHookFailed(HookKind hook) = 0;
};

// The key side (the hooks and what they call: KeySide) runs on a thread of
// its own; the GUI side runs on the main window's. Each call below is made on
// one of the two, as marked.
class TypingPlatform {
 public:
  virtual ~TypingPlatform() = default;

  // The key side the hook procedures hand each event to (the session's, given
  // once): its thread starts, and serves the hooks from now on.
  virtual void AttachKeySide(KeySide& keys) = 0;
  // The key side's thread ends and its hooks come out (before the session goes).
  virtual void DetachKeySide() = 0;

  // ---- GUI side: a new KeySideState was published; the key side is to take it.
  virtual void WakeKeySide() = 0;

  // ---- Key side. Hooks: the typing and mouse hooks while typing is on, the hotkey watch while it is off.
  // Each Install answers whether the hook is in.
  virtual bool InstallKeyboardHook() = 0;
  virtual void RemoveKeyboardHook() = 0;
  virtual bool InstallMouseHook() = 0;
  virtual void RemoveMouseHook() = 0;
  virtual bool InstallHotkeyHook() = 0;
  virtual void RemoveHotkeyHook() = 0;
  // Typing is on exactly while the typing keyboard hook is in.
  virtual bool KeyboardHookInstalled() const = 0;
  virtual bool HotkeyHookInstalled() const = 0;
  // The typing hook's handle as a number (0 while typing is off), for error reports.
  virtual std::intptr_t KeyboardHookValue() const = 0;

  // ---- GUI side. The main window: its messages come to events from now on.
  virtual void HookMainWindow(ui::WindowHandle window, MainWindowEvents& events) = 0;
  // Key side: asks for OnPostedLfkSwitch(row) on the main window's turn; false when it cannot be asked.
  virtual bool PostLfkSwitch(int row) = 0;
  // Key side: asks for OnHookFailed(hook) on the main window's turn.
  virtual void PostHookFailed(HookKind hook) = 0;

  // ---- Key side: keys and time (the clock from either).
  // The system's tick count in milliseconds.
  virtual std::uint32_t NowMs() const = 0;
  // An injected press and release of vk; pending messages run between them.
  virtual void PulseKey(int vk) = 0;
  // A key held for an LFK switch, sent on to the application as it came.
  virtual void SendKeyOn(const KeyboardEvent& event) = 0;
  // From inside a hook call: the output the keys queued is to be sent once the
  // call has returned (KeySide::SendQueuedOutput on the key side's own turn).
  // False when it cannot be asked.
  virtual bool AskToSendOutput() = 0;
  // Presses held for an LFK switch were dropped: the window they were typed in
  // was no longer in front when they could go. A line for the stall log (posted).
  virtual void NoteHeldKeysDropped(std::size_t count) = 0;

  // ---- GUI side: a short wait for the key side (bounded by the caller).
  virtual void WaitMs(int ms) = 0;

  // ---- GUI side: focus and caret (ForegroundWindow and DetectWordTarget from either).
  // Ties typing to the focus window of the foreground application, unless the
  // floater or the note is in front.
  virtual void RememberTargetWindow(ui::WindowHandle floater, ui::WindowHandle note) = 0;
  // Keeps the foreground window and its visible focus window of this moment.
  virtual void SaveForegroundAndFocus() = 0;
  // A window is hooked and the saved focus window belongs to another thread.
  virtual bool HookedAndFocusElsewhere() const = 0;
  virtual ui::WindowHandle ForegroundWindow() const = 0;
  // The focus is in a document window of one of these word-processor processes.
  virtual bool DetectWordTarget(const std::vector<std::int32_t>& wordProcessIds) = 0;
  virtual ui::WindowHandle HookedWindow() const = 0;
  virtual void SetHookedWindow(ui::WindowHandle window) = 0;
  virtual ui::WindowHandle LastOtherAppWindow() const = 0;
  virtual void SetLastOtherAppWindow(ui::WindowHandle window) = 0;
  // Brings that window's application to the front; its thread's focus window.
  virtual ui::WindowHandle FocusWindowOfApplication(ui::WindowHandle window) = 0;
};

}  // namespace kovira::shell
