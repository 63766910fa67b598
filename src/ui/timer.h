#pragma once
// A form's timer: fires onTimer every Interval milliseconds while Enabled and the
// interval is above 0. The form's window drives it; tests call Tick.
#include "ui/control.h"

namespace kovira::ui {

class Timer : public Control {
 public:
  Timer(Form& form, std::u16string name, int intervalMs = 0, bool enabled = true);

  ControlKind Kind() const override { return ControlKind::Timer; }

  int Interval() const { return interval_; }
  void SetInterval(int milliseconds);
  bool TimerEnabled() const { return Enabled(); }
  // Running: enabled with an interval above 0.
  bool Running() const { return Enabled() && interval_ > 0; }

  // One tick: runs the handler when the timer is running.
  void Tick();

  Event<> onTimer;

 protected:
  // The form's window runs the timer.
  bool NeedsWindow() const override { return Running(); }

 private:
  int interval_;
};

}  // namespace kovira::ui
