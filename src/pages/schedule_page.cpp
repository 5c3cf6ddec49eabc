// The "Schedule" page's controls: their look, their places, their handlers; what the
// window asks of every page.
#include "pages/schedule_page.h"

#include <string>

#include "base/captions.h"
#include "data/number_text.h"
#include "pages/run_coordinator.h"
#include "pages/schedule_chart.h"

namespace kaldren {

using namespace model;

namespace {

// Chart1 is configured as its first series is named, before the members naming them.
LineSeries& scheduleSeries(Chart& chart, size_t index) {
  if (chart.series().empty()) configureScheduleChart(chart);
  return chart.seriesAt(index);
}

}  // namespace

SchedulePage::SchedulePage(Workspace& work, PageControl& pages, Form& window)
    : ChartPage(work),
      TabSheet2(&pages, "TabSheet2", "Schedule"),
      Series1(scheduleSeries(Chart1, 0)),
      Series7(scheduleSeries(Chart1, 1)),
      Series2(scheduleSeries(Chart1, 2)),
      Series3(scheduleSeries(Chart1, 3)),
      Series4(scheduleSeries(Chart1, 4)),
      Series5(scheduleSeries(Chart1, 5)),
      Timer1(&window, "Timer1") {
  configure();
  layout();
  wire();
}

void SchedulePage::configure() {
  // Axes, legend and series as configureScheduleChart made them; the zoom animates.
  Chart1.setZoomSteps(100);
  cursors_.attach(Chart1);
  designBottom_ = Chart1.bottomAxis();
}

// A 137-pixel column of controls, the chart to its right.
void SchedulePage::layout() {
  ComboBox1.setBounds(2, 4, 133, 21);
  GroupBox5.setBounds(2, 30, 133, 78);
  RadioButton3.setBounds(10, 16, 110, 17);
  RadioButton1.setBounds(10, 35, 110, 17);
  RadioButton2.setBounds(10, 54, 110, 17);
  RadioButton1.setChecked(true);
  GroupBox2.setBounds(2, 112, 133, 102);
  consGraph.setBounds(8, 14, 117, 25);
  CheckBox5.setBounds(8, 44, 80, 17);
  // Room for "10" clear of "Derivative" and of the up-down.
  Label11.setBounds(91, 45, 16, 13);
  UpDown2.setBounds(110, 41, 17, 21);
  CheckBox1.setBounds(8, 62, 117, 17);
  BClear.setBounds(6, 80, 38, 20);
  BStartStop.setBounds(46, 80, 40, 20);
  Button1.setBounds(88, 80, 39, 20);
  // "100 ms/p" whole inside the group's frame.
  TrackBar1.setBounds(2, 104, 72, 26);
  Label12.setBounds(76, 110, 54, 13);
  ProgressBar1.setBounds(8, 131, 117, 12);
  placePointsPerTick(PointsLabel, PointsPerTick, 148);
  GroupBox3.setBounds(2, 218, 133, 74);
  Label4.setBounds(8, 18, 121, 28);
  Label4.setTextFit(TextFit::TitledNumber);
  Label5.setBounds(8, 50, 121, 14);
  LeftOutLabel.setBounds(8, 68, 121, 42);
  LeftOutLabel.setVisible(false);
  Chart1.setBounds(138, 0, 786, 629);
  BClear.setAction(&cmd().ClearAction);
  BStartStop.setAction(&cmd().SSAction);
  Button1.setAction(&cmd().AbortAction);
  consGraph.setEnabled(false);
}

void SchedulePage::wire() {
  consGraph.onClick = [this] { consGraphClick(); };
  RadioButton1.onClick = [this] { RadioButton1Click(); };
  RadioButton2.onClick = [this] { RadioButton2Click(); };
  RadioButton3.onClick = [this] { RadioButton3Click(); };
  CheckBox1.onClick = [this] { CheckBox1Click(); };
  Timer1.onTimer = [this] { Timer1Timer(); };
  TrackBar1.onChange = [this] { TrackBar1Change(); };
  UpDown2.onMouseDown = [this] { UpDown2MouseDown(); };
  // The degree label follows the position however it changes (keys, wheel, program).
  UpDown2.onChangePosition = [this] { UpDown2MouseDown(); };
  Chart1.onZoom = [this] { Chart1Zoom(); };
  Chart1.onUndoZoom = [this] { Chart1UndoZoom(); };
  Chart1.onLegendPick = [this](size_t index) { Chart1LegendPick(index); };
  LeftOutLabel.onClick = [this] {
    if (!LeftOutLabel.caption().empty())
      work_.services().messages->showInfo(LeftOutLabel.caption());
  };
}

void SchedulePage::showLeftOut(const std::string& text) {
  LeftOutLabel.setCaption(text);
  LeftOutLabel.setHint(text);
  LeftOutLabel.setVisible(!text.empty());
  // The group grows by the line's height while it shows.
  GroupBox3.setHeight(text.empty() ? 74 : 114);
}

void SchedulePage::resize() {
  Chart1.setBounds(138, Chart1.top(), TabSheet2.width() - 140, TabSheet2.height());
}

ScheduleCurve SchedulePage::chosenCurve() const {
  ScheduleCurve c;
  if (RadioButton2.checked())
    c.smoothing = Smoothing::Spline;
  else if (RadioButton3.checked())
    c.smoothing = Smoothing::No;
  c.derivative = c.smoothing != Smoothing::No && CheckBox5.checked();
  return c;
}

// The choice controls set to `curve`, as the user would click them.
void SchedulePage::choose(ScheduleCurve curve) {
  switch (curve.smoothing) {
    case Smoothing::Lsm:
      RadioButton1.setChecked(true);
      break;
    case Smoothing::Spline:
      RadioButton2.setChecked(true);
      break;
    case Smoothing::No:
      RadioButton3.setChecked(true);
      break;
  }
  CheckBox5.setChecked(curve.derivative);
}

int SchedulePage::curveCount() const { return st().SeriesOnSchedule; }

bool SchedulePage::constructAllowed() const { return curveCount() < kScheduleSeries; }

void SchedulePage::dataOpened(bool tableRead) {
  if (tableRead) consGraph.setEnabled(constructAllowed());
  showPointsPerTick(tableRead && work_.longTable() != nullptr);
}

void SchedulePage::followTable() { showPointsPerTick(work_.longTable() != nullptr); }

size_t SchedulePage::pointsPerTick() const {
  return chosenPointsPerTick(PointsPerTick, pointsShown_);
}

// The choice takes a row of its own under the progress bar while the animation's
// controls show.
void SchedulePage::showPointsPerTick(bool on) {
  if (on == pointsShown_) return;
  pointsShown_ = on;
  PointsLabel.setVisible(on);
  PointsPerTick.setVisible(on);
  // The group is tall only while "Animate:" is checked and its handler has run.
  if (!CheckBox1.checked() || !animationShown_) return;
  const int room = on ? kPointsRow : -kPointsRow;
  GroupBox2.setHeight(GroupBox2.height() + room);
  GroupBox3.setTop(GroupBox3.top() + room);
}

std::vector<std::string> SchedulePage::record() const { return st().ScheduleHistory; }

// A project's records, four lines a curve, replayed as the user would rebuild them: the
// first negative column ends them, an unfinished last record is left out.
void SchedulePage::replay(const std::vector<std::string>& records) {
  ClearActionExecute();
  CheckBox1.setChecked(false);  // a project's curves are drawn at once
  for (size_t a = 0; a < 4 * kScheduleSeries && a + 4 <= records.size(); a += 4) {
    CheckBox5.setChecked(false);
    const int column = strToInt(records[a]);
    if (column < 0) break;
    const bool derivative = strToInt(records[a + 2]) == 1;
    // The degree line is what the label showed when the curve was built, whatever the
    // smoothing: setting it for every record makes the rebuilt records, and so a project
    // saved again, the same as those read. The label shows the position the fit will
    // use, also for a degree out of range.
    UpDown2.setPosition(strToInt(records[a + 3]));
    Label11.setCaption(std::to_string(UpDown2.position()));
    switch (strToInt(records[a + 1])) {
      case 1:
        RadioButton3.setChecked(true);
        break;
      case 2:
        RadioButton1.setChecked(true);
        CheckBox5.setChecked(derivative);
        break;
      case 3:
        RadioButton2.setChecked(true);
        CheckBox5.setChecked(derivative);
        break;
      default:  // an unknown code keeps the choices as they are
        break;
    }
    ComboBox1.setItemIndex(column);
    consGraphClick();
  }
}

// The lines of a language file that name this page's captions.
void SchedulePage::setCaptions(const std::vector<std::string>& lines) {
  captionFrom(lines, Caption::ScheduleInfo, GroupBox3);
  captionFrom(lines, Caption::Animate, CheckBox1);
  captionFrom(lines, Caption::Construct, consGraph);
  captionFrom(lines, Caption::Smoothing, GroupBox5);
  captionFrom(lines, Caption::Lsm, RadioButton1);
  captionFrom(lines, Caption::Spline, RadioButton2);
  captionFrom(lines, Caption::No, RadioButton3);
  captionFrom(lines, Caption::Schedule, TabSheet2);
  captionFrom(lines, Caption::Derivative, CheckBox5);
  PointsLabel.setCaption(addedCaption(lines, Caption::PointsPerTick));
  cursorReadings_.setCaptions(lines);
}

}  // namespace kaldren
