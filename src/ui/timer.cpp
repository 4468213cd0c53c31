/*
 * The setters store the new value before calling Changed, so a listener reads the timer's current
 * state.
 */
#include "ui/timer.h"

namespace ui {

void Timer::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (Changed) Changed(*this);
}

void Timer::SetInterval(unsigned ms) {
  if (interval_ == ms) return;
  interval_ = ms;
  if (Changed) Changed(*this);
}

void Timer::Tick() {
  if (enabled_ && OnTimer) OnTimer();
}

}  // namespace ui
