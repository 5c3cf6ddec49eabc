// A run's frames on the screen. The running time and the head of the curve are patched
// into the window's pixels each frame instead of being repainted through Qt's repaint
// manager; what the X server then shows must be what the window's own paint gives. This
// program runs alone: it compares the screen, and no other test's window may lie over
// its own.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>

#include "gui/gui_app.h"
#include "qt/chart_binder.h"
#include "qt/main_window.h"
#include "qt/startup_host.h"
#include "qt/window_patch.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::guiApp;

void settle(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Pixels of `area` (the window's coordinates) that differ between the screen and the
// window's own paint; both are kept as pictures when any does.
int differing(QWidget& window, const QRect& area, const char* name) {
  const QImage screen = QApplication::primaryScreen()
                            ->grabWindow(window.winId())
                            .toImage()
                            .copy(area)
                            .convertToFormat(QImage::Format_RGB32);
  const QImage own = window.grab(area).toImage().convertToFormat(QImage::Format_RGB32);
  if (screen.size() != own.size()) return area.width() * area.height();
  int n = 0;
  for (int y = 0; y < screen.height(); ++y)
    for (int x = 0; x < screen.width(); ++x) n += screen.pixel(x, y) != own.pixel(x, y);
  if (n > 0) {
    const QString dir = QStringLiteral(KALDREN_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    screen.save(dir + "/" + name + "_screen.png");
    own.save(dir + "/" + name + "_own.png");
  }
  return n;
}

struct Case {
  const char* name;
  bool cursors;  // standing cursors: an overlay on the canvas, over their lines and readout
};

class RunFrames : public ::testing::TestWithParam<Case> {};

TEST_P(RunFrames, ShowOnTheScreenWhatTheWindowPaints) {
  guiApp();
  QTemporaryDir config, data;
  qputenv("XDG_CONFIG_HOME", (config.path() + "/config").toUtf8());
  qputenv("KALDREN_SPLASH_MS", "0");
  const QString sample = data.path() + "/engine_test.ksdb";
  ASSERT_TRUE(QFile::copy(KALDREN_SOURCE_DIR "/examples/engine_test.ksdb", sample));
  QtStartupHost host(*qApp, {sample.toStdString()}, '.');
  kaldren::testing::openMainWindow(host);
  MainWindow& window = *host.window();
  TForm1& f = *host.form();
  settle(300);

  // A raw curve, animated at 1 ms a point; the sample's 1200 values last 1.2 s.
  f.schedule.RadioButton3.click();
  if (!f.schedule.CheckBox1.checked()) f.schedule.CheckBox1.click();
  f.schedule.TrackBar1.userSetPosition(1);
  if (GetParam().cursors) {
    f.schedule.consGraph.click();  // a first curve to stand the cursors on
    settle(1500);
    ASSERT_FALSE(f.schedule.Timer1.enabled());
    f.schedule.cursors().place(0);
    f.schedule.cursors().place(1);
    ASSERT_EQ(f.schedule.cursors().placed(), 2);
  }
  const long long before = windowPatches();
  f.schedule.consGraph.click();
  ASSERT_TRUE(f.schedule.Timer1.enabled());
  settle(400);
  f.SSAction.execute();  // paused: nothing changes while the two are compared
  ASSERT_FALSE(f.schedule.Timer1.enabled());
  settle(100);
  // Every frame patched the running time and the head of the curve (away from the
  // cursors, which only cover their lines and their readout).
  EXPECT_GT(windowPatches() - before, 20);

  WidgetTree& w = window.widgets();
  QWidget* label = w.widget(f.schedule.Label5);
  ASSERT_NE(label, nullptr);
  ASSERT_FALSE(qobject_cast<QLabel*>(label)->text().isEmpty());
  auto* chart = w.widgetAs<ChartPlot>(f.schedule.Chart1);
  ASSERT_NE(chart, nullptr);
  QWidget* canvas = chart->canvas();
  const QRect labelArea(label->mapTo(&window, QPoint()), label->size());
  const QRect canvasArea(canvas->mapTo(&window, QPoint()), canvas->size());
  const std::string name = GetParam().name;
  EXPECT_EQ(differing(window, labelArea, (name + "_label").c_str()), 0);
  EXPECT_EQ(differing(window, canvasArea, (name + "_canvas").c_str()), 0);
  // The screen as the X server shows it, paused in the run, to be looked at.
  const QString dir = QStringLiteral(KALDREN_BINARY_DIR "/screenshots");
  QDir().mkpath(dir);
  EXPECT_TRUE(QApplication::primaryScreen()
                  ->grabWindow(window.winId())
                  .save(dir + "/run_frames_" + QString::fromStdString(name) + ".png"));
  f.AbortAction.execute();
  settle(50);
}

INSTANTIATE_TEST_SUITE_P(Runs, RunFrames,
                         ::testing::Values(Case{"plain", false}, Case{"cursors", true}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace kaldren::qt
