// The "Schedule" page's animated runs, stepped tick by tick: what each tick draws and
// shows, the end of a run, pause and resume in both languages, Abort, and the
// commands a run holds off.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "pages/schedule_fixture.h"

namespace kaldren {
namespace {

using testing::Column;
using testing::counting;
using testing::LoadedWindow;
using testing::pageControls;

using ScheduleRun = LoadedWindow;
using Controls = std::initializer_list<model::Control*>;

// Fires Timer1 by hand, so each step of an animated drawing can be checked on its own. A test
// loads columns, chooses a smoothing, checks Animate and constructs; each fire then adds one point
// of a raw or LSM curve, or fifty of a spline, until the last point ends the run. The curve counts
// in SeriesOnSchedule only from then on, but its records stand in ScheduleHistory from Construct,
// so an abort or a failed tick has to take them back. The parameterized suites repeat one scenario
// over caption languages, arrays shortened under a run, and the longest curves.
enum class Choice { No, Lsm, Spline };

// Five samples half a second apart span (5 - 1) * 0.5 = 2 s. Tick k draws sample k at x = k / 4
// and y = (k + 1) / 5, its value over the largest one, and shows its time cut to whole seconds: k
// = 3 stands at 1.5 s and reads 1.
TEST_F(ScheduleRun, FiveRawSamplesTakeFiveTicksWithTheElapsedTime) {
  load({{"U", counting(5)}});
  noSmoothing();
  animate(true);
  construct();
  ASSERT_TRUE(f->schedule.Timer1.enabled());
  EXPECT_EQ(series(0).title(), "U");
  EXPECT_EQ(series(0).count(), 0u);
  EXPECT_EQ(f->schedule.Label5.caption(), "T= 2 s.");  // Construct shows the whole duration

  const char* shown[] = {"T= 0 s.", "T= 0 s.", "T= 1 s.", "T= 1 s.", "T= 2 s."};
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(f->schedule.Timer1.enabled());
    EXPECT_EQ(st().SeriesOnSchedule, 0);
    f->schedule.Timer1.fire();
    EXPECT_EQ(f->schedule.Label5.caption(), shown[k]);
    ASSERT_EQ(series(0).count(), static_cast<size_t>(k + 1));
    EXPECT_DOUBLE_EQ(series(0).xs()[k], k / 4.0);
    EXPECT_DOUBLE_EQ(series(0).ys()[k], (k + 1) / 5.0);
    // The last tick is left out because it ends the run and sets the bar back to 0, which is
    // checked after the loop.
    if (k < 4) {
      EXPECT_EQ(f->schedule.ProgressBar1.position(), k + 1);
    }
  }
  ASSERT_TRUE(errors().empty()) << errors().front();
  EXPECT_FALSE(f->schedule.Timer1.enabled());
  EXPECT_EQ(st().SeriesOnSchedule, 1);
  EXPECT_EQ(f->schedule.ProgressBar1.position(), 0);
  EXPECT_FALSE(f->schedule.scheduleRunning());
}

// Three samples have two intervals of 50 points, so the curve has 100 points and a tick draws one
// interval. The progress bar counts samples instead, so its maximum is 3 and it stands at 1 after
// the first 50 points.
TEST_F(ScheduleRun, ThreeSampleSplineRunTakesTwoTicksOfFiftyPoints) {
  load({{"U", {"1", "5", "2"}}});
  splineSmoothing();
  animate(true);
  construct();
  EXPECT_EQ(f->schedule.ProgressBar1.max(), 3);
  // The run's end test counts spline points.
  EXPECT_EQ(curvePoints(f->schedule.drawn(), f->schedule.chosenCurve()), 100);
  f->schedule.Timer1.fire();
  EXPECT_EQ(series(0).count(), 50u);
  EXPECT_EQ(f->schedule.ProgressBar1.position(), 1);
  // The first interval ends at half a second, which the label cuts to 0.
  EXPECT_EQ(f->schedule.Label5.caption(), "T= 0 s.");
  f->schedule.Timer1.fire();
  EXPECT_EQ(series(0).count(), 100u);
  EXPECT_EQ(f->schedule.ProgressBar1.position(), 0);
  EXPECT_FALSE(f->schedule.Timer1.enabled());
  EXPECT_EQ(st().SeriesOnSchedule, 1);

  // The same points as the immediate drawing.
  animate(false);
  // The finished run holds series 0, so this drawing goes into series 1 and the two can be
  // compared point by point.
  construct();
  ASSERT_TRUE(errors().empty()) << errors().front();
  EXPECT_EQ(series(1).xs(), series(0).xs());
  EXPECT_EQ(series(1).ys(), series(0).ys());
}

TEST_F(ScheduleRun, LsmRunDrawsTheSameCurveAsTheImmediateDrawing) {
  load({{"U", {"3", "1", "4", "1", "5", "9", "2", "6", "5", "3", "5", "8"}}});
  lsm(4, true);
  construct();
  animate(true);
  construct();
  // An LSM curve has one point per sample, its derivative too, so twelve samples take twelve
  // ticks.
  EXPECT_EQ(runToEnd(), 12);
  ASSERT_TRUE(errors().empty()) << errors().front();
  EXPECT_EQ(series(1).title(), "d(U-L)");
  // The vectors are compared exactly, without a tolerance, so both ways of drawing must compute
  // each point alike.
  EXPECT_EQ(series(1).xs(), series(0).xs());
  EXPECT_EQ(series(1).ys(), series(0).ys());
}

// Construct takes the interval from the bar (20), and each tick takes it again. The 99 set after
// the bar has moved to 3 wipes out whatever the move itself did to the timer, so the final 3 must
// come from the tick.
TEST_F(ScheduleRun, EachTickTakesTheRateOfTheTrackBar) {
  load({{"U", counting(5)}});
  noSmoothing();
  animate(true);
  f->schedule.TrackBar1.setPosition(20);
  construct();
  EXPECT_EQ(f->schedule.Timer1.interval(), 20);
  f->schedule.TrackBar1.userSetPosition(3);
  f->schedule.Timer1.setInterval(99);  // the tick re-reads the bar
  f->schedule.Timer1.fire();
  EXPECT_EQ(f->schedule.Timer1.interval(), 3);
}

// The caption tells what the next press does: running is shown while the timer runs, paused while
// the run waits to go on.
struct Captions {
  const char* language;
  const char* running;
  const char* paused;
};

class SchedulePause : public LoadedWindow, public ::testing::WithParamInterface<Captions> {};

TEST_P(SchedulePause, PauseAndResumeSwapTheCaptionAndAbortWhilePausedRestoresIt) {
  const Captions c = GetParam();
  // The test makes no other language setting, so the caption found here decides which pair the
  // swap uses.
  f->SSAction.setCaption(c.running);
  load({{"U", counting(5)}});
  noSmoothing();
  animate(true);
  construct();
  f->schedule.Timer1.fire();

  f->SSAction.userExecute();
  EXPECT_FALSE(f->schedule.Timer1.enabled());
  EXPECT_EQ(f->SSAction.caption(), c.paused);
  EXPECT_EQ(f->schedule.BStartStop.caption(), c.paused);
  f->schedule.Timer1.fire();  // a paused run draws nothing
  EXPECT_EQ(series(0).count(), 1u);
  // A paused run is still a run: it can be aborted, and Construct stays off so that no second
  // curve starts over it.
  EXPECT_TRUE(f->AbortAction.enabled());
  EXPECT_FALSE(f->schedule.consGraph.enabled());

  f->SSAction.userExecute();
  EXPECT_TRUE(f->schedule.Timer1.enabled());
  EXPECT_EQ(f->SSAction.caption(), c.running);
  f->schedule.Timer1.fire();
  // Resuming goes on where the pause left off: one point before it, two after this tick.
  EXPECT_EQ(series(0).count(), 2u);

  f->SSAction.userExecute();
  f->AbortAction.userExecute();
  // Without this the next run would start under the word for resuming.
  EXPECT_EQ(f->SSAction.caption(), c.running);
  EXPECT_FALSE(f->schedule.Timer1.enabled());
  EXPECT_FALSE(f->SSAction.enabled());
  EXPECT_EQ(series(0).count(), 0u);
  EXPECT_TRUE(errors().empty());
}

// The suffix is taken from the language because gtest allows only ASCII letters, digits and
// underscores in a test name, which the Russian captions would break.
INSTANTIATE_TEST_SUITE_P(Languages, SchedulePause,
                         ::testing::Values(Captions{"English", "Stop", "Start"},
                                           Captions{"Russian", "Пауза", "Возобн."}),
                         [](const auto& i) { return std::string(i.param.language); });

// "Halt" belongs to neither language's pair, so it has no partner to swap with. Pause and resume
// must still work the timer, and neither they nor Abort may overwrite the caption.
TEST_F(ScheduleRun, UnknownPauseCaptionIsLeftAloneWhileTheTimerToggles) {
  f->SSAction.setCaption("Halt");
  load({{"U", counting(5)}});
  noSmoothing();
  animate(true);
  construct();
  f->SSAction.userExecute();
  EXPECT_FALSE(f->schedule.Timer1.enabled());
  EXPECT_EQ(f->SSAction.caption(), "Halt");
  f->SSAction.userExecute();
  EXPECT_TRUE(f->schedule.Timer1.enabled());
  EXPECT_EQ(f->SSAction.caption(), "Halt");
  f->AbortAction.userExecute();
  EXPECT_EQ(f->SSAction.caption(), "Halt");
}

TEST_F(ScheduleRun, AbortOnTheFirstCurveLeavesNoCurveAndDisablesClearAndUndo) {
  load({{"U", counting(5)}});
  noSmoothing();
  animate(true);
  construct();
  // Construct writes the curve's four records before the first tick, so Abort has four to remove.
  ASSERT_EQ(st().ScheduleHistory.size(), 4u);
  f->schedule.Timer1.fire();
  f->schedule.Timer1.fire();
  f->AbortAction.userExecute();
  EXPECT_EQ(st().SeriesOnSchedule, 0);
  EXPECT_EQ(series(0).count(), 0u);
  // A series without a curve is titled with a single space, not with an empty string.
  EXPECT_EQ(series(0).title(), " ");
  EXPECT_EQ(f->schedule.Label4.caption(), "");
  EXPECT_EQ(f->schedule.Label5.caption(), "");
  EXPECT_FALSE(f->ClearAction.enabled());
  EXPECT_FALSE(f->UndoAction.enabled());
  EXPECT_TRUE(f->RedoAction.enabled());  // Redo draws the aborted curve at once
  EXPECT_TRUE(st().ScheduleHistory.empty());
  EXPECT_EQ(f->schedule.ProgressBar1.position(), 0);
  EXPECT_FALSE(f->schedule.Timer1.enabled());
  EXPECT_TRUE(f->schedule.consGraph.enabled());

  // Redo works from the settings of the aborted Construct and needs no ticks: all five points
  // appear, the curve counts and its four records return.
  f->RedoAction.userExecute();
  EXPECT_EQ(series(0).count(), 5u);
  EXPECT_EQ(st().SeriesOnSchedule, 1);
  EXPECT_EQ(st().ScheduleHistory.size(), 4u);
}

TEST_F(ScheduleRun, AbortOnALaterCurveKeepsTheEarlierOnesAndTheirRecords) {
  load({{"U", counting(5)}, {"I", counting(6)}});
  noSmoothing();
  construct();
  // A copy of the finished curve's four records. The second Construct brings them to eight, and
  // Abort may remove only the new four.
  const auto first = st().ScheduleHistory;
  f->schedule.ComboBox1.setItemIndex(1);
  animate(true);
  construct();
  ASSERT_EQ(st().ScheduleHistory.size(), 8u);
  f->schedule.Timer1.fire();
  f->AbortAction.userExecute();
  EXPECT_EQ(st().SeriesOnSchedule, 1);
  EXPECT_EQ(series(0).count(), 5u);
  EXPECT_EQ(series(1).count(), 0u);
  EXPECT_EQ(st().ScheduleHistory, first);
  EXPECT_TRUE(f->ClearAction.enabled());
  EXPECT_TRUE(f->UndoAction.enabled());
  EXPECT_TRUE(f->RedoAction.enabled());
}

// The commands a run holds off, and how its end or Abort gives each back.
TEST_F(ScheduleRun, RunsNeverOverlap) {
  load({{"U", counting(5)}});
  noSmoothing();
  construct();                               // a curve, so Clear and Undo are on before the run
  f->pseudoPhase.Button6.setEnabled(false);  // held off by something else: stays so after the run
  animate(true);
  construct();

  // The list reaches over the other pages and Form4, so a run holds off more than the page it
  // draws on.
  for (model::Control* c :
       Controls{&f->schedule.consGraph, &f->phase.Button5, &f->pseudoPhase.Button6,
                &f->fiveSchedules.Button9, &f->schedule.RadioButton1, &f->schedule.RadioButton2,
                &f->schedule.RadioButton3, &f->schedule.UpDown2, &f->schedule.CheckBox5,
                &f->schedule.CheckBox1, &f->Form4->GroupBox3})
    EXPECT_FALSE(c->enabled()) << c->name() << " during the run";
  for (model::Action* a :
       {&f->OpenAction, &f->OpenProjectAction, &f->ClearAction, &f->UndoAction, &f->RedoAction})
    EXPECT_FALSE(a->enabled()) << a->name() << " during the run";
  // Pause and Abort act on the run itself and must stay on; saving the project is allowed
  // meanwhile too.
  EXPECT_TRUE(f->SSAction.enabled());
  EXPECT_TRUE(f->AbortAction.enabled());
  EXPECT_TRUE(f->SaveProjectAction.enabled());

  // Nothing reaches the run through the disabled commands.
  const int dialogs = h.dialogs.openCount;
  f->OpenAction.userExecute();
  EXPECT_EQ(h.dialogs.openCount, dialogs);
  // These calls go straight to the handlers, past the disabled actions, so each handler has to
  // turn them down by itself while a run is on.
  f->schedule.UndoActionExecute();
  f->schedule.RedoActionExecute();
  f->schedule.ClearActionExecute();
  f->schedule.consGraphClick();
  EXPECT_EQ(st().SeriesOnSchedule, 1);
  EXPECT_EQ(series(0).count(), 5u);
  EXPECT_TRUE(f->schedule.scheduleRunning());

  runToEnd();
  EXPECT_EQ(st().SeriesOnSchedule, 2);
  // UpDown2, CheckBox5 and Button6 are missing here because each has its own reason to stay off,
  // checked below.
  for (model::Control* c :
       Controls{&f->schedule.consGraph, &f->phase.Button5, &f->fiveSchedules.Button9,
                &f->schedule.RadioButton1, &f->schedule.RadioButton2, &f->schedule.RadioButton3,
                &f->schedule.CheckBox1, &f->Form4->GroupBox3})
    EXPECT_TRUE(c->enabled()) << c->name() << " after the run";
  EXPECT_FALSE(f->pseudoPhase.Button6.enabled());
  EXPECT_FALSE(f->schedule.UpDown2.enabled());    // "No" is chosen
  EXPECT_FALSE(f->schedule.CheckBox5.enabled());  // likewise
  // Redo is on although nothing was undone: the end of a run enables it as long as the chart has
  // room for another curve.
  for (model::Action* a :
       {&f->OpenAction, &f->OpenProjectAction, &f->ClearAction, &f->UndoAction, &f->RedoAction})
    EXPECT_TRUE(a->enabled()) << a->name() << " after the run";
  EXPECT_FALSE(f->SSAction.enabled());
  EXPECT_FALSE(f->AbortAction.enabled());
}

TEST_F(ScheduleRun, AbortGivesBackWhatTheRunHeldOff) {
  load({{"U", counting(5)}});
  // Under LSM the degree and the derivative box are on before the run, so the comparison also
  // covers their return.
  lsm(2);
  construct();
  f->RedoAction.setEnabled(true);  // as after an Undo: the run's end enables it again
  animate(true);
  // Taken after Animate is checked and Redo enabled, so the run is the only thing between the two
  // states compared.
  const auto before = pageControls(*f);
  construct();
  f->schedule.Timer1.fire();
  f->AbortAction.userExecute();
  EXPECT_EQ(pageControls(*f), before);
}

TEST_F(ScheduleRun, UndoAndRedoStayOffDuringARunAndFollowItsEnd) {
  load({{"U", counting(5)}});
  noSmoothing();
  animate(true);
  construct();
  // Construct enables Undo, but not under its own run.
  EXPECT_FALSE(f->UndoAction.enabled());
  EXPECT_FALSE(f->RedoAction.enabled());
  f->schedule.Timer1.fire();
  f->SSAction.userExecute();  // paused: still a run
  EXPECT_FALSE(f->UndoAction.enabled());
  EXPECT_FALSE(f->RedoAction.enabled());
  f->SSAction.userExecute();
  runToEnd();
  EXPECT_TRUE(f->UndoAction.enabled());
  EXPECT_TRUE(f->RedoAction.enabled());
}

// Five curves drawn at once leave one free series, Series5, for the animated sixth. With the chart
// full, the end of this run must not give back Construct and Redo as it does with fewer curves.
TEST_F(ScheduleRun, SixthCurvesRunEndsWithConstructAndRedoOff) {
  load({{"U", counting(5)}});
  noSmoothing();
  for (int k = 0; k < 5; ++k) construct();
  animate(true);
  construct();
  EXPECT_EQ(runToEnd(), 5);
  EXPECT_EQ(st().SeriesOnSchedule, 6);
  EXPECT_FALSE(f->schedule.consGraph.enabled());
  EXPECT_FALSE(f->RedoAction.enabled());
  EXPECT_TRUE(f->UndoAction.enabled());
  EXPECT_TRUE(f->ClearAction.enabled());
  EXPECT_EQ(f->schedule.Series5.count(), 5u);
}

// Something takes the arrays the page draws from under a run after a few ticks. The tick names the
// column it was drawing, as Construct's messages do, also when the picker has moved on.
struct TickFault {
  const char* name;
  Choice choice;
  // Used for LSM and spline alone; the raw cases pass false.
  bool derivative;
  // Ticks that must succeed before the arrays change. In LsmValuesShrunk two ticks draw points 1
  // and 2, the array is cut to 2, and the next tick fails on point 3.
  int ticksBefore;
  // Changes the page's own source in place. The cases are lambdas without captures, which convert
  // to this plain function pointer.
  void (*take)(CurveSource&);
  std::string message;
};

// A raw or LSM tick needs one more point, but a spline tick needs its whole interval. After 50
// points, 60 are too few for the second tick, which reaches point 100, so the message names 100
// and not 61. A sample count of 1 falls under the rule that a curve needs two numbers and gives
// that message instead.
std::vector<TickFault> tickFaults() {
  return {
      {"LsmValuesShrunk", Choice::Lsm, false, 2, [](CurveSource& s) { s.lsm.values.resize(2); },
       "Column U: the curve being drawn has 2 points; the run cannot draw point 3 and stops."},
      {"LsmDerivsShrunk", Choice::Lsm, true, 4, [](CurveSource& s) { s.lsm.derivs.resize(4); },
       "Column U: the curve being drawn has 4 points; the run cannot draw point 5 and stops."},
      {"SamplesShrunk", Choice::No, false, 3, [](CurveSource& s) { s.column.Samples.resize(3); },
       "Column U: the curve being drawn has 3 points; the run cannot draw point 4 and stops."},
      {"SampleCountOne", Choice::No, false, 1, [](CurveSource& s) { s.column.SampleCount = 1; },
       "Column U has 1 number: a curve needs at least 2."},
      {"SplineDerivsShrunk", Choice::Spline, true, 1,
       [](CurveSource& s) { s.spline.derivs.resize(60); },
       "Column U: the curve being drawn has 60 points; the run cannot draw point 100 and "
       "stops."},
  };
}

class ScheduleTickFault : public LoadedWindow, public ::testing::WithParamInterface<TickFault> {};

TEST_P(ScheduleTickFault, StopsOnceNamingTheColumnAndReturnsThePageToIdle) {
  const TickFault& c = GetParam();
  load({{"U", counting(9)}, {"V", counting(9)}});
  if (c.choice == Choice::No) noSmoothing();
  if (c.choice == Choice::Lsm) lsm(3, c.derivative);
  if (c.choice == Choice::Spline) splineSmoothing(c.derivative);
  animate(true);
  construct();
  ASSERT_TRUE(f->schedule.scheduleRunning());
  for (int k = 0; k < c.ticksBefore; ++k) f->schedule.Timer1.fire();
  ASSERT_TRUE(errors().empty()) << errors().front();
  // The picker now stands on V while the run draws U, so a tick that took the name from the picker
  // would report the wrong column.
  f->schedule.ComboBox1.setItemIndex(1);
  c.take(f->schedule.drawn());
  f->schedule.Timer1.fire();
  EXPECT_EQ(errors(), std::vector<std::string>{c.message});
  EXPECT_FALSE(f->schedule.Timer1.enabled());
  EXPECT_FALSE(f->schedule.scheduleRunning());
  // A failed tick takes the curve back as Abort does: its points, title and records go, and the
  // count stays at 0.
  EXPECT_EQ(series(0).count(), 0u);
  EXPECT_EQ(series(0).title(), " ");
  EXPECT_EQ(st().SeriesOnSchedule, 0);
  EXPECT_TRUE(st().ScheduleHistory.empty());
  for (model::Control* ctl :
       Controls{&f->schedule.consGraph, &f->phase.Button5, &f->schedule.RadioButton1,
                &f->schedule.CheckBox1, &f->Form4->GroupBox3})
    EXPECT_TRUE(ctl->enabled()) << ctl->name();
  // These two return according to the smoothing, not simply switched on: the degree serves LSM
  // only, the derivative LSM and spline.
  EXPECT_EQ(f->schedule.UpDown2.enabled(), c.choice == Choice::Lsm);
  EXPECT_EQ(f->schedule.CheckBox5.enabled(), c.choice != Choice::No);
  EXPECT_TRUE(f->OpenAction.enabled());
  EXPECT_FALSE(f->AbortAction.enabled());
  EXPECT_FALSE(f->SSAction.enabled());
  EXPECT_FALSE(f->ClearAction.enabled());
  // A run left half alive would report the same error again on each tick.
  f->schedule.Timer1.fire();
  EXPECT_EQ(errors().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScheduleTickFault, ::testing::ValuesIn(tickFaults()),
                         [](const ::testing::TestParamInfo<TickFault>& i) {
                           // Without a name generator gtest would number the cases 0 to 4.
                           return std::string(i.param.name);
                         });

// Enabling the timer by hand brings a tick with no run behind it. The tick has to switch the timer
// off and leave both the finished curve and the next series as they are.
TEST_F(ScheduleRun, ATickAfterTheRunDrawsNothing) {
  load({{"U", counting(3)}});
  noSmoothing();
  animate(true);
  construct();
  runToEnd();
  f->schedule.Timer1.setEnabled(true);  // a late timer message
  f->schedule.Timer1.fire();
  EXPECT_FALSE(f->schedule.Timer1.enabled());
  EXPECT_EQ(series(0).count(), 3u);
  EXPECT_EQ(series(1).count(), 0u);
  EXPECT_TRUE(errors().empty());
}

// Two curves and a pending Redo remain after the Undo, so Clear has to empty the chart and
// withdraw the Redo as well.
TEST_F(ScheduleRun, ClearRemovesEveryCurveAndRecord) {
  load({{"U", counting(5)}});
  noSmoothing();
  for (int k = 0; k < 3; ++k) construct();
  f->UndoAction.userExecute();
  ASSERT_TRUE(f->RedoAction.enabled());
  f->ClearAction.userExecute();
  EXPECT_EQ(st().SeriesOnSchedule, 0);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(series(k).count(), 0u);
    EXPECT_EQ(series(k).title(), " ");
  }
  EXPECT_TRUE(st().ScheduleHistory.empty());
  EXPECT_EQ(f->schedule.Label4.caption(), "");
  EXPECT_EQ(f->schedule.Label5.caption(), "");
  EXPECT_TRUE(f->schedule.consGraph.enabled());
  for (model::Action* a : {&f->ClearAction, &f->SaveProjectAction, &f->UndoAction, &f->RedoAction})
    EXPECT_FALSE(a->enabled()) << a->name();
}

}  // namespace
}  // namespace kaldren

namespace kaldren {
namespace {

// The longest curves the 16-bit counts allow, drawn at once and tick by tick.
struct Longest {
  const char* name;
  int samples;
  bool spline;
  // A spline has 50 points per interval: 1311 samples give 1310 * 50 = 65500, while 1312 would
  // give 65550, above the 16-bit limit of 65535.
  size_t points;
  // A raw curve ends at 1. The spline's last point, index 65499, lies at 65499 / 65500, one step
  // short of it.
  double lastX;
};

class ScheduleLongest : public LoadedWindow,
                        public ::testing::WithParamInterface<std::tuple<Longest, bool>> {};

// Both ways of drawing must leave the same chart, so one set of checks serves them.
TEST_P(ScheduleLongest, DrawsEveryPointAndEndsTheRun) {
  const auto& [c, animated] = GetParam();
  load({{"U", counting(c.samples)}});
  if (c.spline)
    splineSmoothing();
  else
    noSmoothing();
  animate(animated);
  construct();
  // The animated raw curve takes 65535 ticks, one a point, and the animated spline 1310; 70000 is
  // above both.
  runToEnd(70000);
  ASSERT_TRUE(errors().empty()) << errors().front();
  EXPECT_FALSE(f->schedule.scheduleRunning());
  EXPECT_EQ(st().SeriesOnSchedule, 1);
  ASSERT_EQ(series(0).count(), c.points);
  EXPECT_DOUBLE_EQ(series(0).xs().front(), 0.0);
  EXPECT_DOUBLE_EQ(series(0).xs().back(), c.lastX);
  EXPECT_DOUBLE_EQ(series(0).ys().back(), 1.0);  // the largest sample, last
}

// Combine pairs both curves with false and true, which gives four tests, such as Raw65535_AtOnce
// and Spline1311_Animated.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScheduleLongest,
    ::testing::Combine(::testing::Values(Longest{"Raw65535", 65535, false, 65535, 1.0},
                                         Longest{"Spline1311", 1311, true, 65500, 65499.0 / 65500}),
                       ::testing::Bool()),
    [](const auto& i) {
      return std::string(std::get<0>(i.param).name) +
             (std::get<1>(i.param) ? "_Animated" : "_AtOnce");
    });

}  // namespace
}  // namespace kaldren
