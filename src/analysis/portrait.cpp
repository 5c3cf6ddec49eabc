#include "analysis/portrait.h"

#include <algorithm>
#include <cmath>

#include "numeric/kld.h"

namespace kaldren {

PortraitPoint portraitPoint(const PortraitPath& path, int i) {
  const auto k = static_cast<uint16_t>(i);
  return {Normir(*path.x, k, path.xAbsMax), Normir(*path.y, k, path.yAbsMax)};
}

namespace {

int boundedCount(int wanted, const TArray& x, const TArray& y) {
  const size_t held = std::min(x.size(), y.size());
  return static_cast<int>(std::min<size_t>(static_cast<size_t>(std::max(wanted, 0)), held));
}

}  // namespace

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
  return "The portrait of " + what +
         " cannot be drawn: its smoothed values are too large to compute (they leave the range "
         "of numbers).";
}

}  // namespace kaldren
