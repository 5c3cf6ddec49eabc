// Columns near the top (and the bottom) of the double range: the fits give the curve
// of the column scaled by a power of two, scaled back, or refuse with a message; never
// a flat line of NaNs scaled to zero.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "numeric/kld.h"
#include "numeric/lsm.h"
#include "numeric/spline.h"
#include "support/thrown_message.h"

namespace kaldren {
namespace {

constexpr double kTop = 1.7e308;

TArray alternating(size_t n, double v) {
  TArray y(n);
  for (size_t k = 0; k < n; ++k) y[k] = k % 2 ? v : -v;
  return y;
}

TArray rising(size_t n, double from, double to) {
  TArray y(n);
  for (size_t k = 0; k < n; ++k)
    y[k] = from + (to - from) * (static_cast<double>(k) / static_cast<double>(n - 1));
  return y;
}

TArray oneHugeAmongSmall(size_t n, double huge) {
  TArray y = rising(n, 1, 12);
  y[n / 2] = huge;
  return y;
}

// The column scaled by the power of two that brings its largest magnitude into
// [0.5, 1): a column of ordinary numbers, fitted with no help.
TArray scaledDown(const TArray& y, int& exponent) {
  double largest = 0;
  for (double v : y) largest = std::max(largest, std::fabs(v));
  std::frexp(largest, &exponent);
  TArray s(y.size());
  for (size_t k = 0; k < y.size(); ++k) s[k] = std::ldexp(y[k], -exponent);
  return s;
}

TArray scaledUp(TArray a, int exponent) {
  for (double& v : a) v = std::ldexp(v, exponent);
  return a;
}

struct Curve {
  TArray values, derivs;
  double valueAbsMax, derivAbsMax;
};

enum class Fit { Lsm1, Lsm7, Lsm10, Spline };

std::string name(Fit f) {
  switch (f) {
    case Fit::Lsm1:
      return "LSM of degree 1";
    case Fit::Lsm7:
      return "LSM of degree 7";
    case Fit::Lsm10:
      return "LSM of degree 10";
    case Fit::Spline:
      return "spline";
  }
  return {};
}

Curve run(Fit f, const TArray& y) {
  const auto n = static_cast<uint16_t>(y.size());
  if (f == Fit::Spline) {
    const SplineFit s = spline(y, n, "Huge-L");
    return {s.values, s.derivs, s.valueAbsMax, s.derivAbsMax};
  }
  const uint8_t m = f == Fit::Lsm1 ? 1 : f == Fit::Lsm7 ? 7 : 10;
  const LsmFit l = mnk(y, n, m, "Huge-L");
  return {l.values, l.derivs, l.valueAbsMax, l.derivAbsMax};
}

struct HugeCase {
  const char* what;
  TArray column;
  Fit fit;
  // Empty: the curve is drawn; otherwise what the refusal says lies beyond the range.
  const char* refused = "";
};

void PrintTo(const HugeCase& c, std::ostream* os) { *os << c.what << ", " << name(c.fit); }

std::vector<HugeCase> hugeCases() {
  const TArray top3 = {1e308, 1.5e308, kTop};
  const TArray top12 = rising(12, 1e308, kTop);
  const TArray negativeTop12 = rising(12, -kTop, -1e308);
  const TArray alt12 = alternating(12, kTop);
  const TArray alt12Half = alternating(12, 0.5e308);
  const TArray alt12Hundredth = alternating(12, 0.01 * kTop);
  const TArray spike = oneHugeAmongSmall(12, kTop);
  const TArray spikeHundredth = oneHugeAmongSmall(12, 0.01 * kTop);
  const TArray tiny = rising(12, 1e-310, 9e-310);  // below the normal range
  return {
      {"all positive, three", top3, Fit::Lsm1},
      {"all positive, three", top3, Fit::Spline},
      {"all positive", top12, Fit::Lsm1},
      {"all positive", top12, Fit::Lsm7},
      {"all positive", top12, Fit::Lsm10},
      {"all positive", top12, Fit::Spline},
      {"all negative", negativeTop12, Fit::Lsm7},
      {"all negative", negativeTop12, Fit::Spline},
      {"alternating sign", alt12, Fit::Lsm1},
      // Wild fits at the top of the range: their slopes pass it.
      {"alternating sign", alt12, Fit::Lsm7, "derivatives"},
      {"alternating sign", alt12, Fit::Lsm10, "derivatives"},
      {"alternating sign, a hundredth of the top", alt12Hundredth, Fit::Lsm7},
      {"alternating sign, a hundredth of the top", alt12Hundredth, Fit::Lsm10},
      // A slope of 3.4e308 per sample: no double holds it.
      {"alternating sign", alt12, Fit::Spline, "derivatives"},
      {"alternating sign, half the top", alt12Half, Fit::Spline},
      {"one huge among small", spike, Fit::Lsm1},
      {"one huge among small", spike, Fit::Lsm7, "derivatives"},
      {"one huge among small", spike, Fit::Lsm10, "derivatives"},
      {"one huge among small, a hundredth of the top", spikeHundredth, Fit::Lsm7},
      {"one huge among small, a hundredth of the top", spikeHundredth, Fit::Lsm10},
      {"one huge among small, a hundredth of the top", spikeHundredth, Fit::Spline},
      {"one huge among small", spike, Fit::Spline, "derivatives"},
      {"subnormal", tiny, Fit::Lsm1},
      {"subnormal", tiny, Fit::Lsm10},
      {"subnormal", tiny, Fit::Spline},
  };
}

class HugeMagnitude : public ::testing::TestWithParam<HugeCase> {};

TEST_P(HugeMagnitude, CurveIsTheScaledColumnsCurveScaledBackOrARefusal) {
  const HugeCase& c = GetParam();
  int exponent = 0;
  const TArray small = scaledDown(c.column, exponent);
  const Curve reference = run(c.fit, small);
  ASSERT_TRUE(std::isfinite(reference.valueAbsMax) && std::isfinite(reference.derivAbsMax));

  if (*c.refused) {
    EXPECT_EQ(kaldren::testing::thrownMessage([&] { run(c.fit, c.column); }),
              "Column Huge-L: the " + name(c.fit) + " gives " + c.refused +
                  " beyond the range of floating point values (about 1.8E308); "
                  "no curve is drawn.");
    return;
  }
  const Curve curve = run(c.fit, c.column);
  // A power of two scales exactly, so the curves agree bit for bit.
  EXPECT_EQ(curve.values, scaledUp(reference.values, exponent));
  EXPECT_EQ(curve.derivs, scaledUp(reference.derivs, exponent));
  EXPECT_EQ(curve.valueAbsMax, std::ldexp(reference.valueAbsMax, exponent));
  EXPECT_EQ(curve.derivAbsMax, std::ldexp(reference.derivAbsMax, exponent));
  // What the chart draws: every point within [-1, 1] and not the flat line of zeros.
  const auto n = static_cast<uint16_t>(curve.values.size());
  double drawn = 0;
  for (uint16_t i = 0; i < n; ++i) {
    const double v = Normir(curve.values, i, curve.valueAbsMax);
    ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1) << i << ": " << v;
    drawn = std::max(drawn, std::fabs(v));
  }
  EXPECT_EQ(drawn, 1);
}

INSTANTIATE_TEST_SUITE_P(Columns, HugeMagnitude, ::testing::ValuesIn(hugeCases()));

TEST(HugeMagnitude, LineThroughTheTopOfTheRange) {
  const LsmFit fit = mnk(TArray{1e308, 1.5e308, kTop}, 3, 1, "Huge-L");
  // Least squares through three points: slope (y2 - y0) / 2, through the mean at k = 1.
  EXPECT_DOUBLE_EQ(fit.derivs[0], 0.35e308);
  EXPECT_DOUBLE_EQ(fit.values[1], 1.4e308);
  EXPECT_DOUBLE_EQ(fit.values[0], 1.05e308);
  EXPECT_DOUBLE_EQ(fit.values[2], 1.75e308);
  EXPECT_DOUBLE_EQ(fit.valueAbsMax, 1.75e308);
}

// Ordinary magnitudes go through the fits untouched: scaling a column by a power of
// two scales every result by it, bit for bit.
TEST(HugeMagnitude, OrdinaryColumnsScaleExactly) {
  const TArray y = {0.3, -1.7, 2.9, 4.4, -0.1, 3.3, 2.2, 7.5, -6.25, 1.125, 0.7, 5.5};
  for (Fit f : {Fit::Lsm1, Fit::Lsm7, Fit::Lsm10, Fit::Spline}) {
    const Curve base = run(f, y);
    for (int e : {-40, 30}) {
      const Curve scaled = run(f, scaledUp(y, e));
      EXPECT_EQ(scaled.values, scaledUp(base.values, e)) << name(f) << " " << e;
      EXPECT_EQ(scaled.derivs, scaledUp(base.derivs, e)) << name(f) << " " << e;
    }
  }
}

}  // namespace
}  // namespace kaldren
