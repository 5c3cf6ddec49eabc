// A portrait drawn as a trail of its newest points: older points leave the canvas as new
// ones come, the trail fades towards its tail, and the frames a run paints add up to
// the picture a replot draws.
#include <gtest/gtest.h>
#include <qwt_plot_canvas.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <string>
#include <vector>

#include "model/chart.h"
#include "pixel_difference.h"
#include "qt/chart_binder.h"
#include "qt/chart_curve.h"  // first: it makes the Qwt curve headers build
#include "qt/chart_output.h"
#include "qt_app.h"

namespace kaldren {
namespace {

using testing::differingPixels;

using qt::ChartCurve;

// The phase portrait's chart in a shown window.
class TrailChart : public ::testing::Test {
 protected:
  void SetUp() override {
    model::Axis cross;
    cross.min = -1.01;
    cross.max = 1.01;
    cross.labels = cross.ticks = cross.grid = false;
    cross.positionPercent = 50;
    chart.setLeftAxis(cross);
    chart.setBottomAxis(cross);
    series.setInsertionOrder(true);
    chart.setBounds(0, 0, 500, 500);
    host.resize(500, 500);
    plot = qobject_cast<qt::ChartPlot*>(qt::bindChart(chart, &host));
    host.show();
    QCoreApplication::processEvents();
  }

  QImage canvas() const { return plot->canvas()->grab().toImage(); }
  void replotNow() {
    plot->replot();
    QCoreApplication::processEvents();
  }
  // Pixels of exactly `c` inside `area` (the whole canvas when null).
  int pixelsOf(const QImage& img, QRgb c, QRect area = {}) const {
    if (area.isNull()) area = img.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) n += img.pixel(x, y) == c;
    return n;
  }
  // Pixels of the curve's colour or a paler one of it (the centre cross is grey).
  static int reddish(const QImage& img, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) {
        const QColor c = img.pixelColor(x, y);
        n += c.red() > c.green() + 10;
      }
    return n;
  }
  // Point k of a circle walked round `turns` times in `n` points.
  static QPointF onCircle(int k, int n, double turns, double r = 0.8) {
    const double t = 2 * M_PI * turns * k / n;
    return {r * std::cos(t), r * std::sin(t)};
  }

  QApplication& app = testing::qtApp();  // before any widget
  model::Chart chart{nullptr, "Chart2"};
  model::LineSeries& series = chart.addSeries("Series6", model::colors::Maroon);
  QWidget host;
  qt::ChartPlot* plot = nullptr;
};

TEST(TrailColors, BandsRunFromPaleToTheLineColour) {
  const QColor line(128, 0, 0), white(Qt::white);
  EXPECT_EQ(ChartCurve::trailColor(line, white, ChartCurve::kTrailBands - 1), line);
  int lastRed = 256;
  for (int level = 0; level < ChartCurve::kTrailBands; ++level) {
    const QColor c = ChartCurve::trailColor(line, white, level);
    SCOPED_TRACE(level);
    // Opaque, ever darker, and never quite the canvas.
    EXPECT_EQ(c.alpha(), 255);
    EXPECT_LT(c.red(), lastRed);
    EXPECT_NE(c, white);
    EXPECT_EQ(c.green(), c.blue());
    lastRed = c.red();
  }
}

// The changes of a trail moving on from `before` to `after` points are exactly the
// segments (j - 1 to j) drawn in one and not the other or in another band, and a lone
// point's dot.
TEST(TrailChanges, AreTheSegmentsThatCameWentOrChangedBand) {
  model::Chart chart{nullptr, "Chart2"};
  model::LineSeries& series = chart.addSeries("Series6", model::colors::Maroon);
  const ChartCurve curve(series);
  struct Case {
    int trail, before, after;
  };
  const Case cases[] = {{5000, 6000, 6016}, {5000, 4990, 5010}, {200, 300, 301}, {17, 40, 90},
                        {16, 3, 20},        {1, 5, 8},          {7, 0, 1},       {7, 1, 2},
                        {4500, 100, 9000},  {33, 33, 34},       {3, 1000, 1001}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.trail) + ": " + std::to_string(c.before) + " to " +
                 std::to_string(c.after));
    series.setTrail(c.trail);
    auto drawn = [&](int n, int j) {
      const int start = curve.trailStart(n);
      return j > start && j < n ? curve.trailLevel(n, j) : -1;
    };
    for (int n : {c.before, c.after}) {
      for (int i = curve.trailStart(n); i < n; ++i) {
        const int end = curve.trailLevelEnd(n, i);
        ASSERT_EQ(curve.trailLevel(n, end), curve.trailLevel(n, i)) << i;
        if (end + 1 < n) {
          ASSERT_NE(curve.trailLevel(n, end + 1), curve.trailLevel(n, i)) << i;
        }
      }
    }
    std::vector<bool> segment(c.after + 1, false);
    int dots = 0;
    for (const auto& [first, last] : curve.trailChanges(c.before, c.after)) {
      if (first == last) ++dots;
      for (int j = first + 1; j <= last; ++j) segment[j] = true;
    }
    for (int j = 1; j <= c.after; ++j)
      EXPECT_EQ(segment[j], drawn(c.before, j) != drawn(c.after, j)) << "segment " << j;
    const int lone =
        (c.before - curve.trailStart(c.before) == 1) + (c.after - curve.trailStart(c.after) == 1);
    EXPECT_EQ(dots, lone);
  }
}

// A path in the left half, then in the right half: a trail shorter than the right part
// shows nothing on the left, and the newest points in the line's own colour.
TEST_F(TrailChart, OnlyTheNewestPointsAreDrawnAndTheyFade) {
  const int n = 400;
  for (int k = 0; k < n; ++k) {
    const double y = -0.8 + 1.6 * k / n;
    series.addXY(k < n / 2 ? -0.6 + 0.1 * std::sin(k / 9.0) : 0.6 + 0.1 * std::sin(k / 9.0), y);
  }
  replotNow();
  const QRect left(0, 0, 200, 500), right(300, 0, 200, 500);
  const QRgb maroon = qRgb(128, 0, 0);
  QImage whole = canvas();
  ASSERT_GT(pixelsOf(whole, maroon, left), 100);

  series.setTrail(150);
  replotNow();
  QImage trail = canvas();
  EXPECT_EQ(reddish(trail, left), 0) << "points older than the trail are still drawn";
  // The right half's first 50 points are older than the trail too (below its tail).
  EXPECT_EQ(reddish(trail, QRect(300, 210, 200, 30)), 0);
  // The head in full colour (top of the path), the tail paler (lower down).
  const QRect head(300, 0, 200, 100), tail(300, 185, 200, 20);
  EXPECT_GT(pixelsOf(trail, maroon, head), 10);
  EXPECT_EQ(pixelsOf(trail, maroon, tail), 0);
  const QRgb palest = ChartCurve::trailColor(QColor(maroon), Qt::white, 0).rgb();
  EXPECT_GT(pixelsOf(trail, palest, tail), 3);

  // 0: the whole path again.
  series.setTrail(0);
  replotNow();
  EXPECT_EQ(differingPixels(canvas(), whole), 0);
}

// A picture (drawn pixel by pixel as the screen is) and a print (stretched, stroked by
// Qt) show the trail and nothing older, as the screen does.
TEST_F(TrailChart, PicturesAndPrintsShowTheTrailAsTheScreenDoes) {
  const int n = 400;
  for (int k = 0; k < n; ++k)
    series.addXY(k < n / 2 ? -0.6 : 0.6, -0.8 + 1.6 * (k % (n / 2)) / (n / 2));
  replotNow();
  auto printed = [&] {
    QImage page(1000, 700, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    qt::paintChart(*plot, painter, QRectF(0, 0, 1000, 700));
    return page;
  };
  auto leftAndRight = [](const QImage& img) {
    const int w = img.width(), h = img.height();
    return std::pair{reddish(img, QRect(0, 0, w * 2 / 5, h)),
                     reddish(img, QRect(w * 3 / 5, 0, w * 2 / 5, h))};
  };
  for (int trail : {0, 150}) {
    series.setTrail(trail);
    replotNow();
    for (const QImage& img : {qt::renderChart(*plot), printed()}) {
      SCOPED_TRACE(std::to_string(trail) + ", " + std::to_string(img.width()));
      const auto [left, right] = leftAndRight(img);
      EXPECT_GT(right, 50);
      if (trail == 0)
        EXPECT_GT(left, 50);
      else
        EXPECT_EQ(left, 0);
    }
  }
}

// The frames of a run each paint the trail afresh within its bounds; after every frame
// the canvas is what a replot of the same points draws.
TEST_F(TrailChart, FramesOfARunMakeTheReplotsPicture) {
  struct Case {
    const char* what;
    int trail, perFrame, penWidth;
    bool view3D = false;
  };
  const Case cases[] = {
      {"200, point by point", 200, 1, 1},
      {"200, spline intervals", 200, 50, 1},
      {"fat line", 60, 7, 2},
      {"longer than the path", 5000, 13, 1},
      {"one point", 1, 3, 1},
      {"3D view: shadows on the back wall", 300, 11, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    series.clear();
    series.setPenWidth(c.penWidth);
    series.setTrail(c.trail);
    chart.setView3D(c.view3D);
    replotNow();
    ASSERT_EQ(plot->depth() > 0, c.view3D);
    const int n = 1200;
    int frames = 0;
    for (int k = 0; k < n;) {
      for (int j = 0; j < c.perFrame && k < n; ++j, ++k) {
        const QPointF p = onCircle(k, n, 3.3, 0.3 + 0.6 * k / n);
        series.addXY(p.x(), p.y());
      }
      const int direct = plot->directPaintCount();
      plot->paintPending();
      EXPECT_EQ(plot->directPaintCount(), direct + 1) << "a frame was replotted instead";
      if (++frames % 40 == 0 || k == n) {
        const QImage frame = canvas();
        replotNow();
        ASSERT_EQ(differingPixels(frame, canvas()), 0) << "after " << k << " points";
      }
    }
  }
}

// A frame of a long trail paints only where the trail changed (its head, its tail and
// where its bands moved on): a pixel far from the path, marked in the canvas' store,
// outlives the frames, and everything else is what a replot of the same points draws.
TEST_F(TrailChart, AFramePaintsOnlyWhereTheTrailChanged) {
  struct Case {
    const char* what;
    int trail, perFrame, penWidth;
    bool view3D;
  };
  const Case cases[] = {
      {"5000 points", 5000, 16, 1, false},
      {"fat line, 3D view", 4500, 9, 2, true},
      {"200 points, point by point", 200, 1, 1, false},
  };
  const QPoint far(4, 4);  // a corner: the path keeps to a circle in the middle
  const QRgb mark = qRgb(0, 200, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    series.clear();
    series.setPenWidth(c.penWidth);
    series.setTrail(c.trail);
    chart.setView3D(c.view3D);
    const int n = 6000, start = 5200;
    auto add = [&](int k) {
      const QPointF p = onCircle(k, n, 7.3, 0.3 + 0.6 * k / n);
      series.addXY(p.x(), p.y());
    };
    for (int k = 0; k < start; ++k) add(k);
    replotNow();
    for (int k = start, frames = 0; k < n; ++frames) {
      for (int j = 0; j < c.perFrame && k < n; ++j) add(k++);
      {
        QPainter painter(
            const_cast<QPixmap*>(qobject_cast<QwtPlotCanvas*>(plot->canvas())->backingStore()));
        painter.fillRect(QRect(far, QSize(1, 1)), QColor(mark));
      }
      plot->paintPending();
      if (frames % 25 != 0 && k < n) continue;
      QImage frame = canvas();
      ASSERT_EQ(frame.pixel(far), mark) << "after " << k << " points: the whole canvas painted";
      replotNow();
      const QImage replotted = canvas();
      frame.setPixel(far, replotted.pixel(far));
      ASSERT_EQ(differingPixels(frame, replotted), 0) << "after " << k << " points";
    }
  }
}

// Changing the trail during a run draws the path as the new trail at once.
TEST_F(TrailChart, ATrailSetDuringARunTakesOverTheWholePicture) {
  const int n = 900;
  for (int k = 0; k < n / 2; ++k) {
    const QPointF p = onCircle(k, n, 1.0);
    series.addXY(p.x(), p.y());
  }
  replotNow();
  const int replots = plot->replotCount();
  series.setTrail(100);
  QCoreApplication::processEvents();
  EXPECT_GT(plot->replotCount(), replots);
  // The start of the circle, at its right, is far older than 100 points.
  const QRect start(380, 200, 100, 100);
  EXPECT_EQ(reddish(canvas(), start), 0);
  for (int k = n / 2; k < n; ++k) {
    const QPointF p = onCircle(k, n, 1.0);
    series.addXY(p.x(), p.y());
    if (k % 9 == 0) plot->paintPending();
  }
  plot->paintPending();
  series.setTrail(0);
  QCoreApplication::processEvents();
  // The whole circle again.
  EXPECT_GT(pixelsOf(canvas(), qRgb(128, 0, 0), start), 20);
}

}  // namespace
}  // namespace kaldren
