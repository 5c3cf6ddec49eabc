// The two smoothings on the samples' own times: against numpy's Polynomial.fit and
// scipy's natural CubicSpline on uneven times (tests/numeric/reference/fits_on_times.txt,
// made by make_times_reference.py there), the fit of the index again at a steady rate,
// and the times they refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "numeric/fit_times.h"
#include "numeric/kld.h"
#include "numeric/lsm.h"
#include "numeric/spline.h"
#include "support/thrown_message.h"

namespace kaldren {
namespace {

using testing::thrownMessage;

// Times and values of one column, paired by index and of equal length.
struct Column {
  TArray t, y;
};

// What the reference library gave for one fit. The degree also decides how many points there are:
// one per sample for an LSM, a fixed number per interval for a spline.
struct ReferenceCurve {
  std::string column;
  int degree = 0;  // 0: the spline
  TArray values, derivs;
};

struct Reference {
  std::map<std::string, Column> columns;
  std::vector<ReferenceCurve> curves;
};

// Each block is a header line followed by number pairs: a samples block gives its own count, a
// curve block takes its count from the column it names. The samples must therefore come before
// their curves, or at() throws.
Reference readReference() {
  std::ifstream in(std::string(KALDREN_SOURCE_DIR) + "/tests/numeric/reference/fits_on_times.txt");
  // An ASSERT cannot be used in a function that returns a value. With no file the result is empty,
  // and the counts at the end of the comparison test fail as well.
  EXPECT_TRUE(in) << "the reference file is missing";
  Reference ref;
  std::string line;
  while (std::getline(in, line)) {
    // Reading pairs with >> leaves the newline after the last number, so the next getline yields
    // an empty line; skipping it is part of the parsing.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream head(line);
    std::string kind, name;
    head >> kind >> name;
    if (kind == "samples") {
      size_t n = 0;
      head >> n;
      Column& c = ref.columns[name];
      c.t.resize(n);
      c.y.resize(n);
      for (size_t k = 0; k < n; ++k) in >> c.t[k] >> c.y[k];
      continue;
    }
    ReferenceCurve curve{name, 0, {}, {}};
    if (kind == "lsm") head >> curve.degree;
    const size_t n = ref.columns.at(name).t.size();
    // The spline's curve has no point at the first sample, only those within and at the end of
    // each interval. With 50 points per interval, 4 samples give 150 points.
    const size_t points = curve.degree ? n : kSplinePointsPerInterval * (n - 1);
    curve.values.resize(points);
    curve.derivs.resize(points);
    for (size_t k = 0; k < points; ++k) in >> curve.values[k] >> curve.derivs[k];
    ref.curves.push_back(std::move(curve));
  }
  return ref;
}

// The largest difference, as a part of the reference's largest magnitude.
double relativeError(const TArray& got, const TArray& want) {
  // A wrong length counts as an infinite error, which fails whatever bound the caller sets and
  // keeps the loop within both arrays.
  if (got.size() != want.size()) return INFINITY;
  double err = 0, scale = 0;
  for (size_t k = 0; k < want.size(); ++k) {
    err = std::max(err, std::fabs(got[k] - want[k]));
    scale = std::max(scale, std::fabs(want[k]));
  }
  return err / scale;
}

// The LSM gets a looser bound than the spline, 1e-9 against 1e-12. Both are relative to the
// largest magnitude in the curve, so points near zero are not held to their own size.
TEST(FitsOnTimes, AgreeWithNumpyAndScipyOnUnevenTimes) {
  const Reference ref = readReference();
  size_t lsms = 0, splines = 0;
  for (const ReferenceCurve& r : ref.curves) {
    const Column& c = ref.columns.at(r.column);
    const auto n = static_cast<uint16_t>(c.t.size());
    // Evenly spaced times would only repeat what the steady-rate test covers, so a column with an
    // equal step is refused here as a useless reference.
    ASSERT_FALSE(equalStep(c.t, n)) << r.column;
    if (r.degree) {
      ++lsms;
      const LsmFit fit = mnk(c.y, c.t, n, static_cast<uint8_t>(r.degree), r.column);
      EXPECT_LT(relativeError(fit.values, r.values), 1e-9) << r.column << " m=" << r.degree;
      EXPECT_LT(relativeError(fit.derivs, r.derivs), 1e-9) << r.column << " m=" << r.degree;
      EXPECT_EQ(fit.derivAbsMax, Maxa(fit.derivs, n));
      // The coefficients in t - t_0 give the same curve.
      for (size_t k = 0; k < n; k += 7) {
        // Horner's scheme from the highest power down; for three coefficients it is (c2 * x + c1)
        // * x + c0 with x measured from the first time. The test in the loop decrements after
        // comparing, so the unsigned index ends properly after 0.
        long double v = 0;
        for (size_t l = fit.coeffs.size(); l-- > 0;) v = v * (c.t[k] - c.t[0]) + fit.coeffs[l];
        EXPECT_NEAR(double(v), fit.values[k], 1e-9 * fit.valueAbsMax) << r.column << " " << k;
      }
    } else {
      ++splines;
      const SplineFit fit = spline(c.y, c.t, n, r.column);
      ASSERT_EQ(fit.count, kSplinePointsPerInterval * (n - 1));
      ASSERT_EQ(fit.xs.size(), fit.count);
      EXPECT_LT(relativeError(fit.values, r.values), 1e-12) << r.column;
      EXPECT_LT(relativeError(fit.derivs, r.derivs), 1e-12) << r.column;
      // Interval i fills indices 50 * i - 50 to 50 * i - 1, and its last point is sample i. The
      // match there is exact, not near: the curve must pass through the samples with no rounding
      // in either time or value.
      for (size_t i = 1; i < n; ++i) {
        EXPECT_EQ(fit.xs[50 * i - 1], c.t[i]);
        EXPECT_EQ(fit.values[50 * i - 1], c.y[i]);
        EXPECT_LT(fit.xs[50 * i - 50], fit.xs[50 * i - 1]);
      }
    }
  }
  // Without these, a reference file that lacks one kind of fit would let the loop pass without
  // testing it.
  EXPECT_GT(lsms, 0u);
  EXPECT_GT(splines, 0u);
}

// Steady rates, also with an offset and with steps that are equal only to rounding:
// the fits of the index, rescaled.
struct SteadyCase {
  double first, step;
  size_t n;
};

class FitsOnSteadyTimes : public ::testing::TestWithParam<SteadyCase> {};

TEST_P(FitsOnSteadyTimes, AreTheFitsOfTheIndexPerSecond) {
  const SteadyCase& c = GetParam();
  TArray t(c.n), y(c.n);
  for (size_t k = 0; k < c.n; ++k) {
    // Multiplying rather than summing keeps rounding from piling up over 65535 samples, so the
    // steps stay equal within the tolerance.
    t[k] = c.first + static_cast<double>(k) * c.step;
    y[k] = 3 * std::sin(0.05 * static_cast<double>(k)) + 0.01 * static_cast<double>(k % 7);
  }
  const auto n = static_cast<uint16_t>(c.n);
  // Only the unit of the argument changes between the two fits, so values agree bit for bit while
  // derivatives are divided by the step. At a step of 0.5 s, a slope of 1 per index is 2 per
  // second.
  for (uint8_t m : {1, 7, 10}) {
    const LsmFit index = mnk(y, n, m, "U"), timed = mnk(y, t, n, m, "U");
    EXPECT_EQ(timed.values, index.values);
    EXPECT_EQ(timed.valueAbsMax, index.valueAbsMax);
    for (size_t k = 0; k < c.n; ++k)
      ASSERT_DOUBLE_EQ(timed.derivs[k], index.derivs[k] / c.step) << int(m) << " " << k;
    EXPECT_DOUBLE_EQ(timed.derivAbsMax, index.derivAbsMax / c.step);
    // The step is measured from the times, so h^l differs from step^l by a few roundings.
    for (size_t l = 0; l <= m; ++l) {
      // The coefficient of power l is divided by the step to that power: at 0.5 s the quadratic
      // one grows fourfold.
      const double want = index.coeffs[l] / std::pow(c.step, double(l));
      EXPECT_NEAR(timed.coeffs[l], want, 1e-13 * std::fabs(want)) << int(m) << " " << l;
    }
  }
  // The case of 65535 samples ends here, since it is too long for a spline.
  if (c.n > kMaxSplineSamples) return;
  const SplineFit index = spline(y, n, "U"), timed = spline(y, t, n, "U");
  EXPECT_TRUE(index.xs.empty());
  EXPECT_EQ(timed.values, index.values);
  EXPECT_EQ(timed.a, index.a);
  ASSERT_EQ(timed.xs.size(), index.count);
  for (size_t s = 0; s < index.count; ++s) {
    ASSERT_DOUBLE_EQ(timed.derivs[s], index.derivs[s] / c.step) << s;
    // Points lie a fiftieth of a step apart and start one such part after the first time: s = 0 is
    // at 0.02 steps and s = 49 at exactly one step, which is sample 1.
    ASSERT_NEAR(timed.xs[s], c.first + 0.02 * double(s + 1) * c.step, 1e-9 * c.step) << s;
  }
  for (size_t i = 1; i < c.n; ++i) {
    EXPECT_EQ(timed.xs[50 * i - 1], t[i]);
    EXPECT_DOUBLE_EQ(timed.b[i], index.b[i] / c.step);
    EXPECT_NEAR(timed.c[i], index.c[i] / (c.step * c.step), 1e-12 * std::fabs(timed.c[i]));
  }
  EXPECT_DOUBLE_EQ(timed.derivAbsMax, index.derivAbsMax / c.step);
}

// The cases cover a step that is exact in binary, steps that are not, a start away from zero, and
// the largest count a uint16_t can hold.
INSTANTIATE_TEST_SUITE_P(FitsOnTimes, FitsOnSteadyTimes,
                         ::testing::Values(SteadyCase{0, 0.5, 200}, SteadyCase{0, 1e-3, 1311},
                                           SteadyCase{12.3, 0.1, 57}, SteadyCase{0, 2.5e-4, 65535}),
                         [](const auto& i) { return "Case" + std::to_string(i.index); });

TEST(FitsOnTimes, StepsCountAsEqualWithinTheirTolerance) {
  struct Case {
    double jitter;  // of the middle step, relative
    bool equal;
  };
  for (const Case c : {Case{0, true}, Case{5e-10, true}, Case{5e-9, false}, Case{0.3, false}}) {
    TArray t = {0, 0.01, 0.02, 0.03, 0.04};
    // Moving two neighbours together lengthens the step before them and shortens the one after,
    // leaving the whole span as it was. A jitter of 0.3 gives steps of 0.01, 0.013, 0.01 and 0.007
    // s.
    t[2] += 0.01 * c.jitter;
    t[3] += 0.01 * c.jitter;
    EXPECT_EQ(equalStep(t, t.size()).has_value(), c.equal) << c.jitter;
  }
  // A step of zero is not a steady rate, and a single time has no step at all.
  EXPECT_FALSE(equalStep(TArray{3, 3, 3}, 3));
  EXPECT_FALSE(equalStep(TArray{0}, 1));
  EXPECT_DOUBLE_EQ(*equalStep(TArray{1, 1.5, 2, 2.5}, 4), 0.5);
}

// The LSM allows repeated times as long as enough different ones remain: five suffice for degree
// 2, so the fourth case expects an empty text, no refusal, while the spline rejects the same
// times. Positions in the messages count from 1.
TEST(FitsOnTimes, RefuseTimesTheyCannotFit) {
  const TArray y = {1, 4, 2, 8, 5, 7};
  struct Case {
    TArray t;
    std::string lsm, spline;  // the degree 2 fit's and the spline's refusals
  };
  const std::vector<Case> cases = {
      {{0, 1, 2, 1.5, 3, 4},
       "Column U: number 4 lies at 1.5 s, before the one above it (2 s).",
       "Column U: number 4 lies at 1.5 s, before the one above it (2 s)."},
      {{0, 0, 0, 2, 2, 2},
       "Column U has 6 numbers at only 2 different times: too few for an LSM of degree 2, which "
       "needs at least 3.",
       "Column U: numbers 1 and 2 lie at one time (0 s); a spline needs every time after the one "
       "before."},
      {{5, 5, 5, 5, 5, 5},
       "Column U has 6 numbers at only 1 time: too few for an LSM of degree 2, which needs at "
       "least 3.",
       "Column U: numbers 1 and 2 lie at one time (5 s); a spline needs every time after the one "
       "before."},
      {{0, 0.1, 0.2, 0.2, 0.5, 0.7},
       "",
       "Column U: numbers 3 and 4 lie at one time (0.2 s); a spline needs every time after the "
       "one before."},
      {{0, 1, NAN, 3, 4, 5},
       "Column U: number 3 has no time a fit can use.",
       "Column U: number 3 has no time a fit can use."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(thrownMessage([&] { mnk(y, c.t, 6, 2, "U"); }), c.lsm);
    EXPECT_EQ(thrownMessage([&] { spline(y, c.t, 6, "U"); }), c.spline);
  }
  // The counts are refused as without times, before the times are looked at.
  const TArray few = {0, 1};
  EXPECT_EQ(thrownMessage([&] { mnk(y, few, 2, 7, "U"); }), lsmTooFewMessage("U", 2, 7));
  EXPECT_EQ(thrownMessage([&] { spline(y, few, 2, "U"); }), splineTooFewMessage("U", 2));
  // These times are all equal and would be refused for that too, so getting the count's message
  // proves the order of the checks. 1312 samples would make 1311 * 50 = 65550 points.
  const TArray many(1312, 1.0), manyTimes(1312, 0.0);
  EXPECT_EQ(thrownMessage([&] { spline(many, manyTimes, 1312, "U"); }),
            splineTooManyMessage("U", 1312));
  // Fewer times than samples is the caller's mistake.
  EXPECT_THROW(mnk(y, TArray{0, 1, 2}, 6, 2, "U"), std::invalid_argument);
  EXPECT_THROW(spline(y, TArray{0, 1, 2}, 6, "U"), std::invalid_argument);
}

// A refusal of the times leaves a kept fit as it was.
TEST(FitsOnTimes, ARefusalKeepsTheFitItWasGiven) {
  const TArray y = {1, 4, 2, 8}, good = {0, 0.5, 2, 2.1}, bad = {0, 2, 1, 3};
  LsmFit lsm = mnk(y, good, 4, 2, "U");
  const LsmFit lsmBefore = lsm;
  // The overload taking a fit writes into the caller's object, so the times have to be checked
  // before anything in it is touched. The bad times go back from 2 to 1, which both fits refuse.
  EXPECT_THROW(mnk(y, bad, 4, 2, "U", lsm), Error);
  EXPECT_EQ(lsm.values, lsmBefore.values);
  SplineFit sp = spline(y, good, 4, "U");
  const SplineFit spBefore = sp;
  EXPECT_THROW(spline(y, bad, 4, "U", sp), Error);
  EXPECT_EQ(sp.values, spBefore.values);
  EXPECT_EQ(sp.xs, spBefore.xs);
}

}  // namespace
}  // namespace kaldren
