// The "Data Base" page in the real window: a column widened by dragging its border with
// the mouse, another fitted to its title by a double-click, and a cut title read whole
// in its tip; a screenshot of the window with the tip over it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QToolTip>

#include "gui_app.h"
#include "qt/grid_view.h"
#include "qt/startup_host.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::guiApp;

TEST(DataBaseWindow, ColumnsWidenByTheirBorderAndACutTitleShowsInItsTip) {
  guiApp();
  QTemporaryDir config, data;
  qputenv("XDG_CONFIG_HOME", (config.path() + "/config").toUtf8());
  qputenv("KALDREN_SPLASH_MS", "0");
  // Titles longer than a column, as measured tables have them.
  QStringList titles{"Time", "Temperature of the furnace wall"};
  for (int k = 1; k <= 20; ++k) titles << QStringLiteral("Column number %1 of the test").arg(k);
  const QString path = data.path() + "/long_titles.ksdb";
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QTextStream out(&file);
    out << titles.size() << "\r\n" << 6 << "\r\n";
    for (int c = 0; c < titles.size(); ++c) {
      out << titles[c] << "\r\n";
      for (int r = 1; r < 6; ++r) out << c * 10 + r << "\r\n";
    }
  }

  QtStartupHost host(*qApp, {path.toStdString()}, '.');
  kaldren::testing::openMainWindow(host);
  TForm1& f = *host.form();
  host.window()->pages()->setCurrentIndex(0);
  auto* grid = host.window()->widgets().widgetAs<GridView>(f.StringGrid1);
  ASSERT_NE(grid, nullptr);
  QTest::qWait(100);
  QWidget* vp = grid->viewport();
  ASSERT_EQ(grid->model()->columnCount(), 22);
  const QModelIndex temperature = grid->model()->index(0, 1);
  ASSERT_TRUE(grid->isCut(temperature));
  ASSERT_TRUE(grid->isCut(grid->model()->index(0, 2)));
  const int y = grid->visualRect(temperature).center().y();
  auto border = [&](int c) { return grid->columnViewportPosition(c) + grid->columnWidth(c); };
  // The pointer's moves are posted to the viewport rather than made on the X server's
  // one pointer, which the window tests running beside this one share.
  auto moveTo = [&](QPoint at, Qt::MouseButtons held) {
    QMouseEvent e(QEvent::MouseMove, at, vp->mapToGlobal(at), Qt::NoButton, held, {});
    QApplication::sendEvent(vp, &e);
  };

  // The mouse drags the border of "Temperature of the furnace wall" wide enough.
  const int from = border(1);
  moveTo({from, y}, Qt::NoButton);
  EXPECT_EQ(vp->cursor().shape(), Qt::SplitHCursor);
  QTest::mousePress(vp, Qt::LeftButton, {}, {from, y});
  for (int x = from; x <= from + 160; x += 20) moveTo({x, y}, Qt::LeftButton);
  QTest::mouseRelease(vp, Qt::LeftButton, {}, {from + 160, y});
  EXPECT_EQ(grid->columnWidth(1), 64 + 160);
  EXPECT_FALSE(grid->isCut(temperature));

  // A double-click on the border of "Column number 1 of the test" fits its title.
  QTest::mouseDClick(vp, Qt::LeftButton, {}, {border(2), y});
  EXPECT_EQ(grid->columnWidth(2), grid->titleWidth(2));
  EXPECT_FALSE(grid->isCut(grid->model()->index(0, 2)));

  // Resting on the cut "Column number 2 of the test" shows it whole.
  const QRect cut = grid->visualRect(grid->model()->index(0, 3));
  ASSERT_TRUE(grid->isCut(grid->model()->index(0, 3)));
  moveTo(cut.center(), Qt::NoButton);
  QHelpEvent rest(QEvent::ToolTip, cut.center(), vp->mapToGlobal(cut.center()));
  QApplication::sendEvent(vp, &rest);
  ASSERT_TRUE(QToolTip::isVisible());
  EXPECT_TRUE(QToolTip::text().contains("Column number 2 of the test"))
      << QToolTip::text().toStdString();
  QWidget* tip = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->inherits("QTipLabel") && w->isVisible()) tip = w;
  ASSERT_NE(tip, nullptr);
  QTest::qWait(300);  // the tip fades in

  // The window with the tip drawn where it stands over it (the tip is a window of its
  // own, and other tests' windows may share the screen).
  QWidget* window = host.window();
  QPixmap shot = window->grab();
  {
    QPainter p(&shot);
    tip->render(&p, window->mapFromGlobal(tip->mapToGlobal(QPoint(0, 0))));
  }
  const QString dir = kaldren::testing::screenshotDir();
  EXPECT_TRUE(shot.save(dir + "/data_base_widened_tip.png"));
  QToolTip::hideText();
}

}  // namespace
}  // namespace kaldren::qt
