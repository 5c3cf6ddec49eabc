#include "qt/chart_decimation.h"

#include <qwt_scale_map.h>

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace kaldren::qt {

double pixelRound(double v) { return v >= 0.0 ? std::floor(v + 0.5) : std::ceil(v - 0.5); }

QPolygonF decimatedPolyline(const QwtScaleMap& xMap, const QwtScaleMap& yMap, const double* xs,
                            const double* ys, int from, int to) {
  QPolygonF out;
  if (from > to) return out;
  const double span = std::abs(xMap.p2() - xMap.p1()) + 2;
  out.reserve(static_cast<int>(std::min<double>(4 * span + 8, 4.0 * (to - from + 1))));
  auto put = [&](int k, double px) { out.append(QPointF(px, pixelRound(yMap.transform(ys[k])))); };
  // Whether x maps into column `px`. Where the mapped x grows with x and is not
  // negative, rounding half up leaves column px exactly when x + 0.5 reaches px + 1: a
  // comparison much cheaper than rounding every point.
  const bool rising = (xMap.p2() - xMap.p1()) * (xMap.s2() - xMap.s1()) > 0;
  auto sameColumn = [&](double t, double px) {
    return rising && t >= 0 && px >= 0 ? t + 0.5 < px + 1.0 : pixelRound(t) == px;
  };

  int i = from;
  double px = pixelRound(xMap.transform(xs[i]));
  while (i <= to) {
    const int first = i;
    int lo = i, hi = i;
    for (++i; i <= to; ++i) {
      const double t = xMap.transform(xs[i]);
      if (!sameColumn(t, px)) break;
      if (ys[i] < ys[lo]) lo = i;
      if (ys[i] > ys[hi]) hi = i;
    }
    const int last = i - 1;
    // First, the two extremes in the order the curve meets them, last; each once.
    const int picks[4] = {first, std::min(lo, hi), std::max(lo, hi), last};
    int prev = -1;
    for (int k : picks) {
      if (k == prev) continue;
      put(k, px);
      prev = k;
    }
    if (i <= to) px = pixelRound(xMap.transform(xs[i]));
  }
  return out;
}

QPolygonF trajectoryPolyline(const QwtScaleMap& xMap, const QwtScaleMap& yMap, const double* xs,
                             const double* ys, int from, int to) {
  QPolygonF out;
  if (from > to) return out;
  out.reserve(std::min(to - from + 1, 4096));
  for (int k = from; k <= to; ++k) {
    const QPointF c(pixelRound(xMap.transform(xs[k])), pixelRound(yMap.transform(ys[k])));
    const int n = out.size();
    if (n > 0 && out[n - 1] == c) continue;
    if (n > 1) {
      // Whole pixels, so the products are exact: b lies on the segment from a to c when
      // the three are collinear and b is not beyond either end.
      const QPointF a = out[n - 2], b = out[n - 1];
      const double ux = b.x() - a.x(), uy = b.y() - a.y();
      const double vx = c.x() - b.x(), vy = c.y() - b.y();
      if (ux * vy == uy * vx && ux * vx + uy * vy >= 0) {
        out[n - 1] = c;
        continue;
      }
    }
    out.append(c);
  }
  // Points all on one pixel still draw that pixel's disc, as their segments do.
  if (out.size() == 1 && to > from) out.append(out[0]);
  return out;
}

QPolygonF plainPolyline(const QwtScaleMap& xMap, const QwtScaleMap& yMap, const double* xs,
                        const double* ys, int from, int to) {
  QPolygonF out;
  if (from > to) return out;
  out.reserve(to - from + 1);
  for (int k = from; k <= to; ++k)
    out.append(QPointF(pixelRound(xMap.transform(xs[k])), pixelRound(yMap.transform(ys[k]))));
  return out;
}

bool capsuleSlice(QPointF p, QPointF q, double radius, double x, double& top, double& bottom) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  top = inf;
  bottom = -inf;
  // The capsule is the union of the discs at both ends and the band between them; its
  // slice is the hull of theirs, as the capsule is convex.
  auto disc = [&](QPointF c) {
    const double dx = x - c.x();
    const double s2 = radius * radius - dx * dx;
    if (s2 < 0) return;
    const double s = std::sqrt(s2);
    top = std::min(top, c.y() - s);
    bottom = std::max(bottom, c.y() + s);
  };
  disc(p);
  disc(q);
  const double dx = q.x() - p.x(), dy = q.y() - p.y();
  const double len2 = dx * dx + dy * dy;
  if (len2 > 0) {
    double lo = -inf, hi = inf;
    // Beside the segment: 0 <= (c - p).d <= |d|^2 ...
    const double along = (x - p.x()) * dx;
    if (dy != 0) {
      double a = p.y() - along / dy, b = p.y() + (len2 - along) / dy;
      if (a > b) std::swap(a, b);
      lo = std::max(lo, a);
      hi = std::min(hi, b);
    } else if (along < 0 || along > len2) {
      lo = inf;
    }
    // ... and no further from its line than the radius.
    const double across = (x - p.x()) * dy;
    const double reach = radius * std::sqrt(len2);
    if (dx != 0) {
      double a = p.y() + (across - reach) / dx, b = p.y() + (across + reach) / dx;
      if (a > b) std::swap(a, b);
      lo = std::max(lo, a);
      hi = std::min(hi, b);
    } else if (std::abs(across) > reach) {
      lo = inf;
    }
    if (lo <= hi) {
      top = std::min(top, lo);
      bottom = std::max(bottom, hi);
    }
  }
  return top <= bottom;
}

bool fillRoundStroke(QPainter* painter, const QPolygonF& line, double radius,
                     const QColor& color, const QRectF& area) {
  const QTransform t = painter->deviceTransform();
  if (t.type() > QTransform::TxTranslate) return false;
  if (line.size() < 2) return true;  // as QPainter: a line needs two points
  const double tx = t.dx(), ty = t.dy();
  // Work in device pixels: pixel (i, j) has its centre at (i + 0.5, j + 0.5).
  const QRect pixels = area.translated(tx, ty).toAlignedRect();
  const int i0 = pixels.left(), i1 = pixels.right();
  const int j0 = pixels.top(), j1 = pixels.bottom();
  if (i0 > i1 || j0 > j1) return true;
  std::vector<int> top(i1 - i0 + 1, INT_MAX), bottom(i1 - i0 + 1, INT_MIN);
  std::vector<QRect> apart;  // runs of a column not touching its main run (rare)

  auto addRun = [&](int i, int a, int b) {
    a = std::max(a, j0);
    b = std::min(b, j1);
    if (a > b) return;
    int& lo = top[i - i0];
    int& hi = bottom[i - i0];
    if (lo > hi) {
      lo = a;
      hi = b;
    } else if (a <= hi + 1 && b >= lo - 1) {
      lo = std::min(lo, a);
      hi = std::max(hi, b);
    } else {
      apart.push_back(QRect(i, a, 1, b - a + 1));
    }
  };
  auto addSegment = [&](QPointF p, QPointF q) {
    p += QPointF(tx, ty);
    q += QPointF(tx, ty);
    const int a = std::max(i0, static_cast<int>(std::ceil(std::min(p.x(), q.x()) - radius - 0.5)));
    const int b = std::min(i1, static_cast<int>(std::floor(std::max(p.x(), q.x()) + radius - 0.5)));
    for (int i = a; i <= b; ++i) {
      double y0, y1;
      if (!capsuleSlice(p, q, radius, i + 0.5, y0, y1)) continue;
      addRun(i, static_cast<int>(std::ceil(y0 - 0.5)), static_cast<int>(std::floor(y1 - 0.5)));
    }
  };
  for (int k = 1; k < line.size(); ++k) addSegment(line[k - 1], line[k]);

  // Back to the painter's coordinates, in which these rectangles land on whole pixels.
  for (int i = i0; i <= i1; ++i) {
    const int lo = top[i - i0], hi = bottom[i - i0];
    if (lo <= hi) painter->fillRect(QRectF(i - tx, lo - ty, 1, hi - lo + 1), color);
  }
  for (const QRect& r : apart) painter->fillRect(QRectF(r).translated(-tx, -ty), color);
  return true;
}

void visibleRange(const double* xs, int from, int to, double lo, double hi, int& first,
                  int& last) {
  const double* begin = xs + from;
  const double* end = xs + to + 1;
  const auto a = static_cast<int>(std::lower_bound(begin, end, lo) - xs);
  const auto b = static_cast<int>(std::upper_bound(begin, end, hi) - xs);
  first = std::max(from, a - 1);
  last = std::min(to, b);
}

}  // namespace kaldren::qt
