// The "Pseudo-phase portait" page: its controls, Construct, tick, Stop and Abort, its
// record.
#include "pages/pseudo_phase_page.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "analysis/long_column.h"
#include "base/error.h"
#include "data/number_text.h"
#include "numeric/kld.h"
#include "numeric/number_format.h"
#include "pages/run_coordinator.h"

namespace kaldren {

using namespace model;

// Member order matters here: members are built in the order the header declares them, so each
// chart exists before the series references taken from it. The comma expressions configure a chart
// first and then bind its series. LineSeries34 has no configure call of its own, because the
// initializer of LineSeries33 has already set up both series of Chart10.
PseudoPhasePage::PseudoPhasePage(Workspace& work, PageControl& pages, Form& window)
    : PortraitPage(work),
      TabSheet4(&pages, "TabSheet4", "Pseudo-phase portait"),
      LineSeries1((configurePortrait(Chart3, colors::DarkRed, "LineSeries1"), Chart3.seriesAt(0))),
      LineSeries33(
          (configureCompanion(Chart10, "LineSeries33", "LineSeries34"), Chart10.seriesAt(0))),
      LineSeries34(Chart10.seriesAt(1)),
      Timer3(&window, "Timer3") {
  Label9.setBounds(2, 8, 18, 13);
  Label10.setBounds(2, 34, 18, 13);
  ComboBox3.setBounds(20, 4, 115, 21);
  ComboBox4.setBounds(20, 30, 115, 21);
  GroupBox7.setBounds(2, 56, 133, 58);
  RadioButton6.setBounds(10, 16, 110, 17);
  RadioButton7.setBounds(10, 35, 110, 17);
  GroupBox4.setBounds(2, 118, 133, 93);
  bind({&TabSheet4, &RadioButton6, &RadioButton7, &Label8,    &Label15,    &UpDown1,   &GroupBox4,
        93,         138,           &Button6,      &Button7,   &Button8,    &CheckBox3, &Label16,
        &TrackBar3, &ProgressBar3, &Chart3,       &Label22,   &Label23,    &Chart10,   &Label34,
        &Label35,   &GroupBox11,   &CheckBox8,    &CheckBox9, &CheckBox10, &Timer3});
  bindTrail(trailBox, trailPoints, trailUnit);
  bindLeftOut(leftOutLabel);
  bindPointsPerTick(PointsLabel, PointsPerTick);
  // The handlers capture this page's address, so the page must stay where it was built for as long
  // as its controls can fire.
  Button6.onClick = [this] { Button6Click(); };
  Button8.onClick = [this] { Button8Click(); };
  Button7.onClick = [this] { Button7Click(); };
  Timer3.onTimer = [this] { Timer3Timer(); };
}

// Wipes the old portrait, then builds the new one from the current choices. On return the portrait
// is either finished, refused with the controls given back, or being animated, in which case
// Timer3Timer completes it.
void PseudoPhasePage::Button6Click() {
  // One run at a time: a replay that comes here during a run draws nothing.
  if (running() || work_.runs().running()) return;
  followTable();  // the points-per-tick choice of the table loaded now
  LineSeries1.setTitle(pseudoSeriesTitle(ComboBox3.text(), ComboBox4.text()));
  // The choices wait while the portrait is built; timerend2 gives them back.
  for (Control* c :
       std::initializer_list<Control*>{&RadioButton6, &RadioButton7, &UpDown1, &CheckBox3})
    c->setEnabled(false);
  LineSeries33.clear();
  LineSeries34.clear();
  LineSeries1.clear();
  setBuilt(false);  // the portrait it recorded is gone
  Chart3.undoZoom();
  try {
    constructPortrait();
  } catch (...) {
    // Nothing is drawn: no captions of a portrait that is not there, every control usable.
    clearCharts();
    // Works whether or not a run had begun: endRun gives the controls back first and turns to the
    // coordinator only for an active run.
    timerend2();
    throw;
  }
}

// Turns one table column into an axis by the chosen smoothing and captions it with the column's
// maximum. The axis is left untouched when the result is false.
bool PseudoPhasePage::smoothColumn(int column, PortraitAxis& axis, Label& caption,
                                   std::string& leftOut) {
  // Switched on again by idleControls, so every way out of a Construct has to reach timerend2, at
  // once or at the run's end.
  work_.setLanguageChoiceEnabled(false);
  const std::optional<ColumnSamples> c = work_.CM(column);
  if (!c) return false;
  const std::string title = std::string(work_.table().cell(column, 0));
  if (c->isLong()) {
    // Every row of a long column, fitted by least squares (its spline refuses the count).
    if (smoothing() == PortraitSmoothing::Spline) (void)work_.spline(*c);
    const auto values = c->shared->begin();
    caption.setCaption(
        title + " max= " +
        formatNumber(*std::max_element(values, values + static_cast<std::ptrdiff_t>(c->count)),
                     work_.context().decimalSeparator));
    leftOut = c->leftOut;
    axis = portraitAxis(std::move(work_.mnk(*c, static_cast<uint8_t>(UpDown1.position())).values));
    return true;
  }
  // The maximum is that of the samples as read, not of the smoothed values, so the drawn curve may
  // peak at another height.
  const double max = Maxm(c->Samples, c->SampleCount);
  caption.setCaption(title + " max= " + formatNumber(max, work_.context().decimalSeparator));
  leftOut = c->leftOut;
  if (smoothing() == PortraitSmoothing::Lsm) {
    axis = portraitAxis(work_.mnk(*c, static_cast<uint8_t>(UpDown1.position())).values,
                        c->SampleCount);
  } else {
    // A spline gives several points for each sample interval, so the axis takes the fit's own
    // count and not SampleCount.
    const SplineFit fit = work_.spline(*c);
    axis = portraitAxis(fit.values, fit.count);
  }
  return true;
}

// Smooths both columns, picks the long or the short way of drawing by the size of the fits, and
// records the choices last. Failures that throw are cleaned up by Button6Click.
void PseudoPhasePage::constructPortrait() {
  // The item index of a picker is used directly as the table column, and the same number goes into
  // the project record.
  const int xColumn = ComboBox3.itemIndex(), yColumn = ComboBox4.itemIndex();
  PortraitAxis x, y;
  std::string xLeftOut, yLeftOut;
  // Y is not read when X already failed. PseudoBuilt stays false on this way out, since
  // Button6Click cleared it beforehand.
  if (!smoothColumn(xColumn, x, Label34, xLeftOut) ||
      !smoothColumn(yColumn, y, Label35, yLeftOut)) {
    clearCharts();
    timerend2();
    return;
  }
  const PortraitSmoothing s = smoothing();
  const std::string xTitle = ComboBox3.text(), yTitle = ComboBox4.text();
  const std::string what = "columns " + xTitle + " and " + yTitle;
  const bool animate = CheckBox3.checked();
  // A fit of more values than the text table holds makes the portrait a long one.
  if (std::max(x.values.size(), y.values.size()) > kMaxShortSamples) {
    const Bounds bounds = boundsOf(x, y);
    // A long run draws from the reduced path, so the values kept from an earlier short portrait
    // are let go.
    x_ = y_ = PortraitAxis{};
    reduceLong(longPath(x, y), what);
    captionAxes(s, xLeftOut, yLeftOut);
    // The number of ticks, rounded up so that a partial last tick counts: 100001 points at 1000 a
    // tick give 101. The limit keeps the value within an int.
    ProgressBar3.setMax(static_cast<int>(
        std::min<size_t>((longCount() + pointsPerTick() - 1) / pointsPerTick(), 2147483647u)));
    drawLong(bounds, ColumnSamples{}, xTitle + portraitSuffix(s), yTitle + portraitSuffix(s),
             xLeftOut, yLeftOut, animate);
    // An animated portrait ends in Timer3Timer or by Abort instead.
    if (!animate) timerend2();
  } else {
    // Later ticks draw from these axes after this method has returned, so they move into members
    // before the path is made from them.
    x_ = std::move(x);
    y_ = std::move(y);
    const Bounds bounds{x_.max, x_.min, y_.max, y_.min};
    // As many points as the shorter column gives.
    const PortraitPath path = pseudoPath(x_, y_);
    // Checked before any caption or point is put on the page.
    const std::string problem = portraitProblem(path, what);
    if (!problem.empty()) throw Error(problem);

    captionAxes(s, xLeftOut, yLeftOut);
    prepareLower(path.count);
    readLower(path, s, xTitle + portraitSuffix(s), yTitle + portraitSuffix(s), xLeftOut, yLeftOut);
    // The numbers of the shorter column: its sample count, or its spline intervals + 1.
    ProgressBar3.setMax(
        s == PortraitSmoothing::Lsm ? path.count : path.count / kPortraitSplinePointsPerTick + 1);

    if (animate) {
      // One tick covers one sample step: a single point of a least-squares fit, or a whole
      // interval of a spline.
      beginRun(path, bounds, s == PortraitSmoothing::Spline ? kPortraitSplinePointsPerTick : 1);
    } else {
      // No tick will follow to end this one, so the controls are given back right here.
      drawAll(path, bounds);
      timerend2();
    }
  }
  // Reached only when both columns were smoothed and nothing threw. In an animated portrait the
  // run is still going at this moment, and Abort takes the flag back through setBuilt.
  st().PseudoBuilt = true;
  st().PseudoColumnX = xColumn;
  st().PseudoColumnY = yColumn;
  st().PseudoSmoothing = static_cast<uint8_t>(s);
  st().PseudoDegree = static_cast<uint8_t>(UpDown1.position());
  work_.commands().SaveProjectAction.setEnabled(true);
}

// The axis captions and the information line of what the columns left out.
void PseudoPhasePage::captionAxes(PortraitSmoothing s, const std::string& xLeftOut,
                                  const std::string& yLeftOut) {
  // Label23 belongs to the X axis and Label22 to the Y axis, the reverse of their numbering.
  Label23.setCaption(ComboBox3.text() + portraitSuffix(s));
  Label22.setCaption(ComboBox4.text() + portraitSuffix(s));
  // One column picked for both axes tells it once.
  showLeftOut(xLeftOut.empty() || xLeftOut == yLeftOut ? yLeftOut
              : yLeftOut.empty()                       ? xLeftOut
                                                       : xLeftOut + "\n" + yLeftOut);
}

void PseudoPhasePage::Timer3Timer() {
  // A tick that arrives after the run has ended only switches the timer off.
  if (!running()) {
    Timer3.setEnabled(false);
    return;
  }
  // Stepped before the drawing, because the last tick's timerend2 sets the bar back to 0 and a
  // later step would leave it at 1.
  ProgressBar3.setPosition(ProgressBar3.position() + 1);
  bool atEnd = false;
  tickPoints(atEnd);
  if (atEnd) timerend2();
}

void PseudoPhasePage::timerend2() { endRun(); }

// A paused run is still active: the Constructs and data commands stay held until it is resumed and
// finishes, or is aborted.
void PseudoPhasePage::Button8Click() { toggleRun(); }

void PseudoPhasePage::Button7Click() { abortRun(); }

void PseudoPhasePage::clearPage() {
  // Comes first so that no run goes on drawing into the cleared page. Without a run it does
  // nothing, which is why the curve is cleared separately below.
  abortRun();
  clearCurve(LineSeries1);
  // The axis captions name the old table's columns.
  Label22.setCaption("");
  Label23.setCaption("");
  showLeftOut("");
  setBuilt(false);
}

// Taken from the state stored at the last Construct and not from the controls, which may have been
// changed since without drawing.
std::vector<std::string> PseudoPhasePage::record() const {
  const AnalysisState& s = work_.state();
  if (!s.PseudoBuilt) return {};
  return {std::to_string(s.PseudoColumnX), std::to_string(s.PseudoColumnY),
          std::to_string(s.PseudoSmoothing), std::to_string(s.PseudoDegree)};
}

void PseudoPhasePage::replay(const std::vector<std::string>& records) {
  CheckBox3.setChecked(false);  // a project's portrait is drawn at once
  // A record of fewer than four fields is treated like none: both columns become -1 and nothing is
  // drawn.
  const bool complete = records.size() >= 4;
  const int x = complete ? strToInt(records[0]) : -1;
  const int y = complete ? strToInt(records[1]) : -1;
  if (x < 0 || y < 0) {
    ComboBox3.setItemIndex(1);
    ComboBox4.setItemIndex(1);
    return;
  }
  ComboBox3.setItemIndex(x);
  ComboBox4.setItemIndex(y);
  // Any other smoothing value leaves the radio buttons as they are. The degree is restored only
  // for LSM, as the spline does not use it.
  if (records[2] == "1") {
    RadioButton6.setChecked(true);
    UpDown1.setPosition(strToInt(records[3]));
    degreeChanged();
  } else if (records[2] == "2") {
    RadioButton7.setChecked(true);
  }
  Button6Click();
}

void PseudoPhasePage::setCaptions(const std::vector<std::string>& lines) {
  captionFrom(lines, Caption::Animate, CheckBox3);
  captionFrom(lines, Caption::Construct, Button6);
  captionFrom(lines, Caption::Smoothing, GroupBox7);
  captionFrom(lines, Caption::Abort, Button7);
  // This caption also shows whether a run is paused. beginRun switches the language choice off,
  // which keeps a new language from replacing it in mid-run.
  captionFrom(lines, Caption::Stop, Button8);
  captionFrom(lines, Caption::Lsm, RadioButton6);
  captionFrom(lines, Caption::Spline, RadioButton7);
  captionFrom(lines, Caption::LsmDegree, Label8);
  captionFrom(lines, Caption::PseudoPhasePortrait, TabSheet4);
  captionFrom(lines, Caption::Properties, GroupBox11);
  captionFrom(lines, Caption::FatPortrait, CheckBox8);
  captionFrom(lines, Caption::FatRedSchedule, CheckBox9);
  captionFrom(lines, Caption::FatBlueSchedule, CheckBox10);
  trailCaptions(lines);
  setCursorCaptions(lines);
}

}  // namespace kaldren
