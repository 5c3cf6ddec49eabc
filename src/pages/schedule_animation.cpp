// The "Schedule" page's run: the timer's tick, the end of a run, pause and resume,
// Abort, Clear, the rate control and the degree label.
#include <algorithm>
#include <cmath>
#include <string>

#include "base/error.h"
#include "numeric/kld.h"
#include "pages/run_captions.h"
#include "pages/run_coordinator.h"
#include "pages/schedule_page.h"

namespace kaldren {

using namespace model;

// While the schedule animates, nothing may start another run or replace the data
// under it (the coordinator holds every page's Construct and the data commands); nor may
// Clear, Undo and Redo, which would take or fill the series being drawn.
void SchedulePage::beginScheduleRun(ScheduleCurve curve) {
  if (!work_.runs().begin(*this)) return;
  run_.curve = curve;
  run_.column = ComboBox1.text();
  run_.active = true;
  for (Action* a : {&cmd().ClearAction, &cmd().UndoAction, &cmd().RedoAction}) a->setEnabled(false);
}

void SchedulePage::endScheduleRun() {
  if (!run_.active) return;
  run_.active = false;
  work_.runs().end(*this);
}

void SchedulePage::Timer1Timer() {
  // A tick that comes after its run ended has nothing to draw.
  if (!run_.active) {
    Timer1.setEnabled(false);
    return;
  }
  try {
    scheduleTick();
  } catch (...) {
    // A tick that cannot draw ends the run as Abort does; the dispatcher then shows
    // why, once, and the timer is off.
    AbortActionExecute();
    throw;
  }
}

void SchedulePage::scheduleTick() {
  Timer1.setInterval(TrackBar1.position());
  if (drawn_.column.isLong()) {
    longTick();
    return;
  }
  const ScheduleCurve curve = run_.curve;
  const bool isSpline = curve.smoothing == Smoothing::Spline;
  const int s0 = drawIndex_;
  const TArray& values = curveValues(drawn_, curve);
  const double scale = curveScale(drawn_, curve);
  const int points = curvePoints(drawn_, curve);
  // A tick draws one sample (a spline: one sample interval), or as many as chosen, the
  // last tick what is left.
  const int perTick = static_cast<int>(pointsPerTick());
  int s1 = isSpline ? s0 + kSchedulePointsPerTick * perTick - 1 : s0 + perTick - 1;
  if (perTick > 1) s1 = std::min(s1, points - 1);
  // The time of the last sample the tick draws (of a spline, the start of its last
  // interval). Two samples, or a hundred spline points, make a second; on the table's
  // times the point's own time counts.
  const int shown = isSpline ? s0 + kSchedulePointsPerTick * (perTick - 1) : s1;
  Label5.setCaption(
      durationText(!xs_.empty() && shown >= 0 && static_cast<size_t>(shown) < xs_.size()
                       ? static_cast<int>(std::floor(xs_[static_cast<size_t>(shown)]))
                       : (isSpline ? shown / 100 : shown / 2)));
  const int available = std::min<int>(static_cast<int>(values.size()), points);
  if (!isSpline && points < 2) throw Error(tooFewForCurveMessage(run_.column, points));
  if (s1 >= available)
    throw Error("Column " + run_.column + ": the curve being drawn has " +
                std::to_string(available) + " points; the run cannot draw point " +
                std::to_string(s1 + 1) + " and stops.");

  if (isSpline) {
    LineSeries& series = Chart1.seriesAt(st().SeriesOnSchedule);
    const LineSeries::Batch batch(series);
    const double n = points;
    for (int s = s0; s <= s1; ++s)
      series.addXY(xs_.empty() ? s / n : xs_[static_cast<size_t>(s)],
                   Normir(values, static_cast<uint16_t>(s), scale));
  } else if (perTick == 1) {
    postroenie(values, scale, static_cast<uint16_t>(s0), points);
  } else {
    const LineSeries::Batch batch(Chart1.seriesAt(st().SeriesOnSchedule));
    for (int s = s0; s <= s1; ++s) postroenie(values, scale, static_cast<uint16_t>(s), points);
  }
  // One step a sample drawn.
  ProgressBar1.setPosition(ProgressBar1.position() +
                           (isSpline ? (s1 - s0 + 1) / kSchedulePointsPerTick : s1 - s0 + 1));

  if (s1 >= points - 1) {
    ++st().SeriesOnSchedule;
    timerend();
    if (st().SeriesOnSchedule >= kScheduleSeries) consGraph.setEnabled(false);
    cmd().UndoAction.setEnabled(true);
  }
  drawIndex_ = static_cast<uint16_t>(s1 + 1);
}

// A long curve's tick: the series shows that many more of its shared points.
void SchedulePage::longTick() {
  const ColumnSamples& c = drawn_.column;
  LineSeries& series = Chart1.seriesAt(st().SeriesOnSchedule);
  const size_t n = c.count, s0 = longDrawn_;
  if (!series.sampled() || s0 >= n || !drawn_.longValues || drawn_.longValues->size() < n)
    throw Error("Column " + run_.column + ": the curve being drawn has " + std::to_string(n) +
                " points; the run cannot draw point " + std::to_string(s0 + 1) + " and stops.");
  const size_t s1 = std::min(n, s0 + pointsPerTick());
  // The time of the last sample the tick draws.
  Label5.setCaption(durationText(c.longTimed() ? static_cast<int>(std::floor(c.longSeconds(s1 - 1)))
                                               : static_cast<int>((s1 - 1) / 2)));
  series.setSampledCount(s1);
  longDrawn_ = s1;
  ProgressBar1.setPosition(static_cast<int>(std::min<size_t>(s1, 2147483647u)));
  if (s1 >= n) {
    ++st().SeriesOnSchedule;
    timerend();
    if (st().SeriesOnSchedule >= kScheduleSeries) consGraph.setEnabled(false);
    cmd().UndoAction.setEnabled(true);
  }
}

void SchedulePage::timerend() {
  Timer1.setEnabled(false);
  ProgressBar1.setPosition(0);
  CheckBox1.setEnabled(true);
  cmd().SSAction.setEnabled(false);
  cmd().AbortAction.setEnabled(false);
  consGraph.setEnabled(st().SeriesOnSchedule < kScheduleSeries);
  cmd().ClearAction.setEnabled(true);
  enableScheduleChoices();
  cmd().RedoAction.setEnabled(st().SeriesOnSchedule < kScheduleSeries);
  endScheduleRun();
}

void SchedulePage::SSActionExecute() {
  if (!run_.active) return;  // nothing to pause
  Timer1.setEnabled(!Timer1.enabled());
  cmd().SSAction.setCaption(toggledPauseCaption(cmd().SSAction.caption()));
}

void SchedulePage::AbortActionExecute() {
  if (!run_.active) return;
  const int series = st().SeriesOnSchedule;
  timerend();
  Label4.setCaption("");
  Label5.setCaption("");
  showLeftOut("");
  clearCurve(Chart1.seriesAt(static_cast<size_t>(series)));
  showAxes();
  cmd().SSAction.setCaption(runningPauseCaption(cmd().SSAction.caption()));
  if (series == 0) {
    cmd().ClearAction.setEnabled(false);
    cmd().UndoAction.setEnabled(false);
  } else {
    cmd().UndoAction.setEnabled(true);
  }
  dropScheduleRecord(series);
}

void SchedulePage::ClearActionExecute() {
  if (run_.active) return;  // the run's series is not finished
  followTable();
  for (int k = kScheduleSeries - 1; k >= 0; --k)
    clearCurve(Chart1.seriesAt(static_cast<size_t>(k)));
  st().SeriesOnSchedule = 0;
  scheduleRecorded_.fill(false);
  picked_.reset();
  showAxes();
  consGraph.setEnabled(true);
  cmd().ClearAction.setEnabled(false);
  st().ScheduleHistory.clear();
  Label4.setCaption("");
  Label5.setCaption("");
  showLeftOut("");
  cmd().SaveProjectAction.setEnabled(false);
  cmd().UndoAction.setEnabled(false);
  cmd().RedoAction.setEnabled(false);
}

void SchedulePage::TrackBar1Change() {
  Timer1.setInterval(TrackBar1.position());
  Label12.setCaption(std::to_string(TrackBar1.position()) + " ms/p");
}

// Projects store the label while the fit uses the position, so the label follows
// every change of it (wired to the position's change as well as the mouse).
void SchedulePage::UpDown2MouseDown() { Label11.setCaption(std::to_string(UpDown2.position())); }

}  // namespace kaldren
