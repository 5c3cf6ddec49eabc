#include "qt/chart_time_scale.h"

#include <qwt_interval.h>

#include <algorithm>
#include <cmath>

namespace kaldren::qt {

TimeStep timeStepFor(double rough) {
  // Each clock step with the step its minor ticks take.
  static constexpr TimeStep kSteps[] = {
      {1, 0.5},    {2, 1},       {5, 1},        {10, 2},       {15, 5},       {30, 10},
      {60, 10},    {120, 30},    {300, 60},     {600, 120},    {900, 300},    {1800, 600},
      {3600, 600}, {7200, 1800}, {10800, 3600}, {21600, 3600}, {43200, 7200}, {86400, 21600}};
  for (const TimeStep& s : kSteps)
    if (s.major >= rough) return s;
  // Whole days beyond: 1, 2, 5, 10 ... of them.
  const double days = rough / 86400;
  const double decade = std::pow(10.0, std::floor(std::log10(days)));
  const double m = days / decade <= 1 ? 1 : days / decade <= 2 ? 2 : days / decade <= 5 ? 5 : 10;
  return {m * decade * 86400, m * decade * 86400 / (m == 2 ? 2 : 5)};
}

QwtScaleDiv TimeScaleEngine::divideScale(double x1, double x2, int maxMajorSteps, int maxMinorSteps,
                                         double stepSize) const {
  const QwtInterval range = QwtInterval(x1, x2).normalized();
  const double width = range.width();
  const double rough = width / std::max(1, maxMajorSteps);
  // Below a second the decimal steps of a plain axis read well.
  if (stepSize != 0.0 || !(width > 0) || !std::isfinite(width) || rough < 1)
    return QwtLinearScaleEngine::divideScale(x1, x2, maxMajorSteps, maxMinorSteps, stepSize);
  const TimeStep step = timeStepFor(rough);
  QList<double> ticks[QwtScaleDiv::NTickTypes];
  const double first = origin_ + step.minor * std::ceil((range.minValue() - origin_) / step.minor);
  // Ticks counted from the origin, so that each lies on a whole step however far it is.
  const double perMajor = std::round(step.major / step.minor);
  for (double k = 0;; ++k) {
    const double v = first + k * step.minor;
    if (v > range.maxValue() + 1e-9 * width) break;
    const double fromOrigin = std::round((v - origin_) / step.minor);
    const bool major = std::fmod(fromOrigin, perMajor) == 0;
    ticks[major ? QwtScaleDiv::MajorTick : QwtScaleDiv::MinorTick].append(v);
    if (k > 10000) break;  // never a scale of more ticks than a screen can show
  }
  QwtScaleDiv div(range, ticks);
  if (x1 > x2) div.invert();
  return div;
}

}  // namespace kaldren::qt
