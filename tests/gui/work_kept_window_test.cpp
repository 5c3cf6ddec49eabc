// Work kept in the real window: a workbook that cannot be read, picked in the open dialog,
// leaves the drawn curve and the table; closing the window with a curve not saved asks
// "Save the project first?" (screenshot of the box): Cancel keeps the window, No closes
// it, Yes saves the project through "Save project as" and closes it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <string>

#include "gui_app.h"
#include "qt/startup_host.h"
#include "support/installed_key.h"
#include "support/when_modal.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::guiApp;
using kaldren::testing::whenModal;

// Each test starts the program on a generated table, draws the same 40-point curve with mouse
// clicks, and checks what a refused file or a close does to it. The fixture writes the table and
// sets the environment before a test builds its host. A modal dialog holds up the call that opens
// it, so its answer is registered with whenModal before the action that brings it up.
class WorkKeptWindow : public ::testing::Test {
 protected:
  WorkKeptWindow() {
    guiApp();
    // Set before the host exists, so that configuration looked up through this variable falls in
    // the test's own folder and not in the user's.
    qputenv("XDG_CONFIG_HOME", (config.path() + "/config").toUtf8());
    qputenv("KALDREN_SPLASH_MS", "0");
    table = data.path() + "/levels.ksdb";
    QFile file(table);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    QTextStream out(&file);
    // Two columns of 41 rows, written one after the other: a name and 40 values each. The 41 has
    // to agree with both loops.
    out << "2\r\n41\r\nTime\r\n";
    for (int k = 0; k < 40; ++k) out << k << "\r\n";
    out << "Level\r\n";
    // Climbs by 3 and wraps at 37: k = 12 gives 36, k = 13 gives 2.
    for (int k = 0; k < 40; ++k) out << (k * 3) % 37 << "\r\n";
  }
  ~WorkKeptWindow() override {
    // A test that failed halfway may leave a dialog open; it must not stay up into the next test.
    if (QWidget* m = QApplication::activeModalWidget()) m->close();
  }
  // The level column drawn raw on the Schedule page, as a user clicks it.
  void drawCurve(TForm1& form, MainWindow& window) {
    window.pages()->setCurrentIndex(1);
    form.schedule.ComboBox1.userSelect(1);
    WidgetTree& widgets = window.widgets();
    QWidget* raw = widgets.widget(form.schedule.RadioButton3);
    QTest::mouseClick(raw, Qt::LeftButton, {}, QPoint(8, raw->height() / 2));  // on its circle
    // A failed ASSERT returns from this helper only; the calling test goes on with the failure
    // recorded.
    ASSERT_TRUE(form.schedule.RadioButton3.checked());
    QTest::mouseClick(widgets.widget(form.schedule.consGraph), Qt::LeftButton);
    ASSERT_EQ(form.schedule.Series1.count(), 40u);
  }
  static void saveShot(const QPixmap& shot, const QString& name) {
    const QString dir = kaldren::testing::screenshotDir();
    EXPECT_TRUE(shot.save(dir + "/" + name));
  }

  // Both folders are deleted with the fixture, after the hosts, which are locals of the test
  // bodies.
  QTemporaryDir config, data;
  QString table;
};

TEST_F(WorkKeptWindow, ARefusedWorkbookKeepsTheDrawnCurve) {
  const QString broken = data.path() + "/broken.xlsx";
  {
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The signature is that of a zip archive, the container of .xlsx, but no archive follows, so
    // the failure comes from the content and not from the name.
    f.write("PK\x03\x04 not a whole workbook");
  }
  QtStartupHost host(*qApp, {table.toStdString()}, '.');
  kaldren::testing::openMainWindow(host);
  TForm1& form = *host.form();
  MainWindow& window = *host.window();
  drawCurve(form, window);
  // A copy taken before the open, so the later comparison is with the curve as it was.
  const std::vector<double> drawn = form.schedule.Series1.ys();

  QString error;
  whenModal<QFileDialog>([&](QFileDialog* dialog) {
    dialog->selectNameFilter(dialog->nameFilters().value(0));  // "Excel files"
    dialog->setDirectory(data.path());
    // Qt's own dialog has a line edit of this name; where it is not found, as in a native dialog,
    // selectFile does the job.
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      edit->setText(QStringLiteral("broken.xlsx"));
    else
      dialog->selectFile(broken);
    // Registered while the file dialog is still up, because accepting it is what leads to the
    // error box.
    whenModal<QMessageBox>([&](QMessageBox* box) {
      error = box->text();
      box->button(QMessageBox::Ok)->click();
    });
    // accept() is protected in QFileDialog, so it is called by name. Queued, it runs after this
    // handler has returned.
    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
  });
  form.OpenAction.userExecute();
  QTest::qWait(100);
  // Also fails if no box came up, since error then stays empty.
  EXPECT_TRUE(error.contains("broken.xlsx")) << error.toStdString();
  EXPECT_EQ(form.schedule.Series1.ys(), drawn);
  EXPECT_EQ(form.table().rowCount(), 41);
  EXPECT_EQ(form.schedule.ComboBox1.items(), (std::vector<std::string>{"Time", "Level"}));
  EXPECT_TRUE(form.schedule.consGraph.enabled());
  EXPECT_EQ(window.windowTitle(), "\"KALDREN\" system - levels.ksdb");
  saveShot(window.grab(), "refused_workbook_keeps_curve.png");
}

TEST_F(WorkKeptWindow, TheCloseAsksAndCancelKeepsTheWindow) {
  QtStartupHost host(*qApp, {table.toStdString()}, '.');
  kaldren::testing::openMainWindow(host);
  TForm1& form = *host.form();
  MainWindow& window = *host.window();
  drawCurve(form, window);

  QString asked;
  QStringList buttons;
  whenModal<QMessageBox>([&](QMessageBox* box) {
    asked = box->text();
    // The '&' marks the shortcut letter and is not part of the label.
    for (QAbstractButton* b : box->buttons()) buttons << b->text().remove('&');
    QTest::qWait(200);
    saveShot(box->grab(), "save_project_first.png");
    box->button(QMessageBox::Cancel)->click();
  });
  // close() returns false when the window refuses its close event, which is how Cancel shows here.
  EXPECT_FALSE(window.close());
  EXPECT_EQ(asked, "Save the project first?");
  // The order of the buttons in a box depends on the platform, so they are compared sorted.
  buttons.sort();
  EXPECT_EQ(buttons, (QStringList{"Cancel", "No", "Yes"}));
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(form.schedule.Series1.count(), 40u);

  // Asked again, No closes it without a project.
  whenModal<QMessageBox>([&](QMessageBox* box) { box->button(QMessageBox::No)->click(); });
  EXPECT_TRUE(window.close());
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(QDir(data.path()).entryList({"*.ksp"}).isEmpty());
}

// Yes saves as "Save project" does, through its dialog, and the window closes on it.
TEST_F(WorkKeptWindow, YesSavesTheProjectAndTheWindowCloses) {
  QtStartupHost host(*qApp, {table.toStdString()}, '.');
  kaldren::testing::openMainWindow(host);
  TForm1& form = *host.form();
  MainWindow& window = *host.window();
  drawCurve(form, window);
  // Composed before the close, while the form still holds the state that Yes has to write.
  const std::string expected = form.fileCommands.composeProjectFile();

  const QString project = data.path() + "/levels.ksp";
  bool saveAsked = false;
  whenModal<QMessageBox>([&](QMessageBox* box) {
    // Has to be waiting before Yes is clicked, since that click leads to the save dialog.
    whenModal<QFileDialog>([&](QFileDialog* dialog) {
      saveAsked = true;
      dialog->setDirectory(data.path());
      if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->setText(QStringLiteral("levels.ksp"));
      else
        dialog->selectFile(project);
      QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    box->button(QMessageBox::Yes)->click();
  });
  EXPECT_TRUE(window.close());
  EXPECT_TRUE(saveAsked);
  EXPECT_FALSE(window.isVisible());
  QFile saved(project);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // Compared byte for byte with what the form composed, so a partly written file fails too.
  EXPECT_EQ(saved.readAll().toStdString(), expected);
}

}  // namespace
}  // namespace kaldren::qt
