// The table's time in the real window: the "Time…" dialog opened from the "Service"
// menu and answered with the mouse and keys, the Data Base page's line that shows it;
// the charts' axes labelled in time and values, a right value axis, and the cursors'
// readout dragged aside; each looked at in a screenshot.
#include <gtest/gtest.h>
#include <qwt_scale_draw.h>

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <string>

#include "gui_app.h"
#include "model/cursor_pair.h"
#include "qt/chart_binder.h"
#include "qt/chart_cursors.h"
#include "qt/startup_host.h"
#include "support/when_modal.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::guiApp;

void saveShot(QWidget& window, const char* name) {
  const QString dir = QStringLiteral(KALDREN_BINARY_DIR "/screenshots");
  QDir().mkpath(dir);
  EXPECT_TRUE(window.grab().save(dir + "/" + name));
}

// mm:ss of the example's half-second samples, as an axis over its 1200 rows reads.
std::string clock(double x) {
  const int s = static_cast<int>(std::lround(x * 599.5));
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", s / 60, s % 60);
  return buf;
}

std::string number(double v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%.3g", v);
  return buf;
}

struct Window : kaldren::testing::SampleWindow {
  explicit Window(int page) {
    EXPECT_NE(host, nullptr) << "the example was not copied";
    host->window()->pages()->setCurrentIndex(page);
    QApplication::processEvents();
  }
  void click(const model::Control& c) { kaldren::testing::clickControl(widgets(), c); }
  void pick(model::ComboBox& picker, int item) {
    kaldren::testing::pickItem(widgets(), picker, item);
  }
  ChartPlot* plot(const model::Chart& c) { return qobject_cast<ChartPlot*>(widgets().widget(c)); }
};

TEST(TimeWindow, TheTimeDialogFromTheServiceMenuTimesTheTable) {
  Window win(0);
  QMenu* service = win.window().menuBar()->findChild<QMenu*>(QStringLiteral("Servise1"));
  ASSERT_NE(service, nullptr);
  QAction* time = win.window().actions().action(win.form().TimeAction);
  ASSERT_TRUE(service->actions().contains(time));
  bool answered = false;
  kaldren::testing::whenModal<QDialog>([&](QDialog* d) {
    auto* interval = d->findChild<QRadioButton*>(QStringLiteral("IntervalKind"));
    auto* edit = d->findChild<QLineEdit*>(QStringLiteral("IntervalEdit"));
    auto* ok = d->findChild<QPushButton*>(QStringLiteral("OkButton"));
    ASSERT_TRUE(interval && edit && ok);
    QTest::mouseClick(interval, Qt::LeftButton);
    EXPECT_TRUE(edit->isEnabled());
    edit->selectAll();
    QTest::keyClicks(edit, "1 ms");
    QTest::qWait(50);
    saveShot(*d, "time_dialog.png");
    answered = true;
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  time->trigger();
  ASSERT_TRUE(answered);
  EXPECT_EQ(win.form().tableTiming().base.kind, TimeKind::Interval);
  EXPECT_DOUBLE_EQ(win.form().tableTiming().base.interval, 1e-3);
  auto* line = qobject_cast<QLabel*>(win.widgets().widget(win.form().TimingLabel));
  ASSERT_NE(line, nullptr);
  QApplication::processEvents();
  EXPECT_TRUE(line->isVisible());
  EXPECT_EQ(line->text(), "Time: 0.001 s a sample. Missing values: end the column.");
  QWidget* grid = win.widgets().widget(win.form().StringGrid1);
  EXPECT_LE(grid->geometry().bottom(), line->geometry().top());
  saveShot(win.window(), "time_data_base.png");
}

// The axes as the pages label them with a time base: the Schedule chart's time along
// its centre line, the right value axis of the curve picked in the legend, the
// readout moved off the curves.
TEST(TimeWindow, TheScheduleChartsTimeAndValueAxesAndTheReadoutMovedAside) {
  Window win(1);
  SchedulePage& page = win.form().schedule;
  for (int column : {1, 2, 3}) {
    win.pick(page.ComboBox1, column);
    win.click(page.RadioButton3);
    win.click(page.consGraph);
  }
  ASSERT_EQ(win.form().state().SeriesOnSchedule, 3);
  model::Chart& chart = page.Chart1;
  chart.bottomAxis().labels = true;
  chart.bottomAxis().labelText = [](double x, double) { return clock(x); };
  chart.rightAxis().visible = true;
  chart.rightAxis().labelText = [](double v, double) { return number(60 + 25 * v); };
  chart.rightAxis().title = "°C";
  chart.axesChanged();
  ChartPlot* plot = win.plot(chart);
  ASSERT_NE(plot, nullptr);
  QTest::qWait(100);
  EXPECT_TRUE(plot->axisEnabled(QwtPlot::yRight));

  QWidget* canvas = plot->canvas();
  const int y = canvas->height() / 4;
  QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(canvas->width() / 5, y));
  QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(canvas->width() * 2 / 5, y));
  ASSERT_EQ(page.cursors().placed(), 2);
  ChartCursors* cursors = plot->cursors();
  const QRect before = cursors->readoutRect();
  const QPoint grip = cursors->readoutHandle().center();
  const QPoint to(grip.x(), canvas->height() - before.height() / 2 - 10);
  QTest::mousePress(canvas, Qt::LeftButton, {}, grip);
  QTest::mouseMove(canvas, (grip + to) / 2);
  QTest::mouseMove(canvas, to);
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
  QTest::qWait(100);
  const QRect after = cursors->readoutRect();
  EXPECT_GT(after.top(), before.top() + 100);
  EXPECT_TRUE(canvas->rect().contains(after));
  EXPECT_FALSE(chart.zoomed());
  saveShot(win.window(), "schedule_time_axes.png");
}

TEST(TimeWindow, TheFiveChartsWithValueAndTimeAxes) {
  Window win(4);
  FiveSchedulesPage& page = win.form().fiveSchedules;
  win.pick(page.ComboBox5, 2);
  win.pick(page.ComboBox6, 3);
  win.pick(page.ComboBox7, 4);
  win.pick(page.ComboBox8, 0);
  win.pick(page.ComboBox9, 0);
  page.TrackBar4.setPosition(1);
  win.click(page.Button9);
  QElapsedTimer clock0;
  clock0.start();
  while (page.Timer4.enabled() && clock0.elapsed() < 60000) QTest::qWait(20);
  int k = 0;
  for (model::Chart* c : page.charts()) {
    c->leftAxis().labels = true;
    c->leftAxis().labelText = [k](double v, double) { return number(10 * (k + 1) * (1 + v)); };
    c->leftAxis().title = k == 0 ? "bar" : "";
    c->bottomAxis().labels = c == page.charts().back();
    c->bottomAxis().labelText = [](double x, double) { return clock(x); };
    c->axesChanged();
    ++k;
  }
  QTest::qWait(300);
  ChartPlot* first = win.plot(page.Chart4);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->axisTitle(QwtPlot::yLeft).text(), "bar");
  // The canvases stay one above the other, the title and the time labels taken into
  // account.
  for (model::Chart* c : page.charts()) {
    SCOPED_TRACE(c->name());
    const QWidget* canvas = win.plot(*c)->canvas();
    const QWidget* top = first->canvas();
    EXPECT_EQ(canvas->mapTo(&win.window(), QPoint(0, 0)).x(),
              top->mapTo(&win.window(), QPoint(0, 0)).x());
    EXPECT_EQ(canvas->width(), top->width());
  }
  const QwtScaleDraw* draw = win.plot(page.Chart8)->axisScaleDraw(QwtPlot::xBottom);
  EXPECT_EQ(draw->label(0.5).text().toStdString(), clock(0.5));
  saveShot(win.window(), "five_value_time_axes.png");
}

}  // namespace
}  // namespace kaldren::qt
