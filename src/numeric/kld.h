#pragma once
// Array operations for scaling data onto charts whose value axes run from -1 to 1.
// A count n means elements 0 .. n-1; a count larger than the array is cut to the
// array's size, so nothing is ever read outside it. Arrays are never changed.
#include <cstdint>

#include "numeric/tarray.h"

namespace kaldren {

// Largest absolute value of the first n elements; 0 for no elements.
// NaN passes through all of these: a bound over an element that is NaN is NaN, never a
// bound that silently leaves it out.
double Maxa(const TArray& a, uint16_t n);
// Largest of the first n elements; 0 for no elements.
double Maxm(const TArray& a, uint16_t n);
// Smallest of the first n elements; 0 for no elements.
double Mina(const TArray& a, uint16_t n);

// Element i divided by M. With M = Maxa of the same array the result lies in
// [-1, 1]. A zero bound (an all-zero array) gives 0, as does an index outside the
// array, so a chart of such data stays drawable; a NaN element stays NaN.
double Normir(const TArray& a, uint16_t i, double M);

// Element i mapped linearly so that min goes to -1 and max to 1. Equal bounds (a
// constant array) give 0, as does an index outside the array; a NaN element stays
// NaN.
double NormirMM(const TArray& a, uint16_t i, double max, double min);

}  // namespace kaldren
