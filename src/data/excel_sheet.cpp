// What the two workbook readers share: the cells of a first sheet as they are placed,
// the memory a reading may take, and the messages of a refusal.
#include "data/excel_sheet.h"

#include <algorithm>

#include "base/error.h"
#include "data/ksdb_reader.h"

namespace kaldren {

namespace excel {

void SheetCells::place(uint32_t col, uint32_t row) {
  if (row >= static_cast<uint32_t>(DataTable::kMaxCount)) {
    fail(source_, "its first sheet has a value in row " + std::to_string(uint64_t{row} + 1) +
                      ", more than the " + std::to_string(DataTable::kMaxCount) +
                      " rows a table can hold");
  }
  if (col >= static_cast<uint32_t>(DataTable::kMaxCount)) {
    fail(source_, "its first sheet has a value in column " + std::to_string(uint64_t{col} + 1) +
                      ", more than the " + std::to_string(DataTable::kMaxCount) +
                      " columns a table can hold");
  }
  if (static_cast<int64_t>(col) > lastCol_) lastCol_ = col;
  if (static_cast<int64_t>(row) > lastRow_) lastRow_ = row;
}

void SheetCells::add(uint32_t col, uint32_t row, std::string_view text) {
  place(col, row);
  const int c = static_cast<int>(col), r = static_cast<int>(row);
  if (text.empty()) {
    // An empty value stores nothing, unless it replaces an earlier value of the same
    // cell: a later record of a cell is its value.
    if (!table_.cell(c, r).empty()) table_.setCell(c, r, text);
    return;
  }
  // The text, its place among the owned cells and its slot in the column.
  budget_.take(text.size() + sizeof(std::string_view) + 2 * sizeof(uint32_t), "its cells");
  table_.setCell(c, r, text);
}

void SheetCells::addShared(uint32_t col, uint32_t row, size_t index, std::string_view text) {
  if (text.empty()) return add(col, row, text);
  if (index >= shared_.size()) {
    budget_.take((index + 1 - shared_.size()) * sizeof(SharedPlace), "its shared strings");
    shared_.resize(index + 1);
  }
  SharedPlace& at = shared_[index];
  // The first cell of a string keeps it; the others share that cell's text while it
  // still holds it (a cell given twice in a sheet is written again).
  if (at.data != nullptr && table_.cell(at.col, at.row).data() == at.data) {
    place(col, row);
    budget_.take(2 * sizeof(uint32_t), "its cells");
    table_.shareCell(static_cast<int>(col), static_cast<int>(row), at.col, at.row);
    return;
  }
  add(col, row, text);
  at = {static_cast<int>(col), static_cast<int>(row),
        table_.cell(static_cast<int>(col), static_cast<int>(row)).data()};
}

void SheetCells::expect(uint64_t n, uint64_t partBytes) {
  // A cell with a value is at least "<c><v>1</v></c>" of its part, and takes its view
  // and its slot of the budget.
  constexpr uint64_t kLeastCellBytes = 15;
  n = std::min({n, partBytes / kLeastCellBytes,
                uint64_t{budget_.left()} / (sizeof(std::string_view) + 2 * sizeof(uint32_t))});
  table_.reserveOwnedCells(static_cast<size_t>(n));
}

void MemoryBudget::take(size_t n, const std::string& what) {
  if (!tryTake(n)) exceeded(what);
}

void MemoryBudget::exceeded(const std::string& what) const {
  fail(source_, what + " would take more than the " + std::to_string(limit_) +
                    " bytes of memory a workbook may take");
}

DataTable SheetCells::take() {
  table_.setRowCount(static_cast<int>(lastRow_ + 1));
  table_.setColCount(static_cast<int>(lastCol_ + 1));
  return std::move(table_);
}

void fail(std::string_view source, const std::string& what) {
  throw Error("Cannot load " + sourceForMessage(source) + ": " + what);
}

}  // namespace excel

}  // namespace kaldren
