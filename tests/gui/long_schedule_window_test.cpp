// A delimited text file of 20,000,000 rows in the real window: a column of it on the
// "Schedule" chart, raw and as its least squares, shown whole; zoomed as the user's drags
// do until a score of single samples fills the chart, the two cursors on samples reading
// the file's own values and the statistics between them; the "5 Schedules" page over
// its columns run to the end. Each looked at in a screenshot.
#include <gtest/gtest.h>
#include <qwt_scale_div.h>

#include <QLabel>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gui_app.h"
#include "long_csv_file.h"
#include "model/cursor_pair.h"
#include "qt/chart_binder.h"
#include "qt/chart_cursors.h"
#include "qt/chart_zoomer.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::kLongRows;
using kaldren::testing::saveScreenshot;
using kaldren::testing::waitFor;

// The long file read into the window opened on the example, its rows timed by its first
// column (seconds from 0, a second a row).
struct LongWindow : kaldren::testing::SampleWindow {
  LongWindow() {
    if (!host) return;
    const QString path = kaldren::testing::writeLongCsv(data.path(), kLongRows);
    kaldren::testing::dropAndAccept(*this, path, [](CsvImportForm& dialog) {
      TimeBase base;
      base.kind = TimeKind::Column;
      base.column = 0;
      dialog.setTimeBase(base);
    });
    waitFor([this] { return !form().fileCommands.longReading(); });
  }
  void click(const model::Control& c) { kaldren::testing::clickControl(widgets(), c); }
  void pick(model::ComboBox& picker, int item) {
    kaldren::testing::pickItem(widgets(), picker, item);
  }
  ChartPlot* plot(const model::Chart& c) { return qobject_cast<ChartPlot*>(widgets().widget(c)); }
};

// The file's value of column `col` (1 to 4) at row `k`, as the file writes it.
std::string fileValue(int k, int col) {
  std::string row;
  kaldren::testing::appendRow(row, k);
  size_t from = 0;
  for (int c = 0; c < col; ++c) from = row.find(',', from) + 1;
  return row.substr(from, row.find_first_of(",\n", from) - from);
}

// The horizontal range `plot` shows.
QwtInterval shownTime(ChartPlot* plot) {
  plot->updateAxes();
  return plot->axisScaleDiv(QwtPlot::xBottom).interval();
}

// A rectangle of the canvas's height dragged to the right across its middle, `width`
// pixels wide, as the user zooms; returns once the zoom's glide has ended.
void dragZoom(ChartPlot* plot, int width) {
  QWidget* canvas = plot->canvas();
  const QPoint from(canvas->width() / 2 - width / 2, 1);
  const QPoint to(from.x() + width, canvas->height() - 2);
  auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton b, Qt::MouseButtons held) {
    QMouseEvent e(type, at, canvas->mapToGlobal(at), b, held, Qt::NoModifier);
    QApplication::sendEvent(canvas, &e);
  };
  send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  for (int i = 1; i <= 4; ++i)
    send(QEvent::MouseMove, from + (to - from) * i / 4, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  waitFor([plot] { return !plot->zoomer()->animating(); }, 3000);
  QTest::qWait(50);
}

void clickAt(ChartPlot* plot, double fraction) {
  QWidget* canvas = plot->canvas();
  QTest::mouseClick(canvas, Qt::LeftButton, {},
                    QPoint(static_cast<int>(canvas->width() * fraction), canvas->height() / 4));
  QTest::qWait(50);
}

TEST(LongScheduleWindow, WholeThenZoomedToSamplesTheCursorsReadTheFile) {
  LongWindow win;
  ASSERT_TRUE(win.host);
  TForm1& f = win.form();
  ASSERT_NE(f.longTable(), nullptr);
  ASSERT_EQ(f.longTable()->rows(), static_cast<size_t>(kLongRows));
  win.window().pages()->setCurrentIndex(1);
  QApplication::processEvents();
  SchedulePage& page = f.schedule;
  // U1 raw, then its least squares.
  win.pick(page.ComboBox1, 1);
  win.click(page.RadioButton3);
  win.click(page.consGraph);
  win.click(page.RadioButton1);
  win.click(page.consGraph);
  ASSERT_EQ(f.state().SeriesOnSchedule, 2);
  ChartPlot* plot = win.plot(page.Chart1);
  ASSERT_NE(plot, nullptr);
  QTest::qWait(200);
  const double rowX = 1;
  EXPECT_LE(shownTime(plot).minValue(), 0);
  EXPECT_GE(shownTime(plot).maxValue(), kLongRows - 1);
  saveScreenshot(win.window(), QStringLiteral("long_schedule_whole.png"));

  // Zoomed in by drags until about twenty samples are shown.
  const int width = plot->canvas()->width();
  for (int k = 0; k < 8 && shownTime(plot).width() / rowX > 30; ++k) {
    const double samples = shownTime(plot).width() / rowX;
    dragZoom(plot, std::max(8, static_cast<int>(width * 20 / samples)));
  }
  const double samples = shownTime(plot).width() / rowX;
  EXPECT_GT(samples, 10);
  EXPECT_LT(samples, 40);
  EXPECT_TRUE(page.Chart1.zoomed());

  clickAt(plot, 0.3);
  clickAt(plot, 0.7);
  model::CursorPair& pair = page.cursors();
  ASSERT_EQ(pair.placed(), 2);
  int rows[2];
  for (int c = 0; c < 2; ++c) {
    const double at = *pair.position(c) / rowX;
    rows[c] = static_cast<int>(std::lround(at));
    EXPECT_NEAR(at, rows[c], 1e-3) << "cursor " << c << " is on a sample";
  }
  ASSERT_LT(rows[0], rows[1]);
  const model::CursorReadout& r = pair.readout(page.Chart1);
  // The two curves at the cursors, then the statistics of each between them.
  ASSERT_EQ(r.rows.size(), 5u);
  EXPECT_EQ(r.rows[0].name, "U1");
  EXPECT_EQ(r.rows[1].name, "U1-L");
  EXPECT_EQ(r.rows[0].cells[0], std::to_string(rows[0]) + " s");
  EXPECT_EQ(r.rows[0].cells[1], fileValue(rows[0], 1));
  EXPECT_EQ(r.rows[0].cells[2], std::to_string(rows[1]) + " s");
  EXPECT_EQ(r.rows[0].cells[3], fileValue(rows[1], 1));
  double sum = 0, low = 1e300, high = -1e300;
  for (int k = rows[0]; k <= rows[1]; ++k) {
    const double v = std::stod(fileValue(k, 1));
    sum += v;
    low = std::min(low, v);
    high = std::max(high, v);
  }
  const std::vector<std::string>& stats = r.rows[3].cells;
  EXPECT_EQ(r.rows[3].name, "U1");
  EXPECT_EQ(stats[0], std::to_string(rows[1] - rows[0] + 1));
  EXPECT_NEAR(std::stod(stats[1]), sum / (rows[1] - rows[0] + 1), 5e-4);
  EXPECT_EQ(std::stod(stats[4]), low);
  EXPECT_EQ(std::stod(stats[5]), high);
  EXPECT_EQ(r.rows[4].cells[0], stats[0]);
  QTest::qWait(100);
  saveScreenshot(win.window(), QStringLiteral("long_schedule_samples.png"));
}

TEST(LongScheduleWindow, TheFiveSchedulesRunToTheEnd) {
  LongWindow win;
  ASSERT_TRUE(win.host);
  TForm1& f = win.form();
  ASSERT_NE(f.longTable(), nullptr);
  win.window().pages()->setCurrentIndex(4);
  QApplication::processEvents();
  FiveSchedulesPage& page = f.fiveSchedules;
  for (int k = 0; k < 4; ++k) win.pick(*page.pickers()[k], k + 2);
  win.click(page.RadioButton8);
  win.pick(page.PointsPerTick, 4);
  page.TrackBar4.setPosition(1);
  win.click(page.Button9);
  ASSERT_TRUE(waitFor([&] { return !page.Timer4.enabled(); }, 120000)) << "the run did not end";
  for (int k = 0; k < 4; ++k) EXPECT_EQ(page.drawnSeries(k).count(), size_t{kLongRows}) << k;
  QTest::qWait(100);
  // The run ends on the last row's time, whole within the panel left of the charts.
  EXPECT_EQ(page.Label20.caption(), "T= " + std::to_string(kLongRows - 1) + " s.");
  auto* time = win.window().widgets().widgetAs<QLabel>(page.Label20);
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(time->text().toStdString(), page.Label20.caption());
  EXPECT_LE(page.Label20.left() + time->fontMetrics().horizontalAdvance(time->text()),
            page.titleLabels()[0]->left());
  saveScreenshot(win.window(), QStringLiteral("long_five.png"));
}

}  // namespace
}  // namespace kaldren::qt
