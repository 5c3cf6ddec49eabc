// Files that are not what their extension promises: each gives a clear error or a
// table, never a crash, a hang or a half-loaded table.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/error.h"
#include "data/ksdb_reader.h"
#include "data/test_files.h"
#include "data/text_lines.h"
#include "data/txt_reader.h"

namespace kaldren {
namespace {

using namespace std::string_literals;

class BadInput : public ::testing::Test {
 protected:
  // The reader's message, or "" when it read the file.
  std::string ksdbError(const std::string& path) {
    try {
      readKsdbFile(path, '.', table);
    } catch (const Error& e) {
      return e.what();
    }
    return "";
  }
  void expectEmpty() const {
    EXPECT_EQ(table.colCount(), 1);
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.storedColumns(), 0);
  }

  testing::TempDir dir;
  DataTable table;
};

TEST_F(BadInput, ZeroByteFile) {
  const std::string path = dir.write("empty.ksdb", "");
  EXPECT_EQ(ksdbError(path),
            "\"" + path + "\" is not a valid text database: it has fewer than two lines");
  expectEmpty();
  readTxtFile(path, table);
  expectEmpty();
}

TEST_F(BadInput, BinaryFile) {
  std::mt19937 random(7);
  std::string bytes(1 << 20, '\0');
  for (char& b : bytes) b = static_cast<char>(random());
  const std::string path = dir.write("noise.ksdb", bytes);

  const std::string message = ksdbError(path);
  EXPECT_NE(message.find("is not a valid integer value"), std::string::npos) << message;
  EXPECT_LT(message.size(), 400u);  // a line of noise is cut, not quoted whole
  expectEmpty();

  readTxtFile(path, table);
  EXPECT_EQ(static_cast<size_t>(table.rowCount()), countLines(decodeText(bytes)));
}

TEST_F(BadInput, NulBytes) {
  EXPECT_EQ(ksdbError(dir.write("nul.ksdb", "2\0\n3\n"s)), "'2\\0' is not a valid integer value");
  expectEmpty();

  const std::string zeros = dir.write("zeros.ksdb", std::string(1000, '\0'));
  EXPECT_NE(ksdbError(zeros).find("fewer than two lines"), std::string::npos);
  readTxtFile(zeros, table);
  EXPECT_EQ(table.cell(0, 0), std::string(1000, '\0'));
}

// 100 MB of values, generated here and removed with the folder: both readers refuse
// it by its size in lines, after one pass and without filling the table.
TEST_F(BadInput, HundredMegabyteFile) {
  const std::string line = "12.3456\r\n";
  std::string bytes = "20\r\n65535\r\n";
  bytes.reserve(100u << 20);
  while (bytes.size() + line.size() <= (100u << 20)) bytes += line;
  const std::string path = dir.write("huge.ksdb", bytes);
  bytes = std::string();

  const std::string message = ksdbError(path);
  EXPECT_NE(message.find("more than 65536 cells"), std::string::npos) << message;
  expectEmpty();

  try {
    readTxtFile(path, table);
    ADD_FAILURE() << "no exception";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("it has 11650845 lines"), std::string::npos) << e.what();
  }
  expectEmpty();
}

TEST_F(BadInput, DirectoryAndMissingFile) {
  EXPECT_NE(ksdbError(dir.file("")).find("Is a directory"), std::string::npos);
  EXPECT_NE(ksdbError(dir.file("none.ksdb")).find("No such file or directory"), std::string::npos);
  expectEmpty();
}

}  // namespace
}  // namespace kaldren
