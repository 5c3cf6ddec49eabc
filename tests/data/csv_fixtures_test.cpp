// Delimited text as the programs users export from write it (pandas, LibreOffice Calc
// in a comma locale, a tab-separated export; tools/make_csv_fixtures.py): read with the
// detected settings, each opens to the table of its sheet, its numbers as written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/column_extraction.h"
#include "data/csv_reader.h"
#include "data/text_lines.h"
#include "numeric/tarray.h"

namespace kaldren {
namespace {

std::string fixture(const std::string& name) {
  return std::string(KALDREN_SOURCE_DIR) + "/tests/data/fixtures/csv/" + name;
}

struct FixtureCase {
  const char* file;
  char delimiter, decimalMark;
  std::vector<std::string> titles;
  // The values of each column below its title, as numbers.
  std::vector<std::vector<double>> columns;
};

const std::vector<double> kTime{0, 0.5, 1, 1.5};
const std::vector<double> kVolts{1.25, -2.5, 3.75, 1e-05};
const std::vector<double> kCurrent{10, 20, 30, 40};
const std::vector<double> kLoVolts{1.25, -2.5, 3.75, 1234.5};

class CsvFixture : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(CsvFixture, OpensToTheTableOfItsSheet) {
  const FixtureCase& c = GetParam();
  const TextBuffer text = decodeText(readFileText(fixture(c.file)));
  const CsvSettings s = detectCsvSettings(text.view());
  EXPECT_EQ(s.delimiter, c.delimiter);
  EXPECT_EQ(s.decimalMark, c.decimalMark);
  EXPECT_TRUE(s.headerRow);

  DataTable t;
  readCsvFile(fixture(c.file), t);
  ASSERT_EQ(t.colCount(), static_cast<int>(c.titles.size()));
  ASSERT_EQ(t.rowCount(), 5);
  for (size_t col = 0; col < c.titles.size(); ++col) {
    EXPECT_EQ(t.cell(static_cast<int>(col), 0), c.titles[col]) << col;
    for (char decSep : {'.', ','}) {
      TArray values;
      extractColumn(t, static_cast<int>(col), decSep, values);
      ASSERT_EQ(values.size(), c.columns[col].size()) << col;
      for (size_t k = 0; k < values.size(); ++k)
        EXPECT_DOUBLE_EQ(values[k], c.columns[col][k]) << "column " << col << " value " << k;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Exports, CsvFixture,
    ::testing::Values(
        // to_csv() with its defaults: the index first, under an empty title.
        FixtureCase{"pandas_default.csv",
                    ',',
                    '.',
                    {"", "Time", "U, V", "I"},
                    {{0, 1, 2, 3}, kTime, kVolts, kCurrent}},
        FixtureCase{"pandas_semicolon_comma.csv",
                    ';',
                    ',',
                    {"Time", "U, V", "I"},
                    {kTime, kVolts, kCurrent}},
        // decimal="," with the comma between the fields: the numbers are quoted.
        FixtureCase{
            "pandas_comma_comma.csv", ',', ',', {"Time", "U, V", "I"}, {kTime, kVolts, kCurrent}},
        FixtureCase{"pandas_tab.tsv", '\t', '.', {"Time", "U, V", "I"}, {kTime, kVolts, kCurrent}},
        FixtureCase{"lo_comma_locale_semicolon.csv",
                    ';',
                    ',',
                    {"Zeit", "U; V", "I"},
                    {kTime, kLoVolts, kCurrent}},
        FixtureCase{"lo_comma_locale_comma.csv",
                    ',',
                    ',',
                    {"Zeit", "U; V", "I"},
                    {kTime, kLoVolts, kCurrent}}),
    [](const auto& i) {
      std::string n = i.param.file;
      return n.substr(0, n.find('.'));
    });

}  // namespace
}  // namespace kaldren
