#pragma once
// The times of a column's samples, as the two smoothings take them: seconds, one per
// sample, ascending. Times whose steps are all equal give the fit of the sample index,
// only rescaled to seconds, so the curve of a column sampled at a steady rate is the one
// the program has always drawn; other times are the abscissae themselves.
#include <cstddef>
#include <optional>
#include <string>

#include "numeric/tarray.h"

namespace kaldren {

// Steps that differ by no more than this part of the largest step count as equal.
inline constexpr double kEqualStepTolerance = 1e-9;

// Checks the first n times of the column `columnName`: there must be n of them
// (std::invalid_argument otherwise: the caller's mistake, not the data's), each finite
// and none before the one above it (kaldren::Error naming the column and the sample).
void checkFitTimes(const TArray& times, size_t n, const std::string& columnName);
// The same on n times at `times`.
void checkFitTimes(const double* times, size_t n, const std::string& columnName);

// The step h of the first n times when every step between neighbours lies within
// kEqualStepTolerance of the others, relative to the largest: (t_(n-1) - t_0) / (n-1).
// None when they differ, when all n times are one (no step at all) or for n < 2.
std::optional<double> equalStep(const TArray& times, size_t n);
std::optional<double> equalStep(const double* times, size_t n);

// A time as messages show it: the shortest text that reads back as the same number.
std::string timeText(double seconds);

}  // namespace kaldren
