// The command button's window.
#include <windows.h>
#include <commctrl.h>

#include "ui/controls.h"
#include "win32/ui/peers.h"
#include "win32/ui/peers/control_peers.h"
#include "win32/ui/win32_internal.h"

namespace kovira::win32 {
namespace {

LRESULT CALLBACK ButtonMouseSubclass(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data);

class ButtonPeer : public Win32ControlPeer {
 public:
  using Win32ControlPeer::Win32ControlPeer;
  ui::CommandButton& Button() const { return static_cast<ui::CommandButton&>(model_); }
  void Create() override {
    // A caption wider than the button wraps, as in the models.
    MakeWindow(L"BUTTON",
               WS_TABSTOP | BS_NOTIFY | BS_MULTILINE | (Button().IsDefault() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON));
    SetWindowSubclass(hwnd_, ButtonMouseSubclass, 1, reinterpret_cast<DWORD_PTR>(this));
  }
  void ApplyText() override { SetWindowTextW(hwnd_, Wide(Button().Caption())); }
  std::u16string CaptionShown() const override { return Button().Caption(); }
  void OnCommand(WORD code) override {
    if (code == BN_CLICKED) Button().UserClick();
  }

  // The press of the left button, before the button takes the mouse; its release
  // (the button keeps the mouse while pressed, so a release outside it comes here
  // too, and so does losing the mouse to another window) before the click.
  void MouseMessage(UINT msg) {
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
      leftHeld_ = true;
      Button().UserMouseDown(ui::MouseButton::Left);
    } else if ((msg == WM_LBUTTONUP || msg == WM_CAPTURECHANGED) && leftHeld_) {
      leftHeld_ = false;
      Button().UserMouseUp(ui::MouseButton::Left);
    }
  }

 private:
  bool leftHeld_ = false;
};

LRESULT CALLBACK ButtonMouseSubclass(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: {
      auto* peer = reinterpret_cast<ButtonPeer*>(data);
      Guarded("button mouse", LRESULT{0}, [&] {
        peer->MouseMessage(msg);
        return LRESULT{0};
      });
      break;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, ButtonMouseSubclass, 1);
      break;
  }
  return DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace

std::unique_ptr<Win32ControlPeer> MakeButtonPeer(Win32FormPeer& form, ui::Control& button) {
  return std::make_unique<ButtonPeer>(form, button);
}

}  // namespace kovira::win32
