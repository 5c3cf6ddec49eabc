/*
 * Turns sample times into the seconds at which a curve's points lie, and reads a unit out of a
 * column's title. The functions share no state: sampleSeconds yields the kind of list
 * splinePointTimes spreads its points over, and spanOf merges lists of times into one range.
 */
#include "analysis/curve_time.h"

#include <algorithm>

#include "analysis/schedule_curve.h"

namespace kaldren {

std::vector<double> splinePointTimes(const std::vector<double>& sampleTimes, int points) {
  std::vector<double> out;
  if (sampleTimes.empty() || points <= 0) return out;
  out.reserve(static_cast<size_t>(points));
  const size_t last = sampleTimes.size() - 1;
  for (int s = 0; s < points; ++s) {
    const size_t i = static_cast<size_t>(s / kSchedulePointsPerTick);
    // j runs from 1 to 50, so an interval's last point falls on its closing sample: between times
    // 0 and 2, s = 0 gives 0.04 and s = 49 gives 2.
    const int j = s % kSchedulePointsPerTick + 1;
    // Keeps i + 1 inside the array, also for a single sample, where last is 0.
    if (i >= last) {
      out.push_back(sampleTimes[last]);
      continue;
    }
    const double t0 = sampleTimes[i], t1 = sampleTimes[i + 1];
    out.push_back(t0 + j * (t1 - t0) / kSchedulePointsPerTick);
  }
  return out;
}

std::vector<double> sampleSeconds(const ColumnSamples& column, int count) {
  std::vector<double> out(static_cast<size_t>(std::max(count, 0)));
  for (size_t k = 0; k < out.size(); ++k)
    out[k] = k < column.times.size() ? column.times[k] : 0.5 * static_cast<double>(k);
  return out;
}

namespace {

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string unitOf(const std::string& title) {
  const std::string t = trimmed(title);
  if (t.empty()) return {};
  for (auto [open, close] : {std::pair{'[', ']'}, std::pair{'(', ')'}}) {
    if (t.back() != close) continue;
    const auto at = t.rfind(open);
    // A title that is nothing but the brackets names no quantity to give a unit to.
    if (at == std::string::npos || at == 0) return {};
    // For "Flow (l/h)" at is 5 and the size 10, leaving the 3 characters from index 6.
    return trimmed(t.substr(at + 1, t.size() - at - 2));
  }
  const auto comma = t.rfind(',');
  if (comma == std::string::npos || comma == 0) return {};
  const std::string unit = trimmed(t.substr(comma + 1));
  // "Temperature, inner wall" is a description, not a unit.
  if (unit.find_first_of(" \t") != std::string::npos) return {};
  return unit;
}

TimeSpan spanOf(const std::vector<const std::vector<double>*>& curves) {
  TimeSpan span;
  bool any = false;
  for (const std::vector<double>* c : curves) {
    if (!c || c->empty()) continue;
    // Only the ends are read, so each curve's times must ascend. The first non-empty curve
    // replaces the initial zeros, which would otherwise stretch a span of 5 to 9 down to 0.
    span.first = any ? std::min(span.first, c->front()) : c->front();
    span.last = any ? std::max(span.last, c->back()) : c->back();
    any = true;
  }
  return span;
}

}  // namespace kaldren
