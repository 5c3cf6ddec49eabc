// The "5 Schedules" page stepped by hand: Construct, the ticks of both timers, Stop,
// Abort, the information messages, bad columns, and runs beside the other pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "numeric/lsm.h"
#include "numeric/spline.h"
#include "pages/run_captions.h"
#include "pages/schedule_fixture.h"

namespace kaldren {
namespace {

using testing::Column;
using testing::counting;

class FiveSchedules : public testing::LoadedWindow {
 protected:
  FiveSchedulesPage& page() { return f->fiveSchedules; }
  // Picker k (0 .. 4) on column `column`, or on the empty item for -1.
  void pick(int k, int column) { page().pickers()[k]->setItemIndex(column + 1); }
  void pickOnly(int k, int column) {
    for (int j = 0; j < kFiveCharts; ++j) pick(j, -1);
    pick(k, column);
  }
  void construct5() { page().Button9.click(); }
  model::Timer& timer() { return page().runTimer(); }
  // Fires the run's timer to its end; the time display after each tick.
  std::vector<std::string> runToEnd5(int limit = 100000) {
    std::vector<std::string> times;
    while (timer().enabled() && static_cast<int>(times.size()) < limit) {
      timer().fire();
      times.push_back(page().Label20.caption());
    }
    return times;
  }
  size_t points(int k) { return page().drawnSeries(k).count(); }
  std::vector<std::string> seconds(std::initializer_list<int> s) {
    std::vector<std::string> out;
    for (int v : s) out.push_back(durationText(v));
    return out;
  }

  // What an idle page offers: Construct, the pickers, the choices and the language,
  // no pause or Abort, no timer.
  void expectIdle() {
    EXPECT_TRUE(page().Button9.enabled());
    EXPECT_FALSE(page().Button10.enabled());
    EXPECT_FALSE(page().Button11.enabled());
    for (model::ComboBox* c : page().pickers()) EXPECT_TRUE(c->enabled()) << c->name();
    for (model::RadioButton* r :
         {&page().RadioButton8, &page().RadioButton9, &page().RadioButton10})
      EXPECT_TRUE(r->enabled()) << r->name();
    EXPECT_TRUE(f->Form4->GroupBox3.enabled());
    EXPECT_FALSE(page().Timer4.enabled());
    EXPECT_FALSE(page().Timer5.enabled());
    EXPECT_FALSE(page().running());
    EXPECT_FALSE(f->runs().running());
    EXPECT_TRUE(f->schedule.consGraph.enabled());
    EXPECT_TRUE(f->phase.Button5.enabled());
    EXPECT_TRUE(f->pseudoPhase.Button6.enabled());
    EXPECT_TRUE(f->OpenAction.enabled());
  }
};

TEST_F(FiveSchedules, TenNumbersRawTakeTenTicksOfHalfSeconds) {
  load({{"U", counting(10)}});
  page().RadioButton8.click();
  pickOnly(0, 0);
  construct5();
  ASSERT_TRUE(page().Timer4.enabled());
  EXPECT_FALSE(page().Timer5.enabled());
  EXPECT_EQ(page().Timer4.interval(), 50);
  EXPECT_EQ(page().ProgressBar4.max(), 10);
  EXPECT_EQ(page().Chart4.bottomAxis().max, 9);
  EXPECT_TRUE(page().Chart4.bottomAxis().grid);
  EXPECT_FALSE(page().Chart5.bottomAxis().grid);  // no Construct drew there yet

  EXPECT_EQ(runToEnd5(), seconds({0, 0, 1, 1, 2, 2, 3, 3, 4, 4}));
  ASSERT_EQ(points(0), 10u);
  // Mapped by minimum and maximum: 1 at -1, 10 at 1, evenly between.
  const auto& ys = page().drawnSeries(0).ys();
  for (int k = 0; k < 10; ++k) EXPECT_NEAR(ys[k], -1 + 2.0 * k / 9, 1e-12) << k;
  EXPECT_EQ(page().drawnSeries(0).xs().back(), 9);
  EXPECT_EQ(page().ProgressBar4.position(), 0);
  EXPECT_EQ(page().Label20.caption(), "T= 4 s.");  // the last time stays
  for (int k = 1; k < kFiveCharts; ++k) EXPECT_EQ(points(k), 0u) << k;
  expectIdle();
  EXPECT_TRUE(errors().empty());
}

// Every spline value is drawn: the run does not stop one interval short.
TEST_F(FiveSchedules, TenNumbersSplineDrawAll450ValuesInNineTicks) {
  load({{"U", {"3", "1", "4", "1", "5", "9", "2", "6", "5", "3"}}});
  page().RadioButton10.click();
  pickOnly(0, 0);
  construct5();
  ASSERT_TRUE(page().Timer5.enabled());
  EXPECT_EQ(&page().runTimer(), &page().Timer5);
  EXPECT_EQ(page().Chart4.bottomAxis().max, 450);
  EXPECT_EQ(page().ProgressBar4.max(), 10);
  std::vector<int> progress;
  std::vector<std::string> times;
  while (page().Timer5.enabled()) {
    page().Timer5.fire();
    times.push_back(page().Label20.caption());
    progress.push_back(page().ProgressBar4.position());
  }
  EXPECT_EQ(times, seconds({0, 0, 1, 1, 2, 2, 3, 3, 4}));
  // Each tick shows the interval it draws; the end puts the bar back to 0.
  EXPECT_EQ(progress, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 0}));
  ASSERT_EQ(points(0), 450u);
  const auto& ys = page().drawnSeries(0).ys();
  const double lo = *std::min_element(ys.begin(), ys.end());
  const double hi = *std::max_element(ys.begin(), ys.end());
  EXPECT_DOUBLE_EQ(lo, -1);
  EXPECT_DOUBLE_EQ(hi, 1);
  EXPECT_EQ(page().drawIndex(), 450);
  expectIdle();
}

TEST_F(FiveSchedules, OnlyTheChosenChartDrawsFromItsColumn) {
  load({{"A", counting(6)}, {"B", {"2", "4", "3", "8", "1", "5"}}});
  page().RadioButton8.click();
  pickOnly(2, 1);  // ComboBox7 on item 2
  construct5();
  runToEnd5();
  for (int k = 0; k < kFiveCharts; ++k) {
    EXPECT_EQ(points(k), k == 2 ? 6u : 0u) << k;
    EXPECT_EQ(page().titleLabels()[k]->caption(), k == 2 ? "B" : "") << k;
    EXPECT_EQ(page().maximumLabels()[k]->caption(), k == 2 ? "8" : "") << k;
  }
  // 1 is the minimum, 8 the maximum: 2 lies at -1 + 2/7.
  EXPECT_NEAR(page().drawnSeries(2).ys()[0], -1 + 2.0 / 7, 1e-12);
  EXPECT_EQ(page().drawnSeries(2).ys()[3], 1);
  EXPECT_EQ(page().drawnSeries(2).ys()[4], -1);
}

// Each chart draws its own column to its end; the run, the progress and the time go on
// until the longest is drawn.
TEST_F(FiveSchedules, ColumnsOfDifferentLengthsEachEndAtTheirOwnEnd) {
  const std::vector<int> lengths{4, 12, 7, 2, 9};
  const char* titles[] = {"A", "B", "C", "D", "E"};
  std::vector<Column> columns;
  for (size_t k = 0; k < lengths.size(); ++k)
    columns.push_back({titles[k], counting(lengths[k], 10 * static_cast<int>(k))});
  load(columns);
  struct Case {
    const char* name;
    model::RadioButton* choice;
    int ticks;
    int scale;  // values per number
  };
  const Case cases[] = {
      {"No", &page().RadioButton8, 12, 1},
      {"Spline", &page().RadioButton10, 11, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.choice->click();
    for (int k = 0; k < kFiveCharts; ++k) pick(k, k);
    if (c.scale == 50) pick(3, -1);  // a spline needs three numbers
    construct5();
    ASSERT_TRUE(errors().empty()) << errors().front();
    EXPECT_EQ(page().ProgressBar4.max(), 12);
    EXPECT_EQ(static_cast<int>(runToEnd5().size()), c.ticks);
    for (int k = 0; k < kFiveCharts; ++k) {
      if (c.scale == 50 && k == 3) {
        EXPECT_EQ(points(k), 0u);
        continue;
      }
      const int values = c.scale == 1 ? lengths[k] : 50 * (lengths[k] - 1);
      EXPECT_EQ(static_cast<int>(points(k)), values) << k;
      EXPECT_EQ(page().charts()[k]->bottomAxis().max, c.scale == 1 ? values - 1 : values) << k;
      // The last point drawn is the column's last value: its maximum.
      EXPECT_DOUBLE_EQ(page().drawnSeries(k).ys().back(), 1) << k;
    }
    expectIdle();
  }
}

// Any picker index below 1 means no column: with none chosen Construct empties the page
// and leaves it idle, also after a failed open left the pickers without a selection.
TEST_F(FiveSchedules, NoColumnChosenLeavesThePageIdleAndEmpty) {
  load({{"U", counting(5)}});
  page().RadioButton8.click();
  pickOnly(1, 0);
  construct5();
  runToEnd5();
  ASSERT_EQ(points(1), 5u);
  for (int none : {0, -1}) {
    SCOPED_TRACE(none);
    for (model::ComboBox* c : page().pickers()) c->setItemIndex(none);
    construct5();
    for (int k = 0; k < kFiveCharts; ++k) {
      EXPECT_EQ(points(k), 0u) << k;
      EXPECT_EQ(page().titleLabels()[k]->caption(), "");
      EXPECT_EQ(page().maximumLabels()[k]->caption(), "");
    }
    expectIdle();
  }
  EXPECT_TRUE(errors().empty());
}

TEST_F(FiveSchedules, InformationMessageOfEachChart) {
  load({{"U", counting(4)}, {"Temp", {"12", "20.5", "-3", "7"}}});
  // Before any Construct the labels are empty.
  page().Label25.click();
  EXPECT_EQ(h.messages.infos, std::vector<std::string>{"\n\r max = "});
  h.messages.clear();

  page().RadioButton9.click();
  page().UpDown4.userSetPosition(2);
  pickOnly(1, 1);  // ComboBox6 on Temp
  construct5();
  runToEnd5();
  // With LSM the maximum is still the largest raw number.
  EXPECT_EQ(page().Label25.caption(), "20.5");
  page().Label24.click();
  page().Label25.click();
  const std::string temp = "Temp\n\rTemp max = 20.5";
  EXPECT_EQ(h.messages.infos, (std::vector<std::string>{temp, temp}));
  h.messages.clear();
  page().Label6.click();  // chart 1 is empty
  EXPECT_EQ(h.messages.infos, std::vector<std::string>{"\n\r max = "});
}

TEST_F(FiveSchedules, StopPausesAndResumesWithTheNextPoint) {
  load({{"U", counting(20)}});
  page().RadioButton8.click();
  pickOnly(0, 0);
  for (const char* lang : {"Stop", "Пауза"}) {
    SCOPED_TRACE(lang);
    page().Button10.setCaption(lang);
    const std::string paused = toggledPauseCaption(lang);
    construct5();
    for (int k = 0; k < 3; ++k) page().Timer4.fire();
    page().Button10.click();
    EXPECT_EQ(page().Button10.caption(), paused);
    EXPECT_FALSE(page().Timer4.enabled());
    EXPECT_TRUE(page().Button11.enabled());
    EXPECT_FALSE(page().Button9.enabled());
    page().Button10.click();
    EXPECT_EQ(page().Button10.caption(), lang);
    EXPECT_TRUE(page().Timer4.enabled());
    page().Timer4.fire();
    ASSERT_EQ(points(0), 4u);
    EXPECT_EQ(page().drawnSeries(0).xs().back(), 3);
    runToEnd5();
    EXPECT_EQ(points(0), 20u);
  }
}

TEST_F(FiveSchedules, AbortWhilePausedEmptiesThePage) {
  load({{"U", counting(20)}, {"I", counting(20)}});
  struct Case {
    model::RadioButton* choice;
    const char* caption;
    const char* after;
  };
  const Case cases[] = {{&page().RadioButton8, "Stop", "Stop"},
                        {&page().RadioButton10, "Пауза", "Пауза"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    c.choice->click();
    page().Button10.setCaption(c.caption);
    pick(0, 0);
    pick(4, 1);
    construct5();
    timer().fire();
    timer().fire();
    page().Button10.click();  // paused
    page().Button11.click();
    EXPECT_EQ(page().Button10.caption(), c.after);
    for (int k = 0; k < kFiveCharts; ++k) EXPECT_EQ(points(k), 0u);
    for (model::Label* l : page().titleLabels()) EXPECT_EQ(l->caption(), "");
    EXPECT_EQ(page().Label20.caption(), "T= 0 s.");
    EXPECT_EQ(page().ProgressBar4.position(), 0);
    expectIdle();
    page().Timer4.fire();  // a late tick draws nothing
    page().Timer5.fire();
    EXPECT_EQ(points(0), 0u);
  }
}

// A column that cannot be drawn says why, draws nothing and leaves the page idle with
// the controls it switched off back on.
TEST_F(FiveSchedules, BadColumnsGiveTheirMessageAndLeaveThePageIdle) {
  struct Case {
    const char* name;
    std::vector<std::string> cells;
    int choice;  // 8 No, 9 LSM, 10 Spline
    int degree;
    std::string message;
  };
  const Case cases[] = {
      {"no number", {"", " "}, 8, 7, "There is no number in column!"},
      {"text cell",
       {"1", "x", "3"},
       8,
       7,
       "Column \"Bad\", row 2: 'x' is not a valid floating point value"},
      {"one number raw", {"5"}, 8, 7, "Column Bad has 1 number: a curve needs at least 2."},
      {"one number lsm", {"5"}, 9, 1, "Column Bad has 1 number: a curve needs at least 2."},
      {"two numbers spline", {"5", "6"}, 10, 7, splineTooFewMessage("Bad", 2)},
      {"too many for a spline", counting(1312), 10, 7, splineTooManyMessage("Bad", 1312)},
      {"degree too high", {"1", "2", "3"}, 9, 7, lsmTooFewMessage("Bad", 3, 7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.messages.clear();
    loadText("Bad", c.cells);
    model::RadioButton* choices[] = {&page().RadioButton8, &page().RadioButton9,
                                     &page().RadioButton10};
    choices[c.choice - 8]->click();
    page().UpDown4.userSetPosition(c.degree);
    pickOnly(3, 0);
    f->ClearAction.setEnabled(true);  // as after a schedule curve
    construct5();
    const std::vector<std::string>& shown = errors();
    EXPECT_EQ(shown, std::vector<std::string>{c.message});
    for (int k = 0; k < kFiveCharts; ++k) EXPECT_EQ(points(k), 0u) << k;
    expectIdle();
    EXPECT_TRUE(f->ClearAction.enabled());  // given back as it was
  }
}

TEST_F(FiveSchedules, ValuesNearTheTopOfTheDoubleRangeStayInTheChart) {
  load({{"U", {"1.7e308", "-1.7e308", "0", "1e308"}}});
  page().RadioButton8.click();
  pickOnly(0, 0);
  construct5();
  runToEnd5();
  ASSERT_EQ(points(0), 4u);
  const std::vector<double> want{1, -1, 0, 1e308 / 1.7e308};
  for (int k = 0; k < 4; ++k) {
    const double y = page().drawnSeries(0).ys()[k];
    EXPECT_TRUE(std::isfinite(y)) << k;
    EXPECT_NEAR(y, want[k], 1e-12) << k;
  }
  EXPECT_EQ(page().Label7.caption(), "1.7E308");
}

// While the page runs nothing else may start a run or replace its data, nor change the
// Schedule chart; its end gives each command back its state.
TEST_F(FiveSchedules, ARunHoldsTheOtherPagesAndTheDataCommands) {
  load({{"U", counting(10)}});
  noSmoothing();
  construct();  // a schedule curve: Clear and Undo on
  ASSERT_TRUE(f->ClearAction.enabled());
  ASSERT_TRUE(f->UndoAction.enabled());
  page().RadioButton8.click();
  pickOnly(0, 0);
  construct5();
  for (model::Control* c : {static_cast<model::Control*>(&f->schedule.consGraph),
                            static_cast<model::Control*>(&f->phase.Button5),
                            static_cast<model::Control*>(&f->pseudoPhase.Button6),
                            static_cast<model::Control*>(&page().Button9)})
    EXPECT_FALSE(c->enabled()) << c->name();
  for (model::Action* a :
       {&f->OpenAction, &f->OpenProjectAction, &f->ClearAction, &f->UndoAction, &f->RedoAction})
    EXPECT_FALSE(a->enabled()) << a->name();
  EXPECT_FALSE(f->Form4->GroupBox3.enabled());
  // A Construct that comes anyway (a replay) starts nothing.
  construct();
  EXPECT_EQ(st().SeriesOnSchedule, 1);
  page().Timer4.fire();
  runToEnd5();
  expectIdle();
  EXPECT_TRUE(f->ClearAction.enabled());
  EXPECT_TRUE(f->UndoAction.enabled());
  EXPECT_FALSE(f->RedoAction.enabled());
}

// The other way round: while the Schedule page animates, this page starts nothing, and
// the run's end offers its Construct again.
TEST_F(FiveSchedules, AnotherPagesRunHoldsThisPage) {
  load({{"U", counting(10)}});
  page().RadioButton8.click();
  pickOnly(0, 0);
  construct5();
  runToEnd5();
  ASSERT_EQ(points(0), 10u);
  noSmoothing();
  animate(true);
  construct();
  ASSERT_TRUE(f->schedule.Timer1.enabled());
  EXPECT_FALSE(page().Button9.enabled());
  page().Button9Click();  // as a replay would call it
  EXPECT_FALSE(page().Timer4.enabled());
  EXPECT_EQ(points(0), 10u);  // nothing emptied either
  EXPECT_EQ(page().Label6.caption(), "U");
  EXPECT_EQ(f->runs().runner(), &f->schedule);
  runToEnd();
  EXPECT_TRUE(page().Button9.enabled());
  EXPECT_FALSE(f->runs().running());
}

TEST_F(FiveSchedules, SmoothingChoiceAndRate) {
  struct Case {
    model::RadioButton* choice;
    bool degree;
    model::Color colour;
  };
  const Case cases[] = {{&page().RadioButton8, false, model::colors::Gray},
                        {&page().RadioButton9, true, model::colors::Black},
                        {&page().RadioButton10, false, model::colors::Gray}};
  for (const Case& c : cases) {
    c.choice->click();
    EXPECT_EQ(page().UpDown4.enabled(), c.degree) << c.choice->name();
    EXPECT_EQ(page().Label17.fontColor(), c.colour) << c.choice->name();
    EXPECT_EQ(page().Label19.fontColor(), c.colour) << c.choice->name();
  }
  page().RadioButton9.click();
  page().UpDown4.userSetPosition(4);
  EXPECT_EQ(page().Label19.caption(), "4");

  load({{"U", counting(10)}});
  page().RadioButton8.click();
  pickOnly(0, 0);
  construct5();
  page().TrackBar4.userSetPosition(7);
  EXPECT_EQ(page().Label21.caption(), "7 ms/p");
  EXPECT_EQ(page().Timer4.interval(), 7);
  EXPECT_EQ(page().Timer5.interval(), 7);
  EXPECT_TRUE(page().TrackBar4.enabled());
  page().Timer4.fire();
  EXPECT_EQ(page().Timer4.interval(), 7);
}

TEST_F(FiveSchedules, OptionsMoveTheChartsAndHideTheTime) {
  for (int left : {139, 204}) {
    page().setChartsLeft(left);
    EXPECT_EQ(st().FiveChartsLeft, left);
    for (model::Chart* c : page().charts()) {
      EXPECT_EQ(c->left(), left) << c->name();
      EXPECT_EQ(c->width(), page().TabSheet5.width() - left) << c->name();
    }
  }
  page().setTimeLabelVisible(false);
  EXPECT_FALSE(page().Label20.visible());
  page().setTimeLabelVisible(true);
  EXPECT_TRUE(page().Label20.visible());
  page().setLineWidth(2);
  for (int k = 0; k < kFiveCharts; ++k) EXPECT_EQ(page().drawnSeries(k).penWidth(), 2);
}

TEST_F(FiveSchedules, TheChartsLook) {
  const model::Color colours[] = {model::colors::Red, model::colors::Orange, model::colors::Green,
                                  model::colors::Black, model::colors::Blue};
  const char* names[] = {"LineSeries2", "LineSeries9", "LineSeries16", "LineSeries23",
                         "LineSeries30"};
  for (int k = 0; k < kFiveCharts; ++k) {
    const model::Chart& c = *page().charts()[k];
    EXPECT_EQ(page().drawnSeries(k).color(), colours[k]) << k;
    EXPECT_EQ(page().drawnSeries(k).name(), names[k]) << k;
    EXPECT_EQ(c.leftAxis().min, -1.02);
    EXPECT_EQ(c.leftAxis().max, 1.02);
    EXPECT_TRUE(c.leftAxis().grid);
    EXPECT_TRUE(c.leftAxis().gridDashed);
    EXPECT_EQ(c.leftAxis().gridColor, model::colors::GridGray);
    EXPECT_FALSE(c.bottomAxis().grid);
    // Zoomed and panned together, along the time axis (the link's own tests).
    EXPECT_TRUE(c.allowZoom());
    EXPECT_TRUE(c.allowPan());
    EXPECT_TRUE(page().stack.contains(c));
    EXPECT_FALSE(c.legendVisible());
  }
  EXPECT_EQ(page().Label20.fontPixels(), 19);
  // An eight-digit time shrinks the font rather than run into the charts.
  EXPECT_EQ(page().Label20.textFit(), model::TextFit::Shrink);
}

}  // namespace
}  // namespace kaldren
