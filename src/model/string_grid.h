#pragma once
// A read-only grid over a source of text cells; it shows colCount x rowCount of them.
#include <string_view>

#include "model/control.h"

namespace kaldren::model {

// What a grid reads its cells from. The model knows nothing of where they live (the
// program's data table, a test's array); the binding asks only for the cells it paints.
class GridCells {
 public:
  virtual ~GridCells() = default;
  // A cell outside the source reads as the empty text; the view is valid until the
  // source changes (a cell the source writes when asked: until the next is asked for).
  virtual std::string_view cell(int col, int row) const = 0;
};

class StringGrid : public Control {
 public:
  StringGrid(Control* parent, std::string name, const GridCells* cells);
  const GridCells* cells() const { return cells_; }
  int colCount() const { return colCount_; }
  int rowCount() const { return rowCount_; }
  void setColCount(int n);
  void setRowCount(int n);
  // The cells changed; the binding reloads what it shows.
  void refresh() { notify(); }

 private:
  const GridCells* cells_;
  int colCount_ = 1, rowCount_ = 1;
};

}  // namespace kaldren::model
