#include "model/chart.h"

#include <algorithm>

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

void LineSeries::addXY(double x, double y) {
  if (!insertionOrder_ && !xs_.empty() && x < xs_.back()) {
    // Keep ascending x: the point goes after the last one not greater than it.
    const auto at = std::upper_bound(xs_.begin(), xs_.end(), x) - xs_.begin();
    xs_.insert(xs_.begin() + at, x);
    ys_.insert(ys_.begin() + at, y);
    ++replacements_;
    if (batch_)
      batchReset_ = true;
    else
      reset.emit();
    return;
  }
  xs_.push_back(x);
  ys_.push_back(y);
  if (!batch_) appended.emit(xs_.size() - 1);
}

void LineSeries::beginBatch() {
  if (batch_++ == 0) {
    batchFirst_ = xs_.size();
    batchReset_ = false;
  }
}

void LineSeries::endBatch() {
  if (batch_ == 0 || --batch_ > 0) return;
  if (batchReset_)
    reset.emit();
  else if (xs_.size() > batchFirst_)
    appended.emit(batchFirst_);
}

void LineSeries::add(double y) { addXY(static_cast<double>(xs_.size()), y); }

void LineSeries::clear() {
  if (xs_.empty()) return;
  xs_.clear();
  ys_.clear();
  ++replacements_;
  if (batch_) {
    batchFirst_ = 0;
    batchReset_ = true;
  } else {
    reset.emit();
  }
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

LineSeries& Chart::addSeries(std::string name, Color color) {
  series_.push_back(std::make_unique<LineSeries>(this, std::move(name), color));
  notify();
  return *series_.back();
}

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
