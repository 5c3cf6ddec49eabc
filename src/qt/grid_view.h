#pragma once
// The "Data Base" grid's view: a plain table without headers whose columns the user
// widens or narrows by dragging a column's right border anywhere in the grid; a
// double-click on the border fits the column to its title (row 0). A cell whose text
// the column cuts shows it whole as a tool tip. A grid longer than its model holds at
// once (GridModel::windowed) scrolls the model's window: the scroll bar, the wheel and
// the keys cover every row of the grid.
#include <QTableView>

#include "qt/grid_model.h"

namespace kaldren::qt {

class GridView : public QTableView {
  Q_OBJECT
 public:
  // How near a border (in pixels, either side) the mouse grabs it.
  static constexpr int kGrabDistance = 3;
  // No column is dragged or fitted narrower, so its border stays in reach.
  static constexpr int kMinColumnWidth = 12;

  explicit GridView(QWidget* parent = nullptr);

  // The column whose right border lies within kGrabDistance of viewport x, or -1.
  int borderAt(int x) const;
  // The width that shows the column's title whole (at most the viewport's width).
  int titleWidth(int column) const;
  // The cell's text does not fit its column.
  bool isCut(const QModelIndex& index) const;

  void reset() override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

  // The grid row at viewport y (the model's row where the grid is shown whole), or -1.
  int gridRowAt(int y) const;
  // The first grid row shown, of a grid shown through a window (GridModel); 0 otherwise.
  int firstGridRow() const;
  // Scrolls a windowed grid so that grid row `row` is the first shown.
  void scrollToGridRow(int row);

 protected:
  bool viewportEvent(QEvent* event) override;
  void updateGeometries() override;
  void scrollContentsBy(int dx, int dy) override;
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

 private:
  bool mouse(QEvent* event);
  // The model, when it shows a window of a longer grid.
  GridModel* windowedModel() const;
  // Rows the viewport shows whole (at least one).
  int fullRows() const;
  // The window moved to start at `first`: the current cell stays on its grid row while
  // that is shown.
  void moveWindow(int first);
  bool settingBar_ = false;  // the window's own change of the scroll bar

  int dragged_ = -1;  // the column being sized, or -1
  // The button went down on a border: its release is not the grid's.
  bool borderPress_ = false;
  int dragStartX_ = 0, dragStartWidth_ = 0;
};

}  // namespace kaldren::qt
