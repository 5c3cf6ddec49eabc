#pragma once
// What the two portrait pages share: a square chart of one path around a centre cross
// with its axis captions inside, the companion chart of the two coordinates over time
// below it (shown by the options dialog), the line widths, and a run that draws the
// path point by point from the page's own timer with Stop and Abort.
//
// The pages keep their controls under their design names and hand them to bind(); the
// handlers of each page (Button5Click, Timer2Timer, ...) call the shared steps here.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/column_samples.h"
#include "analysis/portrait.h"
#include "model/chart.h"
#include "model/control.h"
#include "model/cursor_pair.h"
#include "model/timer.h"
#include "pages/chart_page.h"
#include "pages/cursor_readings.h"
#include "pages/workspace.h"

namespace kaldren {

class PortraitPage : public ChartPage {
 public:
  using ChartPage::ChartPage;

  // The page's controls, as its design names them.
  struct Controls {
    model::Page* sheet;
    model::RadioButton *lsm, *spline;
    model::Label *degreeCaption, *degreeLabel;
    model::UpDown* degree;
    model::GroupBox* runGroup;
    int shortHeight, tallHeight;  // of runGroup without and with "Animate"
    model::Button *construct, *abort, *stop;
    model::CheckBox* animate;
    model::Label* rate;
    model::TrackBar* rateBar;
    model::ProgressBar* progress;
    model::Chart* chart;
    model::Label *yCaption, *xCaption;
    model::Chart* lower;
    model::Label *red, *blue;
    model::GroupBox* props;
    model::CheckBox *fatPortrait, *fatRed, *fatBlue;
    model::Timer* timer;
    // The phase page turns its degree back on at the end of every run, whatever the
    // smoothing; the pseudo-phase page only with "LSM".
    bool degreeOnAfterRun = false;
  };

  // A run of this page is going, paused or not.
  bool running() const { return run_.active; }
  bool paused() const { return run_.active && !c_.timer->enabled(); }
  PortraitSmoothing smoothing() const {
    return c_.spline->checked() ? PortraitSmoothing::Spline : PortraitSmoothing::Lsm;
  }

  // The options dialog's "Show 2 schedules": the companion chart with its captions and
  // the line-width group, and the page laid out again.
  void showLowerChart(bool on);
  // The measuring cursors of the companion chart.
  model::CursorPair& lowerCursors() { return lowerCursors_; }
  // The options dialog's Thin/Fat choice of this portrait: the line width, and the
  // page's "Fat portait" box set to match (its handler then tells the dialog, which
  // changes nothing when it already agrees).
  void setPortraitFat(bool fat);
  // Set by the options dialog: the page's "Fat portait" box was toggled by the user or
  // the program. Without it the box sets the width itself.
  std::function<void(bool fat)> onFatPortrait;

  // How many of the path's newest points the portrait shows, older ones fading; 0: the
  // whole path, as without a trail. A view of the path only: the points, the record and
  // the companion curves stay as they are.
  int trailLength() const;
  // The number a new page offers beside its trail box.
  static constexpr int kDefaultTrail = 200;
  // The height of the points-per-tick row.
  static constexpr int kPointsRow = 24;

  // The points a run of a long column draws a tick: the page's choice while a long table
  // is loaded, else 1.
  size_t pointsPerTick() const;

  bool constructAllowed() const override { return work_.state().DataLoaded; }
  void dataOpened(bool tableRead) override;
  model::Chart& mainChart() override { return *c_.chart; }
  model::Page& sheet() override { return *c_.sheet; }
  std::vector<model::Timer*> timers() override { return {c_.timer}; }
  model::Control& constructButton() override { return *c_.construct; }
  void rebuild(const std::vector<std::string>& records) override {
    replayAtOnce(*c_.animate, records);
  }
  void resize() override;
  // The axis captions inside the portrait placed for its size as it stands (resize()
  // does it; a chart given another size later, a picture's, needs it again).
  void placeAxisCaptions();

 protected:
  void bind(const Controls& c);
  // The trail's controls, after bind(): the box that turns it on, the number of points
  // beside it (0 for all of them) and the label after the number.
  void bindTrail(model::CheckBox& box, model::SpinEdit& points, model::Label& unit);
  // The page's information line under the trail, after bindTrail(): shown only when a
  // drawn column ended at an empty cell above more numbers; a click shows it whole.
  void bindLeftOut(model::Label& label);
  // The points-per-tick choice, after bind(): a row under the progress while "Animate"
  // is checked and a long table is loaded.
  void bindPointsPerTick(model::Label& label, model::ComboBox& box);
  // The choice shown or hidden as the loaded table is long or not.
  void followTable();
  // The line with `text` (every column's sentence, one a line), hidden when it is empty.
  void showLeftOut(const std::string& text);
  AnalysisState& st() const { return work_.state(); }

  // The shared handlers.
  void lsmChosen();
  void splineChosen();
  void degreeChanged();
  void rateChanged();
  void animateToggled();
  void fatPortraitToggled();
  void fatRedToggled();
  void fatBlueToggled();
  void zoomed();
  void zoomUndone();
  void trailChanged();
  // The trail's captions: lines 73 - 76 of a language file, English where they are
  // absent or empty.
  void trailCaptions(const std::vector<std::string>& lines);

  // The companion curves' bounds: the largest and smallest value of each coordinate.
  struct Bounds {
    double max1 = 0, min1 = 0, max2 = 0, min2 = 0;
  };
  // Point i of the path: the portrait always; the companion curves while their chart
  // shows, each mapped by its own minimum and maximum.
  void drawPoint(const PortraitPath& path, const Bounds& b, int i);
  // Every point at once, in one notification per curve.
  void drawAll(const PortraitPath& path, const Bounds& b);
  // The run group's rows: Construct, the degree, "Animate", then (shown while the group
  // is tall) the rate, Stop and Abort, the progress.
  void layoutRunGroup();
  void layoutTrail();
  // The companion chart's curves and time axis for a path of `points`; on the table's
  // own times when `sampleTimes` (of the column's samples) are given, a spline's points
  // between them.
  void prepareLower(int points, const std::vector<double>& sampleTimes = {},
                    const ClockTime& clock = {}, bool spline = false);
  // What its cursors read: `red` and `blue` name the curves of the path's x and y.
  // `redNote` and `blueNote` tell what their columns left out, if anything.
  void readLower(const PortraitPath& path, PortraitSmoothing s, const std::string& red,
                 const std::string& blue, const std::string& redNote, const std::string& blueNote,
                 const std::vector<double>& sampleTimes = {});
  void setCursorCaptions(const std::vector<std::string>& lines) {
    lowerReadings_.setCaptions(lines);
  }
  void clearCharts();

  // A portrait of a long column's fit: the two arrays (`count` points of each, shared
  // with the companion curves, never copied) and their largest absolute values.
  struct LongPath {
    SharedValues x, y;
    size_t count = 0;
    double xAbsMax = 0, yAbsMax = 0;
  };
  // The path of two axes of a long column's fits (their values taken over), as many points
  // as the shorter gives, and the companion curves' bounds from them.
  static LongPath longPath(PortraitAxis& x, PortraitAxis& y);
  static Bounds boundsOf(const PortraitAxis& x, const PortraitAxis& y) {
    return {x.max, x.min, y.max, y.min};
  }
  // The path's reduced points (reducedPortrait) made the page's; throws Error
  // (portraitRangeMessage of `what`) when a point is not a finite number, the page as it
  // was.
  void reduceLong(LongPath path, const std::string& what);
  // The companion curves of the reduced path through shared points, mapped by `b`, at
  // the column's times (`timing`: its times or interval; neither: point k at k), and
  // what their cursors read (`red` and `blue` name them, `redNote` and `blueNote` as
  // readLower's); then the whole portrait drawn, or a run begun of pointsPerTick()
  // points a tick when `animate` (nothing drawn when another run goes).
  void drawLong(const Bounds& b, const ColumnSamples& timing, const std::string& red,
                const std::string& blue, const std::string& redNote, const std::string& blueNote,
                bool animate);
  // The long path's points, and those its run has drawn.
  size_t longCount() const { return long_.count; }
  size_t longDrawn() const { return run_.longNext; }

  // Starts the run of the path taken at its start, the companion curves mapped by `b`;
  // false when another run goes. The path points into the page's own fit, which stays
  // as it is while the run goes (no Construct then).
  bool beginRun(PortraitPath path, const Bounds& b, int pointsPerTick);
  // One tick's drawing: the next points, never past the path. Returns the index of the
  // last point drawn (-1 when there was none left) and whether the run is at its end.
  int tickPoints(bool& atEnd);
  // The page back to idle after a run, a failed Construct or an Abort.
  void endRun();
  // Stop: pause or resume.
  void toggleRun();
  // Abort: the run ends and the page is emptied.
  void abortRun();
  // The controls of an idle page: the choices, the degree only with "LSM", the run's
  // buttons off, the language free again.
  void idleControls();
  // The caption of the Stop button as a run that is not paused shows it.
  void resetStopCaption();

  // The page's record flag (PhaseBuilt, PseudoBuilt): set by Construct, cleared
  // whenever the portrait is emptied, so a saved project rebuilds what the chart shows.
  virtual void setBuilt(bool on) = 0;

  Controls c_{};
  struct TrailControls {
    model::CheckBox* box = nullptr;
    model::SpinEdit* points = nullptr;
    model::Label* unit = nullptr;
    model::Label* leftOut = nullptr;
  };
  TrailControls trail_{};

 private:
  struct Run {
    bool active = false;
    PortraitPath path;
    int perTick = 1;
    // The next point to draw.
    uint16_t drawIndex = 0;
    // The companion curves' bounds at the run's start.
    Bounds bounds;
    // Commands the schedule page owns, held off while a run draws.
    bool clear = false, undo = false, redo = false;
    // A run of the long path: the next of its points, and of its reduced points.
    bool isLong = false;
    size_t longNext = 0, reducedNext = 0;
  };
  int tickLong(bool& atEnd);
  void drawReduced(size_t from, size_t to);
  void lowerBottom(double first, double last, bool timed, double points, const ClockTime& clock);
  Run run_;
  // The companion curves' x on the table's times; empty: point k at k.
  std::vector<double> lowerXs_;
  model::Axis designLowerBottom_;
  LongPath long_;
  ReducedPortrait reduced_;
  model::Label* pointsLabel_ = nullptr;
  model::ComboBox* pointsBox_ = nullptr;
  bool pointsShown_ = false;
  model::CursorPair lowerCursors_;
  CursorReadings lowerReadings_{lowerCursors_, work_.context()};
};

// The shared look of the portrait pages: a square chart around a centre cross, its
// companion chart of the two coordinates below (hidden until the option shows it).
void configurePortrait(model::Chart& portrait, model::Color color, const std::string& seriesName);
void configureCompanion(model::Chart& chart, const std::string& red, const std::string& blue);

}  // namespace kaldren
