/*
 * Bounds are taken over the first n elements of an array, and single elements are then scaled by
 * them into -1 .. 1. One scaling divides by the largest magnitude and keeps zero at zero; the
 * other stretches the span from minimum to maximum over the whole interval. The result stays
 * within 1 only when the bounds come from the same elements. Counts beyond the array are cut, an
 * index outside it or a bound with no extent gives 0, and a NaN passes through all of it.
 */
#include "numeric/kld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace kaldren {
namespace {

// The count `n` is kept apart from the array's size so that a case can ask for fewer elements than
// there are, or more. The name becomes part of the test's name, so it must be unique and made of
// letters and digits.
struct ExtremaCase {
  const char* name;
  TArray a;
  uint16_t n;
  double maxa, maxm, mina;
};

class Extrema : public testing::TestWithParam<ExtremaCase> {};

TEST_P(Extrema, OverTheFirstNElements) {
  const ExtremaCase& c = GetParam();
  EXPECT_EQ(Maxa(c.a, c.n), c.maxa);
  EXPECT_EQ(Maxm(c.a, c.n), c.maxm);
  EXPECT_EQ(Mina(c.a, c.n), c.mina);
}

// In Mixed, -7 gives both the largest magnitude, 7, and the minimum, while the maximum is 5. With
// nothing to scan all three bounds are 0.
INSTANTIATE_TEST_SUITE_P(
    Kld, Extrema,
    testing::Values(ExtremaCase{"Mixed", {3, -7, 5, 1}, 4, 7, 5, -7},
                    ExtremaCase{"AllNegative", {-3, -2, -9}, 3, 9, -2, -9},
                    ExtremaCase{"AllPositive", {0.5, 4, 2}, 3, 4, 4, 0.5},
                    ExtremaCase{"OneElement", {-2.5}, 1, 2.5, -2.5, -2.5},
                    // Elements past n do not count, even when they would win.
                    ExtremaCase{"TailIgnored", {1, 2, -100, 100}, 2, 2, 2, 1},
                    ExtremaCase{"AllZero", {0, 0, 0}, 3, 0, 0, 0},
                    ExtremaCase{"NoElements", {4, 5}, 0, 0, 0, 0},
                    ExtremaCase{"EmptyArray", {}, 10, 0, 0, 0},
                    // A count beyond the array is cut to it: nothing outside is read.
                    ExtremaCase{"CountBeyondArray", {1, -6, 2}, 65535, 6, 2, -6}),
    [](const auto& i) { return i.param.name; });

// Wherever the largest magnitude sits, and whatever the count, it is found.
TEST(Maxa, FindsTheLargestMagnitudeAtEveryPosition) {
  for (size_t size = 1; size <= 11; ++size) {
    for (size_t at = 0; at < size; ++at) {
      TArray a(size, 0.5);
      // Negative, so the result 3 shows that the sign is dropped.
      a[at] = -3;
      EXPECT_EQ(Maxa(a, static_cast<uint16_t>(size)), 3) << size << " " << at;
      // A count of `at` stops just before the -3 and leaves only the 0.5s, or nothing at all when
      // `at` is 0.
      EXPECT_EQ(Maxa(a, static_cast<uint16_t>(at)), at ? 0.5 : 0) << size << " " << at;
    }
  }
}

TEST(Normir, ScalesByTheBound) {
  const TArray a = {2, -4, 1};
  EXPECT_EQ(Normir(a, 0, 4), 0.5);
  // -4 / 4 = -1: the bound is a magnitude, and the element keeps its sign.
  EXPECT_EQ(Normir(a, 1, 4), -1);
  EXPECT_EQ(Normir(a, 2, 2), 0.5);
}

TEST(Normir, ZeroBoundOrIndexOutsideGivesZero) {
  const TArray zeros = {0, 0, 0};
  // The bound of zeros is 0, and a plain 0 / 0 would be NaN.
  EXPECT_EQ(Normir(zeros, 1, Maxa(zeros, 3)), 0);
  const TArray a = {1, 2};
  // Index 2 is the first one past the end.
  EXPECT_EQ(Normir(a, 2, 2), 0);
  EXPECT_EQ(Normir(a, 65535, 2), 0);
}

TEST(NormirMM, BoundsGoToMinusOneAndOne) {
  const TArray a = {3, 7, 5};
  // The span is 3 .. 7, so 5 lies in its middle and maps to 0.
  const double max = Maxm(a, 3), min = Mina(a, 3);
  EXPECT_EQ(NormirMM(a, 0, max, min), -1);
  EXPECT_EQ(NormirMM(a, 1, max, min), 1);
  EXPECT_EQ(NormirMM(a, 2, max, min), 0);
}

TEST(NormirMM, EqualBoundsOrIndexOutsideGivesZero) {
  const TArray constant = {2.5, 2.5};
  // Both bounds are 2.5, so there is no span to divide by.
  EXPECT_EQ(NormirMM(constant, 0, Maxm(constant, 2), Mina(constant, 2)), 0);
  EXPECT_EQ(NormirMM(constant, 2, 3, 1), 0);
}

TEST(NormirMM, BoundsOfOppositeSignNearTheRangeDoNotOverflow) {
  // The plain difference big - (-big) would be infinite, yet the ends and the middle must still
  // come out exact.
  const double big = std::numeric_limits<double>::max();
  const TArray a = {-big, 0, big};
  EXPECT_EQ(NormirMM(a, 0, big, -big), -1);
  EXPECT_EQ(NormirMM(a, 1, big, -big), 0);
  EXPECT_EQ(NormirMM(a, 2, big, -big), 1);
}

// Charts have fixed axes at -1.01 .. 1.01: rounding must never push a point past 1.
TEST(Scaling, OwnBoundsKeepEveryElementWithinOne) {
  // The fixed seed gives the same engine sequence on every run.
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> mantissa(-1, 1);
  std::uniform_int_distribution<int> exponent(-300, 300);
  for (int trial = 0; trial < 200; ++trial) {
    TArray a(257);
    const int e = exponent(rng);
    // Odd trials shift the whole column by up to 8 times its spread, so its values can all lie on
    // one side of zero; even trials scatter around zero.
    const double offset = trial % 2 ? std::ldexp(mantissa(rng), e + 3) : 0;
    for (double& x : a) x = offset + std::ldexp(mantissa(rng), e);
    const auto n = static_cast<uint16_t>(a.size());
    const double M = Maxa(a, n), max = Maxm(a, n), min = Mina(a, n);
    for (uint16_t i = 0; i < n; ++i) {
      const double s = Normir(a, i, M), mm = NormirMM(a, i, max, min);
      ASSERT_LE(std::fabs(s), 1.0) << "trial " << trial << " i " << i;
      ASSERT_GE(mm, -1.0) << "trial " << trial << " i " << i;
      ASSERT_LE(mm, 1.0) << "trial " << trial << " i " << i;
    }
  }
}

}  // namespace
}  // namespace kaldren

namespace kaldren {
namespace {

// A NaN anywhere in the scanned range makes every bound NaN, so a broken curve can
// never be scaled into a flat line of zeros; past the range it is not seen.
TEST(Bounds, NanAnywhereInTheRangeIsNeverSkipped) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The NaN visits each of the nine positions, first and last included, since an ordinary
  // comparison with NaN is false and could pass over it.
  for (size_t at = 0; at < 9; ++at) {
    TArray a = {1, -7, 3, 2, 5, -4, 6, 0.5, 9};
    a[at] = nan;
    SCOPED_TRACE("NaN at " + std::to_string(at));
    EXPECT_TRUE(std::isnan(Maxa(a, 9)));
    EXPECT_TRUE(std::isnan(Maxm(a, 9)));
    EXPECT_TRUE(std::isnan(Mina(a, 9)));
    // The count ends right before the NaN, so the bound is an ordinary number, or 0 when `at` is
    // 0.
    EXPECT_FALSE(std::isnan(Maxa(a, static_cast<uint16_t>(at))));
  }
}

TEST(Bounds, ScalingKeepsANan) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const TArray a = {nan, 1};
  // A NaN element or bound outranks the rules that give 0: a zero bound turns ordinary elements
  // into 0, but a NaN stays NaN.
  const struct {
    const char* what;
    double v;
  } cases[] = {
      {"Normir by a zero bound", Normir(a, 0, 0)},
      {"Normir by a NaN bound", Normir(TArray{1, 2}, 1, nan)},
      {"Normir by its own bound", Normir(a, 0, Maxa(a, 2))},
      {"NormirMM with equal bounds", NormirMM(a, 0, 1, 1)},
      {"NormirMM with NaN bounds", NormirMM(TArray{1, 2}, 0, nan, 1)},
  };
  for (const auto& c : cases) EXPECT_TRUE(std::isnan(c.v)) << c.what;
}

}  // namespace
}  // namespace kaldren
