// The "Schedule" page's Construct: the column extracted and smoothed, the information
// labels, the settings kept for Redo and for the project, and the curve drawn at once
// or handed to the timer. Also the handlers of the smoothing and animation choices.
#include <string>

#include "app/form1.h"
#include "base/error.h"
#include "numeric/kld.h"
#include "numeric/number_format.h"

namespace kaldren {

using namespace ui;

ScheduleCurve TForm1::chosenScheduleCurve() const {
  ScheduleCurve c;
  if (RadioButton2.checked())
    c.smoothing = Smoothing::Spline;
  else if (RadioButton3.checked())
    c.smoothing = Smoothing::No;
  c.derivative = c.smoothing != Smoothing::No && CheckBox5.checked();
  return c;
}

void TForm1::setLanguageGroupEnabled(bool on) {
  if (Form4) Form4->GroupBox3.setEnabled(on);
}

// The choices as an idle page offers them: the degree only with "LSM", "Derivative"
// not with "No"; and the language may change again.
void TForm1::enableScheduleChoices() {
  RadioButton1.setEnabled(true);
  RadioButton2.setEnabled(true);
  RadioButton3.setEnabled(true);
  UpDown2.setEnabled(RadioButton1.checked());
  CheckBox5.setEnabled(!RadioButton3.checked());
  setLanguageGroupEnabled(true);
}

void TForm1::consGraphClick() {
  // One run at a time, and no seventh series: a replay or Redo that comes here in
  // those states draws nothing, as the disabled button would.
  if (scheduleRun_.active || st_.SeriesOnSchedule >= kScheduleSeries) return;

  st_.ExtractFailed = false;
  Chart1.undoZoom();
  Timer1.setInterval(TrackBar1.position());

  // What a Construct that cannot draw must put back, so that it leaves the page as the
  // user had it: no part of a curve, no record, no timer, every control usable.
  const uint8_t series = st_.SeriesOnSchedule;
  const int lastColumn = st_.LastColumn;
  const uint8_t lastDegree = st_.LastDegree, lastSmoothing = st_.LastSmoothing;
  const bool lastDerivative = st_.LastDerivative;
  const size_t historySize = st_.ScheduleHistory.size();
  const std::string label4 = Label4.caption(), label5 = Label5.caption();
  const int progressMax = ProgressBar1.max();
  const bool undoOn = UndoAction.enabled(),
             redoOn = RedoAction.enabled(), saveOn = SaveProjectAction.enabled(),
             constructOn = consGraph.enabled();
  auto backToIdle = [&] {
    Timer1.setEnabled(false);
    if (scheduleRun_.active) endScheduleRun();
    SSAction.setEnabled(false);
    AbortAction.setEnabled(false);
    CheckBox1.setEnabled(true);
    ProgressBar1.setPosition(0);
    ProgressBar1.setMax(progressMax);
    LineSeries& s = Chart1.seriesAt(series);
    s.clear();
    s.setTitle(" ");
    st_.SeriesOnSchedule = series;
    st_.LastColumn = lastColumn;
    st_.LastDegree = lastDegree;
    st_.LastSmoothing = lastSmoothing;
    st_.LastDerivative = lastDerivative;
    if (st_.ScheduleHistory.size() > historySize) st_.ScheduleHistory.resize(historySize);
    Label4.setCaption(label4);
    Label5.setCaption(label5);
    // Clear was switched off for the Construct; like the other controls it comes back,
    // also on an empty chart, where it has nothing to remove.
    ClearAction.setEnabled(true);
    UndoAction.setEnabled(undoOn);
    RedoAction.setEnabled(redoOn);
    SaveProjectAction.setEnabled(saveOn);
    consGraph.setEnabled(constructOn);
    enableScheduleChoices();
  };

  ClearAction.setEnabled(false);
  UpDown2.setEnabled(false);
  RadioButton1.setEnabled(false);
  RadioButton2.setEnabled(false);
  RadioButton3.setEnabled(false);
  CheckBox5.setEnabled(false);
  try {
    const int column = ComboBox1.itemIndex();
    CM(column);
    if (st_.ExtractFailed) {  // CM has said so
      backToIdle();
      return;
    }
    // A raw curve of one number, which has no time span, is refused by graph().
    const ScheduleCurve curve = chosenScheduleCurve();
    if (curve.smoothing == Smoothing::Lsm) mnk(static_cast<uint8_t>(UpDown2.position()));
    if (curve.smoothing == Smoothing::Spline) spline();

    ProgressBar1.setMax(st_.SampleCount);
    Label5.setCaption(durationText((st_.SampleCount - 1) / 2));
    Label4.setCaption(ComboBox1.text() + " max= " +
                      formatNumber(Maxm(st_.Samples, st_.SampleCount), services_.decimalSeparator));

    st_.LastColumn = column;
    st_.LastDegree = static_cast<uint8_t>(UpDown2.position());
    st_.LastSmoothing = lastSmoothingCode(curve.smoothing);
    st_.LastDerivative = curve.derivative;

    graph();

    scheduleRecorded_[series] = st_.DataLoaded;
    if (st_.DataLoaded) {
      st_.ScheduleHistory.push_back(std::to_string(column));
      st_.ScheduleHistory.push_back(historySmoothingCode(curve.smoothing));
      st_.ScheduleHistory.push_back(curve.derivative ? "1" : "0");
      st_.ScheduleHistory.push_back(Label11.caption());
    }
    SaveProjectAction.setEnabled(true);
    // Undo waits for the run's end: it would take the series the timer is drawing.
    if (!scheduleRun_.active) UndoAction.setEnabled(true);
  } catch (...) {
    backToIdle();
    throw;
  }
}

void TForm1::graph() {
  if (st_.SeriesOnSchedule >= kScheduleSeries)
    throw Error("The chart holds six curves: remove one with Undo or Clear first.");
  const ScheduleCurve curve = chosenScheduleCurve();
  const bool isSpline = curve.smoothing == Smoothing::Spline;
  // Check the whole curve before anything is drawn or started, so neither the
  // immediate drawing nor a tick ever reads past the array.
  const int points = isSpline ? st_.SplineCount : st_.SampleCount;
  if (!isSpline && points < 2) throw Error(tooFewForCurveMessage(ComboBox1.text(), points));
  const TArray& values = curveValues(st_, curve);
  if (points < 1 || values.size() < static_cast<size_t>(points))
    throw Error("The curve of column " + ComboBox1.text() + " cannot be drawn: it should have " +
                std::to_string(points) + " points, its values hold " +
                std::to_string(values.size()) + ".");

  Chart1.seriesAt(st_.SeriesOnSchedule).setTitle(curveTitle(ComboBox1.text(), curve));

  if (CheckBox1.checked()) {
    st_.DrawIndex = 0;
    consGraph.setEnabled(false);
    SSAction.setEnabled(true);
    AbortAction.setEnabled(true);
    CheckBox1.setEnabled(false);
    // The run's end test compares with SampleCount.
    if (isSpline) st_.SampleCount = st_.SplineCount;
    beginScheduleRun(curve);
    Timer1.setEnabled(true);
    return;
  }

  drawWholeCurve(curve);
  ++st_.SeriesOnSchedule;
  if (st_.SeriesOnSchedule >= kScheduleSeries) {
    consGraph.setEnabled(false);
    RedoAction.setEnabled(false);
  }
  ClearAction.setEnabled(true);
  enableScheduleChoices();
}

// Up to 65535 points in one go: room is made once, and each point is one division and
// one append.
void TForm1::drawWholeCurve(ScheduleCurve curve) {
  const TArray& values = curveValues(st_, curve);
  const double scale = curveScale(st_, curve);
  LineSeries& series = Chart1.seriesAt(st_.SeriesOnSchedule);
  const LineSeries::Batch batch(series);
  if (curve.smoothing == Smoothing::Spline) {
    // Point s lies at 0.02 (s + 1) samples but is drawn at s / SplineCount, as the
    // ticks draw it.
    const int n = st_.SplineCount;
    series.reserve(series.count() + static_cast<size_t>(n));
    for (int s = 0; s < n; ++s)
      series.addXY(static_cast<double>(s) / n, Normir(values, static_cast<uint16_t>(s), scale));
    st_.DrawIndex = static_cast<uint16_t>(n);
    return;
  }
  const int n = st_.SampleCount;
  series.reserve(series.count() + static_cast<size_t>(n));
  for (int k = 0; k < n; ++k)
    series.addXY(schedulePointX(k, n), Normir(values, static_cast<uint16_t>(k), scale));
  st_.DrawIndex = static_cast<uint16_t>(n);
}

void TForm1::postroenie(const TArray& mass, double obmax, uint16_t i, int32_t n) {
  if (n < 2)
    throw Error("A curve of " + std::to_string(n) + (n == 1 ? " point" : " points") +
                " cannot be drawn over time: it needs at least 2.");
  if (i >= mass.size() || i >= n)
    throw Error("Point " + std::to_string(i) + " lies beyond the curve's " +
                std::to_string(std::min<size_t>(mass.size(), static_cast<size_t>(n))) + " points.");
  Chart1.seriesAt(st_.SeriesOnSchedule).addXY(schedulePointX(i, n), Normir(mass, i, obmax));
}

// A Construct's record for the project goes when its curve goes (Undo, Abort), so a
// saved project rebuilds what the chart shows.
void TForm1::dropScheduleRecord(int series) {
  if (series < 0 || series >= kScheduleSeries || !scheduleRecorded_[series]) return;
  scheduleRecorded_[series] = false;
  auto& h = st_.ScheduleHistory;
  h.resize(h.size() >= 4 ? h.size() - 4 : 0);
}

void TForm1::RadioButton1Click() {
  CheckBox5.setEnabled(true);
  UpDown2.setEnabled(true);
  Label11.setFontColor(colors::Black);
}

void TForm1::RadioButton2Click() {
  CheckBox5.setEnabled(true);
  UpDown2.setEnabled(false);
  Label11.setFontColor(colors::Gray);
}

void TForm1::RadioButton3Click() {
  CheckBox5.setEnabled(false);
  CheckBox5.setChecked(false);
  UpDown2.setEnabled(false);
  Label11.setFontColor(colors::Gray);
}

// The rate and progress controls sit in the lower part of the group, shown only while
// it is tall.
void TForm1::CheckBox1Click() {
  if (CheckBox1.checked()) {
    GroupBox2.setHeight(149);
    GroupBox3.setTop(GroupBox3.top() + 48);
  } else {
    GroupBox2.setHeight(102);
    GroupBox3.setTop(GroupBox3.top() - 48);
  }
}

}  // namespace kaldren
