#include "numeric/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace kaldren {

namespace {

constexpr int kGeneralDigits = 15;
// Fixed notation below this decimal exponent ...
constexpr int kFixedMaxExponent = kGeneralDigits;
// ... and from this one up (0.00001 is still fixed).
constexpr int kFixedMinExponent = -5;

}  // namespace

std::string formatNumber(double v, char decSep) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  if (v == 0) return "0";

  // d.dddddddddddddde±x, already rounded to 15 digits; the exponent is that of the
  // rounded value (9.999999999999999e14 comes back as 1.00000000000000e+15).
  char buf[64];
  const auto res =
      std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, kGeneralDigits - 1);
  std::string text(buf, res.ptr);
  // Near the largest double the nearest 15 digits (1.79769313486232e308) lie past it and
  // would not read back. Every value that rounds there lies above 1.79769313486231e308,
  // which is what rounding toward zero gives for each of them.
  double back = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), back).ec ==
      std::errc::result_out_of_range)
    text = v < 0 ? "-1.79769313486231e+308" : "1.79769313486231e+308";
  const bool negative = text[0] == '-';
  const size_t ePos = text.find('e');
  std::string digits;
  for (size_t k = negative ? 1 : 0; k < ePos; ++k)
    if (text[k] != '.') digits += text[k];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int exponent = std::atoi(text.c_str() + ePos + 1);

  std::string out = negative ? "-" : "";
  if (exponent >= kFixedMaxExponent || exponent < kFixedMinExponent) {
    out += digits[0];
    if (digits.size() > 1) {
      out += decSep;
      out.append(digits, 1, std::string::npos);
    }
    out += 'E';
    out += std::to_string(exponent);
    return out;
  }
  if (exponent < 0) {
    out += '0';
    out += decSep;
    out.append(static_cast<size_t>(-exponent - 1), '0');
    out += digits;
    return out;
  }
  const size_t intDigits = static_cast<size_t>(exponent) + 1;
  if (digits.size() <= intDigits) {
    out += digits;
    out.append(intDigits - digits.size(), '0');
  } else {
    out.append(digits, 0, intDigits);
    out += decSep;
    out.append(digits, intDigits, std::string::npos);
  }
  return out;
}

char* writeRoundTrip(char* out, double v) {
  return std::to_chars(out, out + kRoundTripMaxChars, v).ptr;
}

std::string formatRoundTrip(double v) {
  char buf[kRoundTripMaxChars];
  return std::string(buf, writeRoundTrip(buf, v));
}

}  // namespace kaldren
