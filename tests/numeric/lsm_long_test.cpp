// The least-squares fit of a column of any length against the fit of a short column:
// the same curve on a column short enough for both, on the index and on times, and the
// same refusals.
#include "numeric/lsm_long.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "numeric/lsm.h"
#include "support/thrown_message.h"

namespace kaldren {
namespace {

using testing::thrownMessage;

// The offset of 100 puts the largest value near 103, so a relative tolerance of 1e-9 amounts to
// about 1e-7 on this column.
TArray wave(size_t n) {
  TArray y(n);
  for (size_t k = 0; k < n; ++k)
    y[k] = 100 + 3 * std::sin(0.01 * static_cast<double>(k)) + 0.001 * static_cast<double>(k % 7);
  return y;
}

double largest(const TArray& a) {
  double m = 0;
  for (double v : a) m = std::max(m, std::fabs(v));
  return m;
}

// One tolerance serves the whole array, taken from the largest wanted magnitude: slopes can pass
// through zero along the column, where a tolerance relative to the element itself would shrink to
// nothing. An ASSERT that fails here leaves only this helper; the calling test goes on.
void expectNear(const TArray& got, const TArray& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  const double tolerance = 1e-9 * largest(want);
  for (size_t k = 0; k < want.size(); ++k)
    ASSERT_NEAR(got[k], want[k], tolerance) << what << " " << k;
}

TEST(LongLsm, EqualsTheShortFitOnTheIndexAndOnTimes) {
  const TArray y = wave(5000);
  // The steps between times repeat 0.0025, 0.0025, 0.001, so the times are uneven yet strictly
  // ascending: 0, 0.0025, 0.005, 0.006.
  TArray uneven(y.size());
  for (size_t k = 0; k < y.size(); ++k)
    uneven[k] = 0.002 * static_cast<double>(k) + 0.0005 * static_cast<double>(k % 3);
  for (uint8_t m : {1, 4, 7, 10}) {
    const LsmFit index = mnk(y, static_cast<uint16_t>(y.size()), m, "A");
    const LsmFit longIndex = mnkLong(y.data(), nullptr, y.size(), m, "A");
    expectNear(longIndex.values, index.values, "values");
    expectNear(longIndex.derivs, index.derivs, "slopes");
    EXPECT_NEAR(longIndex.valueAbsMax, index.valueAbsMax, 1e-9 * index.valueAbsMax);

    const LsmFit timed = mnk(y, uneven, static_cast<uint16_t>(y.size()), m, "A");
    const LsmFit longTimed = mnkLong(y.data(), uneven.data(), y.size(), m, "A");
    expectNear(longTimed.values, timed.values, "values on times");
    expectNear(longTimed.derivs, timed.derivs, "slopes on times");
  }
}

TEST(LongLsm, RefusesAsTheShortFitDoes) {
  const TArray y = wave(5);
  const TArray same(5, 1.0);
  const TArray backwards{0, 1, 3, 2, 4};
  // Degree 11 on 5 samples breaks both the degree limit and the count limit, and the degree's
  // message must win. Five samples at degree 5 are then one short of the six needed.
  EXPECT_EQ(thrownMessage([&] { mnkLong(y.data(), nullptr, 5, 11, "A"); }), lsmDegreeMessage(11));
  EXPECT_EQ(thrownMessage([&] { mnkLong(y.data(), nullptr, 5, 5, "A"); }),
            lsmTooFewMessage("A", 5, 5));
  EXPECT_EQ(thrownMessage([&] { mnkLong(y.data(), same.data(), 5, 2, "A"); }),
            thrownMessage([&] { mnk(y, same, 5, 2, "A"); }));
  EXPECT_EQ(thrownMessage([&] { mnkLong(y.data(), backwards.data(), 5, 2, "A"); }),
            thrownMessage([&] { mnk(y, backwards, 5, 2, "A"); }));
}

}  // namespace
}  // namespace kaldren
