#include "qt/grid_model.h"

#include <algorithm>

#include "data/shown_text.h"
#include "qt/qt_text.h"

namespace kaldren::qt {

GridModel::GridModel(const model::StringGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid), rows_(grid.rowCount()), cols_(grid.colCount()) {}

int GridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shownRows();
}

int GridModel::shownRows() const {
  return windowed() ? std::min(windowRows_, rows_ - first_) : rows_;
}

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || !grid_.cells()) return {};
  // A cell is shown cut to what a screen holds; the table keeps it whole.
  const std::string_view cell = grid_.cells()->cell(index.column(), first_ + index.row());
  if (cell.size() <= kMaxShownChars) return toQ(cell);
  return toQ(shownCell(cell));
}

QVariant GridModel::headerData(int section, Qt::Orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  return first_ + section + 1;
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
  if (!windowed()) first_ = 0;
  first_ = std::clamp(first_, 0, std::max(0, rows_ - 1));
  endResetModel();
}

void GridModel::setWindow(int first, int rows) {
  if (!windowed()) return;
  rows = std::max(rows, 1);
  // The window's last row may be cut by the view's bottom: it may start one row later.
  first = std::clamp(first, 0, std::max(0, rows_ - rows + 1));
  const bool moved = first != first_;
  // Rows come and go at the window's end (a reset would lose the view's column widths).
  const int before = shownRows();
  const int after = std::min(rows, rows_ - first);
  if (after > before) beginInsertRows(QModelIndex(), before, after - 1);
  if (after < before) beginRemoveRows(QModelIndex(), after, before - 1);
  first_ = first;
  windowRows_ = rows;
  if (after > before) endInsertRows();
  if (after < before) endRemoveRows();
  if (moved && after > 0 && cols_ > 0)
    emit dataChanged(index(0, 0), index(after - 1, cols_ - 1), {Qt::DisplayRole});
}

}  // namespace kaldren::qt
