#pragma once
// Numbers as the program writes them. Both ignore the C library's locale: the
// separator is passed in.
#include <cstddef>
#include <string>

namespace kaldren {

// General format for everything the user reads (labels, table cells): the value
// rounded to 15 significant digits, trailing zeros dropped, the decimal separator
// decSep. Fixed notation, unless the decimal exponent is 15 or more or the magnitude
// is below 0.00001; then the scientific form "1E-6", "1,5E20" (no '+', no leading
// zeros in the exponent). 0 (also -0) is "0"; NaN and infinities are "NAN", "INF",
// "-INF". Every finite result reads back within the double range: the few values
// above 1.79769313486231E308, whose nearest 15 digits lie past the largest double, are
// rounded toward zero to it.
std::string formatNumber(double v, char decSep);

// The shortest text with '.' that reads back to exactly `v` ("0.1", "1e+20",
// "-3.5e-07"), for other programs to read the double back exactly.
std::string formatRoundTrip(double v);

// The most characters formatRoundTrip gives ("-2.2250738585072014e-308").
inline constexpr size_t kRoundTripMaxChars = 24;

// The same text written at `out`, which has room for kRoundTripMaxChars; returns its
// end. For writers of many numbers into one buffer.
char* writeRoundTrip(char* out, double v);

}  // namespace kaldren
