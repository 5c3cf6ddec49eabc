// The minimum and maximum of stretches of a long column from its levels, against a scan
// of the same values; the levels' size; one pyramid per shared column.
#include "numeric/level_pyramid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace kaldren {
namespace {

ValueRange scanned(const std::vector<double>& v, size_t first, size_t last) {
  ValueRange r{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
               false};
  for (size_t k = first; k <= last; ++k) {
    if (std::isnan(v[k])) r.nan = true;
    if (v[k] < r.lo) r.lo = v[k];
    if (v[k] > r.hi) r.hi = v[k];
  }
  return r;
}

TEST(LevelPyramid, StretchesOfAnyLengthAgreeWithAScan) {
  // Long enough for four levels above the blocks, a partial block at the end, NaN runs.
  const size_t n = 64 * 16 * 16 * 16 + 37;
  std::vector<double> v(n);
  std::mt19937_64 random(7);
  std::normal_distribution<double> noise;
  for (size_t k = 0; k < n; ++k) v[k] = noise(random);
  for (size_t k = 5000; k < 9000; ++k) v[k] = std::nan("");
  v[123457] = 50;  // one spike
  const LevelPyramid p(v.data(), n);
  ASSERT_EQ(p.size(), n);
  struct Case {
    size_t first, last;
  };
  std::vector<Case> cases{{0, n - 1},
                          {0, 0},
                          {63, 64},
                          {64, 127},
                          {5000, 8999},
                          {5100, 5200},
                          {4999, 9000},
                          {123457, 123457},
                          {100, 250000},
                          {n - 40, n - 1},
                          {1023, 1024 * 17},
                          // the spike in the partial block at a stretch's start or end, or
                          // just beside the stretch in that block
                          {123400, 200000},
                          {100000, 123460},
                          {123458, 200000},
                          {100000, 123456},
                          {4990, 20000},
                          {1000, 5003}};
  std::uniform_int_distribution<size_t> at(0, n - 1);
  for (int k = 0; k < 200; ++k) {
    size_t a = at(random), b = at(random);
    cases.push_back({std::min(a, b), std::max(a, b)});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
    const ValueRange want = scanned(v, c.first, c.last), got = p.range(c.first, c.last);
    EXPECT_EQ(got.nan, want.nan);
    EXPECT_EQ(got.empty(), want.empty());
    if (!want.empty()) {
      EXPECT_EQ(got.lo, want.lo);
      EXPECT_EQ(got.hi, want.hi);
    }
  }
  EXPECT_EQ(p.range(0, n - 1).hi, 50);
  EXPECT_TRUE(p.range(6000, 7000).empty());
  EXPECT_TRUE(p.range(10, n).empty());  // beyond the column
  EXPECT_LE(p.bytes(), n * 3 / 10);
}

TEST(LevelPyramid, OnePyramidPerSharedColumnWhileItLives) {
  auto column = std::make_shared<std::vector<double>>(1000, 1.0);
  const std::shared_ptr<const std::vector<double>> shared = column;
  const auto p = LevelPyramid::of(shared);
  ASSERT_TRUE(p);
  EXPECT_EQ(LevelPyramid::of(shared), p);
  const auto other = std::make_shared<const std::vector<double>>(1000, 2.0);
  EXPECT_NE(LevelPyramid::of(other), p);
  EXPECT_EQ(LevelPyramid::of(other)->range(0, 999).hi, 2);
  // A column that grew is worked out again.
  column->push_back(9);
  const auto grown = LevelPyramid::of(shared);
  EXPECT_NE(grown, p);
  EXPECT_EQ(grown->range(0, 1000).hi, 9);
  EXPECT_FALSE(LevelPyramid::of(nullptr));
}

}  // namespace
}  // namespace kaldren
