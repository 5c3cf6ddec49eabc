// The "5 Schedules" page's Construct and run: the charts' values prepared column by
// column, the two ticks, the end of a run, pause and resume, Abort.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "analysis/curve_time.h"
#include "base/error.h"
#include "numeric/kld.h"
#include "numeric/number_format.h"
#include "pages/five_schedules_page.h"
#include "pages/run_captions.h"
#include "pages/run_coordinator.h"
#include "pages/time_axis.h"

namespace kaldren {

using namespace model;

void FiveSchedulesPage::lockChoices() {
  work_.setLanguageChoiceEnabled(false);
  for (ComboBox* c : pickers()) c->setEnabled(false);
  Button9.setEnabled(false);
  RadioButton8.setEnabled(false);
  RadioButton9.setEnabled(false);
  RadioButton10.setEnabled(false);
  // Clear, Undo and Redo wait while this page builds and draws, as during every run.
  Commands& cmd = work_.commands();
  held_ = {true, cmd.ClearAction.enabled(), cmd.UndoAction.enabled(), cmd.RedoAction.enabled()};
  for (Action* a : {&cmd.ClearAction, &cmd.UndoAction, &cmd.RedoAction}) a->setEnabled(false);
}

void FiveSchedulesPage::clearCurves() {
  for (int k = 0; k < kFiveCharts; ++k) drawnSeries(k).clear();
  timing_ = {};
  showAxes();
}

void FiveSchedulesPage::g5abort() {
  for (Label* l : titleLabels()) {
    l->setCaption("");
    l->setHint("");
  }
  for (Label* l : maximumLabels()) l->setCaption("");
  shown_ = {};
  showLeftOut();
}

void FiveSchedulesPage::showLeftOut() {
  std::string text;
  for (const Shown& s : shown_) {
    if (s.leftOut.empty()) continue;
    if (!text.empty()) text += '\n';
    text += s.leftOut;
  }
  LeftOutLabel.setCaption(text);
  LeftOutLabel.setHint(text);
  LeftOutLabel.setVisible(!text.empty());
}

void FiveSchedulesPage::Button9Click() {
  // One run at a time: another page's run (or this one's) keeps the page as it is.
  if (run_.active || !work_.runs().begin(*this)) return;
  followTable();
  lockChoices();
  clearCurves();
  g5abort();
  // New curves are shown whole: a zoom of the last ones does not carry over.
  stack.undoZoom();
  run_ = Run{};
  run_.step = pointsPerTick();

  const Smoothing smoothing = chosenSmoothing();
  const auto boxes = pickers();
  try {
    for (int k = 0; k < kFiveCharts; ++k) {
      // Any index below 1 is no column: the empty item, or none after a failed open.
      const int item = boxes[k]->itemIndex();
      if (item < 1) continue;
      if (!prepareChart(k, item - 1, smoothing)) {  // the user has been told
        t45e(Timer4);
        return;
      }
    }
  } catch (...) {
    // A cell that is not a number, or a curve that cannot be drawn: nothing draws and
    // the page is idle again; the dispatcher shows why.
    run_ = Run{};
    t45e(Timer4);
    throw;
  }

  showAxes();
  std::vector<int> lengths(run_.length.begin(), run_.length.end());
  run_.spline = smoothing == Smoothing::Spline;
  run_.total = *std::max_element(lengths.begin(), lengths.end());
  if (run_.total == 0) {
    t45e(Timer4);
    return;
  }
  // The progress counts sample intervals of the longest column.
  ProgressBar4.setMax(run_.spline ? run_.total / kFivePointsPerTick + 1 : run_.total);
  ProgressBar4.setPosition(0);
  run_.drawIndex = 0;
  run_.active = true;
  Timer& timer = runTimer();
  timer.setInterval(TrackBar4.position());
  timer.setEnabled(true);
  Button10.setEnabled(true);
  Button11.setEnabled(true);
}

// Chart k's values from column `column`, its labels and its time axis; false when the
// column holds no number.
bool FiveSchedulesPage::prepareChart(int k, int column, Smoothing s) {
  const std::optional<ColumnSamples> samples = work_.CM(column);
  if (!samples) return false;
  if (samples->isLong()) {
    prepareLongChart(k, *samples, s);
    return true;
  }
  const int n = samples->SampleCount;
  const std::string title = pickers()[k]->text();
  if (const std::string why = fiveCannotDrawMessage(title, n, s); !why.empty()) throw Error(why);
  FiveCurve& curve = curves_[k];
  switch (s) {
    case Smoothing::No:
      curve = fiveCurveOf(samples->Samples, n);
      break;
    case Smoothing::Lsm:
      curve = fiveCurveOf(work_.mnk(*samples, static_cast<uint8_t>(UpDown4.position())).values, n);
      break;
    case Smoothing::Spline: {
      const SplineFit fit = work_.spline(*samples);
      curve = fiveCurveOf(fit.values, fit.count);
      break;
    }
  }
  const int length = static_cast<int>(curve.values.size());
  run_.length[k] = length;
  // On the table's own times each value lies at its time.
  const ColumnSamples& c = *samples;
  const bool timed = !c.times.empty() && c.times.size() >= c.SampleCount;
  const std::vector<double> times =
      timed ? std::vector<double>(c.times.begin(), c.times.begin() + c.SampleCount)
            : std::vector<double>{};
  Timing& timing = timing_[k];
  timing.drawn = true;
  timing.clock = c.clock;
  timing.unit = timed || valueAxes_ ? unitOf(title) : "";
  if (!timed)
    timing.xs.clear();
  else if (s == Smoothing::Spline)
    timing.xs = splinePointTimes(times, length);
  else
    timing.xs.assign(times.begin(), times.begin() + length);
  CurveReading reading = s == Smoothing::Spline ? splineReading(title, curve.values, times)
                                                : sampleReading(title, curve.values, times);
  reading.note = samples->leftOut;
  reading.decimals = c.decimals;
  reading.unit = timing.unit;
  cursorReadings_.set(drawnSeries(k), std::move(reading));

  shown_[k] = {title, samples->leftOut};
  showLeftOut();
  titleLabels()[k]->setCaption(title);
  // A long title runs under its chart; the tip and the information message show it whole,
  // and what its column left out (the sentence begins with the title).
  titleLabels()[k]->setHint(samples->leftOut.empty() ? title : samples->leftOut);
  // The largest raw number, whatever the smoothing.
  const char decSep = work_.context().decimalSeparator;
  maximumLabels()[k]->setTextFit(TextFit::Number, decSep);
  maximumLabels()[k]->setCaption(
      formatNumber(Maxm(samples->Samples, samples->SampleCount), decSep));
  Chart& chart = *charts()[k];
  Axis bottom = chart.bottomAxis();
  bottom.min = 0;
  bottom.max = s == Smoothing::Spline ? length : length - 1;
  bottom.grid = true;
  chart.setBottomAxis(bottom);
  return true;
}

// A long column's chart: its values (or its fit's) shared with the series and the
// readout, scaled as fivePoint scales them.
void FiveSchedulesPage::prepareLongChart(int k, const ColumnSamples& c, Smoothing s) {
  const std::string title = pickers()[k]->text();
  if (s == Smoothing::Spline) (void)work_.spline(c);  // refuses its count
  const SharedValues values =
      s == Smoothing::No ? c.shared
                         : std::make_shared<const TArray>(std::move(
                               work_.mnk(c, static_cast<uint8_t>(UpDown4.position())).values));
  const size_t n = c.count;
  const auto first = values->begin(), last = first + static_cast<std::ptrdiff_t>(n);
  const auto [lo, hi] = std::minmax_element(first, last);
  FiveCurve& curve = curves_[k];
  curve = FiveCurve{};
  curve.min = *lo;
  curve.max = *hi;
  run_.length[k] = static_cast<int>(std::min<size_t>(n, 2147483647u));

  const bool timed = c.longTimed();
  Timing& timing = timing_[k];
  timing = Timing{};
  timing.drawn = true;
  timing.clock = c.clock;
  timing.unit = timed || valueAxes_ ? unitOf(title) : "";
  timing.longColumn = c;
  cursorReadings_.set(drawnSeries(k), longReading(title, values, c, timing.unit));

  shown_[k] = {title, c.leftOut};
  showLeftOut();
  titleLabels()[k]->setCaption(title);
  titleLabels()[k]->setHint(c.leftOut.empty() ? title : c.leftOut);
  const char decSep = work_.context().decimalSeparator;
  maximumLabels()[k]->setTextFit(TextFit::Number, decSep);
  maximumLabels()[k]->setCaption(formatNumber(
      *std::max_element(c.shared->begin(), c.shared->begin() + static_cast<std::ptrdiff_t>(n)),
      decSep));
  Chart& chart = *charts()[k];
  Axis bottom = chart.bottomAxis();
  bottom.min = 0;
  bottom.max = static_cast<double>(n - 1);
  bottom.grid = true;
  chart.setBottomAxis(bottom);

  // The minimum at -1 and the maximum at 1, halved as fivePoint does against overflow.
  SampledPoints points;
  points.ys = values;
  points.xs = c.sharedTimes;
  points.dx = c.interval > 0 ? c.interval : 1;
  const double half = 0.5 * curve.max - 0.5 * curve.min;
  if (half > 0) {
    points.yScale = 1 / half;
    points.yOffset = -curve.min / half - 1;
  } else {
    points.yScale = 0;
  }
  drawnSeries(k).setSampled(std::move(points));
}

void FiveSchedulesPage::Timer4Timer() {
  if (!run_.active || run_.spline) {  // a tick after its run ended has nothing to draw
    Timer4.setEnabled(false);
    return;
  }
  tick(false);
}

void FiveSchedulesPage::Timer5Timer() {
  if (!run_.active || !run_.spline) {
    Timer5.setEnabled(false);
    return;
  }
  tick(true);
}

// One value of every chart per tick, or one spline interval of fifty; a chart whose
// column has ended draws no more, and the run goes on until the longest has ended.
void FiveSchedulesPage::tick(bool spline) {
  Timer& timer = spline ? Timer5 : Timer4;
  const int i = run_.drawIndex;
  ProgressBar4.setPosition(spline ? i / kFivePointsPerTick : i);
  timer.setInterval(TrackBar4.position());
  const int step = spline ? kFivePointsPerTick : run_.step;
  const int end = std::min(i + step, run_.total);
  // The time of the last value the tick draws; a spline tick's of its interval's start.
  Label20.setCaption(durationText(runSecondsAt(spline ? i : end - 1, spline)));
  for (int k = 0; k < kFiveCharts; ++k) {
    const int last = std::min(end, run_.length[k]);
    if (i >= last) continue;
    LineSeries& series = drawnSeries(k);
    if (timing_[k].longColumn) {
      series.setSampledCount(static_cast<size_t>(last));
      continue;
    }
    const LineSeries::Batch batch(series);
    const FiveCurve& curve = curves_[k];
    const std::vector<double>& xs = timing_[k].xs;
    for (int j = i; j < last; ++j) {
      const double y = fivePoint(curve.values, j, curve.max, curve.min);
      if (xs.empty())
        series.add(y);
      else
        series.addXY(xs[static_cast<size_t>(j)], y);
    }
  }
  run_.drawIndex = end;
  if (end >= run_.total) {
    t45e(timer);
    ProgressBar4.setPosition(0);
  }
}

// The seconds a tick at value i shows: of the longest chart's own time when the table
// has a time base.
int FiveSchedulesPage::runSecondsAt(int i, bool spline) const {
  for (int k = 0; k < kFiveCharts; ++k) {
    const std::vector<double>& xs = timing_[k].xs;
    if (run_.length[k] != run_.total) continue;
    if (static_cast<size_t>(i) < xs.size())
      return static_cast<int>(std::floor(xs[static_cast<size_t>(i)]));
    const std::optional<ColumnSamples>& c = timing_[k].longColumn;
    if (c && c->longTimed() && i >= 0 && static_cast<size_t>(i) < c->count)
      return static_cast<int>(std::floor(c->longSeconds(static_cast<size_t>(i))));
  }
  return fiveSecondsAt(i, spline);
}

void FiveSchedulesPage::setValueAxes(bool on) {
  valueAxes_ = on;
  cursorReadings_.setStatisticsShown(on);
  showAxes();
}

void FiveSchedulesPage::showAxes() {
  // One span for all five: the charts share their time axis.
  std::vector<TimeSpan> timed;
  for (const Timing& t : timing_) {
    if (!t.xs.empty())
      timed.push_back({t.xs.front(), t.xs.back()});
    else if (t.longColumn && t.longColumn->longTimed())
      timed.push_back(
          {t.longColumn->longSeconds(0), t.longColumn->longSeconds(t.longColumn->count - 1)});
  }
  TimeSpan span = timed.empty() ? TimeSpan{} : timed.front();
  for (const TimeSpan& t : timed) {
    span.first = std::min(span.first, t.first);
    span.last = std::max(span.last, t.last);
  }
  const char decSep = work_.context().decimalSeparator;
  const auto five = charts();
  for (int k = 0; k < kFiveCharts; ++k) {
    Chart& chart = *five[k];
    const Timing& t = timing_[k];
    if (!timed.empty() && t.drawn)
      chart.setBottomAxis(timeAxis(chart.bottomAxis(), span, t.clock, decSep));
    else if (chart.bottomAxis().labelText) {
      Axis bottom = chart.bottomAxis();
      bottom.labels = false;
      bottom.labelText = nullptr;
      chart.setBottomAxis(bottom);
    }
    const bool values = t.drawn && (valueAxes_ || !timed.empty());
    if (values) {
      // fivePoint put the column's minimum at -1 and its maximum at 1.
      Axis left = valueAxis(chart.leftAxis(), -1, 1, curves_[k].min, curves_[k].max, decSep);
      left.labels = true;
      left.title = t.unit;
      chart.setLeftAxis(left);
    } else if (chart.leftAxis().labelText) {
      Axis left = designLeft_;
      left.visible = chart.leftAxis().visible;
      chart.setLeftAxis(left);
    }
  }
}

void FiveSchedulesPage::t45e(Timer& timer) {
  timer.setEnabled(false);
  run_.active = false;
  Button9.setEnabled(true);
  Button10.setEnabled(false);
  Button11.setEnabled(false);
  RadioButton8.setEnabled(true);
  RadioButton9.setEnabled(true);
  RadioButton10.setEnabled(true);
  work_.setLanguageChoiceEnabled(true);
  for (ComboBox* c : pickers()) c->setEnabled(true);
  if (held_.active) {
    Commands& cmd = work_.commands();
    cmd.ClearAction.setEnabled(held_.clear);
    cmd.UndoAction.setEnabled(held_.undo);
    cmd.RedoAction.setEnabled(held_.redo);
    held_.active = false;
  }
  // The other pages' Construct commands come back by their own rules.
  work_.runs().end(*this);
}

void FiveSchedulesPage::Button10Click() {
  if (!run_.active) return;  // nothing to pause
  Timer& timer = runTimer();
  timer.setEnabled(!timer.enabled());
  Button10.setCaption(toggledPauseCaption(Button10.caption()));
}

void FiveSchedulesPage::Button11Click() {
  if (!run_.active) return;
  t45e(runTimer());
  Button10.setCaption(runningPauseCaption(Button10.caption()));
  ProgressBar4.setPosition(0);
  clearCurves();
  Label20.setCaption(durationText(0));
  g5abort();
}

}  // namespace kaldren
