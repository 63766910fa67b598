// The frame's window: a group box when it has a border, else a plain static.
#include <windows.h>

#include "ui/controls.h"
#include "win32/ui/peers.h"
#include "win32/ui/peers/control_peers.h"
#include "win32/ui/win32_internal.h"

namespace kovira::win32 {
namespace {

class FramePeer : public Win32ControlPeer {
 public:
  using Win32ControlPeer::Win32ControlPeer;
  ui::Frame& Frame() const { return static_cast<ui::Frame&>(model_); }
  void Create() override {
    bordered_ = Frame().Border();
    if (bordered_) {
      MakeWindow(L"BUTTON", BS_GROUPBOX);
    } else {
      MakeWindow(L"STATIC", 0);
    }
    // The controls it contains are drawn over it.
    SetWindowPos(hwnd_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  void ApplyText() override { SetWindowTextW(hwnd_, Wide(Frame().Caption())); }
  // A border set or cleared after the window was made takes a window of the other kind.
  void ApplyOther() override {
    if (Frame().Border() == bordered_) return;
    Recreate();
    ApplyText();
  }
  std::u16string CaptionShown() const override { return Frame().Caption(); }

 private:
  bool bordered_ = false;
};

}  // namespace

std::unique_ptr<Win32ControlPeer> MakeFramePeer(Win32FormPeer& form, ui::Control& frame) {
  return std::make_unique<FramePeer>(form, frame);
}

}  // namespace kovira::win32
