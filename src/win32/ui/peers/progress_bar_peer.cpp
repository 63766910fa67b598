// The progress bar's window.
#include <windows.h>
#include <commctrl.h>

#include "ui/controls.h"
#include "win32/ui/peers.h"
#include "win32/ui/peers/control_peers.h"
#include "win32/ui/win32_internal.h"

namespace kovira::win32 {
namespace {

// Shows a ui::ProgressBar in the common control's window, pushing range and value together on each
// value change.
class ProgressPeer : public Win32ControlPeer {
 public:
  using Win32ControlPeer::Win32ControlPeer;
  ui::ProgressBar& Bar() const { return static_cast<ui::ProgressBar&>(model_); }
  void Create() override { MakeWindow(PROGRESS_CLASSW, 0); }
  void ApplyValue() override {
    // The range goes first because the control clamps a position to its current range: with 0 to
    // 100 still set, 150 would stop at 100.
    SendMessageW(hwnd_, PBM_SETRANGE32, Bar().Min(), Bar().Max());
    SendMessageW(hwnd_, PBM_SETPOS, Bar().Value(), 0);
  }
};

}  // namespace

std::unique_ptr<Win32ControlPeer> MakeProgressBarPeer(Win32FormPeer& form, ui::Control& bar) {
  return std::make_unique<ProgressPeer>(form, bar);
}

}  // namespace kovira::win32
