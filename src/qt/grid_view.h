#pragma once
// The "Data Base" grid's view: a plain table without headers whose columns the user
// widens or narrows by dragging a column's right border anywhere in the grid; a
// double-click on the border fits the column to its title (row 0). A cell whose text
// the column cuts shows it whole as a tool tip.
#include <QTableView>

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

 protected:
  bool viewportEvent(QEvent* event) override;

 private:
  bool mouse(QEvent* event);

  int dragged_ = -1;  // the column being sized, or -1
  // The button went down on a border: its release is not the grid's.
  bool borderPress_ = false;
  int dragStartX_ = 0, dragStartWidth_ = 0;
};

}  // namespace kaldren::qt
