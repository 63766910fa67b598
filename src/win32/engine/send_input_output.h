#pragma once
// The engine's output on Windows: synthetic key events through SendInput.
#include <windows.h>

#include <span>
#include <string_view>

#include "engine/key_events.h"
#include "engine/output.h"

namespace kovira::win32 {

using SendInputFunction = UINT(WINAPI*)(UINT count, LPINPUT inputs, int size);

// The INPUT record of one keyboard event (time and extra information 0).
INPUT ToInputRecord(const KeyEvent& event);

// Sends each batch of events with one SendInput call. The function is
// injectable so that tests can see the records.
class SendInputSender : public KeyEventSender {
 public:
  explicit SendInputSender(SendInputFunction send = ::SendInput) : send_(send) {}
  void Send(std::span<const KeyEvent> events) override;

 private:
  SendInputFunction send_;
};

// The code of a character in the system's ANSI code page (WideCharToMultiByte):
// one byte gives 0..255, two bytes a larger value.
int AnsiCodeOfChar(char16_t ch);

// OutputText and SendAsciiKey as synthetic key events.
class SendInputOutput : public OutputSink {
 public:
  explicit SendInputOutput(SendInputFunction send = ::SendInput) : sender_(send), output_(sender_) {}

  void OutputText(int backspaces, std::u16string_view text) override { output_.OutputText(backspaces, text); }
  void SendAsciiKey(char16_t code) override { output_.SendAsciiKey(code); }
  void SetAsciiInputs(const AsciiInputTable& table) { output_.SetAsciiInputs(table); }

 private:
  SendInputSender sender_;
  KeyEventOutput output_;
};

}  // namespace kovira::win32
