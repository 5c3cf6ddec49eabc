/*
 * Composes tables into project text, reads the text back and compares the cells. The text has 33
 * header lines (column count, row count, 24 schedule lines, 3 phase lines, 4 pseudo lines), then
 * the cells column by column, title first. No line marks the end of a column: a line that is no
 * number starts the next one, which is why numeric titles, text values and gaps cannot survive the
 * trip. tableOf builds the inputs, reopen reads composed text, and cellsOf brings both tables into
 * one comparable form.
 */
#include "data/project_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/text_lines.h"
#include "support/thrown_message.h"

namespace kaldren {
namespace {

const std::string kBom = "\xEF\xBB\xBF";

std::string crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// A table from columns of cells (row 0 the title; "" an empty cell).
DataTable tableOf(const std::vector<std::vector<std::string>>& cols, int rows = -1) {
  DataTable t;
  // Starts at 1, so a table without columns still gets one row, the title row.
  size_t most = 1;
  for (size_t c = 0; c < cols.size(); ++c) {
    most = std::max(most, cols[c].size());
    for (size_t r = 0; r < cols[c].size(); ++r)
      if (!cols[c][r].empty()) t.setCell(static_cast<int>(c), static_cast<int>(r), cols[c][r]);
  }
  // Set by hand because empty cells are never stored: {"U", "1"}, {""} stores cells in column 0
  // alone, yet must count as 2 columns.
  t.setColCount(static_cast<int>(cols.size()));
  // A negative rows takes the longest column, title included. A smaller number leaves cells stored
  // below RowCount, as the "below RowCount" case needs.
  t.setRowCount(rows >= 0 ? rows : static_cast<int>(most));
  return t;
}

// With empty records, all 31 header lines after the two counts are "-1".
std::vector<std::string> noRecords(const DataTable& t) { return projectHeaderLines(t, {}); }

std::vector<std::vector<std::string>> cellsOf(const DataTable& t) {
  std::vector<std::vector<std::string>> out;
  // Cells as read: a column's trailing empty cells are the same as none.
  for (int c = 0; c < std::max(t.storedColumns(), t.colCount()); ++c) {
    std::vector<std::string> col;
    for (int r = 0; r < t.storedRows(c); ++r) col.emplace_back(t.cell(c, r));
    while (!col.empty() && col.back().empty()) col.pop_back();
    out.push_back(col);
  }
  return out;
}

// Takes the path of a real file: decodeText drops the byte order mark that composeProject writes,
// which would otherwise stand in front of the column count.
DataTable reopen(const std::string& file) {
  DataTable back;
  readProject(decodeText(file), '.', back, "p.ksp");
  return back;
}

TEST(ProjectFile, ComposesHeaderThenCellsColumnByColumn) {
  const DataTable t = tableOf({{"A", "1", "2", "3"}, {"B", "4", "", "6"}, {"C", "7", "8", "9"}});
  std::vector<std::string> expect{"3", "4"};
  // The 33 header lines less the two counts. The row count above is 4, not 3, because the title is
  // row 0. The empty cell of B gives no line at all, so "6" directly follows "4".
  expect.insert(expect.end(), 31, "-1");
  for (const char* cell : {"A", "1", "2", "3", "B", "4", "6", "C", "7", "8", "9"})
    expect.push_back(cell);
  EXPECT_EQ(composeProject(t, noRecords(t)), kBom + crlf(expect));
}

TEST(ProjectFile, HeaderTakesSixScheduleRecordsAndThePortraits) {
  const DataTable t = tableOf({{"A", "1"}});
  ProjectRecords r;
  // Seven records of 4 lines make 28, but the slots h[2] to h[25] hold 24. If the seventh were not
  // dropped, h[26] would be "0" instead of the phase's "300".
  for (int k = 0; k < 7; ++k) {  // a seventh record has no slot
    for (const char* l : {"0", "2", "1", "7"}) r.schedule.push_back(l);
  }
  r.phase = {"300", "1", "4"};
  r.pseudo = {"1", "0", "2", "7"};
  const auto h = projectHeaderLines(t, r);
  ASSERT_EQ(h.size(), 33u);
  EXPECT_EQ(h[0], "1");
  EXPECT_EQ(h[1], "2");
  for (int k = 2; k < 26; ++k) EXPECT_NE(h[k], "-1") << k;
  EXPECT_EQ(std::vector<std::string>(h.begin() + 26, h.end()),
            (std::vector<std::string>{"300", "1", "4", "1", "0", "2", "7"}));

  // The history is copied up to its first empty line.
  ProjectRecords cut;
  cut.schedule = {"0", "1", "0", "7", "", "3", "0", "7"};
  const auto hc = projectHeaderLines(t, cut);
  // Index 4 of the schedule is empty, so h[2] to h[5] take the first four lines and h[6] and h[7]
  // stay "-1"; the "3", "0", "7" after the gap are not picked up.
  EXPECT_EQ(std::vector<std::string>(hc.begin() + 2, hc.begin() + 8),
            (std::vector<std::string>{"0", "1", "0", "7", "-1", "-1"}));
}

// Tables whose cells come back exactly: the whole round trip through the file.
TEST(ProjectFile, RoundTripKeepsTheTable) {
  // Holds 65536 cells with its title, while its case passes 65535 rows, so the last value lies
  // below RowCount. The short column after it shows that the next title is still found.
  std::vector<std::string> tall{"Long"};
  for (int k = 1; k <= 65535; ++k) tall.push_back(std::to_string(k % 97) + ".5");
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> cols;
    int rows;
  };
  // The first line after the header is a title whatever it holds, so "12" is fine there, though a
  // number would not be as a later title. "3,5" counts as a number even with '.' as the decimal
  // sign.
  const Case cases[] = {
      {"plain", {{"U", "1", "2"}, {"I", "3,5", "-4e2"}}, -1},
      // An untitled column stays a column of its own (an empty title line).
      {"untitled middle", {{"U", "1", "2"}, {"", "3", "4"}, {"W", "5"}}, -1},
      {"untitled first", {{"", "1", "2"}, {"I", "3"}}, -1},
      {"untitled last, no values", {{"U", "1"}, {""}}, -1},
      // Cells below RowCount (a .ksdb keeps them) are written too.
      {"below RowCount", {{"U", "1", "2", "3", "4"}, {"I", "5"}}, 2},
      {"65535 values", {tall, {"Next", "1"}}, 65535},
      {"numeric first title", {{"12", "1"}, {"I", "2"}}, -1},
      {"text in a file of Cyrillic", {{"Температура", "1"}, {"Давление", "2"}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DataTable t = tableOf(c.cols, c.rows);
    // The check must find no problem before the real trip below confirms it, so the two cannot
    // drift apart unnoticed.
    EXPECT_EQ(projectRoundTripProblem(t, '.'), std::nullopt);
    const DataTable back = reopen(composeProject(t, noRecords(t)));
    EXPECT_EQ(back.colCount(), t.colCount());
    EXPECT_EQ(back.rowCount(), t.rowCount());
    EXPECT_EQ(cellsOf(back), cellsOf(t));
  }
}

// What the format cannot carry is found, with the first place it happens.
TEST(ProjectFile, RoundTripProblemsNameTheFirstPlace) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> cols;
    const char* says;
  };
  // Rows and columns in the messages count from 1, with the title in row 1. For a gap the place
  // named is the first value that moves, not the empty cell: in "U", "1", "", "3" row 3 is empty
  // and row 4 is reported. In "first of two", column 1 is searched to its end before the title of
  // column 2.
  const Case cases[] = {
      {"numeric title",
       {{"U", "1"}, {"5", "2"}},
       "the title of column 2 (\"5\"), row 1 is a number and will come back as a value of "
       "column 1"},
      {"text value",
       {{"U", "1", "#DIV/0!", "3"}},
       "the cell in column 1 (\"U\"), row 3 (\"#DIV/0!\") is no number and will come back as "
       "the title of a new column"},
      {"date value",
       {{"U", "1"}, {"D", "2020-01-31"}},
       "the cell in column 2 (\"D\"), row 2 (\"2020-01-31\") is no number"},
      {"gap",
       {{"U", "1", "", "3"}},
       "an empty cell above column 1 (\"U\"), row 4 is left out, so the values below it will "
       "come back one row or more higher"},
      {"gap in untitled", {{"", "1", "", "3"}}, "column 1 (untitled), row 4"},
      {"line break",
       {{"U\nV", "1"}},
       "the title of column 1 (\"U\\nV\"), row 1 holds a line break"},
      {"first of two", {{"U", "x"}, {"7", "1"}}, "column 1 (\"U\"), row 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto problem = projectRoundTripProblem(tableOf(c.cols), '.');
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find(c.says), std::string::npos) << *problem;
  }
  // A trailing empty cell moves nothing.
  EXPECT_EQ(projectRoundTripProblem(tableOf({{"U", "1", "2", ""}}, 10), '.'), std::nullopt);
}

TEST(ProjectFile, AnEmptyCellIsLeftOutAndTheValuesMoveUp) {
  const DataTable t = tableOf({{"U", "1", "", "3"}, {"I", "4"}});
  const DataTable back = reopen(composeProject(t, noRecords(t)));
  EXPECT_EQ(cellsOf(back), (std::vector<std::vector<std::string>>{{"U", "1", "3"}, {"I", "4"}}));
}

TEST(ProjectFile, ReadsTheHeaderAndKeepsItsText) {
  // Six lines and 27 of "-1" make the 33. The space in " 5" shows that the number is parsed while
  // the line's own text is kept, so it can be written back unchanged.
  std::vector<std::string> lines{"2", "3", "0", "2", "1", " 5"};
  lines.insert(lines.end(), 27, "-1");
  lines.insert(lines.end(), {"U", "1", "2", "I", "3"});
  DataTable t;
  // An 8-bit file (no mark, not UTF-8) opens too, read as Windows-1251.
  const ProjectHeader h = readProject(decodeText(crlf(lines)), '.', t, "p.ksp");
  EXPECT_EQ(h.value[5], 5);
  EXPECT_EQ(h.text[5], " 5");
  EXPECT_EQ(h.lines(2, 4), (std::vector<std::string>{"0", "2", "1", " 5"}));
  EXPECT_EQ(h.lines(26, 3), (std::vector<std::string>{"-1", "-1", "-1"}));
  EXPECT_EQ(t.colCount(), 2);
  EXPECT_EQ(t.rowCount(), 3);
  EXPECT_EQ(cellsOf(t), (std::vector<std::vector<std::string>>{{"U", "1", "2"}, {"I", "3"}}));
}

TEST(ProjectFile, BrokenHeadersAreRefusedAndTheTableIsUntouched) {
  auto header = [](int line, std::string text, size_t count = 33) {
    std::vector<std::string> ls(count, "-1");
    if (count > 0) ls[0] = "1";
    if (count > 1) ls[1] = "2";
    if (line >= 0) ls[static_cast<size_t>(line)] = std::move(text);
    ls.insert(ls.end(), {"U", "1"});
    return crlf(ls);
  };
  struct Case {
    const char* name;
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"letters", header(7, "abc"), "line 8 of its header: 'abc' is not a valid integer value"},
      {"decimal", header(28, "7.5"), "line 29 of its header: '7.5' is not a valid integer value"},
      {"empty count", header(0, ""), "line 1 of its header: '' is not a valid integer value"},
      {"too many columns", header(0, "65536"), "it states 65536 columns; a table holds 0 to 65535"},
      {"negative rows", header(1, "-2"), "it states -2 rows"},
      {"short", crlf({"1", "2", "-1"}), "it has 3 lines, fewer than the 33 lines"},
      {"empty file", "", "it has 0 lines"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataTable t;
    // A marker: had loading begun before the header was accepted, the title "U" would have
    // replaced it.
    t.setCell(0, 0, "kept");
    const std::string message =
        testing::thrownMessage([&] { readProject(c.text, '.', t, "p.ksp"); });
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    EXPECT_NE(message.find("\"p.ksp\""), std::string::npos) << message;
    EXPECT_EQ(t.cell(0, 0), "kept");
    EXPECT_EQ(t.storedColumns(), 1);
  }
}

}  // namespace
}  // namespace kaldren
