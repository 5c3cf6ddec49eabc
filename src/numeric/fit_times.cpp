/*
 * Vets a column's sample times for a fit and finds their common step, if there is one. The TArray
 * overloads settle the length, then pass the raw pointer to the overloads that scan. equalStep
 * does not test for finite times itself, so checkFitTimes belongs before it.
 */
#include "numeric/fit_times.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "base/error.h"

namespace kaldren {

void checkFitTimes(const TArray& times, size_t n, const std::string& columnName) {
  if (times.size() < n)
    throw std::invalid_argument("a fit on times needs a time for each of its samples");
  checkFitTimes(times.data(), n, columnName);
}

void checkFitTimes(const double* times, size_t n, const std::string& columnName) {
  for (size_t k = 0; k < n; ++k) {
    if (!std::isfinite(times[k]))
      throw Error("Column " + columnName + ": number " + std::to_string(k + 1) +
                  " has no time a fit can use.");
    // Equal neighbours pass; only a step back throws.
    if (k > 0 && times[k] < times[k - 1])
      throw Error("Column " + columnName + ": number " + std::to_string(k + 1) + " lies at " +
                  timeText(times[k]) + " s, before the one above it (" + timeText(times[k - 1]) +
                  " s).");
  }
}

std::optional<double> equalStep(const TArray& times, size_t n) {
  if (times.size() < n) return std::nullopt;
  return equalStep(times.data(), n);
}

std::optional<double> equalStep(const double* times, size_t n) {
  if (n < 2) return std::nullopt;
  double lo = times[1] - times[0], hi = lo;
  for (size_t k = 2; k < n; ++k) {
    const double step = times[k] - times[k - 1];
    lo = std::min(lo, step);
    hi = std::max(hi, step);
  }
  // Steps of 1 and 1.5 spread by 0.5, far over 1.5e-9, so none; all-zero steps fail the first
  // test.
  if (!(hi > 0) || hi - lo > kEqualStepTolerance * hi) return std::nullopt;
  return (times[n - 1] - times[0]) / static_cast<double>(n - 1);
}

std::string timeText(double seconds) {
  char buf[32];
  // The shortest form of a double needs at most 24 characters, so the buffer suffices; no
  // terminator is written, hence r.ptr.
  const auto r = std::to_chars(buf, buf + sizeof buf, seconds);
  return std::string(buf, r.ptr);
}

}  // namespace kaldren
