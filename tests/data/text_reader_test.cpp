/*
 * Tests the choice of a table reader from a file name's extension, and the loading of one file
 * through a reader named by the caller. The two are separate steps: readTextTableFile takes the
 * reader as an argument and does not go by the path.
 */
#include "data/text_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "data/test_files.h"

namespace kaldren {
namespace {

TEST(ReaderChoice, ExactExtensionForms) {
  struct Case {
    const char* path;
    TextReader reader;
  };
  // The extension counts in all lower or all upper case; mixed case, a trailing space or a dot in
  // a directory name gives None.
  const Case cases[] = {
      {"data.ksdb", TextReader::Ksdb},
      {"data.KSDB", TextReader::Ksdb},
      {"/home/u/run 1.ksdb", TextReader::Ksdb},
      {"data.txt", TextReader::Txt},
      {"data.TXT", TextReader::Txt},
      {"a.b.txt", TextReader::Txt},
      {".txt", TextReader::Txt},
      {"data.Ksdb", TextReader::None},
      {"data.Txt", TextReader::None},
      {"data.tXt", TextReader::None},
      {"data.xlsx", TextReader::None},
      {"data.ksp", TextReader::None},
      {"data", TextReader::None},
      {"data.txt.bak", TextReader::None},
      {"data.ksdb ", TextReader::None},
      {"dir.ksdb/data", TextReader::None},
      {"", TextReader::None},
  };
  for (const auto& c : cases) EXPECT_EQ(readerForExtension(c.path), c.reader) << c.path;
}

TEST(ReaderChoice, ReadsWithTheChosenReaderWhateverTheExtension) {
  testing::TempDir dir;
  // As a text database the first two lines are the column and row counts, then A and 1 fill column
  // 0, B and 2 column 1. As plain text the same six lines are six rows of one column.
  const std::string path = dir.write("t.txt", "2\n2\nA\n1\nB\n2\n");
  DataTable asKsdb;
  readTextTableFile(path, TextReader::Ksdb, '.', asKsdb);
  EXPECT_EQ(asKsdb.colCount(), 2);
  EXPECT_EQ(asKsdb.cell(1, 0), "B");

  DataTable asTxt;
  readTextTableFile(path, TextReader::Txt, '.', asTxt);
  EXPECT_EQ(asTxt.colCount(), 1);
  EXPECT_EQ(asTxt.rowCount(), 6);

  DataTable none;
  EXPECT_THROW(readTextTableFile(path, TextReader::None, '.', none), Error);
}

}  // namespace
}  // namespace kaldren
