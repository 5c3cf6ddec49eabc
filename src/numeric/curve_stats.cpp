#include "numeric/curve_stats.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/on_threads.h"

namespace kaldren {

namespace {

// A curve longer than a text table's column is summed in blocks, each block's sums
// gathered on its own and the blocks' sums added in their order: the rounding of
// tens of millions of terms stays near that of a few thousand, the blocks are shared
// among the cores, and the result is the same on any number of them.
constexpr size_t kLongCurve = 65536;
constexpr size_t kBlock = 4096;

struct BlockSums {
  double sum = 0, min = 0, max = 0;
  double dev = 0, squares = 0, integral = 0;
};

// Runs fn(block) for every block of n samples, on every usable core.
template <class Fn>
void eachBlock(size_t blocks, Fn fn) {
  const size_t parts = std::clamp<size_t>(blocks / 16, 1, usableCores());
  onThreads(parts, [&](size_t t) {
    for (size_t b = blocks * t / parts, e = blocks * (t + 1) / parts; b < e; ++b) fn(b);
  });
}

// `step(k)`: the time from sample k - 1 to k.
template <class Step>
CurveStats blockedStats(const double* values, size_t n, Step step) {
  CurveStats s;
  s.count = n;
  const size_t blocks = (n + kBlock - 1) / kBlock;
  std::vector<BlockSums> sums(blocks);
  eachBlock(blocks, [&](size_t b) {
    BlockSums& p = sums[b];
    const size_t from = b * kBlock, to = std::min(n, from + kBlock);
    p.min = p.max = values[from];
    for (size_t k = from; k < to; ++k) {
      p.sum += values[k];
      p.min = std::min(p.min, values[k]);
      p.max = std::max(p.max, values[k]);
    }
  });
  double sum = 0;
  s.min = s.max = values[0];
  for (const BlockSums& p : sums) {
    sum += p.sum;
    s.min = std::min(s.min, p.min);
    s.max = std::max(s.max, p.max);
  }
  s.mean = sum / static_cast<double>(n);
  eachBlock(blocks, [&](size_t b) {
    BlockSums& p = sums[b];
    const size_t from = b * kBlock, to = std::min(n, from + kBlock);
    for (size_t k = from; k < to; ++k) {
      const double d = values[k] - s.mean;
      p.dev += d * d;
      p.squares += values[k] * values[k];
    }
    for (size_t k = std::max<size_t>(from, 1); k < to; ++k)
      p.integral += 0.5 * (values[k] + values[k - 1]) * step(k);
  });
  double dev = 0, squares = 0;
  for (const BlockSums& p : sums) {
    dev += p.dev;
    squares += p.squares;
    s.integral += p.integral;
  }
  s.std = std::sqrt(dev / static_cast<double>(n));
  s.rms = std::sqrt(squares / static_cast<double>(n));
  s.pp = s.max - s.min;
  return s;
}

}  // namespace

CurveStats curveStats(const double* times, const double* values, size_t n) {
  if (n > kLongCurve)
    return blockedStats(values, n, [times](size_t k) { return times[k] - times[k - 1]; });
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

CurveStats curveStatsEven(const double* values, size_t n, double step) {
  if (n == 0) return CurveStats{};
  return blockedStats(values, n, [step](size_t) { return step; });
}

}  // namespace kaldren
