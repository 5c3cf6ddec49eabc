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

// Appends the points of one column of the line, leaving out a repeat of the last one
// (it adds no pixel) and a gap after a gap.
struct ColumnWriter {
  QPolygonF& out;
  void put(double px, double py) {
    if (!out.isEmpty()) {
      const QPointF& b = out.back();
      if (b.x() == px && (b.y() == py || (std::isnan(b.y()) && std::isnan(py)))) return;
    }
    out.append(QPointF(px, py));
  }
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
  ColumnWriter w{line};
  const double columns = std::abs(xMap.p2() - xMap.p1()) + 1;
  if (!reduce || last - first + 1 <= 2 * columns) {
    line.reserve(last - first + 1);
    for (int k = first; k <= last; ++k)
      line.append(QPointF(columnOf(k), std::isnan(ys[k]) ? kGap : rowOf(ys[k])));
    return true;
  }
  const std::shared_ptr<const LevelPyramid> levels = LevelPyramid::of(sp.ys);
  line.reserve(static_cast<int>(4 * columns + 8));
  const bool rising = (xMap.p2() - xMap.p1()) * (xMap.s2() - xMap.s1()) > 0;
  // Points [i, end] of column px: its first, extremes and last.
  auto putColumn = [&](int i, int end, double px) {
    const ValueRange r = levels->range(sp.first + size_t(i), sp.first + size_t(end));
    if (!r.nan) {
      w.put(px, rowOf(ys[i]));
      w.put(px, rowOf(r.lo));
      w.put(px, rowOf(r.hi));
      w.put(px, rowOf(ys[end]));
      return;
    }
    // A column with gaps: each stretch of numbers in it as its own first, extremes and
    // last, a gap between them.
    for (int k = i; k <= end;) {
      if (std::isnan(ys[k])) {
        w.put(px, kGap);
        ++k;
        continue;
      }
      double lo = ys[k], hi = lo;
      const int start = k;
      for (; k <= end && !std::isnan(ys[k]); ++k) {
        lo = std::min(lo, ys[k]);
        hi = std::max(hi, ys[k]);
      }
      w.put(px, rowOf(ys[start]));
      w.put(px, rowOf(lo));
      w.put(px, rowOf(hi));
      w.put(px, rowOf(ys[k - 1]));
    }
  };
  for (int i = first; i <= last;) {
    const double px = columnOf(i);
    // The column's points are a run. Evenly spaced, its end is worked out from the
    // column's edge and checked; else found by galloping and halving.
    if (!sp.xs) {
      // What a column a dozen on will read, fetched while this one is worked out.
      const double ahead = (xMap.invTransform(px + (rising ? 12.5 : -12.5)) - sp.x0) / sp.dx;
      if (ahead > 0 && ahead < double(last)) levels->prefetch(sp.first + size_t(ahead));
      const double edge = xMap.invTransform(px + (rising ? 0.5 : -0.5));
      const double at = std::floor((edge - sp.x0) / sp.dx);
      if (at >= i && at <= last) {
        const int end = static_cast<int>(at);
        if (columnOf(end) == px && (end == last || columnOf(end + 1) != px)) {
          putColumn(i, end, px);
          i = end + 1;
          continue;
        }
      }
    }
    int inside = i, beyond = i + 1;
    for (int step = 1; beyond <= last && columnOf(beyond) == px; step *= 2) {
      inside = beyond;
      beyond = i + 2 * step;
    }
    beyond = std::min(beyond, last + 1);
    while (beyond - inside > 1) {
      const int mid = inside + (beyond - inside) / 2;
      (columnOf(mid) == px ? inside : beyond) = mid;
    }
    putColumn(i, inside, px);
    i = inside + 1;
  }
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
