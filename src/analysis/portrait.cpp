#include "analysis/portrait.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/on_threads.h"
#include "numeric/kld.h"

namespace kaldren {

PortraitPoint portraitPoint(const PortraitPath& path, int i) {
  const auto k = static_cast<uint16_t>(i);
  return {Normir(*path.x, k, path.xAbsMax), Normir(*path.y, k, path.yAbsMax)};
}

namespace {

// A negative wish counts as 0, and the shorter array sets the limit: 100 wanted from arrays of 80
// and 60 gives 60.
int boundedCount(int wanted, const TArray& x, const TArray& y) {
  const size_t held = std::min(x.size(), y.size());
  return static_cast<int>(std::min<size_t>(static_cast<size_t>(std::max(wanted, 0)), held));
}

}  // namespace

double portraitScaled(double v, double absMax) {
  if (absMax == 0) return std::isnan(v) ? v : 0;
  return v / absMax;
}

PortraitPath phasePath(const LsmFit& fit, int samples) {
  return {&fit.values, &fit.derivs, fit.valueAbsMax, fit.derivAbsMax,
          boundedCount(samples, fit.values, fit.derivs)};
}

PortraitPath phasePath(const SplineFit& fit) {
  return {&fit.values, &fit.derivs, fit.valueAbsMax, fit.derivAbsMax,
          boundedCount(fit.count, fit.values, fit.derivs)};
}

PortraitPath pseudoPath(const PortraitAxis& x, const PortraitAxis& y) {
  return {&x.values, &y.values, x.absMax, y.absMax,
          boundedCount(static_cast<int>(y.values.size()), x.values, y.values)};
}

PortraitAxis portraitAxis(const TArray& smoothed, uint16_t count) {
  PortraitAxis a;
  const size_t n = std::min<size_t>(count, smoothed.size());
  a.values.assign(smoothed.begin(), smoothed.begin() + static_cast<std::ptrdiff_t>(n));
  a.absMax = Maxa(a.values, count);
  a.max = Maxm(a.values, count);
  a.min = Mina(a.values, count);
  return a;
}

namespace {

// A scaled coordinate's cell, -1 .. 1 onto 0 .. kPortraitGrid - 1.
int64_t cellOf(double v) {
  const double c = std::floor((v + 1) * (kPortraitGrid / 2.0));
  return static_cast<int64_t>(std::clamp(c, 0.0, kPortraitGrid - 1.0));
}

}  // namespace

namespace {

// The reduction of points fed to it in path order; each point it is given after the
// first `last` says whether it must be kept.
class Reducer {
 public:
  explicit Reducer(ReducedPortrait& out) : r_(out) {}

  void put(double px, double py, size_t i, bool last) {
    const int64_t cx = cellOf(px), cy = cellOf(py);
    const size_t m = r_.xs.size();
    if (m > 0 && bx_ == cx && by_ == cy && !last) return;
    if (m > 1) {
      // Whole cells, so the products are exact: the last kept point lies on the segment
      // from the one before it to this one when the three are collinear and it is not
      // beyond either end; this point then takes its place.
      const int64_t ux = bx_ - ax_, uy = by_ - ay_, vx = cx - bx_, vy = cy - by_;
      if (ux * vy == uy * vx && ux * vx + uy * vy >= 0) {
        r_.xs[m - 1] = px;
        r_.ys[m - 1] = py;
        r_.index[m - 1] = i;
        bx_ = cx;
        by_ = cy;
        return;
      }
    }
    r_.xs.push_back(px);
    r_.ys.push_back(py);
    r_.index.push_back(i);
    ax_ = bx_;
    ay_ = by_;
    bx_ = cx;
    by_ = cy;
  }

 private:
  ReducedPortrait& r_;
  // The cells of the last two kept points: b the last, a the one before it.
  int64_t ax_ = 0, ay_ = 0, bx_ = 0, by_ = 0;
};

// Points [from, to) reduced, the last of them kept.
ReducedPortrait reducedStretch(const double* x, double xAbsMax, const double* y, double yAbsMax,
                               size_t from, size_t to) {
  ReducedPortrait r;
  Reducer reducer(r);
  for (size_t i = from; i < to; ++i) {
    const double px = portraitScaled(x[i], xAbsMax), py = portraitScaled(y[i], yAbsMax);
    if (!std::isfinite(px) || !std::isfinite(py)) {
      r.finite = false;
      return r;
    }
    reducer.put(px, py, i, i + 1 == to);
  }
  return r;
}

}  // namespace

ReducedPortrait reducedPortrait(const double* x, double xAbsMax, const double* y, double yAbsMax,
                                size_t n, size_t stretches) {
  stretches = std::clamp<size_t>(stretches, 1, std::max<size_t>(n, 1));
  if (stretches == 1) return reducedStretch(x, xAbsMax, y, yAbsMax, 0, n);
  // Each stretch reduced on a thread of its own; their points then reduced once more in
  // path order, which leaves a stretch's inside as it is and joins the stretches as one
  // pass over the whole path would.
  std::vector<ReducedPortrait> parts(stretches);
  onThreads(stretches, [&](size_t t) {
    parts[t] = reducedStretch(x, xAbsMax, y, yAbsMax, n * t / stretches, n * (t + 1) / stretches);
  });
  ReducedPortrait r;
  Reducer reducer(r);
  for (size_t t = 0; t < stretches; ++t) {
    ReducedPortrait& part = parts[t];
    if (!part.finite) {
      r = ReducedPortrait{};
      r.finite = false;
      return r;
    }
    for (size_t k = 0; k < part.xs.size(); ++k)
      reducer.put(part.xs[k], part.ys[k], part.index[k],
                  t + 1 == stretches && k + 1 == part.xs.size());
    part = ReducedPortrait{};
  }
  return r;
}

ReducedPortrait reducedPortrait(const double* x, double xAbsMax, const double* y, double yAbsMax,
                                size_t n) {
  return reducedPortrait(x, xAbsMax, y, yAbsMax, n, stretchCount(n, size_t{1} << 20));
}

PortraitAxis portraitAxis(TArray&& smoothed) {
  PortraitAxis a;
  a.values = std::move(smoothed);
  if (a.values.empty()) return a;
  a.max = a.min = a.values.front();
  for (const double v : a.values) {
    a.absMax = std::max(a.absMax, std::fabs(v));
    a.max = std::max(a.max, v);
    a.min = std::min(a.min, v);
  }
  return a;
}

std::string portraitSuffix(PortraitSmoothing s) {
  return s == PortraitSmoothing::Lsm ? "-LSM" : "-Spline";
}

std::string pseudoSeriesTitle(const std::string& xTitle, const std::string& yTitle) {
  return yTitle + " (" + xTitle + ")";
}

std::string portraitProblem(const PortraitPath& path, const std::string& what) {
  bool finite = std::isfinite(path.xAbsMax) && std::isfinite(path.yAbsMax);
  for (int i = 0; finite && i < path.count; ++i)
    finite = std::isfinite((*path.x)[static_cast<size_t>(i)]) &&
             std::isfinite((*path.y)[static_cast<size_t>(i)]);
  if (finite) return {};
  return portraitRangeMessage(what);
}

std::string portraitRangeMessage(const std::string& what) {
  return "The portrait of " + what +
         " cannot be drawn: its smoothed values are too large to compute (they leave the range "
         "of numbers).";
}

}  // namespace kaldren
