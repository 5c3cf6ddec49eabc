/*
 * Keeps a timer's state and runs its handler, through the owner's dispatcher when there is an
 * owner.
 */
#include "model/timer.h"

#include "model/form.h"

namespace kaldren::model {

Timer::Timer(Form* owner, std::string name) : owner_(owner), name_(std::move(name)) {}

void Timer::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  changed.emit();
}

void Timer::setInterval(int ms) {
  if (ms == interval_) return;
  interval_ = ms;
  changed.emit();
}

void Timer::fire() {
  if (!enabled_ || !onTimer || firing_) return;
  firing_ = true;
  // The failure is caught inside the tick, because a dispatcher shows the error box before
  // dispatch returns.
  auto tick = [this] {
    try {
      onTimer();
    } catch (...) {
      setEnabled(false);
      throw;
    }
  };
  if (owner_)
    owner_->dispatch(tick);
  else
    tick();
  firing_ = false;
}

}  // namespace kaldren::model
