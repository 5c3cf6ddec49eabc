#pragma once
// Statistics of the samples of a curve between two times, as the measuring cursors show
// them.
#include <cstddef>

namespace kaldren {

struct CurveStats {
  size_t count = 0;
  double mean = 0;
  double rms = 0;
  double std = 0;  // population standard deviation (divided by count)
  double min = 0, max = 0;
  double pp = 0;        // max - min
  double integral = 0;  // over time, by trapezoids; 0 for a single sample
};

// Of the n samples (times[k], values[k]), times ascending. With n = 0 every figure is 0.
// A curve of more than 65536 samples is summed in blocks on every usable core (the same
// result on any number of them).
CurveStats curveStats(const double* times, const double* values, size_t n);

// The same of n samples `step` seconds apart (a curve without times of its own), of any
// count, summed in blocks as a long curve is.
CurveStats curveStatsEven(const double* values, size_t n, double step);

}  // namespace kaldren
