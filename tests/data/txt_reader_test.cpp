/*
 * Checks that each line of a text becomes one cell of a single column, with the title in row 0,
 * and how the reader acts at the size limit. Texts are built in memory; one test goes through a
 * file to show the decoding.
 */
#include "data/txt_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "data/test_files.h"
#include "support/thrown_message.h"

namespace kaldren {
namespace {

using testing::linesText;

TEST(TxtReader, OneColumnWithItsTitleInRowZero) {
  DataTable t;
  readTxt(linesText({"U", "1.5", " 2 ", "abc"}), t);
  EXPECT_EQ(t.colCount(), 1);
  EXPECT_EQ(t.rowCount(), 4);
  EXPECT_EQ(t.cell(0, 0), "U");
  EXPECT_EQ(t.cell(0, 2), " 2 ");  // kept as read
  EXPECT_EQ(t.cell(0, 3), "abc");
  EXPECT_EQ(t.storedColumns(), 1);
}

TEST(TxtReader, EmptyTextWritesNoCell) {
  DataTable t;
  readTxt("", t);
  EXPECT_EQ(t.colCount(), 1);
  EXPECT_EQ(t.rowCount(), 1);
  EXPECT_EQ(t.storedColumns(), 0);
}

TEST(TxtReader, EmptyLinesAreCells) {
  DataTable t;
  // CR LF is one line end, so this holds two empty lines and "x"; the closing CR adds no fourth.
  readTxt("\r\n\r\nx\r", t);
  EXPECT_EQ(t.rowCount(), 3);
  EXPECT_EQ(t.cell(0, 1), "");
  EXPECT_EQ(t.cell(0, 2), "x");
}

// Gives n lines in all: the title, then the numbers 1 to n - 1, so a value's text equals its row.
std::string numberedLines(int n) {
  std::string text = "T\n";
  for (int i = 1; i < n; ++i) text += std::to_string(i) + "\n";
  return text;
}

TEST(TxtReader, TitleAnd65535ValuesKeepTheLastBelowTheStatedSize) {
  DataTable t;
  readTxt(numberedLines(65535), t);
  EXPECT_EQ(t.rowCount(), 65535);
  EXPECT_EQ(t.storedRows(0), 65535);

  DataTable last;
  readTxt(numberedLines(65536), last);
  // 65536 lines fill rows 0 to 65535, but the stated count stops at 65535; the last value stays
  // readable below it.
  EXPECT_EQ(last.rowCount(), 65535);
  EXPECT_EQ(last.cell(0, 65535), "65535");
}

TEST(TxtReader, MoreLinesAreRefusedAndNothingIsWritten) {
  DataTable t;
  EXPECT_EQ(testing::thrownMessage([&] { readTxt(numberedLines(65537), t, "big.txt"); }),
            "Cannot load \"big.txt\": it has 65537 lines, more than the 65536 a column can "
            "hold (a title and 65535 values)");
  EXPECT_EQ(t.rowCount(), 1);
  EXPECT_EQ(t.storedColumns(), 0);
}

TEST(TxtReader, ReadsAFileDecoded) {
  testing::TempDir dir;
  DataTable t;
  readTxtFile(dir.write("u.txt", "\xD2\xEE\xEA\n1\n"), t);  // Windows-1251 "Ток"
  EXPECT_EQ(t.cell(0, 0), "Ток");
  EXPECT_EQ(t.rowCount(), 2);
}

}  // namespace
}  // namespace kaldren
