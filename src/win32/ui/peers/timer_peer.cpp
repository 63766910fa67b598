// The timer's peer.
#include <windows.h>

#include "win32/ui/peers.h"
#include "win32/ui/peers/control_peers.h"
#include "win32/ui/win32_internal.h"

namespace kovira::win32 {
namespace {

// Timers have no window: the form's window runs them.
class TimerPeer : public Win32ControlPeer {
 public:
  using Win32ControlPeer::Win32ControlPeer;
  void Create() override {}
  void PushAll() override { form_.TimerChanged(model_); }
  void ModelChanged(ui::Change) override { form_.TimerChanged(model_); }
};

}  // namespace

std::unique_ptr<Win32ControlPeer> MakeTimerPeer(Win32FormPeer& form, ui::Control& timer) {
  return std::make_unique<TimerPeer>(form, timer);
}

}  // namespace kovira::win32
