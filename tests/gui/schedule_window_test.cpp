// The "Schedule" page in the real window: an LSM curve, a spline derivative and an
// animated raw curve drawn through the widgets, then looked at in a screenshot.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <qwt_legend.h>
#include <qwt_legend_label.h>
#include <qwt_plot_curve.h>

#include "gui_app.h"
#include "qt/chart_binder.h"
#include "qt/startup_host.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::guiApp;

// Pixels of the canvas within a small distance of `c`.
int pixelsNear(const QImage& img, QColor c) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor p = img.pixelColor(x, y);
      if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) +
              std::abs(p.blue() - c.blue()) < 40)
        ++n;
    }
  return n;
}

TEST(ScheduleWindow, ThreeCurvesInTheirColoursWithLegend) {
  guiApp();
  QTemporaryDir config, data;
  qputenv("XDG_CONFIG_HOME", (config.path() + "/config").toUtf8());
  qputenv("KALDREN_SPLASH_MS", "0");
  const QString sample = data.path() + "/engine_test.ksdb";
  ASSERT_TRUE(QFile::copy(KALDREN_SOURCE_DIR "/examples/engine_test.ksdb", sample));

  QtStartupHost host(*qApp, {sample.toStdString()}, '.');
  kaldren::testing::openMainWindow(host);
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
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < column; ++i) QTest::keyClick(box, Qt::Key_Down);
    QApplication::processEvents();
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

  const QString dir = QStringLiteral(KALDREN_BINARY_DIR "/screenshots");
  QDir().mkpath(dir);
  EXPECT_TRUE(host.window()->grab().save(dir + "/schedule_three_curves.png"));
}

}  // namespace
}  // namespace kaldren::qt
