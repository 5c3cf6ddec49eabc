// The sample files shipped in examples/ load, and every column extracts in full.
#include <gtest/gtest.h>

#include <string>

#include "data/column_extraction.h"
#include "data/readers.h"

namespace kaldren {
namespace {

// The files were written with a decimal point; they read as the same table where the
// locale's separator is the comma.
TEST(Examples, EveryColumnYieldsAllItsValuesInADotAndACommaLocale) {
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
  for (char sep : {'.', ','}) {
    TArray pointSamples;
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.file) + " with separator " + sep);
      const std::string path = std::string(KALDREN_SOURCE_DIR "/examples/") + c.file;
      DataTable t;
      readTableFile(path, fileKindOf(path), sep, t);
      EXPECT_EQ(t.colCount(), c.columns);
      EXPECT_EQ(t.rowCount(), c.rows);
      EXPECT_EQ(t.cell(0, 0), c.firstTitle);
      // Every column holds its title and all its values: nothing became a title.
      EXPECT_EQ(t.storedColumns(), c.columns);
      for (int col = 0; col < t.colCount(); ++col) {
        EXPECT_EQ(t.storedRows(col), c.rows) << "column " << col;
        TArray samples;
        extractColumn(t, col, sep, samples);
        EXPECT_EQ(samples.size(), static_cast<size_t>(c.rows - 1)) << "column " << col;
        TArray withPoint;
        extractColumn(t, col, '.', withPoint);
        EXPECT_EQ(samples, withPoint) << "column " << col;
      }
    }
  }
}

}  // namespace
}  // namespace kaldren
