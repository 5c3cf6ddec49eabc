/*
 * Turns elapsed time into a step number, and a step into the view between two rectangles.
 */
#include "model/zoom_animation.h"

#include <algorithm>
#include <cmath>

namespace kaldren::model {

ViewRect zoomStep(const ViewRect& from, const ViewRect& to, int k, int steps) {
  if (steps <= 0 || k >= steps) return to;
  if (k <= 0) return from;
  const double t = static_cast<double>(k) / steps;
  auto at = [t](double a, double b) { return a + (b - a) * t; };
  return {at(from.xMin, to.xMin), at(from.xMax, to.xMax), at(from.yMin, to.yMin),
          at(from.yMax, to.yMax)};
}

int zoomStepAt(int steps, double elapsedMs, double totalMs) {
  // The negated compare also sends a NaN time to the last step.
  if (steps <= 0 || totalMs <= 0 || !(elapsedMs < totalMs)) return std::max(steps, 0);
  if (elapsedMs <= 0) return 0;
  // With 10 steps over 250 ms, 60 ms gives floor(2.4) = 2.
  return std::min(steps, static_cast<int>(std::floor(elapsedMs / totalMs * steps)));
}

}  // namespace kaldren::model
