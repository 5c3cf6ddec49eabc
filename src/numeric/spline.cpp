#include "numeric/spline.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "base/error.h"
#include "numeric/fit_times.h"
#include "numeric/kld.h"
#include "numeric/magnitude.h"

namespace kaldren {

namespace {

std::string hasNumbers(const std::string& columnName, int n) {
  return "Column " + columnName + " has " + std::to_string(n) + (n == 1 ? " number" : " numbers");
}

// The piece of interval i at t = x - i, in the order of summation that F3 and F3p
// promise. t^2 and t^3 are true powers of the non-positive t.
inline double value(const SplineFit& f, size_t i, double t) {
  const double t2 = t * t;
  return f.d[i] * (t2 * t) + f.c[i] * t2 + t * f.b[i] + f.a[i];
}

inline double slope(const SplineFit& f, size_t i, double t) {
  return t * t * (3 * f.d[i]) + (2 * f.c[i]) * t + f.b[i];
}

void checkInterval(const SplineFit& f, uint16_t i) {
  const size_t n = std::min({f.a.size(), f.b.size(), f.c.size(), f.d.size()});
  if (i == 0 || i >= n)
    throw std::out_of_range("spline interval " + std::to_string(i) + " is not in the fit");
}

// The tridiagonal system of the n samples y for the signed interval lengths H (H_i =
// x_(i-1) - x_i, i = 1 .. n-1), solved, and the coefficients of the pieces into `fit`.
void solveSpline(const TArray& y, const TArray& H, size_t N, SplineFit& fit) {
  TArray D(N, 0.0), L(N, 0.0), B(N, 0.0), U(N, 0.0);
  for (size_t i = 1; i + 1 < N; ++i) {
    D[i] = -(y[i] - y[i + 1]) / H[i + 1] + (y[i - 1] - y[i]) / H[i];
    L[i] = H[i] / 3;
    B[i] = (H[i] + H[i + 1]) * 2 / 3;
    U[i] = H[i + 1] / 3;
  }
  System_3D(L, B, U, D);

  fit.a.assign(N, 0.0);
  fit.b.assign(N, 0.0);
  fit.c.assign(N, 0.0);
  fit.d.assign(N, 0.0);
  for (size_t i = 1; i + 1 < N; ++i) fit.c[i] = D[i];
  // c_0 and c_(N-1) stay 0: the natural end conditions.
  for (size_t i = 1; i < N; ++i) {
    const double cl = fit.c[i - 1], cr = fit.c[i];
    fit.a[i] = y[i];
    fit.d[i] = (cl - cr) / (3 * H[i]);
    fit.b[i] = (y[i - 1] - y[i]) / H[i] - H[i] * cl / 3 - 2 * H[i] * cr / 3;
  }
}

// The count's refusals, before any arithmetic.
size_t checkedCount(const TArray& samples, uint16_t n, const std::string& columnName) {
  const size_t N = std::min<size_t>(n, samples.size());
  if (N < kMinSplineSamples) throw Error(splineTooFewMessage(columnName, static_cast<int>(N)));
  if (N > kMaxSplineSamples) throw Error(splineTooManyMessage(columnName, static_cast<int>(N)));
  return N;
}

// Sets the maxima of the resampled curve. The spline overshoots between samples, and
// neighbours of opposite sign near the top of the range have a slope past it; such a
// curve is refused rather than drawn flat at 0, and `fit` emptied. The coefficients are
// not drawn: one past the range stays an infinity.
void keepInRange(SplineFit& fit, const std::string& columnName) {
  fit.valueAbsMax = Maxa(fit.values, fit.count);
  fit.derivAbsMax = Maxa(fit.derivs, fit.count);
  std::string refusal = rangeRefusal(columnName, "spline", fit.valueAbsMax, fit.derivAbsMax);
  if (!refusal.empty()) {
    fit = SplineFit{};
    throw Error(refusal);
  }
}

// The times of the resampled points: t_(i-1) + j/50 (t_i - t_(i-1)), the last of each
// interval t_i itself.
void resampledTimes(const TArray& times, size_t N, SplineFit& fit) {
  fit.xs.resize(kSplinePointsPerInterval * (N - 1));
  size_t s = 0;
  for (size_t i = 1; i < N; ++i) {
    const double from = times[i - 1], length = times[i] - from;
    for (int j = 1; j < kSplinePointsPerInterval; ++j, ++s) fit.xs[s] = from + j * 0.02 * length;
    fit.xs[s++] = times[i];
  }
}

}  // namespace

std::string splineTooFewMessage(const std::string& columnName, int n) {
  return hasNumbers(columnName, n) + ": a spline needs at least " +
         std::to_string(kMinSplineSamples) + ".";
}

std::string splineTooManyMessage(const std::string& columnName, int n) {
  return hasNumbers(columnName, n) + ": a spline takes at most " +
         std::to_string(kMaxSplineSamples) + ".";
}

std::string splineOneTimeMessage(const std::string& columnName, int sample, double seconds) {
  return "Column " + columnName + ": numbers " + std::to_string(sample) + " and " +
         std::to_string(sample + 1) + " lie at one time (" + timeText(seconds) +
         " s); a spline needs every time after the one before.";
}

void System_3D(const TArray& a, TArray& b, const TArray& c, TArray& d) {
  if (b.size() != a.size() || c.size() != a.size() || d.size() != a.size())
    throw std::invalid_argument("System_3D: the four diagonals differ in length");
  if (a.size() < 3) return;  // no row 1 .. n-1 to solve
  const size_t n = a.size() - 1;
  for (size_t i = 2; i <= n - 1; ++i) {
    b[i] = b[i] - c[i - 1] * a[i] / b[i - 1];
    d[i] = d[i] - d[i - 1] * a[i] / b[i - 1];
  }
  d[n - 1] = d[n - 1] / b[n - 1];
  for (size_t i = n - 1; i-- > 1;) d[i] = (d[i] - d[i + 1] * c[i]) / b[i];
}

void SetSystem3D(const TArray& samples, uint16_t n, SplineFit& fit) {
  const size_t N = std::min<size_t>(n, samples.size());
  // Signed interval lengths x_(i-1) - x_i for the abscissae x_i = i.
  TArray H(N, 0.0);
  for (size_t i = 1; i < N; ++i) H[i] = -1;
  solveSpline(samples, H, N, fit);
}

double F3(const SplineFit& fit, uint16_t i, double u) {
  checkInterval(fit, i);
  return value(fit, i, u - i);
}

double F3p(const SplineFit& fit, uint16_t i, double u) {
  checkInterval(fit, i);
  return slope(fit, i, u - i);
}

SplineFit spline(const TArray& samples, uint16_t n, const std::string& columnName) {
  SplineFit fit;
  spline(samples, n, columnName, fit);
  return fit;
}

void spline(const TArray& samples, uint16_t n, const std::string& columnName, SplineFit& fit) {
  const size_t N = checkedCount(samples, n, columnName);

  // A column near the top of the double range is splined scaled by a power of two: the
  // differences of neighbours of opposite sign would overflow.
  const ScaledColumn column(samples, N);
  SetSystem3D(column.values(), static_cast<uint16_t>(N), fit);
  const size_t points = kSplinePointsPerInterval * (N - 1);
  fit.values.resize(points);
  fit.derivs.resize(points);
  size_t s = 0;
  for (size_t i = 1; i < N; ++i) {
    for (int j = 1; j <= kSplinePointsPerInterval; ++j, ++s) {
      // j * 0.02 + (i - 1) is exactly i for j = 50: the last point of an interval lies
      // on its sample.
      const double x = j * 0.02 + static_cast<double>(i - 1);
      const double t = x - static_cast<double>(i);
      fit.values[s] = value(fit, i, t);
      fit.derivs[s] = slope(fit, i, t);
    }
  }
  fit.count = static_cast<uint16_t>(points);
  fit.xs.clear();
  for (TArray* a : {&fit.a, &fit.b, &fit.c, &fit.d, &fit.values, &fit.derivs}) column.scaleBack(*a);
  keepInRange(fit, columnName);
}

SplineFit spline(const TArray& samples, const TArray& times, uint16_t n,
                 const std::string& columnName) {
  SplineFit fit;
  spline(samples, times, n, columnName, fit);
  return fit;
}

void spline(const TArray& samples, const TArray& times, uint16_t n, const std::string& columnName,
            SplineFit& fit) {
  const size_t N = checkedCount(samples, n, columnName);
  checkFitTimes(times, N, columnName);
  if (const std::optional<double> h = equalStep(times, N)) {
    // A steady rate: the spline of the index, its slopes per second.
    spline(samples, n, columnName, fit);
    const double h2 = *h * *h, h3 = h2 * *h;
    for (double& d : fit.derivs) d /= *h;
    for (size_t i = 0; i < N; ++i) {
      fit.b[i] /= *h;
      fit.c[i] /= h2;
      fit.d[i] /= h3;
    }
    resampledTimes(times, N, fit);
    keepInRange(fit, columnName);
    return;
  }
  for (size_t i = 1; i < N; ++i)
    if (times[i] == times[i - 1])
      throw Error(splineOneTimeMessage(columnName, static_cast<int>(i), times[i]));

  const ScaledColumn column(samples, N);
  TArray H(N, 0.0);
  for (size_t i = 1; i < N; ++i) H[i] = times[i - 1] - times[i];
  solveSpline(column.values(), H, N, fit);
  resampledTimes(times, N, fit);
  const size_t points = fit.xs.size();
  fit.values.resize(points);
  fit.derivs.resize(points);
  for (size_t s = 0; s < points; ++s) {
    const size_t i = s / kSplinePointsPerInterval + 1;
    const double t = fit.xs[s] - times[i];
    fit.values[s] = value(fit, i, t);
    fit.derivs[s] = slope(fit, i, t);
  }
  fit.count = static_cast<uint16_t>(points);
  for (TArray* a : {&fit.a, &fit.b, &fit.c, &fit.d, &fit.values, &fit.derivs}) column.scaleBack(*a);
  keepInRange(fit, columnName);
}

}  // namespace kaldren
