// The measuring cursors in the real window, clicked and dragged with the mouse: on the
// "Schedule" page over three curves, and through the five stacked charts during a run;
// each looked at in a screenshot.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTabWidget>
#include <QTest>
#include <cmath>
#include <string>

#include "gui_app.h"
#include "model/cursor_pair.h"
#include "qt/chart_binder.h"
#include "qt/chart_cursors.h"
#include "qt/startup_host.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::guiApp;
using kaldren::testing::saveScreenshot;

// The example data base in the real window, on page `page`.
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
  // A click on the canvas of `c` at `fraction` of its width.
  void clickChart(const model::Chart& c, double fraction, int y) {
    QWidget* canvas = plot(c)->canvas();
    QTest::mouseClick(canvas, Qt::LeftButton, {},
                      QPoint(static_cast<int>(canvas->width() * fraction), y));
    QTest::qWait(50);
  }
};

TEST(CursorsWindow, TwoCursorsReadThreeCurvesOfTheSchedule) {
  Window win(1);
  SchedulePage& page = win.form().schedule;
  // Temperature as its least squares, the derivative of Pressure's spline, Vibration raw.
  win.pick(page.ComboBox1, 1);
  win.click(page.RadioButton1);
  win.click(page.consGraph);
  win.pick(page.ComboBox1, 2);
  win.click(page.RadioButton2);
  win.click(page.CheckBox5);
  win.click(page.consGraph);
  win.pick(page.ComboBox1, 3);
  win.click(page.RadioButton3);
  win.click(page.consGraph);
  ASSERT_EQ(win.form().state().SeriesOnSchedule, 3);

  ChartPlot* plot = win.plot(page.Chart1);
  ASSERT_NE(plot, nullptr);
  ASSERT_NE(plot->cursors(), nullptr);
  const int y = plot->canvas()->height() / 4;
  win.clickChart(page.Chart1, 0.30, y);
  win.clickChart(page.Chart1, 0.55, y);
  model::CursorPair& pair = page.cursors();
  ASSERT_EQ(pair.placed(), 2);
  // Drag the second cursor on to 70 % of the chart.
  QWidget* canvas = plot->canvas();
  const int from = *plot->cursors()->column(1);
  QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(from + 2, y + 40));
  QTest::mouseMove(canvas, QPoint(from + 60, y + 40));
  QTest::mouseMove(canvas, QPoint(static_cast<int>(canvas->width() * 0.7), y + 40));
  QTest::mouseRelease(canvas, Qt::LeftButton, {},
                      QPoint(static_cast<int>(canvas->width() * 0.7), y + 40));
  QTest::qWait(50);
  EXPECT_NEAR(*pair.position(1), 0.7, 0.01);
  EXPECT_FALSE(page.Chart1.zoomed());

  const model::CursorReadout& r = pair.readout(page.Chart1);
  ASSERT_EQ(r.rows.size(), 3u);
  EXPECT_EQ(r.rows[0].name, "Temperature-L");
  EXPECT_EQ(r.rows[1].name, "d(Pressure-S)");
  EXPECT_EQ(r.rows[2].name, "Vibration");
  // The raw curve reads the numbers of its column, half a second a sample.
  const int k = static_cast<int>(std::lround(*pair.position(0) * 1199));
  EXPECT_EQ(r.rows[2].cells[0], std::to_string(k / 2) + (k % 2 ? ".5 s" : " s"));
  for (const auto& row : r.rows) EXPECT_EQ(row.cells.size(), 6u) << row.name;
  QWidget* overlay = plot->cursors()->overlay();
  EXPECT_TRUE(overlay->isVisible());
  const QRect box = plot->cursors()->readoutRect();
  EXPECT_TRUE(canvas->rect().contains(box));
  QTest::qWait(100);
  saveScreenshot(*win.host->window(), "schedule_cursors.png");

  // Escape, on the canvas the clicks gave the focus to.
  EXPECT_EQ(canvas->window()->focusWidget(), canvas);
  QTest::keyClick(canvas, Qt::Key_Escape);
  EXPECT_FALSE(pair.shown());
  EXPECT_FALSE(overlay->isVisible());

  // Escape also reaches the cursors from another control of the window.
  QApplication::setActiveWindow(win.host->window());
  win.clickChart(page.Chart1, 0.4, y);
  ASSERT_TRUE(pair.shown());
  QWidget* picker = win.widgets().widget(page.ComboBox1);
  picker->setFocus();
  QTest::keyClick(picker, Qt::Key_Escape);
  EXPECT_FALSE(pair.shown());
  EXPECT_EQ(page.ComboBox1.itemIndex(), 3);
}

TEST(CursorsWindow, OnePairThroughTheFiveChartsStaysDuringTheRun) {
  Window win(4);
  FiveSchedulesPage& page = win.form().fiveSchedules;
  win.pick(page.ComboBox5, 2);
  win.pick(page.ComboBox6, 3);
  win.pick(page.ComboBox7, 4);
  win.pick(page.ComboBox8, 0);
  win.pick(page.ComboBox9, 0);
  win.click(page.RadioButton8);
  page.TrackBar4.setPosition(1);
  win.click(page.Button9);
  ASSERT_TRUE(page.Timer4.enabled());
  // Mid-run: the cursors go where the curves have come.
  QElapsedTimer clock;
  clock.start();
  while (page.drawnSeries(0).count() < 500 && clock.elapsed() < 30000) QTest::qWait(10);
  win.clickChart(page.Chart5, 0.12, 30);
  win.clickChart(page.Chart6, 0.32, 30);
  model::CursorPair& pair = page.cursors();
  ASSERT_EQ(pair.placed(), 2);
  const double a = *pair.position(0), b = *pair.position(1);
  QTest::qWait(300);
  EXPECT_TRUE(page.Timer4.enabled());
  saveScreenshot(*win.host->window(), "five_schedules_cursors_running.png");
  while (page.Timer4.enabled() && clock.elapsed() < 30000) QTest::qWait(20);
  ASSERT_FALSE(page.Timer4.enabled()) << "the run did not end";
  EXPECT_EQ(pair.position(0), a);
  EXPECT_EQ(pair.position(1), b);
  for (int k = 0; k < 3; ++k) {
    const model::CursorReadout& r = pair.readout(*page.charts()[k]);
    ASSERT_EQ(r.rows.size(), 1u) << k;
    for (const std::string& cell : r.rows[0].cells) EXPECT_NE(cell, "\xE2\x80\x94") << k;
  }
  QTest::qWait(100);
  saveScreenshot(*win.host->window(), "five_schedules_cursors.png");
}

// The phase portrait's companion chart, shown by the option, with the value and its
// derivative read at two cursors.
TEST(CursorsWindow, CursorsReadTheCompanionChartOfThePhasePortrait) {
  Window win(2);
  PhasePage& page = win.form().phase;
  page.showLowerChart(true);
  win.pick(page.ComboBox2, 2);
  win.click(page.Button5);
  ASSERT_EQ(page.LineSeries32.count(), 1200u);
  QTest::qWait(100);
  win.clickChart(page.Chart9, 0.25, 40);
  win.clickChart(page.Chart9, 0.6, 40);
  model::CursorPair& pair = page.lowerCursors();
  ASSERT_EQ(pair.placed(), 2);
  const model::CursorReadout& r = pair.readout(page.Chart9);
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(r.rows[0].name, "Pressure-LSM");
  EXPECT_EQ(r.rows[1].name, "d(Pressure-LSM)");
  // The portrait above takes no cursor.
  EXPECT_EQ(page.Chart2.cursors(), nullptr);
  QTest::qWait(100);
  saveScreenshot(*win.host->window(), "phase_companion_cursors.png");
}

}  // namespace
}  // namespace kaldren::qt
