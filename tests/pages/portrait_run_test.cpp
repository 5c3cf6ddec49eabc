// The portrait pages' runs, stepped tick by tick: progress positions, Stop and resume,
// Abort while paused in both languages, the companion chart shown or hidden during a
// run, the rate, and the controls a run holds off and gives back.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "pages/portrait_fixture.h"

namespace kaldren {
namespace {

using testing::Column;
using testing::counting;
using testing::Points;
using testing::pointsOf;
using testing::Portrait;
using testing::PortraitPages;
using testing::portraits;
using Controls = std::initializer_list<model::Control*>;

// A wave: a portrait that turns, so the points are not on a line.
std::vector<std::string> wave(int n) {
  std::vector<std::string> out;
  for (int k = 0; k < n; ++k) out.push_back(std::to_string((k * 37) % 11 - 5 + k / 3));
  return out;
}

using PortraitRun = PortraitPages;

// After the k-th tick of an LSM run the phase progress stands at k - 1 (the last point
// drawn); a spline run draws 50 points a tick and stands at 50 k - 1. The pseudo-phase
// progress counts the ticks of its maximum, the numbers of the column.
TEST_F(PortraitRun, ProgressPositionsOfLsmAndSplineRuns) {
  load({{"T", wave(6)}});
  struct Case {
    bool spline;
    int ticks, max;
    int perTick;
  };
  const Case cases[] = {{false, 6, 6, 1}, {true, 5, 250, 50}};
  for (const Portrait& p : portraits(*f)) {
    for (const Case& c : cases) {
      SCOPED_TRACE(p.name + (c.spline ? " spline" : " lsm"));
      p.pick(0);
      (c.spline ? p.spline : p.lsm)->click();
      if (!c.spline) p.degree->userSetPosition(2);
      p.animate->setChecked(true);
      p.construct->click();
      ASSERT_TRUE(errors().empty()) << errors().front();
      ASSERT_TRUE(p.timer->enabled());
      const bool phase = p.page == &f->phase;
      EXPECT_EQ(p.progress->max(), phase ? c.max : 6);
      for (int k = 1; k <= c.ticks; ++k) {
        ASSERT_TRUE(p.timer->enabled()) << "tick " << k;
        p.timer->fire();
        EXPECT_EQ(p.portrait->count(), static_cast<size_t>(k * c.perTick));
        if (k < c.ticks) {
          EXPECT_EQ(p.progress->position(), phase ? k * c.perTick - 1 : k);
        }
      }
      EXPECT_FALSE(p.timer->enabled());
      EXPECT_EQ(p.progress->position(), 0);
      EXPECT_FALSE(p.page->running());
      // The run's picture is the one an immediate construction draws.
      const Points animated = pointsOf(*p.portrait);
      p.animate->setChecked(false);
      p.construct->click();
      EXPECT_EQ(pointsOf(*p.portrait), animated);
    }
  }
}

TEST_F(PortraitRun, StopTwiceResumesWithTheNextUndrawnPoint) {
  load({{"T", wave(12)}});
  for (const Portrait& p : portraits(*f)) {
    SCOPED_TRACE(p.name);
    p.pick(0);
    p.construct->click();
    const Points whole = pointsOf(*p.portrait);
    p.animate->setChecked(true);
    p.construct->click();
    for (int k = 0; k < 3; ++k) p.timer->fire();
    p.stop->click();
    EXPECT_FALSE(p.timer->enabled());
    EXPECT_TRUE(p.page->paused());
    EXPECT_EQ(p.stop->caption(), "Start");
    EXPECT_TRUE(p.stop->enabled());
    EXPECT_TRUE(p.abort->enabled());
    EXPECT_FALSE(p.construct->enabled());
    p.stop->click();
    EXPECT_TRUE(p.timer->enabled());
    EXPECT_EQ(p.stop->caption(), "Stop");
    p.timer->fire();
    EXPECT_EQ(p.portrait->count(), 4u);
    p.fireToEnd();
    EXPECT_EQ(pointsOf(*p.portrait), whole);  // none drawn twice, none skipped
  }
}

TEST_F(PortraitRun, AbortWhilePausedEmptiesThePageInBothLanguages) {
  load({{"T", wave(12)}});
  struct Case {
    const char* running;
    const char* paused;
  };
  const Case cases[] = {{"Stop", "Start"}, {"Пауза", "Возобн."}};
  for (const Portrait& p : portraits(*f)) {
    p.page->showLowerChart(true);
    for (const Case& c : cases) {
      SCOPED_TRACE(p.name + " " + c.running);
      p.page->setCaptions(std::vector<std::string>{"", "", "", "", "", "", "", c.running});
      p.pick(0);
      p.animate->setChecked(true);
      p.construct->click();
      p.timer->fire();
      p.timer->fire();
      ASSERT_EQ(p.red->count(), 2u);
      p.stop->click();
      EXPECT_EQ(p.stop->caption(), c.paused);
      EXPECT_TRUE(p.built(st()));
      p.abort->click();
      EXPECT_EQ(p.stop->caption(), c.running);
      EXPECT_EQ(p.portrait->count(), 0u);
      EXPECT_EQ(p.portrait->title(), " ");
      EXPECT_EQ(p.red->count(), 0u);
      EXPECT_EQ(p.blue->count(), 0u);
      for (model::Label* l : {p.yCaption, p.xCaption, p.redCaption, p.blueCaption})
        EXPECT_EQ(l->caption(), "") << l->name();
      // The record follows the portrait: nothing to save any more.
      EXPECT_FALSE(p.built(st()));
      EXPECT_TRUE(p.page->record().empty());
      EXPECT_FALSE(p.timer->enabled());
      EXPECT_FALSE(p.stop->enabled());
      EXPECT_FALSE(p.abort->enabled());
      EXPECT_EQ(p.progress->position(), 0);
      for (model::Control* ctl : Controls{p.construct, p.lsm, p.spline, p.degree, p.animate,
                                          &f->schedule.consGraph, &f->Form4->GroupBox3})
        EXPECT_TRUE(ctl->enabled()) << ctl->name();
    }
  }
}

TEST_F(PortraitRun, CompanionCurvesFollowTheChartShownDuringARun) {
  load({{"T", wave(10)}});
  for (const Portrait& p : portraits(*f)) {
    SCOPED_TRACE(p.name);
    p.page->showLowerChart(false);
    p.pick(0);
    p.animate->setChecked(true);
    p.construct->click();
    for (int k = 0; k < 4; ++k) p.timer->fire();
    EXPECT_EQ(p.red->count(), 0u);  // hidden: no points
    EXPECT_EQ(p.blue->count(), 0u);
    p.page->showLowerChart(true);
    p.timer->fire();
    p.timer->fire();
    // From the current point on, with x counting from 0.
    ASSERT_EQ(p.red->count(), 2u);
    ASSERT_EQ(p.blue->count(), 2u);
    EXPECT_EQ(p.red->xs(), (std::vector<double>{0, 1}));
    EXPECT_EQ(p.blue->xs(), (std::vector<double>{0, 1}));
    p.fireToEnd();
    EXPECT_EQ(p.red->count(), 6u);
    EXPECT_EQ(p.portrait->count(), 10u);
    for (double y : p.red->ys()) {
      EXPECT_GE(y, -1.0);
      EXPECT_LE(y, 1.0);
    }
    p.page->showLowerChart(false);
  }
}

// The rate label follows the bar at once; the timer takes the rate at its next tick.
TEST_F(PortraitRun, RateChangesTakeEffectAtTheNextTick) {
  load({{"T", wave(10)}});
  for (const Portrait& p : portraits(*f)) {
    SCOPED_TRACE(p.name);
    p.pick(0);
    p.animate->setChecked(true);
    p.construct->click();
    EXPECT_EQ(p.timer->interval(), 50);
    model::TrackBar& bar = p.page == &f->phase ? f->phase.TrackBar2 : f->pseudoPhase.TrackBar3;
    model::Label& rate = p.page == &f->phase ? f->phase.Label14 : f->pseudoPhase.Label16;
    bar.userSetPosition(1);
    EXPECT_EQ(rate.caption(), "1 ms/p");
    p.timer->fire();
    EXPECT_EQ(p.timer->interval(), 1);
    bar.userSetPosition(100);
    EXPECT_EQ(rate.caption(), "100 ms/p");
    p.timer->fire();
    EXPECT_EQ(p.timer->interval(), 100);
    p.abort->click();
    bar.userSetPosition(50);
  }
}

// After an LSM run the degree is on. After a spline run the phase page turns it on all the
// same (the run's end enables it whatever the choice), the pseudo-phase page leaves it off.
TEST_F(PortraitRun, TheDegreeFollowsTheChoiceAfterARun) {
  load({{"T", wave(5)}});
  for (const Portrait& p : portraits(*f)) {
    for (bool spline : {true, false}) {
      SCOPED_TRACE(p.name + (spline ? " spline" : " lsm"));
      p.pick(0);
      (spline ? p.spline : p.lsm)->click();
      p.degree->userSetPosition(2);
      p.animate->setChecked(true);
      p.construct->click();
      EXPECT_FALSE(p.degree->enabled());
      EXPECT_FALSE(p.lsm->enabled());
      EXPECT_FALSE(p.animate->enabled());
      p.fireToEnd();
      EXPECT_EQ(p.degree->enabled(), !spline || p.page == &f->phase);
      EXPECT_TRUE(p.lsm->enabled());
      EXPECT_TRUE(p.spline->enabled());
      EXPECT_TRUE(p.animate->enabled());
    }
  }
}

// A run holds off every Construct, the data commands and the schedule's Clear, Undo and
// Redo; its end gives each back as it was.
TEST_F(PortraitRun, ARunHoldsOffWhatWouldDisturbIt) {
  load({{"T", wave(8)}});
  noSmoothing();
  construct();  // a schedule curve: Clear and Undo on
  ASSERT_TRUE(f->ClearAction.enabled());
  ASSERT_TRUE(f->UndoAction.enabled());
  for (const Portrait& p : portraits(*f)) {
    for (bool abort : {false, true}) {
      SCOPED_TRACE(p.name + (abort ? " aborted" : " ended"));
      const testing::PageControls before = testing::pageControls(*f);
      p.pick(0);
      p.animate->setChecked(true);
      p.construct->click();
      for (model::Control* c :
           Controls{&f->schedule.consGraph, &f->phase.Button5, &f->pseudoPhase.Button6,
                    &f->fiveSchedules.Button9, &f->Form4->GroupBox3})
        EXPECT_FALSE(c->enabled()) << c->name();
      for (model::Action* a :
           {&f->OpenAction, &f->OpenProjectAction, &f->ClearAction, &f->UndoAction, &f->RedoAction})
        EXPECT_FALSE(a->enabled()) << a->name();
      p.timer->fire();
      if (abort)
        p.abort->click();
      else
        p.fireToEnd();
      // Idle again: the controls as before the run, the animate box included.
      EXPECT_EQ(testing::pageControls(*f), before);
    }
  }
}

// A tick that comes after its run (a timer event already queued) draws nothing.
TEST_F(PortraitRun, ALateTickDrawsNothing) {
  load({{"T", wave(4)}});
  for (const Portrait& p : portraits(*f)) {
    SCOPED_TRACE(p.name);
    p.pick(0);
    p.degree->userSetPosition(2);
    p.animate->setChecked(true);
    p.construct->click();
    p.fireToEnd();
    const size_t n = p.portrait->count();
    p.timer->setEnabled(true);
    p.timer->fire();
    EXPECT_EQ(p.portrait->count(), n);
    EXPECT_FALSE(p.timer->enabled());
    EXPECT_TRUE(errors().empty());
  }
}

}  // namespace
}  // namespace kaldren
