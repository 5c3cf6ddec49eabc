#include "numeric/lsm.h"

#include <algorithm>
#include <array>

#include "base/error.h"
#include "numeric/kld.h"

namespace kaldren {

std::string lsmDegreeMessage(int m) {
  return "An LSM degree must lie between " + std::to_string(kMinLsmDegree) + " and " +
         std::to_string(kMaxLsmDegree) + ", not " + std::to_string(m) + ".";
}

std::string lsmTooFewMessage(const std::string& columnName, int n, int m) {
  return "Column " + columnName + " has " + std::to_string(n) + (n == 1 ? " number" : " numbers") +
         ": too few for an LSM of degree " + std::to_string(m) + ".";
}

namespace {

constexpr size_t kMaxTerms = kMaxLsmDegree + 1;

// Sums are gathered per block and the block sums added up, which keeps the rounding
// of 65535-term sums near that of a few hundred terms at no extra cost.
constexpr size_t kBlock = 256;

// Abscissa of sample k on [-1, 1]. The numerator is an exact integer, so samples k and
// N-1-k get exactly opposite abscissae.
inline double centred(size_t k, double span) { return (2.0 * static_cast<double>(k) - span) / span; }

struct NormalSums {
  std::array<double, 2 * kMaxTerms - 1> moments{};  // sum of t^p, p = 0 .. 2m
  std::array<double, kMaxTerms> rhs{};              // sum of y * t^l, l = 0 .. m
};

double mean(const TArray& y, size_t n) {
  double total = 0;
  for (size_t k0 = 0; k0 < n; k0 += kBlock) {
    double block = 0;
    for (size_t k = k0, k1 = std::min(n, k0 + kBlock); k < k1; ++k) block += y[k];
    total += block;
  }
  return total / static_cast<double>(n);
}

// Sums of the samples less their mean `level`: fitting the deviations and adding the
// level back gives the same polynomial, but a column far from zero no longer drowns
// its own variation (and its slope) in the rounding of its offset.
//
// Samples k and N-1-k sit at -t and t, so each pair is taken at once: its sum feeds
// the even rows of the right-hand side and its difference the odd rows, and the odd
// moments vanish exactly. This halves the work.
NormalSums normalSums(const TArray& y, size_t n, size_t m, double span, double level) {
  NormalSums total;
  const size_t pairs = n / 2;
  for (size_t k0 = 0; k0 < pairs; k0 += kBlock) {
    NormalSums block;
    const size_t k1 = std::min(pairs, k0 + kBlock);
    for (size_t k = k0; k < k1; ++k) {
      const double t = centred(k, span);
      const double plus = (y[k] - level) + (y[n - 1 - k] - level);
      const double minus = y[k] - y[n - 1 - k];
      double p = 1.0;
      for (size_t l = 0; l <= m; ++l) {
        block.rhs[l] += (l % 2 ? minus : plus) * p;
        block.moments[l] += p;
        p *= t;
      }
      for (size_t l = m + 1; l <= 2 * m; ++l) {
        block.moments[l] += p;
        p *= t;
      }
    }
    for (size_t l = 0; l <= 2 * m; ++l) total.moments[l] += block.moments[l];
    for (size_t l = 0; l <= m; ++l) total.rhs[l] += block.rhs[l];
  }
  for (size_t l = 0; l <= 2 * m; ++l) total.moments[l] = l % 2 ? 0.0 : 2 * total.moments[l];
  if (n % 2) {
    // The middle sample sits at t = 0 and counts only in the constant term.
    total.moments[0] += 1;
    total.rhs[0] += y[pairs] - level;
  }
  return total;
}

// Solves A a = r by elimination without pivoting. A is symmetric positive definite
// for n > m distinct abscissae, and every elimination step keeps the trailing block
// symmetric, so the multiplier of the right-hand side can come from row j.
TArray solveNormal(TMatr& A, TArray& r) {
  const size_t m = r.size() - 1;
  for (size_t j = 0; j < m; ++j) {
    for (size_t i = j + 1; i <= m; ++i) {
      for (size_t k = j + 1; k <= m; ++k) A[k][i] = A[k][i] - A[j][i] * A[k][j] / A[j][j];
      r[i] = r[i] - r[j] * A[j][i] / A[j][j];
    }
  }
  TArray a(m + 1);
  for (size_t i = m + 1; i-- > 0;) {
    a[i] = r[i];
    for (size_t k = i + 1; k <= m; ++k) a[i] = a[i] - A[k][i] * a[k];
    a[i] = a[i] / A[i][i];
  }
  return a;
}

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
  if (m < kMinLsmDegree || m > kMaxLsmDegree) throw Error(lsmDegreeMessage(m));
  const size_t count = std::min<size_t>(n, samples.size());
  if (count <= m) throw Error(lsmTooFewMessage(columnName, static_cast<int>(count), m));

  // count >= m + 1 >= 2, so the span below is at least 1.
  const double span = static_cast<double>(count - 1);
  const double level = mean(samples, count);
  const NormalSums sums = normalSums(samples, count, m, span, level);

  TMatr A(m + 1, TArray(m + 1));
  TArray r(m + 1);
  for (size_t i = 0; i <= m; ++i) {
    for (size_t j = 0; j <= m; ++j) A[i][j] = sums.moments[i + j];
    r[i] = sums.rhs[i];
  }
  TArray a = solveNormal(A, r);
  a[0] += level;

  // dp/dk = dp/dt * dt/dk with dt/dk = 2 / (N-1); folded into the derivative's
  // coefficients.
  const double alpha = 2.0 / span;
  std::array<double, kMaxTerms> da{};
  for (size_t l = 1; l <= m; ++l) da[l - 1] = static_cast<double>(l) * a[l] * alpha;

  LsmFit fit;
  fit.values.resize(count);
  fit.derivs.resize(count);
  for (size_t k = 0; k < count; ++k) {
    const double t = centred(k, span);
    double v = a[m];
    for (size_t l = m; l-- > 0;) v = v * t + a[l];
    double d = da[m - 1];
    for (size_t l = m - 1; l-- > 0;) d = d * t + da[l];
    fit.values[k] = v;
    fit.derivs[k] = d;
  }
  fit.coeffs = toIndexBasis(a, alpha);
  fit.valueAbsMax = Maxa(fit.values, static_cast<uint16_t>(count));
  fit.derivAbsMax = Maxa(fit.derivs, static_cast<uint16_t>(count));
  return fit;
}

}  // namespace kaldren
