#pragma once
// Internal to the workbook readers: the cells of the sheet being read, collected into
// a table of their own so that a failure half way leaves the caller's table untouched.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_table.h"
#include "data/excel_reader.h"
#include "data/text_lines.h"

namespace kaldren::excel {

// The memory one workbook's reading may still take (ExcelLimits::maxMemoryBytes).
class MemoryBudget {
 public:
  MemoryBudget(size_t limit, std::string_view source)
      : left_(limit), limit_(limit), source_(source) {}
  // False when `n` bytes would pass the limit; else they are counted.
  bool tryTake(size_t n) {
    if (n > left_) return false;
    left_ -= n;
    return true;
  }
  void giveBack(size_t n) { left_ += n; }
  size_t left() const { return left_; }
  // tryTake, or Error "Cannot load <source>: <what> would take more than the <limit>
  // bytes of memory a workbook may take".
  void take(size_t n, const std::string& what);
  [[noreturn]] void exceeded(const std::string& what) const;

 private:
  size_t left_, limit_;
  std::string_view source_;
};

class SheetCells {
 public:
  SheetCells(std::string_view source, MemoryBudget& budget) : source_(source), budget_(budget) {}

  // Stores the value of the cell at 0-based (col, row). Throws Error, before storing,
  // when the cell lies past what a table can count.
  void add(uint32_t col, uint32_t row, std::string_view text);
  // The same for the shared string `index` of the workbook, whose text is stored once
  // for all the cells that name it.
  void addShared(uint32_t col, uint32_t row, size_t index, std::string_view text);

  // Room for about `n` cells with a text of their own, as the sheet states its size:
  // no more than its bytes or the memory left could hold.
  void expect(uint64_t n, uint64_t partBytes);

  // The table, sized from A1 to the last cell that holds a value (1 x 1 when none does).
  DataTable take();

 private:
  // Checks the cell's place and widens the sheet to it.
  void place(uint32_t col, uint32_t row);

  struct SharedPlace {
    int col = -1, row = -1;
    const char* data = nullptr;  // the text that cell held
  };

  std::string_view source_;
  MemoryBudget& budget_;
  DataTable table_;
  std::vector<SharedPlace> shared_;
  int64_t lastCol_ = -1, lastRow_ = -1;
};

// "Cannot load <source>: <what>" for the readers' messages.
[[noreturn]] void fail(std::string_view source, const std::string& what);

// The BIFF8 reader of a compound file (.xls); also recognises an encrypted package.
DataTable readXls(std::string_view bytes, char decSep, std::string_view source,
                  const ExcelLimits& limits);
// The Office Open XML reader (.xlsx).
DataTable readXlsx(std::string_view bytes, char decSep, std::string_view source,
                   const ExcelLimits& limits);

}  // namespace kaldren::excel
