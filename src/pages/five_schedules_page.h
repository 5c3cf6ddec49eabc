#pragma once
// The "5 Schedules" page: up to five columns (ComboBox5 .. ComboBox9, each with an empty
// item first), each in its own chart of the stack, drawn together by Timer4 (one value
// per tick) or Timer5 (one spline interval per tick) while Label20 counts the seconds.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "analysis/five_schedules.h"
#include "model/chart.h"
#include "model/chart_link.h"
#include "model/control.h"
#include "model/cursor_pair.h"
#include "model/form.h"
#include "model/timer.h"
#include "pages/chart_page.h"
#include "pages/cursor_readings.h"
#include "pages/workspace.h"

namespace kaldren {

class FiveSchedulesPage final : public ChartPage {
 public:
  FiveSchedulesPage(Workspace& work, model::PageControl& pages, model::Form& window);

  model::Page TabSheet5;
  model::ComboBox ComboBox5{&TabSheet5, "ComboBox5"};
  model::ComboBox ComboBox6{&TabSheet5, "ComboBox6"};
  model::ComboBox ComboBox7{&TabSheet5, "ComboBox7"};
  model::ComboBox ComboBox8{&TabSheet5, "ComboBox8"};
  model::ComboBox ComboBox9{&TabSheet5, "ComboBox9"};
  model::GroupBox GroupBox8{&TabSheet5, "GroupBox8", "Smoothing"};
  model::RadioButton RadioButton8{&GroupBox8, "RadioButton8", "No"};
  model::RadioButton RadioButton9{&GroupBox8, "RadioButton9", "LSM"};
  model::RadioButton RadioButton10{&GroupBox8, "RadioButton10", "Spline"};
  model::GroupBox GroupBox9{&TabSheet5, "GroupBox9"};
  model::Button Button9{&GroupBox9, "Button9", "Construct"};
  model::Button Button11{&GroupBox9, "Button11", "Abort"};
  model::Button Button10{&GroupBox9, "Button10", "Stop"};
  model::Label Label17{&GroupBox9, "Label17", "LSM degree"};
  model::Label Label19{&GroupBox9, "Label19", "7"};
  model::UpDown UpDown4{&GroupBox9, "UpDown4", 1, 10, 7};
  model::Label Label18{&GroupBox9, "Label18", "Animate"};
  model::TrackBar TrackBar4{&GroupBox9, "TrackBar4", 1, 100, 50};
  model::Label Label21{&GroupBox9, "Label21", "50 ms/p"};
  model::ProgressBar ProgressBar4{&GroupBox9, "ProgressBar4"};
  // Under the rate while a long table is loaded: how many values a tick draws.
  model::Label PointsLabel{&GroupBox9, "PointsLabel5",
                           std::string(english(Caption::PointsPerTick))};
  model::ComboBox PointsPerTick{&GroupBox9, "PointsPerTick5"};
  model::Label Label20{&TabSheet5, "Label20", "T= 0 s."};
  // Under it, shown only when a drawn column ended at an empty cell above more numbers:
  // each such column's sentence, one a line. A click shows them whole.
  model::Label LeftOutLabel{&TabSheet5, "LeftOutLabel5"};
  // Title and maximum labels beside each chart; the charts cover them when they start
  // at 139.
  model::Label Label6{&TabSheet5, "Label6"}, Label7{&TabSheet5, "Label7"};
  model::Label Label24{&TabSheet5, "Label24"}, Label25{&TabSheet5, "Label25"};
  model::Label Label26{&TabSheet5, "Label26"}, Label27{&TabSheet5, "Label27"};
  model::Label Label28{&TabSheet5, "Label28"}, Label29{&TabSheet5, "Label29"};
  model::Label Label30{&TabSheet5, "Label30"}, Label31{&TabSheet5, "Label31"};
  model::Chart Chart4{&TabSheet5, "Chart4"};
  model::Chart Chart5{&TabSheet5, "Chart5"};
  model::Chart Chart6{&TabSheet5, "Chart6"};
  model::Chart Chart7{&TabSheet5, "Chart7"};
  model::Chart Chart8{&TabSheet5, "Chart8"};
  model::Timer Timer4;
  model::Timer Timer5;
  // The five charts over one time axis: a horizontal zoom or pan of one shows on all,
  // the vertical ranges stay; Construct shows every chart whole again.
  model::ChartLink stack;

  // Handlers.
  void Button9Click();
  void Button10Click();
  void Button11Click();
  void Timer4Timer();
  void Timer5Timer();
  void t45e(model::Timer& timer);
  void g5abort();
  void RadioButton8Click();
  void RadioButton9Click();
  void RadioButton10Click();
  void TrackBar4Change();
  void UpDown4MouseDown();
  // The information message of chart k (0 .. 4), for a click on either of its labels.
  void showInfo(int k);

  // Options: where the charts start (204, or 139 over the labels), whether the time
  // shows, and the pen of the five drawn curves.
  void setChartsLeft(int left);
  void setTimeLabelVisible(bool on);
  void setLineWidth(int width);
  // "Value axes": each chart's vertical axis in its column's values, and the statistics
  // between the cursors, also without a time base.
  void setValueAxes(bool on);

  // The five charts top to bottom, their pickers, the series each draws into and its
  // title and maximum labels.
  std::array<model::Chart*, 5> charts() { return {&Chart4, &Chart5, &Chart6, &Chart7, &Chart8}; }
  std::array<model::ComboBox*, 5> pickers() {
    return {&ComboBox5, &ComboBox6, &ComboBox7, &ComboBox8, &ComboBox9};
  }
  model::LineSeries& drawnSeries(int k) { return charts()[k]->seriesAt(static_cast<size_t>(k)); }
  std::array<model::Label*, 5> titleLabels() {
    return {&Label6, &Label24, &Label26, &Label28, &Label30};
  }
  std::array<model::Label*, 5> maximumLabels() {
    return {&Label7, &Label25, &Label27, &Label29, &Label31};
  }

  // A run is going, paused or not.
  bool running() const { return run_.active; }
  // The timer of the run: Timer5 draws spline intervals, Timer4 single values.
  model::Timer& runTimer() { return run_.spline ? Timer5 : Timer4; }
  // The next value of the charts to draw: a run carries it from tick to tick.
  int drawIndex() const { return run_.drawIndex; }
  // The values a tick draws on each chart (not for a spline, which draws an interval):
  // the choice while it is shown, else 1.
  int pointsPerTick() const;
  // The one pair of measuring cursors through all five charts.
  model::CursorPair& cursors() { return cursors_; }

  model::Page& sheet() override { return TabSheet5; }
  std::vector<model::Timer*> timers() override { return {&Timer4, &Timer5}; }
  model::Control& constructButton() override { return Button9; }
  bool constructAllowed() const override { return work_.state().DataLoaded; }
  void dataOpened(bool tableRead) override;
  std::vector<model::ComboBox*> columnPickers() override {
    const auto five = pickers();
    return {five.begin(), five.end()};
  }
  bool pickersStartEmpty() const override { return true; }
  void clearPage() override {}  // the charts keep what they show until the next Construct
  model::Chart& mainChart() override { return Chart4; }
  // The stack of five, as one picture.
  std::vector<model::Chart*> pictureCharts() override {
    const auto five = charts();
    return {five.begin(), five.end()};
  }
  model::ChartLink* linkedCharts() override { return &stack; }
  // The stack is saved as a picture, not printed.
  Output output() const override {
    return {.savesPicture = true,
            .pictureSuffix = "-5 Schedules",
            .prints = false,
            .printMarginPercent = 0};
  }
  std::vector<std::string> record() const override { return {}; }
  void replay(const std::vector<std::string>&) override {}
  // The five schedules are drawn only by a run of their own: rather than show what the
  // file no longer holds, they are emptied, their choices kept for the next Construct.
  void rebuild(const std::vector<std::string>&) override {
    clearCurves();
    g5abort();
  }
  void setCaptions(const std::vector<std::string>& lines) override;
  void resize() override;

 private:
  AnalysisState& st() const { return work_.state(); }
  Smoothing chosenSmoothing() const;
  void configure();
  void layout();
  void wire();
  void lockChoices();
  bool prepareChart(int k, int column, Smoothing s);
  void prepareLongChart(int k, const ColumnSamples& c, Smoothing s);
  void tick(bool spline);
  void clearCurves();
  void showLeftOut();
  // The charts' time axes and value axes as their columns and the options ask.
  void showAxes();
  int runSecondsAt(int i, bool spline) const;
  // The points-per-tick row shown while a long table is loaded (checked when the table
  // is opened and at Construct); the controls below make room for it.
  void followTable();

  struct Run {
    bool active = false;
    bool spline = false;
    // Each chart's value count (0: no column), fixed at Construct; the run lasts until
    // the longest is drawn.
    std::array<int, kFiveCharts> length{};
    int total = 0;
    int drawIndex = 0;
    // The values each tick draws.
    int step = 1;
  };
  Run run_;
  // Each chart's values and bounds, from the last Construct that prepared it.
  std::array<FiveCurve, kFiveCharts> curves_;
  // Each chart's values' times on the table's time base (empty under the default, where
  // value j lies at x = j), and what its axes name.
  struct Timing {
    std::vector<double> xs;
    ClockTime clock;
    std::string unit;
    bool drawn = false;
    // A long column's chart: its column (values and times shared with the table), drawn
    // through the series' shared points.
    std::optional<ColumnSamples> longColumn;
  };
  std::array<Timing, kFiveCharts> timing_;
  bool valueAxes_ = false;
  bool pointsShown_ = false;
  model::Axis designLeft_;
  // The Schedule page's Clear, Undo and Redo are held off while this page builds and
  // draws, and get back their states afterwards.
  struct Held {
    bool active = false;
    bool clear = false, undo = false, redo = false;
  };
  Held held_;
  // Each chart's column as its title label names it, and what the column left out below
  // an empty cell (empty when nothing), which the title's tip then shows.
  struct Shown {
    std::string title, leftOut;
  };
  std::array<Shown, kFiveCharts> shown_;
  model::CursorPair cursors_;
  CursorReadings cursorReadings_{cursors_, work_.context()};
};

}  // namespace kaldren
