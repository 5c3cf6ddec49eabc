#include "numeric/curve_stats.h"

#include <algorithm>
#include <cmath>

namespace kaldren {

CurveStats curveStats(const double* times, const double* values, size_t n) {
  CurveStats s;
  s.count = n;
  if (n == 0) return s;
  // Two passes: the mean first, then the deviations from it, so that a large offset
  // costs the standard deviation no digits.
  double sum = 0;
  s.min = s.max = values[0];
  for (size_t k = 0; k < n; ++k) {
    sum += values[k];
    s.min = std::min(s.min, values[k]);
    s.max = std::max(s.max, values[k]);
  }
  s.mean = sum / static_cast<double>(n);
  double dev = 0, squares = 0;
  for (size_t k = 0; k < n; ++k) {
    const double d = values[k] - s.mean;
    dev += d * d;
    squares += values[k] * values[k];
  }
  s.std = std::sqrt(dev / static_cast<double>(n));
  s.rms = std::sqrt(squares / static_cast<double>(n));
  s.pp = s.max - s.min;
  for (size_t k = 1; k < n; ++k)
    s.integral += 0.5 * (values[k] + values[k - 1]) * (times[k] - times[k - 1]);
  return s;
}

}  // namespace kaldren
