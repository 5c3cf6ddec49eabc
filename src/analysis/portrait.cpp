/*
 * Gathers what a portrait needs into a PortraitPath: phasePath and pseudoPath choose two arrays of
 * the state, the scale of each and a point count both can serve. portraitPoint then normalizes one
 * index at a time, and portraitProblem looks through the same points for numbers that are not
 * finite.
 */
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

// A negative wish counts as 0, and the shorter array sets the limit: 100 wanted from arrays of 80
// and 60 gives 60.
int boundedCount(int wanted, const TArray& x, const TArray& y) {
  const size_t held = std::min(x.size(), y.size());
  return static_cast<int>(std::min<size_t>(static_cast<size_t>(std::max(wanted, 0)), held));
}

}  // namespace

// The path borrows the state's arrays but copies the scales and the count, so it must not outlive
// the state and has to be made anew after another fit.
PortraitPath phasePath(const AnalysisState& st, PortraitSmoothing s) {
  PortraitPath p;
  if (s == PortraitSmoothing::Lsm) {
    p.x = &st.LsmValues;
    p.y = &st.LsmDerivs;
    p.xAbsMax = st.LsmValueAbsMax;
    p.yAbsMax = st.LsmDerivAbsMax;
    p.count = boundedCount(st.SampleCount, st.LsmValues, st.LsmDerivs);
  } else {
    p.x = &st.SplineValues;
    p.y = &st.SplineDerivs;
    p.xAbsMax = st.SplineValueAbsMax;
    p.yAbsMax = st.SplineDerivAbsMax;
    p.count = boundedCount(st.SplineCount, st.SplineValues, st.SplineDerivs);
  }
  return p;
}

PortraitPath pseudoPath(const AnalysisState& st) {
  PortraitPath p;
  p.x = &st.PseudoX;
  p.y = &st.PseudoY;
  p.xAbsMax = st.PseudoXAbsMax;
  p.yAbsMax = st.PseudoYAbsMax;
  p.count = boundedCount(static_cast<int>(st.PseudoY.size()), st.PseudoX, st.PseudoY);
  return p;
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
  // The loop ends at the first value that is not finite. With a count of 0 the array pointers are
  // not followed, so an empty path is judged by its scales alone.
  for (int i = 0; finite && i < path.count; ++i)
    finite = std::isfinite((*path.x)[static_cast<size_t>(i)]) &&
             std::isfinite((*path.y)[static_cast<size_t>(i)]);
  if (finite) return {};
  return "The portrait of " + what +
         " cannot be drawn: its smoothed values are too large to compute (they leave the range "
         "of numbers).";
}

}  // namespace kaldren
