#pragma once
// Where a curve's points lie in time when the table has a time base of its own, and the
// unit a column's title gives its values. Under the default base a column's times are
// empty and every curve keeps the x it has always had.
#include <string>
#include <vector>

#include "analysis/column_samples.h"

namespace kaldren {

// The time of spline point s (of `points`, 50 to a sample interval) over samples at
// `sampleTimes`: point s of interval i, step j (s = 50 (i - 1) + j - 1) lies at
// t(i-1) + j/50 (t(i) - t(i-1)); a point past the last interval at the last sample.
std::vector<double> splinePointTimes(const std::vector<double>& sampleTimes, int points);

// The times of `count` samples of `column`: its own, or half a second each from 0.
std::vector<double> sampleSeconds(const ColumnSamples& column, int count);

// The unit a column's title names: the text in brackets at its end ("Drehzahl [1/min]",
// "Flow (l/h)"), or the one word after its last comma ("Pressure, bar"); empty for none.
std::string unitOf(const std::string& title);

// The span [first, last] of the times of several curves; {0, 0} when none has any.
struct TimeSpan {
  double first = 0, last = 0;
};
TimeSpan spanOf(const std::vector<const std::vector<double>*>& curves);

}  // namespace kaldren
