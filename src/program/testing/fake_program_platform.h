#pragma once
// The program's platform for tests that compose the program: the hooks as flags,
// the main window's posted switches as a queue, the keys the program sends as
// lists, the engine's text into the sink the test gives.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "program/program_platform.h"
#include "shell/key_side.h"

namespace kovira::program::testing {

// The hooks as flags, the main window's posted switches as a queue, the keys
// the program sends as lists.
class FakeTypingPlatform final : public shell::TypingPlatform {
 public:
  void AttachKeySide(shell::KeySide& keys) override { keySide = &keys; }
  // The key side's hooks come out with it.
  void DetachKeySide() override {
    keySide = nullptr;
    keyboard = mouse = hotkeyWatch = false;
  }
  // The key side takes each state as soon as it is published (one thread here).
  void WakeKeySide() override {
    if (keySide) keySide->TakeState();
  }
  bool InstallKeyboardHook() override {
    keyboard = !keyboardFails;
    Log(u"InstallKeyboardHook");
    return keyboard;
  }
  void RemoveKeyboardHook() override { keyboard = false; }
  bool InstallMouseHook() override {
    mouse = !mouseFails;
    return mouse;
  }
  void RemoveMouseHook() override { mouse = false; }
  bool InstallHotkeyHook() override {
    hotkeyWatch = !hotkeyWatchFails;
    Log(u"InstallHotkeyHook");
    return hotkeyWatch;
  }
  void RemoveHotkeyHook() override { hotkeyWatch = false; }
  bool KeyboardHookInstalled() const override { return keyboard; }
  bool HotkeyHookInstalled() const override { return hotkeyWatch; }
  std::intptr_t KeyboardHookValue() const override { return keyboard ? 77 : 0; }

  void HookMainWindow(ui::WindowHandle, shell::MainWindowEvents& e) override {
    events = &e;
    Log(u"HookMainWindow");
  }
  bool PostLfkSwitch(int row) override {
    posted.push_back(row);
    return true;
  }
  void PostHookFailed(shell::HookKind hook) override { hookFailures.push_back(hook); }
  std::uint32_t NowMs() const override { return now; }
  void PulseKey(int vk) override {
    if (pulseFails) throw std::runtime_error("no input");
    pulses.push_back(vk);
  }
  void SendKeyOn(const KeyboardEvent& event) override {
    sentOn.push_back(event);
    if (keyOnSent) keyOnSent(event);
  }
  // Counts the asks: the test's turn of the key side's thread sends the output.
  bool AskToSendOutput() override {
    ++sendsAsked;
    return true;
  }
  void NoteHeldKeysDropped(std::size_t count) override { droppedKeys += count; }
  void WaitMs(int) override { ++waits; }
  void WaitUntilInputTaken(ui::WindowHandle window, int) override {
    inputTaken.push_back({window, keySide ? keySide->OutputsSent() : 0});
  }

  void RememberTargetWindow(ui::WindowHandle, ui::WindowHandle) override {}
  void SaveForegroundAndFocus() override {}
  // A window is hooked and the focus is in another application's (the floater's).
  bool HookedAndFocusElsewhere() const override { return focusElsewhere && hooked != 0; }
  ui::WindowHandle ForegroundWindow() const override { return foreground; }
  bool DetectWordTarget(const std::vector<std::int32_t>&) override { return false; }
  ui::WindowHandle HookedWindow() const override { return hooked; }
  void SetHookedWindow(ui::WindowHandle window) override {
    hooked = window;
    Log(u"SetHookedWindow");
  }
  ui::WindowHandle LastOtherAppWindow() const override { return lastOther; }
  void SetLastOtherAppWindow(ui::WindowHandle window) override { lastOther = window; }
  ui::WindowHandle FocusWindowOfApplication(ui::WindowHandle) override { return focusOf; }
  ui::WindowHandle lastOther = 0, focusOf = 0;
  bool focusElsewhere = false;

  // Where the calls above are logged by name, when a test asks for it.
  std::vector<std::u16string>* calls = nullptr;
  void Log(const char16_t* call) {
    if (calls) calls->push_back(call);
  }

  bool keyboard = false, mouse = false, hotkeyWatch = false;
  // A hook that the system refuses.
  bool keyboardFails = false, mouseFails = false, hotkeyWatchFails = false;
  std::deque<shell::HookKind> hookFailures;  // posted to the main window
  bool pulseFails = false;
  shell::MainWindowEvents* events = nullptr;
  shell::KeySide* keySide = nullptr;
  std::deque<int> posted;
  std::vector<int> pulses;
  std::vector<KeyboardEvent> sentOn;
  std::function<void(const KeyboardEvent&)> keyOnSent;  // a test's look at each key as it goes
  int sendsAsked = 0;
  std::size_t droppedKeys = 0;
  int waits = 0;  // the GUI side's short waits for the key side
  struct InputTaken {
    ui::WindowHandle window;
    std::uint64_t sent;  // the key side's outputs sent by then
  };
  std::vector<InputTaken> inputTaken;  // the GUI side's waits for an application's input to be taken
  ui::WindowHandle foreground = 0;
  std::uint32_t now = 5000;
  ui::WindowHandle hooked = 0;
};

// The application's end of the program's output: each text goes on to the
// target, where a test may let keys come in half-way through it, as under Wine,
// where the hook calls of the keys pressed meanwhile run while a SendInput waits.
class OutputLettingKeysIn final : public OutputSink {
 public:
  explicit OutputLettingKeysIn(OutputSink& target) : target_(target) {}
  void OutputText(int backspaces, std::u16string_view text) override {
    if (!keysComingIn || text.size() < 2) {
      target_.OutputText(backspaces, text);
      return;
    }
    target_.OutputText(backspaces, text.substr(0, 1));
    std::function<void()> run;
    run.swap(keysComingIn);
    run();
    target_.OutputText(0, text.substr(1));
  }
  void SendAsciiKey(char16_t code) override { target_.SendAsciiKey(code); }
  // Runs once, inside the next text of two or more units, after its first.
  std::function<void()> keysComingIn;

 private:
  OutputSink& target_;
};

class FakeProgramPlatform final : public ProgramPlatform {
 public:
  FakeProgramPlatform(FakeTypingPlatform& typing, OutputSink& sink) : typing_(typing), sink_(sink) {}
  shell::TypingPlatform& Typing() override { return typing_; }
  OutputSink& Output() override { return sink_; }
  void EndMessageLoop(int exitCode) override {
    ended = exitCode;
    if (calls) calls->push_back(u"terminated");
  }
  std::optional<int> ended;
  // Where the end of the message loop is logged, when a test asks for it.
  std::vector<std::u16string>* calls = nullptr;

 private:
  FakeTypingPlatform& typing_;
  OutputSink& sink_;
};

}  // namespace kovira::program::testing
