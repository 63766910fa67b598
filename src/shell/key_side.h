#pragma once
// The key side of the program: the hooks' key logic, the key dispatcher and the
// typing engine with its schemes. It runs on a thread of its own (the one that
// serves the low-level hooks); it reads only the state the GUI side publishes
// (KeySideState), taken whole between two keys, and tells the GUI side what it
// changes (an LFK switch asked for by a hotkey digit) through the platform's
// posted messages. It never waits for the GUI side. A hook call only decides:
// what the key sends is queued (KeyOutputQueue) and sent by the same thread
// once the call has returned.
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/datafile/datafile_scheme.h"
#include "engine/dispatch/key_dispatcher.h"
#include "engine/dispatch/key_hooks.h"
#include "engine/engine_state.h"
#include "engine/tamil/tamil_scheme.h"
#include "engine/xmods/xmods_scheme.h"
#include "shared/snapshot_channel.h"
#include "shell/key_output_queue.h"
#include "shell/key_side_state.h"
#include "shell/typing_platform.h"

namespace kovira::shell {

class KeySide final : public HookEvents, private KeyHandler {
 public:
  // sink: where the engine's text goes (to the application).
  KeySide(KeySidePlatform& platform, OutputSink& sink, SnapshotChannel<KeySideState>& channel);
  ~KeySide() override;
  KeySide(const KeySide&) = delete;
  KeySide& operator=(const KeySide&) = delete;

  // Takes the latest state published when it is newer than the one in use:
  // the hooks it asks for go in or out, a new LFK or new modifiers go into the
  // engine, and the keys held for an LFK switch go once the switch was carried
  // out. Runs between keys, on the key side's thread. Never throws.
  void TakeState() noexcept;
  // The same, at a key: only what the key reads (the hooks stay as they are
  // until the next TakeState).
  void TakeStateAtKey() noexcept;
  // Sends what the keys queued, in their order; keys that come in meanwhile add
  // theirs behind. On the key side's thread, outside any hook call: after the
  // hook calls that asked for it have returned, and at each TakeState.
  void SendQueuedOutput() noexcept;

  // The hook procedures' events. They return true when the event is swallowed.
  // What a key sends is queued, to go once its hook call has returned
  // (SendQueuedOutput); the platform is asked for that turn.
  bool OnTypingHookEvent(const KeyboardEvent& e, HeldModifiers held, std::uint32_t now_ms) override;
  bool OnHotkeyWatchEvent(const KeyboardEvent& e, HeldModifiers held, std::uint32_t now_ms = 0) override;
  void OnLeftButton(int hook_code) override { key_hooks_.OnLeftButton(hook_code); }

  // Which hooks the key side has put in.
  HooksWanted HooksIn() const { return hooks_in_; }
  // True while a typing key is being handled (read from the GUI side).
  bool HandlingKey() const { return handling_key_.load(std::memory_order_relaxed); }
  // True while keys wait for an LFK switch, or what they send once let go has
  // not gone yet (read from the GUI side, which waits for that before a switch
  // shows a window).
  bool HoldingKeys() const { return holding_keys_.load(std::memory_order_acquire); }
  // The switches carried out (hotkey digits' and global hotkeys' together) as
  // far as the key side has let their keys go and sent what they send.
  std::uint64_t SwitchesLetGo() const { return switches_let_go_.load(std::memory_order_acquire); }
  // The outputs the key side sent since it began (read from the GUI side, which
  // lets the application take them before a switch's window takes the front).
  std::uint64_t OutputsSent() const { return outputs_sent_.load(std::memory_order_acquire); }

  // For tests and the key side's own thread only.
  Engine& GetEngine() { return engine_; }
  const KeyDispatcher& Dispatcher() const { return dispatcher_; }
  KeyHooks& Hooks() { return key_hooks_; }

 private:
  class Lookups;
  class CopyPaste;

  // KeyHandler: the hooks' calls into the dispatcher.
  void HandleKey(int shift, int key) override;
  void ResetEngine() override { engine_.ResetEngine(); }
  bool TypingSilenced() const override { return dispatcher_.TypingSilenced(); }

  void TimedTakeStateAtKey() noexcept;
  void Apply(const KeySideState& next);
  void ApplyHooks(HooksWanted wanted);
  bool HookIn(HookKind hook, bool in);
  void LetHeldKeysGo();
  void LetExpiredHoldGo(std::uint32_t now_ms);
  void NoteHolding();
  bool SwitchesCarriedOut() const;
  bool IsGlobalHotkeyPress(const KeyboardEvent& e, HeldModifiers held) const;
  bool AfterKey(bool swallowed, const KeyboardEvent& e, HeldModifiers held, std::uint32_t now_ms);
  KeySnapshot SnapshotForKey() const;
  void Carry(const KeyRequests& requests);
  bool Serve(bool typing_hook, const KeyboardEvent& e, HeldModifiers held, std::uint32_t now_ms);
  bool Handle(bool typing_hook, const KeyboardEvent& e, HeldModifiers held, std::uint32_t now_ms);
  void AskToSendOutput();

  KeySidePlatform& platform_;
  SnapshotChannel<KeySideState>& channel_;
  const KeySideState* state_ = nullptr;  // the one in use; kept alive by the channel
  // What the keys send, queued by their hook calls and sent after them.
  OutputSink& sink_;
  KeyOutputQueue output_;
  bool send_asked_ = false;
  KeySideState defaults_;
  Engine engine_;
  XmodsTables xmods_;
  TamilPhoneticScheme builtin_{&xmods_};
  std::unique_ptr<CopyPaste> copy_paste_;
  TamilXmodsScheme xmods_scheme_;
  TamilDataFileScheme data_file_scheme_;
  std::unique_ptr<Lookups> lookups_;
  KeyHookState hook_state_;
  KeyDispatcher dispatcher_{hook_state_, engine_};
  KeyHooks key_hooks_{hook_state_, *this};
  HooksWanted hooks_in_ = HooksWanted::kNone;
  // The hooks that failed to go in since the hooks wanted last changed: the
  // GUI side hears of each once, however often they are tried again.
  HooksWanted failures_for_ = HooksWanted::kNone;
  unsigned failures_posted_ = 0;
  std::uint64_t switches_asked_ = 0;
  std::uint64_t global_hotkeys_seen_ = 0;
  std::atomic<bool> handling_key_{false};
  std::atomic<bool> holding_keys_{false};
  std::atomic<std::uint64_t> switches_let_go_{0};
  std::atomic<std::uint64_t> outputs_sent_{0};
};

}  // namespace kovira::shell
