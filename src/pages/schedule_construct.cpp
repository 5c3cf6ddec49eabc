// The "Schedule" page's Construct: the column extracted and smoothed, the information
// labels, the settings kept for Redo and for the project, and the curve drawn at once
// or handed to the timer. Also the handlers of the smoothing and animation choices.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "analysis/curve_time.h"
#include "base/error.h"
#include "numeric/kld.h"
#include "numeric/number_format.h"
#include "pages/run_coordinator.h"
#include "pages/schedule_page.h"

namespace kaldren {

using namespace model;

// The choices as an idle page offers them: the degree only with "LSM", "Derivative"
// not with "No"; and the language may change again.
void SchedulePage::enableScheduleChoices() {
  RadioButton1.setEnabled(true);
  RadioButton2.setEnabled(true);
  RadioButton3.setEnabled(true);
  UpDown2.setEnabled(RadioButton1.checked());
  CheckBox5.setEnabled(!RadioButton3.checked());
  work_.setLanguageChoiceEnabled(true);
}

void SchedulePage::lockChoices() {
  cmd().ClearAction.setEnabled(false);
  UpDown2.setEnabled(false);
  RadioButton1.setEnabled(false);
  RadioButton2.setEnabled(false);
  RadioButton3.setEnabled(false);
  CheckBox5.setEnabled(false);
}

SchedulePage::Snapshot SchedulePage::snapshot() const {
  Snapshot s;
  s.series = st().SeriesOnSchedule;
  s.lastColumn = st().LastColumn;
  s.lastDegree = st().LastDegree;
  s.lastSmoothing = st().LastSmoothing;
  s.lastDerivative = st().LastDerivative;
  s.historySize = st().ScheduleHistory.size();
  s.label4 = Label4.caption();
  s.label5 = Label5.caption();
  s.leftOut = LeftOutLabel.caption();
  s.progressMax = ProgressBar1.max();
  s.undo = cmd().UndoAction.enabled();
  s.redo = cmd().RedoAction.enabled();
  s.save = cmd().SaveProjectAction.enabled();
  s.construct = consGraph.enabled();
  return s;
}

void SchedulePage::restore(const Snapshot& s) {
  Timer1.setEnabled(false);
  endScheduleRun();
  cmd().SSAction.setEnabled(false);
  cmd().AbortAction.setEnabled(false);
  CheckBox1.setEnabled(true);
  ProgressBar1.setPosition(0);
  ProgressBar1.setMax(s.progressMax);
  clearCurve(Chart1.seriesAt(static_cast<size_t>(s.series)));
  st().SeriesOnSchedule = static_cast<uint8_t>(s.series);
  st().LastColumn = s.lastColumn;
  st().LastDegree = s.lastDegree;
  st().LastSmoothing = s.lastSmoothing;
  st().LastDerivative = s.lastDerivative;
  if (st().ScheduleHistory.size() > s.historySize) st().ScheduleHistory.resize(s.historySize);
  Label4.setCaption(s.label4);
  Label5.setCaption(s.label5);
  showLeftOut(s.leftOut);
  // Clear was switched off for the Construct; it comes back only if the chart has a
  // curve to remove: on an empty chart it would only drop Redo and Save project.
  cmd().ClearAction.setEnabled(s.series > 0);
  cmd().UndoAction.setEnabled(s.undo);
  cmd().RedoAction.setEnabled(s.redo);
  cmd().SaveProjectAction.setEnabled(s.save);
  consGraph.setEnabled(s.construct);
  enableScheduleChoices();
  showAxes();
}

void SchedulePage::consGraphClick() {
  // One run at a time, and no seventh series: a replay or Redo that comes here in
  // those states draws nothing, as the disabled button would.
  if (run_.active || work_.runs().running() || curveCount() >= kScheduleSeries) return;

  followTable();
  Chart1.undoZoom();
  Timer1.setInterval(TrackBar1.position());

  const Snapshot before = snapshot();
  lockChoices();
  work_.setLanguageChoiceEnabled(false);
  try {
    const int column = ComboBox1.itemIndex();
    std::optional<ColumnSamples> samples = work_.CM(column);
    if (!samples) {  // the user has been told
      restore(before);
      return;
    }
    // A raw curve of one number, which has no time span, is refused by graph().
    const ScheduleCurve curve = chosenCurve();
    CurveSource src{std::move(*samples), {}, {}};
    if (curve.smoothing == Smoothing::Lsm)
      src.lsm = work_.mnk(src.column, static_cast<uint8_t>(UpDown2.position()));
    if (curve.smoothing == Smoothing::Spline) src.spline = work_.spline(src.column);
    if (src.column.isLong()) {
      // The curve's array shared with the series and the readout, not copied.
      if (curve.smoothing == Smoothing::No)
        src.longValues = src.column.shared;
      else
        src.longValues = std::make_shared<const TArray>(
            std::move(curve.derivative ? src.lsm.derivs : src.lsm.values));
      src.lsm.values = {};
      src.lsm.derivs = {};
    }
    drawn_ = std::move(src);
    const ColumnSamples& c = drawn_.column;

    double max = 0;
    if (c.isLong()) {
      ProgressBar1.setMax(static_cast<int>(std::min<size_t>(c.count, 2147483647u)));
      Label5.setCaption(durationText(c.longTimed()
                                         ? static_cast<int>(std::floor(c.longSeconds(c.count - 1)))
                                         : static_cast<int>((c.count - 1) / 2)));
      max = *std::max_element(c.shared->begin(),
                              c.shared->begin() + static_cast<std::ptrdiff_t>(c.count));
    } else {
      ProgressBar1.setMax(c.SampleCount);
      // On the table's times the column lasts to its last sample's time.
      Label5.setCaption(durationText(c.times.size() >= c.SampleCount && c.SampleCount > 0
                                         ? static_cast<int>(std::floor(c.times[c.SampleCount - 1u]))
                                         : (c.SampleCount - 1) / 2));
      max = Maxm(c.Samples, c.SampleCount);
    }
    const char decSep = work_.context().decimalSeparator;
    // Cut to the group's width, the title first; the number keeps its exponent.
    Label4.setTextFit(TextFit::TitledNumber, decSep);
    Label4.setCaption(ComboBox1.text() + " max= " + formatNumber(max, decSep));
    showLeftOut(c.leftOut);

    st().LastColumn = column;
    st().LastDegree = static_cast<uint8_t>(UpDown2.position());
    st().LastSmoothing = lastSmoothingCode(curve.smoothing);
    st().LastDerivative = curve.derivative;

    graph();
    recordCurve(before.series, column, curve);
    cmd().SaveProjectAction.setEnabled(true);
    // Undo waits for the run's end: it would take the series the timer is drawing.
    if (!run_.active) cmd().UndoAction.setEnabled(true);
  } catch (...) {
    restore(before);
    throw;
  }
}

// The curve's record for the project, kept only for a table that was loaded.
void SchedulePage::recordCurve(int series, int column, ScheduleCurve curve) {
  scheduleRecorded_[static_cast<size_t>(series)] = st().DataLoaded;
  if (!st().DataLoaded) return;
  auto& h = st().ScheduleHistory;
  h.push_back(std::to_string(column));
  h.push_back(historySmoothingCode(curve.smoothing));
  h.push_back(curve.derivative ? "1" : "0");
  h.push_back(Label11.caption());
}

void SchedulePage::graph() {
  if (st().SeriesOnSchedule >= kScheduleSeries)
    throw Error("The chart holds six curves: remove one with Undo or Clear first.");
  const ScheduleCurve curve = chosenCurve();
  const bool isSpline = curve.smoothing == Smoothing::Spline;
  if (drawn_.column.isLong()) {
    if (isSpline || !drawn_.longValues || drawn_.longValues->size() < drawn_.column.count)
      throw Error("The curve of column " + ComboBox1.text() + " cannot be drawn: its values hold " +
                  std::to_string(drawn_.longValues ? drawn_.longValues->size() : 0) + " of its " +
                  std::to_string(drawn_.column.count) + " points.");
    LineSeries& series = Chart1.seriesAt(st().SeriesOnSchedule);
    series.setTitle(curveTitle(ComboBox1.text(), curve));
    xs_.clear();
    setUpLongCurve(series, curve, !CheckBox1.checked());
  } else {
    graphShort(curve);
  }
  finishGraph(curve);
}

// A long column's curve: shared values, x from the table's times, the interval or
// 0 .. 1; the cursors read the exact samples.
void SchedulePage::setUpLongCurve(LineSeries& series, ScheduleCurve curve, bool all) {
  const ColumnSamples& column = drawn_.column;
  const size_t n = column.count;
  const bool timed = column.longTimed();
  const double scale = curveScale(drawn_, curve);
  const Shown shown{timed, scale, timed || valueAxes_ ? unitOf(column.title) : "", column.clock};
  shown_[st().SeriesOnSchedule] = shown;

  cursorReadings_.set(series, longReading(series.title(), drawn_.longValues, column, shown.unit));

  model::SampledPoints points;
  points.ys = drawn_.longValues;
  points.xs = column.sharedTimes;
  points.count = all ? n : 0;
  points.dx = column.interval > 0 ? column.interval : 1.0 / static_cast<double>(n - 1);
  points.yScale = scale == 0 ? 0 : 1 / scale;
  longFirstX_ = timed ? column.longSeconds(0) : 0;
  longLastX_ = timed ? column.longSeconds(n - 1) : 1;
  longDrawn_ = points.count;
  series.setSampled(std::move(points));
}

void SchedulePage::graphShort(ScheduleCurve curve) {
  const bool isSpline = curve.smoothing == Smoothing::Spline;
  // Check the whole curve before anything is drawn or started, so neither the
  // immediate drawing nor a tick ever reads past the array.
  const int points = curvePoints(drawn_, curve);
  if (!isSpline && points < 2) throw Error(tooFewForCurveMessage(ComboBox1.text(), points));
  const TArray& values = curveValues(drawn_, curve);
  if (points < 1 || values.size() < static_cast<size_t>(points))
    throw Error("The curve of column " + ComboBox1.text() + " cannot be drawn: it should have " +
                std::to_string(points) + " points, its values hold " +
                std::to_string(values.size()) + ".");

  LineSeries& series = Chart1.seriesAt(st().SeriesOnSchedule);
  series.setTitle(curveTitle(ComboBox1.text(), curve));
  // On the table's own times each point lies at its time; a column whose times do not
  // reach its last sample keeps the described x.
  const ColumnSamples& column = drawn_.column;
  const bool timed = !column.times.empty() && column.times.size() >= column.SampleCount;
  const std::vector<double> times =
      timed ? std::vector<double>(column.times.begin(), column.times.begin() + column.SampleCount)
            : std::vector<double>{};
  if (!timed)
    xs_.clear();
  else if (isSpline)
    xs_ = splinePointTimes(times, points);
  else
    xs_.assign(times.begin(), times.begin() + points);
  const Shown shown{timed, curveScale(drawn_, curve),
                    timed || valueAxes_ ? unitOf(column.title) : "", column.clock};
  shown_[st().SeriesOnSchedule] = shown;
  // The cursors read the curve's own numbers, not the scaled points.
  CurveReading reading = isSpline ? splineReading(series.title(), values, times)
                                  : sampleReading(series.title(), values, times);
  reading.note = column.leftOut;
  reading.decimals = column.decimals;
  reading.unit = shown.unit;
  cursorReadings_.set(series, std::move(reading));
}

void SchedulePage::finishGraph(ScheduleCurve curve) {
  if (CheckBox1.checked()) {
    drawIndex_ = 0;
    consGraph.setEnabled(false);
    cmd().SSAction.setEnabled(true);
    cmd().AbortAction.setEnabled(true);
    CheckBox1.setEnabled(false);
    beginScheduleRun(curve);
    Timer1.setEnabled(true);
    showAxes();
    return;
  }

  drawWholeCurve(curve);
  ++st().SeriesOnSchedule;
  showAxes();
  if (st().SeriesOnSchedule >= kScheduleSeries) {
    consGraph.setEnabled(false);
    cmd().RedoAction.setEnabled(false);
  }
  cmd().ClearAction.setEnabled(true);
  enableScheduleChoices();
}

// Up to 65535 points in one go: room is made once, and each point is one division and
// one append.
void SchedulePage::drawWholeCurve(ScheduleCurve curve) {
  if (drawn_.column.isLong()) return;  // its points are the series' already
  const TArray& values = curveValues(drawn_, curve);
  const double scale = curveScale(drawn_, curve);
  const int n = curvePoints(drawn_, curve);
  LineSeries& series = Chart1.seriesAt(st().SeriesOnSchedule);
  const LineSeries::Batch batch(series);
  series.reserve(series.count() + static_cast<size_t>(n));
  if (curve.smoothing == Smoothing::Spline) {
    // Point s lies at 0.02 (s + 1) samples but is drawn at s / SplineCount, as the
    // ticks draw it.
    for (int s = 0; s < n; ++s)
      series.addXY(xs_.empty() ? static_cast<double>(s) / n : xs_[static_cast<size_t>(s)],
                   Normir(values, static_cast<uint16_t>(s), scale));
  } else {
    for (int k = 0; k < n; ++k)
      series.addXY(pointX(k, n), Normir(values, static_cast<uint16_t>(k), scale));
  }
  drawIndex_ = static_cast<uint16_t>(n);
}

void SchedulePage::postroenie(const TArray& mass, double obmax, uint16_t i, int32_t n) {
  if (n < 2)
    throw Error("A curve of " + std::to_string(n) + (n == 1 ? " point" : " points") +
                " cannot be drawn over time: it needs at least 2.");
  if (i >= mass.size() || i >= n)
    throw Error("Point " + std::to_string(i) + " lies beyond the curve's " +
                std::to_string(std::min<size_t>(mass.size(), static_cast<size_t>(n))) + " points.");
  Chart1.seriesAt(st().SeriesOnSchedule).addXY(pointX(i, n), Normir(mass, i, obmax));
}

// A Construct's record for the project goes when its curve goes (Undo, Abort), so a
// saved project rebuilds what the chart shows.
void SchedulePage::dropScheduleRecord(int series) {
  if (series < 0 || series >= kScheduleSeries || !scheduleRecorded_[series]) return;
  scheduleRecorded_[series] = false;
  auto& h = st().ScheduleHistory;
  h.resize(h.size() >= 4 ? h.size() - 4 : 0);
}

void SchedulePage::RadioButton1Click() {
  CheckBox5.setEnabled(true);
  UpDown2.setEnabled(true);
  Label11.setFontColor(colors::Black);
}

void SchedulePage::RadioButton2Click() {
  CheckBox5.setEnabled(true);
  UpDown2.setEnabled(false);
  Label11.setFontColor(colors::Gray);
}

void SchedulePage::RadioButton3Click() {
  CheckBox5.setEnabled(false);
  CheckBox5.setChecked(false);
  UpDown2.setEnabled(false);
  Label11.setFontColor(colors::Gray);
}

// The rate and progress controls sit in the lower part of the group, shown only while
// it is tall.
void SchedulePage::CheckBox1Click() {
  // The points-per-tick row, while shown (a long table is loaded), below the progress
  // bar.
  if (CheckBox1.checked()) {
    animationShown_ = false;
    followTable();
    const int points = pointsShown_ ? kPointsRow : 0;
    GroupBox2.setHeight(149 + points);
    GroupBox3.setTop(GroupBox3.top() + 48 + points);
    animationShown_ = true;
  } else {
    const int points = pointsShown_ ? kPointsRow : 0;
    GroupBox2.setHeight(102);
    GroupBox3.setTop(GroupBox3.top() - 48 - points);
    animationShown_ = false;
  }
}

}  // namespace kaldren
