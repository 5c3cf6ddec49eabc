#pragma once
// The data table as a Qt table model. Cells are read from the table when the view
// paints them; nothing is copied, so a 20 x 65535 table costs no more than a small one.
#include <QAbstractTableModel>

#include "model/string_grid.h"

namespace kaldren::qt {

class GridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit GridModel(const model::StringGrid& grid, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The grid's size or the table's cells changed.
  void reload();

 private:
  const model::StringGrid& grid_;
  int rows_ = 0, cols_ = 0;
};

}  // namespace kaldren::qt
