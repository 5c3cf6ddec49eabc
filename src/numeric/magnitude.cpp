/*
 * Brings a column of very large or very small magnitude near 1 by a power of two before a fit.
 * Both constructors find the largest magnitude and pass it to scale(), which decides whether a
 * scaled copy is made; scaleBack() applies the opposite exponent to the results, and
 * rangeRefusal() turns a maximum that is not finite into a message.
 */
#include "numeric/magnitude.h"

#include <algorithm>
#include <cmath>

#include "numeric/kld.h"

namespace kaldren {

namespace {

// Below 2^64 in either direction a fit's sums of up to 65535 terms of powers up to 20
// neither overflow nor lose digits to underflow.
constexpr int kOrdinaryExponent = 64;

}  // namespace

// Without scaling only a pointer to `samples` is kept, so the array must outlive this object.
ScaledColumn::ScaledColumn(const TArray& samples, size_t n)
    : array_(&samples), data_(samples.data()) {
  n = std::min(n, samples.size());
  // Capped before the cast: 65536 would wrap to 0.
  scale(Maxa(samples, static_cast<uint16_t>(std::min<size_t>(n, 65535))), n);
}

ScaledColumn::ScaledColumn(const double* samples, size_t n) : data_(samples) {
  double largest = 0;
  for (size_t k = 0; k < n; ++k) {
    const double a = std::fabs(samples[k]);
    if (!(a <= largest)) largest = a;  // a NaN stays
  }
  scale(largest, n);
}

void ScaledColumn::scale(double largest, size_t n) {
  if (largest == 0 || !std::isfinite(largest)) return;
  int e = 0;
  std::frexp(largest, &e);
  // 1E300 gives e = 997 and is scaled; 1000 gives e = 10 and is not.
  if (e >= -kOrdinaryExponent && e <= kOrdinaryExponent) return;
  exponent_ = e;
  scaled_ = true;
  copy_.resize(n);
  for (size_t k = 0; k < n; ++k) copy_[k] = std::ldexp(data_[k], -e);
}

void ScaledColumn::scaleBack(TArray& a) const {
  if (!scaled_) return;
  for (double& v : a) v = std::ldexp(v, exponent_);
}

std::string outOfRangeMessage(const std::string& columnName, const std::string& fit,
                              const std::string& part) {
  return "Column " + columnName + ": the " + fit + " gives " + part +
         " beyond the range of floating point values (about 1.8E308); no curve is drawn.";
}

std::string rangeRefusal(const std::string& columnName, const std::string& fit, double valueAbsMax,
                         double derivAbsMax) {
  if (!std::isfinite(valueAbsMax)) return outOfRangeMessage(columnName, fit, "values");
  if (!std::isfinite(derivAbsMax)) return outOfRangeMessage(columnName, fit, "derivatives");
  return {};
}

}  // namespace kaldren
