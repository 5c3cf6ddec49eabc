// The long delimited-text reader on files made here: values as strtod reads them, every
// thread count alike, its refusals with their lines, cancel and progress, row times.
#include "data/long_csv_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "data/column_extraction.h"
#include "data/csv_reader.h"
#include "data/data_table.h"
#include "support/thrown_message.h"
#include "test_files.h"

namespace kaldren {
namespace {

using testing::TempDir;
using testing::thrownMessage;

// The count is above 65535, so csvIsLong has to say yes to the fixture, and it takes in row 77777,
// which makeFixture writes with a precision of its own.
constexpr size_t kRows = 90000;

// A file of kRows rows in three columns written in many ways, and the values strtod
// gives its cells (NaN for the missing ones).
struct Fixture {
  // The bytes of the file as written to disk, byte order mark included; the test compares their
  // count with the size the table reports.
  std::string text;
  std::vector<std::vector<double>> values{3};
  std::vector<int> decimals = std::vector<int>(3, 0);  // as columnDecimals counts them
};

// Each row is first printed into cell[], and its expected values are taken from that print. Three
// rows in every thousand are then written in another form, which has to correct values and
// decimals wherever it changes what the file holds.
Fixture makeFixture() {
  Fixture f;
  // The byte order mark is a literal of its own because a hex escape runs on over hex digits:
  // joined to the header, \xBF would swallow the title "a". The second title holds a doubled
  // quote, which the reader must fold into one.
  f.text =
      "\xEF\xBB\xBF"
      "a,\"b \"\"x\"\"\",c\r\n";
  // A fixed seed repeats the same cells on each run, so a failure at some row can be reproduced.
  std::mt19937_64 rng(23);
  std::uniform_real_distribution<double> u(-1000, 1000);
  char cell[3][64];
  for (size_t r = 0; r < kRows; ++r) {
    const double v = u(rng);
    // Row 77777 alone gets five decimals instead of three. 77777 % 1000 is 777, so it passes
    // through the default case and is written plainly.
    std::snprintf(cell[0], sizeof cell[0], r == 77777 ? "%.5f" : "%.3f", v);
    std::snprintf(cell[1], sizeof cell[1], "%lld", static_cast<long long>(v * 1e6));
    std::snprintf(cell[2], sizeof cell[2], "%.2e", v * 1e-3);
    // The expected value comes from the printed cell and not from v, since printing rounds: the
    // file holds only the digits that snprintf left.
    for (size_t c = 0; c < 3; ++c) f.values[c].push_back(std::strtod(cell[c], nullptr));
    std::string line = std::string(cell[0]) + "," + cell[1] + "," + cell[2];
    // With 90000 rows, each of the three special forms occurs 90 times, spread over the whole
    // file, so parts read by different threads can meet them.
    switch (r % 1000) {
      case 11:  // quoted, blanks around
        line = "\"";
        // Gives a line such as "12.345", 12345678 ,1.23e-02 with the first cell in quotes. The
        // values stay those already pushed, since neither quotes nor blanks may change them.
        line.append(cell[0]).append("\", ").append(cell[1]).append(" ,").append(cell[2]);
        break;
      case 12:  // missing cells of every kind
        line = ",NaN,";
        // Rows 12, 2012, 4012 end in NA, rows 1012, 3012 in a dash. Together with the empty first
        // cell and the NaN text, four spellings of a missing value are covered.
        line += r % 2000 == 12 ? "NA" : "-";
        for (auto& col : f.values) col.back() = NAN;
        break;
      case 13:  // many digits, beyond the short path
        // The first cell has 34 decimals, and 1e-320 is below the smallest normal double, so it
        // tests gradual underflow. Column 1 keeps its printed cell, and only the values of columns
        // 0 and 2 are replaced.
        line = "0.1000000000000000055511151231257827,";
        line.append(cell[1]).append(",1e-320");
        f.values[0].back() = std::strtod("0.1000000000000000055511151231257827", nullptr);
        f.values[2].back() = std::strtod("1e-320", nullptr);
        break;
      default:
        break;
    }
    // Missing cells count no decimals. In the rows of case 13, cell[0] and cell[2] are not what
    // the file holds, so an empty text stands in for them; column 0 gets its count after the loop.
    if (r % 1000 != 12) {
      for (size_t c = 0; c < 3; ++c)
        f.decimals[c] =
            std::max(f.decimals[c], cellDecimals(r % 1000 == 13 && c != 1 ? "" : cell[c]));
    }
    // Even rows end in CR LF and odd ones in LF, so the reader cannot settle on one line end for
    // the whole file.
    f.text += line + (r % 2 ? "\n" : "\r\n");
  }
  // The cell has 34 decimals, yet the count expected for it is 17. This replaces the maximum
  // gathered in the loop.
  f.decimals[0] = 17;  // the cell of many digits
  f.text += "\n\n";    // line ends at the very end hold no record
  return f;
}

// NaN never equals itself, so missing cells need a branch of their own. Other values are compared
// without tolerance, because the reader must round exactly as strtod does.
void expectSame(double want, double got, size_t row) {
  if (std::isnan(want)) {
    EXPECT_TRUE(std::isnan(got)) << row;
  } else {
    EXPECT_EQ(want, got) << row;
  }
}

TEST(LongCsvReader, ReadsEveryCellAsStrtodOnAnyNumberOfThreads) {
  TempDir dir;
  const Fixture f = makeFixture();
  const std::string path = dir.write("long.csv", f.text);
  EXPECT_TRUE(csvIsLong(path));
  const CsvSettings s = detectLongCsvSettings(path);
  EXPECT_EQ(s.delimiter, ',');
  EXPECT_TRUE(s.headerRow);
  // The same file and settings are read again for each thread count, and the checks are the same,
  // so neither values nor decimals may depend on how the rows are shared out.
  for (unsigned threads : {1u, 3u, 7u}) {
    LongReadControl control;
    control.threads = threads;
    const LongTable t = readLongCsv(path, s, {}, control);
    ASSERT_EQ(t.rows(), kRows);
    ASSERT_EQ(t.columns(), 3);
    // The header text keeps the quotes as written but neither the byte order mark nor the line
    // end, while the titles below are unquoted.
    EXPECT_EQ(t.headerText(), "a,\"b \"\"x\"\"\",c");
    EXPECT_EQ(t.column(0).title, "a");
    EXPECT_EQ(t.column(1).title, "b \"x\"");
    for (int c = 0; c < 3; ++c) EXPECT_EQ(t.column(c).decimals, f.decimals[c]) << c;
    EXPECT_EQ(t.source().path, path);
    // The size is that of the whole file, with the mark and the blank line ends that yield no row.
    EXPECT_EQ(t.source().bytes, f.text.size());
    EXPECT_GT(t.source().modifiedNs, 0);
    EXPECT_FALSE(t.times());
    for (int c = 0; c < 3; ++c) {
      const std::vector<double>& got = *t.column(c).values;
      for (size_t r = 0; r < kRows; ++r) expectSame(f.values[c][r], got[r], r);
    }
  }
}

TEST(LongCsvReader, ReadsDecimalCommasAndNoHeaderRow) {
  TempDir dir;
  std::string text;
  // Row 12 reads "12,25;-12": the comma must be taken as the decimal mark and the semicolon as the
  // delimiter. The first row is already numbers, so no header may be found and the titles are made
  // up.
  for (int r = 0; r < 70000; ++r) text += std::to_string(r) + ",25;-" + std::to_string(r) + "\n";
  const std::string path = dir.write("comma.csv", text);
  const CsvSettings s = detectLongCsvSettings(path);
  EXPECT_EQ(s.delimiter, ';');
  EXPECT_EQ(s.decimalMark, ',');
  EXPECT_FALSE(s.headerRow);
  const LongTable t = readLongCsv(path, s);
  ASSERT_EQ(t.rows(), 70000u);
  EXPECT_EQ(t.column(0).title, "Column 1");
  EXPECT_EQ(t.column(1).title, "Column 2");
  EXPECT_EQ(t.headerText(), "");
  EXPECT_EQ((*t.column(0).values)[69999], 69999.25);
  EXPECT_EQ((*t.column(1).values)[12], -12.0);
  EXPECT_EQ(t.column(0).decimals, 2);
}

// A file of `rows` lines "k,k" below a header, with `line` (1 the header) replaced.
std::string numberedLines(size_t rows, size_t line, const std::string& replaced) {
  std::string text = "t,v\n";
  if (line == 1) text = replaced + "\n";
  for (size_t r = 0; r < rows; ++r)
    text += (r + 2 == line ? replaced : std::to_string(r) + "," + std::to_string(r)) + "\n";
  return text;
}

TEST(LongCsvReader, RefusesWithTheLineOfTheFault) {
  struct Case {
    size_t line;
    std::string text, message;
  } cases[] = {
      {81234, "5,x7", "column \"v\", line 81234: 'x7' is not a valid floating point value"},
      {70001, "5,6,7", "line 70001 has 3 fields where the first row has 2 (a ragged row)"},
      {66000, "5,\"6", "the quote opened on line 66000 is not closed on it"},
      {90000, "5,\"6\"7", "line 90000 has text after the closing quote of a field"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const std::string path = dir.write("bad.csv", numberedLines(100000, c.line, c.text));
    // A fault further down too: the first one is named.
    std::string text = numberedLines(100000, c.line, c.text);
    text += "1,oops\n";
    dir.write("bad.csv", text);
    for (unsigned threads : {1u, 4u}) {
      LongReadControl control;
      control.threads = threads;
      const std::string m = thrownMessage([&] { readLongCsv(path, CsvSettings{}, {}, control); });
      EXPECT_NE(m.find("Cannot load \"" + path + "\": " + c.message), std::string::npos) << m;
    }
  }
}

TEST(LongCsvReader, RefusesUtf16AndEmptyFiles) {
  TempDir dir;
  // The length of 10 is given because the text holds NULs; without it the string would end after
  // the "a". The mark is a separate literal so that its hex escape does not take in that letter.
  const std::string utf16 = dir.write("u16.csv", std::string("\xFF\xFE"
                                                             "a\0,\0b\0\n\0",
                                                             10));
  EXPECT_NE(thrownMessage([&] { readLongCsv(utf16, CsvSettings{}); }).find("UTF-16"),
            std::string::npos);
  EXPECT_FALSE(csvIsLong(utf16));
  const std::string empty = dir.write("empty.csv", "\n\n");
  EXPECT_NE(thrownMessage([&] { readLongCsv(empty, CsvSettings{}); }).find("it holds no rows"),
            std::string::npos);
  EXPECT_NE(thrownMessage([&] {
              readLongCsv(dir.file("none.csv"), CsvSettings{});
            }).find("Cannot open file"),
            std::string::npos);
}

TEST(LongCsvReader, ATextTableHoldsATitleAnd65535Values) {
  TempDir dir;
  struct Case {
    size_t rows;
    // The second and third cases differ by a row, but the first and last have 65536 lines each:
    // only the one without a header is long, as its made-up title needs a place too.
    bool header, isLong;
  } cases[] = {
      {65535, true, false}, {65536, true, true}, {65535, false, false}, {65536, false, true}};
  for (const Case& c : cases) {
    std::string text = c.header ? "x,y\n" : "";
    for (size_t r = 0; r < c.rows; ++r) text += "1,2\n";
    const std::string path = dir.write("edge.csv", text);
    EXPECT_EQ(csvIsLong(path), c.isLong) << c.rows << c.header;
    DataTable table;
    // The short reader must refuse exactly the files that csvIsLong calls long, while the long
    // reader takes both kinds.
    const std::string shortMessage = thrownMessage([&] { readCsvFile(path, table); });
    EXPECT_EQ(shortMessage.empty(), !c.isLong) << shortMessage;
    EXPECT_EQ(readLongCsv(path, detectLongCsvSettings(path)).rows(), c.rows);
  }
}

TEST(LongCsvReader, ReportsProgressAndCancels) {
  TempDir dir;
  const std::string path = dir.write("p.csv", numberedLines(300000, 0, ""));
  std::vector<std::pair<uint64_t, uint64_t>> calls;
  LongReadControl control;
  // The callback appends to a plain vector without a lock, so it relies on progress calls not
  // overlapping.
  control.progress = [&](uint64_t done, uint64_t total) { calls.emplace_back(done, total); };
  readLongCsv(path, CsvSettings{}, {}, control);
  ASSERT_GE(calls.size(), 2u);
  for (size_t i = 1; i < calls.size(); ++i) EXPECT_GE(calls[i].first, calls[i - 1].first);
  EXPECT_EQ(calls.back().first, calls.back().second);

  std::atomic<bool> cancel{false};
  control.cancel = &cancel;
  // The flag is raised from inside the read, so the reader has to look at it again after reporting
  // progress. It is held by pointer and must outlive the call.
  control.progress = [&](uint64_t, uint64_t) { cancel = true; };
  EXPECT_THROW(readLongCsv(path, CsvSettings{}, {}, control), LongReadCancelled);
}

TEST(LongCsvReader, ReadsTimeColumnsIntoRowTimes) {
  TempDir dir;
  std::string numbers = "t,v\n", dates = "d;h;v\n";
  for (int r = 0; r < 70000; ++r) {
    numbers += std::to_string(10 + r * 0.5) + "," + std::to_string(r) + "\n";
    // Row 69999 becomes 19:26:39,5. All rows stay below 86400 seconds, so one date serves the
    // whole file.
    const int s = r % 60, m = r / 60 % 60, h = r / 3600;
    char line[64];
    std::snprintf(line, sizeof line, "01.01.2027;%02d:%02d:%02d,5;%d\n", h, m, s, r);
    dates += line;
  }
  TableTiming timing;
  timing.base.kind = TimeKind::Column;
  timing.base.column = 0;
  const LongTable t = readLongCsv(dir.write("n.csv", numbers), CsvSettings{}, timing);
  ASSERT_TRUE(t.times());
  ASSERT_EQ(t.times()->size(), 70000u);
  EXPECT_EQ((*t.times())[0], 0);
  // Times count from the first row, 10, so the last is 34999.5, while the column itself keeps its
  // values as written.
  EXPECT_EQ((*t.times())[69999], 69999 * 0.5);
  EXPECT_EQ((*t.column(0).values)[1], 10.5);

  // The column index stays 0 and now names the date column. The semicolon delimiter keeps the
  // comma of "39,5" inside its cell.
  timing.base.kind = TimeKind::DateAndTime;
  timing.base.timeColumn = 1;
  timing.base.zone = "UTC";
  CsvSettings semi;
  semi.delimiter = ';';
  const LongTable d = readLongCsv(dir.write("d.csv", dates), semi, timing);
  ASSERT_TRUE(d.times());
  EXPECT_EQ((*d.times())[69999], 69999);
  EXPECT_TRUE(d.clock().dates);
  // This is midnight UTC of 1 January 2027 in Unix seconds plus the half second of the first row.
  // The dates are no numbers, so their column reads as NaN.
  EXPECT_EQ(d.clock().epoch, 1798761600.5);
  EXPECT_TRUE(std::isnan((*d.column(0).values)[5]));
  EXPECT_EQ((*d.column(2).values)[5], 5);

  // A time before the one above it, far down.
  std::string back = numbers;
  back.replace(back.find("\n34999.500000,"), 14, "\n1.000000,");
  timing.base.kind = TimeKind::Column;
  const std::string m =
      thrownMessage([&] { readLongCsv(dir.write("b.csv", back), CsvSettings{}, timing); });
  EXPECT_NE(m.find("column \"t\", row 69980 (line 69981): '1.000000' is before the time above it"),
            std::string::npos)
      << m;
}

}  // namespace
}  // namespace kaldren
