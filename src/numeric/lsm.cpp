#include "numeric/lsm.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/error.h"
#include "numeric/kld.h"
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

double mean(const TArray& y, size_t n) {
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

}  // namespace

LsmFit mnk(const TArray& samples, uint16_t n, uint8_t m, const std::string& columnName) {
  LsmFit fit;
  mnk(samples, n, m, columnName, fit);
  return fit;
}

void mnk(const TArray& samples, uint16_t n, uint8_t m, const std::string& columnName, LsmFit& fit) {
  if (m < kMinLsmDegree || m > kMaxLsmDegree) throw Error(lsmDegreeMessage(m));
  const size_t count = std::min<size_t>(n, samples.size());
  if (count <= m) throw Error(lsmTooFewMessage(columnName, static_cast<int>(count), m));

  // A column near the top of the double range is fitted scaled by a power of two: its
  // mean and sums would overflow.
  const ScaledColumn column(samples, count);
  const TArray& y = column.values();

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
  column.scaleBack(fit.values);
  column.scaleBack(fit.derivs);
  column.scaleBack(fit.coeffs);
  fit.valueAbsMax = Maxa(fit.values, static_cast<uint16_t>(count));
  fit.derivAbsMax = Maxa(fit.derivs, static_cast<uint16_t>(count));
  // A curve that leaves the double range even so (a fit overshooting 1.7e308, a slope
  // of 1e308 per sample) would be drawn flat at 0; it is refused instead. The
  // coefficients are not drawn: one past the range is kept as an infinity.
  std::string refusal = rangeRefusal(columnName, "LSM of degree " + std::to_string(m),
                                     fit.valueAbsMax, fit.derivAbsMax);
  if (!refusal.empty()) {
    fit = LsmFit{};
    throw Error(refusal);
  }
}

}  // namespace kaldren
