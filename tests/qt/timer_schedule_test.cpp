// The due-tick arithmetic of the timer binding, on made-up times.
#include <gtest/gtest.h>

#include <chrono>

#include "qt/timer_binder.h"

namespace kaldren {
namespace {

using qt::TickSchedule;
using namespace std::chrono;
using Time = TickSchedule::TimePoint;

const Time t0{};

// Wakes the schedule the way the binding does: at the time it asks for, rounded up to
// whole milliseconds as a Qt timer is, plus the wake-up's own lateness. Returns the ticks.
long long run(TickSchedule& s, Time& now, Time until, nanoseconds lateness) {
  long long ticks = 0;
  while (now < until) {
    const auto wait = s.wait(now);
    now += ceil<milliseconds>(wait) + lateness;
    ticks += s.take(now);
  }
  return ticks;
}

TEST(TickSchedule, HoldsAThousandTicksASecondAtOneMillisecond) {
  // Wake-ups at 860 a second (what a bare 1 ms timer manages) still run 1000 ticks.
  TickSchedule s;
  s.start(t0, milliseconds(1));
  long long ticks = 0;
  Time now = t0;
  for (int i = 0; i < 8600; ++i) {
    now = t0 + nanoseconds(1'162'791LL * (i + 1));
    ticks += s.take(now);
  }
  EXPECT_NEAR(ticks, 10000, 1);
}

TEST(TickSchedule, HoldsTheRateWhateverTheWakeUpsLateness) {
  const struct {
    int intervalMs;
    nanoseconds lateness;
  } cases[] = {
      {1, nanoseconds(0)},     {1, microseconds(160)}, {1, microseconds(700)},
      {2, microseconds(300)},  {7, microseconds(900)}, {50, milliseconds(3)},
      {100, microseconds(50)},
  };
  for (const auto& c : cases) {
    TickSchedule s;
    s.start(t0, milliseconds(c.intervalMs));
    Time now = t0;
    const long long ticks = run(s, now, t0 + seconds(10), c.lateness);
    const long long asked = (now - t0) / milliseconds(c.intervalMs);
    EXPECT_NEAR(ticks, asked, 1) << c.intervalMs << " ms, late by " << c.lateness.count() << " ns";
  }
}

TEST(TickSchedule, AStallReleasesAtMostOneFramesWorth) {
  TickSchedule s;
  s.start(t0, milliseconds(1));
  EXPECT_EQ(s.take(t0 + milliseconds(1)), 1);
  // A modal dialog holds the loop for half a second.
  EXPECT_EQ(s.take(t0 + milliseconds(501)), 16);
  // Then the schedule goes on from there, without the backlog.
  EXPECT_EQ(s.take(t0 + microseconds(501'500)), 0);
  EXPECT_EQ(s.take(t0 + milliseconds(502)), 1);
  EXPECT_EQ(s.take(t0 + milliseconds(503)), 1);
}

TEST(TickSchedule, ATickIsDueOneIntervalAfterTheStart) {
  TickSchedule s;
  s.start(t0, milliseconds(50));
  EXPECT_EQ(s.wait(t0), milliseconds(50));
  EXPECT_EQ(s.take(t0 + milliseconds(49)), 0);
  EXPECT_EQ(s.wait(t0 + milliseconds(49)), milliseconds(1));
  EXPECT_EQ(s.take(t0 + milliseconds(50)), 1);
  EXPECT_EQ(s.wait(t0 + milliseconds(50)), milliseconds(50));
  EXPECT_EQ(s.take(t0 + milliseconds(120)), 1);  // late, but not two behind
  EXPECT_EQ(s.take(t0 + milliseconds(150)), 1);
}

TEST(TickSchedule, StoppedRunsNothingAndRestartsWithoutCatchingUp) {
  TickSchedule s;
  EXPECT_FALSE(s.running());
  EXPECT_EQ(s.take(t0 + seconds(5)), 0);
  s.start(t0, milliseconds(1));
  EXPECT_EQ(s.take(t0 + milliseconds(10)), 10);
  s.stop();  // paused
  EXPECT_FALSE(s.running());
  EXPECT_EQ(s.take(t0 + seconds(3)), 0);
  s.start(t0 + seconds(3), milliseconds(1));  // resumed
  EXPECT_EQ(s.take(t0 + seconds(3)), 0);
  EXPECT_EQ(s.take(t0 + seconds(3) + milliseconds(2)), 2);
}

TEST(TickSchedule, ANewIntervalReanchorsTheSchedule) {
  TickSchedule s;
  s.start(t0, milliseconds(50));
  EXPECT_EQ(s.take(t0 + milliseconds(50)), 1);
  // The track bar moved to 10 during the tick at 60 ms: the next is due 10 ms later.
  s.start(t0 + milliseconds(60), milliseconds(10));
  EXPECT_EQ(s.take(t0 + milliseconds(69)), 0);
  EXPECT_EQ(s.take(t0 + milliseconds(70)), 1);
  EXPECT_EQ(s.take(t0 + milliseconds(80)), 1);
  EXPECT_EQ(s.take(t0 + milliseconds(100)), 2);
  EXPECT_EQ(s.interval(), milliseconds(10));
}

TEST(TickSchedule, OneWakeUpRunsAtMostAFrameOfTicks) {
  const struct {
    int intervalMs, cap;
  } cases[] = {{1, 16}, {2, 8}, {5, 3}, {10, 2}, {15, 2}, {16, 1}, {50, 1}, {100, 1}};
  for (const auto& c : cases) {
    TickSchedule s;
    s.start(t0, milliseconds(c.intervalMs));
    EXPECT_EQ(s.cap(), c.cap) << c.intervalMs;
    EXPECT_EQ(s.take(t0 + seconds(10)), c.cap) << c.intervalMs;
  }
}

TEST(TickSchedule, WakesOnceAFramesWorthIsDue) {
  const struct {
    int intervalMs, batch;
  } cases[] = {{1, 16}, {2, 8}, {5, 3}, {7, 2}, {10, 1}, {16, 1}, {50, 1}, {100, 1}};
  for (const auto& c : cases) {
    TickSchedule s;
    s.start(t0, milliseconds(c.intervalMs));
    EXPECT_EQ(s.batch(), c.batch) << c.intervalMs;
    // The first tick alone, so the run shows at once.
    const auto interval = milliseconds(c.intervalMs);
    EXPECT_EQ(s.wait(t0), interval) << c.intervalMs;
    EXPECT_EQ(s.take(t0 + interval), 1) << c.intervalMs;
    const auto due = interval * c.batch;
    EXPECT_EQ(s.wait(t0 + interval), due) << c.intervalMs;
    EXPECT_EQ(s.take(t0 + interval + due), c.batch) << c.intervalMs;
  }
}

TEST(TickSchedule, AThousandTicksASecondInAboutSixtyWakeUps) {
  // Wake-ups as the binding makes them: rounded up to milliseconds, a little late.
  TickSchedule s;
  s.start(t0, milliseconds(1));
  Time now = t0;
  long long ticks = 0;
  int wakeUps = 0;
  while (now < t0 + seconds(10)) {
    now += ceil<milliseconds>(s.wait(now)) + microseconds(300);
    ticks += s.take(now);
    ++wakeUps;
  }
  EXPECT_NEAR(ticks, (now - t0) / milliseconds(1), 1);
  EXPECT_GE(wakeUps, 10000 / 17);
  EXPECT_LE(wakeUps, 10000 / 15);
}

TEST(TickSchedule, ALateWakeUpLeavesTheRestDueUntilItIsAStall) {
  TickSchedule s;
  s.start(t0, milliseconds(1));
  // 20 ms late for the first tick: a frame's worth runs, the other five are due at the
  // next wake-up, which comes that much sooner.
  EXPECT_EQ(s.take(t0 + milliseconds(21)), 16);
  EXPECT_EQ(s.wait(t0 + milliseconds(21)), milliseconds(11));
  EXPECT_EQ(s.take(t0 + milliseconds(32)), 16);
  // More than a frame behind after a frame's worth: a stall, the backlog is dropped.
  EXPECT_EQ(s.take(t0 + milliseconds(100)), 16);
  EXPECT_EQ(s.take(t0 + milliseconds(100)), 0);
  EXPECT_EQ(s.wait(t0 + milliseconds(100)), milliseconds(16));
}

}  // namespace
}  // namespace kaldren
