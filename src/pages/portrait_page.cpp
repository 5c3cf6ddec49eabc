// The portrait pages' look, layout and the handlers they share.
#include "pages/portrait_page.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "analysis/curve_time.h"
#include "base/captions.h"
#include "base/error.h"
#include "numeric/kld.h"
#include "pages/schedule_chart.h"
#include "pages/time_axis.h"

namespace kaldren {

using namespace model;

namespace {

// Makes an axis with no labels, ticks or grid that sits at 50 percent of the chart. Used for both
// directions, two such axes form the centre cross. It marks zero only while `min` and `max` lie
// symmetrically about zero.
Axis centreLine(double min, double max) {
  Axis a;
  a.min = min;
  a.max = max;
  a.labels = false;
  a.ticks = false;
  a.grid = false;
  a.positionPercent = 50;
  return a;
}

}  // namespace

void configurePortrait(Chart& portrait, Color color, const std::string& seriesName) {
  // The range is symmetric, so the lines at 50 percent stand at value 0. The extra 0.01 on each
  // side keeps points at exactly -1 or 1 off the chart's edge.
  Axis v = centreLine(-1.01, 1.01);
  portrait.setLeftAxis(v);
  portrait.setBottomAxis(v);
  portrait.setLegendVisible(false);
  portrait.setLegendTopTitlesOnly(true);
  portrait.setAllowZoom(true);
  portrait.setZoomSteps(10);
  portrait.setAllowPan(true);
  // A portrait joins its points in time order, not sorted by x.
  portrait.addSeries(seriesName, color).setInsertionOrder(true);
}

// The order of the two addSeries calls is a contract: red becomes series 0 and takes the path's x,
// blue becomes series 1 and takes its y. The drawing, clearing and line-width code finds them by
// these indexes.
void configureCompanion(Chart& chart, const std::string& red, const std::string& blue) {
  chart.setVisible(false);
  chart.setLeftAxis(valueAxis());
  Axis bottom;
  bottom.labels = false;
  bottom.ticks = false;
  bottom.grid = false;
  chart.setBottomAxis(bottom);
  chart.addSeries(red, colors::Red);
  chart.addSeries(blue, colors::Blue);
}

// Keeps a copy of the pointers, not of the controls, so the controls must live as long as the
// handlers set here can be called. It has to run before bindTrail, bindLeftOut and
// bindPointsPerTick, because their layout reads `c_`.
void PortraitPage::bind(const Controls& c) {
  c_ = c;
  c_.chart->setBounds(139, 0, 787, 629);
  c_.yCaption->setBounds(0, 26, 200, 14);
  c_.xCaption->setBounds(34, 0, 200, 14);
  c_.lower->setBounds(0, 429, 926, 200);
  c_.red->setBounds(0, 100, 300, 24);
  c_.blue->setBounds(0, 135, 300, 24);
  for (Label* l : {c_.red, c_.blue}) {
    l->setFontPixels(19);
    l->setVisible(false);  // they caption the companion chart's curves
  }
  c_.red->setFontColor(colors::Red);
  c_.blue->setFontColor(colors::Blue);
  c_.props->setBounds(0, 0, 160, 90);
  c_.props->setVisible(false);
  c_.fatPortrait->setBounds(8, 18, 146, 17);
  c_.fatRed->setBounds(8, 40, 146, 17);
  c_.fatBlue->setBounds(8, 62, 146, 17);
  // Set before lsmChosen is attached below, so this line does not go through that handler.
  c_.lsm->setChecked(true);
  c_.construct->setEnabled(false);
  c_.abort->setEnabled(false);
  c_.stop->setEnabled(false);
  c_.timer->setInterval(1);
  layoutRunGroup();
  lowerCursors_.attach(*c_.lower);
  // Remembers the bottom axis as it is now, so the companion chart must be configured before
  // bind(). lowerBottom puts this copy back when a drawing on clock times is followed by one
  // without them.
  designLowerBottom_ = c_.lower->bottomAxis();

  c_.lsm->onClick = [this] { lsmChosen(); };
  c_.spline->onClick = [this] { splineChosen(); };
  c_.degree->onMouseDown = [this] { degreeChanged(); };
  // The degree label follows the position however it changes (keys, wheel, program).
  c_.degree->onChangePosition = [this] { degreeChanged(); };
  c_.rateBar->onChange = [this] { rateChanged(); };
  c_.animate->onClick = [this] { animateToggled(); };
  c_.fatPortrait->onClick = [this] { fatPortraitToggled(); };
  c_.fatRed->onClick = [this] { fatRedToggled(); };
  c_.fatBlue->onClick = [this] { fatBlueToggled(); };
  c_.chart->onZoom = [this] { zoomed(); };
  c_.chart->onUndoZoom = [this] { zoomUndone(); };
}

// Call it after bind(), whose run group the layout hangs from, and before bindLeftOut: the
// assignment below names three members, so it resets `leftOut` to null. The empty list passed to
// trailCaptions gives the English texts.
void PortraitPage::bindTrail(CheckBox& box, SpinEdit& points, Label& unit) {
  trail_ = {&box, &points, &unit};
  box.onClick = [this] { trailChanged(); };
  points.onChange = [this] { trailChanged(); };
  trailCaptions({});
  layoutTrail();
}

void PortraitPage::layoutRunGroup() {
  c_.runGroup->setHeight(c_.shortHeight);
  c_.construct->setBounds(8, 14, 117, 23);
  c_.degreeCaption->setBounds(8, 44, 80, 13);
  // Room for "10" clear of the up-down.
  c_.degreeLabel->setBounds(91, 44, 16, 13);
  c_.degree->setBounds(110, 40, 17, 21);
  c_.animate->setBounds(8, 64, 117, 17);
  // "100 ms/p" whole inside the group's frame.
  c_.rateBar->setBounds(2, 84, 72, 22);
  c_.rate->setBounds(76, 88, 54, 13);
  c_.stop->setBounds(6, 107, 58, 19);
  c_.abort->setBounds(68, 107, 58, 19);
  // Placed from the tall height, since the bar shows only while the group is tall: 6 pixels high,
  // it ends 4 pixels above the group's lower edge. The optional points-per-tick row comes below
  // it.
  c_.progress->setBounds(8, c_.tallHeight - 10, 117, 6);
  // Replaces the provisional short height with the one that fits the "Animate" box, sets which
  // rows show, and moves the trail controls to the group's new lower edge.
  animateToggled();
}

// Under the run group, following its height: the box on one row, the number and its
// unit on the next.
void PortraitPage::layoutTrail() {
  // bind() gets here through layoutRunGroup and animateToggled before bindTrail has supplied the
  // controls, so a null box is a normal case.
  if (!trail_.box) return;
  const int top = c_.runGroup->top() + c_.runGroup->height() + 6;
  trail_.box->setBounds(c_.runGroup->left() + 2, top, c_.runGroup->width() - 2, 17);
  trail_.points->setBounds(c_.runGroup->left() + 2, top + 20, 64, 21);
  trail_.unit->setBounds(c_.runGroup->left() + 70, top + 24, c_.runGroup->width() - 70, 13);
  if (trail_.leftOut)
    trail_.leftOut->setBounds(c_.runGroup->left() + 2, top + 48, c_.runGroup->width() - 2, 84);
}

void PortraitPage::bindLeftOut(Label& label) {
  trail_.leftOut = &label;
  label.setVisible(false);
  // The caption is read at the moment of the click, so the message shows whatever showLeftOut set
  // last.
  label.onClick = [this] {
    if (!trail_.leftOut->caption().empty())
      work_.services().messages->showInfo(trail_.leftOut->caption());
  };
  layoutTrail();
}

void PortraitPage::showLeftOut(const std::string& text) {
  if (!trail_.leftOut) return;
  trail_.leftOut->setCaption(text);
  trail_.leftOut->setHint(text);
  trail_.leftOut->setVisible(!text.empty());
}

void PortraitPage::bindPointsPerTick(Label& label, ComboBox& box) {
  pointsLabel_ = &label;
  pointsBox_ = &box;
  // The row starts 2 pixels above the tall group's normal lower edge; animateToggled makes room
  // for it by adding kPointsRow to the height.
  placePointsPerTick(label, box, c_.tallHeight - 2);
  label.setCaption(std::string(english(Caption::PointsPerTick)));
  followTable();
}

void PortraitPage::dataOpened(bool tableRead) {
  ChartPage::dataOpened(tableRead);
  followTable();
}

void PortraitPage::followTable() {
  const bool on = work_.longTable() != nullptr;
  // Acts only on a change between a long table and none, so opening another table of the same kind
  // causes no new layout. It also leaves at once on a page that never called bindPointsPerTick.
  if (on == pointsShown_ || !pointsBox_) return;
  pointsShown_ = on;
  animateToggled();
}

size_t PortraitPage::pointsPerTick() const {
  return pointsBox_ ? chosenPointsPerTick(*pointsBox_, pointsShown_) : 1;
}

int PortraitPage::trailLength() const {
  // An unchecked box and a checked one with the number 0 give the same result, 0, which stands for
  // the whole path.
  return trail_.box && trail_.box->checked() ? trail_.points->value() : 0;
}

// Drawing only: a run goes on as it was, whatever the trail.
void PortraitPage::trailChanged() { c_.chart->seriesAt(0).setTrail(trailLength()); }

void PortraitPage::trailCaptions(const std::vector<std::string>& lines) {
  if (!trail_.box) return;
  trail_.box->setCaption(addedCaption(lines, Caption::TrailOfTheLast));
  trail_.unit->setCaption(addedCaption(lines, Caption::TrailPoints));
  trail_.points->setMinimumText(addedCaption(lines, Caption::TrailAll));
  const std::string hint = addedCaption(lines, Caption::TrailHint);
  trail_.box->setHint(hint);
  trail_.points->setHint(hint);
  if (pointsLabel_) pointsLabel_->setCaption(addedCaption(lines, Caption::PointsPerTick));
}

void PortraitPage::resize() {
  Page& page = *c_.sheet;
  Chart& chart = *c_.chart;
  const int w = page.width(), h = page.height();
  if (c_.lower->visible()) {
    // Two thirds of the height go to the portrait and one third to the companion chart, in whole
    // pixels. For h = 629, ch is 418 and lh is 209: the portrait becomes 518 by 418 and the lower
    // chart starts at 420, so rounding can leave a small gap but no overlap.
    const int ch = (h / 3) * 2;
    const int lh = ch / 2;
    // The lower chart is docked to the bottom of the page over its full width.
    c_.lower->setBounds(0, h - lh, w, lh);
    chart.setBounds(chart.left(), chart.top(), ch + 100, ch);
    c_.red->setBounds(chart.left() + chart.width() + 20, 100, c_.red->width(), c_.red->height());
    c_.blue->setBounds(c_.red->left(), 135, c_.blue->width(), c_.blue->height());
    c_.props->setBounds(chart.left() + chart.width() + 10, 0, c_.props->width(),
                        c_.props->height());
  } else {
    // 139 is the chart's left edge as set in bind(), so the chart reaches the right edge of the
    // page.
    chart.setBounds(chart.left(), chart.top(), w - 139, h);
  }
  // Must follow the setBounds calls, because the captions are placed from the chart's new size.
  placeAxisCaptions();
}

void PortraitPage::placeAxisCaptions() {
  // Offsets from the centre cross, in the chart's own coordinates: right of the vertical line and
  // above the horizontal one. At 787 by 629 this gives left 413 and top 284.
  c_.yCaption->setLeft(c_.chart->width() / 2 + 20);
  c_.xCaption->setTop(c_.chart->height() / 2 - 30);
}

void PortraitPage::showLowerChart(bool on) {
  for (Control* c : std::initializer_list<Control*>{c_.lower, c_.props, c_.red, c_.blue})
    c->setVisible(on);
  // Has to come after the visibility is set, since resize() picks its layout by whether the lower
  // chart is visible.
  resize();
}

void PortraitPage::setPortraitFat(bool fat) {
  c_.chart->seriesAt(0).setPenWidth(fat ? 2 : 1);
  c_.fatPortrait->setChecked(fat);
}

void PortraitPage::lsmChosen() {
  c_.degreeLabel->setFontColor(colors::Black);
  c_.degreeCaption->setFontColor(colors::Black);
  c_.degree->setEnabled(true);
}

void PortraitPage::splineChosen() {
  // Grey text and a disabled up-down mark the degree as unused with a spline. The position itself
  // is kept, so lsmChosen brings back the same degree.
  const Color grey{128, 128, 128};
  c_.degreeLabel->setFontColor(grey);
  c_.degreeCaption->setFontColor(grey);
  c_.degree->setEnabled(false);
}

// Projects store the label while the fit uses the position, so the label follows it.
void PortraitPage::degreeChanged() {
  c_.degreeLabel->setCaption(std::to_string(c_.degree->position()));
}

// The interval itself follows at the next tick.
void PortraitPage::rateChanged() {
  c_.rate->setCaption(std::to_string(c_.rateBar->position()) + " ms/p");
}

// The tall group reveals the rate, Stop and Abort and the progress; the short one hides
// them whole rather than cut through the rate bar.
void PortraitPage::animateToggled() {
  const bool on = c_.animate->checked();
  // Asked afresh here, so the height and the row agree with the table loaded now, whichever caller
  // led here.
  if (pointsBox_) pointsShown_ = work_.longTable() != nullptr;
  // The points-per-tick row under the progress, while a long table is loaded.
  const bool points = on && pointsShown_;
  c_.runGroup->setHeight(on ? c_.tallHeight + (points ? kPointsRow : 0) : c_.shortHeight);
  for (Control* c :
       std::initializer_list<Control*>{c_.rateBar, c_.rate, c_.stop, c_.abort, c_.progress})
    c->setVisible(on);
  if (pointsBox_) {
    pointsLabel_->setVisible(points);
    pointsBox_->setVisible(points);
  }
  // The trail controls hang from the group's lower edge, so this must come after setHeight.
  layoutTrail();
}

void PortraitPage::fatPortraitToggled() {
  const bool fat = c_.fatPortrait->checked();
  if (onFatPortrait) {
    onFatPortrait(fat);
  } else {
    c_.chart->seriesAt(0).setPenWidth(fat ? 2 : 1);
  }
}

void PortraitPage::fatRedToggled() {
  c_.lower->seriesAt(0).setPenWidth(c_.fatRed->checked() ? 2 : 1);
}

void PortraitPage::fatBlueToggled() {
  c_.lower->seriesAt(1).setPenWidth(c_.fatBlue->checked() ? 2 : 1);
}

// A zoomed portrait shows no centre cross and no axis captions: they would stand at the
// middle of the view, not at zero.
void PortraitPage::zoomed() {
  c_.chart->leftAxis().visible = false;
  c_.chart->bottomAxis().visible = false;
  // The axes were edited in place through references, so the chart is told once, after both
  // changes.
  c_.chart->axesChanged();
  c_.yCaption->setVisible(false);
  c_.xCaption->setVisible(false);
}

void PortraitPage::zoomUndone() {
  c_.chart->leftAxis().visible = true;
  c_.chart->bottomAxis().visible = true;
  c_.chart->axesChanged();
  c_.yCaption->setVisible(true);
  c_.xCaption->setVisible(true);
}

void PortraitPage::drawPoint(const PortraitPath& path, const Bounds& b, int i) {
  const PortraitPoint p = portraitPoint(path, i);
  c_.chart->seriesAt(0).addXY(p.x, p.y);
  // While the companion chart is hidden its curves receive no points; showing it later does not
  // fill in those already drawn.
  if (!c_.lower->visible()) return;
  // NormirMM takes a 16-bit index. Paths drawn here hold at most 65535 points, so the last index,
  // 65534, fits; index 65536 would wrap to 0 and read the wrong value. Longer columns go through
  // drawLong instead.
  const auto k = static_cast<uint16_t>(i);
  const double y1 = NormirMM(*path.x, k, b.max1, b.min1);
  const double y2 = NormirMM(*path.y, k, b.max2, b.min2);
  // prepareLower must have set `lowerXs_` for this path beforehand. A point without a time there
  // is added by its y alone.
  if (static_cast<size_t>(i) < lowerXs_.size()) {
    c_.lower->seriesAt(0).addXY(lowerXs_[static_cast<size_t>(i)], y1);
    c_.lower->seriesAt(1).addXY(lowerXs_[static_cast<size_t>(i)], y2);
  } else {
    c_.lower->seriesAt(0).add(y1);
    c_.lower->seriesAt(1).add(y2);
  }
}

// Up to 65535 points in one go: room is made once, and each curve is announced once.
void PortraitPage::drawAll(const PortraitPath& path, const Bounds& b) {
  LineSeries& portrait = c_.chart->seriesAt(0);
  LineSeries& red = c_.lower->seriesAt(0);
  LineSeries& blue = c_.lower->seriesAt(1);
  // These must stay in scope until the loop has ended, since they are what holds the notifications
  // together.
  const LineSeries::Batch b0(portrait), b1(red), b2(blue);
  const auto n = static_cast<size_t>(path.count);
  // The existing count is added because the series may already hold points.
  portrait.reserve(portrait.count() + n);
  if (c_.lower->visible()) {
    red.reserve(red.count() + n);
    blue.reserve(blue.count() + n);
  }
  for (int i = 0; i < path.count; ++i) drawPoint(path, b, i);
}

void PortraitPage::prepareLower(int points, const std::vector<double>& sampleTimes,
                                const ClockTime& clock, bool spline) {
  if (sampleTimes.empty())
    lowerXs_.clear();
  else if (spline)
    lowerXs_ = splinePointTimes(sampleTimes, points);
  else
    lowerXs_.assign(sampleTimes.begin(),
                    sampleTimes.begin() + std::min<size_t>(sampleTimes.size(), points));
  // Tested again rather than taken from `sampleTimes`, since front() and back() must not be called
  // on an empty vector.
  const bool timed = !lowerXs_.empty();
  lowerBottom(timed ? lowerXs_.front() : 0, timed ? lowerXs_.back() : 0, timed, points, clock);
  c_.lower->seriesAt(0).clear();
  c_.lower->seriesAt(1).clear();
}

// The companion chart's time axis from `first` to `last` seconds, or its design axis
// over 0 .. points.
void PortraitPage::lowerBottom(double first, double last, bool timed, double points,
                               const ClockTime& clock) {
  if (timed) {
    c_.lower->setBottomAxis(
        timeAxis(c_.lower->bottomAxis(), {first, last}, clock, work_.context().decimalSeparator));
    return;
  }
  // Label text on the axis is taken as the sign of a time axis left by an earlier drawing. The
  // design axis then returns, but with the present visibility, so a choice to hide or show the
  // axis survives.
  if (c_.lower->bottomAxis().labelText) {
    Axis bottom = designLowerBottom_;
    bottom.visible = c_.lower->bottomAxis().visible;
    c_.lower->setBottomAxis(bottom);
  }
  // Comes after the design axis is restored, which would otherwise bring back its own range.
  c_.lower->setBottomRange(0, points);
}

PortraitPage::LongPath PortraitPage::longPath(PortraitAxis& x, PortraitAxis& y) {
  LongPath p;
  // Taken before the arrays are moved out below. Lengths of 70000 and 69998 give 69998; the longer
  // array keeps its extra values, which `count` leaves unused. Afterwards the axes still have
  // their minimum and maximum, so boundsOf works on them.
  p.count = std::min(x.values.size(), y.values.size());
  p.xAbsMax = x.absMax;
  p.yAbsMax = y.absMax;
  p.x = std::make_shared<const TArray>(std::move(x.values));
  p.y = std::make_shared<const TArray>(std::move(y.values));
  return p;
}

void PortraitPage::reduceLong(LongPath path, const std::string& what) {
  // Built in a local and checked before either member is assigned, so a throw leaves the previous
  // path and its reduced points together. The move of `path` must stay below this call, which
  // reads its arrays.
  ReducedPortrait r =
      reducedPortrait(path.x->data(), path.xAbsMax, path.y->data(), path.yAbsMax, path.count);
  if (!r.finite) throw Error(portraitRangeMessage(what));
  long_ = std::move(path);
  reduced_ = std::move(r);
}

namespace {

// Points drawn from `values` as NormirMM maps them between `min` and `max`.
SampledPoints mappedPoints(SharedValues values, double max, double min, const ColumnSamples& timing,
                           size_t count) {
  SampledPoints p;
  p.ys = std::move(values);
  p.xs = timing.sharedTimes;
  // An interval of zero or less falls back to a step of 1, which puts point k at k.
  p.dx = timing.interval > 0 ? timing.interval : 1;
  p.count = count;
  // Halving before subtracting keeps the range finite for extreme values: 1.5e308 and -1.5e308
  // differ by more than a double can hold, yet half of that fits. The mapping sends `min` to -1
  // and `max` to 1: with 2 and 6, half is 2, the scale 0.5 and the offset -2, so 2 gives -1 and 6
  // gives 1.
  const double half = 0.5 * max - 0.5 * min;
  if (half > 0) {
    p.yScale = 1 / half;
    p.yOffset = -min / half - 1;
  } else {
    // A constant column has no range to divide by; scale 0 puts its points on one level line.
    p.yScale = 0;
  }
  return p;
}

}  // namespace

// Works on the path that reduceLong stored, so that call must come first, and the path needs at
// least one point because the time of point n - 1 is read. The companion curves use the full
// arrays, while the portrait uses the reduced points.
void PortraitPage::drawLong(const Bounds& b, const ColumnSamples& timing, const std::string& red,
                            const std::string& blue, const std::string& redNote,
                            const std::string& blueNote, bool animate) {
  lowerXs_.clear();
  const size_t n = long_.count;
  const bool timed = timing.longTimed();
  lowerBottom(timing.longSeconds(0), timing.longSeconds(n - 1), timed, static_cast<double>(n),
              timing.clock);
  // For a run the companion curves start with no points shown, though they already share the whole
  // arrays.
  const size_t shown = animate ? 0 : n;
  c_.lower->seriesAt(0).setSampled(mappedPoints(long_.x, b.max1, b.min1, timing, shown));
  c_.lower->seriesAt(1).setSampled(mappedPoints(long_.y, b.max2, b.min2, timing, shown));
  auto reading = [&timing](const std::string& name, SharedValues values, const std::string& note) {
    CurveReading r = longReading(name, std::move(values), timing, "");
    r.note = note;
    r.decimals = -1;  // a fit's values, not the cells'
    return r;
  };
  lowerReadings_.set(c_.lower->seriesAt(0), reading(red, long_.x, redNote));
  lowerReadings_.set(c_.lower->seriesAt(1), reading(blue, long_.y, blueNote));
  if (animate) {
    // The path passed is empty because a long run draws from `long_` and `reduced_`. The flag is
    // set only once the run has begun; otherwise it would turn another run that is still going
    // into a long one.
    if (beginRun({}, b, static_cast<int>(pointsPerTick()))) run_.isLong = true;
    return;
  }
  drawReduced(0, reduced_.xs.size());
}

// Reduced points [from, to) into the portrait, announced once.
void PortraitPage::drawReduced(size_t from, size_t to) {
  LineSeries& portrait = c_.chart->seriesAt(0);
  const LineSeries::Batch batch(portrait);
  // Both are unsigned, so `from` must not exceed `to`, or the difference would wrap to a huge
  // number.
  portrait.reserve(portrait.count() + (to - from));
  for (size_t k = from; k < to; ++k) portrait.addXY(reduced_.xs[k], reduced_.ys[k]);
}

void PortraitPage::readLower(const PortraitPath& path, PortraitSmoothing s, const std::string& red,
                             const std::string& blue, const std::string& redNote,
                             const std::string& blueNote, const std::vector<double>& sampleTimes) {
  auto reading = [s, &sampleTimes](const std::string& name, const TArray& values,
                                   const std::string& note) {
    // Spline points lie between the samples and are not the samples themselves, so they need their
    // own kind of reading; passing the wrong smoothing would pair values with the wrong times.
    CurveReading r = s == PortraitSmoothing::Spline ? splineReading(name, values, sampleTimes)
                                                    : sampleReading(name, values, sampleTimes);
    r.note = note;
    return r;
  };
  // A path may lack one coordinate; the reading of that curve is then left as it was.
  if (path.x) lowerReadings_.set(c_.lower->seriesAt(0), reading(red, *path.x, redNote));
  if (path.y) lowerReadings_.set(c_.lower->seriesAt(1), reading(blue, *path.y, blueNote));
}

// The portrait, both companion curves and every caption of them.
void PortraitPage::clearCharts() {
  clearCurve(c_.chart->seriesAt(0));
  c_.lower->seriesAt(0).clear();
  c_.lower->seriesAt(1).clear();
  // The captions are emptied, not hidden: their visibility belongs to showLowerChart and the zoom
  // handlers, so the next portrait only has to set the texts.
  for (Label* l : {c_.yCaption, c_.xCaption, c_.red, c_.blue}) l->setCaption("");
  showLeftOut("");
}

}  // namespace kaldren
