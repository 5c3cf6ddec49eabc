// The sample files shipped in examples/ load, and every column extracts in full.
#include <gtest/gtest.h>

#include <string>

#include "data/column_extraction.h"
#include "data/text_reader.h"

namespace kaldren {
namespace {

TEST(Examples, EveryColumnYieldsAllItsValues) {
  struct Case {
    const char* file;
    int columns;
    int rows;
    const char* firstTitle;
  };
  const Case cases[] = {
      {"engine_test.ksdb", 4, 1201, "Time"},
      {"pendulum.ksdb", 2, 901, "Angle"},
      {"furnace_cp1251.ksdb", 3, 501, "Время"},
      {"voltage.txt", 1, 601, "Voltage"},
  };
  for (const auto& c : cases) {
    const std::string path = std::string(KALDREN_SOURCE_DIR "/examples/") + c.file;
    DataTable t;
    readTextTableFile(path, readerForExtension(path), '.', t);
    EXPECT_EQ(t.colCount(), c.columns) << c.file;
    EXPECT_EQ(t.rowCount(), c.rows) << c.file;
    EXPECT_EQ(t.cell(0, 0), c.firstTitle) << c.file;
    for (int col = 0; col < t.colCount(); ++col) {
      TArray samples;
      extractColumn(t, col, '.', samples);
      EXPECT_EQ(samples.size(), static_cast<size_t>(c.rows - 1)) << c.file << " column " << col;
    }
  }
}

}  // namespace
}  // namespace kaldren
