#include "qt/chart_decimation.h"

#include <qwt_scale_map.h>

#include <algorithm>
#include <cmath>

#include "numeric/level_pyramid.h"

namespace kaldren::qt {

double pixelRound(double v) { return v >= 0.0 ? std::floor(v + 0.5) : std::ceil(v - 0.5); }

namespace {

// The first lowest and the first highest of ys[first .. last], as a scan that takes a
// value only when it is below (above) the lowest (highest) so far: a NaN is passed over,
// and a first NaN stays both.
void scanExtremes(const double* ys, int first, int last, int& lo, int& hi) {
  lo = hi = first;
  double low = ys[first], high = low;
  for (int k = first + 1; k <= last; ++k) {
    const double y = ys[k];
    if (y < low) low = y, lo = k;
    if (y > high) high = y, hi = k;
  }
}

// The same, the values compared two at a time: their least and greatest first, then
// where each first occurs. A column with a NaN is scanned as above.
void extremes(const double* ys, int first, int last, int& lo, int& hi) {
  if (last - first + 1 >= 8) {
    const ValueRange r = scanRange(ys, size_t(first), size_t(last) + 1);
    if (!r.nan) {
      lo = hi = -1;
      for (int i = first; lo < 0 || hi < 0; ++i) {
        if (lo < 0 && ys[i] == r.lo) lo = i;
        if (hi < 0 && ys[i] == r.hi) hi = i;
      }
      return;
    }
  }
  scanExtremes(ys, first, last, lo, hi);
}

}  // namespace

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

  // The mapped x never falls as x rises, so the points of a column are a run, found by
  // galloping and halving instead of mapping each of them.
  auto inColumn = [&](int k, double px) { return sameColumn(xMap.transform(xs[k]), px); };
  int i = from;
  while (i <= to) {
    const double px = pixelRound(xMap.transform(xs[i]));
    const int first = i;
    // The last point known inside the column, and the first known beyond it.
    int inside = first, beyond = first + 1;
    for (int step = 1; beyond <= to && inColumn(beyond, px); step *= 2) {
      inside = beyond;
      beyond = first + 2 * step;
    }
    beyond = std::min(beyond, to + 1);
    while (beyond - inside > 1) {
      const int mid = inside + (beyond - inside) / 2;
      (inColumn(mid, px) ? inside : beyond) = mid;
    }
    const int last = inside;
    int lo, hi;
    extremes(ys, first, last, lo, hi);
    // First, the two extremes in the order the curve meets them, last; each once.
    const int picks[4] = {first, std::min(lo, hi), std::max(lo, hi), last};
    int prev = -1;
    for (int k : picks) {
      if (k == prev) continue;
      put(k, px);
      prev = k;
    }
    i = last + 1;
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

void visibleRange(const double* xs, int from, int to, double lo, double hi, int& first, int& last) {
  const double* begin = xs + from;
  const double* end = xs + to + 1;
  const auto a = static_cast<int>(std::lower_bound(begin, end, lo) - xs);
  const auto b = static_cast<int>(std::upper_bound(begin, end, hi) - xs);
  first = std::max(from, a - 1);
  last = std::min(to, b);
}

}  // namespace kaldren::qt
