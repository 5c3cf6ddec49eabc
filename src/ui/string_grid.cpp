/*
 * Clamps the column and row counts to at least 1 and notifies only on a change.
 */
#include "ui/string_grid.h"

#include <algorithm>

namespace kaldren::ui {

StringGrid::StringGrid(Control* parent, std::string name, const DataTable* table)
    : Control(Kind::StringGrid, parent, std::move(name)), table_(table) {}

void StringGrid::setColCount(int n) {
  n = std::max(1, n);
  // Compared after clamping: setting 0 on a one-column grid notifies nobody.
  if (n == colCount_) return;
  colCount_ = n;
  notify();
}

void StringGrid::setRowCount(int n) {
  n = std::max(1, n);
  if (n == rowCount_) return;
  rowCount_ = n;
  notify();
}

}  // namespace kaldren::ui
