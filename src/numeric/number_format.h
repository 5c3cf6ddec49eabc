#pragma once
// Numbers as the program writes them. Both ignore the C library's locale: the
// separator is passed in.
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

// 17 significant digits with '.', for other programs to read the double back exactly.
std::string formatRoundTrip(double v);

}  // namespace kaldren
