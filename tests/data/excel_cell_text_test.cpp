// Workbook values as table text: the kinds of number formats, dates in both systems
// and around the 1900 leap day, times, durations, and what falls outside the calendar.
#include "data/excel_cell_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "numeric/number_format.h"

namespace kaldren {
namespace {

using K = ExcelNumberKind;

struct CodeCase {
  const char* code;
  K kind;
};

TEST(ExcelFormatCode, KindOfTheFirstSection) {
  const CodeCase cases[] = {
      {"General", K::Number},
      {"0.00", K::Number},
      {"#,##0.00 \"m\"", K::Number},
      {"0%", K::Number},
      {"0.00E+00", K::Number},
      {"\"day\" 0", K::Number},  // quoted letters are text, not codes
      {"0\\d", K::Number},       // so are escaped ones
      {"[Red]0.00;[Blue]-0.00", K::Number},
      {"yyyy-mm-dd", K::Date},
      {"DD.MM.YYYY", K::Date},
      {"mmm-yy", K::Date},
      {"mmmm", K::Date},                 // m alone is a month
      {"[$-419]dd mmmm yyyy", K::Date},  // locale prefix skipped
      {"dd.mm.yyyy hh:mm:ss", K::DateTime},
      {"m/d/yyyy h:mm AM/PM", K::DateTime},
      {"hh:mm:ss", K::Time},
      {"mm:ss", K::Time},  // m beside s is minutes
      {"h:mm AM/PM", K::Time},
      {"[h]:mm:ss", K::Duration},
      {"[mm]:ss", K::Duration},
      {"0.00;yyyy", K::Number},  // only the positive section counts
  };
  for (const CodeCase& c : cases) EXPECT_EQ(formatCodeKind(c.code), c.kind) << c.code;
}

TEST(ExcelFormatCode, BuiltinIds) {
  const std::pair<int, K> cases[] = {
      {0, K::Number},  {2, K::Number},    {14, K::Date},   {17, K::Date},     {18, K::Time},
      {21, K::Time},   {22, K::DateTime}, {45, K::Time},   {46, K::Duration}, {47, K::Time},
      {49, K::Number}, {57, K::Date},     {164, K::Number}};
  for (const auto& [id, kind] : cases) EXPECT_EQ(builtinNumberKind(id), kind) << id;
}

struct DateCase {
  double serial;
  K kind;
  bool date1904;
  const char* text;
};

TEST(ExcelDateText, BothSystems) {
  const DateCase cases[] = {
      {45352, K::Date, false, "2024-03-01"},
      {45352.5729166667, K::Date, false, "2024-03-01 13:45:00"},  // a date with a time
      {45352, K::DateTime, false, "2024-03-01 00:00:00"},
      {1, K::Date, false, "1900-01-01"},
      {59, K::Date, false, "1900-02-28"},
      {60, K::Date, false, "1900-02-29"},  // the day Excel counts, though it never was
      {61, K::Date, false, "1900-03-01"},
      {0, K::Date, false, "1900-01-00"},
      {2958465, K::Date, false, "9999-12-31"},
      {43890, K::Date, true, "2024-03-01"},
      {0, K::Date, true, "1904-01-01"},
      {0.75, K::Time, false, "18:00:00"},
      {45352.25, K::Time, false, "06:00:00"},  // the time of day of a full date
      {1.5, K::Duration, false, "36:00:00"},
      {0.99999999, K::Date, false, "1900-01-01"},  // rounds to the next midnight
      {0.0000115740740740741, K::Time, false, "00:00:01"},
  };
  for (const DateCase& c : cases)
    EXPECT_EQ(excelDateText(c.serial, c.kind, c.date1904, '.'), c.text) << c.serial;
}

TEST(ExcelDateText, OutsideTheCalendarIsANumber) {
  EXPECT_EQ(excelDateText(-1, K::Date, false, ','), "-1");
  EXPECT_EQ(excelDateText(2958466, K::Date, false, ','), "2958466");
  EXPECT_EQ(excelDateText(2957004.5, K::Date, true, ','), "2957004,5");
  EXPECT_EQ(excelDateText(1e300, K::Time, false, '.'), "1E300");
}

TEST(ExcelCellText, NumbersBooleansErrors) {
  EXPECT_EQ(excelNumberText(1.5, ','), "1,5");
  EXPECT_EQ(excelNumberText(0.1 + 0.2, '.'), "0.3");
  EXPECT_EQ(excelNumberText(123456789012345678.0, '.'), "1.23456789012346E17");
  EXPECT_EQ(excelValueText(45352, K::Number, false, '.'), "45352");
  EXPECT_STREQ(excelBoolText(true), "True");
  EXPECT_STREQ(excelBoolText(false), "False");
  const std::pair<uint8_t, const char*> errors[] = {
      {0x00, "#NULL!"}, {0x07, "#DIV/0!"}, {0x0F, "#VALUE!"}, {0x17, "#REF!"},
      {0x1D, "#NAME?"}, {0x24, "#NUM!"},   {0x2A, "#N/A"}};
  for (const auto& [code, text] : errors) EXPECT_STREQ(excelErrorText(code), text);
}

// A number's decimal form as a workbook stores it gives the text its double would:
// decimals of up to 17 digits, as writers print doubles, and forms left to the double.
TEST(ExcelCellText, DecimalFormIsWrittenAsItsDouble) {
  struct Case {
    const char* decimal;
    const char* text;  // nullptr: left to the double
  };
  const Case cases[] = {
      {"0", "0"},
      {"-0", "0"},
      {"007", "7"},
      {"-0.5", "-0,5"},
      {"0.000001", "1E-6"},
      {"0.00001", "0,00001"},
      {"123456789012345678", "1,23456789012346E17"},
      {"999999999999999.9", "1E15"},
      {"99999999999999.9", "99999999999999,9"},
      {"99999999999999.99", "100000000000000"},
      {"1.00000000000000049", "1"},
      {"1.000000000000005", nullptr},
      // Near a half, but farther from it than the double can be from the decimal.
      {"1.0000000000000048", "1"},
      {"1.0000000000000052", "1,00000000000001"},
      {"9.00000000000000491", nullptr},
      {"1e5", nullptr},
      {"+1", nullptr},
      {"5.", nullptr},
      {".5", nullptr},
      {"-", nullptr},
      {"1.2.3", nullptr},
  };
  for (const Case& c : cases) {
    std::string out = "kept";
    const bool written = excelDecimalText(c.decimal, ',', out);
    EXPECT_EQ(written, c.text != nullptr) << c.decimal;
    EXPECT_EQ(out, c.text ? c.text : "kept") << c.decimal;
  }
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> scale(-8, 18), digits(1, 17);
  int written = 0;
  for (int k = 0; k < 200000; ++k) {
    char decimal[64];
    const double v = mantissa(random) * std::pow(10.0, scale(random));
    std::snprintf(decimal, sizeof decimal, "%.*f", std::max(0, digits(random) - scale(random)), v);
    double back = 0;
    std::from_chars(decimal, decimal + std::strlen(decimal), back);
    std::string out;
    if (!excelDecimalText(decimal, '.', out)) continue;
    ++written;
    ASSERT_EQ(out, formatNumber(back, '.')) << decimal;
  }
  EXPECT_GT(written, 150000);
}

}  // namespace
}  // namespace kaldren
