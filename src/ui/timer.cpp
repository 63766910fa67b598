/*
 * Validates a timer's interval and gates its ticks: Tick raises onTimer only while Running holds,
 * and SetInterval notifies only of a real change, after the range check has passed.
 */
#include "ui/timer.h"

#include "ui/ui_error.h"

namespace kovira::ui {

Timer::Timer(Form& form, std::u16string name, int intervalMs, bool enabled)
    : Control(form, std::move(name)), interval_(intervalMs) {
  CheckRange("Timer", "interval", intervalMs, 0, 0x7FFFFFFF);
  SetVisible(false);
  SetEnabled(enabled);
}

void Timer::SetInterval(int milliseconds) {
  CheckRange("Timer.Interval", "interval", milliseconds, 0, 0x7FFFFFFF);
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  Notify(Change::Value);
}

void Timer::Tick() {
  if (Running()) onTimer();
}

}  // namespace kovira::ui
