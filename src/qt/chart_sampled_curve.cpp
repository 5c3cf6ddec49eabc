#include "qt/chart_sampled_curve.h"

#include <qwt_clipper.h>
#include <qwt_painter.h>
#include <qwt_scale_map.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "numeric/level_pyramid.h"
#include "qt/chart_decimation.h"

namespace kaldren::qt {

namespace {

constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

// pixelRound, here where the columns' loops can have it inline.
inline double toPixel(double v) { return v >= 0.0 ? std::floor(v + 0.5) : std::ceil(v - 0.5); }

// The points of a stretch of a sampled curve reduced column by column: each pixel
// column's points drawn as their first, lowest, highest and last, the extremes read off
// the level pyramid. The points of a column are a run (x ascends).
class ColumnReduction {
 public:
  ColumnReduction(const model::SampledPoints& sp, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                  const LevelPyramid& levels)
      : sp_(sp),
        ys_(sp.ys->data() + sp.first),
        xs_(sp.xs ? sp.xs->data() + sp.first : nullptr),
        xMap_(xMap),
        yMap_(yMap),
        levels_(levels),
        rising_((xMap.p2() - xMap.p1()) * (xMap.s2() - xMap.s1()) > 0) {
    // Evenly spaced on a linear scale, the point at pixel e is atEdge_ + perPixel_ * e.
    estimates_ = !xs_ && !xMap.transformation() && xMap.p2() != xMap.p1() && sp.dx > 0;
    if (estimates_) {
      perPixel_ = (xMap.s2() - xMap.s1()) / ((xMap.p2() - xMap.p1()) * sp.dx);
      atEdge_ = (xMap.s1() - sp.x0) / sp.dx - xMap.p1() * perPixel_;
      step_ = rising_ ? 1 : -1;
    }
  }

  // The column point k is drawn in (as the plain line maps it).
  double column(int k) const {
    return toPixel(xMap_.transform(xs_ ? xs_[k] : sp_.x0 + sp_.dx * static_cast<double>(k)));
  }

  // Points [from, to] into `out`, column by column.
  void run(int from, int to, std::vector<QPointF>& out) const {
    double px = column(from);
    for (int i = from; i <= to;) {
      double next = 0;
      const int end = columnEnd(i, to, px, next);
      putColumn(i, end, px, out);
      i = end + 1;
      px = next;
    }
  }

 private:
  double row(double v) const { return toPixel(yMap_.transform(sp_.yOffset + sp_.yScale * v)); }

  // The last point of column px, whose first is point i, among points up to `last`; and
  // the column of the point after it. Evenly spaced on a linear scale, it is worked out
  // from the column's edge and checked (put right by a point where rounding erred); else
  // found by galloping and halving.
  int columnEnd(int i, int last, double px, double& next) const {
    if (estimates_) {
      // What a column a dozen on will read, fetched while this one is worked out.
      const double ahead = atEdge_ + perPixel_ * (px + 12 * step_);
      if (ahead > 0 && ahead < double(last)) levels_.prefetch(sp_.first + size_t(ahead));
      const double at = std::floor(atEdge_ + perPixel_ * (px + 0.5 * step_));
      if (at >= i && at <= last) {
        int end = static_cast<int>(at);
        double c = column(end);
        if (c != px && end > i) c = column(--end);
        if (c == px) {
          next = end < last ? column(end + 1) : 0;
          if (next != px) return end;
          if (end + 1 == last || column(end + 2) != px) {
            next = end + 1 < last ? column(end + 2) : 0;
            return end + 1;
          }
        }
      }
    }
    int inside = i, beyond = i + 1;
    for (int step = 1; beyond <= last && column(beyond) == px; step *= 2) {
      inside = beyond;
      beyond = i + 2 * step;
    }
    beyond = std::min(beyond, last + 1);
    while (beyond - inside > 1) {
      const int mid = inside + (beyond - inside) / 2;
      (column(mid) == px ? inside : beyond) = mid;
    }
    next = inside < last ? column(inside + 1) : 0;
    return inside;
  }

  // Appends a point, leaving out a repeat of the last one (it adds no pixel) and a gap
  // after a gap.
  static void put(std::vector<QPointF>& out, double px, double py) {
    if (!out.empty()) {
      const QPointF& b = out.back();
      if (b.x() == px && (b.y() == py || (std::isnan(b.y()) && std::isnan(py)))) return;
    }
    out.emplace_back(px, py);
  }

  // Points [i, end] of column px: its first, extremes and last.
  void putColumn(int i, int end, double px, std::vector<QPointF>& out) const {
    const ValueRange r = levels_.range(sp_.first + size_t(i), sp_.first + size_t(end));
    if (!r.nan) {
      put(out, px, row(ys_[i]));
      put(out, px, row(r.lo));
      put(out, px, row(r.hi));
      put(out, px, row(ys_[end]));
      return;
    }
    // A column with gaps: each stretch of numbers in it as its own first, extremes and
    // last, a gap between them.
    for (int k = i; k <= end;) {
      if (std::isnan(ys_[k])) {
        put(out, px, kGap);
        ++k;
        continue;
      }
      double lo = ys_[k], hi = lo;
      const int start = k;
      for (; k <= end && !std::isnan(ys_[k]); ++k) {
        lo = std::min(lo, ys_[k]);
        hi = std::max(hi, ys_[k]);
      }
      put(out, px, row(ys_[start]));
      put(out, px, row(lo));
      put(out, px, row(hi));
      put(out, px, row(ys_[k - 1]));
    }
  }

  const model::SampledPoints& sp_;
  const double* ys_;
  const double* xs_;
  const QwtScaleMap& xMap_;
  const QwtScaleMap& yMap_;
  const LevelPyramid& levels_;
  bool rising_;
  bool estimates_ = false;
  double perPixel_ = 0, atEdge_ = 0, step_ = 1;
};

}  // namespace

bool sampledPolyline(const model::LineSeries& series, const QwtScaleMap& xMap,
                     const QwtScaleMap& yMap, double left, double right, int from, int to,
                     bool reduce, QPolygonF& line) {
  line.clear();
  const model::SampledPoints& sp = series.sampledPoints();
  if (!sp.ys || from > to) return false;
  const double* ys = sp.ys->data() + sp.first;
  auto rowOf = [&](double v) { return pixelRound(yMap.transform(sp.yOffset + sp.yScale * v)); };
  auto columnOf = [&](int k) { return pixelRound(xMap.transform(series.pointX(k))); };

  // The points inside [left, right] and one neighbour on either side, by binary search.
  int first = from, last = to;
  if (to > from) {
    double lo = xMap.invTransform(left), hi = xMap.invTransform(right);
    if (lo > hi) std::swap(lo, hi);
    auto clamp = [&](size_t i) {
      return static_cast<int>(std::clamp<size_t>(i, size_t(from), size_t(to) + 1));
    };
    const int a = clamp(series.lowerBound(lo));
    const int b =
        clamp(series.lowerBound(std::nextafter(hi, std::numeric_limits<double>::infinity())));
    first = std::max(from, a - 1);
    last = std::min(to, b);
    if (first >= last) return false;
  }
  const double columns = std::abs(xMap.p2() - xMap.p1()) + 1;
  if (!reduce || last - first + 1 <= 2 * columns) {
    line.reserve(last - first + 1);
    for (int k = first; k <= last; ++k)
      line.append(QPointF(columnOf(k), std::isnan(ys[k]) ? kGap : rowOf(ys[k])));
    return true;
  }
  const std::shared_ptr<const LevelPyramid> levels = LevelPyramid::of(sp.ys);
  const ColumnReduction reduction(sp, xMap, yMap, *levels);
  std::vector<QPointF> out;
  out.reserve(static_cast<size_t>(4 * columns + 8));
  reduction.run(first, last, out);
  line.resize(static_cast<int>(out.size()));
  std::copy(out.begin(), out.end(), line.begin());
  return true;
}

QRectF sampledBounds(const model::LineSeries& series, size_t n) {
  const model::SampledPoints& sp = series.sampledPoints();
  const QRectF none(1.0, 1.0, -2.0, -2.0);
  if (!sp.ys || n == 0) return none;
  const ValueRange r = LevelPyramid::of(sp.ys)->range(sp.first, sp.first + n - 1);
  if (r.empty()) return none;
  const double y0 = sp.yOffset + sp.yScale * r.lo, y1 = sp.yOffset + sp.yScale * r.hi;
  return QRectF(QPointF(series.pointX(0), std::min(y0, y1)),
                QPointF(series.pointX(n - 1), std::max(y0, y1)));
}

void drawBrokenPolyline(QPainter* painter, const QPolygonF& line, const QRectF& clip) {
  for (int k = 0; k < line.size();) {
    if (std::isnan(line[k].y())) {
      ++k;
      continue;
    }
    int end = k;
    while (end < line.size() && !std::isnan(line[end].y())) ++end;
    QPolygonF piece = line.mid(k, end - k);
    if (piece.size() == 1) piece.append(piece[0]);  // a lone sample: its dot
    if (clip.isValid()) piece = QwtClipper::clipPolygonF(clip, piece, false);
    QwtPainter::drawPolyline(painter, piece);
    k = end;
  }
}

}  // namespace kaldren::qt
