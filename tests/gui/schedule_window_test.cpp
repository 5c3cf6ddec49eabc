// The "Schedule" page in the real window: an LSM curve, a spline derivative and an
// animated raw curve drawn through the widgets, then looked at in a screenshot.
#include <gtest/gtest.h>
#include <qwt_legend.h>
#include <qwt_legend_label.h>
#include <qwt_plot_curve.h>

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "gui_app.h"
#include "qt/chart_binder.h"
#include "qt/startup_host.h"
#include "qt/up_down_widget.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::guiApp;
using kaldren::testing::pixelsNear;

TEST(ScheduleWindow, ThreeCurvesInTheirColoursWithLegend) {
  kaldren::testing::SampleWindow sample;
  ASSERT_NE(sample.host, nullptr) << "the example was not copied";
  QtStartupHost& host = *sample.host;
  TForm1& f = *host.form();
  WidgetTree& w = host.window()->widgets();
  auto click = [&](const model::Control& c) {
    QWidget* widget = w.widget(c);
    ASSERT_NE(widget, nullptr) << c.name();
    ASSERT_TRUE(widget->isEnabled()) << c.name();
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
  };
  auto pick = [&](int column) {
    auto* box = w.widgetAs<QComboBox>(f.schedule.ComboBox1);
    ASSERT_NE(box, nullptr);
    kaldren::testing::pickByKeys(box, column);
    ASSERT_EQ(f.schedule.ComboBox1.itemIndex(), column);
  };

  // Temperature, LSM of degree 7: drawn at once.
  pick(1);
  click(f.schedule.RadioButton1);
  click(f.schedule.consGraph);
  EXPECT_EQ(f.schedule.Series1.count(), 1200u);
  EXPECT_EQ(f.schedule.Series1.title(), "Temperature-L");

  // Pressure, the derivative of its spline: 50 points a sample interval.
  pick(2);
  click(f.schedule.RadioButton2);
  click(f.schedule.CheckBox5);
  ASSERT_TRUE(f.schedule.CheckBox5.checked());
  click(f.schedule.consGraph);
  EXPECT_EQ(f.schedule.Series7.count(), 50u * 1199);
  EXPECT_EQ(f.schedule.Series7.title(), "d(Pressure-S)");

  // Vibration raw, animated at the fastest rate to its end.
  pick(3);
  click(f.schedule.RadioButton3);
  EXPECT_FALSE(f.schedule.CheckBox5.checked());
  click(f.schedule.CheckBox1);
  f.schedule.TrackBar1.setPosition(1);
  click(f.schedule.consGraph);
  EXPECT_TRUE(f.schedule.Timer1.enabled());
  EXPECT_FALSE(f.schedule.consGraph.enabled());
  QElapsedTimer clock;
  clock.start();
  while (f.schedule.Timer1.enabled() && clock.elapsed() < 30000) QTest::qWait(20);
  ASSERT_FALSE(f.schedule.Timer1.enabled()) << "the run did not end";
  EXPECT_EQ(f.schedule.Series2.count(), 1200u);
  EXPECT_EQ(f.schedule.Series2.title(), "Vibration");
  EXPECT_EQ(f.state().SeriesOnSchedule, 3);
  EXPECT_TRUE(f.schedule.consGraph.enabled());
  EXPECT_TRUE(f.UndoAction.enabled());

  // The plot: three curves titled in the legend, in red, orange and green.
  auto* plot = qobject_cast<ChartPlot*>(w.widget(f.schedule.Chart1));
  ASSERT_NE(plot, nullptr);
  QTest::qWait(100);
  auto* legend = qobject_cast<QwtLegend*>(plot->legend());
  ASSERT_NE(legend, nullptr);
  QStringList titles;
  for (QwtPlotItem* item : plot->itemList(QwtPlotItem::Rtti_PlotCurve))
    for (QWidget* lw : legend->legendWidgets(plot->itemToInfo(item)))
      if (auto* label = qobject_cast<QwtLegendLabel*>(lw))
        if (!label->text().text().trimmed().isEmpty()) titles << label->text().text();
  EXPECT_TRUE(titles.contains("Temperature-L")) << titles.join(",").toStdString();
  EXPECT_TRUE(titles.contains("d(Pressure-S)")) << titles.join(",").toStdString();
  EXPECT_TRUE(titles.contains("Vibration")) << titles.join(",").toStdString();

  // The legend stands right of the canvas, where the user sees it.
  EXPECT_TRUE(legend->isVisible());
  EXPECT_GE(legend->geometry().left(), plot->canvas()->geometry().right());
  EXPECT_GT(legend->width(), 40);
  const QImage canvas = plot->canvas()->grab().toImage();
  EXPECT_GT(pixelsNear(canvas, QColor(255, 0, 0)), 200);
  EXPECT_GT(pixelsNear(canvas, QColor(255, 128, 0)), 200);
  EXPECT_GT(pixelsNear(canvas, QColor(0, 128, 0)), 200);

  const QString dir = kaldren::testing::screenshotDir();
  EXPECT_TRUE(host.window()->grab().save(dir + "/schedule_three_curves.png"));
}

// What a user reads at the ends of the ranges, on every page with a rate: the top rate
// "100 ms/p" whole inside its group, the degree "10" clear of its neighbours and of its
// up-down; and the Schedule chart's canvas keeps its place while curves join the legend,
// also at the start of an animated run.
TEST(ScheduleWindow, ReadableAtTheTopRateAndDegreeTenWithTheCanvasInPlace) {
  kaldren::testing::SampleWindow sample;
  ASSERT_NE(sample.host, nullptr) << "the example was not copied";
  QtStartupHost& host = *sample.host;
  TForm1& f = *host.form();
  SchedulePage& page = f.schedule;
  WidgetTree& w = host.window()->widgets();
  host.window()->pages()->setCurrentIndex(1);
  QApplication::processEvents();
  auto click = [&](const model::Control& c) {
    QWidget* widget = w.widget(c);
    ASSERT_NE(widget, nullptr) << c.name();
    ASSERT_TRUE(widget->isEnabled()) << c.name();
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
  };
  auto pick = [&](int column) {
    auto* box = w.widgetAs<QComboBox>(page.ComboBox1);
    ASSERT_NE(box, nullptr);
    kaldren::testing::pickByKeys(box, column);
  };
  // The rate and degree controls of a page, as the user sets them to the top.
  struct Ends {
    const char* name;
    int page;
    const model::Control* animate;  // shows the rate controls; none: always shown
    const model::Control& trackBar;
    const model::Control& rate;
    const model::Control& upDown;
    const model::Control& degree;
    const model::Control& leftOfDegree;
  };
  const Ends pages[] = {
      {"Schedule", 1, &page.CheckBox1, page.TrackBar1, page.Label12, page.UpDown2, page.Label11,
       page.CheckBox5},
      {"Phase portrait", 2, &f.phase.CheckBox2, f.phase.TrackBar2, f.phase.Label14, f.phase.UpDown3,
       f.phase.Label13, f.phase.Label3},
      {"Pseudo-phase portait", 3, &f.pseudoPhase.CheckBox3, f.pseudoPhase.TrackBar3,
       f.pseudoPhase.Label16, f.pseudoPhase.UpDown1, f.pseudoPhase.Label15, f.pseudoPhase.Label8},
      {"5 Schedules", 4, nullptr, f.fiveSchedules.TrackBar4, f.fiveSchedules.Label21,
       f.fiveSchedules.UpDown4, f.fiveSchedules.Label19, f.fiveSchedules.Label17},
  };
  for (const Ends& e : pages) {
    SCOPED_TRACE(e.name);
    host.window()->pages()->setCurrentIndex(e.page);
    QApplication::processEvents();
    if (e.animate) click(*e.animate);
    auto* slider = w.widgetAs<QSlider>(e.trackBar);
    auto* upDown = w.widgetAs<UpDownWidget>(e.upDown);
    auto* rate = w.widgetAs<QLabel>(e.rate);
    auto* degree = w.widgetAs<QLabel>(e.degree);
    QWidget* left = w.widget(e.leftOfDegree);
    ASSERT_TRUE(slider && upDown && rate && degree && left);
    ASSERT_TRUE(rate->isVisible());
    ASSERT_EQ(rate->parentWidget(), degree->parentWidget());
    // The slider's End key is the top rate; three clicks take the degree from 7 to 10.
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_End);
    for (int k = 0; k < 3; ++k) QTest::mouseClick(upDown->upButton(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(rate->text(), "100 ms/p");
    ASSERT_EQ(degree->text(), "10");

    // A label shows its text whole when the text fits the label and the label its group
    // (inside the 1-pixel frame), beside its neighbours with a gap between.
    auto whole = [](const QLabel* l) {
      return l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width();
    };
    const QRect inside = rate->parentWidget()->rect().adjusted(1, 1, -1, -1);
    EXPECT_TRUE(whole(rate)) << rate->width();
    EXPECT_TRUE(inside.contains(rate->geometry())) << rate->geometry().right();
    EXPECT_LT(slider->geometry().right(), rate->geometry().left());
    EXPECT_TRUE(whole(degree)) << degree->width();
    EXPECT_GE(upDown->geometry().left() - degree->geometry().right(), 3);
    auto* leftLabel = qobject_cast<QLabel*>(left);
    // A label left of the degree ends where its text does; a check box at its bounds.
    const int leftEnd =
        leftLabel ? left->x() + leftLabel->fontMetrics().horizontalAdvance(leftLabel->text())
                  : left->geometry().right();
    EXPECT_GE(degree->geometry().left() - leftEnd, 3);
  }
  host.window()->pages()->setCurrentIndex(1);
  QApplication::processEvents();
  ASSERT_EQ(page.UpDown2.position(), 10);
  auto* slider = w.widgetAs<QSlider>(page.TrackBar1);
  auto* rate = w.widgetAs<QLabel>(page.Label12);
  auto* degree = w.widgetAs<QLabel>(page.Label11);

  auto* plot = qobject_cast<ChartPlot*>(w.widget(page.Chart1));
  ASSERT_NE(plot, nullptr);
  auto canvasNow = [&] {
    QTest::qWait(30);
    return plot->canvas()->geometry();
  };
  const QRect canvas = canvasNow();
  ASSERT_GT(canvas.width(), 400);

  // Three curves, the last animated: the rate is the fastest for the run, the top one
  // again for the picture.
  click(page.CheckBox1);
  pick(1);
  click(page.consGraph);
  EXPECT_EQ(page.Series1.title(), "Temperature-L");
  EXPECT_EQ(canvasNow(), canvas);
  pick(2);
  click(page.RadioButton2);
  click(page.CheckBox5);
  click(page.consGraph);
  EXPECT_EQ(page.Series7.title(), "d(Pressure-S)");
  EXPECT_EQ(canvasNow(), canvas);
  pick(3);
  click(page.RadioButton3);
  click(page.CheckBox1);
  slider->setFocus();
  QTest::keyClick(slider, Qt::Key_Home);
  click(page.consGraph);
  ASSERT_TRUE(page.Timer1.enabled());
  EXPECT_EQ(canvasNow(), canvas);  // the run's title has joined the legend
  QElapsedTimer clock;
  clock.start();
  while (page.Timer1.enabled() && clock.elapsed() < 30000) QTest::qWait(20);
  ASSERT_FALSE(page.Timer1.enabled()) << "the run did not end";
  EXPECT_EQ(page.Series2.count(), 1200u);
  EXPECT_EQ(canvasNow(), canvas);
  slider->setFocus();
  QTest::keyClick(slider, Qt::Key_End);
  click(page.RadioButton1);  // the degree in black again
  QTest::qWait(100);
  EXPECT_EQ(rate->text(), "100 ms/p");
  EXPECT_EQ(degree->text(), "10");

  const QString dir = kaldren::testing::screenshotDir();
  EXPECT_TRUE(host.window()->grab().save(dir + "/schedule_top_rate_degree_ten.png"));
}

}  // namespace
}  // namespace kaldren::qt
