// A portrait (points in the order they were added, x going back and forth) drawn with
// its vertices reduced must give exactly the pixels of drawing every point, whole or
// piece by piece as a run appends them.
#include <gtest/gtest.h>
#include <qwt_plot_canvas.h>
#include <qwt_scale_map.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "model/chart.h"
#include "pixel_difference.h"
#include "qt/chart_binder.h"
#include "qt/chart_curve.h"  // first: it makes the Qwt curve headers build
#include "qt/chart_decimation.h"
#include "qt_app.h"

namespace kaldren {
namespace {

using testing::differingPixels;

using qt::ChartCurve;

struct Trajectory {
  std::string name;
  int points;
  std::function<QPointF(int k, int n, std::mt19937& rng)> at;
};

// Shapes a portrait takes: the smooth loops of a fitted column against its derivative,
// a noisy wander, a spiral into one point, lines walked back and forth, jumps across the
// chart, and a cluster inside one pixel.
const Trajectory kTrajectories[] = {
    {"loops", 65535,
     [](int k, int n, std::mt19937&) {
       const double t = 40.0 * k / n;
       return QPointF(0.9 * std::sin(t), 0.8 * std::cos(1.3 * t) * std::cos(t / 7));
     }},
    {"wander", 20000,
     [](int, int, std::mt19937& rng) {
       static thread_local QPointF p;
       std::normal_distribution<> d(0, 0.01);
       p = QPointF(std::clamp(p.x() + d(rng), -1.0, 1.0), std::clamp(p.y() + d(rng), -1.0, 1.0));
       return p;
     }},
    {"spiral", 30000,
     [](int k, int n, std::mt19937&) {
       const double r = 1.0 - double(k) / n, t = 0.01 * k;
       return QPointF(r * std::cos(t), r * std::sin(t));
     }},
    {"back and forth", 9000,
     [](int k, int, std::mt19937&) {
       const int phase = (k / 1500) % 3;
       const double u = std::abs((k % 1000) / 500.0 - 1.0) * 2 - 1;
       return phase == 0 ? QPointF(u, 0.25) : phase == 1 ? QPointF(0.5, u) : QPointF(u, u * 0.5);
     }},
    {"jumps", 400,
     [](int, int, std::mt19937& rng) {
       std::uniform_real_distribution<> d(-1, 1);
       return QPointF(d(rng), d(rng));
     }},
    {"one pixel", 500,
     [](int k, int, std::mt19937&) {
       return QPointF(0.3 + 1e-6 * (k % 5), -0.2 + 1e-6 * (k % 3));
     }},
};

void fill(model::LineSeries& s, const Trajectory& t) {
  std::mt19937 rng(99);
  s.clear();
  for (int k = 0; k < t.points; ++k) {
    const QPointF p = t.at(k, t.points, rng);
    s.addXY(p.x(), p.y());
  }
}

struct View {
  int width, height;
  double x0 = -1.01, x1 = 1.01, y0 = -1.01, y1 = 1.01;
};

QImage render(const ChartCurve& curve, const View& v, bool reduce) {
  const_cast<ChartCurve&>(curve).setDecimation(reduce);
  QImage img(v.width, v.height, QImage::Format_RGB32);
  img.fill(Qt::white);
  QwtScaleMap xMap, yMap;
  xMap.setScaleInterval(v.x0, v.x1);
  xMap.setPaintInterval(0, v.width - 1);
  yMap.setScaleInterval(v.y0, v.y1);
  yMap.setPaintInterval(v.height - 1, 0);
  QPainter p(&img);
  curve.drawSeries(&p, xMap, yMap, QRectF(0, 0, v.width, v.height), 0, -1);
  return img;
}

struct DrawCase {
  int penWidth;
  View view;
};

const DrawCase kDrawCases[] = {
    {1, {600, 600}},
    {1, {917, 533}},
    {2, {600, 600}},
    {3, {400, 300}},
    {1, {800, 800, -0.4, 0.3, -0.5, 0.3}},  // zoomed: most of the path outside
    {2, {700, 500, 0.1, 0.35, -0.3, -0.1}},
    {1, {300, 300, 0.29999, 0.30001, -0.20001, -0.19999}},  // deep into one pixel
};

TEST(PortraitDrawing, ReducedVerticesDrawTheSamePixelsAsEveryPoint) {
  testing::qtApp();
  model::LineSeries series(nullptr, "s", model::colors::Maroon);
  series.setInsertionOrder(true);
  for (const Trajectory& t : kTrajectories) {
    fill(series, t);
    for (const DrawCase& c : kDrawCases) {
      ChartCurve curve(series);
      curve.points().publish(series.count());
      curve.setLine(QColor(128, 0, 0), c.penWidth);
      const QImage plain = render(curve, c.view, false);
      const QImage fast = render(curve, c.view, true);
      EXPECT_EQ(differingPixels(plain, fast), 0)
          << t.name << ", pen " << c.penWidth << ", " << c.view.width << "x" << c.view.height
          << " showing " << c.view.x0 << " ... " << c.view.x1 << " by " << c.view.y0 << " ... "
          << c.view.y1;
    }
  }
}

// The reduction is worth having: a smooth portrait of 65535 points keeps a few thousand
// vertices at a chart's size, its ends as they are.
TEST(PortraitDrawing, ASmoothPortraitKeepsFewVertices) {
  model::LineSeries series(nullptr, "s", model::colors::Maroon);
  series.setInsertionOrder(true);
  fill(series, kTrajectories[0]);
  QwtScaleMap xMap, yMap;
  xMap.setScaleInterval(-1.01, 1.01);
  xMap.setPaintInterval(0, 699);
  yMap.setScaleInterval(-1.01, 1.01);
  yMap.setPaintInterval(699, 0);
  const int last = static_cast<int>(series.count()) - 1;
  const QPolygonF all =
      qt::plainPolyline(xMap, yMap, series.xs().data(), series.ys().data(), 0, last);
  const QPolygonF line =
      qt::trajectoryPolyline(xMap, yMap, series.xs().data(), series.ys().data(), 0, last);
  EXPECT_LT(line.size(), all.size() / 4);
  EXPECT_EQ(line.front(), all.front());
  EXPECT_EQ(line.back(), all.back());
}

TEST(PortraitDrawing, WhichVerticesGo) {
  struct Case {
    const char* what;
    std::vector<QPointF> in, out;  // in pixels already (maps of one pixel per unit)
  };
  const Case cases[] = {
      {"repeats on one pixel", {{1, 1}, {1, 1}, {1, 1}, {4, 2}}, {{1, 1}, {4, 2}}},
      {"a straight run", {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {3, 5}}, {{0, 0}, {3, 3}, {3, 5}}},
      {"turning back on a line", {{0, 0}, {5, 0}, {2, 0}}, {{0, 0}, {5, 0}, {2, 0}}},
      {"a bend", {{0, 0}, {2, 1}, {4, 1}}, {{0, 0}, {2, 1}, {4, 1}}},
      {"one pixel", {{7, 7}, {7, 7}, {7, 7}}, {{7, 7}, {7, 7}}},
      {"one point", {{7, 7}}, {{7, 7}}},
  };
  QwtScaleMap xMap, yMap;
  xMap.setScaleInterval(0, 100);
  xMap.setPaintInterval(0, 100);
  yMap.setScaleInterval(0, 100);
  yMap.setPaintInterval(0, 100);
  for (const Case& c : cases) {
    std::vector<double> xs, ys;
    for (const QPointF& p : c.in) {
      xs.push_back(p.x());
      ys.push_back(p.y());
    }
    const QPolygonF line = qt::trajectoryPolyline(xMap, yMap, xs.data(), ys.data(), 0,
                                                  static_cast<int>(xs.size()) - 1);
    EXPECT_EQ(std::vector<QPointF>(line.begin(), line.end()), c.out) << c.what;
  }
}

// A run paints each frame's new points onto the canvas directly; the picture it builds
// must be the portrait's own.
TEST(PortraitDrawing, PiecesPaintedAsARunAddsThemMakeTheWholePortrait) {
  testing::qtApp();
  model::Chart chart(nullptr, "Chart2");
  model::Axis cross;
  cross.min = -1.01;
  cross.max = 1.01;
  cross.labels = cross.ticks = cross.grid = false;
  cross.positionPercent = 50;
  chart.setLeftAxis(cross);
  chart.setBottomAxis(cross);
  model::LineSeries& s = chart.addSeries("Series6", model::colors::Maroon);
  s.setInsertionOrder(true);
  chart.setBounds(0, 0, 600, 600);
  QWidget host;
  host.resize(600, 600);
  auto* plot = qobject_cast<qt::ChartPlot*>(qt::bindChart(chart, &host));
  host.show();
  QCoreApplication::processEvents();
  auto canvasImage = [&] { return plot->canvas()->grab().toImage(); };
  for (const Trajectory& t : {kTrajectories[0], kTrajectories[1], kTrajectories[4]}) {
    for (int width : {1, 2}) {
      SCOPED_TRACE(t.name + ", pen " + std::to_string(width));
      s.clear();
      s.setPenWidth(width);
      plot->replot();
      QCoreApplication::processEvents();
      std::mt19937 rng(99);
      const int n = std::min(t.points, 6000);
      for (int k = 0; k < n;) {
        for (int j = 0; j < 7 && k < n; ++j, ++k) {
          const QPointF p = t.at(k, t.points, rng);
          s.addXY(p.x(), p.y());
        }
        plot->paintPending();
      }
      const QImage pieces = canvasImage();
      plot->replot();
      const QImage whole = canvasImage();
      EXPECT_EQ(differingPixels(pieces, whole), 0);
      int drawn = 0;
      for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x) drawn += whole.pixel(x, y) == qRgb(128, 0, 0);
      EXPECT_GT(drawn, 300);
    }
  }
}

}  // namespace
}  // namespace kaldren
