#pragma once
// Drives a model timer from a real clock. The binding counts due ticks against a steady
// clock and wakes once they make a frame's worth (every tick, for intervals of a frame or
// more), so a 1 ms timer wakes the process some sixty times a second, not a thousand.
// A wake-up runs the ticks that fell due, never more than a frame's worth; a little late,
// it leaves the rest due for the next one, and after a pause, a modal dialog or a stall
// it drops the backlog, so no burst is released. The widgets show the ticks of one
// wake-up once (FrameBatch).
#include <QObject>
#include <QTimer>
#include <chrono>
#include <memory>

#include "model/timer.h"

namespace kaldren::qt {

// Which ticks are due, against time points handed in by the caller (the binding passes
// the steady clock, tests pass made-up times).
class TickSchedule {
 public:
  using Clock = std::chrono::steady_clock;
  using TimePoint = Clock::time_point;
  using Duration = Clock::duration;

  explicit TickSchedule(Duration frame = std::chrono::milliseconds(16));

  // (Re)anchors the schedule: the first tick falls due one interval after `now`.
  void start(TimePoint now, Duration interval);
  void stop();
  bool running() const { return running_; }
  Duration interval() const { return interval_; }

  // The number of ticks due at `now`, at most cap(); they count as run. When more were
  // due, up to another cap() of them stay due; beyond that (a stall) the rest are dropped
  // and the schedule goes on from `now`.
  int take(TimePoint now);
  // Time from `now` until the next wake-up: until batch() ticks are due, or the first
  // tick after start() (zero when they are already).
  Duration wait(TimePoint now) const;
  // The most ticks one wake-up runs: a frame's worth, at least one (two while the
  // interval is shorter than a frame).
  int cap() const;
  // The ticks a wake-up waits for: a frame's worth, at least one.
  int batch() const;

 private:
  Duration frame_;
  Duration interval_{};
  TimePoint next_{};
  bool running_ = false;
  bool started_ = false;  // no tick run since start()
};

// The live binding of one model timer; a child of the owner given to bindTimer.
class TimerBinder : public QObject {
  Q_OBJECT
 public:
  TimerBinder(model::Timer& timer, QObject* owner);
  ~TimerBinder() override;

  const TickSchedule& schedule() const { return schedule_; }

 private:
  void follow();
  void wake();
  void arm();

  model::Timer& timer_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  QTimer wake_;
  TickSchedule schedule_;
  bool running_ = false;
  int interval_ = 0;
  unsigned generation_ = 0;
};

// Runs `timer` (its ticks through Timer::fire) while it is enabled, at its interval.
// The binding lives as long as `owner`; the model timer must outlive it.
void bindTimer(model::Timer& timer, QObject* owner);

}  // namespace kaldren::qt
