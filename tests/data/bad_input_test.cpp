// Files that are not what their extension promises: each gives a clear error or a
// table, never a crash, a hang or a half-loaded table.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "data/csv_reader.h"
#include "data/ksdb_reader.h"
#include "data/test_files.h"
#include "data/text_lines.h"
#include "data/txt_reader.h"
#include "support/thrown_message.h"

namespace kaldren {
namespace {

using namespace std::string_literals;

class BadInput : public ::testing::Test {
 protected:
  // The reader's message, or "" when it read the file.
  std::string ksdbError(const std::string& path) {
    return testing::thrownMessage([&] { readKsdbFile(path, '.', table); });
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

  const std::string txtMessage = testing::thrownMessage([&] { readTxtFile(path, table); });
  EXPECT_NE(txtMessage.find("it has 11650845 lines"), std::string::npos) << txtMessage;
  expectEmpty();
}

// 80 MiB that decode to a larger text: refused before the decoded text is made when
// the bytes and it together would pass the memory bound (3.5 times the file's size and
// 32 MiB), read when they stay within it, by both readers; delimited text is refused
// alike.
TEST_F(BadInput, TextThatDecodesLargerThanTheBound) {
  constexpr size_t kBytes = size_t{80} << 20;
  struct Case {
    const char* name;
    std::string head;  // a mark and the count lines, in the file's encoding
    std::string unit;  // repeated to fill the file
    size_t decoded;    // the decoded text's size, 0 when refused
  };
  const std::string le =
      "2\0\n\0"
      "1\0\n\0"s;
  const Case cases[] = {
      // "…": three bytes in UTF-8 from one
      {"Windows-1251 punctuation", "2\n1\n", "\x85", 0},
      // Cyrillic: two bytes from one
      {"Windows-1251 letters", "2\n1\n", "\xE0", 4 + 2 * kBytes},
      // "…" again: three bytes from two
      {"UTF-16 punctuation", "\xFF\xFE" + le, "\x26\x20", 4 + 3 * kBytes / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = c.head;
    bytes.reserve(c.head.size() + kBytes);
    while (bytes.size() < c.head.size() + kBytes) bytes += c.unit;
    const std::string path = dir.write("wide.ksdb", bytes);
    const size_t fileBytes = bytes.size();
    bytes = std::string();
    const std::string refusal =
        "Cannot load \"" + path + "\": reading it would take " +
        std::to_string(fileBytes + 4 + 3 * (fileBytes - 4)) + " bytes of memory, more than the " +
        std::to_string(fileBytes * 35 / 10 + (32 << 20)) + " bytes (3.5 times its size of " +
        std::to_string(fileBytes) + " bytes, and 32 MiB) a file may take";
    EXPECT_EQ(ksdbError(path), c.decoded == 0 ? refusal : "");
    if (c.decoded != 0) {
      EXPECT_EQ(table.colCount(), 2);
      EXPECT_EQ(table.cell(0, 0).size(), c.decoded - 4);
    } else {
      expectEmpty();
    }
    table.clear();
    const std::string txtError = testing::thrownMessage([&] { readTxtFile(path, table); });
    EXPECT_EQ(txtError, c.decoded == 0 ? refusal : "");
    if (c.decoded != 0) {
      EXPECT_EQ(table.rowCount(), 3);
    }
    table.clear();
    // Delimited text is refused in the same words, naming the file.
    if (c.decoded == 0) {
      EXPECT_EQ(testing::thrownMessage([&] { readCsvFile(path, table); }), refusal);
      expectEmpty();
    }
  }
}

TEST_F(BadInput, DirectoryAndMissingFile) {
  EXPECT_NE(ksdbError(dir.file("")).find("Is a directory"), std::string::npos);
  EXPECT_NE(ksdbError(dir.file("none.ksdb")).find("No such file or directory"), std::string::npos);
  expectEmpty();
}

}  // namespace
}  // namespace kaldren
