// The table's time in the real window: the "Time…" dialog opened from the "Service"
// menu and answered with the mouse and keys, the Data Base page's line that shows it;
// a bench log opened from its file and timed by its time column, its curves drawn on
// the Schedule page and the five charts, the axes labelled in time and values, the
// cursors' readout with the statistics between them dragged aside; each looked at in a
// screenshot.
#include <gtest/gtest.h>
#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>

#include <QClipboard>
#include <QComboBox>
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
#include <functional>
#include <set>
#include <string>

#include "gui_app.h"
#include "model/cursor_pair.h"
#include "qt/chart_binder.h"
#include "qt/chart_cursors.h"
#include "qt/chart_curve.h"
#include "qt/chart_items.h"
#include "qt/startup_host.h"
#include "support/when_modal.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::guiApp;
using kaldren::testing::saveScreenshot;

// A bench log of 100 ms steps: a time column in seconds and three columns that end at
// rows of their own, their units in their titles.
constexpr double kStep = 0.1;
constexpr int kLengths[] = {900, 600, 300};

QByteArray benchLog() {
  QByteArray text = "Time [s],Speed [1/min],\"Pressure, bar\",\"Current, A\"\r\n";
  for (int r = 0; r < kLengths[0]; ++r) {
    const double t = r * kStep;
    text += QByteArray::number(t, 'f', 1);
    text += ',' + QByteArray::number(1500 + 400 * std::sin(t / 9), 'f', 1);
    text += ',';
    if (r < kLengths[1]) text += QByteArray::number(4 + 1.5 * std::cos(t / 4), 'f', 2);
    text += ',';
    if (r < kLengths[2]) text += QByteArray::number(std::sin(2 * t), 'f', 3);
    text += "\r\n";
  }
  return text;
}

struct Window : kaldren::testing::SampleWindow {
  explicit Window(int page) { show(page); }
  Window(int page, const QByteArray& log) : SampleWindow("bench.csv", log) { show(page); }
  void show(int page) {
    EXPECT_NE(host, nullptr) << "the window was not opened";
    if (!host) return;
    host->window()->pages()->setCurrentIndex(page);
    QApplication::processEvents();
  }
  void click(const model::Control& c) { kaldren::testing::clickControl(widgets(), c); }
  void pick(model::ComboBox& picker, int item) {
    kaldren::testing::pickItem(widgets(), picker, item);
  }
  ChartPlot* plot(const model::Chart& c) { return qobject_cast<ChartPlot*>(widgets().widget(c)); }
  // The "Time…" dialog from the "Service" menu, answered by `answer`, then its OK.
  void answerTime(const std::function<void(QDialog*)>& answer) {
    QMenu* service = window().menuBar()->findChild<QMenu*>(QStringLiteral("Servise1"));
    ASSERT_NE(service, nullptr);
    QAction* time = window().actions().action(form().TimeAction);
    ASSERT_TRUE(service->actions().contains(time));
    bool answered = false;
    kaldren::testing::whenModal<QDialog>([&](QDialog* d) {
      auto* ok = d->findChild<QPushButton*>(QStringLiteral("OkButton"));
      ASSERT_NE(ok, nullptr);
      answer(d);
      answered = true;
      QTest::mouseClick(ok, Qt::LeftButton);
    });
    time->trigger();
    ASSERT_TRUE(answered);
  }
  // The bench log timed by its first column.
  void timeByFirstColumn() {
    answerTime([](QDialog* d) {
      auto* kind = d->findChild<QRadioButton*>(QStringLiteral("ColumnKind"));
      auto* column = d->findChild<QComboBox*>(QStringLiteral("ColumnBox"));
      ASSERT_TRUE(kind && column);
      QTest::mouseClick(kind, Qt::LeftButton, {}, QPoint(8, kind->height() / 2));
      ASSERT_TRUE(column->isEnabled());
      kaldren::testing::pickByKeys(column, 0);
    });
    ASSERT_EQ(form().tableTiming().base.kind, TimeKind::Column);
    ASSERT_EQ(form().tableTiming().base.column, 0);
  }
};

// The values the ticks stand for are whole steps of their spacing; the one at 0 reads 0.
void expectRoundValues(const model::Axis& axis, const QList<double>& ticks) {
  auto value = [&axis](double y) { return axis.labelOffset + axis.labelScale * y; };
  const double step = std::abs(value(ticks[1]) - value(ticks[0]));
  for (double t : ticks) {
    const double steps = value(t) / step;
    EXPECT_NEAR(steps, std::round(steps), 1e-6) << value(t);
    if (std::round(steps) == 0) {
      EXPECT_EQ(axis.labelText(t, 2), "0");
    }
  }
}

// Every label the scale of `axisId` draws at its major ticks is the chart's own text
// for that value over the range shown; there are a few of them, each different, and
// labels of a curve's values stand at round values of it.
void expectLabelsOf(ChartPlot& plot, int axisId, const model::Axis& axis) {
  SCOPED_TRACE(axisId);
  ASSERT_TRUE(axis.labelText);
  const QwtScaleDiv& div = plot.axisScaleDiv(axisId);
  const QList<double> ticks = div.ticks(QwtScaleDiv::MajorTick);
  EXPECT_GE(ticks.size(), 3);
  std::set<QString> texts;
  for (double t : ticks) {
    const QString text = plot.axisScaleDraw(axisId)->label(t).text();
    EXPECT_EQ(text.toStdString(), axis.labelText(t, std::abs(div.range()))) << t;
    texts.insert(text);
  }
  EXPECT_EQ(texts.size(), static_cast<size_t>(ticks.size()));
  if (axis.labelScale != 0 && ticks.size() > 1) expectRoundValues(axis, ticks);
}

TEST(TimeWindow, TheTimeDialogFromTheServiceMenuTimesTheTable) {
  Window win(0);
  win.answerTime([](QDialog* d) {
    auto* interval = d->findChild<QRadioButton*>(QStringLiteral("IntervalKind"));
    auto* edit = d->findChild<QLineEdit*>(QStringLiteral("IntervalEdit"));
    ASSERT_TRUE(interval && edit);
    QTest::mouseClick(interval, Qt::LeftButton);
    EXPECT_TRUE(edit->isEnabled());
    edit->selectAll();
    QTest::keyClicks(edit, "1 ms");
    QTest::qWait(50);
    saveScreenshot(*d, "time_dialog.png");
  });
  EXPECT_EQ(win.form().tableTiming().base.kind, TimeKind::Interval);
  EXPECT_DOUBLE_EQ(win.form().tableTiming().base.interval, 1e-3);
  auto* line = qobject_cast<QLabel*>(win.widgets().widget(win.form().TimingLabel));
  ASSERT_NE(line, nullptr);
  QApplication::processEvents();
  EXPECT_TRUE(line->isVisible());
  EXPECT_EQ(line->text(), "Time: 0.001 s a sample. Missing values: end the column.");
  QWidget* grid = win.widgets().widget(win.form().StringGrid1);
  EXPECT_LE(grid->geometry().bottom(), line->geometry().top());
  saveScreenshot(win.window(), "time_data_base.png");
}

// Three columns of the log on the Schedule chart: the time along its centre line, each
// curve ending at its own last time, the right value axis of the last one drawn, the
// cursors' readout with the statistics between them, moved off the curves; a zoom
// brings the finer labels of its narrower range.
TEST(TimeWindow, TheScheduleChartsTimeAndValueAxesAndTheReadoutMovedAside) {
  Window win(1, benchLog());
  ASSERT_NE(win.host, nullptr);
  win.timeByFirstColumn();
  SchedulePage& page = win.form().schedule;
  for (int column : {1, 2, 3}) {
    win.pick(page.ComboBox1, column);
    win.click(page.RadioButton3);
    win.click(page.consGraph);
  }
  ASSERT_EQ(win.form().state().SeriesOnSchedule, 3);
  model::Chart& chart = page.Chart1;
  ChartPlot* plot = win.plot(chart);
  ASSERT_NE(plot, nullptr);
  QTest::qWait(100);
  ASSERT_GE(plot->curveCount(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const QRectF drawn = plot->curve(k)->boundingRect();
    EXPECT_NEAR(drawn.left(), 0, 1e-9);
    EXPECT_NEAR(drawn.right(), (kLengths[k] - 1) * kStep, 1e-9);
  }
  expectLabelsOf(*plot, QwtPlot::xBottom, chart.bottomAxis());
  EXPECT_TRUE(plot->axisEnabled(QwtPlot::yRight));
  EXPECT_EQ(plot->axisTitle(QwtPlot::yRight).text(), "A");
  expectLabelsOf(*plot, QwtPlot::yRight, chart.rightAxis());

  QWidget* canvas = plot->canvas();
  const int y = canvas->height() / 4;
  QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(canvas->width() / 5, y));
  QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(canvas->width() * 2 / 5, y));
  ASSERT_EQ(page.cursors().placed(), 2);
  ChartCursors* cursors = plot->cursors();
  cursors->copyReadout();
  const QString readout = QApplication::clipboard()->text();
  for (const char* shown : {"Speed [1/min]", "Pressure, bar", "Current, A", "Between the cursors",
                            "count", "RMS", " bar", " 1/min"})
    EXPECT_TRUE(readout.contains(QString::fromUtf8(shown))) << shown << "\n"
                                                            << readout.toStdString();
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
  saveScreenshot(win.window(), "schedule_time_axes.png");

  // A zoom rectangle over the middle tenth of the width.
  const double shownBefore = plot->axisScaleDiv(QwtPlot::xBottom).range();
  const QPoint from(canvas->width() * 45 / 100, canvas->height() / 8);
  const QPoint till(canvas->width() * 55 / 100, canvas->height() * 3 / 8);
  QTest::mousePress(canvas, Qt::LeftButton, {}, from);
  QTest::mouseMove(canvas, (from + till) / 2);
  QTest::mouseMove(canvas, till);
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, till);
  QTest::qWait(300);
  ASSERT_TRUE(chart.zoomed());
  EXPECT_LT(plot->axisScaleDiv(QwtPlot::xBottom).range(), shownBefore / 5);
  EXPECT_TRUE(plot->axisLine(QwtPlot::xBottom)->isVisible());
  expectLabelsOf(*plot, QwtPlot::xBottom, chart.bottomAxis());
  saveScreenshot(win.window(), "schedule_time_axes_zoomed.png");
}

// The log's three columns on the five charts: each chart's values on its left axis,
// titled with its unit, the time under each; the canvases one above the other.
TEST(TimeWindow, TheFiveChartsWithValueAndTimeAxes) {
  Window win(4, benchLog());
  ASSERT_NE(win.host, nullptr);
  win.timeByFirstColumn();
  FiveSchedulesPage& page = win.form().fiveSchedules;
  win.pick(page.ComboBox5, 2);
  win.pick(page.ComboBox6, 3);
  win.pick(page.ComboBox7, 4);
  win.pick(page.ComboBox8, 0);
  win.pick(page.ComboBox9, 0);
  page.TrackBar4.setPosition(1);
  win.click(page.Button9);
  QElapsedTimer clock;
  clock.start();
  while (page.Timer4.enabled() && clock.elapsed() < 60000) QTest::qWait(20);
  ASSERT_FALSE(page.Timer4.enabled());
  QTest::qWait(300);
  const std::string units[] = {"1/min", "bar", "A"};
  for (int k = 0; k < 3; ++k) {
    const model::Chart& chart = *page.charts()[static_cast<size_t>(k)];
    SCOPED_TRACE(chart.name());
    ChartPlot* plot = win.plot(chart);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->axisTitle(QwtPlot::yLeft).text().toStdString(), units[k]);
    expectLabelsOf(*plot, QwtPlot::yLeft, chart.leftAxis());
    ASSERT_GT(plot->curveCount(), static_cast<size_t>(k));
    EXPECT_NEAR(plot->curve(static_cast<size_t>(k))->boundingRect().right(),
                (kLengths[k] - 1) * kStep, 1e-9);
    expectLabelsOf(*plot, QwtPlot::xBottom, chart.bottomAxis());
  }
  // The canvases stay one above the other, the titles and the time labels taken into
  // account.
  ChartPlot* first = win.plot(page.Chart4);
  for (model::Chart* c : page.charts()) {
    SCOPED_TRACE(c->name());
    const QWidget* canvas = win.plot(*c)->canvas();
    const QWidget* top = first->canvas();
    EXPECT_EQ(canvas->mapTo(&win.window(), QPoint(0, 0)).x(),
              top->mapTo(&win.window(), QPoint(0, 0)).x());
    EXPECT_EQ(canvas->width(), top->width());
  }
  saveScreenshot(win.window(), "five_value_time_axes.png");
}

}  // namespace
}  // namespace kaldren::qt
