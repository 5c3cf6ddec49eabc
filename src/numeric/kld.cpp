#include "numeric/kld.h"

#include <algorithm>
#include <cmath>

namespace kaldren {

namespace {

size_t usable(const TArray& a, uint16_t n) { return std::min<size_t>(n, a.size()); }

}  // namespace

double Maxa(const TArray& a, uint16_t n) {
  double best = 0;
  for (size_t k = 0, e = usable(a, n); k < e; ++k) best = std::max(best, std::fabs(a[k]));
  return best;
}

double Maxm(const TArray& a, uint16_t n) {
  const size_t e = usable(a, n);
  if (e == 0) return 0;
  return *std::max_element(a.begin(), a.begin() + e);
}

double Mina(const TArray& a, uint16_t n) {
  const size_t e = usable(a, n);
  if (e == 0) return 0;
  return *std::min_element(a.begin(), a.begin() + e);
}

double Normir(const TArray& a, uint16_t i, double M) {
  if (i >= a.size() || M == 0) return 0;
  return a[i] / M;
}

double NormirMM(const TArray& a, uint16_t i, double max, double min) {
  if (i >= a.size() || max == min) return 0;
  // Distance from the minimum over the range, both halved so that bounds of opposite
  // sign cannot overflow. Rounding is monotonic, so a value inside the bounds stays
  // inside [-1, 1] also after rounding.
  const double q = (0.5 * a[i] - 0.5 * min) / (0.5 * max - 0.5 * min);
  return 2 * q - 1;
}

}  // namespace kaldren
