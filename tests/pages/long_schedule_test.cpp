// The "Schedule" page on a long table (the text table holding only its titles): curves
// drawn through points shared with the table, cursors and statistics on the exact
// samples, the least-squares fit of every row, the spline's refusal, and runs that draw
// several points a tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/long_column.h"
#include "analysis/portrait.h"
#include "numeric/curve_stats.h"
#include "numeric/lsm.h"
#include "numeric/number_format.h"
#include "numeric/spline.h"
#include "pages/portrait_fixture.h"
#include "pages/schedule_fixture.h"

namespace kaldren {
namespace {

constexpr size_t kRows = 100000;

// A main window whose loaded table is a long one built in memory.
class LongForm : public TForm1 {
 public:
  using TForm1::TForm1;
  const LongTable* longTable() const override { return long_.get(); }
  std::shared_ptr<LongTable> long_;
};

class LongSchedule : public testing::LoadedWindow {
 protected:
  LongSchedule() {
    h.makeForm = [](model::Services& s, model::Dispatcher& d, ProgramContext c) {
      return std::unique_ptr<TForm1>(std::make_unique<LongForm>(s, d, std::move(c)));
    };
  }
  void SetUp() override {
    LoadedWindow::SetUp();
    auto table = std::make_shared<LongTable>();
    std::vector<double> a(kRows), b(kRows);
    for (size_t k = 0; k < kRows; ++k) {
      a[k] = std::sin(1e-4 * static_cast<double>(k)) * 50;
      b[k] = static_cast<double>(k % 1000) / 8;
    }
    a[61234] = 400;  // a one-sample spike
    table->addColumn({"A", std::make_shared<const std::vector<double>>(std::move(a)), -1});
    table->addColumn({"B", std::make_shared<const std::vector<double>>(std::move(b)), 3});
    // Ends at row 1001, above more numbers.
    std::vector<double> c(kRows, 2.5);
    c[1000] = std::nan("");
    table->addColumn({"C", std::make_shared<const std::vector<double>>(std::move(c)), 1});
    std::vector<double> times(kRows);
    for (size_t k = 0; k < kRows; ++k) times[k] = 0.001 * static_cast<double>(k * k % 7 + 10 * k);
    std::sort(times.begin(), times.end());
    rowTimes = std::make_shared<const std::vector<double>>(std::move(times));
    static_cast<LongForm&>(*f).long_ = table;
    // The text table holds the titles only.
    load({{"A", {}}, {"B", {}}, {"C", {}}});
  }
  const LongTable& table() { return *static_cast<LongForm&>(*f).long_; }
  const std::vector<double>& values(int col) { return *table().column(col).values; }
  void timedBy(TimeKind kind, double interval = 0.5) {
    TableTiming t;
    t.base.kind = kind;
    t.base.interval = interval;
    if (kind == TimeKind::Column) {
      t.base.column = 0;
      static_cast<LongForm&>(*f).long_->setTimes(rowTimes, {});
    }
    f->setTableTiming(t);
  }
  model::CursorPair& pair() { return f->schedule.cursors(); }
  const model::CursorReadout& readout() { return pair().readout(f->schedule.Chart1); }

  SharedValues rowTimes;
};

TEST_F(LongSchedule, RawCurveIsDrawnFromTheTablesOwnValues) {
  struct Case {
    TimeKind kind;
    double dx;  // 0: on the table's times
  };
  for (const Case& c : {Case{TimeKind::Default, 1.0 / (kRows - 1)}, Case{TimeKind::Interval, 0.002},
                        Case{TimeKind::Column, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    f->schedule.ClearActionExecute();
    timedBy(c.kind, 0.002);
    noSmoothing();
    construct();
    ASSERT_TRUE(errors().empty()) << errors().front();
    const model::LineSeries& s = series(0);
    ASSERT_TRUE(s.sampled());
    const model::SampledPoints& p = s.sampledPoints();
    EXPECT_EQ(p.ys, table().column(0).values);  // shared, not copied
    EXPECT_EQ(s.count(), kRows);
    EXPECT_EQ(p.yScale, 1.0 / 400);
    EXPECT_EQ(s.pointY(61234), 1);
    if (c.dx > 0) {
      EXPECT_FALSE(p.xs);
      EXPECT_DOUBLE_EQ(p.dx, c.dx);
    } else {
      EXPECT_EQ(p.xs, rowTimes);
    }
    EXPECT_EQ(s.title(), "A");
    EXPECT_EQ(st().SeriesOnSchedule, 1);
    EXPECT_EQ(f->schedule.Label4.caption(), "A max= 400");
  }
}

TEST_F(LongSchedule, CursorsAndStatisticsReadTheExactSamples) {
  for (TimeKind kind : {TimeKind::Interval, TimeKind::Column}) {
    SCOPED_TRACE(static_cast<int>(kind));
    f->schedule.ClearActionExecute();
    pair().remove();
    timedBy(kind, 0.002);
    f->schedule.ComboBox1.setItemIndex(1);
    noSmoothing();
    construct();
    const std::vector<double>& v = values(1);
    std::vector<double> t(kRows);
    for (size_t k = 0; k < kRows; ++k)
      t[k] = kind == TimeKind::Column ? (*rowTimes)[k] : 0.002 * static_cast<double>(k);
    const size_t i = 10, j = 90010;
    f->schedule.Chart1.userPlaceCursor(series(0).pointX(i));
    f->schedule.Chart1.userPlaceCursor(series(0).pointX(j));
    const auto& rows = readout().rows;
    ASSERT_EQ(rows.size(), 3u);  // the curve, the statistics' headings, its statistics
    EXPECT_EQ(rows[0].cells[1], formatNumber(v[i], '.') + "");
    EXPECT_EQ(rows[0].cells[3], formatNumber(v[j], '.'));
    const CurveStats want = curveStats(t.data() + i, v.data() + i, j - i + 1);
    const std::vector<std::string>& cells = rows[2].cells;
    EXPECT_EQ(cells[0], std::to_string(j - i + 1));
    // Shown to the cells' three decimals (the mean to four significant digits at least).
    const double got[] = {std::stod(cells[1]), std::stod(cells[4]), std::stod(cells[5]),
                          std::stod(cells[7])};
    const double wanted[] = {want.mean, want.min, want.max, want.integral};
    for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(got[k], wanted[k], 5e-4 * std::fabs(wanted[k])) << k;
  }
}

TEST_F(LongSchedule, LsmFitsEveryRowAndEqualsTheShortFitOnAShortColumn) {
  lsm(5, true);
  construct();
  ASSERT_TRUE(errors().empty()) << errors().front();
  const model::LineSeries& s = series(0);
  ASSERT_TRUE(s.sampled());
  EXPECT_EQ(s.count(), kRows);
  EXPECT_EQ(s.title(), "d(A-L)");
  ASSERT_EQ(f->schedule.drawn().longValues->size(), kRows);
  EXPECT_EQ(s.sampledPoints().ys, f->schedule.drawn().longValues);
  EXPECT_EQ(s.sampledPoints().yScale, 1 / f->schedule.drawn().lsm.derivAbsMax);

  // On a column short enough for both, the fit of a long column is the short fit.
  ColumnSamples shortOne;
  shortOne.title = "A";
  shortOne.Samples.assign(values(0).begin(), values(0).begin() + 20000);
  shortOne.SampleCount = 20000;
  ColumnSamples longOne = shortOne;
  longOne.Samples.clear();
  longOne.SampleCount = 0;
  longOne.shared = std::make_shared<const std::vector<double>>(shortOne.Samples);
  longOne.count = 20000;
  const LsmFit a = f->mnk(shortOne, 7), b = f->mnk(longOne, 7);
  ASSERT_EQ(b.values.size(), a.values.size());
  for (size_t k = 0; k < a.values.size(); ++k) {
    ASSERT_NEAR(b.values[k], a.values[k], 1e-9 * a.valueAbsMax) << k;
    ASSERT_NEAR(b.derivs[k], a.derivs[k], 1e-9 * a.derivAbsMax) << k;
  }
}

// A column of a long table that fits the text table's count is drawn as one of it.
TEST_F(LongSchedule, AColumnThatEndsEarlyIsDrawnAsATextTablesColumn) {
  f->schedule.ComboBox1.setItemIndex(2);
  splineSmoothing();
  construct();
  ASSERT_TRUE(errors().empty()) << errors().front();
  EXPECT_FALSE(series(0).sampled());
  EXPECT_EQ(series(0).count(), 50u * 999);
  EXPECT_EQ(f->schedule.drawn().column.SampleCount, 1000);
  EXPECT_EQ(f->schedule.LeftOutLabel.caption(),
            leftOutText(std::string(english(Caption::ColumnLeftOut)), "C", 1000,
                        ColumnEnd{1001, static_cast<int>(kRows) - 1001}));
}

TEST_F(LongSchedule, SplineRefusesWithItsMessageAndDrawsNothing) {
  for (bool derivative : {false, true}) {
    h.messages.errors.clear();
    splineSmoothing(derivative);
    construct();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors().front(), splineTooManyMessage("A", static_cast<int>(kRows)));
    EXPECT_EQ(series(0).count(), 0u);
    EXPECT_EQ(st().SeriesOnSchedule, 0);
    EXPECT_TRUE(f->schedule.consGraph.enabled());
  }
}

TEST_F(LongSchedule, ARunDrawsTheChosenPointsATick) {
  animate(true);
  ASSERT_TRUE(f->schedule.PointsPerTick.visible());
  EXPECT_EQ(f->schedule.PointsPerTick.items(),
            (std::vector<std::string>{"1", "10", "100", "1000", "10000"}));
  EXPECT_EQ(f->schedule.GroupBox3.top(), 218 + 48 + SchedulePage::kPointsRow);
  EXPECT_EQ(f->schedule.GroupBox2.height(), 149 + SchedulePage::kPointsRow);
  noSmoothing();
  construct();
  f->schedule.Timer1.fire();
  EXPECT_EQ(series(0).count(), 1u);  // one a tick unless asked
  f->schedule.AbortActionExecute();

  f->schedule.PointsPerTick.userSelect(3);  // 1000
  f->schedule.TrackBar1.setPosition(7);
  construct();
  for (size_t tick = 1; tick <= 3; ++tick) {
    f->schedule.Timer1.fire();
    EXPECT_EQ(series(0).count(), 1000 * tick);
    EXPECT_EQ(f->schedule.ProgressBar1.position(), static_cast<int>(1000 * tick));
    EXPECT_EQ(f->schedule.Timer1.interval(), 7);  // each tick takes the rate
  }
  EXPECT_EQ(runToEnd(), static_cast<int>(kRows / 1000 - 3));
  EXPECT_EQ(series(0).count(), kRows);
  EXPECT_EQ(st().SeriesOnSchedule, 1);
  EXPECT_FALSE(f->schedule.Timer1.enabled());
}

// On a text table the choice is hidden and a tick draws one point, as it always has.
TEST_F(LongSchedule, ATextTableHidesTheChoiceAndDrawsOneATick) {
  static_cast<LongForm&>(*f).long_.reset();
  f->schedule.PointsPerTick.userSelect(3);
  animate(true);
  load({{"U", testing::counting(5)}});
  EXPECT_FALSE(f->schedule.PointsPerTick.visible());
  EXPECT_EQ(f->schedule.GroupBox2.height(), 149);
  EXPECT_EQ(f->schedule.GroupBox3.top(), 218 + 48);
  EXPECT_EQ(f->schedule.pointsPerTick(), 1u);
  noSmoothing();
  construct();
  f->schedule.Timer1.fire();
  EXPECT_EQ(series(0).count(), 1u);
  EXPECT_EQ(runToEnd(), 4);
}

}  // namespace
}  // namespace kaldren

namespace kaldren {
namespace {

using LongFive = LongSchedule;

// The five charts draw long columns through their shared points, the chosen number of
// values a tick, each scaled between its minimum and maximum.
TEST_F(LongFive, ARunDrawsSharedPointsTheChosenValuesATick) {
  FiveSchedulesPage& five = f->fiveSchedules;
  five.ComboBox5.setItemIndex(1);  // A
  five.ComboBox6.setItemIndex(2);  // B
  five.RadioButton8.setChecked(true);
  five.PointsPerTick.userSelect(4);  // 10000
  five.Button9Click();
  ASSERT_TRUE(errors().empty()) << errors().front();
  ASSERT_TRUE(five.PointsPerTick.visible());
  EXPECT_EQ(five.GroupBox9.height(), 158 + 24);
  five.Timer4.fire();
  const model::LineSeries& a = five.drawnSeries(0);
  ASSERT_TRUE(a.sampled());
  EXPECT_EQ(a.sampledPoints().ys, table().column(0).values);
  EXPECT_EQ(a.count(), 10000u);
  EXPECT_EQ(five.drawnSeries(1).count(), 10000u);
  EXPECT_EQ(five.Timer4.interval(), five.TrackBar4.position());
  int ticks = 1;
  while (five.Timer4.enabled() && ticks < 100) {
    five.Timer4.fire();
    ++ticks;
  }
  EXPECT_EQ(ticks, static_cast<int>(kRows / 10000));
  EXPECT_EQ(a.count(), kRows);
  EXPECT_DOUBLE_EQ(a.pointY(61234), 1);  // the spike is the maximum
  const auto low = std::min_element(values(0).begin(), values(0).end()) - values(0).begin();
  EXPECT_DOUBLE_EQ(a.pointY(static_cast<size_t>(low)), -1);
  EXPECT_EQ(a.pointX(5), 5);
}

// A run of ten thousand points a tick shows, after each tick, the time of the last
// sample it drew, on the Schedule page and on the five charts: the run ends on the last
// row's time.
TEST_F(LongFive, EachTickShowsTheTimeOfTheLastSampleDrawn) {
  for (TimeKind kind : {TimeKind::Default, TimeKind::Interval, TimeKind::Column}) {
    SCOPED_TRACE(static_cast<int>(kind));
    timedBy(kind, 0.002);
    std::vector<std::string> expected;
    for (size_t end = 10000; end <= kRows; end += 10000) {
      const size_t last = end - 1;
      const double t = kind == TimeKind::Column     ? (*rowTimes)[last]
                       : kind == TimeKind::Interval ? 0.002 * static_cast<double>(last)
                                                    : 0.5 * static_cast<double>(last);
      expected.push_back(durationText(static_cast<int>(std::floor(t))));
    }

    f->schedule.ClearActionExecute();
    animate(true);
    noSmoothing();
    f->schedule.PointsPerTick.userSelect(4);  // 10000
    construct();
    std::vector<std::string> shown;
    while (f->schedule.Timer1.enabled() && shown.size() < 100) {
      f->schedule.Timer1.fire();
      shown.push_back(f->schedule.Label5.caption());
    }
    EXPECT_EQ(shown, expected);

    FiveSchedulesPage& five = f->fiveSchedules;
    five.ComboBox5.setItemIndex(1);  // A
    five.RadioButton8.setChecked(true);
    five.PointsPerTick.userSelect(4);
    five.Button9Click();
    ASSERT_TRUE(errors().empty()) << errors().front();
    shown.clear();
    while (five.Timer4.enabled() && shown.size() < 100) {
      five.Timer4.fire();
      shown.push_back(five.Label20.caption());
    }
    EXPECT_EQ(shown, expected);
  }
}

TEST_F(LongFive, SplineRefusesWithItsMessage) {
  FiveSchedulesPage& five = f->fiveSchedules;
  five.ComboBox5.setItemIndex(2);
  five.RadioButton10.setChecked(true);
  five.Button9.click();
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors().front(), splineTooManyMessage("B", static_cast<int>(kRows)));
  EXPECT_EQ(five.drawnSeries(0).count(), 0u);
  EXPECT_FALSE(five.running());
}

// The portraits of long columns (least squares of every row): the portrait holds the
// reduced points of the fit's path, the companion chart the fit's own arrays through
// shared points, its cursors reading them.
struct LongPortraitCase {
  testing::Portrait page;
  // The fits of the portrait's x and y.
  TArray x, y;
};

TArray axisValues(TForm1& f, int column, bool derivative) {
  LsmFit fit = f.mnk(*f.CM(column), 5);
  return derivative ? fit.derivs : fit.values;
}

double absMax(const TArray& v) {
  double m = 0;
  for (double d : v) m = std::max(m, std::fabs(d));
  return m;
}

std::vector<LongPortraitCase> longPortraits(TForm1& f) {
  std::vector<testing::Portrait> pages = testing::portraits(f);
  // The phase portrait of A; the pseudo-phase one of A (y) against B (x).
  pages[0].picker->setItemIndex(0);
  pages[1].picker->setItemIndex(0);
  pages[1].xPicker->setItemIndex(1);
  for (const testing::Portrait& p : pages) {
    p.lsm->click();
    p.degree->userSetPosition(5);
  }
  return {{pages[0], axisValues(f, 0, false), axisValues(f, 0, true)},
          {pages[1], axisValues(f, 1, false), axisValues(f, 0, false)}};
}

ReducedPortrait reducedOf(const LongPortraitCase& c) {
  return reducedPortrait(c.x.data(), absMax(c.x), c.y.data(), absMax(c.y), kRows);
}

TEST_F(LongSchedule, PortraitsDrawTheReducedPathAndSharedCompanionCurves) {
  timedBy(TimeKind::Column);
  for (const LongPortraitCase& c : longPortraits(*f)) {
    const testing::Portrait& p = c.page;
    SCOPED_TRACE(p.name);
    p.page->showLowerChart(true);
    p.construct->click();
    ASSERT_TRUE(errors().empty()) << errors().front();
    const ReducedPortrait want = reducedOf(c);
    EXPECT_LT(want.xs.size(), kRows);
    EXPECT_FALSE(p.portrait->sampled());
    EXPECT_EQ(p.portrait->xs(), want.xs);
    EXPECT_EQ(p.portrait->ys(), want.ys);
    EXPECT_TRUE(p.built(st()));
    const bool phase = p.xPicker == nullptr;
    for (model::LineSeries* s : {p.red, p.blue}) {
      ASSERT_TRUE(s->sampled());
      EXPECT_EQ(s->count(), kRows);
      // The phase portrait's curves lie on the table's times; the pseudo-phase ones on
      // the index, as a text table's.
      EXPECT_EQ(s->sampledPoints().xs, phase ? rowTimes : nullptr);
    }
    EXPECT_EQ(*p.red->sampledPoints().ys, c.x);
    EXPECT_EQ(*p.blue->sampledPoints().ys, c.y);
    EXPECT_DOUBLE_EQ(
        p.red->pointY(static_cast<size_t>(std::max_element(c.x.begin(), c.x.end()) - c.x.begin())),
        1);
    const size_t i = 76543;
    model::CursorPair& pair = p.page->lowerCursors();
    pair.place(p.red->pointX(i));
    const auto& rows = pair.readout(*p.red->chart()).rows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].cells[1], formatNumber(c.x[i], '.'));
    EXPECT_EQ(rows[1].cells[1], formatNumber(c.y[i], '.'));
    pair.remove();
  }
}

TEST_F(LongSchedule, APortraitRunDrawsTheChosenPointsATick) {
  for (const LongPortraitCase& c : longPortraits(*f)) {
    const testing::Portrait& p = c.page;
    SCOPED_TRACE(p.name);
    model::ComboBox& points = p.xPicker ? f->pseudoPhase.PointsPerTick : f->phase.PointsPerTick;
    p.animate->setChecked(true);
    ASSERT_TRUE(points.visible());
    points.userSelect(3);  // 1000
    p.page->showLowerChart(true);
    p.construct->click();
    ASSERT_TRUE(errors().empty()) << errors().front();
    const ReducedPortrait want = reducedOf(c);
    for (size_t tick = 1; tick <= 3; ++tick) {
      p.timer->fire();
      EXPECT_EQ(p.red->count(), 1000 * tick);
      EXPECT_EQ(p.blue->count(), 1000 * tick);
      // The reduced points of the path drawn so far.
      const auto drawn =
          std::lower_bound(want.index.begin(), want.index.end(), 1000 * tick) - want.index.begin();
      EXPECT_EQ(p.portrait->count(), static_cast<size_t>(drawn));
    }
    EXPECT_EQ(p.fireToEnd(), static_cast<int>(kRows / 1000 - 3));
    EXPECT_EQ(p.portrait->xs(), want.xs);
    EXPECT_EQ(p.red->count(), kRows);
    EXPECT_FALSE(p.page->running());
    EXPECT_TRUE(p.construct->enabled());
    p.animate->setChecked(false);
  }
}

// On a text table the portraits' choice is hidden and their runs draw one point a tick.
TEST_F(LongSchedule, ATextTableHidesThePortraitsChoice) {
  f->phase.PointsPerTick.userSelect(3);
  f->phase.CheckBox2.setChecked(true);
  ASSERT_TRUE(f->phase.PointsPerTick.visible());
  EXPECT_EQ(f->phase.GroupBox1.height(), 142 + PortraitPage::kPointsRow);
  static_cast<LongForm&>(*f).long_.reset();
  load({{"U", testing::counting(5)}});
  f->phase.UpDown3.userSetPosition(2);
  f->phase.Button5.click();
  ASSERT_TRUE(errors().empty()) << errors().front();
  EXPECT_FALSE(f->phase.PointsPerTick.visible());
  EXPECT_EQ(f->phase.GroupBox1.height(), 142);
  EXPECT_EQ(f->phase.pointsPerTick(), 1u);
  f->phase.Timer2.fire();
  EXPECT_EQ(f->phase.Series6.count(), 1u);
}

}  // namespace
}  // namespace kaldren
