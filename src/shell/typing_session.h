#pragma once
// The running program's typing side, composed once: the LFK switch, the main
// window's mapping boxes and the settings' hotkey keys on the GUI side, and the
// key side (the hooks' key logic, the key dispatcher and the engine) that the
// hooks run. What the key side reads is published to it whole (KeySideState)
// whenever the GUI side changes it; the LFK switches the key side asks for come
// back as the main window's messages. The operating system is reached only
// through TypingPlatform and the output sink, so the whole road from a raw key
// event to the text sent runs the same natively under test.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/dispatch/key_dispatcher.h"
#include "engine/engine_state.h"
#include "shared/snapshot_channel.h"
#include "shell/key_side.h"
#include "shell/key_side_state.h"
#include "shell/lfk_choice.h"
#include "shell/shell_services.h"
#include "shell/typing_platform.h"

namespace kovira::shell {

class MainWindow;

class TypingSession final : public TypingHost, private MainWindowEvents {
 public:
  TypingSession(TypingPlatform& platform, OutputSink& sink);
  ~TypingSession() override;
  TypingSession(const TypingSession&) = delete;
  TypingSession& operator=(const TypingSession&) = delete;

  // The main window's timer asks the typing side through these.
  void AttachMainWindow(MainWindow& main);

  // The key side: the platform's hook procedures hand each event to it, on
  // the thread that serves the hooks.
  KeySide& Keys() { return key_side_; }
  // The hotkey-digit map the key side reads (made again from the LFK list by
  // SetHotkeyOption(1)).
  const HotkeyDigitMap& HotkeyDigits() const { return next_.digits; }
  // The LFK typing goes on with, as last loaded (the word pad converts with it).
  std::shared_ptr<const LoadedLfk> LfkInUse() const { return next_.lfk; }

  // Publishes what the key side reads, as the program stands now, when it
  // differs from what was published last; the key side is woken to take it.
  void PublishKeySideState();
  // A window of the program converts the keys typed into it itself: the
  // engine sends nothing meanwhile, and the caret context breaks both ways.
  void SilenceTyping(bool silenced);

  // ---- TypingHost
  void HookMainWindow(ui::WindowHandle window) override;
  void InitTyping() override;
  void InstallHotkeyHook() override;
  void SetExtendedMappings(int which, bool on) override;
  LfkChoice& Choice() const override { return choice_; }
  int ScriptIndex() const override;
  void RemoveAllHooks() override;
  void SetHotkeyOption(int option) override;
  ui::WindowHandle HookedWindow() const override;
  void SetHookedWindow(ui::WindowHandle window) override;
  ui::WindowHandle LastOtherAppWindow() const override;
  void SetLastOtherAppWindow(ui::WindowHandle window) override;
  ui::WindowHandle FocusWindowOfApplication(ui::WindowHandle window) override;

  bool HandlingKey() const { return key_side_.HandlingKey(); }
  // The word ends (asked by the main window's timer at a document's start).
  void ResetEngine();
  std::intptr_t KeyboardHookValue() const { return platform_.KeyboardHookValue(); }

 private:
  class Ports;
  class SwitchRun;

  // MainWindowEvents
  void OnGlobalHotkey() override;
  void OnPostedLfkSwitch(int row) override;
  void OnHookFailed(HookKind hook) override;

  void ReadProgramState(KeySideState& state) const;
  void Publish();
  // Before a switch shows a window: the keys held for it go now, while the
  // window they were typed in is still in front.
  void LetHeldKeysGoBeforeAWindow();

  // The GUI side's part only: the key side has its own.
  GuiSidePlatform& platform_;
  SnapshotChannel<KeySideState> channel_;
  KeySide key_side_;
  // What the key side is to read next; published on every change.
  KeySideState next_;
  std::unique_ptr<Ports> ports_;
  // The choice's calls change next_ and publish once, when each call is done.
  mutable LfkChoice choice_;
  LfkChoice::Subscription published_;
  bool initialised_ = false;
  SwitchRun* switch_running_ = nullptr;  // the switch the key side holds keys for
};

}  // namespace kovira::shell
