// The option button's window. Not an automatic radio button: the model's group decides
// which option is on.
#include <windows.h>

#include "ui/controls.h"
#include "win32/ui/peers.h"
#include "win32/ui/peers/control_peers.h"
#include "win32/ui/win32_internal.h"

namespace kovira::win32 {
namespace {

class OptionPeer : public Win32ControlPeer {
 public:
  using Win32ControlPeer::Win32ControlPeer;
  ui::OptionButton& Option() const { return static_cast<ui::OptionButton&>(model_); }
  // A caption longer than the button is wide wraps onto the lines below, as in the models.
  void Create() override { MakeWindow(L"BUTTON", WS_TABSTOP | BS_NOTIFY | BS_RADIOBUTTON | BS_MULTILINE); }
  void ApplyText() override { SetWindowTextW(hwnd_, Wide(Option().Caption())); }
  std::u16string CaptionShown() const override { return Option().Caption(); }
  void ApplyValue() override { SendMessageW(hwnd_, BM_SETCHECK, Option().Value() ? BST_CHECKED : BST_UNCHECKED, 0); }
  void OnCommand(WORD code) override {
    if (code == BN_CLICKED && !pushing_) Option().UserClick();
  }
};

}  // namespace

std::unique_ptr<Win32ControlPeer> MakeOptionButtonPeer(Win32FormPeer& form, ui::Control& option) {
  return std::make_unique<OptionPeer>(form, option);
}

}  // namespace kovira::win32
