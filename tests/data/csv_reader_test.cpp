// The delimited text reader: quoting, the shape of the records, what it refuses (with
// the line of the file) and what it detects from the first records.
#include "data/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/column_extraction.h"
#include "data/memory_bound.h"
#include "numeric/tarray.h"
#include "support/thrown_message.h"

namespace kaldren {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Fields not set here, such as decimalMark and untitledPrefix, keep their defaults; tests that
// need others set them on the result. A quote of '\0' turns quoting off, so quote characters stay
// in the cells.
CsvSettings with(char delimiter, char quote = '"', bool header = true) {
  CsvSettings s;
  s.delimiter = delimiter;
  s.quote = quote;
  s.headerRow = header;
  return s;
}

// The table's size and every cell, row by row.
void expectTable(const DataTable& t, const Rows& rows) {
  // The sizes are asserted first, so a table of the wrong shape ends the helper before cells are
  // compared. The expected rows include the title row and must not be empty, because rows[0] gives
  // the column count.
  ASSERT_EQ(t.rowCount(), static_cast<int>(rows.size()));
  ASSERT_EQ(t.colCount(), static_cast<int>(rows[0].size()));
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      EXPECT_EQ(t.cell(static_cast<int>(c), static_cast<int>(r)), rows[r][c])
          << "cell (" << c << ", " << r << ")";
}

// The expected rows are what the table holds after reading, including titles the reader makes up
// when headerRow is false.
struct ReadCase {
  const char* name;
  std::string text;
  CsvSettings settings;
  Rows rows;
};

class CsvRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CsvRead, FillsTheTableAsText) {
  DataTable t;
  readCsv(GetParam().text, GetParam().settings, t, "f.csv");
  expectTable(t, GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvRead,
    ::testing::Values(
        ReadCase{"Plain",
                 "Time,U\n0,1.5\n1,2.5\n",
                 with(','),
                 {{"Time", "U"}, {"0", "1.5"}, {"1", "2.5"}}},
        ReadCase{"NoFinalLineEnd", "a,b\r\n1,2", with(','), {{"a", "b"}, {"1", "2"}}},
        // Fields that end anywhere in an eight-byte step of the scan, and past it.
        ReadCase{
            "FieldsOfEveryLength",
            "abcdefg;abcdefgh;abcdefghi\rabcdefghijklmnop;q;abcdefghijklmnopq\r\n",
            with(';'),
            {{"abcdefg", "abcdefgh", "abcdefghi"}, {"abcdefghijklmnop", "q", "abcdefghijklmnopq"}}},
        ReadCase{"CrOnlyLineEnds", "a;b\r1;2\r", with(';'), {{"a", "b"}, {"1", "2"}}},
        ReadCase{"DoubledQuotes",
                 "t\n\"say \"\"hi\"\"\"\n\"\"\"\"\n",
                 with(','),
                 {{"t"}, {"say \"hi\""}, {"\""}}},
        ReadCase{"QuotedDelimiters",
                 "a,b\n\"1,5\",\"x,y,z\"\n",
                 with(','),
                 {{"a", "b"}, {"1,5", "x,y,z"}}},
        ReadCase{"QuotedLineBreaks",
                 "\"two\nlines\",b\r\n\"cr\r\nlf\",2\n",
                 with(','),
                 {{"two\nlines", "b"}, {"cr\r\nlf", "2"}}},
        ReadCase{"EmptyFieldsAndTrailingDelimiter",
                 "a,b,\n,,\n\"\",x,\n",
                 with(','),
                 {{"a", "b", ""}, {"", "", ""}, {"", "x", ""}}},
        ReadCase{"BlanksKept", " a ; b\n 1 ;2 \n", with(';'), {{" a ", " b"}, {" 1 ", "2 "}}},
        // A quote inside an unquoted field is an ordinary character.
        ReadCase{"QuoteInsideField", "a\"b,c\n1,2\n", with(','), {{"a\"b", "c"}, {"1", "2"}}},
        ReadCase{"NoQuoteCharacter",
                 "\"a\",b\n\"1\",2\n",
                 with(',', '\0'),
                 {{"\"a\"", "b"}, {"\"1\"", "2"}}},
        ReadCase{"SingleQuotes", "'a;b';c\n'1';2\n", with(';', '\''), {{"a;b", "c"}, {"1", "2"}}},
        ReadCase{"Tabs", "x\ty\n1\t2\n", with('\t'), {{"x", "y"}, {"1", "2"}}},
        // Empty lines at the end are no rows; inside one column they are empty cells.
        ReadCase{"TrailingEmptyLines", "a,b\n1,2\n\n\r\n\n", with(','), {{"a", "b"}, {"1", "2"}}},
        ReadCase{"EmptyLineInOneColumn", "U\n1\n\n3\n", with(','), {{"U"}, {"1"}, {""}, {"3"}}},
        // Cells too far apart for the table's short offsets.
        ReadCase{"LongCells",
                 "t,u\n" + std::string(70000, 'x') + ",1\n2," + std::string(70000, 'y') + "\n",
                 with(','),
                 {{"t", "u"}, {std::string(70000, 'x'), "1"}, {"2", std::string(70000, 'y')}}},
        ReadCase{"NoHeaderRowGetsTitles",
                 "1;2\n3;4\n",
                 with(';', '"', false),
                 {{"Column 1", "Column 2"}, {"1", "2"}, {"3", "4"}}}),
    [](const auto& i) { return std::string(i.param.name); });

// The column number is appended directly to the prefix, so the prefix must bring its own space.
// The made-up title takes row 0 and moves the 5 to row 1.
TEST(CsvRead, UntitledPrefixIsTheCallers) {
  CsvSettings s = with(',', '"', false);
  s.untitledPrefix = "Столбец ";
  DataTable t;
  readCsv("5\n", s, t);
  expectTable(t, {{"Столбец 1"}, {"5"}});
}

struct RefusedCase {
  const char* name;
  std::string text;
  CsvSettings settings;
  // Only the part after the file name; the test puts the common start of the message in front.
  std::string message;
};

class CsvRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(CsvRefused, NamesTheFaultAndLeavesTheTableEmpty) {
  DataTable t;
  EXPECT_EQ(
      testing::thrownMessage([&] { readCsv(GetParam().text, GetParam().settings, t, "/d/f.csv"); }),
      "Cannot load \"/d/f.csv\": " + GetParam().message);
  EXPECT_EQ(t.storedColumns(), 0);
  EXPECT_EQ(t.colCount(), 1);
  EXPECT_EQ(t.rowCount(), 1);
}

std::string manyRows(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += "1\n";
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvRefused,
    ::testing::Values(
        RefusedCase{"ShortRow", "a,b\n1,2\n3\n", with(','),
                    "line 3 has 1 field where the first row has 2 (a ragged row)"},
        RefusedCase{"LongRow", "a;b\n1;2;3\n", with(';'),
                    "line 2 has 3 fields where the first row has 2 (a ragged row)"},
        RefusedCase{"EmptyLineInsideTwoColumns", "a,b\n\n1,2\n", with(','),
                    "line 2 has 1 field where the first row has 2 (a ragged row)"},
        // Lines are the file's: a quoted line break moves the count on.
        RefusedCase{"RaggedAfterQuotedBreaks", "a,b\n\"x\r\ny\nz\",1\n2\n", with(','),
                    "line 5 has 1 field where the first row has 2 (a ragged row)"},
        RefusedCase{"UnclosedQuote", "a,b\n1,2\n3,\"open\n4,5\n", with(','),
                    "the quote opened on line 3 is not closed"},
        RefusedCase{"TextAfterClosingQuote", "a,b\n\"x\"y,2\n", with(','),
                    "line 2 has text after the closing quote of a field"},
        RefusedCase{"Empty", "", with(','), "it holds no rows"},
        RefusedCase{"OnlyLineEnds", "\r\n\n", with(','), "it holds no rows"},
        RefusedCase{"NulCharacters", std::string("a,b\n1,\0\n", 8), with(','),
                    "it holds NUL characters, so it is no delimited text"},
        RefusedCase{"TooManyRows", manyRows(65537), with(','),
                    "it has 65537 rows, more than the 65536 a table can hold (a title and 65535 "
                    "values)"},
        RefusedCase{"TooManyRowsWithTitles", manyRows(65536), with(',', '"', false),
                    "it has 65537 rows with the title row, more than the 65536 a table can hold "
                    "(a title and 65535 values)"},
        RefusedCase{"TooManyColumns", std::string(65535, ','), with(','),
                    "line 1 has 65536 fields, more than the 65535 columns a table can hold"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(CsvRead, TheLargestTableReads) {
  DataTable rows, cols;
  // A title and 65535 values, as a text column holds them.
  readCsv("T\n" + manyRows(65535), with(','), rows);
  // The count stays at 65535 although the title and the values fill 65536 rows; the last value is
  // in row 65535, as the check below shows.
  EXPECT_EQ(rows.rowCount(), 65535);
  EXPECT_EQ(rows.cell(0, 0), "T");
  EXPECT_EQ(rows.cell(0, 65535), "1");
  // 65534 delimiters separate 65535 fields, the most a table can hold; one more is refused in the
  // cases above.
  readCsv(std::string(65534, ';') + "\n", with(';'), cols);
  EXPECT_EQ(cols.colCount(), 65535);
}

// Room for the cells is guessed from the first record, never past the file's size: a long
// first field over many short lines once asked for gigabytes.
TEST(CsvRead, ALongFirstFieldOverManyLinesTakesNoMoreThanTheFile) {
  // The text has about 331000 bytes, but taking the first record's length for all 65536 lines
  // would ask for some 13 GB.
  const std::string text = std::string(200000, 'a') + "\n" + manyRows(65535);
  DataTable t;
  readCsv(text, with(','), t);
  EXPECT_EQ(t.cell(0, 0).size(), 200000u);
  EXPECT_EQ(t.cell(0, 65535), "1");
}

// Texts of every shape against the readers' memory bound (3.5 times the file and
// 32 MiB): the load's own reckoning of what it holds stays within it, or the text is
// refused before its cells are allocated. The real peak of these shapes is shown by
// bench_load (csv_peak_vs_bound).
std::string repeated(std::string_view piece, size_t times) {
  std::string s;
  s.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) s += piece;
  return s;
}

struct MemoryCase {
  const char* name;
  std::string text;
  bool fits;
};

class CsvMemory : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(CsvMemory, WithinTheBoundOrRefusedBeforeAllocating) {
  const MemoryCase& c = GetParam();
  const size_t bound = MemoryBound::forFile(c.text.size());
  EXPECT_EQ(csvReadingMemory(c.text, with(',')) <= bound, c.fits);
  if (c.text.size() > (size_t{16} << 20)) return;  // the reckoning alone for the largest
  DataTable t;
  t.setCell(0, 0, "kept");
  if (c.fits) {
    DataTable read;
    readCsv(c.text, with(','), read, "f.csv");
    EXPECT_GE(read.rowCount(), 2);
    return;
  }
  EXPECT_EQ(testing::thrownMessage([&] {
              readCsv(c.text, with(','), t, "f.csv");
            }).rfind("Cannot load \"f.csv\": reading it would take ", 0),
            0u);
  EXPECT_EQ(t.cell(0, 0), "kept");
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, CsvMemory,
    ::testing::Values(
        // One byte a cell: the empty fields of a wide export (66 MB), once 2.07 times
        // the bound.
        MemoryCase{"WideEmptyFields", repeated(std::string(65534, ',') + "\n", 1001), true},
        MemoryCase{"WideEmptyFieldsFewRows", repeated(std::string(65534, ',') + "\n", 40), true},
        MemoryCase{"OneCharacterCells", "a,b\n" + repeated("1,2\n", 65534), true},
        MemoryCase{"LongCellsFarApart", "a,b\n" + repeated(std::string(3000, 'x') + ",\n", 3000),
                   true},
        MemoryCase{"QuotedEmptyFields", repeated("\"\",\"\",\"\",\"\"\n", 60000), true},
        // Every cell a line break of its own: each is kept apart from the lines.
        MemoryCase{"LineBreaksInEveryCell", repeated(repeated("\"\n\",", 99) + "\"\n\"\n", 8000),
                   false}),
    [](const auto& i) { return std::string(i.param.name); });

// An empty cell shares the line end before it; the cells around it keep their text.
TEST(CsvRead, EmptyCellsBesideFullOnes) {
  DataTable t;
  readCsv(",a,,\"\",\"b\"\"\"\n,,\"x\ny\",,\n", with(','), t);
  expectTable(t, {{"", "a", "", "", "b\""}, {"", "", "x\ny", "", ""}});
  DataTable untitled;
  readCsv(",\n,1\n", with(',', '"', false), untitled);
  expectTable(untitled, {{"Column 1", "Column 2"}, {"", ""}, {"", "1"}});
}

// Cells stay text; the number test of the columns reads a decimal comma as the user
// wrote it, whatever the separator of the machine.
TEST(CsvRead, DecimalCommaValuesExtractAsNumbers) {
  CsvSettings s = with(';');
  s.decimalMark = ',';
  DataTable t;
  readCsv("Time;U\n0;1,5\n1;-2,25e1\n", s, t);
  // Reading does not turn the comma into a point, although decimalMark is set. The conversion
  // happens in extractColumn, where "-2,25e1" gives -22.5 under both separators.
  EXPECT_EQ(t.cell(1, 1), "1,5");
  for (char decSep : {'.', ','}) {
    TArray values;
    extractColumn(t, 1, decSep, values);
    ASSERT_EQ(values.size(), 2u) << decSep;
    EXPECT_DOUBLE_EQ(values[0], 1.5) << decSep;
    EXPECT_DOUBLE_EQ(values[1], -22.5) << decSep;
  }
}

struct DetectCase {
  const char* name;
  std::string text;
  char delimiter, quote, decimalMark;
  bool header;
  CsvChoice chosen = {};  // what the command line set
};

class CsvDetect : public ::testing::TestWithParam<DetectCase> {};

TEST_P(CsvDetect, SettingsFromTheFirstRecords) {
  const DetectCase& c = GetParam();
  const CsvSettings s = detectCsvSettings(c.text, c.chosen);
  EXPECT_EQ(s.delimiter, c.delimiter);
  EXPECT_EQ(s.quote, c.quote);
  EXPECT_EQ(s.decimalMark, c.decimalMark);
  EXPECT_EQ(s.headerRow, c.header);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvDetect,
    ::testing::Values(
        DetectCase{"CommaPoint", "Time,U\n0,1.5\n1,2.5\n", ',', '"', '.', true},
        // Split at the comma it would be three fields too, but not numbers.
        DetectCase{"SemicolonDecimalComma", "1,5;2,5\n3,5;4,5\n", ';', '"', ',', false},
        DetectCase{"SemicolonHeaderDecimalComma", "Time;U\n0;1,5\n1;2,5\n", ';', '"', ',', true},
        DetectCase{"TabExport", "t\tU, V\n0\t1.5\n", '\t', '"', '.', true},
        DetectCase{"CommaQuotedDecimalComma", "\"\",U\n0,\"1,5\"\n1,\"2,5\"\n", ',', '"', ',',
                   true},
        DetectCase{"QuotedDelimiterInTitle", "\"a;b\",c\n1,2\n", ',', '"', '.', true},
        DetectCase{"SingleQuotes", "'a';'b'\n1;2\n", ';', '\'', '.', true},
        DetectCase{"OneColumn", "U\n1.5\n2\n", ',', '"', '.', true},
        DetectCase{"NumbersOnly", "1\t2\n3\t4\n", '\t', '"', '.', false},
        DetectCase{"RaggedEverywhere", "a;b;c\n1\n", ';', '"', '.', true},
        // The comma of a single column's decimal numbers is no delimiter: split there
        // the records would be ragged, or two columns of whole numbers below one title.
        DetectCase{"OneColumnDecimalComma", "U\n1,5\n2,5\n", ';', '"', ',', true},
        DetectCase{"OneColumnDecimalCommaNoTitle", "1,5\n2,5\n3\n", ';', '"', ',', false},
        DetectCase{"OneColumnDecimalCommaQuotedTitle", "\"U, V\"\n1,5\n-2,25e1\n", ';', '"', ',',
                   true},
        // A comma in a word is a delimiter, which the ragged row then shows.
        DetectCase{"CommaInAWordStaysRagged", "a,b,c\n1,5\n", ',', '"', '.', true},
        // What the command line sets is taken; the rest is detected with it.
        DetectCase{"DecimalCommaChosen", "Time,U\n0,1\n1,2\n", ';', '"', ',', true, {'\0', ','}},
        DetectCase{"DecimalCommaChosenTab", "t\tU\n0,5\t1,5\n", '\t', '"', ',', true, {'\0', ','}},
        DetectCase{"DelimiterChosen", "a;b\n1;2,5\n", ',', '"', '.', true, {',', '\0'}},
        DetectCase{"DelimiterChosenMarkDetected", "a;b\n1;2,5\n", ';', '"', ',', true, {';', '\0'}},
        DetectCase{"BothChosen", "a,b\n1,2\n", ';', '"', '.', true, {';', '.'}},
        DetectCase{"Empty", "", ',', '"', '.', true}),
    [](const auto& i) { return std::string(i.param.name); });

// The count includes the title record. Faults come back in the error field instead of being
// thrown, and complete tells whether the preview reached the end of the text without one.
TEST(CsvPreview, StopsAtItsCountAndReportsFaultsWithinIt) {
  const std::string text = "a,b\n1,2\n3,4\n5\n";
  const CsvPreview two = previewCsv(text, with(','), 2, "f.csv");
  EXPECT_EQ(two.records, (Rows{{"a", "b"}, {"1", "2"}}));
  EXPECT_EQ(two.error, "");
  EXPECT_FALSE(two.complete);

  // A fault just below the shown records is found by reading them all, not here.
  const CsvPreview three = previewCsv(text, with(','), 3, "f.csv");
  EXPECT_EQ(three.records.size(), 3u);
  EXPECT_EQ(three.error, "");
  EXPECT_FALSE(three.complete);

  const CsvPreview all = previewCsv(text, with(','), 20, "f.csv");
  // The three records before the fault are kept, so they can be shown together with the error.
  EXPECT_EQ(all.records.size(), 3u);
  EXPECT_EQ(all.error,
            "Cannot load \"f.csv\": line 4 has 1 field where the first row has 2 (a ragged row)");

  const CsvPreview whole = previewCsv("a,b\n1,2\n", with(','), 20);
  EXPECT_TRUE(whole.complete);
  EXPECT_EQ(whole.error, "");
  EXPECT_EQ(previewCsv("", with(','), 20, "e.csv").error,
            "Cannot load \"e.csv\": it holds no rows");
}

}  // namespace
}  // namespace kaldren
