/*
 * Scope guards make a desktop pointer request when built and undo it when destroyed, so early
 * returns and exceptions undo it too. Each asks the service for the desktop at that moment. The
 * fallback desktop here ignores those requests and answers colours from a fixed table.
 */
#include "ui/desktop.h"

namespace kovira {
namespace {

class NoDesktop final : public ui::Desktop {
 public:
  void SetWaitPointer(bool) override {}
};

}  // namespace

ui::Desktop& ServiceDefault<ui::Desktop>::Get() {
  static NoDesktop none;
  return none;
}

namespace ui {

Colour DefaultSystemColour(SystemColour role) {
  switch (role) {
    case SystemColour::Highlight:
      return Rgb(0, 120, 215);
    case SystemColour::HighlightText:
      return Rgb(255, 255, 255);
    case SystemColour::ButtonFace:
      return Rgb(240, 240, 240);
    case SystemColour::WindowText:
      break;
  }
  return Rgb(0, 0, 0);
}

Colour Desktop::SystemColourOf(SystemColour role) const { return DefaultSystemColour(role); }

WaitPointer::WaitPointer() { Service<Desktop>::Get().SetWaitPointer(true); }
WaitPointer::~WaitPointer() {
  // An exception leaving a destructor would end the program, so a failing desktop is ignored.
  try {
    Service<Desktop>::Get().SetWaitPointer(false);
  } catch (...) {
  }
}

NormalPointer::NormalPointer() { Service<Desktop>::Get().PauseWaitPointer(true); }
NormalPointer::~NormalPointer() {
  try {
    Service<Desktop>::Get().PauseWaitPointer(false);
  } catch (...) {
  }
}

int MessageBoxWithNormalPointer::Show(std::u16string_view prompt, std::uint32_t style, std::u16string_view title) {
  // Lives until the answer is in, and ends also when the box throws.
  const NormalPointer normal;
  return boxes_.Show(prompt, style, title);
}

}  // namespace ui
}  // namespace kovira
