#pragma once
// Fits of columns near the top of the double range. Their means, sums and differences
// overflow, so the smoothings work on the column scaled by a power of two and scale
// the results back. A power of two scales exactly: the fit of the scaled column is the
// fit of the column, bit for bit, as long as nothing overflows or underflows.
#include <cstddef>
#include <string>

#include "numeric/tarray.h"

namespace kaldren {

// The column a fit works on: the first n samples, or those scaled by 2^-exponent when
// their largest magnitude lies far from 1 (so that it lies in [0.5, 1)). Ordinary
// magnitudes are used as they are: scaling would give the same bits, at the cost of a
// copy.
class ScaledColumn {
 public:
  ScaledColumn(const TArray& samples, size_t n);
  // The n samples at `samples`, of any count (a long table's column).
  ScaledColumn(const double* samples, size_t n);
  // The samples as an array: only of a column made from one.
  const TArray& values() const { return scaled_ ? copy_ : *array_; }
  const double* data() const { return scaled_ ? copy_.data() : data_; }
  // Every entry of `a` scaled back in place: multiplied by 2^exponent (0: not scaled).
  void scaleBack(TArray& a) const;

 private:
  void scale(double largest, size_t n);

  const TArray* array_ = nullptr;
  const double* data_;
  TArray copy_;
  int exponent_ = 0;
  bool scaled_ = false;
};

// "Column <name>: the <fit> gives <part> beyond the range of floating point values
// (about 1.8E308); no curve is drawn." for a fit whose values or derivatives cannot
// be represented; `part` is "values" or "derivatives".
std::string outOfRangeMessage(const std::string& columnName, const std::string& fit,
                              const std::string& part);

// The refusal of a fit whose values or derivatives left the double range; empty when
// both bounds are finite.
std::string rangeRefusal(const std::string& columnName, const std::string& fit, double valueAbsMax,
                         double derivAbsMax);

}  // namespace kaldren
