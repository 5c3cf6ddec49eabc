#pragma once
// The data table as the cells of a grid control. While a long table is loaded the text
// table holds its titles only; the rows below them are the long table's values, each
// written when the grid asks for it, so the grid holds nothing per row.
#include <string>

#include "data/data_table.h"
#include "data/long_table.h"
#include "model/string_grid.h"

namespace kaldren {

class TableCells final : public model::GridCells {
 public:
  explicit TableCells(const DataTable& table) : table_(table) {}
  // The rows below the titles come from `values` while it is set (null: from the text
  // table), written with `mark` as the decimal mark.
  void showLong(const LongTable* values, char mark = '.') {
    long_ = values;
    mark_ = mark;
  }
  // A long table's value is written with its column's decimals (the shortest text that
  // reads back the same where they are not known); a missing one is empty. Its text
  // stays valid until the next cell is asked for.
  std::string_view cell(int col, int row) const override;

 private:
  const DataTable& table_;
  const LongTable* long_ = nullptr;
  char mark_ = '.';
  mutable std::string written_;
};

}  // namespace kaldren
