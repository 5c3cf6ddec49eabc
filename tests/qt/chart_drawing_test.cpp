// Appended points are painted directly, once per frame, without replotting the canvas;
// clearing or restyling a curve replots it once; the picture built up piece by piece is
// the picture of the whole curve.
#include <gtest/gtest.h>
#include <qwt_plot_canvas.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <cmath>
#include <functional>
#include <memory>
#include <random>

#include "model/chart.h"
#include "model/chart_palette.h"
#include "pages/schedule_chart.h"
#include "qt/chart_binder.h"
#include "qt/chart_curve.h"
#include "qt/frame_batch.h"
#include "qt_app.h"

namespace kaldren {
namespace {

using qt::ChartPlot;

// Counts paint events of the whole canvas. Directly painted points reach the screen by
// paints of just the rectangle they cover.
struct CanvasPaints : QObject {
  int count = 0;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint &&
        (QRegion(static_cast<QWidget*>(o)->rect()) - static_cast<QPaintEvent*>(e)->region())
            .isEmpty())
      ++count;
    return false;
  }
};

class ChartDrawingTest : public ::testing::Test {
 protected:
  ChartDrawingTest() {
    configureScheduleChart(chart_);
    chart_.setBounds(0, 0, 640, 420);
    host_.resize(640, 420);
    plot_ = qobject_cast<ChartPlot*>(qt::bindChart(chart_, &host_));
    plot_->canvas()->installEventFilter(&paints_);
    host_.show();
    settle();
  }

  model::LineSeries& series() { return chart_.seriesAt(0); }

  // Runs events until nothing is waiting to be drawn (a second at most).
  void settle() {
    QElapsedTimer t;
    t.start();
    do {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    } while ((plot_->replotPending() || plot_->pointsPending() || !painted()) &&
             t.elapsed() < 1000);
    QCoreApplication::processEvents();
  }

  // A shown canvas has painted its last replot into its backing store.
  bool painted() const {
    const auto* canvas = qobject_cast<const QwtPlotCanvas*>(plot_->canvas());
    return !canvas->isVisible() || (canvas->backingStore() && !canvas->backingStore()->isNull());
  }

  QImage canvasImage() { return plot_->canvas()->grab().toImage(); }

  // A noisy wave at x = k / (n - 1), as the schedule page draws a curve.
  static double wave(int k, int n) {
    static std::mt19937 rng(5);
    return 0.7 * std::sin(9.0 * k / n) + std::uniform_real_distribution<>(-0.2, 0.2)(rng);
  }

  QApplication& app_ = testing::qtApp();  // before any widget
  model::Chart chart_{nullptr, "Chart1"};
  QWidget host_;
  ChartPlot* plot_ = nullptr;
  CanvasPaints paints_;
};

TEST_F(ChartDrawingTest, AppendedPointsArePaintedDirectlyWithoutAReplot) {
  const int replots = plot_->replotCount();
  const int fullPaints = paints_.count;
  const int direct = plot_->directPaintCount();
  for (int k = 0; k < 100; ++k) series().addXY(k / 99.0, wave(k, 100));
  // Nothing is drawn before the frame comes.
  EXPECT_TRUE(plot_->pointsPending());
  EXPECT_EQ(plot_->curve(0)->dataSize(), 0u);

  plot_->paintPending();
  EXPECT_EQ(plot_->curve(0)->dataSize(), 100u);
  EXPECT_EQ(plot_->directPaintCount(), direct + 1);
  settle();
  EXPECT_EQ(plot_->replotCount(), replots);
  EXPECT_EQ(paints_.count, fullPaints);
}

TEST_F(ChartDrawingTest, PointsAppendedWithinAFrameArePaintedOnce) {
  const int direct = plot_->directPaintCount();
  for (int k = 0; k < 10; ++k) series().addXY(k / 99.0, wave(k, 100));
  settle();
  EXPECT_EQ(plot_->directPaintCount(), direct + 1);
  EXPECT_EQ(plot_->curve(0)->dataSize(), 10u);
  series().addXY(0.5, 0.1);
  settle();
  EXPECT_EQ(plot_->directPaintCount(), direct + 2);
  EXPECT_EQ(plot_->curve(0)->dataSize(), 11u);
}

TEST_F(ChartDrawingTest, PointsAppendedByAWakeUpArePaintedAsItEnds) {
  const int direct = plot_->directPaintCount();
  {
    const qt::FrameBatch wakeUp;  // a timer's wake-up, its ticks appending a point each
    for (int k = 0; k < 16; ++k) series().addXY(k / 99.0, wave(k, 100));
    EXPECT_EQ(plot_->directPaintCount(), direct);
  }
  // Painted as the wake-up ends: no timer of its own wakes the process for them.
  EXPECT_EQ(plot_->directPaintCount(), direct + 1);
  EXPECT_FALSE(plot_->pointsPending());
  // A wake-up straight after is too soon for another frame: its points wait for one.
  {
    const qt::FrameBatch wakeUp;
    for (int k = 16; k < 32; ++k) series().addXY(k / 99.0, wave(k, 100));
  }
  EXPECT_TRUE(plot_->pointsPending());
  settle();
  EXPECT_EQ(plot_->directPaintCount(), direct + 2);
  EXPECT_EQ(plot_->curve(0)->dataSize(), 32u);
}

TEST_F(ChartDrawingTest, ClearingOrRestylingACurveReplotsOnce) {
  for (int k = 0; k < 50; ++k) series().addXY(k / 49.0, wave(k, 50));
  settle();
  struct Case {
    const char* what;
    std::function<void(model::LineSeries&)> change;
  };
  const Case cases[] = {
      {"clear", [](model::LineSeries& s) { s.clear(); }},
      {"title", [](model::LineSeries& s) { s.setTitle("Temp"); }},
      {"colour and width",
       [](model::LineSeries& s) {
         s.setColor(model::colors::Blue);
         s.setPenWidth(2);
       }},
      {"a whole Construct: clear, title and every point",
       [](model::LineSeries& s) {
         s.clear();
         s.setTitle("Temp-L");
         for (int k = 0; k < 1000; ++k) s.addXY(k / 999.0, wave(k, 1000));
       }},
  };
  for (const Case& c : cases) {
    const int replots = plot_->replotCount();
    const int direct = plot_->directPaintCount();
    c.change(series());
    EXPECT_TRUE(plot_->replotPending()) << c.what;
    settle();
    EXPECT_EQ(plot_->replotCount(), replots + 1) << c.what;
    EXPECT_EQ(plot_->directPaintCount(), direct) << c.what;
    EXPECT_EQ(plot_->curve(0)->dataSize(), series().count()) << c.what;
  }
}

TEST_F(ChartDrawingTest, ClearingShowsTheCurveNoStalePoints) {
  for (int k = 0; k < 50; ++k) series().addXY(k / 49.0, wave(k, 50));
  settle();
  series().clear();
  // Until the replot, the curve must not be shown points the series no longer has.
  EXPECT_EQ(plot_->curve(0)->dataSize(), 0u);
}

// In the light look and the dark one alike.
TEST_F(ChartDrawingTest, PiecesPaintedAsTheyComeMakeTheWholeCurve) {
  for (auto [dark, width] : {std::pair{false, 1}, {false, 2}, {true, 1}, {true, 2}}) {
    SCOPED_TRACE(::testing::Message() << (dark ? "dark, width " : "light, width ") << width);
    chart_.setDark(dark);
    series().clear();
    series().setPenWidth(width);
    settle();
    const int n = 4000;
    const int direct = plot_->directPaintCount();
    for (int k = 0; k < n;) {
      for (int j = 0; j < 7 && k < n; ++j, ++k) series().addXY(double(k) / (n - 1), wave(k, n));
      plot_->paintPending();
    }
    EXPECT_EQ(plot_->directPaintCount(), direct + (n + 6) / 7);
    const QImage pieces = canvasImage();
    plot_->replot();
    const QImage whole = canvasImage();
    EXPECT_EQ(pieces, whole);
    // And the curve is there at all, on the canvas of its look.
    const model::Color c = model::curveShade(model::colors::Red, dark);
    const model::Color canvas = model::chartPalette(dark).canvas;
    int red = 0;
    for (int y = 0; y < whole.height(); ++y)
      for (int x = 0; x < whole.width(); ++x) red += whole.pixel(x, y) == qRgb(c.r, c.g, c.b);
    EXPECT_GT(red, 600);
    EXPECT_EQ(whole.pixel(whole.width() / 2, 2), qRgb(canvas.r, canvas.g, canvas.b));
  }
}

// A sampled curve growing over its shared samples (an animation of a long column).
TEST_F(ChartDrawingTest, ASampledCurveGrowsByPiecesPaintedWithoutAReplot) {
  const int n = 60000;
  auto ys = std::make_shared<std::vector<double>>(n);
  for (int k = 0; k < n; ++k) (*ys)[k] = wave(k, n);
  (*ys)[n / 3] = 0.98;  // a spike inside a piece
  for (auto [dark, width] : {std::pair{false, 1}, {true, 2}}) {
    SCOPED_TRACE(::testing::Message() << (dark ? "dark, width " : "light, width ") << width);
    chart_.setDark(dark);
    series().setPenWidth(width);
    series().setSampled({.ys = ys, .count = 0, .dx = 1.0 / (n - 1)});
    settle();
    const QImage empty = canvasImage();
    const int replots = plot_->replotCount();
    const int direct = plot_->directPaintCount();
    for (int k = 0; k < n;) {
      k = std::min(n, k + 1500);
      series().setSampledCount(size_t(k));
      plot_->paintPending();
    }
    EXPECT_EQ(plot_->directPaintCount(), direct + n / 1500);
    EXPECT_EQ(plot_->replotCount(), replots);
    EXPECT_EQ(plot_->curve(0)->dataSize(), size_t(n));
    const QImage pieces = canvasImage();
    EXPECT_NE(pieces, empty);
    plot_->replot();
    EXPECT_EQ(pieces, canvasImage());
  }
}

TEST_F(ChartDrawingTest, AHiddenChartPaintsNothingAndShowsEverythingWhenShown) {
  chart_.setVisible(false);
  settle();
  const int direct = plot_->directPaintCount();
  for (int k = 0; k < 300; ++k) series().addXY(k / 299.0, wave(k, 300));
  plot_->paintPending();
  EXPECT_EQ(plot_->directPaintCount(), direct);
  chart_.setVisible(true);
  settle();
  const QImage shown = canvasImage();
  plot_->replot();
  EXPECT_EQ(shown, canvasImage());
}

TEST_F(ChartDrawingTest, TwoCurvesGrowingTogether) {
  // The companion charts draw two curves at once, x counting the points.
  chart_.setBottomRange(0, 199);
  settle();
  const int replots = plot_->replotCount();
  for (int k = 0; k < 200; ++k) {
    chart_.seriesAt(0).add(wave(k, 200));
    chart_.seriesAt(1).add(-wave(k, 200));
  }
  settle();
  EXPECT_EQ(plot_->curve(0)->dataSize(), 200u);
  EXPECT_EQ(plot_->curve(1)->dataSize(), 200u);
  EXPECT_EQ(plot_->replotCount(), replots);
}

}  // namespace
}  // namespace kaldren
