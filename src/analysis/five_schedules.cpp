/*
 * Prepares the charts of a run: fiveCurveOf cuts a source to its values and finds their bounds,
 * fivePoint scales single values by such bounds, and fiveRunTicks tells how long the run lasts.
 */
#include "analysis/five_schedules.h"

#include <algorithm>

#include "numeric/kld.h"

namespace kaldren {

FiveCurve fiveCurveOf(const TArray& source, int count) {
  FiveCurve c;
  const size_t n = std::min<size_t>(source.size(), static_cast<size_t>(std::max(count, 0)));
  c.values.assign(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(n));
  // Capped before the cast, which would wrap 65536 to 0.
  const auto n16 = static_cast<uint16_t>(std::min<size_t>(n, UINT16_MAX));
  c.max = Maxm(c.values, n16);
  c.min = Mina(c.values, n16);
  return c;
}

double fivePoint(const TArray& values, int i, double max, double min) {
  if (i < 0 || static_cast<size_t>(i) >= values.size()) return 0;
  return NormirMM(values, static_cast<uint16_t>(i), max, min);
}

std::string fiveCannotDrawMessage(const std::string& column, int count, Smoothing s) {
  if (s == Smoothing::Spline || count >= 2) return {};
  return tooFewForCurveMessage(column, count);
}

int fiveRunTicks(const std::vector<int>& lengths, bool spline) {
  int longest = 0;
  for (int n : lengths) longest = std::max(longest, n);
  if (!spline) return longest;
  // Rounds up, so a partly filled interval still gets its tick: 120 values take 3 ticks, 100 take
  // 2.
  return (longest + kFivePointsPerTick - 1) / kFivePointsPerTick;
}

std::string fiveInfoMessage(const std::string& title, const std::string& max) {
  return title + "\n\r" + title + " max = " + max;
}

}  // namespace kaldren
