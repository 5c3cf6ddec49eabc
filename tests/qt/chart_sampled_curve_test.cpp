// A sampled curve (points shared with a long table) draws the pixels of its points drawn
// one by one, keeps a single-sample spike among tens of millions of samples, leaves its
// gaps blank and is painted piece by piece as it grows, like any curve.
#include <gtest/gtest.h>
#include <qwt_scale_map.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "pixel_difference.h"
#include "qt/chart_curve.h"
#include "qt_app.h"

namespace kaldren {
namespace {

using testing::differingPixels;

using qt::ChartCurve;
using Values = std::shared_ptr<const std::vector<double>>;

struct View {
  int width, height;
  double x0, x1, y0 = -1.1, y1 = 1.1;
};

// The curve of `series` as drawn on a white image of the view.
QImage render(const model::LineSeries& series, const View& v, int penWidth, int depth = 0,
              bool decimation = true, bool antialiased = false) {
  ChartCurve curve(series);
  curve.points().publish(series.count());
  curve.setLine(QColor(255, 0, 0), penWidth);
  curve.setDepth(depth);
  curve.setDecimation(decimation);
  QImage img(v.width, v.height, QImage::Format_RGB32);
  img.fill(Qt::white);
  QwtScaleMap xMap, yMap;
  xMap.setScaleInterval(v.x0, v.x1);
  xMap.setPaintInterval(0, v.width - 1);
  yMap.setScaleInterval(v.y0, v.y1);
  yMap.setPaintInterval(v.height - 1, 0);
  QPainter p(&img);
  // Smoothed, the line is Qt's stroke (as on a printer) rather than the pixels' own fill.
  p.setRenderHint(QPainter::Antialiasing, antialiased);
  curve.drawSeries(&p, xMap, yMap, QRectF(0, 0, v.width, v.height), 0, -1);
  return img;
}

// The highest row (smallest y) of column x holding a pixel of the line; height when none.
int topOfColumn(const QImage& img, int x) {
  for (int y = 0; y < img.height(); ++y)
    if (img.pixel(x, y) != qRgb(255, 255, 255)) return y;
  return img.height();
}

TEST(SampledCurve, ASingleSpikeAmongTwentyMillionSamplesShowsAtTheFullView) {
  testing::qtApp();
  const size_t n = 20'000'000, spike = n / 2 + 12345;
  auto ys = std::make_shared<std::vector<double>>(n, 0.0);
  (*ys)[spike] = 1.0;
  model::LineSeries series(nullptr, "s", model::colors::Red);
  series.setSampled({.ys = ys, .count = n, .dx = 1.0 / (n - 1)});
  const View v{1400, 900, 0, 1};
  QwtScaleMap xMap, yMap;
  xMap.setScaleInterval(v.x0, v.x1);
  xMap.setPaintInterval(0, v.width - 1);
  yMap.setScaleInterval(v.y0, v.y1);
  yMap.setPaintInterval(v.height - 1, 0);
  const int column = static_cast<int>(std::lround(xMap.transform(series.pointX(spike))));
  const int spikeRow = static_cast<int>(std::lround(yMap.transform(1.0)));
  const int flatRow = static_cast<int>(std::lround(yMap.transform(0.0)));
  for (int pen : {1, 3}) {
    SCOPED_TRACE(pen);
    const QImage img = render(series, v, pen);
    EXPECT_LE(topOfColumn(img, column), spikeRow);
    // Beside the spike the line lies flat.
    EXPECT_GE(topOfColumn(img, column - 5), flatRow - pen);
    EXPECT_GE(topOfColumn(img, column + 5), flatRow - pen);
  }
  const QImage smooth = render(series, v, 1, 0, true, true);
  EXPECT_LE(topOfColumn(smooth, column), spikeRow + 1);
  EXPECT_GE(topOfColumn(smooth, column - 5), flatRow - 2);
}

// Shapes of a few thousand points, drawn as a sampled curve (evenly spaced, and at times
// of their own) and as the same points added one by one.
TEST(SampledCurve, DrawsThePixelsOfTheSamePointsAsANormalCurve) {
  testing::qtApp();
  const int n = 5000;
  std::mt19937 rng(3);
  std::vector<double> noise(n), spikes(n, 0.02), times(n);
  for (int k = 0; k < n; ++k) {
    noise[k] = std::uniform_real_distribution<>(-1, 1)(rng);
    times[k] = 0.2 + 0.5 * std::pow(double(k) / (n - 1), 1.5);
  }
  for (int k = 0; k < n; k += 997) spikes[k] = k % 2 ? 0.9 : -0.9;
  // The arrays hold more than the curve: it starts at their eighth value.
  const size_t first = 7;
  times.insert(times.begin(), {0, 0.01, 0.02, 0.03, 0.04, 0.05, 0.06});
  const Values timeValues = std::make_shared<const std::vector<double>>(times);
  struct Case {
    int pen, depth;
    View view;
  };
  const Case cases[] = {
      {1, 0, {1400, 900, 0, 1}},
      {2, 0, {917, 533, 0, 1}},
      {3, 12, {640, 480, 0.1, 0.8}},
      {1, 0, {800, 500, 0.31, 0.37}},
      {2, 9, {800, 500, 0.4, 0.6, -0.3, 0.3}},
      {1, 0, {1400, 900, 0.5, 0.5004}},
  };
  for (const std::vector<double>* shape : {&noise, &spikes}) {
    std::vector<double> values(first, 1.05);
    values.insert(values.end(), shape->begin(), shape->end());
    const Values ys = std::make_shared<const std::vector<double>>(values);
    for (bool timed : {false, true}) {
      model::LineSeries sampled(nullptr, "s", model::colors::Red);
      model::SampledPoints p{
          .ys = ys, .first = first, .count = size_t(n), .x0 = 0.1, .dx = 0.9 / (n - 1)};
      p.yScale = 0.9;
      p.yOffset = 0.05;
      if (timed) p.xs = timeValues;
      sampled.setSampled(p);
      model::LineSeries plain(nullptr, "p", model::colors::Red);
      for (int k = 0; k < n; ++k) plain.addXY(sampled.pointX(k), sampled.pointY(k));
      for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (shape == &noise ? "noise" : "spikes") << (timed ? " at times" : "")
                     << ", pen " << c.pen << ", depth " << c.depth << ", " << c.view.x0 << " ... "
                     << c.view.x1);
        const QImage want = render(plain, c.view, c.pen, c.depth);
        EXPECT_EQ(differingPixels(render(sampled, c.view, c.pen, c.depth), want), 0);
        QImage blank(want.size(), want.format());
        blank.fill(Qt::white);
        EXPECT_NE(want, blank);
      }
    }
  }
}

TEST(SampledCurve, ManySamplesAColumnDrawThePixelsOfTheSamePointsAsANormalCurve) {
  // Hundreds of samples a pixel column, worked out in pieces side by side: a slow wave
  // (so a column's extremes often lie in the partial blocks at its ends), noise and a
  // few one-sample spikes.
  testing::qtApp();
  const int n = 400000;
  std::mt19937 rng(5);
  std::vector<double> values(n), times(n);
  for (int k = 0; k < n; ++k) {
    values[k] = 0.7 * std::sin(k / 9000.0) + 0.05 * std::uniform_real_distribution<>(-1, 1)(rng);
    times[k] = std::pow(double(k) / (n - 1), 1.2);
  }
  for (int k : {1, 64 * 1001, 64 * 2002 + 63, 311111, n - 2}) values[k] = k % 2 ? 0.95 : -0.95;
  const Values ys = std::make_shared<const std::vector<double>>(values);
  const Values xs = std::make_shared<const std::vector<double>>(times);
  const View views[] = {{1400, 900, 0, 1}, {1023, 600, 0.3, 0.7}, {700, 400, -0.1, 0.95}};
  for (bool timed : {false, true}) {
    model::LineSeries sampled(nullptr, "s", model::colors::Red);
    model::SampledPoints p{.ys = ys, .count = size_t(n), .dx = 1.0 / (n - 1)};
    if (timed) p.xs = xs;
    sampled.setSampled(p);
    model::LineSeries plain(nullptr, "p", model::colors::Red);
    for (int k = 0; k < n; ++k) plain.addXY(sampled.pointX(k), sampled.pointY(k));
    for (const View& v : views)
      for (int pen : {1, 3}) {
        SCOPED_TRACE(::testing::Message() << (timed ? "at times" : "evenly") << ", pen " << pen
                                          << ", " << v.x0 << " ... " << v.x1);
        EXPECT_EQ(differingPixels(render(sampled, v, pen), render(plain, v, pen)), 0);
      }
  }
}

TEST(SampledCurve, AGapOfMissingValuesStaysBlank) {
  testing::qtApp();
  const int n = 200000;
  std::vector<double> v(n);
  for (int k = 0; k < n; ++k) v[k] = 0.8 * std::sin(20.0 * k / n);
  // A long gap, and short ones inside columns.
  for (int k = 100000; k < 120000; ++k) v[k] = std::nan("");
  for (int k = 30000; k < 60000; k += 1500) v[k] = std::nan("");
  model::LineSeries series(nullptr, "s", model::colors::Red);
  series.setSampled({.ys = std::make_shared<const std::vector<double>>(v),
                     .count = size_t(n),
                     .dx = 1.0 / (n - 1)});
  for (const View& view : {View{700, 400, 0, 1}, View{700, 400, 0.49, 0.61}}) {
    SCOPED_TRACE(view.x0);
    const QImage reduced = render(series, view, 2);
    // The reduction keeps every stretch of numbers, as drawing them one by one does.
    EXPECT_EQ(differingPixels(reduced, render(series, view, 2, 0, false)), 0);
    const double mid = (0.5 + 0.6) / 2;
    const int gapColumn =
        static_cast<int>((mid - view.x0) / (view.x1 - view.x0) * (view.width - 1));
    EXPECT_EQ(topOfColumn(reduced, gapColumn), view.height);
    EXPECT_LT(topOfColumn(reduced, 2), view.height);
    const QImage smooth = render(series, view, 2, 0, true, true);
    EXPECT_EQ(topOfColumn(smooth, gapColumn), view.height);
    EXPECT_LT(topOfColumn(smooth, 2), view.height);
  }
}

}  // namespace
}  // namespace kaldren
