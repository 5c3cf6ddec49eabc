#include "data/data_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "data/csv_reader.h"
#include "data/ksdb_reader.h"
#include "data/test_files.h"
#include "data/text_lines.h"
#include "data/txt_reader.h"

namespace kaldren {
namespace {

using namespace std::string_literals;
using testing::linesText;

// Every cell of a loaded table runs exactly to its line's end, wherever the end falls
// in the eight-byte words the end is searched in, whatever the end is, and for a last
// line that has none.
TEST(DataTableCells, EndAtTheirLineEnd) {
  for (const char* end : {"\n", "\r", "\r\n"}) {
    for (size_t length = 0; length <= 19; ++length) {
      std::vector<std::string> lines;
      std::string text;
      // Lines of every length up to `length`, each shifted against the words.
      for (size_t k = 0; k <= length; ++k) {
        std::string line(k, 'x');
        for (size_t i = 0; i < k; ++i) line[i] = static_cast<char>('a' + (i + length) % 26);
        lines.push_back(line);
        text += line;
        text += end;
      }
      lines.push_back(std::string(length, 'z'));  // the last, with no line end
      text += lines.back();
      if (lines.back().empty()) lines.pop_back();
      DataTable t;
      readTxt(text, t);
      ASSERT_EQ(t.storedRows(0), static_cast<int>(lines.size()));
      for (size_t r = 0; r < lines.size(); ++r)
        ASSERT_EQ(t.cell(0, static_cast<int>(r)), lines[r]) << "row " << r << ", line end "
                                                            << (end[0] == '\n' ? "LF"
                                                                : end[1]       ? "CRLF"
                                                                               : "CR");
    }
  }
}

// Columns of short lines keep 2 bytes a cell, columns whose lines spread too far apart
// 4: both read the same, across the groups of rows that share a base.
TEST(DataTableCells, ShortAndLongLinesAcrossManyRows) {
  const struct {
    const char* what;
    size_t rows, shortLength, longLength;
  } cases[] = {
      {"short lines", 1000, 5, 5},
      {"one long line among short ones", 1000, 3, 70000},
      {"lines of 2000 bytes", 300, 2000, 2000},
  };
  for (const auto& c : cases) {
    std::string text;
    std::vector<std::string> lines;
    for (size_t r = 0; r < c.rows; ++r) {
      const size_t n = r == c.rows / 2 ? c.longLength : c.shortLength + r % 7;
      lines.push_back(std::string(n, static_cast<char>('a' + r % 26)));
      text += lines.back() + "\r\n";
    }
    DataTable t;
    readTxt(text, t);
    ASSERT_EQ(t.storedRows(0), static_cast<int>(c.rows)) << c.what;
    for (size_t r = 0; r < c.rows; ++r)
      ASSERT_EQ(t.cell(0, static_cast<int>(r)), lines[r]) << c.what << ", row " << r;
    // A loaded column takes a written cell and keeps every other.
    t.setCell(0, 70, "new");
    for (size_t r = 0; r < c.rows; ++r)
      ASSERT_EQ(t.cell(0, static_cast<int>(r)), r == 70 ? "new" : lines[r]) << c.what;
  }
}

// A run of a column's cells reads as the cells one by one, in every kind of column
// (2-byte and 4-byte lines, cells written one by one, none stored) and at every edge:
// across the groups of rows, past the stored rows, outside the table.
TEST(DataTableCells, RunsDownAColumnReadAsSingleCells) {
  std::string text = "a,b,c\n";
  for (int r = 1; r < 200; ++r) {
    text.append(std::to_string(r)).append(",");
    text.append(r == 100 ? std::string(70000, 'x') : std::string("y")).append(",");
    text.append(r == 150 ? std::string("\"two\nlines\"")
                         : std::string("z").append(std::to_string(r % 9)));
    text.append("\n");
  }
  DataTable t;
  readCsv(text, CsvSettings{}, t);
  ASSERT_EQ(t.cell(2, 150), "two\nlines");
  t.setCell(4, 3, "far right");
  std::vector<std::string_view> run(80);
  for (int col = -1; col <= 5; ++col) {
    for (int from : {-3, 0, 1, 63, 64, 130, 195, 250}) {
      for (int n : {0, 1, 10, 80}) {
        t.cells(col, from, n, run.data());
        for (int k = 0; k < n; ++k)
          ASSERT_EQ(run[static_cast<size_t>(k)], t.cell(col, from + k))
              << "column " << col << ", rows from " << from << ", cell " << k;
      }
    }
  }
}

TEST(DataTableCells, NulAndHighBytesAreOrdinary) {
  const std::string text = "a\0b\n\xD0\xA2\xD0\xBE\xD0\xBA\0\n\0\0\0\0\0\0\0\0\0\n"s;
  DataTable t;
  readTxt(text, t);
  EXPECT_EQ(t.cell(0, 0), "a\0b"s);
  EXPECT_EQ(t.cell(0, 1), "Ток\0"s);
  EXPECT_EQ(t.cell(0, 2), std::string(9, '\0'));
}

TEST(DataTableCells, WrittenOverALoadedTable) {
  DataTable t;
  readKsdb(linesText({"2", "3", "U", "1", "2", "I", "5"}), '.', t);
  t.setCell(0, 1, "first");
  t.setCell(0, 1, "second");  // a cell written again
  t.setCell(1, 1, "");        // emptied
  t.setCell(1, 7, "far below");
  const struct {
    int col, row;
    const char* text;
  } cells[] = {{0, 0, "U"}, {0, 1, "second"},    {0, 2, "2"}, {1, 0, "I"},
               {1, 1, ""},  {1, 7, "far below"}, {1, 6, ""},  {2, 0, ""}};
  for (const auto& c : cells) EXPECT_EQ(t.cell(c.col, c.row), c.text) << c.col << "," << c.row;
  EXPECT_EQ(t.storedRows(0), 3);
  EXPECT_EQ(t.storedRows(1), 8);
}

// Cells that share one stored text read as it; writing one of them later changes only
// that cell, also when a loaded line or an empty cell is shared.
TEST(DataTableCells, SharedCellsStayApartWhenWritten) {
  DataTable t;
  readKsdb(linesText({"2", "2", "U", "1", "I", "5"}), '.', t);
  t.setCell(2, 0, "shared text");
  t.shareCell(2, 1, 2, 0);
  t.shareCell(0, 5, 2, 0);  // into a loaded column, below its lines
  t.shareCell(3, 0, 1, 1);  // a loaded line
  t.shareCell(3, 1, 9, 9);  // a cell never written
  EXPECT_EQ(t.cell(2, 1), "shared text");
  EXPECT_EQ(t.cell(2, 1).data(), t.cell(2, 0).data());  // one copy
  EXPECT_EQ(t.cell(0, 5), "shared text");
  EXPECT_EQ(t.cell(0, 1), "1");
  EXPECT_EQ(t.cell(3, 0), "5");
  EXPECT_EQ(t.cell(3, 1), "");
  t.setCell(2, 1, "changed");
  t.setCell(1, 1, "6");
  EXPECT_EQ(t.cell(2, 0), "shared text");
  EXPECT_EQ(t.cell(2, 1), "changed");
  EXPECT_EQ(t.cell(0, 5), "shared text");
  EXPECT_EQ(t.cell(3, 0), "5");
  t.setCell(2, 0, "first changed");
  EXPECT_EQ(t.cell(0, 5), "shared text");
}

// A second file read into a table that was not emptied overwrites what it covers; the
// cells of the first file it does not cover still read as before.
TEST(DataTableCells, SecondReadWithoutClearKeepsTheFirstFilesOtherCells) {
  DataTable t;
  readKsdb(linesText({"2", "4", "U", "1", "2", "3", "I", "7", "8", "9"}), '.', t);
  readKsdb(linesText({"1", "2", "V", "5"}), '.', t);
  EXPECT_EQ(t.cell(0, 0), "V");
  EXPECT_EQ(t.cell(0, 1), "5");
  EXPECT_EQ(t.cell(0, 2), "2");
  EXPECT_EQ(t.cell(0, 3), "3");
  EXPECT_EQ(t.cell(1, 0), "I");
  EXPECT_EQ(t.cell(1, 3), "9");
}

TEST(DataTableCells, SurviveAMoveAndGoWithClear) {
  DataTable a;
  readKsdb(linesText({"1", "2", "U", "1.5", "2.5"}), '.', a);
  a.setCell(3, 0, "own");
  DataTable b = std::move(a);
  EXPECT_EQ(b.cell(0, 2), "2.5");
  EXPECT_EQ(b.cell(3, 0), "own");
  b.clear();
  EXPECT_EQ(b.cell(0, 0), "");
  EXPECT_EQ(b.cell(3, 0), "");
  EXPECT_EQ(b.storedColumns(), 0);
  EXPECT_EQ(b.colCount(), 1);
  EXPECT_EQ(b.rowCount(), 1);
}

// The table holds the text as it was read: a file rewritten, cut or removed on disk
// afterwards changes nothing (and cannot end the program, as a mapped file cut short
// would).
TEST(DataTableCells, KeepTheTextAsReadWhenTheFileChanges) {
  testing::TempDir dir;
  // Six columns: some 7 MB, so the text takes the large-block path too.
  std::string text = "6\r\n65535\r\n";
  for (int c = 0; c < 6; ++c) {
    text += "Column " + std::to_string(c) + "\r\n";
    for (int i = 0; i < 65535; ++i) text += std::to_string(i) + ".00000000001234\r\n";
  }
  ASSERT_GT(text.size(), 6u << 20);
  const std::string path = dir.write("t.ksdb", text);
  DataTable t;
  readKsdbFile(path, '.', t);
  dir.write("t.ksdb", "1\n1\nother\n");
  ASSERT_EQ(::truncate(path.c_str(), 0), 0);
  EXPECT_EQ(t.cell(0, 0), "Column 0");
  EXPECT_EQ(t.cell(0, 65535), "65534.00000000001234");
  EXPECT_EQ(t.cell(5, 0), "Column 5");
  EXPECT_EQ(t.cell(5, 1), "0.00000000001234");
}

}  // namespace
}  // namespace kaldren
