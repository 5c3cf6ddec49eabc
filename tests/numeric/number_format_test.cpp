/*
 * Checks two ways of writing a double as text. formatNumber rounds to 15 significant digits, uses
 * the given decimal separator and switches between fixed and scientific form; formatRoundTrip and
 * writeRoundTrip give the shortest text that reads back as the same double. Tables of exact texts
 * pin down the forms and their limits. Loops over random values and over the largest doubles then
 * parse the text with std::from_chars, which ignores the locale, and compare the result with the
 * input.
 */
#include "numeric/number_format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace kaldren {
namespace {

struct FormatCase {
  double v;
  char sep;
  const char* text;
};

class FormatNumber : public testing::TestWithParam<FormatCase> {};

// The value in its shortest round-trip form and the separator, spelled with the letters a
// test name allows: {-2.5e-7, '.'} -> "Minus2p5eMinus07_Point".
std::string formatCaseName(const testing::TestParamInfo<FormatCase>& i) {
  char buf[64];
  // The shortest form of a double takes at most 24 characters, so it fits the buffer and the error
  // code is not needed.
  const auto end = std::to_chars(buf, buf + sizeof buf, i.param.v).ptr;
  std::string name;
  // A plus sign is dropped: 1.5e20 is written 1.5e+20 and becomes 1p5e20.
  for (const char* c = buf; c != end; ++c) {
    if (*c == '-')
      name += "Minus";
    else if (*c == '.')
      name += 'p';
    else if (*c != '+')
      name += *c;
  }
  // The separator is part of the name because 1.5e20 appears with both, and gtest refuses
  // duplicate names.
  return name + (i.param.sep == ',' ? "_Comma" : "_Point");
}

TEST_P(FormatNumber, GeneralFormat) {
  const FormatCase& c = GetParam();
  // A failure shows the value in round-trip form, which tells 0.3 from 0.1 + 0.2.
  EXPECT_EQ(formatNumber(c.v, c.sep), c.text) << "value " << formatRoundTrip(c.v);
}

// Trailing zeros are dropped after rounding: 0.1 + 0.2 is 0.30000000000000004, which 15 digits
// turn into 0.3. Negative zero loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Fixed, FormatNumber,
    testing::Values(FormatCase{0, '.', "0"}, FormatCase{-0.0, ',', "0"}, FormatCase{1, '.', "1"},
                    FormatCase{-7, '.', "-7"}, FormatCase{100, '.', "100"},
                    FormatCase{1.5, ',', "1,5"}, FormatCase{-1.5, '.', "-1.5"},
                    FormatCase{1234.5, ',', "1234,5"}, FormatCase{0.1, '.', "0.1"},
                    FormatCase{0.1 + 0.2, '.', "0.3"},
                    FormatCase{1.0 / 3, '.', "0.333333333333333"},
                    FormatCase{2.0 / 3, ',', "0,666666666666667"},
                    FormatCase{-0.0625, '.', "-0.0625"},
                    // Down to 0.00001 the form stays fixed.
                    FormatCase{0.00001, '.', "0.00001"}, FormatCase{0.000015, ',', "0,000015"},
                    FormatCase{123456789012345.0, '.', "123456789012345"},
                    FormatCase{999999999999999.0, '.', "999999999999999"},
                    // Rounded to 15 significant digits.
                    FormatCase{12345678901234.56, '.', "12345678901234.6"},
                    FormatCase{123456789.123456789, ',', "123456789,123457"}),
    formatCaseName);

// Scientific form begins below 0.00001 and at 1E15, where a whole number would need a 16th digit.
// The exponent has no plus sign and no padding. The largest double, 1.7976931348623157E308, would
// round to ...232E308, which is beyond the double range, so the text ends in 231 instead.
INSTANTIATE_TEST_SUITE_P(
    Scientific, FormatNumber,
    testing::Values(FormatCase{1e-6, '.', "1E-6"}, FormatCase{-2.5e-7, '.', "-2.5E-7"},
                    FormatCase{9.99e-6, ',', "9,99E-6"}, FormatCase{1.5e20, ',', "1,5E20"},
                    FormatCase{1.5e20, '.', "1.5E20"}, FormatCase{1e15, '.', "1E15"},
                    FormatCase{-1e15, '.', "-1E15"},
                    FormatCase{1234567890123456.0, '.', "1.23456789012346E15"},
                    // Rounding to 15 digits carries into the next decade.
                    FormatCase{999999999999999.9, '.', "1E15"}, FormatCase{1e100, '.', "1E100"},
                    FormatCase{std::numeric_limits<double>::max(), '.', "1.79769313486231E308"},
                    FormatCase{-std::numeric_limits<double>::max(), ',', "-1,79769313486231E308"},
                    FormatCase{1.797693134862315e308, '.', "1.79769313486231E308"},
                    FormatCase{1.79769313486231e308, '.', "1.79769313486231E308"},
                    FormatCase{1.7976931348623e308, '.', "1.7976931348623E308"},
                    FormatCase{std::numeric_limits<double>::denorm_min(), ',',
                               "4,94065645841247E-324"}),
    formatCaseName);

INSTANTIATE_TEST_SUITE_P(
    NotFinite, FormatNumber,
    testing::Values(FormatCase{std::numeric_limits<double>::quiet_NaN(), '.', "NAN"},
                    FormatCase{std::numeric_limits<double>::infinity(), '.', "INF"},
                    FormatCase{-std::numeric_limits<double>::infinity(), '.', "-INF"}),
    formatCaseName);

// A value just below the fixed range's lower end rounds up to it and is then fixed.
TEST(FormatNumberEdges, RoundingDecidesTheForm) {
  EXPECT_EQ(formatNumber(0.0000099999999999999999, '.'), "0.00001");
  // Fewer than 15 nines need no rounding, so this value stays below the limit and keeps the
  // scientific form.
  EXPECT_EQ(formatNumber(9.99999999999e-6, '.'), "9.99999999999E-6");
}

// Whatever the magnitude, the text has at most 15 significant digits and reads back
// as the value rounded to 15 digits.
TEST(FormatNumberEdges, ReadsBackAsTheValueToFifteenDigits) {
  std::mt19937_64 rng(3);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  std::uniform_int_distribution<int> exponent(-40, 40);
  for (int trial = 0; trial < 20000; ++trial) {
    const double v = mantissa(rng) * std::pow(10.0, exponent(rng));
    std::string text = formatNumber(v, '.');
    size_t digits = 0;
    bool leading = true;
    // Exponent digits do not count; without an E, find returns npos and substr keeps the whole
    // text.
    for (char ch : text.substr(0, text.find('E'))) {
      if (ch < '0' || ch > '9') continue;
      // Zeros before the first nonzero digit only place the point: 0.00123 counts as 3 digits.
      if (ch != '0') leading = false;
      if (!leading) ++digits;
    }
    ASSERT_LE(digits, 15u) << text;
    for (char& ch : text)
      if (ch == 'E') ch = 'e';
    double back = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(res.ec, std::errc()) << text;
    // Parsing must reach the end of the text, otherwise a stray character would go unnoticed.
    ASSERT_EQ(res.ptr, text.data() + text.size()) << text;
    // Rounding to 15 digits moves a value by at most 5e-15 of itself, the worst case being a
    // leading digit of 1; the extra 0.1e-15 covers the conversion back.
    ASSERT_NEAR(back, v, std::fabs(v) * 5.1e-15) << text;
  }
}

// The top of the double range: the text still reads back as a double, within 15 digits.
TEST(FormatNumberEdges, LargestDoublesReadBack) {
  for (double sign : {1.0, -1.0}) {
    double v = sign * std::numeric_limits<double>::max();
    // nextafter moves towards zero from either sign, so the loop visits 20000 neighbouring doubles
    // starting at the extreme.
    for (int step = 0; step < 20000; ++step, v = std::nextafter(v, 0.0)) {
      std::string text = formatNumber(v, '.');
      for (char& ch : text)
        if (ch == 'E') ch = 'e';
      double back = 0;
      const auto res = std::from_chars(text.data(), text.data() + text.size(), back);
      ASSERT_EQ(res.ec, std::errc()) << text;
      // Cutting instead of rounding may cost a whole unit of the 15th digit, about 1e-14 / 1.8 =
      // 5.6e-15 of the value, hence a wider limit than 5.1e-15.
      ASSERT_NEAR(back, v, std::fabs(v) * 1e-14) << text;
    }
  }
}

TEST(FormatRoundTrip, ShortestTextWithAPoint) {
  const struct {
    double v;
    const char* text;
  } cases[] = {
      {0.1, "0.1"},
      {1, "1"},
      {-1.5, "-1.5"},
      {1.0 / 3, "0.3333333333333333"},
      {0.1 + 0.2, "0.30000000000000004"},
      {-3.5e-7, "-3.5e-07"},
      {1e20, "1e+20"},
      {123456.0, "123456"},
      {-0.0, "-0"},
      // The longest texts there are: 17 digits, a sign and a three-digit exponent.
      {-2.2250738585072014e-308, "-2.2250738585072014e-308"},
      {-1.7976931348623157e308, "-1.7976931348623157e+308"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatRoundTrip(c.v), c.text);
    // The buffer has no room to spare beyond kRoundTripMaxChars. The longest rows take 24
    // characters, and the result of writeRoundTrip delimits the string, so no terminating zero is
    // relied on.
    char buf[kRoundTripMaxChars];
    EXPECT_EQ(std::string(buf, writeRoundTrip(buf, c.v)), c.text);
  }
}

TEST(FormatRoundTrip, ReadsBackExactly) {
  std::mt19937_64 rng(5);
  for (int trial = 0; trial < 20000; ++trial) {
    // Random bit patterns reach every exponent, including subnormal numbers, which a uniform
    // distribution of values would hardly touch.
    uint64_t bits = rng();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    // Patterns with all exponent bits set are infinities or NaNs, and a NaN would fail the
    // equality below even against itself.
    if (!std::isfinite(v)) continue;
    const std::string text = formatRoundTrip(v);
    ASSERT_LE(text.size(), kRoundTripMaxChars) << text;
    double back = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(res.ec, std::errc()) << text;
    ASSERT_EQ(back, v) << text;
  }
}

}  // namespace
}  // namespace kaldren
