/*
 * Checks how a text database becomes a table: two count lines, then one cell a line, where a line
 * that does not read as a number opens the next column and a number goes below the last cell. Most
 * cases build the text in memory, read it into a fresh table and compare single cells. The stated
 * counts and the stored cells are checked apart, since either may exceed the other. Refused input
 * is judged by its message and by the table staying as it was made. The last cases go through real
 * files, where the encoding has to be found out first.
 */
#include "data/ksdb_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/number_cases.h"
#include "data/test_files.h"
#include "support/thrown_message.h"

namespace kaldren {
namespace {

using testing::linesText;
using namespace std::string_literals;

DataTable read(const std::string& text, char decSep = '.') {
  DataTable t;
  readKsdb(text, decSep, t, "test.ksdb");
  return t;
}

// The caller passes the table in, so that it can also check what a refused read left there. The
// text is empty when nothing was thrown.
std::string errorOf(const std::string& text, DataTable& t, char decSep = '.') {
  return testing::thrownMessage([&] { readKsdb(text, decSep, t, "test.ksdb"); });
}

// A table that stores nothing still counts one column and one row, so only the stored columns tell
// it from a table stated as 1 by 1.
void expectEmpty(const DataTable& t) {
  EXPECT_EQ(t.colCount(), 1);
  EXPECT_EQ(t.rowCount(), 1);
  EXPECT_EQ(t.storedColumns(), 0);
}

TEST(KsdbReader, ColumnsFollowTheirTitles) {
  const DataTable t =
      read(linesText({"3", "4", "Time", "0", "1", "2", "U", "5", "6", "7", "I", "8", "9", "10"}));
  EXPECT_EQ(t.colCount(), 3);
  EXPECT_EQ(t.rowCount(), 4);
  const std::vector<std::vector<std::string>> expected = {
      {"Time", "0", "1", "2"}, {"U", "5", "6", "7"}, {"I", "8", "9", "10"}};
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_EQ(t.cell(c, r), expected[c][r]) << c << "," << r;
  EXPECT_EQ(t.storedColumns(), 3);
}

// The first cell line has no column to go into, so it is the title whatever it holds: "1" opens
// column 0, "2" is its first value, and "B" opens column 1.
TEST(KsdbReader, FirstCellLineLandsInTheTitleRowEvenIfNumeric) {
  const DataTable t = read(linesText({"2", "3", "1", "2", "B", "5"}));
  EXPECT_EQ(t.cell(0, 0), "1");
  EXPECT_EQ(t.cell(0, 1), "2");
  EXPECT_EQ(t.cell(1, 0), "B");
  EXPECT_EQ(t.cell(1, 1), "5");
}

// A file reads as the same table whichever separator the reading machine's locale
// has: a value with either mark stays a value, and so does a title written as a number
// with either mark, as a year does.
TEST(KsdbReader, EitherDecimalMarkIsAValueInEveryLocale) {
  const std::string text = linesText({"2", "4", "U", "2,5", "1.5", "7", "0,5", "0.25", "I", "1"});
  for (char sep : {'.', ','}) {
    SCOPED_TRACE(std::string("separator ") + sep);
    const DataTable t = read(text, sep);
    EXPECT_EQ(t.storedColumns(), 2);
    // The title and five values, though the text states four rows.
    EXPECT_EQ(t.storedRows(0), 6);
    const char* first[] = {"U", "2,5", "1.5", "7", "0,5", "0.25"};
    for (int r = 0; r < 6; ++r) EXPECT_EQ(t.cell(0, r), first[r]) << r;
    EXPECT_EQ(t.cell(1, 0), "I");
    EXPECT_EQ(t.cell(1, 1), "1");
  }
}

TEST(KsdbReader, TwoMarksMakeATitle) {
  for (char sep : {'.', ','}) {
    // With both marks a line is no number under either separator, so "1,000.5" opens column 1, "2"
    // falls below it, and "1.000,5" opens column 2.
    const DataTable t = read(linesText({"3", "1", "U", "1", "1,000.5", "2", "1.000,5"}), sep);
    EXPECT_EQ(t.cell(1, 0), "1,000.5") << sep;
    EXPECT_EQ(t.cell(1, 1), "2") << sep;
    EXPECT_EQ(t.cell(2, 0), "1.000,5") << sep;
  }
}

TEST(KsdbReader, CellsBeyondTheStatedRowCountAreKept) {
  const DataTable t = read(linesText({"1", "3", "U", "1", "2", "3", "4", "5"}));
  // The row count stays as stated, while the title and five values fill rows 0 to 5.
  EXPECT_EQ(t.rowCount(), 3);
  EXPECT_EQ(t.storedRows(0), 6);
  EXPECT_EQ(t.cell(0, 5), "5");
}

TEST(KsdbReader, CellsBeyondTheStatedColumnCountAreKept) {
  const DataTable t = read(linesText({"1", "2", "A", "1", "B", "2"}));
  EXPECT_EQ(t.colCount(), 1);
  EXPECT_EQ(t.cell(1, 0), "B");
}

TEST(KsdbReader, EmptyLineStartsAColumnWithEmptyTitle) {
  // An empty line is no number, so it is neither skipped nor stored as a blank value: it opens
  // column 1, and "2" lands below it.
  const DataTable t = read(linesText({"2", "2", "A", "1", "", "2"}));
  EXPECT_EQ(t.cell(1, 0), "");
  EXPECT_EQ(t.cell(1, 1), "2");
  EXPECT_EQ(t.storedColumns(), 2);
}

TEST(KsdbReader, TitleThatIsANumberIsAValue) {
  const DataTable t = read(linesText({"1", "4", "Year", "2019", "2020", "2021"}));
  EXPECT_EQ(t.storedColumns(), 1);
  EXPECT_EQ(t.cell(0, 3), "2021");
}

TEST(KsdbReader, CellsKeepTheirTextAsRead) {
  // Spaces around a number do not make it a title, and the cell keeps them: the number test only
  // sorts the line and does not rewrite it.
  const DataTable t = read(linesText({"1", "3", " Time ", "  1.50 ", "-2e3"}));
  EXPECT_EQ(t.cell(0, 0), " Time ");
  EXPECT_EQ(t.cell(0, 1), "  1.50 ");
  EXPECT_EQ(t.cell(0, 2), "-2e3");
}

TEST(KsdbReader, NulMakesALineATitle) {
  // The s suffix keeps the text whole past the NUL; as a plain C string it would end there.
  const DataTable t = read("1\n3\nT\n1\n2\0\n3\n"s);
  EXPECT_EQ(t.cell(0, 1), "1");
  EXPECT_EQ(t.cell(1, 0), "2\0"s);
  EXPECT_EQ(t.cell(1, 1), "3");
}

TEST(KsdbReader, LineEndingsDoNotMatter) {
  for (const char* end : {"\n", "\r\n", "\r"}) {
    std::string text;
    for (const char* l : {"2", "2", "A", "1", "B", "2"}) text += std::string(l) + end;
    const DataTable t = read(text);
    EXPECT_EQ(t.cell(1, 0), "B") << "line end of " << std::string(end).size() << " bytes";
    EXPECT_EQ(t.cell(1, 1), "2");
  }
}

TEST(KsdbReader, TwoLinesGiveAnEmptyTableOfTheStatedSize) {
  // The second count needs no line break after it.
  const DataTable t = read("4\n7");
  EXPECT_EQ(t.colCount(), 4);
  EXPECT_EQ(t.rowCount(), 7);
  EXPECT_EQ(t.storedColumns(), 0);
}

TEST(KsdbReader, StatedRowsFarAboveTheCellsAreHarmless) {
  // Two cells in each of 65535 columns, with 65535 rows stated: a full grid would be over four
  // billion cells, so storage has to follow the cells present and not the stated size.
  std::string text = "65535\n65535\n";
  for (int c = 0; c < 65535; ++c) {
    text += 'T';
    text += std::to_string(c);
    text += "\n1\n";
  }
  const DataTable t = read(text);
  EXPECT_EQ(t.storedColumns(), 65535);
  EXPECT_EQ(t.storedRows(65534), 2);
  EXPECT_EQ(t.cell(65534, 0), "T65534");
}

TEST(KsdbReader, TableNotEmptiedIsOverwrittenLikeSetCell) {
  DataTable t;
  t.setCell(0, 0, "old title");
  t.setCell(0, 5, "old value");
  // Reading does not clear the table first: rows 0 and 1 are overwritten, and row 5 keeps what it
  // had.
  readKsdb(linesText({"1", "2", "U", "1"}), '.', t);
  EXPECT_EQ(t.cell(0, 0), "U");
  EXPECT_EQ(t.cell(0, 1), "1");
  EXPECT_EQ(t.cell(0, 5), "old value");
}

TEST(KsdbReader, CountsBelowOneGiveOne) {
  // Both lines are valid integers, so they are raised to 1 and not refused.
  const DataTable t = read(linesText({"0", "-5", "A"}));
  EXPECT_EQ(t.colCount(), 1);
  EXPECT_EQ(t.rowCount(), 1);
  EXPECT_EQ(t.cell(0, 0), "A");
}

TEST(KsdbReader, NumberTestMatchesTheGrammar) {
  for (const auto& c : testing::numberCases()) {
    for (char sep : {'.', ','}) {
      DataTable t;
      // "T" takes the title row, so the tested text is the second cell line, the first one the
      // number test decides: a value lands at row 1 of column 0, a title at row 0 of column 1.
      readKsdb("1\n1\nT\n" + c.text + "\n", sep, t);
      if (c.numeric)
        EXPECT_EQ(t.cell(0, 1), c.text) << "should be a value with '" << sep << "'";
      else
        EXPECT_EQ(t.cell(1, 0), c.text) << "should be a title with '" << sep << "'";
    }
  }
}

TEST(KsdbReader, CountLinesThatAreNotIntegers) {
  struct Case {
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {linesText({"abc", "4", "T"}), "'abc' is not a valid integer value"},
      {linesText({"3", "4.5", "T"}), "'4.5' is not a valid integer value"},
      {linesText({"", "4"}), "'' is not a valid integer value"},
      {linesText({"3", "99999999999"}), "'99999999999' is not a valid integer value"},
      {linesText({"Time", "0", "1"}), "'Time' is not a valid integer value"},
  };
  for (const auto& c : cases) {
    DataTable t;
    EXPECT_EQ(errorOf(c.text, t), c.message);
    // A good first count must not reach the table when the second is bad: after "3" and "4.5" the
    // column count is still 1.
    expectEmpty(t);
  }
}

TEST(KsdbReader, FewerThanTwoLines) {
  // A line break at the end does not begin a second line, so "5\n" is one line only.
  for (const std::string text : {"", "5", "5\n", "5\r\n"}) {
    DataTable t;
    EXPECT_EQ(errorOf(text, t),
              "\"test.ksdb\" is not a valid text database: it has fewer than two lines");
    expectEmpty(t);
  }
  DataTable unnamed;
  EXPECT_EQ(testing::thrownMessage([&] { readKsdb("", '.', unnamed); }),
            "The text is not a valid text database: it has fewer than two lines");
}

TEST(KsdbReader, StatedCountsAboveTheLimitAreRefused) {
  struct Case {
    std::string text;
    const char* message;
  };
  // 65536 is the first count refused. 2147483647 still fits a 32-bit integer, so it meets this
  // limit and not the integer message that 99999999999 gets.
  const Case cases[] = {
      {linesText({"65536", "1", "A"}),
       "Cannot load \"test.ksdb\": it states 65536 columns, more than the 65535 a table can hold"},
      {linesText({"1", "70000", "A"}),
       "Cannot load \"test.ksdb\": it states 70000 rows, more than the 65535 a table can hold"},
      {linesText({"2147483647", "1"}),
       "Cannot load \"test.ksdb\": it states 2147483647 columns, more than the 65535 a table "
       "can hold"},
  };
  for (const auto& c : cases) {
    DataTable t;
    EXPECT_EQ(errorOf(c.text, t), c.message);
    expectEmpty(t);
  }
  // The limit itself is accepted.
  const DataTable full = read(linesText({"65535", "65535"}));
  EXPECT_EQ(full.colCount(), 65535);
  EXPECT_EQ(full.rowCount(), 65535);
}

// A column keeps its title and 65535 values (row indices up to 65535); one more value
// would need a row index past what a 16-bit count can address.
TEST(KsdbReader, CellIndicesPastTheLimitAreRefused) {
  std::string full = "1\n65535\nT\n";
  for (int i = 0; i < 65535; ++i) full += "1\n";
  const DataTable t = read(full);
  EXPECT_EQ(t.storedRows(0), 65536);

  DataTable refused;
  const std::string message = errorOf(full + "1\n", refused);
  EXPECT_NE(message.find("65536"), std::string::npos) << message;
  EXPECT_NE(message.find("65535"), std::string::npos) << message;
  // The refusal comes only at the last of 65537 cell lines, yet none of the cells before it may
  // stay in the table.
  expectEmpty(refused);

  std::string columns = "65535\n1\n";
  // Each "T" opens a column of its own. Cells may go past the stated 65535 columns, so column
  // indices 0 to 65535 all fit, and one more title is refused.
  for (int i = 0; i < 65536; ++i) columns += "T\n";
  const DataTable wide = read(columns);
  EXPECT_EQ(wide.storedColumns(), 65536);

  DataTable tooWide;
  const std::string wideMessage = errorOf(columns + "T\n", tooWide);
  EXPECT_NE(wideMessage.find("more than 65536 columns"), std::string::npos) << wideMessage;
  expectEmpty(tooWide);
}

// Encodes with a byte order mark, splitting each unit by shifts so that the result does not depend
// on the machine's own byte order: U+0412 gives 04 12 in big endian and 12 04 in little endian.
std::string utf16(std::u16string_view text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t u : text) {
    const char hi = static_cast<char>(u >> 8);
    const char lo = static_cast<char>(u & 0xFF);
    bytes += bigEndian ? hi : lo;
    bytes += bigEndian ? lo : hi;
  }
  return bytes;
}

TEST(KsdbReader, EveryEncodingGivesTheSameTable) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The Windows-1251 bytes carry no mark and are not valid UTF-8, as C2 cannot be followed by F0,
  // so only the content tells the encoding. Every case must give the title in UTF-8.
  const Case cases[] = {
      {"UTF-8", "2\r\n2\r\nВремя\r\n0.5\r\nU\r\n1\r\n"},
      {"UTF-8 with mark",
       "\xEF\xBB\xBF"
       "2\r\n2\r\nВремя\r\n0.5\r\nU\r\n1\r\n"},
      {"UTF-16 LE", utf16(u"2\r\n2\r\nВремя\r\n0.5\r\nU\r\n1\r\n", false)},
      {"UTF-16 BE", utf16(u"2\r\n2\r\nВремя\r\n0.5\r\nU\r\n1\r\n", true)},
      {"Windows-1251", "2\r\n2\r\n\xC2\xF0\xE5\xEC\xFF\r\n0.5\r\nU\r\n1\r\n"},
  };
  testing::TempDir dir;
  for (const auto& c : cases) {
    DataTable t;
    readKsdbFile(dir.write("e.ksdb", c.bytes), '.', t);
    EXPECT_EQ(t.cell(0, 0), "Время") << c.what;
    EXPECT_EQ(t.cell(0, 1), "0.5") << c.what;
    EXPECT_EQ(t.cell(1, 0), "U") << c.what;
    EXPECT_EQ(t.cell(1, 1), "1") << c.what;
  }
}

TEST(KsdbReader, ReadsAFileAndNamesItInErrors) {
  testing::TempDir dir;
  DataTable t;
  // The mark is a literal of its own because a hex escape takes in every hex digit after it, and
  // would swallow the count "1".
  readKsdbFile(dir.write("a.ksdb",
                         "\xEF\xBB\xBF"
                         "1\r\n2\r\nU\r\n1.5\r\n"),
               '.', t);
  EXPECT_EQ(t.cell(0, 0), "U");
  EXPECT_EQ(t.cell(0, 1), "1.5");

  const std::string one = dir.write("one.ksdb", "5\n");
  DataTable failed;
  EXPECT_EQ(testing::thrownMessage([&] { readKsdbFile(one, '.', failed); }),
            "\"" + one + "\" is not a valid text database: it has fewer than two lines");
}

}  // namespace
}  // namespace kaldren
