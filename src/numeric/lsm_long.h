#pragma once
// The least-squares polynomial of a column of any length (a long table's), with the
// same abscissa as the fit of a short column: the index k = 0 .. N-1, or the samples'
// own times, centred and scaled onto [-1, 1].
//
// The polynomial is written in Legendre polynomials of the scaled abscissa u. Over
// samples spread along [-1, 1] those are nearly orthogonal, so their normal matrix is
// well conditioned at every degree (the powers of u would lose most digits at degree 10)
// and needs no matrix of the size of the column; the solve is refined once on the
// residual. The sums run on several threads, each over its own stretch of the column in
// blocks, the stretches' sums added in a fixed order (the result does not depend on
// the timing of the threads).
#include <cstddef>
#include <cstdint>
#include <string>

#include "numeric/lsm.h"

namespace kaldren {

// Fits values[0 .. n) by a polynomial of degree m, on times[0 .. n) (seconds, ascending)
// when given, else on the index. values and derivs of the result hold n entries each
// (derivatives per sample, or per second on times); coeffs are left empty. The refusals
// are those of mnk: a degree outside 1 .. 10, n <= m, fewer than m + 1 different times,
// times that do not ascend, and a fit leaving the double range, each naming
// `columnName`.
LsmFit mnkLong(const double* values, const double* times, size_t n, uint8_t m,
               const std::string& columnName);

}  // namespace kaldren
