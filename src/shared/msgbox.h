#pragma once
// UniMsgBox: the program's Unicode message box. Every message of the program
// goes through it; an empty title gives the application's title "Kovira++".
#include <cstdint>
#include <string_view>

#include "shared/service.h"

namespace kovira {

// Button and icon styles (the values of the Win32 MB_ flags; add them up).
enum MsgBoxStyle : std::uint32_t {
  kMsgOk = 0,
  kMsgOkCancel = 1,
  kMsgAbortRetryIgnore = 2,
  kMsgYesNoCancel = 3,
  kMsgYesNo = 4,
  kMsgRetryCancel = 5,
  kMsgIconStop = 16,
  kMsgIconQuestion = 32,
  kMsgIconExclamation = 48,
  kMsgIconInformation = 64,
  kMsgDefaultButton2 = 256,
  kMsgDefaultButton3 = 512,
};

// The button pressed (the values of the Win32 ID constants).
enum MsgBoxResult : int {
  kIdOk = 1,
  kIdCancel = 2,
  kIdAbort = 3,
  kIdRetry = 4,
  kIdIgnore = 5,
  kIdYes = 6,
  kIdNo = 7,
};

inline constexpr std::u16string_view kAppTitle = u"Kovira++";

// The operating system's message box. Show gets the final title (never empty)
// and returns the button pressed.
class MessageBoxService {
 public:
  virtual ~MessageBoxService() = default;
  virtual int Show(std::u16string_view prompt, std::uint32_t style, std::u16string_view title) = 0;
};

// With nothing installed (native programs and tests without a fake) a message
// box answers without showing anything: OK for OK-only boxes, else Cancel
// (No for a Yes/No box), the answer that changes nothing.
template <>
struct ServiceDefault<MessageBoxService> {
  static MessageBoxService& Get();
};

// Shows prompt; returns the button pressed (kIdYes, kIdNo, ...).
int UniMsgBox(std::u16string_view prompt, std::uint32_t style = kMsgOk, std::u16string_view title = {});

}  // namespace kovira
