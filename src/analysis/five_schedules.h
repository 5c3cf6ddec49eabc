#pragma once
// What a "5 Schedules" chart is drawn from, shared by the page and the command line:
// a chart's values (raw, least-squares or spline), their bounds, the point a tick
// appends, the length of a run over several columns and the information message.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/schedule_curve.h"
#include "numeric/tarray.h"

namespace kaldren {

inline constexpr int kFiveCharts = 5;
// A spline run draws one sample interval of this many values per tick.
inline constexpr int kFivePointsPerTick = 50;

// The first `count` entries of `source` (cut to its size) as a chart's values, with
// their largest and smallest value.
struct FiveCurve {
  TArray values;
  double max = 0, min = 0;
};
FiveCurve fiveCurveOf(const TArray& source, int count);

// Point i of a chart, mapped so that its minimum lies at -1 and its maximum at 1; 0 past
// the chart's end, which a tick never asks for.
double fivePoint(const TArray& values, int i, double max, double min);

// Why a raw or least-squares chart cannot be drawn (one number has no time span), or
// empty when it can. Splines are refused by the spline itself.
std::string fiveCannotDrawMessage(const std::string& column, int count, Smoothing s);

// The ticks a run of charts of these value counts takes: one per value, or one per
// spline interval, until the longest chart is drawn to its end.
int fiveRunTicks(const std::vector<int>& lengths, bool spline);

// Seconds of measurement at the first value a tick draws.
inline int fiveSecondsAt(int drawIndex, bool spline) {
  return spline ? drawIndex / 100 : drawIndex / 2;
}

// The text of a chart's information message: its title, a line break, then the title
// with its largest raw number.
std::string fiveInfoMessage(const std::string& title, const std::string& max);

}  // namespace kaldren
