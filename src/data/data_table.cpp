#include "data/data_table.h"

#include <algorithm>
#include <cstring>

namespace kaldren {

namespace {
const std::vector<std::string_view> kNoColumn;
constexpr size_t kBlock = 64 * 1024;
}  // namespace

void DataTable::setColCount(int n) { colCount_ = std::max(1, n); }
void DataTable::setRowCount(int n) { rowCount_ = std::max(1, n); }

std::string_view DataTable::cell(int col, int row) const {
  if (col < 0 || row < 0 || col >= static_cast<int>(cols_.size())) return {};
  const auto& c = cols_[static_cast<size_t>(col)];
  if (row >= static_cast<int>(c.size())) return {};
  return c[static_cast<size_t>(row)];
}

std::string_view DataTable::store(std::string_view text) {
  if (text.empty()) return {};
  if (text.size() > blockSize_ - blockUsed_) {
    const size_t size = std::max(kBlock, text.size());
    blocks_.push_back(std::make_unique<char[]>(size));
    blockSize_ = size;
    blockUsed_ = 0;
  }
  char* at = blocks_.back().get() + blockUsed_;
  std::memcpy(at, text.data(), text.size());
  blockUsed_ += text.size();
  return {at, text.size()};
}

void DataTable::setCell(int col, int row, std::string_view text) {
  if (col < 0 || row < 0) return;
  auto& c = columnStorage(col);
  if (row >= static_cast<int>(c.size())) {
    if (text.empty()) return;  // an empty cell is what an unwritten one reads as
    c.resize(static_cast<size_t>(row) + 1);
  }
  c[static_cast<size_t>(row)] = store(text);
}

std::vector<std::string_view>& DataTable::columnStorage(int col) {
  if (col >= static_cast<int>(cols_.size())) cols_.resize(static_cast<size_t>(col) + 1);
  return cols_[static_cast<size_t>(col)];
}

const std::vector<std::string_view>& DataTable::columnStorage(int col) const {
  if (col < 0 || col >= static_cast<int>(cols_.size())) return kNoColumn;
  return cols_[static_cast<size_t>(col)];
}

void DataTable::keepText(std::unique_ptr<const std::string> text) {
  if (text) texts_.push_back(std::move(text));
}

int DataTable::storedRows(int col) const {
  if (col < 0 || col >= static_cast<int>(cols_.size())) return 0;
  return static_cast<int>(cols_[static_cast<size_t>(col)].size());
}

void DataTable::clear() {
  cols_.clear();
  texts_.clear();
  blocks_.clear();
  blockUsed_ = blockSize_ = 0;
  colCount_ = 1;
  rowCount_ = 1;
}

}  // namespace kaldren
