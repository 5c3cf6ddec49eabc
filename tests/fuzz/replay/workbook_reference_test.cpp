// The workbook reference itself: it must see every cell of the fixtures, tell a table
// that differs from the sheet in one cell or in its size, and refuse what breaks the
// formats' rules; a reference that saw nothing would pass every fuzz input.
#include "fuzz/checks/workbook_reference.h"

#include <gtest/gtest.h>

#include <string>

#include "data/excel_reader.h"
#include "data/text_lines.h"

namespace kaldren::fuzz {
namespace {

std::string fixture(const std::string& name) {
  return readFileBytes(std::string(KALDREN_SOURCE_DIR) + "/tests/data/fixtures/excel/" + name);
}

RefSheet reference(const std::string& bytes) {
  return bytes.substr(0, 2) == "PK" ? refXlsx(bytes, uint64_t{1} << 30) : refXls(bytes);
}

struct ReadCase {
  const char* file;
  uint32_t cols, rows;  // of the sheet, by the reference
};

class WorkbookReference : public ::testing::TestWithParam<ReadCase> {};

TEST_P(WorkbookReference, SeesTheSheetAndEveryChangedCell) {
  const ReadCase& c = GetParam();
  const std::string bytes = fixture(c.file);
  const RefSheet ref = reference(bytes);
  ASSERT_EQ(ref.verdict, RefSheet::Verdict::Read) << ref.why;
  uint32_t cols = 0, rows = 0;
  for (const RefCell& cell : ref.cells) {
    cols = std::max(cols, cell.col + 1);
    rows = std::max(rows, cell.row + 1);
  }
  EXPECT_EQ(cols, c.cols);
  EXPECT_EQ(rows, c.rows);

  DataTable table;
  readWorkbook(bytes, '.', table, c.file);
  EXPECT_EQ(compareWorkbook(table, ref), "");
  // Every cell the reference holds is compared: a change in any one of them shows.
  for (const RefCell& cell : ref.cells) {
    DataTable changed;
    readWorkbook(bytes, '.', changed, c.file);
    const int col = static_cast<int>(cell.col), row = static_cast<int>(cell.row);
    changed.setCell(col, row, std::string(changed.cell(col, row)) + "?");
    EXPECT_NE(compareWorkbook(changed, ref), "") << cell.col << ", " << cell.row;
  }
  DataTable shorter;
  readWorkbook(bytes, '.', shorter, c.file);
  shorter.setRowCount(shorter.rowCount() - 1);
  EXPECT_NE(compareWorkbook(shorter, ref), "");
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, WorkbookReference,
    ::testing::Values(ReadCase{"lo_d20.xls", 4, 20}, ReadCase{"lo_d20.xlsx", 4, 20},
                      ReadCase{"xw_b3.xlsx", 3, 5}, ReadCase{"lo_b3.xls", 3, 5},
                      ReadCase{"xw_sheets_reversed.xlsx", 2, 2}, ReadCase{"lo_sheets.xls", 2, 2},
                      ReadCase{"xw_chart_first.xlsx", 1, 4}, ReadCase{"xlwt_strings.xls", 5, 201},
                      ReadCase{"lo_values.xls", 7, 9}, ReadCase{"gn_values.xls", 7, 9},
                      ReadCase{"xw_values.xlsx", 7, 9}, ReadCase{"xlwt_1904.xls", 1, 2},
                      ReadCase{"hand_embedded_chart.xls", 1, 3},
                      ReadCase{"hand_strings.xlsx", 3, 4}),
    [](const auto& i) {
      std::string n = i.param.file;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(WorkbookReference, RefusesWhatBreaksTheRules) {
  for (const char* file : {"cut_d20.xls", "cut_d20.xlsx", "lo_password.xls", "xw_row65536.xlsx",
                           "xlwt_row65536.xls", "hand_formula_text_late.xls"})
    EXPECT_EQ(reference(fixture(file)).verdict, RefSheet::Verdict::Refused) << file;
}

}  // namespace
}  // namespace kaldren::fuzz
