#include "numeric/kld.h"

#include <algorithm>
#include <cmath>

namespace kaldren {

namespace {

size_t usable(const TArray& a, uint16_t n) { return std::min<size_t>(n, a.size()); }

// The larger (smaller) of two, where a NaN wins: std::max would skip it, and a bound
// that hid a NaN would scale a broken curve to a flat line of zeros without a word.
inline double largerOrNan(double best, double v) { return (v > best || v != v) ? v : best; }
inline double smallerOrNan(double best, double v) { return (v < best || v != v) ? v : best; }

// What `pick` keeps of the first n entries, taken in order; 0 for none.
template <class Pick>
double extreme(const TArray& a, uint16_t n, Pick pick) {
  const size_t e = usable(a, n);
  if (e == 0) return 0;
  double best = a[0];
  for (size_t k = 1; k < e; ++k) best = pick(best, a[k]);
  return best;
}

}  // namespace

double Maxa(const TArray& a, uint16_t n) {
  // Four running maxima: every fit ends with two scans of up to 65535 points, and a
  // single chain of compares would wait on itself. std::max passes a NaN by, so each
  // lane also sums v * 0, which stays 0 for finite values and turns NaN for a NaN (or
  // an infinity): no branch in the loop, and the rare NaN is looked for afterwards.
  const size_t e = usable(a, n);
  double best[4] = {0, 0, 0, 0};
  double probe[4] = {0, 0, 0, 0};
  size_t k = 0;
  for (; k + 4 <= e; k += 4) {
    for (size_t j = 0; j < 4; ++j) {
      const double v = std::fabs(a[k + j]);
      best[j] = std::max(best[j], v);
      probe[j] += v * 0;
    }
  }
  for (; k < e; ++k) {
    const double v = std::fabs(a[k]);
    best[0] = std::max(best[0], v);
    probe[0] += v * 0;
  }
  if (std::isnan(probe[0] + probe[1] + probe[2] + probe[3])) {
    for (size_t i = 0; i < e; ++i)
      if (std::isnan(a[i])) return std::fabs(a[i]);
  }
  return std::max(std::max(best[0], best[1]), std::max(best[2], best[3]));
}

double Maxm(const TArray& a, uint16_t n) {
  return extreme(a, n, [](double b, double v) { return largerOrNan(b, v); });
}

double Mina(const TArray& a, uint16_t n) {
  return extreme(a, n, [](double b, double v) { return smallerOrNan(b, v); });
}

double Normir(const TArray& a, uint16_t i, double M) {
  if (i >= a.size()) return 0;
  if (M == 0) return std::isnan(a[i]) ? a[i] : 0;
  return a[i] / M;
}

double NormirMM(const TArray& a, uint16_t i, double max, double min) {
  if (i >= a.size()) return 0;
  if (max == min) return std::isnan(a[i]) ? a[i] : 0;
  // Distance from the minimum over the range, both halved so that bounds of opposite
  // sign cannot overflow. Rounding is monotonic, so a value inside the bounds stays
  // inside [-1, 1] also after rounding.
  const double q = (0.5 * a[i] - 0.5 * min) / (0.5 * max - 0.5 * min);
  return 2 * q - 1;
}

}  // namespace kaldren
