#pragma once
// What windows ask of the desktop beyond their own controls: the system's colours
// (the user's choice of scheme) and the wait pointer of a long operation.
// The Win32 layer installs the real desktop; tests install a fake.
#include "shared/msgbox.h"
#include "shared/service.h"
#include "ui/ui_types.h"

namespace kovira::ui {

// The system colours the program paints with, by their role.
enum class SystemColour {
  Highlight,      // the back colour of selected items
  HighlightText,  // the text colour of selected items
  ButtonFace,     // the face of buttons and dialogs
  WindowText,     // the text colour of windows
};

class Desktop {
 public:
  virtual ~Desktop() = default;
  // The colour the system now gives the role; without a system, the default scheme's.
  virtual Colour SystemColourOf(SystemColour role) const;
  // The hourglass over the program's windows, or the normal pointer again. Nested
  // calls count: the pointer is normal again after as many offs as ons.
  virtual void SetWaitPointer(bool waiting) = 0;
  // The normal pointer meanwhile, whatever waits around it (a message box waiting for
  // its answer), or the pointer as the waits have it again. Nested calls count.
  virtual void PauseWaitPointer(bool paused) { (void)paused; }
};

// The default scheme's colour of a role (the stand-in's answer).
Colour DefaultSystemColour(SystemColour role);

// Shows the wait pointer for a scope.
class WaitPointer {
 public:
  WaitPointer();
  ~WaitPointer();
  WaitPointer(const WaitPointer&) = delete;
  WaitPointer& operator=(const WaitPointer&) = delete;
};

// Shows the normal pointer for a scope, over any wait pointer.
class NormalPointer {
 public:
  NormalPointer();
  ~NormalPointer();
  NormalPointer(const NormalPointer&) = delete;
  NormalPointer& operator=(const NormalPointer&) = delete;
};

// Message boxes of another service, each shown with the normal pointer: the user
// answers with the mouse, whatever the program was waiting on when it asked.
class MessageBoxWithNormalPointer final : public MessageBoxService {
 public:
  explicit MessageBoxWithNormalPointer(MessageBoxService& boxes) : boxes_(boxes) {}
  int Show(std::u16string_view prompt, std::uint32_t style, std::u16string_view title) override;

 private:
  MessageBoxService& boxes_;
};

}  // namespace kovira::ui

namespace kovira {
// Without an installed desktop: the default scheme's colours; the pointer never changes.
template <>
struct ServiceDefault<ui::Desktop> {
  static ui::Desktop& Get();
};
}  // namespace kovira
