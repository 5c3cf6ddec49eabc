#pragma once
// A read-only grid over the data table; it shows colCount x rowCount cells.
#include "data/data_table.h"
#include "ui/control.h"

namespace kaldren::ui {

class StringGrid : public Control {
 public:
  StringGrid(Control* parent, std::string name, const DataTable* table);
  const DataTable* table() const { return table_; }
  int colCount() const { return colCount_; }
  int rowCount() const { return rowCount_; }
  void setColCount(int n);
  void setRowCount(int n);
  // The table's cells changed; the binding reloads what it shows.
  void refresh() { notify(); }

 private:
  const DataTable* table_;
  int colCount_ = 1, rowCount_ = 1;
};

}  // namespace kaldren::ui
