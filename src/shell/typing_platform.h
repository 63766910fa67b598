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

// What the key side (KeySide, the hooks' key logic, the dispatcher and the
// engine) asks of the system, on the thread that serves the hooks. Nothing
// here waits for the GUI side: what it tells the GUI side is posted.
class KeySidePlatform {
 public:
  virtual ~KeySidePlatform() = default;

  // Hooks: the typing and mouse hooks while typing is on, the hotkey watch while
  // it is off. Each Install answers whether the hook is in.
  virtual bool InstallKeyboardHook() = 0;
  virtual void RemoveKeyboardHook() = 0;
  virtual bool InstallMouseHook() = 0;
  virtual void RemoveMouseHook() = 0;
  virtual bool InstallHotkeyHook() = 0;
  virtual void RemoveHotkeyHook() = 0;
  // Typing is on exactly while the typing keyboard hook is in.
  virtual bool KeyboardHookInstalled() const = 0;
  virtual bool HotkeyHookInstalled() const = 0;

  // Asks for OnPostedLfkSwitch(row) on the main window's turn; false when it cannot be asked.
  virtual bool PostLfkSwitch(int row) = 0;
  // Asks for OnHookFailed(hook) on the main window's turn.
  virtual void PostHookFailed(HookKind hook) = 0;
  // Presses held for an LFK switch were dropped: the window they were typed in
  // was no longer in front when they could go. A line for the stall log (posted).
  virtual void NoteHeldKeysDropped(std::size_t count) = 0;

  // Keys and time.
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

  // Queries that do not touch the GUI side's state (asked per key at most).
  // The window in front; 0 when no application is (the system's desktop window in
  // front is none).
  virtual ui::WindowHandle ForegroundWindow() const = 0;
  // The focus is in a document window of one of these word-processor processes.
  virtual bool DetectWordTarget(const std::vector<std::int32_t>& wordProcessIds) = 0;
};

// What the GUI side (the typing session, the LFK choice and the main window)
// asks of the system, on the main window's thread.
class GuiSidePlatform {
 public:
  virtual ~GuiSidePlatform() = default;

  // The key side the hook procedures hand each event to (the session's, given
  // once): its thread starts, and serves the hooks from now on.
  virtual void AttachKeySide(KeySide& keys) = 0;
  // The key side's thread ends and its hooks come out (before the session goes).
  virtual void DetachKeySide() = 0;
  // A new KeySideState was published; the key side is to take it.
  virtual void WakeKeySide() = 0;
  // A short wait for the key side (bounded by the caller).
  virtual void WaitMs(int ms) = 0;
  // Waits, most_ms at most, until the thread of window (another program's) has
  // taken the input sent to it so far: keys sent to it wait in its queue until
  // its message loop takes them, and should another window take the front
  // meanwhile, the system may drop them.
  virtual void WaitUntilInputTaken(ui::WindowHandle window, int most_ms) = 0;
  // The typing hook's handle as a number (0 while typing is off), for error
  // reports and the timer; read from the key side's atomic.
  virtual std::intptr_t KeyboardHookValue() const = 0;

  // The main window: its messages come to events from now on.
  virtual void HookMainWindow(ui::WindowHandle window, MainWindowEvents& events) = 0;

  // Focus and caret.
  // Ties typing to the focus window of the foreground application, unless the
  // floater or the note is in front.
  virtual void RememberTargetWindow(ui::WindowHandle floater, ui::WindowHandle note) = 0;
  // Keeps the foreground window and its visible focus window of this moment.
  virtual void SaveForegroundAndFocus() = 0;
  // A window is hooked and the saved focus window belongs to another thread.
  virtual bool HookedAndFocusElsewhere() const = 0;
  // As KeySidePlatform::ForegroundWindow.
  virtual ui::WindowHandle ForegroundWindow() const = 0;
  virtual ui::WindowHandle HookedWindow() const = 0;
  virtual void SetHookedWindow(ui::WindowHandle window) = 0;
  virtual ui::WindowHandle LastOtherAppWindow() const = 0;
  virtual void SetLastOtherAppWindow(ui::WindowHandle window) = 0;
  // Brings that window's application to the front; its thread's focus window.
  virtual ui::WindowHandle FocusWindowOfApplication(ui::WindowHandle window) = 0;
};

// Both sides, as one backend gives them (the Win32 one, or a test's fake). The
// key side is given only its own part, the session only the GUI side's, so the
// compiler says which side may call what.
class TypingPlatform : public KeySidePlatform, public GuiSidePlatform {};

}  // namespace kovira::shell
