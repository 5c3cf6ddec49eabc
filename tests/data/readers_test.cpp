#include "data/readers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/error.h"
#include "data/test_files.h"

namespace kaldren {
namespace {

// The one choice of reader by name that start-up, drop, the recent files and the command
// line share; kaldren-cli five takes only the program's own text formats of them.
TEST(ReaderChoice, ExactExtensionForms) {
  struct Case {
    const char* path;
    FileKind kind;
    bool ownText;
  };
  const Case cases[] = {
      {"a.xls", FileKind::Excel, false},
      {"a.XLS", FileKind::Excel, false},
      {"a.xlsx", FileKind::Excel, false},
      {"data.xlsx", FileKind::Excel, false},
      {"a.XLSx", FileKind::Excel, false},
      {"a.XLSX", FileKind::None, false},
      {"a.Xls", FileKind::None, false},
      {"p.ksp", FileKind::Project, false},
      {"p.KSP", FileKind::Project, false},
      {"p.Ksp", FileKind::None, false},
      {"data.ksdb", FileKind::Ksdb, true},
      {"/d/run 1.ksdb", FileKind::Ksdb, true},
      {"/home/u/run 1.ksdb", FileKind::Ksdb, true},
      {"d.KSDB", FileKind::Ksdb, true},
      {"d.Ksdb", FileKind::None, false},
      {"data.txt", FileKind::Txt, true},
      {"a.b.txt", FileKind::Txt, true},
      {".txt", FileKind::Txt, true},
      {"d.TXT", FileKind::Txt, true},
      {"d.Txt", FileKind::None, false},
      {"data.tXt", FileKind::None, false},
      {"d.txt.bak", FileKind::None, false},
      // Delimited text, exported under either of two names.
      {"m.csv", FileKind::Csv, false},
      {"m.CSV", FileKind::Csv, false},
      {"m.Csv", FileKind::None, false},
      {"export.tsv", FileKind::Csv, false},
      {"export.TSV", FileKind::Csv, false},
      {"data.ksdb ", FileKind::None, false},
      {"dir.ksdb/data", FileKind::None, false},
      {"data", FileKind::None, false},
      {"", FileKind::None, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(fileKindOf(c.path), c.kind);
    const Reader* r = readerOfPath(c.path);
    EXPECT_EQ(r ? r->kind : FileKind::None, c.kind);
    EXPECT_EQ(r && r->ownText, c.ownText);
  }
}

TEST(ReaderChoice, ReadsWithTheChosenReaderWhateverTheExtension) {
  testing::TempDir dir;
  const std::string path = dir.write("t.txt", "2\n2\nA\n1\nB\n2\n");
  DataTable asKsdb;
  readTableFile(path, FileKind::Ksdb, '.', asKsdb);
  EXPECT_EQ(asKsdb.colCount(), 2);
  EXPECT_EQ(asKsdb.cell(1, 0), "B");

  DataTable asTxt;
  readTableFile(path, FileKind::Txt, '.', asTxt);
  EXPECT_EQ(asTxt.colCount(), 1);
  EXPECT_EQ(asTxt.rowCount(), 6);

  DataTable none;
  EXPECT_THROW(readTableFile(path, FileKind::None, '.', none), Error);
}

// A row added with a name, an extension or a filter place another row has would make
// one of them unreachable.
TEST(Readers, EachKindNameExtensionAndFilterPlaceOnce) {
  std::set<FileKind> kinds;
  std::set<std::string_view> cliNames, storedNames;
  std::set<int> places;
  for (const Reader& r : readers()) {
    SCOPED_TRACE(std::string(r.cliName));
    EXPECT_TRUE(kinds.insert(r.kind).second);
    EXPECT_NE(r.kind, FileKind::None);
    EXPECT_TRUE(cliNames.insert(r.cliName).second);
    EXPECT_TRUE(storedNames.insert(r.storedName).second);
    if (r.openFilter > 0) {
      EXPECT_TRUE(places.insert(r.openFilter).second);
    }
    EXPECT_EQ(readerOf(r.kind), &r);
    EXPECT_EQ(readerOfCliName(r.cliName), &r);
    EXPECT_EQ(readerOfStoredName(r.storedName), &r);
    EXPECT_FALSE(r.extensions.empty());
    EXPECT_NE(dialogFilter(r).back(), '|') << "no lower-case extension for the dialog";
    EXPECT_NE(r.read, nullptr);
    EXPECT_NE(r.readFile, nullptr);
  }
  // The places run from 1 without a gap: a filter past a gap is never shown.
  for (size_t k = 1; k <= places.size(); ++k) EXPECT_EQ(places.count(static_cast<int>(k)), 1u);
  EXPECT_EQ(readerOf(FileKind::None), nullptr);
  EXPECT_EQ(readerOfCliName("Ksdb"), nullptr);
  EXPECT_EQ(readerOfStoredName("ksdb"), nullptr);
}

// What users see of the readers, built from the table: the texts they have always had.
TEST(Readers, TextsShownToUsers) {
  EXPECT_EQ(openDataFilter(),
            "Excel files|*.xls;*.xlsx|KALDREN system data base|*.ksdb|TXT|*.txt|CSV "
            "(*.csv)|*.csv;*.tsv");
  EXPECT_EQ(dialogFilter(*readerOf(FileKind::Project)), "KALDREN system project(*.ksp)|*.ksp");
  EXPECT_EQ(extensionList([](const Reader&) { return true; }),
            ".ksdb, .KSDB, .txt, .TXT, .csv, .CSV, .tsv, .TSV, .xls, .XLS, .xlsx, .XLSx, .ksp, "
            ".KSP");
  EXPECT_EQ(extensionList([](const Reader& r) { return r.ownText; }), ".ksdb, .KSDB, .txt, .TXT");
  EXPECT_EQ(cliNameList("|"), "ksdb|txt|csv|excel|ksp");
  EXPECT_EQ(cliNameList(", ", " or "), "ksdb, txt, csv, excel or ksp");
  const FileKind byFilter[] = {FileKind::None, FileKind::Excel, FileKind::Ksdb,
                               FileKind::Txt,  FileKind::Csv,   FileKind::None};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(readerOfOpenFilter(k), byFilter[k]) << k;
  EXPECT_EQ(readerOfOpenFilter(-1), FileKind::None);
}

}  // namespace
}  // namespace kaldren
