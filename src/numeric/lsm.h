#pragma once
// Least-squares polynomial smoothing ("LSM") of a sample column, with the sample
// index k = 0 .. N-1 as abscissa.
//
// The polynomial is fitted through the normal equations solved by Gaussian
// elimination without pivoting, on the centred and scaled abscissa
// t = (2k - (N-1)) / (N-1) in [-1, 1]: on the raw index the normal matrix would hold
// sums of k^20 and lose nearly every digit. The solve is refined once on the residual.
// Values and derivatives are the polynomial evaluated at every k; the derivative is
// per sample (chain rule, dt/dk = 2 / (N-1)).
//
// On the samples' own times (seconds) the abscissa is the time, centred and scaled the
// same way, u = (2t - (t_0 + t_(N-1))) / (t_(N-1) - t_0), and the derivative is per
// second. Uneven times have no mirrored pairs to lean on: that fit is solved by
// Householder's QR on Legendre polynomials in u, which keeps the digits the normal
// equations would lose, and refined once on the residual.
#include <cstddef>
#include <cstdint>
#include <string>

#include "numeric/tarray.h"

namespace kaldren {

// Degrees the program offers.
inline constexpr uint8_t kMinLsmDegree = 1;
inline constexpr uint8_t kMaxLsmDegree = 10;

struct LsmFit {
  TArray coeffs;  // m + 1 entries: coeffs[l] multiplies k^l (on times: (t - t_0)^l)
  TArray values;  // p(k) for k = 0 .. N-1
  TArray derivs;  // p'(k), value per sample (on times: per second)
  double valueAbsMax = 0, derivAbsMax = 0;
};

// Fits the first n samples (n is cut to the array's size) by a polynomial of degree
// m. Throws kaldren::Error before any arithmetic when m lies outside 1 .. 10 or when
// n <= m (too few numbers to fix the polynomial); the message names `columnName`,
// the count, the degree and the count it needs. A column near the top of the double
// range is fitted on its values scaled by a power of two and the results scaled back
// (exact); a fit whose values or derivatives still leave the double range throws
// Error naming the column (outOfRangeMessage), never a curve of infinities or NaNs.
LsmFit mnk(const TArray& samples, uint16_t n, uint8_t m, const std::string& columnName);
// The same into `fit`, reusing its storage. On a refusal before the arithmetic `fit` is
// left as it was; on one after it, `fit` is emptied.
void mnk(const TArray& samples, uint16_t n, uint8_t m, const std::string& columnName, LsmFit& fit);

// The same fit with sample k at times[k] (seconds, ascending; at least n of them, see
// checkFitTimes). When the steps are all equal (equalStep) the result is the fit above,
// rescaled: the same values, the derivatives divided by the step h and coeffs[l] by h^l.
// Otherwise the abscissa is the time. Besides the refusals above, times that are not
// ascending, and fewer than m + 1 different times, throw Error naming the column.
LsmFit mnk(const TArray& samples, const TArray& times, uint16_t n, uint8_t m,
           const std::string& columnName);
void mnk(const TArray& samples, const TArray& times, uint16_t n, uint8_t m,
         const std::string& columnName, LsmFit& fit);

// The same fits of n samples of any count (a long table's column, never copied): on the
// sample index, or with sample k at times[k] when `times` is given (n of them). The
// same mathematics and refusals as mnk; for n up to 65535 the same results. Longer
// columns are fitted by mnkLong (lsm_long.h), which leaves coeffs empty.
inline constexpr size_t kMaxShortFit = 65535;
LsmFit lsmFit(const double* values, size_t n, uint8_t m, const std::string& columnName,
              const double* times = nullptr);

// The refusal texts, shared with the command line.
std::string lsmDegreeMessage(int m);
std::string lsmTooFewMessage(const std::string& columnName, int n, int m);
std::string lsmTooFewTimesMessage(const std::string& columnName, int n, int times, int m);

}  // namespace kaldren
