#pragma once
// Natural cubic spline ("Spline") through the samples (k, y_k), k = 0 .. N-1,
// resampled 50 times per sample interval.
//
// Interval i (1 .. N-1) runs from sample i-1 to sample i and is written around its
// right end: with t = x - i in [-1, 0],
//   S_i(x) = a_i + b_i t + c_i t^2 + d_i t^3.
// c_i is half the second derivative at sample i; c_0 = c_(N-1) = 0 (natural ends).
//
// On the samples' own times t_0 < t_1 < ... (seconds) the knots are those times: the
// same system with the signed interval lengths H_i = t_(i-1) - t_i, each piece written
// around its right end with t = x - t_i in [t_(i-1) - t_i, 0], slopes per second.
#include <cstdint>
#include <string>
#include <vector>

#include "numeric/tarray.h"

namespace kaldren {

inline constexpr uint16_t kMinSplineSamples = 3;
// 50 points per interval must fit a 16-bit point count: 50 * 1310 = 65500.
inline constexpr uint16_t kMaxSplineSamples = 1311;
inline constexpr int kSplinePointsPerInterval = 50;

struct SplineFit {
  // Length N each. a, b and d use entries 1 .. N-1; c uses 0 .. N-1.
  TArray a;  // a_i = y_i
  TArray b;  // slope at sample i
  TArray c;
  TArray d;
  // S and S' at x = 0.02 * (s + 1), s = 0 .. count-1; entry 50*i - 1 lies on sample i.
  TArray values, derivs;
  // The time of each resampled point for a spline on times: t_(i-1) + j/50 (t_i - t_(i-1)),
  // j = 1 .. 50, entry 50*i - 1 being t_i itself. Empty for the spline of the index.
  std::vector<double> xs;
  uint16_t count = 0;  // 50 * (N - 1)
  double valueAbsMax = 0, derivAbsMax = 0;
};

// Builds and solves the tridiagonal system of the first n samples (n is cut to the
// array's size) and sets fit.a .. fit.d to length n. With fewer than 3 samples there
// is no interior row: every c is 0 and the result is the line through the samples.
void SetSystem3D(const TArray& samples, uint16_t n, SplineFit& fit);

// Solves the tridiagonal rows 1 .. n-1, n = a.size() - 1, in place (Thomas sweep, no
// pivoting): a is the sub-diagonal, b the diagonal (overwritten), c the
// super-diagonal, d the right-hand side on entry and the solution on return. Entries
// 0 and n of d are not touched. The four arrays must have the same length
// (std::invalid_argument otherwise); with no rows nothing happens.
void System_3D(const TArray& a, TArray& b, const TArray& c, TArray& d);

// S_i(u) and S_i'(u) for interval i, u in [i-1, i]. Throws std::out_of_range for an
// interval the fit does not hold.
double F3(const SplineFit& fit, uint16_t i, double u);
double F3p(const SplineFit& fit, uint16_t i, double u);

// The spline of the first n samples (cut to the array's size), resampled. Throws
// kaldren::Error naming `columnName`, the count and the limit for n < 3 or n > 1311.
// A column near the top of the double range is splined on its values scaled by a
// power of two and the results scaled back (exact); a spline that still leaves the
// double range in its values or derivatives (it overshoots between samples) throws
// Error naming the column (outOfRangeMessage).
SplineFit spline(const TArray& samples, uint16_t n, const std::string& columnName);
// The same into `fit`, reusing its storage (a new 65500-point curve costs more in
// fresh memory than in arithmetic). On a refusal of the count `fit` is left as it
// was; on one of the range, `fit` is emptied.
void spline(const TArray& samples, uint16_t n, const std::string& columnName, SplineFit& fit);

// The same spline with sample k at times[k] (seconds, ascending; at least n of them, see
// checkFitTimes), its points at the times in `xs`. When the steps are all equal
// (equalStep) the result is the spline above, rescaled: the same values, slopes and b
// divided by the step h, c by h^2 and d by h^3. Otherwise the knots are the times.
// Besides the refusals above, times that are not ascending, and two samples at one
// time, throw Error naming the column. F3 and F3p serve the spline of the index only.
SplineFit spline(const TArray& samples, const TArray& times, uint16_t n,
                 const std::string& columnName);
void spline(const TArray& samples, const TArray& times, uint16_t n, const std::string& columnName,
            SplineFit& fit);

// The refusal texts, shared with the command line.
std::string splineTooFewMessage(const std::string& columnName, int n);
std::string splineTooManyMessage(const std::string& columnName, int n);
std::string splineOneTimeMessage(const std::string& columnName, int sample, double seconds);

}  // namespace kaldren
