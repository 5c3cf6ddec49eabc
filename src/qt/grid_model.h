#pragma once
// The data table as a Qt table model. Cells are read from the table when the view
// paints them; nothing is copied, so a 20 x 65535 table costs no more than a small one.
// A grid of more rows than kWholeRows is shown through a window of them: the model then
// holds the rows the view shows, from firstRow() on, and the view scrolls the window
// (GridView), so that neither holds anything per row of a table of millions.
#include <QAbstractTableModel>

#include "model/string_grid.h"

namespace kaldren::qt {

class GridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // The most rows a view is given whole (a text table's, with room to spare).
  static constexpr int kWholeRows = 1 << 17;

  explicit GridModel(const model::StringGrid& grid, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The grid's size or the table's cells changed.
  void reload();

  // The grid's rows, whole or not.
  int gridRows() const { return rows_; }
  bool windowed() const { return rows_ > kWholeRows; }
  // The grid row of the model's row 0.
  int firstRow() const { return first_; }
  int windowRows() const { return windowRows_; }
  // The window shows `rows` grid rows from `first` (kept within the grid): rows come or
  // go at its end, a move changes its cells.
  void setWindow(int first, int rows);

 private:
  const model::StringGrid& grid_;
  int rows_ = 0, cols_ = 0;
  int first_ = 0, windowRows_ = 1;
  int shownRows() const;
};

}  // namespace kaldren::qt
