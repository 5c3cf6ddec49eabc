// The plot draws what the model's axes say of their labels: the label text at each tick
// (also after a zoom), the title, the right value axis over the left one's range; a
// click on a legend entry picks its series. Axes that say none of it paint as they
// always have.
#include <gtest/gtest.h>
#include <qwt_legend.h>
#include <qwt_legend_label.h>
#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "qt/chart_binder.h"
#include "qt/chart_curve.h"
#include "qt/chart_items.h"
#include "qt_app.h"
#include "support/scripted_services.h"

namespace kaldren {
namespace {

using qt::ChartPlot;

std::string labelled(const char* prefix, double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%s%g", prefix, v);
  return buf;
}

class ChartAxesTest : public ::testing::Test {
 protected:
  ChartAxesTest() {
    form_ = &harness_.create();
    host_.resize(900, 600);
  }
  ChartPlot* bind(model::Chart& chart) {
    auto* plot = qobject_cast<ChartPlot*>(qt::bindChart(chart, &host_));
    EXPECT_NE(plot, nullptr);
    plot->resize(800, 500);
    plot->replot();
    return plot;
  }
  static QImage picture(ChartPlot* plot) {
    plot->replot();
    QCoreApplication::processEvents();
    return plot->grab().toImage();
  }
  // The labels the scale of `axis` writes at its major ticks.
  static std::vector<std::string> tickLabels(ChartPlot* plot, int axis) {
    std::vector<std::string> out;
    const QwtScaleDraw* draw = plot->axisScaleDraw(axis);
    for (double t : plot->axisScaleDiv(axis).ticks(QwtScaleDiv::MajorTick))
      out.push_back(draw->label(t).text().toStdString());
    return out;
  }

  QApplication& app_ = testing::qtApp();  // before any widget
  testing::Harness harness_;
  TForm1* form_ = nullptr;
  QWidget host_;
};

TEST_F(ChartAxesTest, LabelTextsTitlesAndTheRightAxisFollowTheModelAndTheZoom) {
  model::Chart& c = form_->fiveSchedules.Chart4;
  ChartPlot* plot = bind(c);
  const QImage plain = picture(plot);
  EXPECT_FALSE(plot->axisEnabled(QwtPlot::yRight));
  const model::Axis left = c.leftAxis(), bottom = c.bottomAxis(), right = c.rightAxis();
  auto label = [&c] {
    c.leftAxis().labelText = [](double v, double) { return labelled("L", v); };
    c.leftAxis().title = "bar";
    c.bottomAxis().labelText = [](double v, double) { return labelled("t=", v); };
    c.rightAxis().visible = true;
    c.rightAxis().labelText = [](double v, double) { return labelled("R", v); };
    c.axesChanged();
  };
  label();
  plot->replot();
  for (int axis : {QwtPlot::yLeft, QwtPlot::xBottom, QwtPlot::yRight}) {
    SCOPED_TRACE(axis);
    const char* prefix = axis == QwtPlot::yLeft ? "L" : axis == QwtPlot::xBottom ? "t=" : "R";
    const QList<double> ticks = plot->axisScaleDiv(axis).ticks(QwtScaleDiv::MajorTick);
    const std::vector<std::string> labels = tickLabels(plot, axis);
    ASSERT_FALSE(labels.empty());
    for (int i = 0; i < ticks.size(); ++i)
      EXPECT_EQ(labels[static_cast<size_t>(i)], labelled(prefix, ticks[i]));
  }
  EXPECT_EQ(plot->axisTitle(QwtPlot::yLeft).text(), "bar");
  EXPECT_TRUE(plot->axisEnabled(QwtPlot::yRight));
  EXPECT_EQ(plot->axisScaleDiv(QwtPlot::yRight), plot->axisScaleDiv(QwtPlot::yLeft));
  EXPECT_NE(picture(plot), plain);

  // Back to axes that say nothing of it: the plot paints as it did.
  c.leftAxis() = left;
  c.bottomAxis() = bottom;
  c.rightAxis() = right;
  c.axesChanged();
  EXPECT_FALSE(plot->axisEnabled(QwtPlot::yRight));
  EXPECT_EQ(picture(plot), plain);

  // A zoom of the left axis takes the right one along; the labels are the new ticks'.
  label();
  plot->setAxisScale(QwtPlot::yLeft, 0.25, 0.5);
  plot->replot();
  const QwtScaleDiv& zoomed = plot->axisScaleDiv(QwtPlot::yRight);
  EXPECT_DOUBLE_EQ(zoomed.lowerBound(), 0.25);
  EXPECT_DOUBLE_EQ(zoomed.upperBound(), 0.5);
  const std::vector<std::string> labels = tickLabels(plot, QwtPlot::yRight);
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels.front(), labelled("R", zoomed.ticks(QwtScaleDiv::MajorTick)[0]));
}

// The centre line of the schedule chart writes its labels through the label texts too.
TEST_F(ChartAxesTest, TheAxisAcrossThePlotWritesTheLabelTexts) {
  model::Chart& c = form_->schedule.Chart1;
  ChartPlot* plot = bind(c);
  c.bottomAxis().labels = true;
  c.axesChanged();
  picture(plot);  // the labels shown lay the plot out again once drawn
  const QImage numbers = picture(plot);
  c.bottomAxis().labelText = [](double v, double) { return labelled("WWWWWW", v); };
  c.axesChanged();
  const QImage texts = picture(plot);
  EXPECT_NE(numbers, texts);
  c.bottomAxis().labelText = nullptr;
  c.axesChanged();
  EXPECT_EQ(picture(plot), numbers);
}

// Labels of a curve's values stand where its values are round, on the left axis and on
// the right one over the same range, also zoomed.
TEST_F(ChartAxesTest, ValueLabelsStandAtRoundValues) {
  model::Chart& c = form_->fiveSchedules.Chart4;
  ChartPlot* plot = bind(c);
  c.leftAxis().labelText = [](double v, double) { return labelled("L", v); };
  c.leftAxis().labelOffset = 1511.42;
  c.leftAxis().labelScale = 401.2;
  c.rightAxis().visible = true;
  c.rightAxis().labelText = [](double v, double) { return labelled("R", v); };
  c.rightAxis().labelScale = 0.0371;
  c.axesChanged();
  for (bool zoomed : {false, true}) {
    if (zoomed) plot->setAxisScale(QwtPlot::yLeft, 0.25, 0.5);
    plot->replot();
    for (int axis : {QwtPlot::yLeft, QwtPlot::yRight}) {
      SCOPED_TRACE(::testing::Message() << axis << (zoomed ? " zoomed" : ""));
      const model::Axis& a = axis == QwtPlot::yLeft ? c.leftAxis() : c.rightAxis();
      const QList<double> ticks = plot->axisScaleDiv(axis).ticks(QwtScaleDiv::MajorTick);
      ASSERT_GE(ticks.size(), 3);
      const double step = a.labelScale * (ticks[1] - ticks[0]);
      for (double t : ticks) {
        const double steps = (a.labelOffset + a.labelScale * t) / step;
        EXPECT_NEAR(steps, std::round(steps), 1e-6) << t;
      }
      EXPECT_EQ(plot->axisScaleDiv(axis).lowerBound(),
                plot->axisScaleDiv(QwtPlot::yLeft).lowerBound());
      EXPECT_EQ(plot->axisScaleDiv(axis).upperBound(),
                plot->axisScaleDiv(QwtPlot::yLeft).upperBound());
    }
  }
}

// The centre line's labels at the plot's ends are moved in to lie on the plot whole,
// not cut in half at its edges.
TEST_F(ChartAxesTest, TheAxisAcrossThePlotKeepsItsEndLabelsOnThePlot) {
  model::Chart& c = form_->schedule.Chart1;
  ChartPlot* plot = bind(c);
  c.bottomAxis().labels = true;
  c.bottomAxis().labelText = [](double v, double) { return labelled("WWW", v); };
  c.axesChanged();
  plot->replot();
  QImage img(400, 100, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QwtScaleMap x = plot->canvasMap(QwtPlot::xBottom), y = plot->canvasMap(QwtPlot::yLeft);
  x.setPaintInterval(100, 300);
  y.setPaintInterval(90, 10);
  {
    QPainter painter(&img);
    plot->axisLine(QwtPlot::xBottom)->draw(&painter, x, y, QRectF(100, 10, 200, 80));
  }
  int inside = 0, outside = 0;
  for (int row = 0; row < img.height(); ++row)
    for (int col = 0; col < img.width(); ++col)
      if (qAlpha(img.pixel(col, row)) > 0) ++(col >= 100 && col <= 300 ? inside : outside);
  EXPECT_GT(inside, 0);
  EXPECT_EQ(outside, 0);
}

TEST_F(ChartAxesTest, AClickOnALegendEntryPicksItsSeries) {
  model::Chart& c = form_->schedule.Chart1;
  c.seriesAt(0).setTitle("first");
  c.seriesAt(1).setTitle("second");
  std::vector<size_t> picked;
  c.onLegendPick = [&picked](size_t i) { picked.push_back(i); };
  ChartPlot* plot = bind(c);
  host_.show();
  QCoreApplication::processEvents();
  auto* legend = qobject_cast<QwtLegend*>(plot->legend());
  ASSERT_NE(legend, nullptr);
  for (size_t i : {1u, 0u}) {
    const QList<QWidget*> widgets = legend->legendWidgets(plot->itemToInfo(plot->curve(i)));
    ASSERT_EQ(widgets.size(), 1);
    QWidget* entry = widgets.front();
    const QPoint at = entry->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(entry, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(entry, &release);
  }
  EXPECT_EQ(picked, (std::vector<size_t>{1, 0}));
}

}  // namespace
}  // namespace kaldren
