#pragma once
// The table of loaded measurements: text cells addressed by (column, row) from 0,
// row 0 holding the column titles. Cells written outside the stated size are kept
// (column extraction reads them) without changing ColCount or RowCount.
//
// A cell is a view into text the table keeps: a reader hands over the decoded file
// once and its cells point into it, so a table of a million cells costs 16 bytes a
// cell instead of a string object (and often a heap block) each.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kaldren {

class DataTable {
 public:
  // The largest count a table may state; larger tables are refused by the readers.
  static constexpr int kMaxCount = 65535;

  DataTable() = default;
  DataTable(const DataTable&) = delete;
  DataTable& operator=(const DataTable&) = delete;
  DataTable(DataTable&&) = default;
  DataTable& operator=(DataTable&&) = default;

  int colCount() const { return colCount_; }
  int rowCount() const { return rowCount_; }
  // A count below 1 gives 1; changing the size never alters cells.
  void setColCount(int n);
  void setRowCount(int n);

  // A cell never written (or with a negative address) reads as the empty text. The
  // view stays valid until the table is cleared or destroyed.
  std::string_view cell(int col, int row) const;
  // Copies `text` into the table's own storage.
  void setCell(int col, int row, std::string_view text);

  // Removes every cell and sets the size to 1 x 1.
  void clear();

  // Columns that hold any stored cell (may exceed colCount()).
  int storedColumns() const { return static_cast<int>(cols_.size()); }
  // Rows stored in one column (may exceed rowCount()).
  int storedRows(int col) const;

  // Direct access to a column's cells for bulk readers: column `col` is created if
  // absent; rows beyond the vector's size read as empty. Views stored here must point
  // into text the table keeps (keepText) or into static storage.
  std::vector<std::string_view>& columnStorage(int col);
  // Read access for bulk writers of output: an absent column is an empty vector.
  const std::vector<std::string_view>& columnStorage(int col) const;

  // Keeps `text` as long as the cells; views into *text may then be stored.
  void keepText(std::unique_ptr<const std::string> text);

 private:
  std::string_view store(std::string_view text);

  int colCount_ = 1;
  int rowCount_ = 1;
  std::vector<std::vector<std::string_view>> cols_;
  std::vector<std::unique_ptr<const std::string>> texts_;
  // Storage for single cells written by setCell, in blocks that never move.
  std::vector<std::unique_ptr<char[]>> blocks_;
  size_t blockUsed_ = 0, blockSize_ = 0;
};

}  // namespace kaldren
