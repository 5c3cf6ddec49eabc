// The program on a real X server with the example project: its charts drawn at the
// first showing, pictures saved through the real file dialog, the print of a portrait
// into a PDF file, and the messages of the pages that have no chart to give.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "gui_app.h"
#include "qt/main_window.h"
#include "qt/startup_host.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::guiApp;
using kaldren::testing::openMainWindow;

// Runs `act` on the next modal window (a dialog or a message box) once it shows.
void onNextModal(std::function<void(QWidget*)> act) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    if (QWidget* m = QApplication::activeModalWidget()) {
      timer->stop();
      timer->deleteLater();
      act(m);
    }
  });
  timer->start(20);
}

// Types `name` into the file dialog and accepts it.
void answerFileDialog(const QString& name) {
  onNextModal([name](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Save");
    dialog->selectFile(name);
    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
  });
}

class ProjectWindowTest : public ::testing::Test {
 protected:
  ProjectWindowTest() {
    guiApp();
    qputenv("XDG_CONFIG_HOME", (config.path() + "/config").toUtf8());
    project = data.path() + "/engine_test.ksp";
    EXPECT_TRUE(QFile::copy(KALDREN_SOURCE_DIR "/examples/engine_test.ksp", project));
  }
  QTemporaryDir config, data;
  QString project;
};

TEST_F(ProjectWindowTest, TheExampleProjectShowsItsChartsAndGivesPictures) {
  QtStartupHost host(*qApp, {project.toStdString()}, '.');
  openMainWindow(host);
  MainWindow* w = host.window();
  TForm1& form = *host.form();
  ASSERT_NE(w, nullptr);
  QTest::qWait(100);
  EXPECT_EQ(w->windowTitle(), "\"KALDREN\" system - engine_test.ksp");
  EXPECT_GE(form.state().SeriesOnSchedule, 2);
  const QString shots = QStringLiteral(KALDREN_BINARY_DIR "/screenshots");
  QDir().mkpath(shots);
  w->grab().save(shots + "/example_project.png");

  // The schedule chart, then the phase portrait, under one chosen name.
  const QString name = data.path() + "/run1";
  answerFileDialog(name);
  form.SaveToBitmapAction.userExecute();
  const QImage schedule(name + ".bmp", "BMP");
  ASSERT_FALSE(schedule.isNull());
  EXPECT_EQ(schedule.size(), w->widgets().widget(form.schedule.Chart1)->size());

  w->pages()->setCurrentIndex(2);
  QTest::qWait(50);
  answerFileDialog(name);
  form.SaveToBitmapAction.userExecute();
  const QImage phase(name + "-Phase portait.bmp", "BMP");
  ASSERT_FALSE(phase.isNull());
  EXPECT_EQ(phase.size(), w->widgets().widget(form.phase.Chart2)->size());
  EXPECT_TRUE(QFile::exists(name + ".bmp"));

  // Printed into a file, the portrait's page is landscape.
  host.platform().charts.setPdfTarget(data.path() + "/phase.pdf");
  form.PrintAction.userExecute();
  QFile pdf(data.path() + "/phase.pdf");
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
  QFile::remove(shots + "/example_phase.pdf");
  QFile::copy(data.path() + "/phase.pdf", shots + "/example_phase.pdf");

  // "5 Schedules" has no chart to save: the dialog, then a message, and no file.
  w->pages()->setCurrentIndex(4);
  QTest::qWait(50);
  QString said;
  answerFileDialog(data.path() + "/five");
  // The message box follows the dialog.
  QTimer::singleShot(300, [&said] {
    onNextModal([&said](QWidget* m) {
      if (auto* box = qobject_cast<QMessageBox*>(m)) said = box->text();
      m->close();
    });
  });
  form.SaveToBitmapAction.userExecute();
  EXPECT_TRUE(said.contains("nothing was written")) << said.toStdString();
  EXPECT_FALSE(QFile::exists(data.path() + "/five.bmp"));
}

}  // namespace
}  // namespace kaldren::qt
