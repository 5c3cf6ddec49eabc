#pragma once
// The data table as the cells of a grid control.
#include "data/data_table.h"
#include "model/string_grid.h"

namespace kaldren {

class TableCells final : public model::GridCells {
 public:
  explicit TableCells(const DataTable& table) : table_(table) {}
  std::string_view cell(int col, int row) const override { return table_.cell(col, row); }

 private:
  const DataTable& table_;
};

}  // namespace kaldren
