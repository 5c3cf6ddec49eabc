#pragma once
// The table of loaded measurements: text cells addressed by (column, row) from 0,
// row 0 holding the column titles. Cells written outside the stated size are kept
// (column extraction reads them) without changing ColCount or RowCount.
#include <string>
#include <vector>

namespace kaldren {

class DataTable {
 public:
  // The largest count a table may state; larger tables are refused by the readers.
  static constexpr int kMaxCount = 65535;

  int colCount() const { return colCount_; }
  int rowCount() const { return rowCount_; }
  // A count below 1 gives 1; changing the size never alters cells.
  void setColCount(int n);
  void setRowCount(int n);

  // A cell never written (or with a negative address) reads as the empty text.
  const std::string& cell(int col, int row) const;
  void setCell(int col, int row, std::string text);

  // Removes every cell and sets the size to 1 x 1.
  void clear();

  // Columns that hold any stored cell (may exceed colCount()).
  int storedColumns() const { return static_cast<int>(cols_.size()); }
  // Rows stored in one column (may exceed rowCount()).
  int storedRows(int col) const;

  // Direct access to a column's storage for bulk readers: column `col` is created if
  // absent. Rows beyond the vector's size read as empty.
  std::vector<std::string>& columnStorage(int col);
  // Read access for bulk writers of output: an absent column is an empty vector.
  const std::vector<std::string>& columnStorage(int col) const;

 private:
  int colCount_ = 1;
  int rowCount_ = 1;
  std::vector<std::vector<std::string>> cols_;
};

}  // namespace kaldren
