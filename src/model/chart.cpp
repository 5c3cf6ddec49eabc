/*
 * Keeps the data and settings of a line chart and tells listeners what changed, without drawing. A
 * series holds its points either in its own xs_ and ys_ or as a sampled view of shared arrays, and
 * reports growth through appended and other point changes through reset. Batches fold many such
 * reports into one. The chart's setters announce changes through notify, while the user... methods
 * pass input to handlers or the cursor pair through userEvent.
 */
#include "model/chart.h"

#include <algorithm>
#include <cmath>

#include "model/cursor_pair.h"
#include "model/form.h"

namespace kaldren::model {

LineSeries::LineSeries(Chart* chart, std::string name, Color color)
    : chart_(chart), name_(std::move(name)), color_(color) {}

void LineSeries::setTitle(const std::string& t) {
  if (t == title_) return;
  title_ = t;
  changed.emit();
}
void LineSeries::setColor(Color c) {
  if (c == color_) return;
  color_ = c;
  changed.emit();
}
void LineSeries::setPenWidth(int w) {
  if (w == penWidth_) return;
  penWidth_ = w;
  changed.emit();
}
void LineSeries::setVisible(bool on) {
  if (on == visible_) return;
  visible_ = on;
  changed.emit();
}

// Negative lengths are stored as 0.
void LineSeries::setTrail(int points) {
  points = std::max(0, points);
  if (points == trail_) return;
  trail_ = points;
  changed.emit();
}

void LineSeries::reserve(size_t n) {
  xs_.reserve(n);
  ys_.reserve(n);
}

// Adding to a sampled series first copies its points into xs_ and ys_, so that one call costs time
// in proportion to the count.
void LineSeries::addXY(double x, double y) {
  if (sampled_) takeOverSampled();
  if (!insertionOrder_ && !xs_.empty() && x < xs_.back()) {
    // Keep ascending x: the point goes after the last one not greater than it.
    const auto at = std::upper_bound(xs_.begin(), xs_.end(), x) - xs_.begin();
    // With x values 1, 2, 2, 3, a new 2 goes in at index 3. Later indexes shift, so listeners get
    // a reset, not an append.
    xs_.insert(xs_.begin() + at, x);
    ys_.insert(ys_.begin() + at, y);
    replaced();
    return;
  }
  xs_.push_back(x);
  ys_.push_back(y);
  if (!batch_) appended.emit(xs_.size() - 1);
}

// Inside a batch the reset is only noted; endBatch emits it once.
void LineSeries::replaced() {
  ++replacements_;
  if (batch_) {
    batchFirst_ = 0;
    batchReset_ = true;
  } else {
    reset.emit();
  }
}

// Returns the index of the first point whose x is not less than the given one, or count() if there
// is none. The points must be in ascending x.
size_t LineSeries::lowerBound(double x) const {
  const size_t n = count();
  if (!sampled_ || sampledPoints_.xs) {  // x held point by point
    size_t lo = 0, hi = n;
    while (lo < hi) {
      const size_t mid = lo + (hi - lo) / 2;
      if (pointX(mid) < x)
        lo = mid + 1;
      else
        hi = mid;
    }
    return lo;
  }
  // Evenly spaced: the index from the spacing, then put right where rounding erred.
  const SampledPoints& p = sampledPoints_;
  // With x0 = 10 and dx = 0.5, x = 11.2 gives 2.4, rounded up to index 3, whose x is 11.5.
  const double at = std::ceil((x - p.x0) / p.dx);
  if (!(at > 0)) return 0;  // before the first point, or x is NaN
  // Limited to n before the cast, since converting a double too large for size_t is undefined.
  size_t i = at >= static_cast<double>(n) ? n : static_cast<size_t>(at);
  while (i > 0 && pointX(i - 1) >= x) --i;
  while (i < n && pointX(i) < x) ++i;
  return i;
}

// How many points the arrays can supply from p.first on: 100 ys, 80 xs and first = 30 give min(70,
// 50) = 50.
size_t LineSeries::sampledRoom(const SampledPoints& p) const {
  if (!p.ys || p.first > p.ys->size()) return 0;
  size_t room = p.ys->size() - p.first;
  if (p.xs) room = p.first > p.xs->size() ? 0 : std::min(room, p.xs->size() - p.first);
  return room;
}

void LineSeries::setSampled(SampledPoints p) {
  p.count = std::min(p.count, sampledRoom(p));
  if (!p.ys) p.xs = nullptr;
  xs_.clear();
  ys_.clear();
  sampled_ = true;
  sampledPoints_ = std::move(p);
  replaced();
}

// Growing reports only the new tail, as the earlier points stand; shrinking counts as a
// replacement. In a batch, growth is left for endBatch to find from the count.
void LineSeries::setSampledCount(size_t n) {
  if (!sampled_) return;
  n = std::min(n, sampledRoom(sampledPoints_));
  const size_t old = sampledPoints_.count;
  if (n == old) return;
  sampledPoints_.count = n;
  if (n < old)
    replaced();
  else if (!batch_)
    appended.emit(old);
}

// The points are read out before sampled_ and sampledPoints_ are cleared, because reading them
// depends on both.
void LineSeries::takeOverSampled() {
  const size_t n = count();
  std::vector<double> xs(n), ys(n);
  for (size_t i = 0; i < n; ++i) {
    xs[i] = pointX(i);
    ys[i] = pointY(i);
  }
  sampled_ = false;
  sampledPoints_ = {};
  xs_ = std::move(xs);
  ys_ = std::move(ys);
}

void LineSeries::beginBatch() {
  if (batch_++ == 0) {
    batchFirst_ = count();
    batchReset_ = false;
  }
}

// Only the outermost call reports, and a call without a matching begin does nothing. Five points
// added to 100 give a single appended(100); any replacement in the batch makes it a single reset
// instead.
void LineSeries::endBatch() {
  if (batch_ == 0 || --batch_ > 0) return;
  if (batchReset_)
    reset.emit();
  else if (count() > batchFirst_)
    appended.emit(batchFirst_);
}

void LineSeries::add(double y) { addXY(static_cast<double>(count()), y); }

void LineSeries::clear() {
  if (sampled_) {
    sampled_ = false;
    sampledPoints_ = {};
    replaced();
    return;
  }
  if (xs_.empty()) return;
  xs_.clear();
  ys_.clear();
  replaced();
}

Chart::Chart(Control* parent, std::string name) : Control(Kind::Chart, parent, std::move(name)) {}

Chart::~Chart() {
  if (cursors_) cursors_->detach(*this);
}

void Chart::setLeftAxis(const Axis& a) {
  left_ = a;
  notify();
}
void Chart::setBottomAxis(const Axis& a) {
  bottom_ = a;
  notify();
}
void Chart::setBottomAxisVisible(bool on) {
  if (bottom_.visible == on) return;
  bottom_.visible = on;
  notify();
}
void Chart::setBottomRange(double min, double max) {
  if (bottom_.min == min && bottom_.max == max) return;
  bottom_.min = min;
  bottom_.max = max;
  notify();
}

// Each series is allocated on its own, so the returned reference stays valid when series_ grows.
LineSeries& Chart::addSeries(std::string name, Color color) {
  series_.push_back(std::make_unique<LineSeries>(this, std::move(name), color));
  notify();
  return *series_.back();
}

// The return leaves the setter itself, so setting an unchanged value notifies nobody.
#define KALDREN_SETTER(field, value) \
  if (field == value) return;        \
  field = value;                     \
  notify();
void Chart::setLegendVisible(bool on) { KALDREN_SETTER(legendVisible_, on) }
void Chart::setLegendTopTitlesOnly(bool on) { KALDREN_SETTER(legendTop_, on) }
void Chart::setView3D(bool on) { KALDREN_SETTER(view3D_, on) }
void Chart::setTitleVisible(bool on) { KALDREN_SETTER(titleVisible_, on) }
void Chart::setAllowZoom(bool on) { KALDREN_SETTER(allowZoom_, on) }
void Chart::setAllowPan(bool on) { KALDREN_SETTER(allowPan_, on) }
void Chart::setDark(bool on) { KALDREN_SETTER(dark_, on) }
void Chart::setZoomSteps(int steps) { KALDREN_SETTER(zoomSteps_, steps) }
void Chart::setWheelZoomHorizontal(bool on) { KALDREN_SETTER(wheelHorizontal_, on) }
#undef KALDREN_SETTER

// Undo asked for by the program: it emits undoZoomRequested and calls the handler directly,
// whereas userUndoZoom emits no request and goes through userEvent.
void Chart::undoZoom() {
  zoomed_ = false;
  undoZoomRequested.emit();
  if (onUndoZoom) onUndoZoom();
}

void Chart::userZoomed() {
  zoomed_ = true;
  if (onZoom) userEvent(onZoom);
}

void Chart::userUndoZoom() {
  zoomed_ = false;
  if (onUndoZoom) userEvent(onUndoZoom);
}

void Chart::userPickLegend(size_t index) {
  if (onLegendPick && index < series_.size()) userEvent([this, index] { onLegendPick(index); });
}

void Chart::userPlaceCursor(double x) {
  if (cursors_ && enabled()) userEvent([p = cursors_, x] { p->place(x); });
}

void Chart::userMoveCursor(int k, double x) {
  if (cursors_ && enabled()) userEvent([p = cursors_, k, x] { p->move(k, x); });
}

void Chart::userRemoveCursors() {
  if (cursors_ && enabled()) userEvent([p = cursors_] { p->remove(); });
}

}  // namespace kaldren::model
