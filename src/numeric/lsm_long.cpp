#include "numeric/lsm_long.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/error.h"
#include "base/on_threads.h"
#include "numeric/fit_times.h"
#include "numeric/magnitude.h"

namespace kaldren {

namespace {

constexpr size_t kTerms = kMaxLsmDegree + 1;
// Terms are summed in blocks of this many, the block sums added up.
constexpr size_t kBlock = 4096;
// A thread takes at least this many samples.
constexpr size_t kPerThread = size_t{1} << 18;

// Runs body(from, to, part) over n samples split into stretches, one thread each (as
// many as the usable cores, eight at most), and adds the parts in the stretches' order.
template <class Part, class Body>
Part overStretches(size_t n, Body body) {
  const size_t threads = stretchCount(n, kPerThread);
  std::vector<Part> parts(threads);
  onThreads(threads, [&](size_t i) { body(n * i / threads, n * (i + 1) / threads, parts[i]); });
  Part total = parts[0];
  for (size_t i = 1; i < threads; ++i) total += parts[i];
  return total;
}

template <size_t N>
struct Sums {
  std::array<double, N> s{};
  Sums& operator+=(const Sums& o) {
    for (size_t i = 0; i < N; ++i) s[i] += o.s[i];
    return *this;
  }
};

// P_0 .. P_m at u (Bonnet's recurrence), and with dp their derivatives.
void legendreAt(double u, size_t m, double* p, double* dp) {
  p[0] = 1;
  if (dp) dp[0] = 0;
  if (m == 0) return;
  p[1] = u;
  if (dp) dp[1] = 1;
  for (size_t l = 1; l < m; ++l) {
    const auto L = static_cast<double>(l);
    p[l + 1] = ((2 * L + 1) * u * p[l] - L * p[l - 1]) / (L + 1);
    if (dp) dp[l + 1] = dp[l - 1] + (2 * L + 1) * p[l];
  }
}

// Where the samples lie on [-1, 1].
struct Abscissa {
  const double* times;
  double first, span;
  double at(size_t k) const {
    const double x = times ? times[k] - first : static_cast<double>(k);
    return (2 * x - span) / span;
  }
};

// Cholesky's solve of the normal equations G a = r (G symmetric positive definite).
std::array<double, kTerms> solveNormal(std::array<std::array<double, kTerms>, kTerms> g,
                                       std::array<double, kTerms> r, size_t terms) {
  for (size_t j = 0; j < terms; ++j) {
    for (size_t k = 0; k < j; ++k) g[j][j] -= g[j][k] * g[j][k];
    g[j][j] = std::sqrt(g[j][j]);
    for (size_t i = j + 1; i < terms; ++i) {
      for (size_t k = 0; k < j; ++k) g[i][j] -= g[i][k] * g[j][k];
      g[i][j] /= g[j][j];
    }
  }
  for (size_t i = 0; i < terms; ++i) {
    for (size_t k = 0; k < i; ++k) r[i] -= g[i][k] * r[k];
    r[i] /= g[i][i];
  }
  for (size_t i = terms; i-- > 0;) {
    for (size_t k = i + 1; k < terms; ++k) r[i] -= g[k][i] * r[k];
    r[i] /= g[i][i];
  }
  return r;
}

double polynomial(const std::array<double, kTerms>& a, const double* p, size_t terms) {
  double v = 0;
  for (size_t l = terms; l-- > 0;) v += a[l] * p[l];
  return v;
}

// Sums of P_l(u_k) * (y_k - level - q(u_k)), l = 0 .. m, with q the polynomial `a`.
std::array<double, kTerms> rightHandSide(const double* y, size_t n, const Abscissa& x, double level,
                                         const std::array<double, kTerms>& a, size_t terms) {
  using Part = Sums<kTerms>;
  return overStretches<Part>(n,
                             [&](size_t from, size_t to, Part& part) {
                               std::array<double, kTerms> p{};
                               for (size_t k0 = from; k0 < to; k0 += kBlock) {
                                 Part block;
                                 for (size_t k = k0, k1 = std::min(to, k0 + kBlock); k < k1; ++k) {
                                   legendreAt(x.at(k), terms - 1, p.data(), nullptr);
                                   const double e = y[k] - level - polynomial(a, p.data(), terms);
                                   for (size_t l = 0; l < terms; ++l) block.s[l] += e * p[l];
                                 }
                                 part += block;
                               }
                             })
      .s;
}

void checkTimes(const double* times, size_t n, size_t m, const std::string& columnName) {
  size_t different = n > 0 ? 1 : 0;
  for (size_t k = 0; k < n; ++k) {
    if (!std::isfinite(times[k]))
      throw Error("Column " + columnName + ": number " + std::to_string(k + 1) +
                  " has no time a fit can use.");
    if (k == 0) continue;
    if (times[k] < times[k - 1])
      throw Error("Column " + columnName + ": number " + std::to_string(k + 1) + " lies at " +
                  timeText(times[k]) + " s, before the one above it (" + timeText(times[k - 1]) +
                  " s).");
    different += times[k] != times[k - 1];
  }
  if (different <= m)
    throw Error(lsmTooFewTimesMessage(columnName, static_cast<int>(std::min<size_t>(n, 2147483647)),
                                      static_cast<int>(different), m));
}

}  // namespace

LsmFit mnkLong(const double* values, const double* times, size_t n, uint8_t m,
               const std::string& columnName) {
  if (m < kMinLsmDegree || m > kMaxLsmDegree) throw Error(lsmDegreeMessage(m));
  if (n <= m) throw Error(lsmTooFewMessage(columnName, static_cast<int>(n), m));
  if (times) checkTimes(times, n, m, columnName);
  const size_t terms = size_t{m} + 1;
  // n > m >= 1, and on times at least two differ: the span is positive.
  const Abscissa x{times, times ? times[0] : 0,
                   times ? times[n - 1] - times[0] : static_cast<double>(n - 1)};

  // The fit is made to the deviations from the column's mean, as for a short column.
  using Total = Sums<1>;
  const double level =
      overStretches<Total>(n,
                           [&](size_t from, size_t to, Total& part) {
                             for (size_t k0 = from; k0 < to; k0 += kBlock) {
                               double block = 0;
                               for (size_t k = k0, k1 = std::min(to, k0 + kBlock); k < k1; ++k)
                                 block += values[k];
                               part.s[0] += block;
                             }
                           })
          .s[0] /
      static_cast<double>(n);

  // The normal matrix, its lower triangle row by row.
  using Gram = Sums<kTerms * kTerms>;
  const Gram gram = overStretches<Gram>(n, [&](size_t from, size_t to, Gram& part) {
    std::array<double, kTerms> p{};
    for (size_t k0 = from; k0 < to; k0 += kBlock) {
      Gram block;
      for (size_t k = k0, k1 = std::min(to, k0 + kBlock); k < k1; ++k) {
        legendreAt(x.at(k), m, p.data(), nullptr);
        for (size_t i = 0; i < terms; ++i)
          for (size_t j = 0; j <= i; ++j) block.s[i * kTerms + j] += p[i] * p[j];
      }
      part += block;
    }
  });
  std::array<std::array<double, kTerms>, kTerms> g{};
  for (size_t i = 0; i < terms; ++i)
    for (size_t j = 0; j <= i; ++j) g[i][j] = g[j][i] = gram.s[i * kTerms + j];

  const std::array<double, kTerms> none{};
  std::array<double, kTerms> a =
      solveNormal(g, rightHandSide(values, n, x, level, none, terms), terms);
  // What the first solve left over, solved once more (iterative refinement).
  const std::array<double, kTerms> correction =
      solveNormal(g, rightHandSide(values, n, x, level, a, terms), terms);
  for (size_t l = 0; l < terms; ++l) a[l] += correction[l];

  LsmFit fit;
  fit.values.resize(n);
  fit.derivs.resize(n);
  // du/dk (or du/dt) = 2 / span.
  const double alpha = 2 / x.span;
  // The largest magnitudes; a NaN makes its maximum NaN, which the range check refuses.
  const auto larger = [](double p, double q) {
    return std::isnan(p) || std::isnan(q) ? NAN : std::max(p, q);
  };
  struct PeakMax {
    std::array<double, 2> s{};
    PeakMax& operator+=(const PeakMax& o) {
      for (size_t i = 0; i < 2; ++i)
        s[i] = std::isnan(s[i]) || std::isnan(o.s[i]) ? NAN : std::max(s[i], o.s[i]);
      return *this;
    }
  };
  const PeakMax peaks = overStretches<PeakMax>(n, [&](size_t from, size_t to, PeakMax& part) {
    std::array<double, kTerms> p{}, dp{};
    for (size_t k = from; k < to; ++k) {
      legendreAt(x.at(k), m, p.data(), dp.data());
      const double v = level + polynomial(a, p.data(), terms);
      const double d = alpha * polynomial(a, dp.data(), terms);
      fit.values[k] = v;
      fit.derivs[k] = d;
      part.s[0] = larger(part.s[0], std::fabs(v));
      part.s[1] = larger(part.s[1], std::fabs(d));
    }
  });
  fit.valueAbsMax = peaks.s[0];
  fit.derivAbsMax = peaks.s[1];
  const std::string refusal = rangeRefusal(columnName, "LSM of degree " + std::to_string(m),
                                           fit.valueAbsMax, fit.derivAbsMax);
  if (!refusal.empty()) throw Error(refusal);
  return fit;
}

}  // namespace kaldren
