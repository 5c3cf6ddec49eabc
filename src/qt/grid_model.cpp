#include "qt/grid_model.h"

#include "data/shown_text.h"
#include "qt/qt_text.h"

namespace kaldren::qt {

GridModel::GridModel(const model::StringGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid), rows_(grid.rowCount()), cols_(grid.colCount()) {}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || !grid_.cells()) return {};
  // A cell is shown cut to what a screen holds; the table keeps it whole.
  const std::string_view cell = grid_.cells()->cell(index.column(), index.row());
  if (cell.size() <= kMaxShownChars) return toQ(cell);
  return toQ(shownCell(cell));
}

QVariant GridModel::headerData(int section, Qt::Orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  return section + 1;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  // Scrolled and selected, never edited.
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void GridModel::reload() {
  beginResetModel();
  // The counts are taken at the reset so the view never asks beyond what it was told.
  rows_ = grid_.rowCount();
  cols_ = grid_.colCount();
  endResetModel();
}

}  // namespace kaldren::qt
