#include "data/column_extraction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/cell_cleanup.h"
#include "data/ksdb_reader.h"
#include "data/test_files.h"
#include "support/thrown_message.h"

namespace kaldren {
namespace {

DataTable column(const std::vector<std::string>& cells) {
  DataTable t;
  for (size_t r = 0; r < cells.size(); ++r) t.setCell(0, static_cast<int>(r), cells[r]);
  t.setRowCount(static_cast<int>(cells.size()));
  return t;
}

// The array starts filled so that old content would show: for a column outside the table the
// result must be empty, not {9, 9, 9}.
TArray extract(const DataTable& t, int col = 0, char decSep = '.') {
  TArray samples{9, 9, 9};  // whatever a previous column left
  extractColumn(t, col, decSep, samples);
  return samples;
}

TEST(CellCleanup, ProbelDelRemovesEverySpaceAndTab) {
  EXPECT_EQ(ProbelDel(" 1 2\t.5 "), "12.5");
  EXPECT_EQ(ProbelDel(" \t "), "");
  EXPECT_EQ(ProbelDel("Time"), "Time");
}

// Both marks become the requested one wherever they stand, and none is dropped as a thousands
// separator. So "1.000,5" turns into "1.000.5", which is not a number.
TEST(CellCleanup, TchkVZptRewritesBothMarks) {
  EXPECT_EQ(TchkVZpt("1.5", ','), "1,5");
  EXPECT_EQ(TchkVZpt("1,5", '.'), "1.5");
  EXPECT_EQ(TchkVZpt("1.000,5", '.'), "1.000.5");
  EXPECT_EQ(TchkVZpt("abc", '.'), "abc");
}

TEST(ColumnExtraction, StopsAtTheFirstEmptyCell) {
  EXPECT_EQ(extract(column({"U", "1", "2", "", "4"})), (TArray{1, 2}));
}

TEST(ColumnExtraction, BlankOnlyCellEndsTheColumn) {
  EXPECT_EQ(extract(column({"U", "1", " \t ", "4"})), (TArray{1}));
}

TEST(ColumnExtraction, EmptyFirstValueGivesNoSamples) {
  EXPECT_TRUE(extract(column({"U", "", "2", "3"})).empty());
  EXPECT_TRUE(extract(column({"U"})).empty());
}

TEST(ColumnExtraction, ColumnsOutsideTheTableAreEmpty) {
  const DataTable t = column({"U", "1"});
  EXPECT_TRUE(extract(t, -1).empty());
  EXPECT_TRUE(extract(t, 1).empty());
  EXPECT_TRUE(extract(t, 100000).empty());
}

TEST(ColumnExtraction, CleansBlanksAndEitherDecimalMark) {
  // Marks without blanks too: a cell that needs no blank removed may still need its
  // mark rewritten.
  const DataTable t = column({"U", " 1 2 . 5 ", "2,5", "-3e2", "0.25", "7"});
  // Either separator must give the same numbers: with '.' the cell "2,5" needs its mark rewritten,
  // with ',' the cell "0.25" does.
  EXPECT_EQ(extract(t, 0, '.'), (TArray{12.5, 2.5, -300, 0.25, 7}));
  EXPECT_EQ(extract(t, 0, ','), (TArray{12.5, 2.5, -300, 0.25, 7}));
}

TEST(ColumnExtraction, TextCellFailsAfterExtendingTheSamples) {
  TArray samples;
  EXPECT_EQ(testing::thrownMessage([&] {
              extractColumn(column({"U", "1", "2", "abc", "4"}), 0, '.', samples);
            }),
            "Column \"U\", row 3: 'abc' is not a valid floating point value");
  EXPECT_EQ(samples, (TArray{1, 2, 0}));
}

// The message shows the cell as the file wrote it, not the text after clean-up.
TEST(ColumnExtraction, MessageQuotesTheCellAsWritten) {
  const struct {
    const char* cell;
    char sep;
    const char* quoted;
  } cases[] = {
      {"1,000.5", '.', "1,000.5"}, {"1,000.5", ',', "1,000.5"},   {" 1.2 .3", ',', " 1.2 .3"},
      {"1\x01", '.', "1\\x01"},    {"\t12a\t", '.', "\\t12a\\t"},
  };
  for (const auto& c : cases) {
    TArray samples;
    EXPECT_EQ(
        testing::thrownMessage([&] {
          extractColumn(column({"U", "1", c.cell}), 0, c.sep, samples);
        }),
        std::string("Column \"U\", row 2: '") + c.quoted + "' is not a valid floating point value");
    EXPECT_EQ(samples, (TArray{1, 0})) << c.quoted;
  }
}

// Where a column ended, when the empty cell that ended it has numbers below it; text
// cells below are no numbers left out.
TEST(ColumnExtraction, TellsWhereItEndedAboveMoreNumbers) {
  const struct {
    const char* name;
    std::vector<std::string> cells;
    size_t count;
    int emptyRow, valuesBelow;
  } cases[] = {
      {"numbers below", {"U", "1", "2", "", "4", "x", " 5 ", ""}, 2, 3, 2},
      {"blank cell", {"U", "1", " \t", "4,5"}, 1, 2, 1},
      {"only text below", {"U", "1", "", "abc", " "}, 1, 2, 0},
      {"empty cells to the end", {"U", "1", "2", "", ""}, 2, 3, 0},
      {"the table's end", {"U", "1", "2"}, 2, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TArray samples;
    const ColumnEnd end = extractColumn(column(c.cells), 0, '.', samples);
    EXPECT_EQ(samples.size(), c.count);
    EXPECT_EQ(end.valuesBelow, c.valuesBelow);
    EXPECT_EQ(end.leavesOut(), c.valuesBelow > 0);
    if (end.leavesOut()) {
      EXPECT_EQ(end.emptyRow, c.emptyRow);
    }
  }
}

// The title as the pickers show it, the row counted from the title's row 0.
TEST(ColumnExtraction, TextCellNamesItsColumnAndRow) {
  std::vector<std::string> cells{
      "Abgastemp. T3 [\xC2\xB0"
      "C]"};
  for (int r = 1; r < 402; ++r) cells.push_back(std::to_string(r) + ",5");
  cells.push_back("NaN");
  TArray samples;
  EXPECT_EQ(testing::thrownMessage([&] { extractColumn(column(cells), 0, ',', samples); }),
            "Column \"Abgastemp. T3 [\xC2\xB0"
            "C]\", row 402: 'NaN' is not a valid floating "
            "point value");
  EXPECT_EQ(samples.size(), 402u);
}

// The second line states 3, yet five values follow the title and all five are extracted: the
// stored cells set the end, not the stated count.
TEST(ColumnExtraction, ReadsValuesKeptBelowTheStatedRowCount) {
  DataTable t;
  readKsdb(testing::linesText({"1", "3", "U", "1", "2", "3", "4", "5"}), '.', t);
  EXPECT_EQ(extract(t), (TArray{1, 2, 3, 4, 5}));
}

// Rows 1 to 65537 are filled, two more than may be read.
TEST(ColumnExtraction, StopsAfterRow65535) {
  DataTable t;
  t.setCell(0, 0, "U");
  for (int r = 1; r < 65538; ++r) t.setCell(0, r, "1");
  EXPECT_EQ(extract(t).size(), 65535u);
}

// A long column is read in stretches on several threads: wherever the column ends or a
// cell fails, the result is that of reading it from the top. Each case sets a few cells
// of 65535 values (row r holds r), which lie in different stretches.
struct LongCase {
  const char* name;
  std::vector<std::pair<int, std::string>> cells;
  size_t count;         // samples left
  int badRow;           // the row whose cell fails; 0 when none does
  int valuesBelow = 0;  // the numbers below the cell that ended the column
};

class LongColumn : public ::testing::TestWithParam<LongCase> {};

TEST_P(LongColumn, EndsAndFailsAsReadFromTheTop) {
  DataTable t;
  t.setCell(0, 0, "U");
  for (int r = 1; r <= 65535; ++r) t.setCell(0, r, std::to_string(r));
  for (const auto& [row, text] : GetParam().cells) t.setCell(0, row, text);
  TArray samples;
  if (GetParam().badRow > 0) {
    const std::string bad(t.cell(0, GetParam().badRow));
    EXPECT_EQ(testing::thrownMessage([&] { extractColumn(t, 0, '.', samples); }),
              "Column \"U\", row " + std::to_string(GetParam().badRow) + ": '" + bad +
                  "' is not a valid floating point value");
  } else {
    const ColumnEnd end = extractColumn(t, 0, '.', samples);
    EXPECT_EQ(end.valuesBelow, GetParam().valuesBelow);
  }
  ASSERT_EQ(samples.size(), GetParam().count);
  for (size_t k = 0; k + 1 < samples.size(); ++k) ASSERT_EQ(samples[k], k + 1.0) << k;
  if (!samples.empty()) {
    EXPECT_EQ(samples.back(), GetParam().badRow > 0 ? 0.0 : static_cast<double>(samples.size()));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stretches, LongColumn,
    ::testing::Values(
        LongCase{"Whole", {}, 65535, 0}, LongCase{"EndsLate", {{60000, ""}}, 59999, 0, 5535},
        LongCase{"EndsAtABlankCellBeforeABadOne", {{40000, "  "}, {50000, "x"}}, 39999, 0, 25534},
        LongCase{"FailsBeforeALaterEnd", {{50000, "x"}, {60000, ""}}, 50000, 50000},
        LongCase{"FirstOfTwoBadCellsFails", {{20000, "y"}, {60000, "x"}}, 20000, 20000},
        LongCase{"FailsInTheLastStretchOnly", {{65535, "1e"}}, 65535, 65535},
        LongCase{"CleansCellsOfEveryStretch",
                 {{3, " 3"}, {33000, "33 000"}, {65000, "65000,0"}},
                 65535,
                 0}),
    [](const auto& i) { return std::string(i.param.name); });

// A logger's column with gaps: an empty cell, "NaN", "NA" and "-" inside it, and missing
// cells at its foot, which end it.
TEST(MissingValues, AColumnWithGapsReadEachWay) {
  const DataTable t = column({"U [V]", "1", "", "3", "NaN", "NA", "6", " - ", "8", "", "nan", ""});
  struct Case {
    MissingValues missing;
    TArray values;
    std::vector<int> rows;
  } cases[] = {
      {MissingValues::End, {1}, {1}},
      {MissingValues::Skip, {1, 3, 6, 8}, {1, 3, 6, 8}},
      {MissingValues::Previous, {1, 1, 3, 3, 3, 6, 6, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
      {MissingValues::Interpolate, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const Case& c : cases) {
    TArray samples{9};
    std::vector<int> rows{42};
    extractColumn(t, 0, '.', samples, c.missing, &rows);
    EXPECT_EQ(samples, c.values) << static_cast<int>(c.missing);
    EXPECT_EQ(rows, c.rows) << static_cast<int>(c.missing);
  }
  // As ever by default: "NaN" is a cell that is no number.
  TArray samples;
  EXPECT_EQ(testing::thrownMessage([&] {
              extractColumn(column({"U", "1", "NaN", "3"}), 0, '.', samples);
            }),
            "Column \"U\", row 2: 'NaN' is not a valid floating point value");
}

TEST(MissingValues, LeadingGapsTakeTheFirstNumberAndTextStillFails) {
  const DataTable t = column({"U", "NA", "-", "4", "6"});
  TArray samples;
  extractColumn(t, 0, '.', samples, MissingValues::Previous);
  EXPECT_EQ(samples, (TArray{4, 4, 4, 6}));
  extractColumn(t, 0, '.', samples, MissingValues::Interpolate);
  EXPECT_EQ(samples, (TArray{4, 4, 4, 6}));
  for (MissingValues m : {MissingValues::Skip, MissingValues::Previous, MissingValues::Interpolate})
    EXPECT_EQ(testing::thrownMessage([&] {
                extractColumn(column({"U", "1", "", "x", "2"}), 0, '.', samples, m);
              }),
              "Column \"U\", row 3: 'x' is not a valid floating point value");
}

TEST(ColumnDecimals, TheMostDecimalsOfTheCells) {
  struct Case {
    std::vector<std::string> cells;
    int decimals;
  } cases[] = {
      {{"U", "1", "2"}, 0},  {{"U", "1.5", "2,25", "NaN", "3"}, 2}, {{"U", "1.5e-3", "2"}, 4},
      {{"U", "1.25E+1"}, 1}, {{"U", "0.001", "", "0.00001"}, 5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(columnDecimals(column(c.cells), 0, static_cast<int>(c.cells.size()) - 1), c.decimals)
        << c.cells[1];
}

}  // namespace
}  // namespace kaldren
