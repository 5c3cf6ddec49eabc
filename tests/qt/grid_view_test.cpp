// The "Data Base" grid's view: columns sized by dragging their border in the grid, a
// double-click on the border fitting the title, cut cells shown whole in a tip.
#include "qt/grid_view.h"

#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <memory>
#include <string>
#include <vector>

#include "model/form.h"
#include "pages/table_cells.h"
#include "qt/widget_tree.h"
#include "qt_app.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::qtApp;

struct GridForm : model::Form {
  GridForm() : model::Form("GridForm", "", nullptr) { grid.setBounds(0, 0, 600, 300); }
  DataTable table;
  TableCells cells{table};
  model::StringGrid grid{this, "grid", &cells};
};

const char* const kLong = "Temperature <of> the furnace wall";

class GridViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qtApp();
    const std::string titles[] = {"T", kLong, "Column number 3", ""};
    for (int c = 0; c < 4; ++c) {
      form.table.setCell(c, 0, titles[c]);
      for (int r = 1; r < 5; ++r) form.table.setCell(c, r, std::to_string(c * 10 + r));
    }
    host = std::make_unique<QWidget>();
    host->resize(600, 300);
    tree = std::make_unique<WidgetTree>(form, host.get());
    form.grid.setColCount(4);
    form.grid.setRowCount(5);
    form.grid.refresh();
    view = tree->widgetAs<GridView>(form.grid);
    ASSERT_NE(view, nullptr);
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
  }
  void TearDown() override {
    QToolTip::hideText();
    tree.reset();
    host.reset();
  }

  QWidget* vp() const { return view->viewport(); }
  int border(int column) const {
    return view->columnViewportPosition(column) + view->columnWidth(column);
  }
  void send(QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, vp()->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(vp(), &e);
  }
  void drag(int fromX, int toX, int y = 20) {
    send(QEvent::MouseButtonPress, {fromX, y}, Qt::LeftButton);
    send(QEvent::MouseMove, {(fromX + toX) / 2, y}, Qt::LeftButton);
    send(QEvent::MouseMove, {toX, y}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {toX, y}, Qt::NoButton);
  }
  void doubleClick(int x, int y = 20) {
    send(QEvent::MouseButtonPress, {x, y}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {x, y}, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, {x, y}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {x, y}, Qt::NoButton);
  }
  // The tip shown over the cell at `at` in the viewport, or empty.
  QString tipAt(QPoint at) {
    QToolTip::hideText();
    for (int i = 0; i < 100 && QToolTip::isVisible(); ++i) QTest::qWait(20);
    QHelpEvent e(QEvent::ToolTip, at, vp()->mapToGlobal(at));
    QApplication::sendEvent(vp(), &e);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  }
  QPoint cellCentre(int row, int column) const {
    return view->visualRect(view->model()->index(row, column)).center();
  }
  int neededWidth(int column) const {
    const QModelIndex title = view->model()->index(0, column);
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.font = view->font();
    return view->itemDelegate(title)->sizeHint(option, title).width();
  }

  GridForm form;
  std::unique_ptr<QWidget> host;
  std::unique_ptr<WidgetTree> tree;
  GridView* view = nullptr;
};

TEST_F(GridViewTest, ColumnsStartAtTheDefaultWidthWithTheirTitlesCut) {
  for (int c = 0; c < 4; ++c) EXPECT_EQ(view->columnWidth(c), 64) << c;
  EXPECT_TRUE(view->isCut(view->model()->index(0, 1)));
  EXPECT_FALSE(view->isCut(view->model()->index(0, 0)));
  EXPECT_FALSE(view->isCut(view->model()->index(1, 1)));
}

// A press within a few pixels of a border, either side of it, takes the border of the
// column on its left; the drag sets that column's width and no other.
TEST_F(GridViewTest, DraggingABorderSizesTheColumnLeftOfIt) {
  const struct {
    const char* name;
    int column;
    int grabOffset;  // from the border
    int dx;
    int width;  // expected
  } cases[] = {
      {"WidenedFromTheBorder", 1, 0, 90, 64 + 90},
      {"GrabbedJustLeft", 1, -GridView::kGrabDistance, 40, 64 + 40},
      {"GrabbedJustRight", 1, GridView::kGrabDistance, 40, 64 + 40},
      {"Narrowed", 2, 0, -30, 64 - 30},
      {"NeverBelowTheMinimum", 0, 0, -200, GridView::kMinColumnWidth},
      {"LastColumnFromTheEmptyArea", 3, 2, 25, 64 + 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int k = 0; k < 4; ++k) view->horizontalHeader()->resizeSection(k, 64);
    const int x = border(c.column) + c.grabOffset;
    ASSERT_EQ(view->borderAt(x), c.column);
    view->clearSelection();
    drag(x, x + c.dx);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(view->columnWidth(k), k == c.column ? c.width : 64) << k;
    // The press was the border's, not a click on a cell.
    EXPECT_TRUE(view->selectionModel()->selectedIndexes().isEmpty());
  }
}

TEST_F(GridViewTest, PressAwayFromABorderSelectsTheCell) {
  const QPoint at = cellCentre(2, 1);
  ASSERT_EQ(view->borderAt(at.x()), -1);
  QTest::mouseClick(vp(), Qt::LeftButton, {}, at);
  const auto selected = view->selectionModel()->selectedIndexes();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected[0], view->model()->index(2, 1));
  for (int k = 0; k < 4; ++k) EXPECT_EQ(view->columnWidth(k), 64) << k;
}

TEST_F(GridViewTest, CursorShowsTheBorderUnderTheMouse) {
  send(QEvent::MouseMove, {border(0), 30}, Qt::NoButton);
  EXPECT_EQ(vp()->cursor().shape(), Qt::SplitHCursor);
  send(QEvent::MouseMove, cellCentre(1, 1), Qt::NoButton);
  EXPECT_EQ(vp()->cursor().shape(), Qt::ArrowCursor);
}

// A double-click on a border fits the column to its title, wider or narrower: the
// title then shows whole.
TEST_F(GridViewTest, DoubleClickOnABorderFitsTheTitle) {
  const int grid = view->showGrid() ? 1 : 0;
  for (int column : {1, 2}) {
    SCOPED_TRACE(column);
    doubleClick(border(column));
    EXPECT_EQ(view->columnWidth(column), neededWidth(column) + grid);
    EXPECT_GT(view->columnWidth(column), 64);
    EXPECT_FALSE(view->isCut(view->model()->index(0, column)));
  }
  doubleClick(border(0));
  EXPECT_EQ(view->columnWidth(0), std::max(neededWidth(0) + grid, GridView::kMinColumnWidth));
  EXPECT_LT(view->columnWidth(0), 64);
  EXPECT_FALSE(view->isCut(view->model()->index(0, 0)));
  // An empty title keeps a column whose border can still be grabbed.
  doubleClick(border(3));
  EXPECT_EQ(view->columnWidth(3), GridView::kMinColumnWidth);
  EXPECT_EQ(view->borderAt(border(3)), 3);
}

TEST_F(GridViewTest, TitleLongerThanTheViewIsFittedToTheView) {
  form.table.setCell(1, 0, std::string(400, 'W'));
  form.grid.refresh();
  doubleClick(border(1));
  EXPECT_EQ(view->columnWidth(1), vp()->width());
  EXPECT_TRUE(view->isCut(view->model()->index(0, 1)));
}

TEST_F(GridViewTest, CutCellShowsWholeInATip) {
  // The whole title, as text: its "<of>" is no markup.
  QTextDocument tip;
  tip.setHtml(tipAt(cellCentre(0, 1)));
  EXPECT_EQ(tip.toPlainText(), QString::fromUtf8(kLong));
  EXPECT_EQ(tipAt(cellCentre(0, 0)), "");  // "T" fits
  EXPECT_EQ(tipAt(cellCentre(1, 1)), "");  // "11" fits
  doubleClick(border(1));
  EXPECT_EQ(tipAt(cellCentre(0, 1)), "");  // fitted: nothing is cut
  const QPoint below(10, view->rowViewportPosition(4) + view->rowHeight(4) + 20);
  EXPECT_EQ(tipAt(below), "");
}

// A title of a thousand characters (what the grid shows of a longer one) wraps in its tip
// rather than running past the screen's edge, with or without spaces to wrap at.
TEST_F(GridViewTest, LongTitleWrapsInItsTip) {
  const struct {
    const char* name;
    std::string title;
  } cases[] = {
      {"Words",
       [] {
         std::string t;
         for (int k = 0; k < 120; ++k) t += "reading" + std::to_string(k) + " ";
         return t;
       }()},
      {"OneWord", std::string(5000, 'W')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    form.table.setCell(1, 0, c.title);
    form.grid.refresh();
    const QString tip = tipAt(cellCentre(0, 1));
    ASSERT_FALSE(tip.isEmpty());
    // Every character is there, in lines.
    QTextDocument doc;
    doc.setHtml(tip);
    EXPECT_EQ(doc.toPlainText().remove(QLatin1Char('\n')),
              view->model()->index(0, 1).data().toString());
    QWidget* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->inherits("QTipLabel") && w->isVisible()) shown = w;
    ASSERT_NE(shown, nullptr);
    EXPECT_LE(shown->width(), shown->screen()->availableGeometry().width());
  }
}

// A new table starts again from the default widths.
TEST_F(GridViewTest, ANewTableStartsAtTheDefaultWidths) {
  drag(border(1), border(1) + 50);
  ASSERT_EQ(view->columnWidth(1), 114);
  form.table.clear();
  form.table.setCell(0, 0, "A");
  form.table.setCell(1, 0, "B");
  form.grid.setColCount(2);
  form.grid.setRowCount(1);
  form.grid.refresh();
  EXPECT_EQ(view->columnWidth(0), 64);
  EXPECT_EQ(view->columnWidth(1), 64);
}

}  // namespace
}  // namespace kaldren::qt

namespace kaldren::qt {
namespace {

// A long table's grid: twenty million rows shown through a window of the rows the view
// shows, the scroll bar, the wheel's and the keys' moves covering every row.
TEST(LongGridView, ScrollsThroughEveryRowHoldingOnlyTheRowsShown) {
  qtApp();
  constexpr int kRows = 20'000'000;
  GridForm form;
  auto values = std::make_shared<std::vector<double>>(kRows);
  for (int k = 0; k < kRows; ++k) (*values)[static_cast<size_t>(k)] = k * 0.5;
  LongTable table;
  table.addColumn({"U", values, 1});
  form.table.setCell(0, 0, "U");
  form.cells.showLong(&table);
  auto host = std::make_unique<QWidget>();
  host->resize(600, 300);
  WidgetTree tree(form, host.get());
  form.grid.setRowCount(kRows + 1);
  form.grid.refresh();
  auto* view = tree.widgetAs<GridView>(form.grid);
  ASSERT_NE(view, nullptr);
  host->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));

  // The model and the view's rows are the rows shown, not the table's.
  const QAbstractItemModel* m = view->model();
  const int shown = m->rowCount();
  EXPECT_GT(shown, 5);
  EXPECT_LT(shown, 40);
  EXPECT_EQ(view->verticalHeader()->count(), shown);
  EXPECT_EQ(m->index(0, 0).data().toString(), "U");
  EXPECT_EQ(view->verticalScrollBar()->maximum(), kRows + 1 - (shown - 1));

  view->scrollToBottom();
  EXPECT_EQ(view->firstGridRow(), kRows + 1 - (shown - 1));
  EXPECT_EQ(m->index(shown - 2, 0).data().toString(), "9999999.5");
  EXPECT_EQ(view->gridRowAt(view->rowViewportPosition(shown - 2)), kRows);

  // The keys move the cell through the window: Ctrl+Home to the title, Down past the
  // rows shown, Ctrl+End to the last.
  view->setFocus();
  view->setCurrentIndex(m->index(0, 0));
  QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(view->firstGridRow(), 0);
  EXPECT_EQ(view->currentIndex().row(), 0);
  for (int k = 0; k < shown + 3; ++k) QTest::keyClick(view, Qt::Key_Down);
  EXPECT_EQ(view->firstGridRow() + view->currentIndex().row(), shown + 3);
  EXPECT_EQ(view->currentIndex().data().toString(), QString::number((shown + 2) * 0.5, 'f', 1));
  QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(view->currentIndex().data().toString(), "9999999.5");
  // The scroll bar moves the window; the current cell, on a row no longer shown, goes.
  view->scrollToGridRow(1000);
  EXPECT_EQ(m->index(0, 0).data().toString(), "499.5");
  EXPECT_FALSE(view->currentIndex().isValid());
  // A taller view shows more rows from the same one, the column as wide as it was made.
  view->setColumnWidth(0, 150);
  form.grid.setBounds(0, 0, 600, 500);
  QApplication::processEvents();
  EXPECT_GT(m->rowCount(), shown);
  EXPECT_EQ(m->index(0, 0).data().toString(), "499.5");
  EXPECT_EQ(view->columnWidth(0), 150);
}

}  // namespace
}  // namespace kaldren::qt
