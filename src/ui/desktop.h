#pragma once
// What windows ask of the desktop beyond their own controls: the system's colours
// (the user's choice of scheme) and the wait pointer of a long operation.
// The Win32 layer installs the real desktop; tests install a fake.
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

}  // namespace kovira::ui

namespace kovira {
// Without an installed desktop: the default scheme's colours; the pointer never changes.
template <>
struct ServiceDefault<ui::Desktop> {
  static ui::Desktop& Get();
};
}  // namespace kovira
