#include "data/file_kind.h"

#include <gtest/gtest.h>

namespace kaldren {
namespace {

// The one choice of reader by name that start-up and the command line share.
TEST(FileKind, ExactExtensionForms) {
  struct Case {
    const char* path;
    FileKind kind;
  };
  const Case cases[] = {
      {"a.xls", FileKind::Excel},
      {"a.XLS", FileKind::Excel},
      {"a.xlsx", FileKind::Excel},
      {"a.XLSx", FileKind::Excel},
      {"a.XLSX", FileKind::None},
      {"a.Xls", FileKind::None},
      {"p.ksp", FileKind::Project},
      {"p.KSP", FileKind::Project},
      {"p.Ksp", FileKind::None},
      {"/d/run 1.ksdb", FileKind::Ksdb},
      {"d.KSDB", FileKind::Ksdb},
      {"d.Ksdb", FileKind::None},
      {"a.b.txt", FileKind::Txt},
      {"d.TXT", FileKind::Txt},
      {"d.Txt", FileKind::None},
      {"d.txt.bak", FileKind::None},
      // Delimited text, exported under either of two names.
      {"m.csv", FileKind::Csv},
      {"m.CSV", FileKind::Csv},
      {"m.Csv", FileKind::None},
      {"export.tsv", FileKind::Csv},
      {"export.TSV", FileKind::Csv},
      {"dir.ksdb/data", FileKind::None},
      {"data", FileKind::None},
      {"", FileKind::None},
  };
  for (const auto& c : cases) EXPECT_EQ(fileKindOf(c.path), c.kind) << c.path;
}

}  // namespace
}  // namespace kaldren
