// The program on a real X server with the example project: its charts drawn at the
// first showing, pictures saved through the real file dialog, the print of a portrait
// into a PDF file, and the messages of the pages that have no chart to give.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

#include "gui_app.h"
#include "qt/form_dialog.h"
#include "qt/main_window.h"
#include "qt/startup_host.h"
#include "support/when_modal.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::guiApp;
using kaldren::testing::openMainWindow;

// Answers the modal windows to come, in order: each step takes the first modal window
// it knows (a file dialog, a message box) and says so by returning true. A modal
// window that no step takes, or that stays after its answer, is closed after
// kModalWaitMs, as whenModal does, and fails the test.
class ModalScript {
 public:
  using Step = std::function<bool(QWidget*)>;
  ModalScript() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    timer_.start(20);
    since_.start();
    retry_.start();
  }
  void then(Step step) { steps_.push_back(std::move(step)); }
  bool done() const { return steps_.empty(); }

 private:
  void tick() {
    QWidget* m = QApplication::activeModalWidget();
    if (!m) return;
    if (m == handled_) {
      // Answered but still up: a file dialog may reset its name while it lists its
      // folder, so the answer is given again until the window goes.
      if (since_.elapsed() > kaldren::testing::kModalWaitMs) {
        ADD_FAILURE() << "a modal window that stays after its answer: "
                      << m->windowTitle().toStdString();
        m->close();
      } else if (retry_.elapsed() > 500 && last_) {
        last_(m);
        retry_.restart();
      }
      return;
    }
    if (!steps_.empty() && steps_.front()(m)) {
      handled_ = m;
      last_ = std::move(steps_.front());
      steps_.pop_front();
      since_.restart();
      retry_.restart();
      return;
    }
    if (since_.elapsed() > kaldren::testing::kModalWaitMs) {
      ADD_FAILURE() << "a modal window nobody answers: " << m->windowTitle().toStdString();
      m->close();
      since_.restart();
    }
  }
  std::deque<Step> steps_;
  QPointer<QWidget> handled_;
  Step last_;
  QTimer timer_;
  QElapsedTimer since_, retry_;
};

// Types `name` into the picture dialog and accepts it.
ModalScript::Step saveAs(const QString& name) {
  return [name](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    if (!dialog) return false;
    EXPECT_EQ(dialog->windowTitle(), "Save");
    // The name goes into the dialog's own edit box: selectFile races with the dialog's
    // listing of the folder, which may put the folder alone back in its place.
    const QFileInfo target(name);
    dialog->setDirectory(target.absolutePath());
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      edit->setText(target.fileName());
    else
      dialog->selectFile(name);
    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    return true;
  };
}

// Reads a message box's text into `said` and closes it.
// The same, with the dialog's filter number `filter` (1 first) chosen.
ModalScript::Step saveAsKind(const QString& name, int filter) {
  return [name, filter](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    if (!dialog) return false;
    const QStringList filters = dialog->nameFilters();
    EXPECT_GE(filters.size(), filter);
    if (filters.size() >= filter) dialog->selectNameFilter(filters[filter - 1]);
    return saveAs(name)(w);
  };
}

// Takes the size the picture size dialog offers (as on screen, at first).
ModalScript::Step keepSize() {
  return [](QWidget* w) {
    auto* d = qobject_cast<FormDialog*>(w);
    if (!d || d->form().name() != "PictureSizeForm") return false;
    auto& form = static_cast<PictureSizeForm&>(d->form());
    d->widgets().widgetAs<QPushButton>(form.OkButton)->click();
    return true;
  };
}

ModalScript::Step message(QString& said) {
  return [&said](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (!box) return false;
    said = box->text();
    QMetaObject::invokeMethod(box, "close", Qt::QueuedConnection);
    return true;
  };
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
  const QString shots = kaldren::testing::screenshotDir();
  w->grab().save(shots + "/example_project.png");

  // The schedule chart, then the phase portrait, under one chosen name.
  const QString name = data.path() + "/run1";
  ModalScript script;
  script.then(saveAs(name));
  form.SaveToBitmapAction.userExecute();
  const QImage schedule(name + ".bmp", "BMP");
  ASSERT_FALSE(schedule.isNull());
  EXPECT_EQ(schedule.size(), w->widgets().widget(form.schedule.Chart1)->size());

  w->pages()->setCurrentIndex(2);
  QTest::qWait(50);
  script.then(saveAs(name));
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

  // "5 Schedules": its five charts as one picture, stacked as shown.
  w->pages()->setCurrentIndex(4);
  QTest::qWait(50);
  script.then(saveAs(data.path() + "/five"));
  form.SaveToBitmapAction.userExecute();
  const QImage five(data.path() + "/five-5 Schedules.bmp", "BMP");
  ASSERT_FALSE(five.isNull());
  QRect stacked;
  for (model::Chart* c : form.fiveSchedules.charts())
    stacked = stacked.united(w->widgets().widget(*c)->geometry());
  EXPECT_EQ(five.size(), stacked.size());

  // "Data Base" has no chart to save: the dialog, then a message, and no file.
  w->pages()->setCurrentIndex(0);
  QTest::qWait(50);
  QString said;
  script.then(saveAs(data.path() + "/table"));
  script.then(message(said));
  form.SaveToBitmapAction.userExecute();
  EXPECT_TRUE(said.contains("nothing was written")) << said.toStdString();
  EXPECT_FALSE(QFile::exists(data.path() + "/table.bmp"));
  EXPECT_TRUE(script.done());
}

// The picture kinds as the user picks them in the dialog, read back by what reads each
// kind; "Copy chart" from a chart's own pop-up menu.
TEST_F(ProjectWindowTest, PicturesOfEveryKindAndTheClipboard) {
  QtStartupHost host(*qApp, {project.toStdString()}, '.');
  openMainWindow(host);
  MainWindow* w = host.window();
  TForm1& form = *host.form();
  ASSERT_NE(w, nullptr);
  QTest::qWait(100);
  const QSize chart = w->widgets().widget(form.schedule.Chart1)->size();
  const QString shots = kaldren::testing::screenshotDir();
  const QString name = data.path() + "/run1";
  ModalScript script;

  script.then(saveAsKind(name, 2));
  script.then(keepSize());
  form.SaveToBitmapAction.userExecute();
  const QImage png(name + ".png", "PNG");
  ASSERT_FALSE(png.isNull());
  EXPECT_EQ(png.size(), chart);
  EXPECT_FALSE(QFile::exists(name + ".bmp"));

  script.then(saveAsKind(name, 3));
  script.then(keepSize());
  form.SaveToBitmapAction.userExecute();
  QSvgRenderer svg(name + ".svg");
  ASSERT_TRUE(svg.isValid());
  EXPECT_EQ(svg.viewBoxF(), QRectF(QPointF(0, 0), QSizeF(chart)));

  script.then(saveAsKind(name, 4));
  script.then(keepSize());
  form.SaveToBitmapAction.userExecute();
  QProcess info;
  info.start("pdfinfo", {name + ".pdf"});
  ASSERT_TRUE(info.waitForFinished(20000));
  const QString said = QString::fromUtf8(info.readAllStandardOutput());
  EXPECT_TRUE(said.contains(QRegularExpression("Pages:\\s+1\\b"))) << said.toStdString();
  QProcess page;
  page.start("pdftoppm", {"-png", "-r", "96", "-singlefile", name + ".pdf", name + "-page"});
  ASSERT_TRUE(page.waitForFinished(20000));
  const QImage drawn(name + "-page.png", "PNG");
  ASSERT_FALSE(drawn.isNull());
  EXPECT_NEAR(drawn.width(), chart.width(), 1);
  EXPECT_NEAR(drawn.height(), chart.height(), 1);
  for (const char* kind : {".png", ".svg", ".pdf"}) {
    QFile::remove(shots + "/window_picture" + kind);
    QFile::copy(name + kind, shots + "/window_picture" + kind);
  }
  QFile::remove(shots + "/window_picture_pdf_page.png");
  QFile::copy(name + "-page.png", shots + "/window_picture_pdf_page.png");
  EXPECT_TRUE(script.done());

  // "Copy chart" from the pop-up menu of the phase portrait.
  w->pages()->setCurrentIndex(2);
  QTest::qWait(50);
  QWidget* phase = w->widgets().widget(form.phase.Chart2);
  auto* menu = phase->findChild<QMenu*>(QStringLiteral("ChartPopupMenu"));
  ASSERT_NE(menu, nullptr);
  QApplication::clipboard()->clear();
  ASSERT_EQ(menu->actions().size(), 1);
  EXPECT_EQ(menu->actions()[0]->text(), "Copy chart");
  menu->actions()[0]->trigger();
  QTest::qWait(50);
  const QImage copied = QApplication::clipboard()->image();
  EXPECT_EQ(copied.size(), phase->size());
  copied.save(shots + "/window_copied_phase.png");
}

}  // namespace
}  // namespace kaldren::qt
