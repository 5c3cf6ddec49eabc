// Windows on high-density screens. The layout's sizes are logical pixels; scaled by 2, a
// 1920 × 1080 screen holds 960 × 540 of them. Every window opens inside the screen's
// free area, the main window maximised to exactly that area, and a run's frames show on
// the screen what the window paints.
//
// WindowsOnTheScreen checks this on the screen the tests run on; ScaledScreens runs it
// again in programs of their own, each under an X server of 1920 × 1080 at the scale
// factors 1, 1.5 and 2 (set before their QApplication is made), and keeps their
// screenshots as screenshots/scaled_<name>_<factor>.png.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTabWidget>
#include <QToolBar>
#include <QWindow>
#include <algorithm>
#include <string>
#include <vector>

#include "gui/gui_app.h"
#include "qt/chart_binder.h"
#include "qt/form_dialog.h"
#include "qt/main_window.h"
#include "qt/message_boxes.h"
#include "qt/startup_host.h"
#include "qt/window_patch.h"
#include "support/when_modal.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::whenModal;

void settle(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The scale factor this program runs at, as a name part ("1", "1_5", "2").
QString factorName() {
  QString f = qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")
                  ? QStringLiteral("1")
                  : QString::fromLocal8Bit(qgetenv("QT_SCALE_FACTOR"));
  return f.replace('.', '_');
}

// The whole screen as the X server shows it, kept to be looked at.
void screenShot(const QString& name) {
  const QString dir = kaldren::testing::screenshotDir();
  EXPECT_TRUE(QApplication::primaryScreen()->grabWindow(0).save(dir + "/scaled_" + name + "_" +
                                                                factorName() + ".png"));
}

std::string text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
         "x" + std::to_string(r.height());
}

// A widget's rectangle on the screen.
QRect onScreen(const QWidget& w) { return QRect(w.mapToGlobal(QPoint()), w.size()); }

TEST(WindowsOnTheScreen, OpenInsideTheFreeArea) {
  kaldren::testing::SampleWindow sample;
  ASSERT_NE(sample.host, nullptr) << "the example was not copied";
  MainWindow& w = sample.window();
  TForm1& form = sample.form();
  const QRect avail = QApplication::primaryScreen()->availableGeometry();
  settle(100);

  // Maximised: the free area exactly, with the menu and the tool bar on the screen.
  EXPECT_EQ(w.frameGeometry(), avail) << text(w.frameGeometry()) << " in " << text(avail);
  EXPECT_TRUE(avail.contains(onScreen(*w.menuBar()))) << text(onScreen(*w.menuBar()));
  EXPECT_TRUE(avail.contains(onScreen(*w.toolBar()))) << text(onScreen(*w.toolBar()));
  EXPECT_TRUE(avail.contains(onScreen(*w.pages()))) << text(onScreen(*w.pages()));
  screenShot(QStringLiteral("main"));

  // The dialogs, each as its command shows it.
  struct Shown {
    std::string name;
    QRect frame;
  };
  std::vector<Shown> shown;
  auto look = [&](const char* name) {
    return [&shown, name](QWidget* d) {
      settle(100);
      shown.push_back({name, d->frameGeometry()});
      screenShot(QString::fromLatin1(name));
      d->close();
    };
  };
  whenModal<FormDialog>(look("options"));
  form.OptionsAction.userExecute();
  whenModal<FormDialog>(look("management"));
  form.mwaction.userExecute();
  whenModal<FormDialog>(look("about"));
  form.AboutAction.userExecute();
  whenModal<FormDialog>(look("csv_preview"));
  form.dispatch([&] { form.CsvDialog.run("Zeit;Druck\r\n0,5;1,25\r\n1,0;1,5\r\n", "x.csv"); });

  // Message boxes, one of a few words and one of more lines than the screen holds.
  QtMessages messages(QStringLiteral("KALDREN"));
  messages.setParentWidget(&w);
  whenModal<QMessageBox>(look("message"));
  messages.showInfo("The file was read.");
  std::string lines;
  for (int i = 1; i <= 80; ++i) lines += "Line " + std::to_string(i) + " of a long message\n";
  whenModal<QMessageBox>(look("long_message"));
  messages.showError(lines);

  ASSERT_EQ(shown.size(), 6u);
  for (const Shown& s : shown)
    EXPECT_TRUE(avail.contains(s.frame))
        << s.name << ": " << text(s.frame) << " in " << text(avail);
}

// `widget` as the screen shows it, in the screen's pixels.
QImage seenOnScreen(QWidget& window, const QWidget& widget) {
  const QRect area(widget.mapTo(&window, QPoint()), widget.size());
  const QPixmap screen = QApplication::primaryScreen()->grabWindow(window.winId());
  const qreal ratio = screen.devicePixelRatio();
  return screen.toImage()
      .copy(QRect(area.topLeft() * ratio, area.size() * ratio))
      .convertToFormat(QImage::Format_RGB32);
}

// Pixels that differ between two pictures of `widget`; both are kept when any does.
int differing(const QImage& a, const QImage& b, const QWidget& widget) {
  if (a.size() != b.size()) return std::max(a.width() * a.height(), b.width() * b.height());
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  if (n > 0) {
    const QString dir = QStringLiteral(KALDREN_BINARY_DIR "/screenshots/scaled_");
    const QString name = widget.objectName() + "_" + factorName();
    a.save(dir + name + "_frames.png");
    b.save(dir + name + "_repainted.png");
  }
  return n;
}

TEST(WindowsOnTheScreen, RunFramesShowWhatTheWindowPaints) {
  kaldren::testing::SampleWindow sample;
  ASSERT_NE(sample.host, nullptr) << "the example was not copied";
  settle(300);
  SchedulePage& s = sample.form().schedule;
  s.RadioButton3.click();
  if (!s.CheckBox1.checked()) s.CheckBox1.click();
  s.TrackBar1.userSetPosition(1);
  const long long before = windowPatches();
  s.consGraph.click();
  ASSERT_TRUE(s.Timer1.enabled());
  settle(400);
  sample.form().SSAction.execute();  // paused: nothing changes while they are compared
  ASSERT_FALSE(s.Timer1.enabled());
  settle(100);
  auto* plot = sample.widgets().widgetAs<ChartPlot>(s.Chart1);
  ASSERT_NE(plot, nullptr);
  QWidget* label = sample.widgets().widget(s.Label5);
  ASSERT_NE(label, nullptr);
  // The patches of the window's pixels are for a ratio of 1; at another the frames are
  // shown by the usual repaints.
  if (sample.window().devicePixelRatioF() == 1.0)
    EXPECT_GT(windowPatches() - before, 20);
  else
    EXPECT_EQ(windowPatches() - before, 0);
  // What the frames left on the screen is what the window shows once painted whole,
  // the curve replotted from its points.
  MainWindow& w = sample.window();
  const QImage labelSeen = seenOnScreen(w, *label), canvasSeen = seenOnScreen(w, *plot->canvas());
  plot->replot();
  w.repaint();
  settle(100);
  EXPECT_EQ(differing(labelSeen, seenOnScreen(w, *label), *label), 0);
  EXPECT_EQ(differing(canvasSeen, seenOnScreen(w, *plot->canvas()), *plot->canvas()), 0);
  screenShot(QStringLiteral("run_frames"));
  sample.form().AbortAction.execute();
  settle(50);
}

// An X server of its own for a program run at a scale factor: 1920 × 1080, no window
// manager. Ended with the object.
struct OwnServer {
  OwnServer() {
    server.setProgram(QStringLiteral("Xvfb"));
    // The server writes the number of the display it took to its standard output.
    server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                         QStringLiteral("-screen"), QStringLiteral("0"),
                         QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp")});
    server.start();
    QElapsedTimer t;
    t.start();
    while (!display.endsWith('\n') && t.elapsed() < 20000 &&
           server.state() != QProcess::NotRunning) {
      server.waitForReadyRead(100);
      display += QString::fromLatin1(server.readAllStandardOutput());
    }
    display = display.trimmed();
  }
  ~OwnServer() {
    server.terminate();
    if (!server.waitForFinished(5000)) server.kill();
  }
  QProcess server;
  QString display;
};

class ScaledScreens : public ::testing::TestWithParam<const char*> {};

TEST_P(ScaledScreens, EveryWindowInsideTheFreeArea) {
  kaldren::testing::guiApp();
  OwnServer x;
  ASSERT_FALSE(x.display.isEmpty()) << "Xvfb did not start";
  QProcess probe;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + x.display);
  env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(GetParam()));
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  probe.setProcessEnvironment(env);
  probe.setProcessChannelMode(QProcess::MergedChannels);
  probe.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=WindowsOnTheScreen.*")});
  ASSERT_TRUE(probe.waitForFinished(240000)) << "the probe did not end";
  const QString out = QString::fromLocal8Bit(probe.readAll());
  EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << out.toStdString();
  EXPECT_EQ(probe.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 2 tests."))) << out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Factors, ScaledScreens, ::testing::Values("1", "1.5", "2"),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                           return std::string(p.param[1] ? "OneAndAHalf"
                                                         : (p.param[0] == '1' ? "One" : "Two"));
                         });

}  // namespace
}  // namespace kaldren::qt
