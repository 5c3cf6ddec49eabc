#include "qt/chart_decimation.h"

#include <qwt_scale_map.h>

#include <algorithm>
#include <cmath>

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

QPolygonF plainPolyline(const QwtScaleMap& xMap, const QwtScaleMap& yMap, const double* xs,
                        const double* ys, int from, int to) {
  QPolygonF out;
  if (from > to) return out;
  out.reserve(to - from + 1);
  for (int k = from; k <= to; ++k)
    out.append(QPointF(pixelRound(xMap.transform(xs[k])), pixelRound(yMap.transform(ys[k]))));
  return out;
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
