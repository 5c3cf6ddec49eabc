#include "numeric/lsm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "base/error.h"
#include "numeric/fit_times.h"
#include "numeric/kld.h"
#include "numeric/lsm_long.h"
#include "numeric/magnitude.h"

namespace kaldren {

std::string lsmDegreeMessage(int m) {
  return "An LSM degree must lie between " + std::to_string(kMinLsmDegree) + " and " +
         std::to_string(kMaxLsmDegree) + ", not " + std::to_string(m) + ".";
}

std::string lsmTooFewMessage(const std::string& columnName, int n, int m) {
  return "Column " + columnName + " has " + std::to_string(n) + (n == 1 ? " number" : " numbers") +
         ": too few for an LSM of degree " + std::to_string(m) + ", which needs at least " +
         std::to_string(m + 1) + ".";
}

std::string lsmTooFewTimesMessage(const std::string& columnName, int n, int times, int m) {
  return "Column " + columnName + " has " + std::to_string(n) + " numbers at only " +
         std::to_string(times) + (times == 1 ? " time" : " different times") +
         ": too few for an LSM of degree " + std::to_string(m) + ", which needs at least " +
         std::to_string(m + 1) + ".";
}

namespace {

constexpr size_t kMaxTerms = kMaxLsmDegree + 1;

// Sums are gathered per block and the block sums added up, which keeps the rounding
// of 65535-term sums near that of a few hundred terms at no extra cost.
constexpr size_t kBlock = 256;

// Abscissa of sample k on [-1, 1]. The numerator is an exact integer, so samples k and
// N-1-k get exactly opposite abscissae.
inline double centred(size_t k, double span) {
  return (2.0 * static_cast<double>(k) - span) / span;
}

double mean(const double* y, size_t n) {
  double total = 0;
  for (size_t k0 = 0; k0 < n; k0 += kBlock) {
    double block = 0;
    for (size_t k = k0, k1 = std::min(n, k0 + kBlock); k < k1; ++k) block += y[k];
    total += block;
  }
  return total / static_cast<double>(n);
}

// Samples k and N-1-k sit at -t and t. Every pass below takes such a pair at once:
// odd powers of t only change sign, so the odd moments vanish exactly and each power
// serves two samples.

// Sums of t^p, p = 0 .. 2m; the normal matrix is A[i][j] = moments[i + j].
std::array<double, 2 * kMaxTerms - 1> moments(size_t n, size_t m, double span) {
  std::array<double, 2 * kMaxTerms - 1> total{};
  const size_t pairs = n / 2;
  for (size_t k0 = 0; k0 < pairs; k0 += kBlock) {
    std::array<double, kMaxTerms> block{};  // even powers only
    for (size_t k = k0, k1 = std::min(pairs, k0 + kBlock); k < k1; ++k) {
      const double t = centred(k, span);
      const double t2 = t * t;
      double p = 1.0;
      for (size_t l = 0; l <= m; ++l) {
        block[l] += p;
        p *= t2;
      }
    }
    for (size_t l = 0; l <= m; ++l) total[2 * l] += block[l];
  }
  for (size_t l = 0; l <= 2 * m; l += 2) total[l] *= 2;
  if (n % 2) total[0] += 1;  // the middle sample, at t = 0
  return total;
}

// Sums of e_k * t^l, l = 0 .. m, for the deviations of the samples from a curve:
// deviations(k, t) gives {e_k, e_(N-1-k)}, the deviations at t_k = t and at -t.
template <class Deviations>
TArray rightHandSide(size_t n, size_t m, double span, Deviations deviations) {
  TArray total(m + 1, 0.0);
  const size_t pairs = n / 2;
  for (size_t k0 = 0; k0 < pairs; k0 += kBlock) {
    std::array<double, kMaxTerms> block{};
    for (size_t k = k0, k1 = std::min(pairs, k0 + kBlock); k < k1; ++k) {
      const double t = centred(k, span);
      const auto [left, right] = deviations(k, t);
      const double plus = left + right, minus = left - right;
      double p = 1.0;
      for (size_t l = 0; l <= m; ++l) {
        block[l] += (l % 2 ? minus : plus) * p;
        p *= t;
      }
    }
    for (size_t l = 0; l <= m; ++l) total[l] += block[l];
  }
  if (n % 2) total[0] += deviations(pairs, 0.0).first;  // the middle sample, at t = 0
  return total;
}

// Gaussian elimination without pivoting. A is symmetric positive definite for n > m
// distinct abscissae, and every step keeps the trailing block symmetric, so the
// multiplier of the right-hand side can come from row j. The elimination of A is kept
// apart from that of r so that one eliminated matrix serves several right-hand sides;
// each step reads only row j and column j, which later steps never write.
void eliminate(TMatr& A) {
  const size_t m = A.size() - 1;
  for (size_t j = 0; j < m; ++j)
    for (size_t i = j + 1; i <= m; ++i)
      for (size_t k = j + 1; k <= m; ++k) A[k][i] = A[k][i] - A[j][i] * A[k][j] / A[j][j];
}

TArray solve(const TMatr& A, TArray r) {
  const size_t m = r.size() - 1;
  for (size_t j = 0; j < m; ++j)
    for (size_t i = j + 1; i <= m; ++i) r[i] = r[i] - r[j] * A[j][i] / A[j][j];
  TArray a(m + 1);
  for (size_t i = m + 1; i-- > 0;) {
    a[i] = r[i];
    for (size_t k = i + 1; k <= m; ++k) a[i] = a[i] - A[k][i] * a[k];
    a[i] = a[i] / A[i][i];
  }
  return a;
}

// A polynomial in t split into its even and odd parts, both polynomials in u = t^2,
// so that one evaluation gives p(t) = E + t O and p(-t) = E - t O.
class MirroredPolynomial {
 public:
  explicit MirroredPolynomial(const TArray& c) {
    for (size_t l = 0; l < c.size(); ++l) (l % 2 ? odd_[odds_++] : even_[evens_++]) = c[l];
  }
  // {p(t), p(-t)}
  std::pair<double, double> at(double t) const {
    const double u = t * t;
    const double e = horner(even_, evens_, u), o = t * horner(odd_, odds_, u);
    return {e + o, e - o};
  }

 private:
  static double horner(const std::array<double, kMaxTerms>& c, size_t count, double u) {
    if (count == 0) return 0;
    double v = c[count - 1];
    for (size_t l = count - 1; l-- > 0;) v = v * u + c[l];
    return v;
  }
  std::array<double, kMaxTerms> even_{}, odd_{};
  size_t evens_ = 0, odds_ = 0;
};

// Coefficients in k of q(t) = sum a_l t^l with t = alpha*k - 1, by Horner's scheme
// on polynomials: q = (...(a_m * t + a_(m-1)) * t + ...) + a_0.
TArray toIndexBasis(const TArray& a, double alpha) {
  const size_t m = a.size() - 1;
  TArray c(m + 1, 0.0);
  c[0] = a[m];
  for (size_t l = m; l-- > 0;) {
    // c <- c * (alpha*k - 1) + a_l, highest power first so each entry is read before
    // it is overwritten.
    for (size_t j = m - l; j > 0; --j) c[j] = alpha * c[j - 1] - c[j];
    c[0] = a[l] - c[0];
  }
  return c;
}

// ---- The fit on uneven times --------------------------------------------------------

// P_0 .. P_m at u, and their derivatives (Bonnet's recurrence and
// P'_(l+1) = P'_(l-1) + (2l + 1) P_l).
struct LegendreSteps {
  // P_(l+1) = up[l] u P_l - back[l] P_(l-1), with up = (2l + 1) / (l + 1) and back =
  // l / (l + 1), divided once rather than at every sample.
  std::array<double, kMaxTerms> up{}, back{};
  LegendreSteps() {
    for (size_t l = 1; l < kMaxTerms; ++l) {
      const auto L = static_cast<double>(l);
      up[l] = (2 * L + 1) / (L + 1);
      back[l] = L / (L + 1);
    }
  }
};

void legendre(double u, size_t m, double* p, double* dp) {
  static const LegendreSteps steps;
  p[0] = 1;
  dp[0] = 0;
  if (m == 0) return;
  p[1] = u;
  dp[1] = 1;
  for (size_t l = 1; l < m; ++l) {
    p[l + 1] = steps.up[l] * u * p[l] - steps.back[l] * p[l - 1];
    dp[l + 1] = dp[l - 1] + static_cast<double>(2 * l + 1) * p[l];
  }
}

// Coefficients in u of sum a_l P_l(u).
TArray legendreToPowers(const TArray& a) {
  const size_t m = a.size() - 1;
  TArray c(m + 1, 0.0), previous(m + 1, 0.0), current(m + 1, 0.0), next(m + 1, 0.0);
  previous[0] = 1;  // P_0
  c[0] = a[0];
  if (m == 0) return c;
  current[1] = 1;  // P_1
  c[1] += a[1];
  for (size_t l = 1; l < m; ++l) {
    const auto L = static_cast<double>(l);
    for (size_t j = 0; j <= l + 1; ++j) {
      const double up = j > 0 ? current[j - 1] : 0.0;
      next[j] = ((2 * L + 1) * up - L * previous[j]) / (L + 1);
    }
    for (size_t j = 0; j <= l + 1; ++j) c[j] += a[l + 1] * next[j];
    std::swap(previous, current);
    std::swap(current, next);
  }
  return c;
}

// The least-squares problem min |V a - e| for the Legendre columns V[l][k] = P_l(u_k),
// factored once by Householder reflections (V = Q R) so that it can be solved for more
// than one right-hand side. Each column holds, below its diagonal, the reflection that
// cleared it.
class LegendreLeastSquares {
 public:
  LegendreLeastSquares(const TArray& u, size_t m) : n_(u.size()), cols_(m + 1) {
    std::array<double, kMaxTerms> p{}, dp{};
    q_.assign(cols_, TArray(n_));
    for (size_t k = 0; k < n_; ++k) {
      legendre(u[k], m, p.data(), dp.data());
      for (size_t l = 0; l < cols_; ++l) q_[l][k] = p[l];
    }
    for (size_t j = 0; j < cols_; ++j) {
      TArray& v = q_[j];
      const double norm = std::sqrt(dot(v, v, j, n_));
      const double alpha = v[j] > 0 ? -norm : norm;  // no cancellation in v_j - alpha
      diag_[j] = alpha;
      v[j] -= alpha;
      vv_[j] = dot(v, v, j, n_);
      for (size_t i = j + 1; i < cols_; ++i) reflect(j, q_[i]);
    }
  }

  // The coefficients a for the deviations e.
  TArray solve(TArray e) const {
    for (size_t j = 0; j < cols_; ++j) reflect(j, e);
    TArray a(cols_);
    for (size_t i = cols_; i-- > 0;) {
      double s = e[i];
      for (size_t l = i + 1; l < cols_; ++l) s -= q_[l][i] * a[l];
      a[i] = s / diag_[i];
    }
    return a;
  }

 private:
  // x <- (I - 2 v v^T / v^T v) x over rows j .. n-1.
  void reflect(size_t j, TArray& x) const {
    const TArray& v = q_[j];
    if (vv_[j] == 0) return;
    const double f = 2 * dot(v, x, j, n_) / vv_[j];
    for (size_t k = j; k < n_; ++k) x[k] -= f * v[k];
  }
  // Sum of a_k b_k over k = from .. to-1, in four running sums: one sum would wait on
  // its own additions at every term.
  static double dot(const TArray& a, const TArray& b, size_t from, size_t to) {
    std::array<double, 4> s{};
    size_t k = from;
    for (; k + 4 <= to; k += 4)
      for (size_t lane = 0; lane < 4; ++lane) s[lane] += a[k + lane] * b[k + lane];
    for (; k < to; ++k) s[0] += a[k] * b[k];
    return (s[0] + s[1]) + (s[2] + s[3]);
  }

  size_t n_, cols_;
  TMatr q_;
  std::array<double, kMaxTerms> diag_{}, vv_{};
};

// The largest magnitude of the first `count` entries (NaN when one is NaN): Maxa's, for
// counts of any size.
double absMax(const TArray& a, size_t count) {
  if (count <= 65535) return Maxa(a, static_cast<uint16_t>(count));
  double best = 0;
  for (size_t k = 0; k < count && k < a.size(); ++k) {
    const double v = std::fabs(a[k]);
    if (std::isnan(v)) return v;
    best = std::max(best, v);
  }
  return best;
}

// Sets the maxima of the fit's values and derivatives. A curve that leaves the double
// range even so (a fit overshooting 1.7e308, a slope of 1e308 per sample) would be
// drawn flat at 0; it is refused instead, and `fit` emptied. The coefficients are not
// drawn: one past the range is kept as an infinity.
void keepInRange(LsmFit& fit, size_t count, uint8_t m, const std::string& columnName) {
  fit.valueAbsMax = absMax(fit.values, count);
  fit.derivAbsMax = absMax(fit.derivs, count);
  std::string refusal = rangeRefusal(columnName, "LSM of degree " + std::to_string(m),
                                     fit.valueAbsMax, fit.derivAbsMax);
  if (!refusal.empty()) {
    fit = LsmFit{};
    throw Error(refusal);
  }
}

size_t differentTimes(const double* times, size_t n) {
  size_t count = n > 0 ? 1 : 0;
  for (size_t k = 1; k < n; ++k)
    if (times[k] != times[k - 1]) ++count;
  return count;
}

// The fit of the deviations of y from their mean on the abscissae u; values, slopes per
// second (du/dt = alpha) and the coefficients in t - t_0 into `fit`.
void fitOnTimes(const double* y, const TArray& u, size_t m, double alpha, LsmFit& fit) {
  const size_t count = u.size();
  const double level = mean(y, count);
  TArray e(count);
  for (size_t k = 0; k < count; ++k) e[k] = y[k] - level;
  const LegendreLeastSquares ls(u, m);
  TArray a = ls.solve(e);

  std::array<double, kMaxTerms> p{}, dp{};
  const auto at = [&](size_t k, const TArray& c, double& value, double& slope) {
    legendre(u[k], m, p.data(), dp.data());
    value = 0;
    slope = 0;
    for (size_t l = m + 1; l-- > 0;) {
      value += c[l] * p[l];
      slope += c[l] * dp[l];
    }
  };
  // What the first solve left over, solved once more (iterative refinement).
  {
    TArray residual(count);
    for (size_t k = 0; k < count; ++k) {
      double v = 0, d = 0;
      at(k, a, v, d);
      residual[k] = e[k] - v;
    }
    const TArray correction = ls.solve(std::move(residual));
    for (size_t l = 0; l <= m; ++l) a[l] += correction[l];
  }

  fit.values.resize(count);
  fit.derivs.resize(count);
  for (size_t k = 0; k < count; ++k) {
    double v = 0, d = 0;
    at(k, a, v, d);
    fit.values[k] = v + level;
    fit.derivs[k] = d * alpha;
  }
  TArray powers = legendreToPowers(a);
  powers[0] += level;
  fit.coeffs = toIndexBasis(powers, alpha);
}

// The fit of the index on `count` samples at y (scaled as need be), without the
// scaling back and the range check.
void fitIndex(const double* y, size_t count, uint8_t m, LsmFit& fit) {
  // count >= m + 1 >= 2, so the span below is at least 1.
  const double span = static_cast<double>(count - 1);
  const auto mom = moments(count, m, span);
  TMatr A(m + 1, TArray(m + 1));
  for (size_t i = 0; i <= m; ++i)
    for (size_t j = 0; j <= m; ++j) A[i][j] = mom[i + j];
  eliminate(A);

  // The fit is made to the deviations from the column's mean, and the mean added back:
  // the same polynomial, but a column far from zero no longer drowns its own
  // variation (and its slope) in the rounding of its offset.
  const double level = mean(y, count);
  TArray a = solve(A, rightHandSide(count, m, span, [&](size_t k, double) {
                     return std::pair(y[k] - level, y[count - 1 - k] - level);
                   }));
  a[0] += level;

  // At degree 10 the normal matrix has a condition number of about 1e7 (1e8 for a
  // dozen samples), which the first solve pays in digits. One more solve, for what the
  // first fit left over, recovers them (iterative refinement).
  {
    const MirroredPolynomial p(a);
    const TArray residual = rightHandSide(count, m, span, [&](size_t k, double t) {
      const auto [at, mirror] = p.at(t);
      return std::pair(y[k] - at, y[count - 1 - k] - mirror);
    });
    const TArray correction = solve(A, residual);
    for (size_t l = 0; l <= m; ++l) a[l] += correction[l];
  }

  // dp/dk = dp/dt * dt/dk with dt/dk = 2 / (N-1); folded into the derivative's
  // coefficients.
  const double alpha = 2.0 / span;
  TArray da(m);
  for (size_t l = 1; l <= m; ++l) da[l - 1] = static_cast<double>(l) * a[l] * alpha;

  fit.values.resize(count);
  fit.derivs.resize(count);
  const MirroredPolynomial p(a), dp(da);
  for (size_t k = 0, pairs = (count + 1) / 2; k < pairs; ++k) {
    const double t = centred(k, span);
    const auto [v, vMirror] = p.at(t);
    const auto [d, dMirror] = dp.at(t);
    fit.values[k] = v;
    fit.derivs[k] = d;
    fit.values[count - 1 - k] = vMirror;
    fit.derivs[count - 1 - k] = dMirror;
  }
  fit.coeffs = toIndexBasis(a, alpha);
}

void checkCount(size_t count, uint8_t m, const std::string& columnName) {
  if (m < kMinLsmDegree || m > kMaxLsmDegree) throw Error(lsmDegreeMessage(m));
  if (count <= m) throw Error(lsmTooFewMessage(columnName, static_cast<int>(count), m));
}

void fitOfIndex(const ScaledColumn& column, size_t count, uint8_t m, const std::string& columnName,
                LsmFit& fit) {
  fitIndex(column.data(), count, m, fit);
  column.scaleBack(fit.values);
  column.scaleBack(fit.derivs);
  column.scaleBack(fit.coeffs);
  keepInRange(fit, count, m, columnName);
}

// The fit on `count` samples at times[k]: the index's rescaled when the steps are
// equal, else on the times themselves.
void fitOfTimes(const ScaledColumn& column, const double* times, size_t count, uint8_t m,
                const std::string& columnName, LsmFit& fit) {
  if (const std::optional<double> h = equalStep(times, count)) {
    // A steady rate: the fit of the index, its slopes per second.
    fitOfIndex(column, count, m, columnName, fit);
    for (double& d : fit.derivs) d /= *h;
    double power = 1;
    for (double& c : fit.coeffs) {
      c /= power;
      power *= *h;
    }
    keepInRange(fit, count, m, columnName);
    return;
  }
  const size_t different = differentTimes(times, count);
  if (different <= m) {
    throw Error(
        lsmTooFewTimesMessage(columnName, static_cast<int>(count), static_cast<int>(different), m));
  }
  // At least two different times, so the span is positive.
  const double first = times[0], span = times[count - 1] - first;
  TArray u(count);
  // From t_0 first: times far from zero keep their digits.
  for (size_t k = 0; k < count; ++k) u[k] = (2 * (times[k] - first) - span) / span;
  fitOnTimes(column.data(), u, m, 2 / span, fit);
  column.scaleBack(fit.values);
  column.scaleBack(fit.derivs);
  column.scaleBack(fit.coeffs);
  keepInRange(fit, count, m, columnName);
}

}  // namespace

LsmFit mnk(const TArray& samples, uint16_t n, uint8_t m, const std::string& columnName) {
  LsmFit fit;
  mnk(samples, n, m, columnName, fit);
  return fit;
}

void mnk(const TArray& samples, uint16_t n, uint8_t m, const std::string& columnName, LsmFit& fit) {
  const size_t count = std::min<size_t>(n, samples.size());
  checkCount(count, m, columnName);
  // A column near the top of the double range is fitted scaled by a power of two: its
  // mean and sums would overflow.
  fitOfIndex(ScaledColumn(samples, count), count, m, columnName, fit);
}

LsmFit mnk(const TArray& samples, const TArray& times, uint16_t n, uint8_t m,
           const std::string& columnName) {
  LsmFit fit;
  mnk(samples, times, n, m, columnName, fit);
  return fit;
}

void mnk(const TArray& samples, const TArray& times, uint16_t n, uint8_t m,
         const std::string& columnName, LsmFit& fit) {
  const size_t count = std::min<size_t>(n, samples.size());
  checkCount(count, m, columnName);
  checkFitTimes(times, count, columnName);
  fitOfTimes(ScaledColumn(samples, count), times.data(), count, m, columnName, fit);
}

LsmFit lsmFit(const double* values, size_t n, uint8_t m, const std::string& columnName,
              const double* times) {
  // Past a short column's length the fit that holds no matrix of the column's size.
  if (n > kMaxShortFit) return mnkLong(values, times, n, m, columnName);
  checkCount(n, m, columnName);
  if (times) checkFitTimes(times, n, columnName);
  LsmFit fit;
  const ScaledColumn column(values, n);
  if (times)
    fitOfTimes(column, times, n, m, columnName, fit);
  else
    fitOfIndex(column, n, m, columnName, fit);
  return fit;
}

}  // namespace kaldren
