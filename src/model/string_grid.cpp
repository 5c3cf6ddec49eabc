/*
 * Keeps the grid's dimensions at 1 or more and notifies only on a real change.
 */
#include "model/string_grid.h"

#include <algorithm>

namespace kaldren::model {

StringGrid::StringGrid(Control* parent, std::string name, const GridCells* cells)
    : Control(Kind::StringGrid, parent, std::move(name)), cells_(cells) {}

void StringGrid::setColCount(int n) {
  // Clamped before the comparison, so 0 on a one-column grid changes nothing.
  n = std::max(1, n);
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

}  // namespace kaldren::model
