/*
 * Checks curveStats against figures worked by hand, at a large offset and at the smallest counts.
 */
#include "numeric/curve_stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace kaldren {
namespace {

// The mean square is (1 + 9 + 1 + 1) / 4 = 3; less the squared mean it leaves 2, divided by n, not
// n - 1.
TEST(CurveStats, FiguresOfASmallCurve) {
  const std::vector<double> t{0, 1, 3, 4};
  const std::vector<double> v{1, 3, -1, 1};
  const CurveStats s = curveStats(t.data(), v.data(), v.size());
  EXPECT_EQ(s.count, 4u);
  EXPECT_DOUBLE_EQ(s.mean, 1.0);
  EXPECT_DOUBLE_EQ(s.rms, std::sqrt(3.0));
  EXPECT_DOUBLE_EQ(s.std, std::sqrt(2.0));
  EXPECT_EQ(s.min, -1);
  EXPECT_EQ(s.max, 3);
  EXPECT_EQ(s.pp, 4);
  // Trapezoids over unequal steps: 2 + 2 + 0.
  EXPECT_DOUBLE_EQ(s.integral, 4.0);
}

// Squares near 1e18 lie 128 apart, so subtracting them would lose 2/3.
TEST(CurveStats, ALargeOffsetCostsTheDeviationNoDigits) {
  const std::vector<double> t{0, 1, 2};
  const std::vector<double> v{1e9 + 1, 1e9 - 1, 1e9};
  EXPECT_NEAR(curveStats(t.data(), v.data(), 3).std, std::sqrt(2.0 / 3.0), 1e-9);
}

// Null pointers are allowed when the count is zero.
TEST(CurveStats, OneSampleAndNone) {
  const double t = 5, v = -2;
  const CurveStats one = curveStats(&t, &v, 1);
  EXPECT_EQ(one.count, 1u);
  EXPECT_EQ(one.mean, -2);
  EXPECT_EQ(one.rms, 2);
  EXPECT_EQ(one.std, 0);
  EXPECT_EQ(one.integral, 0);
  EXPECT_EQ(curveStats(nullptr, nullptr, 0).count, 0u);
}

}  // namespace
}  // namespace kaldren
