// The "5 Schedules" page in the real window: three columns chosen through the widgets,
// animated to their end, then looked at in a screenshot; five columns whose charts line
// up whatever their labels and zoom, pan and unzoom together by mouse.
#include <gtest/gtest.h>
#include <qwt_scale_div.h>

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <array>

#include "gui_app.h"
#include "qt/chart_binder.h"
#include "qt/chart_zoomer.h"
#include "qt/startup_host.h"
#include "support/when_modal.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::guiApp;
using kaldren::testing::pixelsNear;

// Drives the page mostly through its widgets and then checks both sides of the binding: the
// model's series, captions and timer, and the QWidgets that `w.widget()` finds for the same model
// controls.
TEST(FiveSchedulesWindow, ThreeColumnsAnimatedToTheirEnd) {
  kaldren::testing::SampleWindow sample;
  ASSERT_NE(sample.host, nullptr) << "the example was not copied";
  QtStartupHost& host = *sample.host;
  TForm1& f = *host.form();
  FiveSchedulesPage& page = f.fiveSchedules;
  WidgetTree& w = host.window()->widgets();
  QTabWidget* tabs = host.window()->pages();
  ASSERT_NE(tabs, nullptr);
  tabs->setCurrentIndex(4);
  QApplication::processEvents();
  ASSERT_EQ(tabs->tabText(tabs->currentIndex()), "5 Schedules");

  // The press lands 8 pixels from the left edge at mid height, which on a radio button is its
  // circle rather than the empty room after its text. A failed ASSERT leaves only this lambda and
  // the test goes on, so the control's name in the message tells which step failed.
  auto click = [&](const model::Control& c) {
    QWidget* widget = w.widget(c);
    ASSERT_NE(widget, nullptr) << c.name();
    ASSERT_TRUE(widget->isVisible()) << c.name();
    ASSERT_TRUE(widget->isEnabled()) << c.name();
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
  };
  // Chooses by keys in the real combo box, then checks that the choice reached the model's picker,
  // since the run reads what the page holds.
  auto pick = [&](model::ComboBox& picker, int item) {
    auto* box = w.widgetAs<QComboBox>(picker);
    ASSERT_NE(box, nullptr);
    kaldren::testing::pickByKeys(box, item);
    ASSERT_EQ(picker.itemIndex(), item);
  };

  // Temperature, Pressure and Vibration in the first three charts, least squares of
  // degree 7, at the fastest rate.
  pick(page.ComboBox5, 2);
  pick(page.ComboBox6, 3);
  pick(page.ComboBox7, 4);
  // Item 0 leaves a chart without a column, so the fourth series is expected to be empty after the
  // run.
  pick(page.ComboBox8, 0);
  pick(page.ComboBox9, 0);
  click(page.RadioButton9);
  page.TrackBar4.setPosition(1);
  click(page.Button9);
  // While the run lasts its own Button10 can be used and the Schedule page's drawing button
  // cannot; the latter is checked to come back after the end.
  EXPECT_TRUE(page.Timer4.enabled());
  EXPECT_TRUE(w.widget(page.Button10)->isEnabled());
  EXPECT_FALSE(w.widget(f.schedule.consGraph)->isEnabled());
  // `qWait` runs the event loop, without which Timer4 could not tick and the run would stand
  // still. The 30 seconds turn a run that never ends into a failure instead of a hang.
  QElapsedTimer clock;
  clock.start();
  while (page.Timer4.enabled() && clock.elapsed() < 30000) QTest::qWait(20);
  ASSERT_FALSE(page.Timer4.enabled()) << "the run did not end";
  EXPECT_EQ(page.drawnSeries(0).count(), 1200u);
  EXPECT_EQ(page.drawnSeries(1).count(), 1200u);
  EXPECT_EQ(page.drawnSeries(2).count(), 1200u);
  EXPECT_EQ(page.drawnSeries(3).count(), 0u);
  EXPECT_EQ(page.Label20.caption(), "T= 599 s.");
  EXPECT_TRUE(w.widget(page.Button9)->isEnabled());
  EXPECT_TRUE(w.widget(f.schedule.consGraph)->isEnabled());
  QTest::qWait(100);

  // The labels beside the charts show the titles, cut with "…" to the room left of
  // the charts and whole in their tips, and the largest numbers.
  const char* titles[] = {"Temperature", "Pressure", "Vibration"};
  for (int k = 0; k < 3; ++k) {
    auto* title = qobject_cast<QLabel*>(w.widget(*page.titleLabels()[k]));
    ASSERT_NE(title, nullptr);
    const QString whole = QString::fromUtf8(titles[k]);
    QString shown = title->text();
    // The ellipsis is a single character, so one chop leaves the kept beginning of the title. That
    // rest must not be empty, because an empty string would pass as the start of any title.
    if (shown.endsWith(QStringLiteral("…"))) shown.chop(1);
    EXPECT_TRUE(!shown.isEmpty() && whole.startsWith(shown)) << title->text().toStdString();
    EXPECT_EQ(title->toolTip(), whole);
    // `QRect::right()` is the last pixel inside the rectangle: with the chart's left edge at 70, a
    // label may reach 69 at most.
    EXPECT_LE(title->geometry().right(), page.Chart4.left() - 1);
    EXPECT_TRUE(title->isVisible());
    EXPECT_FALSE(qobject_cast<QLabel*>(w.widget(*page.maximumLabels()[k]))->text().isEmpty());
  }
  auto* time = qobject_cast<QLabel*>(w.widget(page.Label20));
  ASSERT_NE(time, nullptr);
  EXPECT_GE(time->width(), time->fontMetrics().horizontalAdvance(time->text()));

  // Each chart in its own colour, inside the page, stacked without gaps beyond a pixel.
  const QColor colours[] = {QColor(255, 0, 0), QColor(255, 128, 0), QColor(0, 128, 0)};
  const QRect sheet = tabs->currentWidget()->rect();
  // `bottom()` is also the last pixel inside, so charts that touch differ by 1 (bottom 99, next
  // top 100) and the limit of 2 allows one free pixel between them. The first chart has none above
  // it and skips the check.
  int lastBottom = -1;
  for (int k = 0; k < kFiveCharts; ++k) {
    auto* plot = qobject_cast<ChartPlot*>(w.widget(*page.charts()[k]));
    ASSERT_NE(plot, nullptr);
    EXPECT_TRUE(sheet.contains(plot->geometry())) << k;
    if (k > 0) {
      EXPECT_LE(plot->geometry().top() - lastBottom, 2) << k;
    }
    lastBottom = plot->geometry().bottom();
    if (k < 3) {
      const QImage canvas = plot->canvas()->grab().toImage();
      EXPECT_GT(pixelsNear(canvas, colours[k]), 200) << k;
    }
  }

  const QString dir = kaldren::testing::screenshotDir();
  EXPECT_TRUE(host.window()->grab().save(dir + "/five_schedules_three_columns.png"));
}

TEST(FiveSchedulesWindow, LabelsCutTheirTextWithoutChangingTheNumber) {
  // A column of numbers near 1E-7 under a title far wider than the labels' 62 pixels.
  guiApp();
  // Declared before the host, so they are destroyed after it and the folders outlast the window
  // that uses them. The settings folder is redirected before the host is made, which keeps the
  // test away from the user's own settings.
  QTemporaryDir config, data;
  qputenv("XDG_CONFIG_HOME", (config.path() + "/config").toUtf8());
  qputenv("KALDREN_SPLASH_MS", "0");
  const QString file = data.path() + "/strain.txt";
  {
    // The enclosing block closes the file, and so flushes it, before the host is given its path.
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("Strain gauge bridge amplitude\r\n");
    // Row 17 is the only one above 1.1E-7, so the column's maximum must be exactly this 15-digit
    // number, long enough to need cutting in the label.
    for (int i = 0; i < 40; ++i) out.write(i == 17 ? "1.23404147413005E-7\r\n" : "1.1E-7\r\n");
  }
  QtStartupHost host(*qApp, {file.toStdString()}, '.');
  kaldren::testing::openMainWindow(host);
  TForm1& f = *host.form();
  FiveSchedulesPage& page = f.fiveSchedules;
  WidgetTree& w = host.window()->widgets();
  host.window()->pages()->setCurrentIndex(4);
  QApplication::processEvents();
  kaldren::testing::pickByKeys(w.widgetAs<QComboBox>(page.ComboBox5), 1);
  ASSERT_EQ(page.ComboBox5.itemIndex(), 1);
  page.TrackBar4.setPosition(1);
  QTest::mouseClick(w.widget(page.Button9), Qt::LeftButton);
  QElapsedTimer clock;
  clock.start();
  while (page.runTimer().enabled() && clock.elapsed() < 30000) QTest::qWait(20);
  ASSERT_FALSE(page.runTimer().enabled()) << "the run did not end";

  const QString number = QStringLiteral("1.23404147413005E-7");
  const QString title = QStringLiteral("Strain gauge bridge amplitude");
  auto* max = qobject_cast<QLabel*>(w.widget(page.Label7));
  auto* name = qobject_cast<QLabel*>(w.widget(page.Label6));
  ASSERT_NE(max, nullptr);
  ASSERT_NE(name, nullptr);
  // The model's caption keeps all the digits; only the text of the QLabel is shortened. Code that
  // needs the value must therefore read the caption and not the widget.
  EXPECT_EQ(page.Label7.caption(), number.toStdString());
  // Shown within the 62 pixels left of the chart: fewer digits, the same exponent.
  EXPECT_TRUE(max->text().startsWith(QStringLiteral("1.2"))) << max->text().toStdString();
  EXPECT_TRUE(max->text().endsWith(QStringLiteral("E-7"))) << max->text().toStdString();
  EXPECT_LE(max->geometry().right(), page.Chart4.left() - 1);
  // The shortened text has to fit by its measured width as well, otherwise the label would clip it
  // and could hide the exponent.
  EXPECT_LE(max->fontMetrics().horizontalAdvance(max->text()), max->width());
  EXPECT_EQ(max->toolTip(), number);
  EXPECT_TRUE(name->text().endsWith(QStringLiteral("…"))) << name->text().toStdString();
  EXPECT_LE(name->geometry().right(), page.Chart4.left() - 1);
  EXPECT_EQ(name->toolTip(), title);

  // The click message holds both whole.
  QString message;
  // Set up before the click: the message box is modal and holds the click until it is closed, so a
  // handler installed afterwards would come too late. The text is copied out because the box is
  // gone by the time it is checked.
  kaldren::testing::whenModal<QMessageBox>([&](QMessageBox* box) {
    message = box->text();
    box->accept();
  });
  QTest::mouseClick(max, Qt::LeftButton);
  EXPECT_TRUE(message.contains(title + " max = " + number)) << message.toStdString();

  const QString dir = kaldren::testing::screenshotDir();
  EXPECT_TRUE(host.window()->grab().save(dir + "/five_schedules_tiny_maximum.png"));

  // The schedule's "Schedule info" cuts the title first and keeps the exponent.
  host.window()->pages()->setCurrentIndex(1);
  QApplication::processEvents();
  kaldren::testing::pickByKeys(w.widgetAs<QComboBox>(f.schedule.ComboBox1), 1);
  QTest::mouseClick(w.widget(f.schedule.consGraph), Qt::LeftButton);
  // The drawing button is disabled while the curve is being drawn, so its return marks the end.
  // The clock is restarted to give this drawing its own 30 seconds.
  clock.restart();
  while (!f.schedule.consGraph.enabled() && clock.elapsed() < 30000) QTest::qWait(20);
  auto* info = qobject_cast<QLabel*>(w.widget(f.schedule.Label4));
  ASSERT_NE(info, nullptr);
  // The caption is one line with "max=" after a space; the widget shows a line break in that
  // place, so the two texts are compared separately.
  EXPECT_EQ(f.schedule.Label4.caption(), (title + " max= " + number).toStdString());
  EXPECT_TRUE(info->text().startsWith(QStringLiteral("Str"))) << info->text().toStdString();
  // Two lines: the title, cut, above "max=" and the number.
  EXPECT_TRUE(info->text().contains(QStringLiteral("…\nmax= 1.2"))) << info->text().toStdString();
  EXPECT_TRUE(info->text().endsWith(QStringLiteral("E-7"))) << info->text().toStdString();
  EXPECT_TRUE(info->parentWidget()->contentsRect().contains(info->geometry()));
  EXPECT_EQ(info->toolTip(), title + " max= " + number);
  QTest::qWait(100);
  EXPECT_TRUE(host.window()->grab().save(dir + "/schedule_tiny_maximum.png"));
}

// Sets the page up through the model, since choosing by widget is tested above, and keeps the
// mouse and key events for the charts. Each gesture goes to a different chart, so the linking is
// tried from the middle, the last and the first.
TEST(FiveSchedulesWindow, FiveChartsLineUpAndZoomTogether) {
  kaldren::testing::SampleWindow sample;
  ASSERT_NE(sample.host, nullptr) << "the example was not copied";
  QtStartupHost& host = *sample.host;
  FiveSchedulesPage& page = host.form()->fiveSchedules;
  WidgetTree& w = host.window()->widgets();
  QTabWidget* tabs = host.window()->pages();
  ASSERT_NE(tabs, nullptr);
  tabs->setCurrentIndex(4);
  QApplication::processEvents();

  // A column in every chart (the sample has four: Temperature twice), drawn raw at the
  // fastest rate to the end.
  for (int k = 0; k < kFiveCharts; ++k) page.pickers()[k]->setItemIndex(k < 4 ? k + 1 : 2);
  page.RadioButton8.click();
  page.TrackBar4.setPosition(1);
  page.Button9.click();
  QElapsedTimer clock;
  clock.start();
  while (page.Timer4.enabled() && clock.elapsed() < 30000) QTest::qWait(20);
  ASSERT_FALSE(page.Timer4.enabled()) << "the run did not end";

  // Value labels on three of the left axes, of three widths (none, "-0.5", "-1000").
  for (int k : {0, 2, 3}) {
    model::Chart& c = *page.charts()[k];
    // `left` is a copy of the axis: nothing changes on the chart until `setLeftAxis` hands it
    // back.
    model::Axis left = c.leftAxis();
    left.labels = true;
    if (k == 3) {
      left.min = -1020;
      left.max = 1020;
    }
    c.setLeftAxis(left);
  }
  QTest::qWait(100);

  std::array<ChartPlot*, kFiveCharts> plots{};
  for (int k = 0; k < kFiveCharts; ++k) {
    plots[k] = qobject_cast<ChartPlot*>(w.widget(*page.charts()[k]));
    ASSERT_NE(plots[k], nullptr);
  }
  QWidget* sheet = tabs->currentWidget();
  // Measured in the coordinates of the common page, because positions inside each plot's own
  // widget could not be compared with one another.
  auto canvasLeft = [&](int k) { return plots[k]->canvas()->mapTo(sheet, QPoint(0, 0)).x(); };
  auto range = [&](int k, int axis) {
    // Rebuilds the scale divisions from the current axis settings first, so that the interval read
    // is not one left from an earlier replot.
    plots[k]->updateAxes();
    return plots[k]->axisScaleDiv(axis).interval();
  };
  // Waits at least once before asking, then until no chart is animating, as the linked charts move
  // too and not only the one under the mouse. Intervals read in mid-animation would be passing
  // values. After 3 seconds it gives up waiting and leaves the verdict to the checks that follow.
  auto settle = [&] {
    QElapsedTimer t;
    t.start();
    do {
      QTest::qWait(20);
    } while (t.elapsed() < 3000 && std::any_of(plots.begin(), plots.end(), [](ChartPlot* p) {
               return p->zoomer()->animating();
             }));
    QTest::qWait(50);
  };
  // Events go straight to the canvas, so the screen's real pointer plays no part. As Qt reports
  // them, moves carry no button of their own but the held one, and the release holds none. The
  // moves go in quarters: from x 80 to 200 they are 110, 140, 170 and 200, so the last one lands
  // on the end point.
  auto drag = [&](int k, QPoint from, QPoint to, Qt::MouseButton button) {
    QWidget* canvas = plots[k]->canvas();
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton b, Qt::MouseButtons held) {
      QMouseEvent e(type, at, canvas->mapToGlobal(at), b, held, Qt::NoModifier);
      QApplication::sendEvent(canvas, &e);
    };
    send(QEvent::MouseButtonPress, from, button, button);
    for (int i = 1; i <= 4; ++i)
      send(QEvent::MouseMove, from + (to - from) * i / 4, Qt::NoButton, button);
    send(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
    settle();
  };
  const QString dir = kaldren::testing::screenshotDir();
  auto allAligned = [&] {
    for (int k = 1; k < kFiveCharts; ++k) EXPECT_EQ(canvasLeft(k), canvasLeft(0)) << k;
  };

  allAligned();
  EXPECT_GT(canvasLeft(0), plots[0]->mapTo(sheet, QPoint(0, 0)).x() + 20) << "room for labels";
  EXPECT_TRUE(host.window()->grab().save(dir + "/five_schedules_aligned.png"));
  // Taken before any zoom; the ranges after Escape must equal these exactly.
  std::array<QwtInterval, kFiveCharts> heights, wholes;
  for (int k = 0; k < kFiveCharts; ++k) {
    heights[k] = range(k, QwtPlot::yLeft);
    wholes[k] = range(k, QwtPlot::xBottom);
  }
  const QwtInterval whole = wholes[0];

  // A rectangle dragged on the middle chart: all five show its stretch of time.
  const int cw = plots[2]->canvas()->width(), ch = plots[2]->canvas()->height();
  drag(2, {cw / 5, ch / 4}, {cw / 2, ch * 3 / 4}, Qt::LeftButton);
  const QwtInterval zoomed = range(2, QwtPlot::xBottom);
  // The rectangle spans from 1/5 to 1/2 of the canvas, about 0.3 of the time range, so half is a
  // roomy limit. Its height has no effect: the left axes must keep their ranges.
  EXPECT_LT(zoomed.width(), whole.width() / 2);
  for (int k = 0; k < kFiveCharts; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(range(k, QwtPlot::xBottom), zoomed);
    EXPECT_EQ(range(k, QwtPlot::yLeft), heights[k]);
    EXPECT_TRUE(page.charts()[k]->zoomed());
  }
  allAligned();
  EXPECT_TRUE(host.window()->grab().save(dir + "/five_schedules_zoomed_together.png"));

  // Panned by the middle button on the last one: all follow.
  drag(4, {cw / 2, ch / 2}, {cw / 4, ch / 3}, Qt::MiddleButton);
  const QwtInterval panned = range(4, QwtPlot::xBottom);
  // Dragging to the left, from 1/2 to 1/4 of the width, pulls later times into view, so the lower
  // bound rises. It needs the zoom made above, which leaves time beyond the right edge to move to.
  EXPECT_GT(panned.minValue(), zoomed.minValue());
  for (int k = 0; k < kFiveCharts; ++k) EXPECT_EQ(range(k, QwtPlot::xBottom), panned) << k;
  EXPECT_TRUE(host.window()->grab().save(dir + "/five_schedules_panned_together.png"));

  // Escape on the first takes the zoom back on every chart.
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // One Escape undoes the zoom and the pan together, though both were made on other charts.
  QApplication::sendEvent(plots[0]->canvas(), &esc);
  settle();
  for (int k = 0; k < kFiveCharts; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(range(k, QwtPlot::xBottom), wholes[k]);
    // Both records of the state must be cleared, the zoomer's in the widget and the chart's in the
    // model.
    EXPECT_FALSE(plots[k]->zoomer()->offBase());
    EXPECT_FALSE(page.charts()[k]->zoomed());
    EXPECT_EQ(range(k, QwtPlot::yLeft), heights[k]);
  }
  EXPECT_TRUE(host.window()->grab().save(dir + "/five_schedules_unzoomed.png"));
}

}  // namespace
}  // namespace kaldren::qt
