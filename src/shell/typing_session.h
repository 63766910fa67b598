#pragma once
// The running program's typing side, composed once: the engine with its
// schemes, the key dispatcher and the hooks' key logic, the LFK switch, the
// main window's mapping boxes and the settings' hotkey keys, all wired
// together. The operating system is reached only through TypingPlatform and
// the output sink, so the whole road from a raw key event to the text sent
// runs the same natively under test.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/dispatch/key_dispatcher.h"
#include "engine/dispatch/key_hooks.h"
#include "engine/engine_state.h"
#include "engine/xmods/xmods_scheme.h"
#include "engine/tamil/tamil_scheme.h"
#include "shell/lfk_switching.h"
#include "shell/shell_services.h"
#include "shell/typing_platform.h"

namespace kovira {
class TamilDataFileScheme;
}

namespace kovira::shell {

class MainWindow;

class TypingSession final : public TypingHost, private KeyHandler, private MainWindowEvents {
 public:
  TypingSession(TypingPlatform& platform, OutputSink& sink);
  ~TypingSession() override;
  TypingSession(const TypingSession&) = delete;
  TypingSession& operator=(const TypingSession&) = delete;

  // The main window's timer asks the typing side through these.
  void AttachMainWindow(MainWindow& main);

  // The hooks' key logic: the platform's hook procedures hand each event here.
  KeyHooks& Hooks() { return key_hooks_; }
  // The engine every typed key goes through; whether its current LFK is an XML
  // keymap (the word pad converts with them).
  Engine& GetEngine() { return engine_; }
  bool XmlLfkCurrent() const { return engine_.Kind() == EngineKind::kXml; }
  const KeyDispatcher& Dispatcher() const { return dispatcher_; }
  const LfkSwitching& Switching() const { return switching_; }
  // After an LFK switch asked for from the hook: the held keys go through the
  // hook in place now. Never throws.
  void ReleaseHeldKeys() noexcept;

  // ---- TypingHost
  void HookMainWindow(ui::WindowHandle window) override;
  void InitTyping() override;
  void InstallHotkeyHook() override;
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
  void SetHotkeyOption(int option) override;
  ui::WindowHandle HookedWindow() const override;
  void SetHookedWindow(ui::WindowHandle window) override;
  ui::WindowHandle LastOtherAppWindow() const override;
  void SetLastOtherAppWindow(ui::WindowHandle window) override;
  ui::WindowHandle FocusWindowOfApplication(ui::WindowHandle window) override;

  bool HandlingKey() const { return dispatcher_.HandlingKey(); }
  // Also the hooks' reset at a fast second press after a click.
  void ResetEngine() override { engine_.ResetEngine(); }
  std::intptr_t KeyboardHookValue() const { return platform_.KeyboardHookValue(); }

 private:
  class Ports;
  class CopyPaste;
  class Lookups;

  // KeyHandler: the hooks' calls into the dispatcher.
  void HandleKey(int shift, int key) override;
  bool TypingSilenced() const override { return dispatcher_.TypingSilenced(); }
  // MainWindowEvents
  void OnGlobalHotkey() override;
  void OnPostedLfkSwitch(int row) override;

  KeySnapshot SnapshotForKey();
  void Carry(const KeyRequests& requests);

  TypingPlatform& platform_;
  Engine engine_;
  TamilPhoneticScheme builtin_;
  TamilDataFileScheme* datafile_ = nullptr;
  std::unique_ptr<CopyPaste> copy_paste_;
  std::unique_ptr<Lookups> lookups_;
  KeyHookState state_;
  KeyDispatcher dispatcher_{state_, engine_};
  KeyHooks key_hooks_{state_, *this};
  std::unique_ptr<Ports> ports_;
  LfkSwitching switching_;
  CaretContext caret_;
  bool initialised_ = false;
};

}  // namespace kovira::shell
