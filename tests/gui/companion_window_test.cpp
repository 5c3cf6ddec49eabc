// The Tools menu's companion programs in the real window: one that is not beside the
// program is said, with the path looked for. A screenshot of the message over the
// window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QTest>

#include "gui_app.h"
#include "support/when_modal.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::SampleWindow;
using kaldren::testing::whenModal;

TEST(CompanionWindow, AMissingConverterIsSaidWithItsPath) {
  SampleWindow s;
  ASSERT_TRUE(s.host);
  const QString beside = QCoreApplication::applicationDirPath();
  for (const char* name : {"/KALDREN_converter", "/KALDREN_converter.exe"})
    ASSERT_FALSE(QFile::exists(beside + name)) << name;
  MainWindow& window = s.window();
  QTest::qWait(100);

  // Tools, then "KALDREN converter", with the mouse.
  QMenuBar* bar = window.menuBar();
  QMenu* tools = bar->findChild<QMenu*>(QStringLiteral("ools1"));
  ASSERT_NE(tools, nullptr);
  window.activateWindow();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(tools->menuAction()).center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return tools->isVisible(); }, 3000));
  QAction* converter = nullptr;
  for (QAction* a : tools->actions())
    if (a->text() == "KALDREN converter") converter = a;
  ASSERT_NE(converter, nullptr);

  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QPixmap shot;
  whenModal<QMessageBox>([&](QMessageBox* box) {
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    QTest::qWait(200);  // painted
    shot = window.grab();
    QPainter p(&shot);
    box->render(&p, window.mapFromGlobal(box->mapToGlobal(QPoint(0, 0))));
    p.end();
    box->button(QMessageBox::Ok)->click();
  });
  QTest::mouseClick(tools, Qt::LeftButton, {}, tools->actionGeometry(converter).center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !text.isEmpty(); }, kaldren::testing::kModalWaitMs));
  EXPECT_EQ(title, "\"KALDREN\" system");
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_EQ(text.toStdString(), "KALDREN converter is not installed beside the program (" +
                                    beside.toStdString() + "/KALDREN_converter).");
  const QString dir = kaldren::testing::screenshotDir();
  EXPECT_TRUE(shot.save(dir + "/companion_missing.png"));
  // The window goes on as before.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(s.form().caption(), "\"KALDREN\" system - engine_test.ksdb");
}

}  // namespace
}  // namespace kaldren::qt
