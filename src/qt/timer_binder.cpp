#include "qt/timer_binder.h"

#include <algorithm>

#include "qt/frame_batch.h"

namespace kaldren::qt {

using namespace std::chrono;

TickSchedule::TickSchedule(Duration frame) : frame_(frame) {}

void TickSchedule::start(TimePoint now, Duration interval) {
  interval_ = std::max(interval, Duration(1));
  next_ = now + interval_;
  running_ = true;
  started_ = true;
}

void TickSchedule::stop() { running_ = false; }

int TickSchedule::cap() const {
  if (interval_ <= Duration::zero()) return 1;
  // A frame's worth; two for intervals shorter than a frame, so a wake-up a little over
  // one interval late still catches up.
  const auto worth = frame_ / interval_;
  return static_cast<int>(std::max<Duration::rep>(worth, interval_ < frame_ ? 2 : 1));
}

int TickSchedule::batch() const {
  if (interval_ <= Duration::zero()) return 1;
  return static_cast<int>(std::max<Duration::rep>(frame_ / interval_, 1));
}

int TickSchedule::take(TimePoint now) {
  if (!running_ || now < next_) return 0;
  const auto due = (now - next_) / interval_ + 1;
  const int most = cap();
  if (due > 2 * most) {
    // A stall: run one frame's worth and carry on from here instead of catching up.
    next_ = now + interval_;
    started_ = false;
    return most;
  }
  // A wake-up a little late runs a frame's worth; the rest are due at the next one,
  // which comes that much sooner, so the rate holds.
  const auto run = std::min<Duration::rep>(due, most);
  next_ += run * interval_;
  started_ = false;
  return static_cast<int>(run);
}

TickSchedule::Duration TickSchedule::wait(TimePoint now) const {
  if (!running_) return Duration::max();
  // A run's first tick comes alone, one interval after the start, so the run shows at
  // once; then a frame's worth at a time.
  const int ticks = started_ ? 1 : batch();
  return std::max(next_ + (ticks - 1) * interval_ - now, Duration::zero());
}

TimerBinder::TimerBinder(model::Timer& timer, QObject* owner) : QObject(owner), timer_(timer) {
  wake_.setSingleShot(true);
  wake_.setTimerType(Qt::PreciseTimer);
  connect(&wake_, &QTimer::timeout, this, &TimerBinder::wake);
  // The model timer may outlive the binding: its notifications stop with it.
  timer_.changed.connect([alive = alive_, this] {
    if (*alive) follow();
  });
  follow();
}

TimerBinder::~TimerBinder() { *alive_ = false; }

void TimerBinder::follow() {
  const bool on = timer_.enabled() && timer_.interval() > 0;
  const bool reanchor = on && (!running_ || timer_.interval() != interval_);
  running_ = on;
  interval_ = timer_.interval();
  if (!on) {
    ++generation_;
    schedule_.stop();
    wake_.stop();
    return;
  }
  if (!reanchor) return;
  ++generation_;
  schedule_.start(TickSchedule::Clock::now(), milliseconds(interval_));
  arm();
}

void TimerBinder::wake() {
  const unsigned generation = generation_;
  {
    const FrameBatch batch;
    for (int n = schedule_.take(TickSchedule::Clock::now()); n > 0; --n) {
      timer_.fire();
      // The run ended, or the tick changed the rate: the schedule has moved on.
      if (!timer_.enabled() || generation != generation_) break;
    }
  }
  arm();
}

void TimerBinder::arm() {
  if (!running_) return;
  const auto wait = schedule_.wait(TickSchedule::Clock::now());
  // Rounded up: waking early would only find nothing due.
  const auto ms = duration_cast<milliseconds>(wait + milliseconds(1) - nanoseconds(1));
  wake_.start(static_cast<int>(std::min<milliseconds::rep>(ms.count(), 1 << 30)));
}

void bindTimer(model::Timer& timer, QObject* owner) { new TimerBinder(timer, owner); }

}  // namespace kaldren::qt
