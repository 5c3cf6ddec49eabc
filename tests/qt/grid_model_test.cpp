// The data table grid: cells read straight from the table, the grid's own size.
#include "qt/grid_model.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableView>

#include "model/form.h"
#include "pages/table_cells.h"
#include "qt/widget_tree.h"
#include "qt_app.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::qtApp;

// The table is addressed column first and the model row first, so the cell set at (1, 2) is read
// back at index (2, 1). The grid is 2 columns by 3 rows, smaller than what the table holds.
TEST(GridModel, ShowsTheGridsSizeAndTheTablesCells) {
  DataTable table;
  TableCells cells(table);
  model::StringGrid grid(nullptr, "grid", &cells);
  table.setCell(0, 0, "Time");
  table.setCell(1, 0, "U");
  table.setCell(1, 2, "5.5");
  table.setCell(4, 9, "kept beyond the size");
  grid.setColCount(2);
  grid.setRowCount(3);
  GridModel model(grid);

  EXPECT_EQ(model.columnCount(), 2);
  EXPECT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.data(model.index(0, 0)).toString(), "Time");
  EXPECT_EQ(model.data(model.index(0, 1)).toString(), "U");
  EXPECT_EQ(model.data(model.index(2, 1)).toString(), "5.5");
  EXPECT_EQ(model.data(model.index(1, 0)).toString(), "");
  // This is the place of the text stored at column 4, row 9: the grid's size bounds the indexes,
  // not the table's contents.
  EXPECT_FALSE(model.index(9, 4).isValid());
  // Read only: selectable, never editable.
  EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsSelectable);
  EXPECT_FALSE(model.data(model.index(0, 0), Qt::EditRole).isValid());
}

TEST(GridModel, HugeCellIsShownCut) {
  DataTable table;
  TableCells cells(table);
  model::StringGrid grid(nullptr, "grid", &cells);
  // About a million characters come back as the first 1000 and an ellipsis, 1001 in all. The
  // neighbour below has exactly 1000, the longest text checked here to be shown whole, without the
  // ellipsis.
  table.setCell(0, 0, std::string(1u << 20, 'x'));
  table.setCell(0, 1, std::string(1000, 'y'));
  grid.setRowCount(2);
  GridModel model(grid);
  EXPECT_EQ(model.data(model.index(0, 0)).toString(), QString(1000, 'x') + QChar(0x2026));
  EXPECT_EQ(model.data(model.index(1, 0)).toString(), QString(1000, 'y'));
}

TEST(GridModel, CountsChangeOnlyAtAReload) {
  DataTable table;
  TableCells cells(table);
  model::StringGrid grid(nullptr, "grid", &cells);
  GridModel model(grid);
  int resets = 0;
  QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
  grid.setRowCount(5);
  // Qt views keep their own record of a model's size and rely on its signals to learn of a change.
  // The model therefore goes on reporting its old count of 1 although the grid already has 5 rows.
  EXPECT_EQ(model.rowCount(), 1);  // the view is told at the reset, never before
  model.reload();
  EXPECT_EQ(model.rowCount(), 5);
  EXPECT_EQ(resets, 1);
}

// The order of the members matters: the cells refer to the table and the grid to the cells, so
// each must be constructed after what it uses and destroyed before it.
struct GridForm : model::Form {
  GridForm() : model::Form("GridForm", "", nullptr) { grid.setBounds(0, 0, 300, 200); }
  DataTable table;
  TableCells cells{table};
  model::StringGrid grid{this, "grid", &cells};
};

TEST(GridView, PlainGridOverALargeTable) {
  qtApp();
  GridForm form;
  // 20 columns of 65535 values, as the largest tables the readers accept.
  for (int c = 0; c < 20; ++c) {
    std::string title = "C";
    title += std::to_string(c);  // "C" + ... trips a false -Wrestrict of GCC 12 at -O3
    form.table.setCell(c, 0, title);
    // Row 0 holds the title, so rows 1 to 65534 make up 65535 rows. Each value is its own row
    // number, which lets a cell read from the wrong row show up.
    for (int r = 1; r < 65535; ++r) form.table.setCell(c, r, std::to_string(r));
  }
  auto host = std::make_unique<QWidget>();
  WidgetTree tree(form, host.get());
  auto* view = tree.widgetAs<QTableView>(form.grid);
  ASSERT_NE(view, nullptr);
  // The sizes are set after the widgets exist and no reload is asked for here, so the change has
  // to reach the view's model through the tree.
  form.grid.setColCount(20);
  form.grid.setRowCount(65535);

  // The pointer is taken once and used again after the refresh below, so the view must keep the
  // same model throughout.
  const QAbstractItemModel* m = view->model();
  EXPECT_EQ(m->columnCount(), 20);
  EXPECT_EQ(m->rowCount(), 65535);
  EXPECT_EQ(m->data(m->index(0, 19)).toString(), "C19");
  EXPECT_EQ(m->data(m->index(65534, 3)).toString(), "65534");
  // A grid without fixed rows or columns: no headers, no editing.
  EXPECT_TRUE(view->horizontalHeader()->isHidden());
  EXPECT_TRUE(view->verticalHeader()->isHidden());
  EXPECT_EQ(view->editTriggers(), QAbstractItemView::NoEditTriggers);

  // A refreshed table is shown at once.
  form.table.clear();
  form.table.setCell(0, 0, "only");
  form.grid.setColCount(1);
  form.grid.setRowCount(1);
  form.grid.refresh();
  EXPECT_EQ(m->rowCount(), 1);
  EXPECT_EQ(m->data(m->index(0, 0)).toString(), "only");
  // This deletes the host before the tree, the reverse of what leaving the scope would do, while
  // the form outlives both.
  host.reset();
}

}  // namespace
}  // namespace kaldren::qt
