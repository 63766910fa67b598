// The command button's window.
#include <windows.h>

#include "ui/controls.h"
#include "win32/ui/peers.h"
#include "win32/ui/peers/control_peers.h"
#include "win32/ui/win32_internal.h"

namespace kovira::win32 {
namespace {

class ButtonPeer : public Win32ControlPeer {
 public:
  using Win32ControlPeer::Win32ControlPeer;
  void Create() override {
    auto& button = static_cast<ui::CommandButton&>(model_);
    MakeWindow(L"BUTTON", WS_TABSTOP | BS_NOTIFY | (button.IsDefault() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON));
  }
  void ApplyText() override { SetWindowTextW(hwnd_, Wide(static_cast<ui::CommandButton&>(model_).Caption())); }
  void OnCommand(WORD code) override {
    if (code == BN_CLICKED) static_cast<ui::CommandButton&>(model_).UserClick();
  }
};

}  // namespace

std::unique_ptr<Win32ControlPeer> MakeButtonPeer(Win32FormPeer& form, ui::Control& button) {
  return std::make_unique<ButtonPeer>(form, button);
}

}  // namespace kovira::win32
