// The program on a real X server: start-up with splash, the main window on a sample
// file, its pages at their real size, and screenshots for a look.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>

#include "app/startup.h"
#include "gui_app.h"
#include "qt/form_dialog.h"
#include "qt/resources_init.h"
#include "qt/startup_host.h"
#include "support/when_modal.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::guiApp;

void saveShot(const QPixmap& shot, const QString& name) {
  const QString dir = kaldren::testing::screenshotDir();
  EXPECT_TRUE(shot.save(dir + QLatin1Char('/') + name)) << name.toStdString();
}

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() {
    guiApp();
    // No settings of the user's are read or written, and the splash does not hold us up.
    qputenv("XDG_CONFIG_HOME", (config.path() + "/config").toUtf8());
    qputenv("KALDREN_SPLASH_MS", "0");
    sample = data.path() + "/engine_test.ksdb";
    EXPECT_TRUE(QFile::copy(KALDREN_SOURCE_DIR "/examples/engine_test.ksdb", sample));
  }
  ~ProgramTest() override {
    if (QWidget* m = QApplication::activeModalWidget()) m->close();
  }

  QTemporaryDir config, data;
  QString sample;
};

TEST_F(ProgramTest, OpensTheSampleNamedOnTheCommandLine) {
  QtStartupHost host(*qApp, {sample.toStdString()}, '.');
  host.showSplash();
  SplashWindow* splash = host.splash();
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->isVisible());
  EXPECT_EQ(splash->size(), QSize(831, 263));
  const QRect screen = QApplication::primaryScreen()->geometry();
  EXPECT_LE((splash->geometry().center() - screen.center()).manhattanLength(), 2);
  saveShot(splash->grab(), "splash.png");

  host.initApplication();
  host.sleepMs(splashMilliseconds());
  host.destroySplash();
  EXPECT_EQ(host.splash(), nullptr);
  host.createMainWindow();
  host.showMainWindow();

  MainWindow* w = host.window();
  TForm1& form = *host.form();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "\"KALDREN\" system - engine_test.ksdb");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // a file was named
  // Maximised: the window takes the screen's free area.
  const QRect avail = QApplication::primaryScreen()->availableGeometry();
  EXPECT_GE(w->frameGeometry().width(), avail.width() * 9 / 10);
  EXPECT_GE(w->frameGeometry().height(), avail.height() * 9 / 10);

  QTabWidget* tabs = w->pages();
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "Schedule");
  const QSize page = tabs->currentWidget()->size();
  EXPECT_EQ(form.schedule.TabSheet2.width(), page.width());
  EXPECT_EQ(form.schedule.TabSheet2.height(), page.height());
  EXPECT_EQ(form.schedule.Chart1.width(), page.width() - 140);
  EXPECT_EQ(w->widgets().widget(form.schedule.Chart1)->geometry(),
            QRect(138, 0, page.width() - 140, page.height()));

  auto* grid = w->widgets().widgetAs<QTableView>(form.StringGrid1);
  ASSERT_NE(grid, nullptr);
  const QAbstractItemModel* m = grid->model();
  EXPECT_EQ(m->columnCount(), 4);
  EXPECT_EQ(m->rowCount(), 1201);
  EXPECT_EQ(m->data(m->index(0, 0)).toString(), "Time");
  EXPECT_EQ(m->data(m->index(2, 0)).toString(), "0.5");

  auto* picker = w->widgets().widgetAs<QComboBox>(form.schedule.ComboBox1);
  ASSERT_NE(picker, nullptr);
  ASSERT_EQ(picker->count(), 4);
  for (int c = 0; c < 4; ++c)
    EXPECT_EQ(picker->itemText(c), m->data(m->index(0, c)).toString()) << c;
  EXPECT_EQ(picker->currentText(), "Time");

  QApplication::processEvents();
  saveShot(w->grab(), "main_window.png");
  const char* shots[] = {"data_base.png", nullptr, "phase_portrait.png",
                         "pseudo_phase_portrait.png", "five_schedules.png"};
  for (int i = 0; i < tabs->count(); ++i) {
    if (!shots[i]) continue;
    tabs->setCurrentIndex(i);
    QTest::qWait(50);
    // Every page has the shown page's size, so its charts were laid out for it.
    EXPECT_EQ(tabs->currentWidget()->size(), page) << shots[i];
    saveShot(w->grab(), shots[i]);
  }
}

// A workbook named on the command line: the "Data Base" page shows its first sheet as
// the user sees it in Excel, with two empty rows below.
TEST_F(ProgramTest, ImportsTheWorkbookNamedOnTheCommandLine) {
  const QString book = data.path() + "/values.xlsx";
  ASSERT_TRUE(QFile::copy(KALDREN_SOURCE_DIR "/tests/data/fixtures/excel/lo_values.xlsx", book));
  QtStartupHost host(*qApp, {book.toStdString()}, ',');
  host.initApplication();
  host.createMainWindow();
  host.showMainWindow();
  MainWindow* w = host.window();
  ASSERT_NE(w, nullptr);
  TForm1& form = *host.form();
  EXPECT_EQ(w->windowTitle(), "\"KALDREN\" system - values.xlsx");
  auto* grid = w->widgets().widgetAs<QTableView>(form.StringGrid1);
  ASSERT_NE(grid, nullptr);
  const QAbstractItemModel* m = grid->model();
  EXPECT_EQ(m->columnCount(), 7);
  EXPECT_EQ(m->rowCount(), 11);
  EXPECT_EQ(m->data(m->index(0, 0)).toString(), QString::fromUtf8("Время"));
  EXPECT_EQ(m->data(m->index(1, 1)).toString(), "1,5");  // the locale's separator
  EXPECT_EQ(m->data(m->index(2, 5)).toString(), "2024-03-01 13:45:30");
  EXPECT_EQ(m->data(m->index(10, 0)).toString(), "");
  auto* picker = w->widgets().widgetAs<QComboBox>(form.schedule.ComboBox1);
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->count(), 7);
  EXPECT_EQ(picker->currentText(), QString::fromUtf8("Время"));
  QTabWidget* tabs = w->pages();
  tabs->setCurrentIndex(0);
  QTest::qWait(50);
  saveShot(w->grab(), "data_base_workbook.png");
}

TEST_F(ProgramTest, ConstructDrawsAtOnceAndAnimated) {
  QtStartupHost host(*qApp, {sample.toStdString()}, '.');
  kaldren::testing::openMainWindow(host);
  TForm1& form = *host.form();
  WidgetTree& widgets = host.window()->widgets();

  // The last column, picked with the keyboard.
  auto* picker = widgets.widgetAs<QComboBox>(form.schedule.ComboBox1);
  ASSERT_NE(picker, nullptr);
  picker->setFocus();
  QTest::keyClick(picker, Qt::Key_End);
  EXPECT_EQ(form.schedule.ComboBox1.itemIndex(), 3);

  QWidget* construct = widgets.widget(form.schedule.consGraph);
  ASSERT_NE(construct, nullptr);
  ASSERT_TRUE(construct->isEnabled());
  QTest::mouseClick(construct, Qt::LeftButton);
  EXPECT_EQ(form.schedule.Series1.count(), 1200u);  // the values below the title
  EXPECT_FALSE(form.schedule.Timer1.enabled());
  EXPECT_FALSE(widgets.widgetAs<QLabel>(form.schedule.Label4)->text().isEmpty());
  QTest::qWait(100);
  saveShot(host.window()->grab(), "schedule_curve.png");

  // Animated at the fastest rate: the run's controls show, the ticks draw the curve.
  QTest::mouseClick(widgets.widget(form.schedule.CheckBox1), Qt::LeftButton);
  ASSERT_TRUE(form.schedule.CheckBox1.checked());
  auto* rate = widgets.widgetAs<QSlider>(form.schedule.TrackBar1);
  ASSERT_NE(rate, nullptr);
  EXPECT_TRUE(rate->isVisible());
  rate->setFocus();
  QTest::keyClick(rate, Qt::Key_Home);
  EXPECT_EQ(form.schedule.TrackBar1.position(), 1);
  QTest::mouseClick(construct, Qt::LeftButton);
  EXPECT_TRUE(form.schedule.Timer1.enabled());
  QElapsedTimer clock;
  clock.start();
  while (form.schedule.Timer1.enabled() && clock.elapsed() < 30000) QTest::qWait(20);
  EXPECT_FALSE(form.schedule.Timer1.enabled());
  EXPECT_EQ(form.schedule.Series7.count(), 1200u);
  auto* progress = widgets.widgetAs<QProgressBar>(form.schedule.ProgressBar1);
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->value(), form.schedule.ProgressBar1.position());
  QTest::qWait(100);
  saveShot(host.window()->grab(), "schedule_two_curves.png");
}

TEST_F(ProgramTest, RunsFromSplashToExit) {
  // No file named: the management window comes up over the main window; once it is
  // closed the message loop runs until "Exit".
  QtStartupHost host(*qApp, {}, '.');
  QString modalTitle;
  kaldren::testing::whenModal<FormDialog>([&](FormDialog* d) {
    modalTitle = d->windowTitle();
    d->reject();
    QTimer::singleShot(50, [&] { host.form()->ExitAction.userExecute(); });
  });
  EXPECT_EQ(runProgram(host), 0);
  EXPECT_EQ(modalTitle, "Management window");
  ASSERT_NE(host.window(), nullptr);
  EXPECT_FALSE(host.window()->isVisible());
  EXPECT_EQ(host.window()->windowTitle(), "\"KALDREN\" system");
}

TEST_F(ProgramTest, MakesItsWindowsWithoutLoadingOpenGl) {
  // Left to itself, Qt's X11 platform loads the OpenGL driver with the first window.
  qunsetenv("QT_XCB_GL_INTEGRATION");
  QtStartupHost host(*qApp, {sample.toStdString()}, '.');
  kaldren::testing::openMainWindow(host);
  ASSERT_NE(host.window(), nullptr);
  EXPECT_TRUE(host.window()->isVisible());
  QFile maps(QStringLiteral("/proc/self/maps"));
  ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
  for (const QByteArray& line : maps.readAll().split('\n'))
    for (const char* gl : {"libGLX_mesa", "libEGL_mesa", "_dri.so", "libqxcb-glx", "libqxcb-egl"})
      EXPECT_FALSE(line.contains(gl)) << line.toStdString();
  // Nor does what told Qt so reach the programs this one starts.
  EXPECT_FALSE(qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"));
}

TEST(SplashPicture, DecodesAtTheDepthTheScreenShows) {
  // Decoded at every start: 8 bits a channel, no alpha, nothing to convert.
  guiApp();
  ensureResources();
  QImageReader reader(QStringLiteral(":/images/splash.png"));
  EXPECT_EQ(reader.imageFormat(), QImage::Format_RGB32);
  EXPECT_EQ(reader.size(), QSize(831, 263));
}

}  // namespace
}  // namespace kaldren::qt
