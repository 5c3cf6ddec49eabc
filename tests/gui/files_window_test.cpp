// Reopening files in the real window: F5 reads the open file again and redraws its
// curve, a file dropped on the window opens, and the "File" menu lists the recent files
// (kept in the settings file), one that is gone taken off with a message. Screenshots
// of the reloaded curve, of the dropped file and of the open "File" menu.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QUrl>
#include <algorithm>
#include <string>

#include "gui_app.h"
#include "qt/startup_host.h"
#include "settings/reg_file.h"
#include "support/installed_key.h"
#include "support/key_file.h"
#include "support/when_modal.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::guiApp;
using kaldren::testing::installedKey;
using kaldren::testing::whenModal;

class FilesWindowTest : public ::testing::Test {
 protected:
  FilesWindowTest() {
    guiApp();
    qputenv("XDG_CONFIG_HOME", (config.path() + "/config").toUtf8());
    qputenv("KALDREN_SPLASH_MS", "0");
    keyPath = config.path() + "/config/SoftWare/Kaldren System.reg";
    // Installed, with the management window off so the window opens straight away.
    QDir().mkpath(config.path() + "/config/SoftWare");
    const std::string text = kaldren::testing::keyFileText(installedKey({{"ScreenForm", 0}}));
    QFile f(keyPath);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), static_cast<qint64>(text.size()));
  }
  ~FilesWindowTest() override {
    if (QWidget* m = QApplication::activeModalWidget()) m->close();
  }
  // A text database of two columns: time and `n` values of a ramp that rises by `step`.
  QString writeTable(const QString& name, int n, int step) {
    const QString path = data.path() + "/" + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QTextStream out(&file);
    out << 2 << "\r\n"
        << n + 1 << "\r\n"
        << "Time\r\n";
    for (int k = 0; k < n; ++k) out << k << "\r\n";
    out << "Level\r\n";
    for (int k = 0; k < n; ++k) out << (k * step) % 37 << "\r\n";
    return path;
  }
  model::SettingsValues storedKey() {
    QFile f(keyPath);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    return RegFile::parse(std::string_view(bytes.constData(), bytes.size())).values();
  }
  std::string stored(const std::string& name) {
    for (const auto& [n, v] : storedKey())
      if (n == name) return v.text;
    return "(absent)";
  }
  static void saveShot(const QPixmap& shot, const QString& name) {
    const QString dir = kaldren::testing::screenshotDir();
    EXPECT_TRUE(shot.save(dir + "/" + name));
  }

  QTemporaryDir config, data;
  QString keyPath;
};

TEST_F(FilesWindowTest, F5ReadsTheFileAgainAndRedrawsItsCurve) {
  const QString path = writeTable("levels.ksdb", 40, 3);
  QtStartupHost host(*qApp, {path.toStdString()}, '.');
  kaldren::testing::openMainWindow(host);
  TForm1& form = *host.form();
  MainWindow& window = *host.window();
  WidgetTree& widgets = window.widgets();
  window.pages()->setCurrentIndex(1);
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  // The level column, raw, drawn at once.
  form.schedule.ComboBox1.userSelect(1);
  QWidget* raw = widgets.widget(form.schedule.RadioButton3);
  QTest::mouseClick(raw, Qt::LeftButton, {}, QPoint(8, raw->height() / 2));  // on its circle
  ASSERT_TRUE(form.schedule.RadioButton3.checked());
  QTest::mouseClick(widgets.widget(form.schedule.consGraph), Qt::LeftButton);
  ASSERT_EQ(form.schedule.Series1.count(), 40u);
  const std::string title = form.schedule.Series1.title();
  const std::vector<double> before = form.schedule.Series1.ys();

  // The file grows and changes on disk; F5 reads it again, after asking whether to save
  // the curve no project holds yet.
  writeTable("levels.ksdb", 120, 7);
  QString asked;
  whenModal<QMessageBox>([&](QMessageBox* box) {
    asked = box->text();
    box->button(QMessageBox::No)->click();
  });
  // The key goes to the active window; another test's window may have taken it between
  // the activation and the key, so the key is given again until the question came.
  for (int tries = 0; asked.isEmpty() && tries < 5; ++tries) {
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F5);
    QTest::qWait(100);
  }
  EXPECT_EQ(asked, "Save the project first?");
  EXPECT_EQ(form.schedule.Series1.count(), 120u);
  EXPECT_NE(form.schedule.Series1.ys(), before);
  EXPECT_EQ(form.schedule.Series1.title(), title);  // the same raw curve of the level
  EXPECT_TRUE(form.schedule.RadioButton3.checked());
  EXPECT_EQ(form.schedule.ComboBox1.itemIndex(), 1);
  EXPECT_EQ(form.table().rowCount(), 121);
  auto* info = widgets.widgetAs<QLabel>(form.schedule.Label5);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->text(), "T= 59 s.");
  saveShot(window.grab(), "reloaded_curve.png");

  // Gone from the disk: the curve and the table stay, the user is told.
  QString shown;
  whenModal<QMessageBox>([&](QMessageBox* box) {
    shown = box->text();
    box->button(QMessageBox::Ok)->click();
  });
  ASSERT_TRUE(QFile::remove(path));
  // The key goes to the active window; another test's window may have taken it.
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key_F5);
  QTest::qWait(50);
  EXPECT_TRUE(shown.startsWith("\"levels.ksdb\" could not be read again")) << shown.toStdString();
  EXPECT_EQ(form.schedule.Series1.count(), 120u);
  EXPECT_EQ(form.table().rowCount(), 121);
}

TEST_F(FilesWindowTest, ADroppedFileOpensAndTheMenuListsTheRecentOnes) {
  const QString first = writeTable("first.ksdb", 30, 2);
  const QString second = writeTable("second.ksdb", 50, 5);
  QtStartupHost host(*qApp, {first.toStdString()}, '.');
  kaldren::testing::openMainWindow(host);
  TForm1& form = *host.form();
  MainWindow& window = *host.window();
  window.pages()->setCurrentIndex(0);
  ASSERT_EQ(form.caption(), "\"KALDREN\" system - first.ksdb");

  // Dragged from a file manager and let go over the Data Base grid.
  QWidget* grid = window.widgets().widget(form.StringGrid1);
  ASSERT_NE(grid, nullptr);
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(second)});
  const QPoint at = grid->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(grid, &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(grid, &drop);
  QTest::qWait(100);
  EXPECT_EQ(form.caption(), "\"KALDREN\" system - second.ksdb");
  EXPECT_EQ(window.windowTitle(), "\"KALDREN\" system - second.ksdb");
  EXPECT_EQ(form.table().rowCount(), 51);
  saveShot(window.grab(), "dropped_file.png");

  // Both are in the settings file, the last first.
  EXPECT_EQ(stored("RecentFile1"), second.toStdString());
  EXPECT_EQ(stored("RecentFile2"), first.toStdString());
  EXPECT_EQ(stored("RecentFileReader1"), "Ksdb");
  // The options beside them are as installed.
  const model::SettingsValues key = storedKey();
  for (const auto& [name, value] : installedKey({{"ScreenForm", 0}})) {
    const auto it = std::find_if(key.begin(), key.end(),
                                 [&, n = name](const auto& held) { return held.first == n; });
    ASSERT_NE(it, key.end()) << name;
    EXPECT_EQ(it->second, value) << name;
  }

  // The "File" menu, opened from the menu bar.
  QMenuBar* bar = window.menuBar();
  QMenu* file = bar->findChild<QMenu*>(QStringLiteral("File1"));
  ASSERT_NE(file, nullptr);
  window.activateWindow();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }, 3000));
  QTest::qWait(200);
  QStringList entries;
  for (QAction* a : file->actions())
    if (a->isVisible() && !a->isSeparator()) entries << a->text();
  EXPECT_TRUE(entries.contains("&1 second.ksdb")) << entries.join('|').toStdString();
  EXPECT_TRUE(entries.contains("&2 first.ksdb")) << entries.join('|').toStdString();
  EXPECT_TRUE(entries.contains("Reload data base"));
  // The menu is a window of its own: drawn where it stands over the main window.
  QPixmap shot = window.grab();
  {
    QPainter p(&shot);
    file->render(&p, window.mapFromGlobal(file->mapToGlobal(QPoint(0, 0))));
  }
  saveShot(shot, "file_menu_recent_files.png");

  // The first file is gone; choosing it says so and takes it off the menu and the file.
  ASSERT_TRUE(QFile::remove(first));
  QString shown;
  whenModal<QMessageBox>([&](QMessageBox* box) {
    shown = box->text();
    box->button(QMessageBox::Ok)->click();
  });
  QAction* gone = window.actions().action(*form.RecentFileActions[1]);
  QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(gone).center());
  QTest::qWait(100);
  EXPECT_EQ(shown.toStdString(), "\"" + first.toStdString() +
                                     "\" is no longer there and was taken off the recent files.");
  EXPECT_FALSE(gone->isVisible());
  EXPECT_EQ(stored("RecentFile2"), "");
  EXPECT_EQ(form.caption(), "\"KALDREN\" system - second.ksdb");
  EXPECT_EQ(form.table().rowCount(), 51);
}

}  // namespace
}  // namespace kaldren::qt
