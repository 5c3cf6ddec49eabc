#include "data/data_table.h"

#include <algorithm>

namespace kaldren {

namespace {
const std::string kEmpty;
const std::vector<std::string> kNoCells;
}  // namespace

void DataTable::setColCount(int n) { colCount_ = std::max(1, n); }
void DataTable::setRowCount(int n) { rowCount_ = std::max(1, n); }

const std::string& DataTable::cell(int col, int row) const {
  if (col < 0 || row < 0 || col >= static_cast<int>(cols_.size())) return kEmpty;
  const auto& c = cols_[static_cast<size_t>(col)];
  if (row >= static_cast<int>(c.size())) return kEmpty;
  return c[static_cast<size_t>(row)];
}

void DataTable::setCell(int col, int row, std::string text) {
  if (col < 0 || row < 0) return;
  auto& c = columnStorage(col);
  if (row >= static_cast<int>(c.size())) {
    if (text.empty()) return;  // an empty cell is what an unwritten one reads as
    c.resize(static_cast<size_t>(row) + 1);
  }
  c[static_cast<size_t>(row)] = std::move(text);
}

std::vector<std::string>& DataTable::columnStorage(int col) {
  if (col >= static_cast<int>(cols_.size())) cols_.resize(static_cast<size_t>(col) + 1);
  return cols_[static_cast<size_t>(col)];
}

const std::vector<std::string>& DataTable::columnStorage(int col) const {
  if (col < 0 || col >= static_cast<int>(cols_.size())) return kNoCells;
  return cols_[static_cast<size_t>(col)];
}

int DataTable::storedRows(int col) const {
  if (col < 0 || col >= static_cast<int>(cols_.size())) return 0;
  return static_cast<int>(cols_[static_cast<size_t>(col)].size());
}

void DataTable::clear() {
  cols_.clear();
  colCount_ = 1;
  rowCount_ = 1;
}

}  // namespace kaldren
