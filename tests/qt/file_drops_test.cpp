// Files dragged onto the main window and the reopening entries of its "File" menu: a
// drag is taken while a file it carries could open, a drop opens it once the drop is
// over, and the menu shows the recent files' slots the list fills.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <memory>

#include "harness_window.h"
#include "qt/main_window.h"
#include "qt_app.h"
#include "support/scripted_services.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::Harness;
using kaldren::testing::qtApp;

class FileDrops : public ::testing::Test {
 protected:
  FileDrops() {
    qtApp();
    for (const char* p : {"/data/t.ksdb", "/data/u.ksdb"})
      h.files.files[p] = Harness::lines({"2", "4", "Time", "0", "1", "2", "U", "5", "6", "7"});
    window = testing::harnessWindow(h);
    testing::showAt(*window, {900, 600});
  }
  ~FileDrops() override { window.reset(); }

  // Where a user lets go: over the schedule's chart, which passes drags to its window.
  QWidget* target() { return window->widgets().widget(h.form->schedule.Chart1); }
  static std::unique_ptr<QMimeData> carrying(const QList<QUrl>& urls) {
    auto mime = std::make_unique<QMimeData>();
    mime->setUrls(urls);
    return mime;
  }
  bool dragEnter(const QMimeData& mime) {
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target(), &enter);
    return enter.isAccepted();
  }
  void drop(const QMimeData& mime) {
    QDropEvent event(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target(), &event);
  }
  QMenu* fileMenu() { return window->menuBar()->findChild<QMenu*>(QStringLiteral("File1")); }
  QStringList shownEntries() {
    QStringList out;
    for (QAction* a : fileMenu()->actions())
      if (a->isVisible()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
  }

  Harness h;
  std::unique_ptr<MainWindow> window;
};

TEST_F(FileDrops, ADroppedFileOpensOnceTheDropIsOver) {
  ASSERT_NE(target(), nullptr);
  const auto mime = carrying({QUrl::fromLocalFile("/data/t.ksdb")});
  ASSERT_TRUE(dragEnter(*mime));
  drop(*mime);
  // Not inside the drop: its messages must not hold up the program dragged from.
  EXPECT_EQ(h.form->caption(), "\"KALDREN\" system");
  QApplication::processEvents();
  EXPECT_EQ(h.form->caption(), "\"KALDREN\" system - t.ksdb");
  EXPECT_EQ(h.form->table().cell(1, 0), "U");
  EXPECT_TRUE(h.messages.errors.empty());
  EXPECT_EQ(window->windowTitle(), "\"KALDREN\" system - t.ksdb");
}

TEST_F(FileDrops, ADragOfNothingItOpensIsRefused) {
  for (const QList<QUrl>& urls : {QList<QUrl>{QUrl::fromLocalFile("/data/picture.png")},
                                  QList<QUrl>{QUrl("https://example.org/t.ksdb")}, QList<QUrl>{}}) {
    SCOPED_TRACE(urls.isEmpty() ? std::string("none") : urls.front().toString().toStdString());
    EXPECT_FALSE(dragEnter(*carrying(urls)));
  }
  auto text = std::make_unique<QMimeData>();
  text->setText("/data/t.ksdb");
  EXPECT_FALSE(dragEnter(*text));

  // During a run the window opens nothing.
  h.open("/data/t.ksdb", 2);
  h.form->schedule.RadioButton3.click();
  h.form->schedule.CheckBox1.setChecked(true);
  h.form->schedule.consGraph.click();
  ASSERT_TRUE(h.form->schedule.Timer1.enabled());
  EXPECT_FALSE(dragEnter(*carrying({QUrl::fromLocalFile("/data/u.ksdb")})));
  h.form->AbortAction.userExecute();
  EXPECT_TRUE(dragEnter(*carrying({QUrl::fromLocalFile("/data/u.ksdb")})));
}

TEST_F(FileDrops, TheMenuShowsReloadAndTheFilledSlots) {
  QAction* reload = window->actions().action(h.form->ReloadAction);
  EXPECT_FALSE(reload->isEnabled());
  EXPECT_EQ(reload->shortcut(), QKeySequence(Qt::Key_F5));
  h.open("/data/t.ksdb", 2);
  h.open("/data/u.ksdb", 2);
  EXPECT_TRUE(reload->isEnabled());
  const QStringList shown = shownEntries();
  ASSERT_GE(shown.size(), 5);
  EXPECT_EQ(shown.mid(shown.size() - 5),
            (QStringList{"Reload data base", "&1 u.ksdb", "&2 t.ksdb", "-", "E&xit"}));
  QAction* second = window->actions().action(*h.form->RecentFileActions[1]);
  EXPECT_EQ(second->statusTip(), "/data/t.ksdb");
  second->trigger();
  EXPECT_EQ(h.form->caption(), "\"KALDREN\" system - t.ksdb");
  EXPECT_EQ(shownEntries().mid(shown.size() - 5, 3),
            (QStringList{"Reload data base", "&1 t.ksdb", "&2 u.ksdb"}));
}

}  // namespace
}  // namespace kaldren::qt
