#pragma once
// The "Schedule" page: up to six curves of a column over time, raw or smoothed, drawn at
// once or animated by Timer1. Controls and handlers keep their design names; the logic
// around them reads through smoothing(), curveCount() and the like.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/schedule_curve.h"
#include "model/chart.h"
#include "model/control.h"
#include "model/cursor_pair.h"
#include "model/form.h"
#include "model/timer.h"
#include "pages/chart_page.h"
#include "pages/cursor_readings.h"
#include "pages/workspace.h"

namespace kaldren {

class SchedulePage final : public ChartPage {
 public:
  // The height of the points-per-tick row.
  static constexpr int kPointsRow = 24;
  SchedulePage(Workspace& work, model::PageControl& pages, model::Form& window);

  model::Page TabSheet2;
  model::ComboBox ComboBox1{&TabSheet2, "ComboBox1"};
  model::GroupBox GroupBox5{&TabSheet2, "GroupBox5", "Smoothing"};
  model::RadioButton RadioButton3{&GroupBox5, "RadioButton3", "No"};
  model::RadioButton RadioButton1{&GroupBox5, "RadioButton1", "LSM"};
  model::RadioButton RadioButton2{&GroupBox5, "RadioButton2", "Spline"};
  model::GroupBox GroupBox2{&TabSheet2, "GroupBox2"};
  model::Button consGraph{&GroupBox2, "consGraph", "Construct"};
  model::CheckBox CheckBox5{&GroupBox2, "CheckBox5", "Derivative"};
  model::Label Label11{&GroupBox2, "Label11", "7"};
  model::UpDown UpDown2{&GroupBox2, "UpDown2", 1, 10, 7};
  model::CheckBox CheckBox1{&GroupBox2, "CheckBox1", "Animate:"};
  model::Button BClear{&GroupBox2, "BClear"};
  model::Button BStartStop{&GroupBox2, "BStartStop"};
  model::Button Button1{&GroupBox2, "Button1"};
  model::TrackBar TrackBar1{&GroupBox2, "TrackBar1", 1, 100, 50};
  model::Label Label12{&GroupBox2, "Label12", "50 ms/p"};
  model::ProgressBar ProgressBar1{&GroupBox2, "ProgressBar1"};
  // Under the rate while a long table is loaded: how many points a tick draws.
  model::Label PointsLabel{&GroupBox2, "PointsLabel", std::string(english(Caption::PointsPerTick))};
  model::ComboBox PointsPerTick{&GroupBox2, "PointsPerTick"};
  model::GroupBox GroupBox3{&TabSheet2, "GroupBox3", "Schedule info"};
  model::Label Label4{&GroupBox3, "Label4"};
  model::Label Label5{&GroupBox3, "Label5"};
  // Under them, shown only when the drawn column ended at an empty cell above more
  // numbers: where, and how many were left out. A click shows it whole.
  model::Label LeftOutLabel{&GroupBox3, "LeftOutLabel"};
  model::Chart Chart1{&TabSheet2, "Chart1"};
  // Chart1's series in list order: the n-th curve goes into series n - 1.
  model::LineSeries& Series1;
  model::LineSeries& Series7;
  model::LineSeries& Series2;
  model::LineSeries& Series3;
  model::LineSeries& Series4;
  model::LineSeries& Series5;
  model::Timer Timer1;

  // Handlers. The window routes its Undo, Redo, Clear, Abort and Stop commands here.
  void consGraphClick();
  void graph();
  void postroenie(const TArray& mass, double obmax, uint16_t i, int32_t n);
  void RadioButton1Click();
  void RadioButton2Click();
  void RadioButton3Click();
  void CheckBox1Click();
  void Timer1Timer();
  void timerend();
  void SSActionExecute();
  void AbortActionExecute();
  void ClearActionExecute();
  void TrackBar1Change();
  void UpDown2MouseDown();
  void UndoActionExecute();
  void RedoActionExecute();
  void Chart1Zoom();
  void Chart1UndoZoom();
  // A click on the legend entry of series `index`: the value axis on the right follows
  // that curve.
  void Chart1LegendPick(size_t index);

  // "Value axes": the right-hand axis reads the chosen curve's values, and the cursors
  // show the statistics between them, also without a time base.
  void setValueAxes(bool on);

  // A schedule run (animated Construct) is going, paused or not.
  bool scheduleRunning() const { return run_.active; }
  // The curve the choices describe now; the curves on the chart.
  ScheduleCurve chosenCurve() const;
  int curveCount() const;
  // The two measuring cursors of Chart1.
  model::CursorPair& cursors() { return cursors_; }
  // What the last Construct drew from: the column and its fit. A run reads it at every
  // tick, checking its bounds each time.
  const CurveSource& drawn() const { return drawn_; }
  CurveSource& drawn() { return drawn_; }
  // The next point of the curve to draw: a run carries it from tick to tick.
  int drawIndex() const { return drawIndex_; }
  // The points a tick draws (for a spline, the sample intervals): the choice while it
  // is shown, else 1.
  size_t pointsPerTick() const;

  model::Page& sheet() override { return TabSheet2; }
  std::vector<model::Timer*> timers() override { return {&Timer1}; }
  model::Control& constructButton() override { return consGraph; }
  bool constructAllowed() const override;
  // Only a file that gave a table offers the curves' Construct.
  void dataOpened(bool tableRead) override;
  std::vector<model::ComboBox*> columnPickers() override { return {&ComboBox1}; }
  void clearPage() override { ClearActionExecute(); }
  model::Chart& mainChart() override { return Chart1; }
  // Its chart's menu holds the chart commands, which are this page's.
  bool hasChartCommands() const override { return true; }
  Output output() const override {
    return {.savesPicture = true, .pictureSuffix = "", .prints = true, .printMarginPercent = 5};
  }
  // Four records a curve: column, smoothing (1 No, 2 LSM, 3 Spline), derivative (0/1),
  // degree.
  std::vector<std::string> record() const override;
  void replay(const std::vector<std::string>& records) override;
  void rebuild(const std::vector<std::string>& records) override {
    replayAtOnce(CheckBox1, records);
  }
  void setCaptions(const std::vector<std::string>& lines) override;
  void resize() override;

 private:
  // What a Construct that cannot draw puts back, so that it leaves the page as the user
  // had it: no part of a curve, no record, no timer, every control usable.
  struct Snapshot {
    int series = 0;
    int lastColumn = 0;
    uint8_t lastDegree = 0, lastSmoothing = 0;
    bool lastDerivative = false;
    size_t historySize = 0;
    std::string label4, label5, leftOut;
    int progressMax = 0;
    bool undo = false, redo = false, save = false, construct = false;
  };
  Snapshot snapshot() const;
  void restore(const Snapshot& s);

  AnalysisState& st() const { return work_.state(); }
  Commands& cmd() const { return work_.commands(); }
  void choose(ScheduleCurve curve);
  void lockChoices();
  void enableScheduleChoices();
  void drawWholeCurve(ScheduleCurve curve);
  // graph() for a column of the text table, and what follows for either kind.
  void graphShort(ScheduleCurve curve);
  void finishGraph(ScheduleCurve curve);
  // A long column's curve: its reading for the cursors and its points shared with the
  // series, all of them or (for a run) none yet.
  void setUpLongCurve(model::LineSeries& series, ScheduleCurve curve, bool all);
  void longTick();
  // The points-per-tick choice shown (a long table is loaded) or hidden; the animation
  // controls' group makes room for it.
  void showPointsPerTick(bool on);
  // ... as the loaded table asks: a page learns of a long table when it is opened, at
  // its next Construct, Clear or "Animate:".
  void followTable();
  void beginScheduleRun(ScheduleCurve curve);
  void endScheduleRun();
  void scheduleTick();
  void recordCurve(int series, int column, ScheduleCurve curve);
  // The information group with `text` under its labels, or without the line when it is
  // empty.
  void showLeftOut(const std::string& text);
  void dropScheduleRecord(int series);
  // The bottom axis over the curves' time and the value axis on the right, as the
  // curves on the chart and the options ask; as designed when neither does.
  void showAxes();
  // x of point i of the curve being drawn.
  double pointX(int i, int n) const;
  void configure();
  void layout();
  void wire();

  struct Run {
    bool active = false;
    // The curve it started with: the choices are locked, but a run must not change its
    // arrays half way.
    ScheduleCurve curve;
    // The column it draws, as its messages name it: the picker may change meanwhile.
    std::string column;
  };
  Run run_;
  CurveSource drawn_;
  // The x of the last Construct's points on the table's times; empty under the default
  // time base, where a curve spans 0 .. 1.
  std::vector<double> xs_;
  // What the axes need of the curve in each series.
  struct Shown {
    bool timed = false;
    double scale = 0;
    std::string unit;
    ClockTime clock;
  };
  std::array<Shown, kScheduleSeries> shown_{};
  bool valueAxes_ = false;
  // The series whose values the right axis reads, when the user picked one.
  std::optional<size_t> picked_;
  model::Axis designBottom_;
  bool bottomTimed_ = false;
  uint16_t drawIndex_ = 0;
  // A long curve's run: the points drawn so far; and where the curve spans in x.
  size_t longDrawn_ = 0;
  double longFirstX_ = 0, longLastX_ = 0;
  bool pointsShown_ = false;
  // The animation's controls have their room (CheckBox1Click ran for the check).
  bool animationShown_ = false;
  // Whether the curve in series k appended its record to ScheduleHistory.
  std::array<bool, kScheduleSeries> scheduleRecorded_{};
  model::CursorPair cursors_;
  CursorReadings cursorReadings_{cursors_, work_.context()};
};

}  // namespace kaldren
