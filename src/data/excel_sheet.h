#pragma once
// Internal to the workbook readers: the cells of the sheet being read, collected into
// a table of their own so that a failure half way leaves the caller's table untouched.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/data_table.h"
#include "data/excel_reader.h"

namespace kaldren::excel {

class SheetCells {
 public:
  explicit SheetCells(std::string_view source) : source_(source) {}

  // Stores the value of the cell at 0-based (col, row). Throws Error, before storing,
  // when the cell lies past what a table can count.
  void add(uint32_t col, uint32_t row, std::string_view text);

  // The table, sized from A1 to the last cell that holds a value (1 x 1 when none does).
  DataTable take();

 private:
  std::string_view source_;
  DataTable table_;
  int64_t lastCol_ = -1, lastRow_ = -1;
};

// "Cannot load <source>: <what>" for the readers' messages.
[[noreturn]] void fail(std::string_view source, const std::string& what);

// The BIFF8 reader of a compound file (.xls); also recognises an encrypted package.
DataTable readXls(std::string_view bytes, char decSep, std::string_view source);
// The Office Open XML reader (.xlsx).
DataTable readXlsx(std::string_view bytes, char decSep, std::string_view source,
                   const ExcelLimits& limits);

// Appends the UTF-8 form of a code point (a lone surrogate becomes U+FFFD).
void appendUtf8(std::string& out, uint32_t cp);

}  // namespace kaldren::excel
