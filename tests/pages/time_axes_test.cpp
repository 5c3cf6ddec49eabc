// Curves on the table's own times: each schedule curve over its own time span, the time
// axis under them, the cursors reading each curve's time, the running time of a run, the
// value axis on the right and the statistics between the cursors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/curve_time.h"
#include "numeric/spline.h"
#include "pages/time_axis.h"
#include "pages/timed_window.h"

namespace kaldren {
namespace {

using testing::counting;
using testing::evenTimes;

std::vector<std::string> linesOf(const model::CursorReadout& r) {
  std::vector<std::string> out;
  std::istringstream in(r.text());
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class TimedSchedule : public testing::TimedWindow {
 protected:
  model::Chart& chart() { return f->schedule.Chart1; }
  const model::CursorReadout& readout() { return f->schedule.cursors().readout(chart()); }
  void pick(int column) { f->schedule.ComboBox1.setItemIndex(column); }
};

// Three columns of different lengths at 1 s a row: each curve ends at its own last time,
// a spline's points lie between their samples, and the bottom axis spans them all with
// time labels while the centre line and the -1 .. 1 scale stay.
TEST_F(TimedSchedule, EachCurveSpansItsOwnTime) {
  load({{"Long", counting(9)}, {"Short", counting(4, 10)}, {"Mid", counting(6, 3)}});
  timed().times = {{0, evenTimes(9, 1)}, {1, evenTimes(4, 1)}, {2, evenTimes(6, 1)}};
  noSmoothing();
  construct();
  pick(1);
  construct();
  pick(2);
  splineSmoothing();
  construct();
  EXPECT_EQ(series(0).xs(), evenTimes(9, 1));
  EXPECT_EQ(series(1).xs(), evenTimes(4, 1));
  const std::vector<double> splineXs = series(2).xs();
  ASSERT_EQ(splineXs.size(), 250u);
  EXPECT_DOUBLE_EQ(splineXs[0], 0.02);
  EXPECT_DOUBLE_EQ(splineXs[49], 1);
  EXPECT_DOUBLE_EQ(splineXs[75], 1.52);
  EXPECT_DOUBLE_EQ(splineXs.back(), 5);

  const model::Axis& bottom = chart().bottomAxis();
  EXPECT_EQ(bottom.min, 0);
  EXPECT_EQ(bottom.max, 8);
  EXPECT_TRUE(bottom.labels);
  EXPECT_EQ(bottom.positionPercent, 50);
  ASSERT_TRUE(bottom.labelText);
  EXPECT_EQ(bottom.labelText(4, 8), timeLabel(4, 8, ClockTime{}, '.'));
  // Seconds from row 1: the ticks count from it.
  EXPECT_TRUE(bottom.timeSteps);
  EXPECT_EQ(bottom.timeOrigin, 0);
  // Zoomed to a tenth of a second, the labels tell the finer steps.
  EXPECT_EQ(bottom.labelText(4.05, 0.1), timeLabel(4.05, 0.1, ClockTime{}, '.'));
  EXPECT_NE(bottom.labelText(4.05, 0.1), bottom.labelText(4.05, 8));
  EXPECT_EQ(chart().leftAxis().min, -1.01);
  EXPECT_EQ(chart().leftAxis().max, 1.01);

  // A zoom keeps the time labelled: they follow it to the range shown.
  chart().userZoomed();
  EXPECT_TRUE(chart().bottomAxis().visible);
  chart().userUndoZoom();
  EXPECT_TRUE(chart().bottomAxis().visible);

  // Undo and Clear take the axis with the curves: the last one back to the design.
  f->schedule.UndoActionExecute();
  f->schedule.UndoActionExecute();
  EXPECT_EQ(chart().bottomAxis().max, 8);
  f->ClearAction.execute();
  EXPECT_FALSE(chart().bottomAxis().labels);
  EXPECT_FALSE(chart().bottomAxis().labelText);
  EXPECT_EQ(chart().bottomAxis().max, 1);
}

// One cursor line reads every curve at the same time, not at the same share of its
// length; and points of unequal steps lie where their times put them.
TEST_F(TimedSchedule, CursorsReadEachCurveAtTheSameTime) {
  load({{"A", counting(6)}, {"B", {"7", "8", "9"}}});
  timed().times = {{0, {0, 0.5, 1, 4, 4.5, 5}}, {1, {0, 1, 4}}};
  noSmoothing();
  construct();
  pick(1);
  construct();
  EXPECT_EQ(series(0).xs(), (std::vector<double>{0, 0.5, 1, 4, 4.5, 5}));
  chart().userPlaceCursor(1.1);
  chart().userPlaceCursor(3.8);
  const std::vector<std::string> lines = linesOf(readout());
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1], "A\t1 s\t3\t4 s\t4\t3 s\t1");
  EXPECT_EQ(lines[2], "B\t1 s\t8\t4 s\t9\t3 s\t1");
}

// A curve that stops between the cursors is read over its samples that lie between them.
TEST_F(TimedSchedule, AShortCurvesStatisticsCoverItsSamplesBetweenTheCursors) {
  load({{"A", counting(6)}, {"B", {"7", "8", "9"}}});
  timed().times = {{0, {0, 1, 2, 3, 4, 5}}, {1, {0, 1, 2}}};
  noSmoothing();
  construct();
  pick(1);
  construct();
  chart().userPlaceCursor(1);
  chart().userPlaceCursor(4);
  const std::vector<std::string> lines = linesOf(readout());
  ASSERT_GE(lines.size(), 6u);
  // B's samples at 1 s and 2 s: count 2, mean 8.5, its own span of a second.
  EXPECT_EQ(lines[5].substr(0, 6), "B\t2\t8.");
  EXPECT_NE(lines[5].find("\t1 s\t1 Hz"), std::string::npos) << lines[5];
}

// A run's time display counts the table's seconds at the point it draws.
TEST_F(TimedSchedule, TheRunCountsTheTablesTime) {
  load({{"A", counting(4)}});
  timed().times = {{0, {0, 2.5, 7, 9.9}}};
  noSmoothing();
  construct();
  EXPECT_EQ(f->schedule.Label5.caption(), "T= 9 s.");
  f->ClearAction.execute();
  animate(true);
  construct();
  std::vector<std::string> shown;
  while (f->schedule.Timer1.enabled()) {
    f->schedule.Timer1.fire();
    shown.push_back(f->schedule.Label5.caption());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"T= 0 s.", "T= 2 s.", "T= 7 s.", "T= 9 s."}));
  // The axis spanned the curve's whole time from the first tick.
  EXPECT_EQ(chart().bottomAxis().max, 9.9);
}

// The right axis reads the values of the curve picked in the legend (the last drawn one
// until then), with the unit of its column's title.
TEST_F(TimedSchedule, RightAxisReadsThePickedCurvesValues) {
  load({{"Speed [1/min]", {"100", "-400", "300"}}, {"Pressure, bar", {"2", "1", "0.5"}}});
  timed().times = {{0, evenTimes(3, 1)}, {1, evenTimes(3, 1)}};
  noSmoothing();
  construct();
  pick(1);
  construct();
  const model::Axis& right = chart().rightAxis();
  EXPECT_TRUE(right.visible);
  ASSERT_TRUE(right.labelText);
  EXPECT_EQ(right.labelText(1, 2), "2");
  EXPECT_EQ(right.labelText(-0.5, 2), "-1");
  EXPECT_EQ(right.title, "bar");
  // The binding puts the ticks at round values by the same reading.
  EXPECT_EQ(right.labelOffset, 0);
  EXPECT_EQ(right.labelScale, 2);
  chart().userPickLegend(0);
  EXPECT_EQ(chart().rightAxis().labelText(0.5, 2), "200");
  EXPECT_EQ(chart().rightAxis().title, "1/min");
  // The readout names the unit with each value.
  chart().userPlaceCursor(1);
  EXPECT_EQ(linesOf(readout())[1], "Speed [1/min]\t1 s\t-400 1/min");
}

// Without a time base the right axis comes with the "Value axes" option only; the
// bottom axis stays the bare centre line.
TEST_F(TimedSchedule, ValueAxesOptionShowsTheRightAxisWithoutTimes) {
  load({{"V", {"1", "-4", "2"}}});
  noSmoothing();
  construct();
  EXPECT_FALSE(chart().rightAxis().visible);
  f->Form4->CheckBox12.setChecked(true);
  EXPECT_TRUE(chart().rightAxis().visible);
  EXPECT_EQ(chart().rightAxis().labelText(-1, 2), "-4");
  EXPECT_FALSE(chart().bottomAxis().labels);
  // The statistics between two cursors come with the option, over half a second a sample
  // (numpy: mean, sqrt(mean(v*v)), std and trapz of [1, -4, 2] at [0, 0.5, 1]). The cells
  // are whole numbers: the values read as written, the figures of them to four
  // significant digits of the largest.
  chart().userPlaceCursor(0);
  chart().userPlaceCursor(1);
  EXPECT_EQ(linesOf(readout())[3], "V\t3\t-0.333\t2.646\t2.625\t-4\t2\t6\t-1.250\t1 s\t1 Hz");
  f->Form4->CheckBox12.setChecked(false);
  EXPECT_FALSE(chart().rightAxis().visible);
  EXPECT_EQ(chart().rightAxis().labelScale, 0);
  EXPECT_EQ(readout().rows.size(), 1u);
}

// A 1 V, 5 Hz sine logged at 1 kHz with four decimals, between cursors at 0.2 s and
// 0.8 s. Expected figures from numpy 1.24 on the same 601 cells (the cells rounded to 4
// decimals as written; mean, RMS, std of the cells, np.trapz over their times):
// mean 0.0, rms 0.7065178583680752, std 0.7065178583680752, min -1, max 1, integral 0.0.
TEST_F(TimedSchedule, StatisticsBetweenTheCursors) {
  std::vector<std::string> cells;
  for (int k = 0; k <= 1000; ++k) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", std::sin(2 * M_PI * 5 * k / 1000.0));
    cells.emplace_back(text);
  }
  load({{"Sine, V", cells}});
  timed().times = {{0, evenTimes(1001, 0.001)}};
  timed().decimals = {{0, 4}};
  noSmoothing();
  construct();
  chart().userPlaceCursor(0.2);
  chart().userPlaceCursor(0.8);
  const std::vector<std::string> lines = linesOf(readout());
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[2],
            "Between the cursors\tcount\tmean\tRMS\tstd\tmin\tmax\tpeak-to-peak\tintegral\t"
            "\xCE\x94t\t1/\xCE\x94t");
  EXPECT_EQ(lines[3],
            "Sine, V\t601\t0.0000 V\t0.7065 V\t0.7065 V\t-1.0000 V\t1.0000 V\t2.0000 V\t0.0000\t"
            "0.6 s\t1.66667 Hz");
  const double rms = std::stod(readout().rows[2].cells[2]);
  EXPECT_NEAR(rms, 0.7071, 0.001);
  // Cursor 2 before cursor 1: the same samples, Δt negative.
  f->schedule.cursors().move(0, 0.9);
  f->schedule.cursors().move(1, 0.3);
  EXPECT_EQ(readout().rows[2].cells[0], "601");
  EXPECT_EQ(readout().rows[2].cells[8], "-0.6 s");
  // The statistics go when a cursor goes.
  chart().userRemoveCursors();
  chart().userPlaceCursor(0.5);
  EXPECT_EQ(readout().rows.size(), 1u);
}

// Units as column titles write them.
TEST(UnitOf, TitlesAndTheirUnits) {
  const std::pair<const char*, const char*> cases[] = {
      {"Drehzahl [1/min]", "1/min"},
      {"Pressure, bar", "bar"},
      {"Flow (l/h)", "l/h"},
      {"  Temp [ °C ] ", "°C"},
      {"Temp", ""},
      {"[V]", ""},
      {"Temperature, inner wall", ""},
      {"a,b, mV", "mV"},
      {",", ""},
      {"", ""},
  };
  for (const auto& [title, unit] : cases) EXPECT_EQ(unitOf(title), unit) << title;
}

TEST(SplinePointTimes, FiftyStepsInEachInterval) {
  const std::vector<double> t = splinePointTimes({0, 1, 3}, 100);
  ASSERT_EQ(t.size(), 100u);
  EXPECT_DOUBLE_EQ(t[0], 0.02);
  EXPECT_DOUBLE_EQ(t[49], 1);
  EXPECT_DOUBLE_EQ(t[50], 1.04);
  EXPECT_DOUBLE_EQ(t[99], 3);
  // Under the default half second a point lies at 0.01 (s + 1) s, as the readout has it.
  EXPECT_DOUBLE_EQ(splinePointTimes({0, 0.5, 1}, 100)[37], 0.38);
}

}  // namespace
}  // namespace kaldren

namespace kaldren {
namespace {

class TimedFive : public testing::TimedWindow {
 protected:
  FiveSchedulesPage& page() { return f->fiveSchedules; }
  void pick(int k, int column) { page().pickers()[k]->setItemIndex(column + 1); }
  std::vector<std::string> runFive() {
    page().Button9.click();
    std::vector<std::string> shown;
    model::Timer& t = page().runTimer();
    for (int n = 0; t.enabled() && n < 100000; ++n) {
      t.fire();
      shown.push_back(page().Label20.caption());
    }
    return shown;
  }
};

// Each chart's values at their times, every chart over the one span of the drawn
// columns, its vertical axis in its column's values with the title's unit; the time
// display counts the longest column's seconds.
TEST_F(TimedFive, ChartsOnTimeWithValueAxes) {
  load({{"Speed [1/min]", {"10", "30", "20", "40"}}, {"T, K", {"300", "250"}}});
  timed().times = {{0, {0, 1.5, 3, 4.5}}, {1, {0, 1.5}}};
  page().RadioButton8.click();  // raw
  for (int k = 0; k < kFiveCharts; ++k) pick(k, -1);
  pick(0, 0);
  pick(3, 1);
  EXPECT_EQ(runFive(), (std::vector<std::string>{"T= 0 s.", "T= 1 s.", "T= 3 s.", "T= 4 s."}));
  EXPECT_EQ(page().drawnSeries(0).xs(), (std::vector<double>{0, 1.5, 3, 4.5}));
  EXPECT_EQ(page().drawnSeries(3).xs(), (std::vector<double>{0, 1.5}));
  for (int k : {0, 3}) {
    const model::Axis& bottom = page().charts()[k]->bottomAxis();
    EXPECT_EQ(bottom.min, 0) << k;
    EXPECT_EQ(bottom.max, 4.5) << k;
    ASSERT_TRUE(bottom.labelText) << k;
    EXPECT_EQ(bottom.labelText(3, 4.5), timeLabel(3, 4.5, ClockTime{}, '.'));
  }
  const model::Axis& speed = page().Chart4.leftAxis();
  ASSERT_TRUE(speed.labelText);
  EXPECT_TRUE(speed.labels);
  EXPECT_EQ(speed.labelText(-1, 2), "10");
  EXPECT_EQ(speed.labelText(1, 2), "40");
  EXPECT_EQ(speed.labelText(0, 2), "25");
  EXPECT_EQ(speed.title, "1/min");
  EXPECT_EQ(speed.labelOffset, 25);
  EXPECT_EQ(speed.labelScale, 15);
  EXPECT_EQ(page().Chart7.leftAxis().labelText(1, 2), "300");
  EXPECT_EQ(page().Chart7.leftAxis().labelText(1.0 / 3, 2), "283.333");
  EXPECT_EQ(page().Chart7.leftAxis().title, "K");
  EXPECT_FALSE(page().Chart5.leftAxis().labelText);  // no column

  // The cursors read each chart at the same time.
  page().Chart4.userPlaceCursor(1.4);
  EXPECT_EQ(linesOf(page().cursors().readout(page().Chart7))[1], "T, K\t1.5 s\t250 K");
}

// Without a time base the charts' vertical axes read values only under the option.
TEST_F(TimedFive, ValueAxesOptionLabelsTheChartsWithoutTimes) {
  load({{"V", {"-2", "6"}}});
  page().RadioButton8.click();
  for (int k = 0; k < kFiveCharts; ++k) pick(k, -1);
  pick(1, 0);
  runFive();
  EXPECT_FALSE(page().Chart5.leftAxis().labelText);
  EXPECT_FALSE(page().Chart5.bottomAxis().labelText);
  f->Form4->CheckBox12.setChecked(true);
  ASSERT_TRUE(page().Chart5.leftAxis().labelText);
  EXPECT_EQ(page().Chart5.leftAxis().labelText(1, 2), "6");
  EXPECT_FALSE(page().Chart5.bottomAxis().labelText);
  f->Form4->CheckBox12.setChecked(false);
  EXPECT_FALSE(page().Chart5.leftAxis().labelText);
  EXPECT_FALSE(page().Chart5.leftAxis().labels);
  EXPECT_EQ(page().Chart5.leftAxis().labelScale, 0);
}

// The tick the binding puts at a curve's value 0 reads 0, not the rounding left over
// from the way back through the scale.
TEST(ValueAxis, TheTickAtZeroReadsZero) {
  const model::Axis a = valueAxis({}, -1, 1, -0.0914697, 0.758739, '.');
  EXPECT_EQ(a.labelText(-a.labelOffset / a.labelScale, 2), "0");
  EXPECT_EQ(a.labelText(1, 2), "0.758739");
}

class TimedPhase : public testing::TimedWindow {};

// The phase portrait's lower chart draws the value and its derivative at the column's
// times, under a time axis; its cursors read those times.
TEST_F(TimedPhase, LowerChartFollowsTheTablesTime) {
  load({{"T", {"3", "1", "4", "1", "5", "9", "2", "6"}}});
  const std::vector<double> times{0, 0.2, 0.4, 1, 1.2, 1.4, 3, 3.2};
  timed().times = {{0, times}};
  PhasePage& p = f->phase;
  p.ComboBox2.setItemIndex(0);
  p.RadioButton4.click();  // LSM
  p.showLowerChart(true);
  p.Button5.click();
  EXPECT_EQ(p.Chart9.seriesAt(0).xs(), times);
  EXPECT_EQ(p.Chart9.seriesAt(1).xs(), times);
  EXPECT_EQ(p.Chart9.bottomAxis().max, 3.2);
  ASSERT_TRUE(p.Chart9.bottomAxis().labelText);
  p.lowerCursors().place(0.9);
  EXPECT_EQ(p.lowerCursors().readout(p.Chart9).rows[0].cells[0], "1 s");
}

}  // namespace
}  // namespace kaldren
