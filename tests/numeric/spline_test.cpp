/*
 * Fits a natural cubic spline to samples one unit apart and checks its coefficients, the resampled
 * curve and slopes, and the refusals. Piece i runs from sample i - 1 to sample i and is a cubic in
 * x - i, so a[i] is the sample at its right end, b[i] the slope there and c[i] half the second
 * derivative. spline() produces 50 points per piece, which the tests compare with F3 and F3p
 * evaluated directly. The steps beneath it, SetSystem3D and System_3D, are also called on their
 * own with inputs too small for spline().
 */
#include "numeric/spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/error.h"
#include "support/thrown_message.h"

namespace kaldren {
namespace {

TArray noisySine(size_t n, unsigned seed = 1) {
  std::mt19937_64 rng(seed);
  std::normal_distribution<double> noise(0, 0.2);
  TArray y(n);
  for (size_t k = 0; k < n; ++k) y[k] = 2 * std::sin(0.1 * static_cast<double>(k)) + noise(rng);
  return y;
}

struct ThreeCase {
  TArray y;
  double c1, slope1;
};

class SplineThree : public ::testing::TestWithParam<ThreeCase> {};

TEST_P(SplineThree, OneInteriorRow) {
  const ThreeCase& p = GetParam();
  const SplineFit fit = spline(p.y, 3, "U");
  // With c zero at both ends the system shrinks to one equation, 4 * c[1] = 3 * (second
  // difference). For 1, 5, 2 that is 3 * (2 - 10 + 1) / 4 = -5.25, and the slope is 4 + 2 *
  // (-5.25) / 3 = 0.5.
  EXPECT_DOUBLE_EQ(fit.c[1], 3 * (p.y[2] - 2 * p.y[1] + p.y[0]) / 4);
  EXPECT_DOUBLE_EQ(fit.c[1], p.c1);
  EXPECT_EQ(fit.c[0], 0);
  EXPECT_EQ(fit.c[2], 0);
  EXPECT_DOUBLE_EQ(fit.b[1], p.slope1);
  EXPECT_EQ(fit.count, 100);
}

INSTANTIATE_TEST_SUITE_P(Spline, SplineThree,
                         ::testing::Values(ThreeCase{{1, 5, 2}, -5.25, 0.5},
                                           ThreeCase{{0, 1, 0}, -1.5, 0.0},
                                           ThreeCase{{2, 2, 2}, 0, 0}),
                         [](const auto& i) {
                           // The three samples, e.g. "1_5_2" (they are small whole numbers).
                           std::string name;
                           for (double v : i.param.y) {
                             // Test names may hold only letters, digits and underscores, and
                             // int(v) drops fractions: a negative sample would give an invalid
                             // name, and samples differing only after the point would give equal
                             // ones.
                             if (!name.empty()) name += '_';
                             name += std::to_string(int(v));
                           }
                           return name;
                         });

// The second differences are -2 and 2, so the system reads 4 * c1 + c2 = -6 and c1 + 4 * c2 = 6,
// solved by -2 and 2. The slope at sample 1 is then 1 + 2 * (-2) / 3 = -1/3.
TEST(Spline, FourSamplesZeroOneZeroOne) {
  const TArray y = {0, 1, 0, 1};
  const SplineFit fit = spline(y, 4, "U");
  EXPECT_DOUBLE_EQ(fit.c[1], -2);
  EXPECT_DOUBLE_EQ(fit.c[2], 2);
  EXPECT_EQ(fit.c[0], 0);
  EXPECT_EQ(fit.c[3], 0);
  EXPECT_DOUBLE_EQ(fit.b[1], -1.0 / 3);
  EXPECT_DOUBLE_EQ(fit.b[2], -1.0 / 3);
  EXPECT_EQ(fit.count, 150);
  EXPECT_EQ(fit.values.size(), 150u);
  EXPECT_EQ(fit.derivs.size(), 150u);
}

TEST(Spline, StraightLineHasNoCurvature) {
  TArray y(40);
  for (size_t k = 0; k < y.size(); ++k) y[k] = 1.5 - 0.25 * static_cast<double>(k);
  const SplineFit fit = spline(y, 40, "U");
  for (size_t i = 0; i < y.size(); ++i) {
    EXPECT_NEAR(fit.c[i], 0, 1e-14) << i;
    EXPECT_NEAR(fit.d[i], 0, 1e-14) << i;
    // Pieces are numbered from 1, so entry 0 of b is the slope of no piece.
    if (i > 0) {
      EXPECT_NEAR(fit.b[i], -0.25, 1e-14) << i;
    }
  }
  for (double d : fit.derivs) ASSERT_NEAR(d, -0.25, 1e-14);
}

TEST(Spline, EveryFiftiethPointIsItsSampleExactly) {
  for (size_t n : {3u, 4u, 57u, 1311u}) {
    const TArray y = noisySine(n, static_cast<unsigned>(n));
    const SplineFit fit = spline(y, static_cast<uint16_t>(n), "U");
    ASSERT_EQ(fit.count, 50 * (n - 1));
    ASSERT_EQ(fit.values.size(), fit.count);
    ASSERT_EQ(fit.derivs.size(), fit.count);
    // Point 50 * i - 1 sits at x = i, where x - i is zero and only a[i] is left, so the comparison
    // can be exact. Sample 0 is skipped because no point lies on it.
    for (size_t i = 1; i < n; ++i) ASSERT_EQ(fit.values[50 * i - 1], y[i]) << n << " " << i;
  }
}

// Points run at x = 0.02 (s + 1): the first lies just right of sample 0, not on it.
TEST(Spline, FirstPointLiesOneStepRightOfTheFirstSample) {
  const TArray y = {1, 5, 2, 7};
  const SplineFit fit = spline(y, 4, "U");
  EXPECT_DOUBLE_EQ(fit.values[0], F3(fit, 1, 0.02));
  EXPECT_NE(fit.values[0], y[0]);
  EXPECT_DOUBLE_EQ(fit.derivs[0], F3p(fit, 1, 0.02));
}

TEST(Spline, ValueSlopeAndCurvatureAreContinuousAtSamples) {
  const size_t n = 300;
  const TArray y = noisySine(n, 5);
  const SplineFit fit = spline(y, n, "U");
  // Only interior samples have a piece on both sides, so i ends at n - 2. Each check evaluates
  // piece i at its right end and piece i + 1 at its left end, both at x = i.
  for (uint16_t i = 1; i + 1u < n; ++i) {
    const double x = i;
    EXPECT_NEAR(F3(fit, i, x), F3(fit, i + 1, x), 1e-12) << i;
    EXPECT_NEAR(F3p(fit, i, x), F3p(fit, i + 1, x), 1e-12) << i;
    // S'' of the right piece at its left end: 2c - 6d.
    EXPECT_NEAR(2 * fit.c[i], 2 * fit.c[i + 1] - 6 * fit.d[i + 1], 1e-12) << i;
  }
  // Natural ends: no curvature at the first and last sample.
  EXPECT_NEAR(2 * fit.c[1] - 6 * fit.d[1], 0, 1e-12);
  EXPECT_EQ(fit.c[n - 1], 0);
}

TEST(Spline, ResampledCurveIsF3AndF3p) {
  const size_t n = 20;
  const TArray y = noisySine(n, 9);
  const SplineFit fit = spline(y, n, "U");
  for (size_t s = 0; s < fit.count; ++s) {
    // Point s = 49 ends piece 1 at x = 1, and s = 50 opens piece 2 at x = 1.02.
    const auto i = static_cast<uint16_t>(s / 50 + 1);
    // The comparison is exact, so the order of operations matters here: an algebraically equal
    // form of x could round differently.
    const double x = static_cast<double>(s % 50 + 1) * 0.02 + (i - 1);
    ASSERT_EQ(fit.values[s], F3(fit, i, x)) << s;
    ASSERT_EQ(fit.derivs[s], F3p(fit, i, x)) << s;
  }
  // The maxima cover the resampled points only; a crest between two points does not count.
  double vMax = 0, dMax = 0;
  for (size_t s = 0; s < fit.count; ++s) {
    vMax = std::max(vMax, std::fabs(fit.values[s]));
    dMax = std::max(dMax, std::fabs(fit.derivs[s]));
  }
  EXPECT_EQ(fit.valueAbsMax, vMax);
  EXPECT_EQ(fit.derivAbsMax, dMax);
}

struct RefusalCase {
  size_t n;
  const char* message;
};

class SplineRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(SplineRefusal, NamesColumnCountAndLimit) {
  const RefusalCase& c = GetParam();
  // The column is as long as the count asked for, otherwise a count such as 1312 would be cut to
  // the array before the limit is applied.
  const TArray y(c.n, 1.0);
  EXPECT_EQ(kaldren::testing::thrownMessage([&] { spline(y, static_cast<uint16_t>(c.n), "U"); }),
            c.message)
      << c.n << " numbers";
}

INSTANTIATE_TEST_SUITE_P(
    Spline, SplineRefusal,
    ::testing::Values(RefusalCase{0, "Column U has 0 numbers: a spline needs at least 3."},
                      RefusalCase{1, "Column U has 1 number: a spline needs at least 3."},
                      RefusalCase{2, "Column U has 2 numbers: a spline needs at least 3."},
                      RefusalCase{1312, "Column U has 1312 numbers: a spline takes at most 1311."},
                      RefusalCase{1400, "Column U has 1400 numbers: a spline takes at most 1311."},
                      RefusalCase{65535,
                                  "Column U has 65535 numbers: a spline takes at most 1311."}),
    [](const auto& i) { return "Numbers" + std::to_string(i.param.n); });

TEST(Spline, RefitIntoAKeptFitMatchesAFreshOne) {
  const TArray y = noisySine(1311, 8);
  SplineFit kept = spline(y, 1311, "U");
  // The refit shrinks the result from 65500 points to 1450 and the coefficient arrays from 1311
  // entries to 30, so anything left from the longer fit would show.
  spline(y, 30, "U", kept);
  const SplineFit fresh = spline(y, 30, "U");
  EXPECT_EQ(kept.count, fresh.count);
  EXPECT_EQ(kept.values, fresh.values);
  EXPECT_EQ(kept.derivs, fresh.derivs);
  EXPECT_EQ(kept.a, fresh.a);
  EXPECT_EQ(kept.b, fresh.b);
  EXPECT_EQ(kept.c, fresh.c);
  EXPECT_EQ(kept.d, fresh.d);
  EXPECT_EQ(kept.valueAbsMax, fresh.valueAbsMax);
  EXPECT_EQ(kept.derivAbsMax, fresh.derivAbsMax);
}

TEST(Spline, RefusalLeavesThePreviousFit) {
  // The column has to be longer than the limit of 1311. With only 200 samples, the request for
  // 1400 would be cut to 200 and accepted.
  const TArray y = noisySine(1400, 10);
  SplineFit kept = spline(y, 200, "U");
  const SplineFit before = kept;
  EXPECT_THROW(spline(y, 2, "U", kept), Error);
  EXPECT_THROW(spline(y, 1400, "U", kept), Error);
  EXPECT_EQ(kept.count, before.count);
  EXPECT_EQ(kept.values, before.values);
  EXPECT_EQ(kept.c, before.c);
}

TEST(Spline, CountBeyondTheArrayIsCutToIt) {
  const TArray y = {1, 3, 2, 5};
  const SplineFit fit = spline(y, 1000, "U");
  EXPECT_EQ(fit.count, 150);
  EXPECT_EQ(fit.a.size(), 4u);
  // The cut comes before the minimum is checked: a count of 3 on two samples becomes 2 and is
  // refused.
  const TArray two = {1, 3};
  EXPECT_THROW(spline(two, 3, "U"), Error);
}

TEST(Spline, FiniteForEveryAcceptedCount) {
  const TArray y = noisySine(kMaxSplineSamples, 21);
  // Each count up to 100 is tried, then steps of 37, which end at 1284 and miss the limit itself;
  // the full length is therefore fitted separately after the loop.
  for (size_t n = kMinSplineSamples; n <= kMaxSplineSamples; n += (n < 100 ? 1 : 37)) {
    const SplineFit fit = spline(y, static_cast<uint16_t>(n), "U");
    ASSERT_EQ(fit.count, 50 * (n - 1));
    for (size_t s = 0; s < fit.count; ++s)
      ASSERT_TRUE(std::isfinite(fit.values[s]) && std::isfinite(fit.derivs[s])) << n << " " << s;
  }
  const SplineFit full = spline(y, kMaxSplineSamples, "U");
  // 50 * 1310 points still fit in 16 bits; one more sample would give 65550, past 65535.
  EXPECT_EQ(full.count, 65500);
}

TEST(SetSystem3D, FewerThanThreeSamplesGiveTheLine) {
  SplineFit fit;
  SetSystem3D({2, 7}, 2, fit);
  ASSERT_EQ(fit.c.size(), 2u);
  EXPECT_EQ(fit.c[1], 0);
  EXPECT_EQ(fit.d[1], 0);
  EXPECT_EQ(fit.b[1], 5);
  EXPECT_EQ(fit.a[1], 7);
  EXPECT_EQ(F3(fit, 1, 0.5), 4.5);

  // The same fit is reused, so its arrays must shrink: piece 1 existed after the previous call and
  // must now be out of range.
  SetSystem3D({2}, 1, fit);
  EXPECT_EQ(fit.a.size(), 1u);
  EXPECT_THROW(F3(fit, 1, 0.5), std::out_of_range);
  SetSystem3D({}, 0, fit);
  EXPECT_TRUE(fit.c.empty());
}

TEST(System3D, SolvesTheInteriorRows) {
  // Rows 1 .. 4 of a 6-entry system: sub, diagonal, super, with a known solution.
  const TArray sub = {0, 0, 1, -2, 0.5, 0};
  TArray diag = {0, 4, 5, 6, 3, 0};
  const TArray sup = {0, 1, 2, 1, 0, 0};
  const TArray x = {0, 1, -2, 3, 0.5, 0};
  TArray rhs(6, 0.0);
  // Entries 0 and 5 are outside the interior rows; the unusual values reveal any write to them.
  rhs[0] = 99;  // untouched
  rhs[5] = -99;
  for (size_t i = 1; i <= 4; ++i)
    rhs[i] = (i > 1 ? sub[i] * x[i - 1] : 0) + diag[i] * x[i] + (i < 4 ? sup[i] * x[i + 1] : 0);
  // The right-hand sides 2, -3, 22.5 and 3 go in through rhs, and the solution comes back in the
  // same array.
  System_3D(sub, diag, sup, rhs);
  EXPECT_EQ(rhs[0], 99);
  EXPECT_EQ(rhs[5], -99);
  for (size_t i = 1; i <= 4; ++i) EXPECT_NEAR(rhs[i], x[i], 1e-14) << i;
}

// Interior rows run from 1 to size - 2, so two entries hold none. Empty arrays must pass as well,
// although an unsigned size - 2 would wrap round there.
TEST(System3D, NoRowsLeavesTheArraysAlone) {
  const TArray a = {0, 0};
  TArray b = {0, 0}, d = {0, 0};
  const TArray c = {0, 0};
  System_3D(a, b, c, d);
  EXPECT_EQ(d, (TArray{0, 0}));
  TArray empty;
  System_3D(empty, empty, empty, empty);
}

TEST(System3D, DiagonalsOfDifferentLengthAreRefused) {
  const TArray a(5, 1.0), c(5, 1.0);
  // Only the main diagonal is one entry short; the other three arrays agree in length.
  TArray b(4, 4.0), d(5, 1.0);
  EXPECT_THROW(System_3D(a, b, c, d), std::invalid_argument);
}

// Four samples make pieces 1 to 3, so 0 and 4 are the nearest invalid numbers on either side,
// while x = 2.5 lies inside piece 3.
TEST(F3, IntervalOutsideTheFitIsRefused) {
  const SplineFit fit = spline({1, 2, 4, 8}, 4, "U");
  EXPECT_THROW(F3(fit, 0, 0.0), std::out_of_range);
  EXPECT_THROW(F3p(fit, 4, 3.5), std::out_of_range);
  EXPECT_NO_THROW(F3(fit, 3, 2.5));
}

}  // namespace
}  // namespace kaldren
