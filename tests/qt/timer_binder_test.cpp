// The timer binding on Qt's event loop: it runs the model's ticks while the timer is
// enabled, stops within a wake-up when a tick ends the run, follows interval changes,
// and never runs more than a frame's worth of ticks in one go.
#include "qt/timer_binder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "base/error.h"
#include "model/form.h"
#include "qt_app.h"
#include "support/scripted_services.h"

namespace kaldren {
namespace {

class TimerBinderTest : public ::testing::Test {
 protected:
  TimerBinderTest() {
    qt::bindTimer(timer_, &owner_);
    binder_ = owner_.findChild<qt::TimerBinder*>();
  }

  // Runs the event loop until `done` holds or two seconds have passed.
  static bool runUntil(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
  }
  static void runFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }

  QApplication& app_ = testing::qtApp();
  testing::ScriptedMessages messages_;
  model::Dispatcher dispatcher_{messages_};
  model::Form form_{"Form1", "Form1", &dispatcher_};
  model::Timer timer_{&form_, "Timer1"};
  QObject owner_;
  qt::TimerBinder* binder_ = nullptr;
  int ticks_ = 0;
};

TEST_F(TimerBinderTest, RunsTicksOnlyWhileEnabled) {
  ASSERT_NE(binder_, nullptr);
  timer_.onTimer = [this] { ++ticks_; };
  timer_.setInterval(5);
  runFor(30);
  EXPECT_EQ(ticks_, 0);  // disabled
  EXPECT_FALSE(binder_->schedule().running());

  timer_.setEnabled(true);
  EXPECT_TRUE(binder_->schedule().running());
  EXPECT_TRUE(runUntil([this] { return ticks_ >= 5; }));

  timer_.setEnabled(false);
  const int stopped = ticks_;
  runFor(30);
  EXPECT_EQ(ticks_, stopped);
}

TEST_F(TimerBinderTest, TheTickThatEndsTheRunIsTheLast) {
  // After a stall many ticks are due at once; the run still ends at its last tick.
  timer_.onTimer = [this] {
    if (++ticks_ == 1) std::this_thread::sleep_for(std::chrono::milliseconds(40));
    if (ticks_ == 3) timer_.setEnabled(false);
  };
  timer_.setInterval(1);
  timer_.setEnabled(true);
  EXPECT_TRUE(runUntil([this] { return !timer_.enabled(); }));
  runFor(30);
  EXPECT_EQ(ticks_, 3);
}

TEST_F(TimerBinderTest, AStallReleasesNoBurst) {
  // A zero-interval timer counts the event loop's turns; ticks sharing a turn came from
  // one wake-up.
  int turn = 0;
  QTimer turns;
  QObject::connect(&turns, &QTimer::timeout, [&turn] { ++turn; });
  turns.start(0);
  std::map<int, int> perTurn;
  timer_.onTimer = [&] {
    ++perTurn[turn];
    if (++ticks_ == 5) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (ticks_ == 200) timer_.setEnabled(false);
  };
  timer_.setInterval(1);
  timer_.setEnabled(true);
  EXPECT_TRUE(runUntil([this] { return !timer_.enabled(); }));
  int most = 0;
  for (const auto& [t, n] : perTurn) most = std::max(most, n);
  EXPECT_LE(most, binder_->schedule().cap());
  EXPECT_EQ(binder_->schedule().cap(), 16);
}

TEST_F(TimerBinderTest, WakesOncePerFrameOfTicks) {
  // Ticks sharing an event-loop turn came from one wake-up: at 1 ms, a frame's worth.
  int turn = 0;
  QTimer turns;
  QObject::connect(&turns, &QTimer::timeout, [&turn] { ++turn; });
  turns.start(0);
  std::map<int, int> perTurn;
  timer_.onTimer = [&] {
    ++perTurn[turn];
    if (++ticks_ == 320) timer_.setEnabled(false);
  };
  timer_.setInterval(1);
  timer_.setEnabled(true);
  EXPECT_TRUE(runUntil([this] { return !timer_.enabled(); }));
  EXPECT_EQ(ticks_, 320);
  EXPECT_LE(perTurn.size(), 320u / 8);
}

TEST_F(TimerBinderTest, FollowsTheIntervalTheTickSets) {
  // The page's tick re-reads its track bar each time; a new position is the new rate.
  timer_.onTimer = [this] {
    ++ticks_;
    timer_.setInterval(ticks_ < 3 ? 2 : 40);
  };
  timer_.setInterval(2);
  timer_.setEnabled(true);
  EXPECT_TRUE(runUntil([this] { return ticks_ >= 3; }));
  EXPECT_EQ(binder_->schedule().interval(), std::chrono::milliseconds(40));
  timer_.setEnabled(false);
}

TEST_F(TimerBinderTest, AFailingTickStopsTheTimerOnce) {
  timer_.onTimer = [this] {
    ++ticks_;
    throw Error("The curve being drawn has 3 points");
  };
  timer_.setInterval(1);
  timer_.setEnabled(true);
  EXPECT_TRUE(runUntil([this] { return ticks_ > 0; }));
  runFor(30);
  EXPECT_EQ(ticks_, 1);
  EXPECT_FALSE(timer_.enabled());
  EXPECT_FALSE(binder_->schedule().running());
  ASSERT_EQ(messages_.errors.size(), 1u);
}

TEST_F(TimerBinderTest, AnIntervalOfZeroRunsNothing) {
  timer_.onTimer = [this] { ++ticks_; };
  timer_.setEnabled(true);  // Timer1 before the first Construct: enabled never, interval 0
  runFor(30);
  EXPECT_EQ(ticks_, 0);
  EXPECT_FALSE(binder_->schedule().running());
}

TEST_F(TimerBinderTest, TheModelTimerGoesOnAfterItsOwnerIsGone) {
  auto owner = std::make_unique<QObject>();
  model::Timer timer(&form_, "Timer2");
  timer.onTimer = [this] { ++ticks_; };
  qt::bindTimer(timer, owner.get());
  owner.reset();
  timer.setInterval(1);
  timer.setEnabled(true);
  runFor(20);
  EXPECT_EQ(ticks_, 0);  // nothing drives it any more
}

}  // namespace
}  // namespace kaldren
