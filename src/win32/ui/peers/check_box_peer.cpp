// The check box's window: three-state, as the model's value may be greyed.
#include <windows.h>

#include "ui/controls.h"
#include "win32/ui/peers.h"
#include "win32/ui/peers/control_peers.h"
#include "win32/ui/win32_internal.h"

namespace kovira::win32 {
namespace {

class CheckBoxPeer : public Win32ControlPeer {
 public:
  using Win32ControlPeer::Win32ControlPeer;
  ui::CheckBox& Box() const { return static_cast<ui::CheckBox&>(model_); }
  // A caption longer than the box is wide wraps onto the lines below, as in the models.
  void Create() override { MakeWindow(L"BUTTON", WS_TABSTOP | BS_NOTIFY | BS_3STATE | BS_MULTILINE); }
  void ApplyText() override { SetWindowTextW(hwnd_, Wide(Box().Caption())); }
  std::u16string CaptionShown() const override { return Box().Caption(); }
  void ApplyValue() override { SendMessageW(hwnd_, BM_SETCHECK, static_cast<WPARAM>(Box().Value()), 0); }
  void OnCommand(WORD code) override {
    if (code == BN_CLICKED && !pushing_) Box().UserClick();
  }
};

}  // namespace

std::unique_ptr<Win32ControlPeer> MakeCheckBoxPeer(Win32FormPeer& form, ui::Control& box) {
  return std::make_unique<CheckBoxPeer>(form, box);
}

}  // namespace kovira::win32
