// The "Phase portrait" page: its controls, Construct, tick, Stop and Abort, its record.
#include "pages/phase_page.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "base/error.h"
#include "data/number_text.h"
#include "numeric/kld.h"
#include "numeric/number_format.h"
#include "pages/run_coordinator.h"

namespace kaldren {

using namespace model;

PhasePage::PhasePage(Workspace& work, PageControl& pages, Form& window)
    : PortraitPage(work),
      TabSheet3(&pages, "TabSheet3", "Phase portrait"),
      Series6((configurePortrait(Chart2, colors::Maroon, "Series6"), Chart2.seriesAt(0))),
      LineSeries32(
          (configureCompanion(Chart9, "LineSeries32", "LineSeries36"), Chart9.seriesAt(0))),
      LineSeries36(Chart9.seriesAt(1)),
      Timer2(&window, "Timer2") {
  ComboBox2.setBounds(2, 4, 133, 21);
  GroupBox6.setBounds(2, 30, 133, 58);
  RadioButton4.setBounds(10, 16, 110, 17);
  RadioButton5.setBounds(10, 35, 110, 17);
  GroupBox1.setBounds(2, 92, 133, 94);
  bind({&TabSheet3,
        &RadioButton4,
        &RadioButton5,
        &Label3,
        &Label13,
        &UpDown3,
        &GroupBox1,
        94,
        142,
        &Button5,
        &Button4,
        &Button3,
        &CheckBox2,
        &Label14,
        &TrackBar2,
        &ProgressBar2,
        &Chart2,
        &Label1,
        &Label2,
        &Chart9,
        &Label32,
        &Label33,
        &GroupBox10,
        &CheckBox4,
        &CheckBox6,
        &CheckBox7,
        &Timer2,
        /*degreeOnAfterRun=*/true});
  bindTrail(trailBox, trailPoints, trailUnit);
  bindLeftOut(leftOutLabel);
  bindPointsPerTick(PointsLabel, PointsPerTick);
  Button5.onClick = [this] { Button5Click(); };
  Button3.onClick = [this] { Button3Click(); };
  Button4.onClick = [this] { Button4Click(); };
  Timer2.onTimer = [this] { Timer2Timer(); };
}

void PhasePage::Button5Click() {
  // One run at a time: a replay that comes here during a run draws nothing, as the
  // disabled button would.
  if (running() || work_.runs().running()) return;
  followTable();  // the points-per-tick choice of the table loaded now
  Chart2.undoZoom();
  Timer2.setInterval(TrackBar2.position());
  work_.setLanguageChoiceEnabled(false);
  std::optional<ColumnSamples> column;
  try {
    column = work_.CM(ComboBox2.itemIndex());
  } catch (...) {
    // A text cell: the page has not changed, and the language may change again.
    work_.setLanguageChoiceEnabled(true);
    throw;
  }
  if (!column) {  // the user has been told; the portrait stays
    work_.setLanguageChoiceEnabled(true);
    return;
  }
  RadioButton4.setEnabled(false);
  RadioButton5.setEnabled(false);
  try {
    constructPortrait(*column);
  } catch (...) {
    // A fit that cannot be made leaves the page as it was, every control usable.
    endRun();
    throw;
  }
}

void PhasePage::constructPortrait(const ColumnSamples& column) {
  const PortraitSmoothing s = smoothing();
  if (column.isLong()) {
    constructLong(column, s);
  } else {
    constructShort(column, s);
  }
  st().PhaseBuilt = true;
  st().PhaseColumn = ComboBox2.itemIndex();
  st().PhaseSmoothing = static_cast<uint8_t>(s);
  st().PhaseDegree = static_cast<uint8_t>(UpDown3.position());
  work_.commands().SaveProjectAction.setEnabled(true);
}

void PhasePage::constructShort(const ColumnSamples& column, PortraitSmoothing s) {
  const std::string title = ComboBox2.text();
  if (s == PortraitSmoothing::Lsm)
    lsmFit_ = work_.mnk(column, static_cast<uint8_t>(UpDown3.position()));
  else
    splineFit_ = work_.spline(column);
  const PortraitPath path =
      s == PortraitSmoothing::Lsm ? phasePath(lsmFit_, column.SampleCount) : phasePath(splineFit_);
  const std::string problem = portraitProblem(path, "column " + title);
  if (!problem.empty()) throw Error(problem);

  ProgressBar2.setMax(path.count);
  const auto n = static_cast<uint16_t>(path.count);
  const std::string suffixed = captionPortrait(title, Maxm(column.Samples, column.SampleCount), s);
  const Bounds bounds{Maxm(*path.x, n), Mina(*path.x, n), Maxm(*path.y, n), Mina(*path.y, n)};
  // On the table's own times the companion curves lie at the column's times.
  const bool timed = !column.times.empty() && column.times.size() >= column.SampleCount;
  const std::vector<double> times =
      timed ? std::vector<double>(column.times.begin(), column.times.begin() + column.SampleCount)
            : std::vector<double>{};
  prepareLower(path.count, times, column.clock, s == PortraitSmoothing::Spline);
  readLower(path, s, suffixed, "d(" + suffixed + ")", column.leftOut, column.leftOut, times);
  showLeftOut(column.leftOut);

  if (CheckBox2.checked()) {
    beginRun(path, bounds, s == PortraitSmoothing::Spline ? kPortraitSplinePointsPerTick : 1);
  } else {
    drawAll(path, bounds);
    idleControls();
  }
}

// A long column's least-squares fit over every row; its spline refuses the count.
void PhasePage::constructLong(const ColumnSamples& column, PortraitSmoothing s) {
  const std::string title = ComboBox2.text();
  if (s == PortraitSmoothing::Spline) (void)work_.spline(column);
  LsmFit fit = work_.mnk(column, static_cast<uint8_t>(UpDown3.position()));
  PortraitAxis x = portraitAxis(std::move(fit.values)), y = portraitAxis(std::move(fit.derivs));
  const Bounds bounds = boundsOf(x, y);
  reduceLong(longPath(x, y), "column " + title);
  lsmFit_ = LsmFit{};  // the page's fit is the shared one now
  splineFit_ = SplineFit{};

  ProgressBar2.setMax(static_cast<int>(std::min<size_t>(column.count, 2147483647u)));
  const auto values = column.shared->begin();
  const std::string suffixed = captionPortrait(
      title, *std::max_element(values, values + static_cast<std::ptrdiff_t>(column.count)), s);
  showLeftOut(column.leftOut);
  drawLong(bounds, column, suffixed, "d(" + suffixed + ")", column.leftOut, column.leftOut,
           CheckBox2.checked());
  if (!CheckBox2.checked()) idleControls();
}

// The portrait's title and captions, the companion curves' captions (`max` the column's
// largest number); returns the title with the smoothing's suffix.
std::string PhasePage::captionPortrait(const std::string& title, double max, PortraitSmoothing s) {
  Series6.clear();
  Series6.setTitle(title);
  Label32.setCaption(title + " max= " + formatNumber(max, work_.context().decimalSeparator));
  Label33.setCaption("d(" + title + ")");
  const std::string suffixed = title + portraitSuffix(s);
  Series6.setTitle(suffixed);
  Label1.setCaption("d(" + suffixed + ")");
  Label2.setCaption(suffixed);
  return suffixed;
}

void PhasePage::Timer2Timer() {
  // A tick that comes after its run ended has nothing to draw.
  if (!running()) {
    Timer2.setEnabled(false);
    return;
  }
  bool atEnd = false;
  const int last = tickPoints(atEnd);
  ProgressBar2.setPosition(std::max(last, 0));
  if (atEnd) endRun();
}

void PhasePage::Button3Click() { toggleRun(); }

void PhasePage::Button4Click() { abortRun(); }

void PhasePage::ClearC2C3() {
  abortRun();  // a run has nothing left to draw into
  clearCurve(Series6);
  Label1.setCaption("");
  Label2.setCaption("");
  showLeftOut("");
  st().PhaseBuilt = false;
}

std::vector<std::string> PhasePage::record() const {
  const AnalysisState& s = work_.state();
  if (!s.PhaseBuilt) return {};
  return {std::to_string(s.PhaseColumn), std::to_string(s.PhaseSmoothing),
          std::to_string(s.PhaseDegree)};
}

void PhasePage::replay(const std::vector<std::string>& records) {
  CheckBox2.setChecked(false);  // a project's portrait is drawn at once
  const int column = records.size() >= 3 ? strToInt(records[0]) : -1;
  if (column < 0) {
    ComboBox2.setItemIndex(1);
    return;
  }
  ComboBox2.setItemIndex(column);
  if (records[1] == "1") {
    RadioButton4.setChecked(true);
    UpDown3.setPosition(strToInt(records[2]));
    degreeChanged();
  } else if (records[1] == "2") {
    RadioButton5.setChecked(true);
  }
  Button5Click();
}

void PhasePage::setCaptions(const std::vector<std::string>& lines) {
  captionFrom(lines, Caption::Animate, CheckBox2);
  captionFrom(lines, Caption::Construct, Button5);
  captionFrom(lines, Caption::Smoothing, GroupBox6);
  captionFrom(lines, Caption::Abort, Button4);
  captionFrom(lines, Caption::Stop, Button3);
  captionFrom(lines, Caption::Lsm, RadioButton4);
  captionFrom(lines, Caption::Spline, RadioButton5);
  captionFrom(lines, Caption::LsmDegree, Label3);
  captionFrom(lines, Caption::PhasePortrait, TabSheet3);
  captionFrom(lines, Caption::Properties, GroupBox10);
  captionFrom(lines, Caption::FatPortrait, CheckBox4);
  captionFrom(lines, Caption::FatRedSchedule, CheckBox6);
  captionFrom(lines, Caption::FatBlueSchedule, CheckBox7);
  trailCaptions(lines);
  setCursorCaptions(lines);
}

}  // namespace kaldren
