/*
 * Snaps up to two cursors to the nearest point of any visible curve and has their readouts
 * rewritten when something changes. Placing or moving runs through snap, stores the x, emits moved
 * and then calls onRead, whose handler writes back through setReadout. Curve signals enter the
 * same path at read or pointsChanged. charts_ and readouts_ share one index, so they must grow and
 * shrink together.
 */
#include "model/cursor_pair.h"

#include <algorithm>
#include <cmath>

#include "model/chart.h"

namespace kaldren::model {

namespace {

// The x of the point of `s` nearest to `x`, and its distance.
std::optional<std::pair<double, double>> nearestX(const LineSeries& s, double x) {
  const size_t n = s.count();
  if (n == 0) return std::nullopt;
  auto better = [x](std::optional<std::pair<double, double>>& best, double cand) {
    const double d = std::fabs(cand - x);
    // A NaN distance never wins, and the strict comparison leaves a tie with the candidate offered
    // first.
    if (!std::isnan(d) && (!best || d < best->second)) best = {cand, d};
  };
  std::optional<std::pair<double, double>> best;
  if (s.insertionOrder() && !s.sampled()) {  // no order to search by
    for (double v : s.xs()) better(best, v);
    return best;
  }
  // A sampled curve of tens of millions of points is searched, never scanned.
  const size_t i = s.lowerBound(x);
  // The nearest point is the one at i or the one just before it, so two look-ups are enough.
  if (i < n) better(best, s.pointX(i));
  if (i > 0) better(best, s.pointX(i - 1));
  return best;
}

}  // namespace

std::string CursorReadout::text() const {
  std::string out;
  auto line = [&out](const std::string& first, const std::vector<std::string>& rest) {
    out += first;
    for (const std::string& c : rest) out += "\t" + c;
    out += "\n";
  };
  if (!header.empty())
    line(header.front(), std::vector<std::string>(header.begin() + 1, header.end()));
  for (const Row& r : rows) line(r.name, r.cells);
  for (const std::string& n : notes) out += n + "\n";
  if (!hint.empty()) out += hint + "\n";
  return out;
}

CursorPair::~CursorPair() {
  listen(false);
  for (Chart* c : charts_) c->cursors_ = nullptr;
}

void CursorPair::attach(Chart& chart) {
  if (chart.cursors_ == this) return;
  chart.cursors_ = this;
  charts_.push_back(&chart);
  readouts_.emplace_back();
  if (shown()) listen(true);  // the new chart's curves are read too
}

// Connections are dropped first because listening_ holds plain pointers to the chart's curves. The
// list is then rebuilt from the charts that remain.
void CursorPair::detach(Chart& chart) {
  const size_t i = indexOf(chart);
  if (i >= charts_.size()) return;
  const bool relisten = !listening_.empty();
  listen(false);
  chart.cursors_ = nullptr;
  charts_.erase(charts_.begin() + static_cast<std::ptrdiff_t>(i));
  readouts_.erase(readouts_.begin() + static_cast<std::ptrdiff_t>(i));
  if (relisten) listen(true);
}

// Gives charts_.size() for a chart outside the pair; callers test for that before indexing.
size_t CursorPair::indexOf(const Chart& chart) const {
  const auto it = std::find(charts_.begin(), charts_.end(), &chart);
  return static_cast<size_t>(it - charts_.begin());
}

std::optional<double> CursorPair::position(int k) const {
  if (k < 0 || k >= kCursors) return std::nullopt;
  return at_[static_cast<size_t>(k)];
}

// Testing at_[1] first is enough because slots fill in order and are cleared together.
int CursorPair::placed() const { return at_[1] ? 2 : at_[0] ? 1 : 0; }

std::optional<double> CursorPair::snap(double x) const {
  if (std::isnan(x)) return std::nullopt;
  std::optional<std::pair<double, double>> best;
  for (const Chart* c : charts_)
    for (const auto& s : c->series()) {
      if (!s->visible()) continue;
      const auto n = nearestX(*s, x);
      if (n && (!best || n->second < best->second)) best = n;
    }
  if (!best) return std::nullopt;
  return best->first;
}

void CursorPair::place(double x) {
  const std::optional<double> at = snap(x);
  if (!at) return;
  const int n = placed();
  size_t k = static_cast<size_t>(n);
  // The raw x decides, not the snapped one. With cursors at 2 and 8, a click at 5 is 3 from both,
  // and the tie moves cursor 0.
  if (n == kCursors) k = std::fabs(*at_[0] - x) <= std::fabs(*at_[1] - x) ? 0 : 1;
  if (n == 0) listen(true);
  at_[k] = at;
  moved.emit();
  read();
}

void CursorPair::move(int k, double x) {
  if (!position(k)) return;
  const std::optional<double> at = snap(x);
  // Dragging that still snaps to the same point emits nothing and asks for no new reading.
  if (!at || at == at_[static_cast<size_t>(k)]) return;
  at_[static_cast<size_t>(k)] = at;
  moved.emit();
  read();
}

void CursorPair::remove() {
  if (!shown()) return;
  listen(false);
  drop();
}

void CursorPair::drop() {
  // Cleared before the signal, so handlers of moved already see no cursor standing.
  at_ = {};
  moved.emit();
  for (const Chart* c : charts_) setReadout(*c, {});
}

const CursorReadout& CursorPair::readout(const Chart& chart) const {
  static const CursorReadout none;
  const size_t i = indexOf(chart);
  // The reference points into readouts_, so attaching or detaching a chart can invalidate it.
  return i < readouts_.size() ? readouts_[i] : none;
}

void CursorPair::setReadout(const Chart& chart, CursorReadout readout) {
  const size_t i = indexOf(chart);
  // An equal readout is dropped without a signal, so rereading unchanged values causes no update.
  if (i >= readouts_.size() || readouts_[i] == readout) return;
  readouts_[i] = std::move(readout);
  readoutChanged.emit(&chart);
}

void CursorPair::read() {
  // Calling an empty std::function would throw, so a pair without a handler just skips the
  // reading.
  if (shown() && onRead) onRead();
}

bool CursorPair::anyPoint() const {
  for (const Chart* c : charts_)
    for (const auto& s : c->series())
      if (s->visible() && s->count() > 0) return true;
  return false;
}

void CursorPair::pointsChanged() {
  if (!shown()) return;
  // Called by a curve's own notification: its listeners stay connected (a list must
  // not lose members while it notifies them) and are let go at the next placing.
  if (!anyPoint())
    drop();
  else
    read();
}

void CursorPair::listen(bool on) {
  // Whatever was listened to before: a pair that went away by itself may still be.
  for (auto& [series, ids] : listening_) {
    series->appended.disconnect(ids[0]);
    series->reset.disconnect(ids[1]);
  }
  listening_.clear();
  if (!on) return;
  for (Chart* c : charts_)
    for (const auto& s : c->series()) {
      // Appended points only need a fresh reading, while a reset may leave no visible point and so
      // goes through the check that can drop the cursors.
      const int a = s->appended.connect([this](size_t) { read(); });
      const int r = s->reset.connect([this] { pointsChanged(); });
      // The order matters: listen disconnects ids[0] from appended and ids[1] from reset.
      listening_.push_back({s.get(), {a, r}});
    }
}

}  // namespace kaldren::model
