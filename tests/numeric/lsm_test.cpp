/*
 * Fits polynomials of degree 1 to 10 by least squares to synthetic columns sampled at the
 * whole-number index k, and checks the curve, the slopes per sample, the coefficients in k and the
 * largest magnitudes. Exact polynomials supply known answers; noisy sines are checked through
 * properties a correct fit has, such as agreement between coefficients, slopes and values. Further
 * tests refit into an existing result, which must end up equal to a fresh fit or, when the request
 * is refused, unchanged. A fit needs at least one sample more than its degree.
 */
#include "numeric/lsm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "base/error.h"
#include "numeric/kld.h"
#include "support/thrown_message.h"

namespace kaldren {
namespace {

// The generator is seeded afresh on each call, so the same n and seed give the same column within
// a run.
TArray noisySine(size_t n, unsigned seed = 1) {
  std::mt19937_64 rng(seed);
  std::normal_distribution<double> noise(0, 0.1);
  TArray y(n);
  for (size_t k = 0; k < n; ++k)
    y[k] = 3 * std::sin(0.02 * static_cast<double>(k)) + 1 + noise(rng);
  return y;
}

// A polynomial in k given by its roots (scaled to the column) and a leading factor,
// with its derivative, evaluated in long double so that the data themselves are exact
// to double rounding.
struct RootPolynomial {
  std::vector<long double> roots;
  long double scale;
  long double value(long double k) const {
    long double p = scale;
    for (long double r : roots) p *= (k - r);
    return p;
  }
  // Product rule: one term per root, each leaving that root's factor out. Dividing value(k) by (k
  // - r) instead would fail at a root. With roots 0, 120, 250, 310 and scale 1e-7, only the first
  // term survives at k = 0: 1e-7 * (-120) * (-250) * (-310) = -0.93.
  long double deriv(long double k) const {
    long double sum = 0;
    for (size_t skip = 0; skip < roots.size(); ++skip) {
      long double p = scale;
      for (size_t j = 0; j < roots.size(); ++j)
        if (j != skip) p *= (k - roots[j]);
      sum += p;
    }
    return sum;
  }
};

// Two samples at degree 1 leave no residual, so the line passes through both: slope -1.25 - 2.5 =
// -3.75 per sample, and 2.5 at k = 0. The maxima are magnitudes, hence 3.75 for a falling line.
TEST(Lsm, LineThroughTwoSamples) {
  const TArray y = {2.5, -1.25};
  const LsmFit fit = mnk(y, 2, 1, "U");
  ASSERT_EQ(fit.values.size(), 2u);
  ASSERT_EQ(fit.coeffs.size(), 2u);
  EXPECT_DOUBLE_EQ(fit.values[0], 2.5);
  EXPECT_DOUBLE_EQ(fit.values[1], -1.25);
  EXPECT_DOUBLE_EQ(fit.derivs[0], -3.75);
  EXPECT_DOUBLE_EQ(fit.derivs[1], -3.75);
  EXPECT_DOUBLE_EQ(fit.coeffs[0], 2.5);
  EXPECT_DOUBLE_EQ(fit.coeffs[1], -3.75);
  EXPECT_DOUBLE_EQ(fit.valueAbsMax, 2.5);
  EXPECT_DOUBLE_EQ(fit.derivAbsMax, 3.75);
}

TEST(Lsm, ConstantSamplesGiveFlatCurveAndNoSlope) {
  // Twelve samples are enough for degree 10, so no pair here is refused; 65535 is the largest
  // count a uint16_t can carry.
  for (size_t n : {12u, 500u, 65535u}) {
    for (uint8_t m = 1; m <= kMaxLsmDegree; ++m) {
      const TArray y(n, -4.75);
      const LsmFit fit = mnk(y, static_cast<uint16_t>(n), m, "U");
      for (size_t k = 0; k < n; ++k) ASSERT_NEAR(fit.values[k], -4.75, 1e-11) << n << " " << int(m);
      EXPECT_LT(fit.derivAbsMax, 1e-11) << n << " " << int(m);
      EXPECT_NEAR(fit.valueAbsMax, 4.75, 1e-11);
    }
  }
}

// The exact-polynomial cases: samples on a polynomial of degree <= m come back with
// the polynomial's values and derivatives.
struct ExactCase {
  size_t n;
  // At least the number of roots, or the fit cannot reproduce the samples, and below n, or mnk
  // refuses the request.
  uint8_t m;
  RootPolynomial p;
};

class LsmExact : public ::testing::TestWithParam<ExactCase> {};

TEST_P(LsmExact, ReproducesValuesAndDerivatives) {
  const ExactCase& c = GetParam();
  TArray y(c.n);
  for (size_t k = 0; k < c.n; ++k) y[k] = static_cast<double>(c.p.value(k));
  const LsmFit fit = mnk(y, static_cast<uint16_t>(c.n), c.m, "U");
  const double vScale = Maxa(y, static_cast<uint16_t>(c.n));
  // Slope errors are measured against the largest exact slope, since the slope can be zero at
  // single samples. This divisor must not be zero, so a constant polynomial does not belong among
  // the cases.
  double dScale = 0;
  for (size_t k = 0; k < c.n; ++k) dScale = std::max(dScale, std::fabs(double(c.p.deriv(k))));
  double vErr = 0, dErr = 0;
  for (size_t k = 0; k < c.n; ++k) {
    vErr = std::max(vErr, std::fabs(fit.values[k] - y[k]));
    dErr = std::max(dErr, std::fabs(fit.derivs[k] - double(c.p.deriv(k))));
  }
  EXPECT_LT(vErr / vScale, 1e-8);
  EXPECT_LT(dErr / dScale, 1e-7);
}

// The leading factors offset the size of the root products: ten differences of about 1e3 at most
// multiply to about 1e30, which 1e-27 brings down to the order of 1e3.
INSTANTIATE_TEST_SUITE_P(
    Lsm, LsmExact,
    ::testing::Values(
        // Degree 10 on 1000 samples, roots spread over the column.
        ExactCase{1000, 10, {{-40, 30, 150, 260, 390, 480, 600, 720, 850, 1010}, 1e-27L}},
        // A lower degree fitted at a higher one.
        ExactCase{1000, 10, {{100, 500, 900}, 1e-6L}},
        ExactCase{300, 4, {{0, 120, 250, 310}, 1e-7L}},
        // Interpolation: just enough samples.
        ExactCase{11, 10, {{0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5}, 1.0L}},
        ExactCase{65535,
                  10,
                  {{-3000, 5000, 12000, 20000, 28000, 36000, 44000, 52000, 60000, 66000}, 1e-45L}},
        ExactCase{65535, 1, {{30000}, 2e-3L}}),
    [](const auto& i) {
      const ExactCase& c = i.param;
      // The number of roots is part of the name because two cases share 1000 samples and degree
      // 10; without it their names would clash.
      return "Samples" + std::to_string(c.n) + "_Degree" + std::to_string(c.m) + "_Polynomial" +
             std::to_string(c.p.roots.size());
    });

TEST(Lsm, SlopeAtZeroIsTheLinearCoefficient) {
  for (size_t n : {11u, 1000u, 65535u}) {
    // Eleven samples are the fewest that degree 10 accepts, so the shortest column is also an
    // interpolation at the top degree.
    const TArray y = noisySine(n);
    for (uint8_t m = 1; m <= kMaxLsmDegree; ++m) {
      const LsmFit fit = mnk(y, static_cast<uint16_t>(n), m, "U");
      ASSERT_EQ(fit.coeffs.size(), m + 1u);
      EXPECT_NEAR(fit.derivs[0], fit.coeffs[1], 1e-9 * fit.derivAbsMax) << n << " " << int(m);
    }
  }
}

// The coefficients in k describe the same polynomial as the values.
TEST(Lsm, CoefficientsInTheIndexReproduceTheValues) {
  const size_t n = 200;
  const TArray y = noisySine(n, 3);
  for (uint8_t m = 1; m <= kMaxLsmDegree; ++m) {
    const LsmFit fit = mnk(y, n, m, "U");
    for (size_t k = 0; k < n; k += 13) {
      long double v = 0;
      // Horner's scheme from the highest coefficient down. The condition tests l before lowering
      // it, so the unsigned index runs m .. 0 and stops without wrapping round; at degree 1 this
      // gives c[1] * k + c[0].
      for (size_t l = m + 1; l-- > 0;) v = v * k + fit.coeffs[l];
      EXPECT_NEAR(double(v), fit.values[k], 1e-9 * fit.valueAbsMax) << int(m) << " " << k;
    }
  }
}

TEST(Lsm, UsesOnlyTheFirstNSamples) {
  TArray y = noisySine(50);
  const LsmFit first = mnk(y, 40, 3, "U");
  // Index 45 lies past the 40 samples in use. A spike this large would visibly bend the curve if
  // it were read, and the comparison after it is exact.
  y[45] = 1e6;
  const LsmFit again = mnk(y, 40, 3, "U");
  ASSERT_EQ(again.values.size(), 40u);
  EXPECT_EQ(first.values, again.values);
}

// The degree is judged against the count after the cut: four samples are enough for degree 2.
TEST(Lsm, CountBeyondTheArrayIsCutToIt) {
  const TArray y = {1, 2, 4, 8};
  const LsmFit fit = mnk(y, 65535, 2, "U");
  EXPECT_EQ(fit.values.size(), 4u);
  EXPECT_EQ(fit.derivs.size(), 4u);
}

TEST(Lsm, RefitIntoAKeptFitMatchesAFreshOne) {
  const TArray y = noisySine(1000, 4);
  // The kept fit starts out larger than the refit in both directions, 1000 values and 11
  // coefficients against 50 and 4, so leftovers of the first fit would show up as a difference.
  LsmFit kept = mnk(y, 1000, 10, "U");
  mnk(y, 50, 3, "U", kept);
  const LsmFit fresh = mnk(y, 50, 3, "U");
  EXPECT_EQ(kept.values, fresh.values);
  EXPECT_EQ(kept.derivs, fresh.derivs);
  EXPECT_EQ(kept.coeffs, fresh.coeffs);
  EXPECT_EQ(kept.valueAbsMax, fresh.valueAbsMax);
  EXPECT_EQ(kept.derivAbsMax, fresh.derivAbsMax);
}

// A refused fit leaves the previous one as it was, ready to be drawn again.
TEST(Lsm, RefusalLeavesThePreviousFit) {
  const TArray y = noisySine(100, 6);
  LsmFit kept = mnk(y, 100, 7, "U");
  const LsmFit before = kept;
  // One refusal for the count (degree 7 needs 8 samples) and one for the degree. Both have to come
  // before anything is written to the kept fit.
  EXPECT_THROW(mnk(y, 2, 7, "U", kept), Error);
  EXPECT_THROW(mnk(y, 100, 11, "U", kept), Error);
  EXPECT_EQ(kept.values, before.values);
  EXPECT_EQ(kept.derivs, before.derivs);
  EXPECT_EQ(kept.coeffs, before.coeffs);
  EXPECT_EQ(kept.valueAbsMax, before.valueAbsMax);
}

struct RefusalCase {
  size_t n;
  int m;
  const char* message;
};

class LsmRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(LsmRefusal, NamesColumnCountAndDegree) {
  const RefusalCase& c = GetParam();
  // The column holds exactly the number of samples asked for, so cutting the count to the array
  // changes nothing and the message shows the case's own n.
  const TArray y(c.n, 1.0);
  EXPECT_EQ(kaldren::testing::thrownMessage(
                [&] { mnk(y, static_cast<uint16_t>(c.n), static_cast<uint8_t>(c.m), "U"); }),
            c.message)
      << c.n << " numbers at degree " << c.m;
}

// Ten numbers at degree 10 miss the limit by one. The two degree refusals use 100 numbers, plenty
// for either degree, so the count cannot be what is refused.
INSTANTIATE_TEST_SUITE_P(
    Lsm, LsmRefusal,
    ::testing::Values(
        RefusalCase{
            2, 7,
            "Column U has 2 numbers: too few for an LSM of degree 7, which needs at least 8."},
        RefusalCase{
            1, 1, "Column U has 1 number: too few for an LSM of degree 1, which needs at least 2."},
        RefusalCase{
            1, 10,
            "Column U has 1 number: too few for an LSM of degree 10, which needs at least 11."},
        RefusalCase{
            10, 10,
            "Column U has 10 numbers: too few for an LSM of degree 10, which needs at least 11."},
        RefusalCase{
            0, 3,
            "Column U has 0 numbers: too few for an LSM of degree 3, which needs at least 4."},
        RefusalCase{100, 0, "An LSM degree must lie between 1 and 10, not 0."},
        RefusalCase{100, 11, "An LSM degree must lie between 1 and 10, not 11."}),
    [](const auto& i) {
      return "Numbers" + std::to_string(i.param.n) + "_Degree" + std::to_string(i.param.m);
    });

// Every count the program accepts, at every degree, gives finite results; the
// residual of a least-squares fit with a constant term sums to zero.
TEST(Lsm, FiniteAndBalancedForEveryCountAndDegree) {
  std::vector<size_t> counts;
  for (size_t n = 1; n <= 100; ++n) counts.push_back(n);
  // Beyond 100 the counts are a selection, with neighbours on both sides of some powers of two, up
  // to the largest uint16_t.
  for (size_t n : {101u, 127u, 128u, 129u, 255u, 256u, 257u, 500u, 1000u, 1311u, 4096u, 10000u,
                   32767u, 32768u, 50000u, 65534u, 65535u})
    counts.push_back(n);
  const TArray signal = noisySine(65535, 11);
  for (size_t n : counts) {
    for (uint8_t m = 1; m <= kMaxLsmDegree; ++m) {
      // A degree of n or more has too few samples: with n = 7, degree 6 is fitted and degree 7
      // refused.
      if (n <= m) {
        EXPECT_THROW(mnk(signal, static_cast<uint16_t>(n), m, "U"), Error);
        continue;
      }
      const LsmFit fit = mnk(signal, static_cast<uint16_t>(n), m, "U");
      ASSERT_EQ(fit.values.size(), n);
      ASSERT_EQ(fit.derivs.size(), n);
      // Rounding in the sum grows with the number and size of the samples, so the remaining
      // residual is judged against the sum of their magnitudes.
      double residual = 0, scale = 0;
      for (size_t k = 0; k < n; ++k) {
        ASSERT_TRUE(std::isfinite(fit.values[k]) && std::isfinite(fit.derivs[k]))
            << "N " << n << " m " << int(m) << " k " << k;
        residual += signal[k] - fit.values[k];
        scale += std::fabs(signal[k]);
      }
      for (double c : fit.coeffs) ASSERT_TRUE(std::isfinite(c)) << "N " << n << " m " << int(m);
      ASSERT_TRUE(std::isfinite(fit.valueAbsMax) && std::isfinite(fit.derivAbsMax));
      EXPECT_LT(std::fabs(residual), 1e-9 * scale) << "N " << n << " m " << int(m);
    }
  }
}

}  // namespace
}  // namespace kaldren
