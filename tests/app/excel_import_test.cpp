// Workbooks through the window: "Open data base" with the Excel filter and a workbook
// named on the command line, with real books from tools/make_excel_fixtures.py.
#include <gtest/gtest.h>

#include "data/text_lines.h"
#include "support/scripted_services.h"

namespace kaldren {
namespace {

using testing::Harness;

std::string book(const std::string& name) {
  return readFileBytes(std::string(KALDREN_SOURCE_DIR) + "/tests/data/fixtures/excel/" + name);
}

const std::string K = "\"KALDREN\" system";

// Last used cell D20: a 4 x 20 table, the view two empty rows longer, the pickers
// listing row 1 of the sheet; the same through either writer and either format.
TEST(ExcelImport, OpenShowsTheSheetAndTwoEmptyRows) {
  for (const char* name : {"xw_d20.xlsx", "lo_d20.xlsx", "lo_d20.xls"}) {
    SCOPED_TRACE(name);
    Harness h;
    h.files.files[std::string("/d/") + name] = book(name);
    TForm1& f = h.createAndShow();
    h.open(std::string("/d/") + name, 1);
    ASSERT_TRUE(h.messages.errors.empty()) << h.messages.errors[0];
    EXPECT_EQ(f.table().colCount(), 4);
    EXPECT_EQ(f.table().rowCount(), 20);
    EXPECT_EQ(f.StringGrid1.colCount(), 4);
    EXPECT_EQ(f.StringGrid1.rowCount(), 22);
    EXPECT_EQ(f.table().cell(3, 19), "361");
    EXPECT_EQ(f.table().cell(0, 20), "");
    const std::vector<std::string> titles{"Time", "U", "I", "P"};
    EXPECT_EQ(f.schedule.ComboBox1.items(), titles);
    EXPECT_EQ(f.fiveSchedules.ComboBox5.items().size(), 5u);
    EXPECT_TRUE(f.schedule.consGraph.enabled());
    EXPECT_EQ(f.caption(), K + " - " + name);
  }
}

TEST(ExcelImport, DataFromB3GivesEmptyTitles) {
  Harness h;
  h.files.files["/d/b3.xlsx"] = book("xw_b3.xlsx");
  TForm1& f = h.createAndShow();
  h.open("/d/b3.xlsx", 1);
  ASSERT_TRUE(h.messages.errors.empty());
  EXPECT_EQ(f.schedule.ComboBox1.items(), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(f.StringGrid1.rowCount(), 7);
}

// The filter decides, not the extension: a workbook named .txt opened with filter 1.
TEST(ExcelImport, FilterOneReadsAWorkbookWhateverItsName) {
  Harness h;
  h.files.files["/d/book.txt"] = book("lo_d20.xls");
  TForm1& f = h.createAndShow();
  h.open("/d/book.txt", 1);
  ASSERT_TRUE(h.messages.errors.empty());
  EXPECT_EQ(f.table().colCount(), 4);
}

// A bad workbook after a good one: the message names it, the table, the view (with its
// two extra rows), the pickers and the title stay the good one's, and the next open works.
TEST(ExcelImport, BadWorkbookKeepsTheLoadedTableAndProgramWorking) {
  Harness h;
  h.files.files["/d/good.xlsx"] = book("xw_d20.xlsx");
  for (const char* name : {"cut_d20.xlsx", "lo_password.xls", "bomb_strings.xlsx",
                           "xw_row70000.xlsx", "text_renamed.xlsx"})
    h.files.files[std::string("/d/") + name] = book(name);
  TForm1& f = h.createAndShow();
  for (const char* name : {"cut_d20.xlsx", "lo_password.xls", "bomb_strings.xlsx",
                           "xw_row70000.xlsx", "text_renamed.xlsx"}) {
    SCOPED_TRACE(name);
    h.messages.clear();
    h.open("/d/good.xlsx", 1);
    ASSERT_TRUE(h.messages.errors.empty());
    h.open(std::string("/d/") + name, 1);
    ASSERT_EQ(h.messages.errors.size(), 1u);
    EXPECT_NE(h.messages.errors[0].find(name), std::string::npos) << h.messages.errors[0];
    EXPECT_EQ(f.table().colCount(), 4);
    EXPECT_EQ(f.table().cell(3, 19), "361");
    EXPECT_EQ(f.StringGrid1.rowCount(), 22);
    EXPECT_EQ(f.schedule.ComboBox1.items().size(), 4u);
    EXPECT_EQ(f.caption(), K + " - good.xlsx");
  }
}

struct StartCase {
  const char* path;
  bool imported;
};

// The command line imports the exact forms .xls, .XLS, .xlsx and .XLSx; XLSX is not read.
TEST(ExcelImport, CommandLineExtensions) {
  const StartCase cases[] = {{"/d/a.xlsx", true}, {"/d/a.XLSx", true},  {"/d/a.xls", true},
                             {"/d/a.XLS", true},  {"/d/a.XLSX", false}, {"/d/a.Xls", false}};
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.path);
    Harness h({c.path});
    h.files.files[c.path] = book(
        std::string(c.path).ends_with("s") || std::string(c.path).ends_with("S") ? "lo_d20.xls"
                                                                                 : "xw_d20.xlsx");
    TForm1& f = h.createAndShow();
    EXPECT_TRUE(h.messages.errors.empty());
    EXPECT_EQ(f.table().rowCount(), c.imported ? 20 : 1);
    EXPECT_EQ(f.StringGrid1.rowCount(), c.imported ? 22 : 1);
    EXPECT_EQ(f.schedule.ComboBox1.items().size(), c.imported ? 4u : 0u);
    EXPECT_EQ(f.schedule.consGraph.enabled(), c.imported);
    EXPECT_TRUE(f.phase.Button5.enabled());
    EXPECT_EQ(f.caption(), K + " - a" + std::string(c.path).substr(4));
  }
}

}  // namespace
}  // namespace kaldren
