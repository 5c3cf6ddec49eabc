// A run's frames on the screen. The running time and the newly drawn pieces of a curve are
// patched into the window's pixels each frame instead of being repainted through Qt's
// repaint manager; what the X server then shows must be what the window's own paint
// gives. This program runs alone: it compares the screen, and no other test's window may
// lie over its own.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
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

QString shotPath(const std::string& name) {
  const QString dir = kaldren::testing::screenshotDir();
  return dir + "/" + QString::fromStdString(name) + ".png";
}

// Pixels of `widget` that differ between the screen and the window's own paint; both are
// kept as pictures when any does.
int differing(QWidget& window, const QWidget& widget, const std::string& name) {
  const QRect area(widget.mapTo(&window, QPoint()), widget.size());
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
    screen.save(shotPath(name + "_screen"));
    own.save(shotPath(name + "_own"));
  }
  return n;
}

// The example data base in the real main window.
struct RunWindow : kaldren::testing::SampleWindow {
  RunWindow() {
    EXPECT_NE(host, nullptr) << "the example was not copied";
    settle(300);
  }
  QWidget* canvasOf(const model::Chart& chart) {
    auto* plot = widgets().widgetAs<ChartPlot>(chart);
    return plot ? plot->canvas() : nullptr;
  }
  // The window as the X server shows it, to be looked at.
  void screenshot(const std::string& name) {
    EXPECT_TRUE(QApplication::primaryScreen()->grabWindow(window().winId()).save(shotPath(name)));
  }
};

struct Case {
  const char* name;
  bool cursors;  // standing cursors: an overlay on the canvas, over their lines and readout
  bool dark;     // "Dark charts" on
};

class ScheduleRunFrames : public ::testing::TestWithParam<Case> {};

TEST_P(ScheduleRunFrames, ShowOnTheScreenWhatTheWindowPaints) {
  RunWindow run;
  SchedulePage& s = run.form().schedule;
  if (GetParam().dark) run.form().Form4->CheckBox11.click();
  ASSERT_EQ(s.Chart1.dark(), GetParam().dark);
  // A raw curve, animated at 1 ms a point; the sample's 1200 values last 1.2 s.
  s.RadioButton3.click();
  if (!s.CheckBox1.checked()) s.CheckBox1.click();
  s.TrackBar1.userSetPosition(1);
  if (GetParam().cursors) {
    s.consGraph.click();  // a first curve to stand the cursors on
    settle(1500);
    ASSERT_FALSE(s.Timer1.enabled());
    s.cursors().place(0);
    s.cursors().place(1);
    ASSERT_EQ(s.cursors().placed(), 2);
  }
  const long long before = windowPatches();
  s.consGraph.click();
  ASSERT_TRUE(s.Timer1.enabled());
  settle(400);
  run.form().SSAction.execute();  // paused: nothing changes while the two are compared
  ASSERT_FALSE(s.Timer1.enabled());
  settle(100);
  // Every frame patched the running time and the head of the curve (away from the
  // cursors, which only cover their lines and their readout).
  EXPECT_GT(windowPatches() - before, 20);

  QWidget* label = run.widgets().widget(s.Label5);
  ASSERT_NE(label, nullptr);
  ASSERT_FALSE(qobject_cast<QLabel*>(label)->text().isEmpty());
  QWidget* canvas = run.canvasOf(s.Chart1);
  ASSERT_NE(canvas, nullptr);
  const std::string name = std::string("run_frames_") + GetParam().name;
  EXPECT_EQ(differing(run.window(), *label, name + "_label"), 0);
  EXPECT_EQ(differing(run.window(), *canvas, name + "_canvas"), 0);
  run.screenshot(name);
  run.form().AbortAction.execute();
  settle(50);
}

INSTANTIATE_TEST_SUITE_P(Runs, ScheduleRunFrames,
                         ::testing::Values(Case{"plain", false, false},
                                           Case{"cursors", true, false}, Case{"dark", false, true},
                                           Case{"dark_cursors", true, true}),
                         [](const auto& i) { return std::string(i.param.name); });

// A trail moves on by painting its bounds afresh each frame: that area is patched too.
class PortraitRunFrames : public ::testing::TestWithParam<bool> {};

TEST_P(PortraitRunFrames, ATrailShowsOnTheScreenAsTheWindowPaintsIt) {
  RunWindow run;
  PhasePage& p = run.form().phase;
  const bool dark = GetParam();
  if (dark) run.form().Form4->CheckBox11.click();
  run.window().pages()->setCurrentIndex(2);
  settle(100);
  p.ComboBox2.userSelect(3);  // Vibration: a loop around the middle
  p.RadioButton5.click();     // spline: 50 points a tick
  if (!p.CheckBox2.checked()) p.CheckBox2.click();
  p.trailBox.click();
  ASSERT_TRUE(p.trailBox.checked());
  p.trailPoints.userSetValue(200);
  p.TrackBar2.userSetPosition(2);
  const long long before = windowPatches();
  p.Button5.click();
  ASSERT_TRUE(p.Timer2.enabled());
  settle(600);
  p.Button3.click();  // Stop: paused
  ASSERT_FALSE(p.Timer2.enabled());
  settle(100);
  EXPECT_GT(windowPatches() - before, 10);
  QWidget* canvas = run.canvasOf(p.Chart2);
  ASSERT_NE(canvas, nullptr);
  const std::string name = dark ? "run_frames_trail_dark" : "run_frames_trail";
  EXPECT_EQ(differing(run.window(), *canvas, name + "_canvas"), 0);
  run.screenshot(name);
}

INSTANTIATE_TEST_SUITE_P(Looks, PortraitRunFrames, ::testing::Values(false, true),
                         [](const auto& i) { return std::string(i.param ? "dark" : "light"); });

}  // namespace
}  // namespace kaldren::qt
