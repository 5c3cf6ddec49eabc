// The fits and statistics of long columns: the short entry points' results for a short
// column, and on tens of thousands past a text table's rows the digits kept.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "base/error.h"
#include "numeric/curve_stats.h"
#include "numeric/lsm.h"
#include "numeric/tarray.h"

namespace kaldren {
namespace {

TArray noisySine(size_t n, uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::normal_distribution<double> noise(0, 0.3);
  TArray y(n);
  for (size_t k = 0; k < n; ++k)
    y[k] = 230 + 3 * std::sin(static_cast<double>(k) / 97) + noise(rng);
  return y;
}

void expectSameFit(const LsmFit& a, const LsmFit& b) {
  EXPECT_EQ(a.values, b.values);
  EXPECT_EQ(a.derivs, b.derivs);
  EXPECT_EQ(a.coeffs, b.coeffs);
  EXPECT_EQ(a.valueAbsMax, b.valueAbsMax);
  EXPECT_EQ(a.derivAbsMax, b.derivAbsMax);
}

TEST(LongCountFit, AShortColumnGetsMnksFitBitForBit) {
  const TArray y = noisySine(1000, 5);
  TArray even(1000), uneven(1000);
  for (size_t k = 0; k < 1000; ++k) {
    even[k] = 0.25 * static_cast<double>(k);
    uneven[k] = static_cast<double>(k) + 0.3 * std::sin(static_cast<double>(k));
  }
  for (uint8_t m = kMinLsmDegree; m <= kMaxLsmDegree; ++m) {
    expectSameFit(lsmFit(y.data(), y.size(), m, "U"), mnk(y, 1000, m, "U"));
    expectSameFit(lsmFit(y.data(), y.size(), m, "U", even.data()), mnk(y, even, 1000, m, "U"));
    expectSameFit(lsmFit(y.data(), y.size(), m, "U", uneven.data()), mnk(y, uneven, 1000, m, "U"));
  }
  EXPECT_THROW(lsmFit(y.data(), 3, 3, "U"), Error);
}

TEST(LongCountFit, ALongColumnIsFittedOnAllItsSamples) {
  // A cubic in the index over 300,000 samples: the fit of degree 3 is the cubic.
  const size_t n = 300000;
  TArray y(n);
  auto cubic = [&](double k) {
    const double x = k / static_cast<double>(n);
    return 5 - 2 * x + 7 * x * x - 3 * x * x * x;
  };
  for (size_t k = 0; k < n; ++k) y[k] = cubic(static_cast<double>(k));
  const LsmFit fit = lsmFit(y.data(), n, 3, "U");
  ASSERT_EQ(fit.values.size(), n);
  for (size_t k = 0; k < n; k += 997) EXPECT_NEAR(fit.values[k], y[k], 1e-9 * 7) << k;
  EXPECT_NEAR(fit.values[n - 1], y[n - 1], 1e-9 * 7);
  // p'(k) per sample.
  EXPECT_NEAR(fit.derivs[0], -2.0 / static_cast<double>(n), 1e-12);
}

// Sums in long double, for the reference.
CurveStats reference(const std::vector<double>& t, const std::vector<double>& v) {
  long double sum = 0, dev = 0, squares = 0, integral = 0;
  for (double x : v) sum += x;
  const long double mean = sum / static_cast<long double>(v.size());
  for (size_t k = 0; k < v.size(); ++k) {
    dev += (v[k] - mean) * (v[k] - mean);
    squares += static_cast<long double>(v[k]) * v[k];
    if (k > 0) integral += 0.5L * (static_cast<long double>(v[k]) + v[k - 1]) * (t[k] - t[k - 1]);
  }
  CurveStats s;
  s.mean = static_cast<double>(mean);
  s.std = static_cast<double>(std::sqrt(dev / static_cast<long double>(v.size())));
  s.rms = static_cast<double>(std::sqrt(squares / static_cast<long double>(v.size())));
  s.integral = static_cast<double>(integral);
  return s;
}

TEST(LongCountStats, ALongCurveKeepsItsDigits) {
  // Values far from zero whose running sum rounds at every step.
  const size_t n = 5000000;
  std::vector<double> t(n), v(n);
  for (size_t k = 0; k < n; ++k) {
    t[k] = 0.5 * static_cast<double>(k);
    v[k] = 1e6 + 0.1234567 * static_cast<double>(k % 7) + 1e-3 * static_cast<double>(k % 1013);
  }
  const CurveStats want = reference(t, v);
  const CurveStats got = curveStats(t.data(), v.data(), n);
  EXPECT_EQ(got.count, n);
  EXPECT_NEAR(got.mean, want.mean, 1e-12 * want.mean);
  EXPECT_NEAR(got.rms, want.rms, 1e-12 * want.rms);
  EXPECT_NEAR(got.std, want.std, 1e-12 * want.std);
  EXPECT_NEAR(got.integral, want.integral, 1e-12 * want.integral);
  // Samples half a second apart, without their times: the same figures.
  const CurveStats even = curveStatsEven(v.data(), n, 0.5);
  EXPECT_EQ(even.mean, got.mean);
  EXPECT_EQ(even.std, got.std);
  EXPECT_EQ(even.integral, got.integral);
  EXPECT_EQ(even.min, got.min);
  EXPECT_EQ(even.max, got.max);
}

}  // namespace
}  // namespace kaldren
