// Drawing a long curve column by column must give the picture of drawing every point.
#include "qt/chart_decimation.h"

#include <gtest/gtest.h>
#include <qwt_scale_map.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "pixel_difference.h"
#include "qt/chart_curve.h"
#include "qt/chart_stroke.h"
#include "qt_app.h"

namespace kaldren {
namespace {

using testing::differingPixels;

using qt::ChartCurve;

struct Shape {
  std::string name;
  std::function<double(int k, int n, std::mt19937& rng)> y;
};

const Shape kShapes[] = {
    {"noise",
     [](int, int, std::mt19937& rng) { return std::uniform_real_distribution<>(-1, 1)(rng); }},
    {"steps", [](int k, int n, std::mt19937&) { return (k * 7 / n) % 2 ? 0.8 : -0.6; }},
    {"spikes",
     [](int k, int, std::mt19937&) { return k % 997 == 0    ? 1.0
                                            : k % 1409 == 0 ? -1.0
                                                            : 0.02; }},
    {"noisy sine",
     [](int k, int n, std::mt19937& rng) {
       return 0.8 * std::sin(12.0 * k / n) + std::normal_distribution<>(0, 0.05)(rng);
     }},
    {"drift",
     [](int k, int n, std::mt19937& rng) {
       return -1.0 + 2.0 * k / n + std::uniform_real_distribution<>(-0.01, 0.01)(rng);
     }},
};

// Fills `s` with `n` points at x = k / (n - 1), as the schedule page draws them.
void fill(model::LineSeries& s, const Shape& shape, int n) {
  std::mt19937 rng(12345);
  for (int k = 0; k < n; ++k) s.addXY(double(k) / (n - 1), shape.y(k, n, rng));
}

struct View {
  int width, height;
  double x0 = 0, x1 = 1;  // the range shown (zoomed when narrower than the curve's)
  double y0 = -1.01, y1 = 1.01;
};

void viewMaps(const View& v, QwtScaleMap& xMap, QwtScaleMap& yMap) {
  xMap.setScaleInterval(v.x0, v.x1);
  xMap.setPaintInterval(0, v.width - 1);
  yMap.setScaleInterval(v.y0, v.y1);
  yMap.setPaintInterval(v.height - 1, 0);
}

// Draws the curve in the view; with `prepared`, its pixels worked out beforehand for that
// view (as a replot does), or for another one (which drawing must then ignore).
QImage render(const ChartCurve& curve, const View& v, bool decimation,
              const View* prepared = nullptr) {
  auto& c = const_cast<ChartCurve&>(curve);
  c.setDecimation(decimation);
  QImage img(v.width, v.height, QImage::Format_RGB32);
  img.fill(Qt::white);
  QwtScaleMap xMap, yMap;
  viewMaps(v, xMap, yMap);
  if (prepared) {
    QwtScaleMap px, py;
    viewMaps(*prepared, px, py);
    c.prepare(px, py, QRectF(0, 0, prepared->width, prepared->height), QTransform());
  }
  QPainter p(&img);
  curve.drawSeries(&p, xMap, yMap, QRectF(0, 0, v.width, v.height), 0, -1);
  c.dropPrepared();
  return img;
}

struct DrawCase {
  int points;
  int penWidth;
  View view;
  int depth = 0;  // the 3D view's shadow copy, up and right by this much
};

const DrawCase kDrawCases[] = {
    {65535, 1, {300, 200}},
    {65535, 1, {917, 533}},
    {65535, 1, {1917, 1041}},
    {65535, 2, {917, 533}},
    {65535, 2, {300, 200}},
    {5000, 1, {1917, 1041}},
    {65535, 1, {800, 500, 0.31, 0.37}},  // zoomed in: only part of the curve in view
    {65535, 2, {800, 500, 0.5, 0.9}},
    {65535, 1, {800, 500, 0.4, 0.6, -0.3, 0.3}},  // the line leaves the view up and down
    {65535, 3, {640, 480, 0.2, 0.7, -0.5, 0.9}},
    {65535, 1, {917, 533}, 12},
    {65535, 2, {800, 500, 0.4, 0.6}, 9},
};

TEST(ChartDecimation, DrawsTheSamePixelsAsEveryPoint) {
  testing::qtApp();
  for (const Shape& shape : kShapes) {
    model::LineSeries series(nullptr, "s", model::colors::Red);
    for (const DrawCase& c : kDrawCases) {
      series.clear();
      fill(series, shape, c.points);
      ChartCurve curve(series);
      curve.points().publish(series.count());
      curve.setLine(QColor(255, 0, 0), c.penWidth);
      curve.setDepth(c.depth);
      const QImage plain = render(curve, c.view, false);
      const QImage fast = render(curve, c.view, true);
      EXPECT_EQ(differingPixels(plain, fast), 0)
          << shape.name << ", " << c.points << " points, pen " << c.penWidth << ", " << c.view.width
          << "x" << c.view.height << " showing " << c.view.x0 << " ... " << c.view.x1 << " by "
          << c.view.y0 << " ... " << c.view.y1 << ", depth " << c.depth;
      QImage blank(plain.size(), plain.format());
      blank.fill(Qt::white);
      EXPECT_NE(plain, blank) << "something was drawn";
    }
  }
}

TEST(ChartDecimation, PixelsWorkedOutBeforeTheReplotAreTheCurvesOwn) {
  testing::qtApp();
  model::LineSeries series(nullptr, "s", model::colors::Red);
  fill(series, kShapes[3], 65535);
  const View elsewhere{800, 500, 0.1, 0.2};
  for (const DrawCase& c : kDrawCases) {
    ChartCurve curve(series);
    curve.points().publish(series.count());
    curve.setLine(QColor(255, 0, 0), c.penWidth);
    curve.setDepth(c.depth);
    const QImage direct = render(curve, c.view, true);
    EXPECT_EQ(differingPixels(direct, render(curve, c.view, true, &c.view)), 0)
        << "pen " << c.penWidth << ", " << c.view.width << "x" << c.view.height << ", depth "
        << c.depth;
    // Worked out for another view: drawn afresh.
    EXPECT_EQ(differingPixels(direct, render(curve, c.view, true, &elsewhere)), 0)
        << "pen " << c.penWidth << ", " << c.view.width << "x" << c.view.height;
  }
}

TEST(ChartDecimation, KeepsAtMostFourPointsPerColumnInCurveOrder) {
  model::LineSeries series(nullptr, "s", model::colors::Red);
  fill(series, kShapes[0], 65535);
  QwtScaleMap xMap, yMap;
  xMap.setScaleInterval(0, 1);
  xMap.setPaintInterval(0, 999);
  yMap.setScaleInterval(-1.01, 1.01);
  yMap.setPaintInterval(599, 0);
  const QPolygonF line =
      qt::decimatedPolyline(xMap, yMap, series.xs().data(), series.ys().data(), 0, 65534);
  EXPECT_LE(line.size(), 4 * 1000);
  EXPECT_GE(line.size(), 3 * 1000);  // noise fills every column with distinct extremes
  for (int i = 1; i < line.size(); ++i) ASSERT_GE(line[i].x(), line[i - 1].x());
  // The ends of the curve are kept as they are.
  const QPolygonF all =
      qt::plainPolyline(xMap, yMap, series.xs().data(), series.ys().data(), 0, 65534);
  EXPECT_EQ(line.front(), all.front());
  EXPECT_EQ(line.back(), all.back());
}

// Each column keeps its first point, its first lowest and first highest in curve order,
// and its last: ties go to the first, a NaN is passed over, and a column that starts
// with a NaN keeps that point as its lowest and highest.
TEST(ChartDecimation, KeepsEachColumnsFirstExtremes) {
  const int n = 20000, columns = 300;
  std::mt19937 rng(5);
  std::vector<double> xs(n), ys(n);
  for (int k = 0; k < n; ++k) {
    xs[k] = double(k) / (n - 1);
    ys[k] = double(rng() % 9) / 8 - 0.5;  // few values: many ties
  }
  for (int k : {7, 500, 501, 4000, 9999, 13000}) ys[k] = std::nan("");
  ys[n / columns * 41] = -0.0;
  QwtScaleMap xMap, yMap;
  xMap.setScaleInterval(0, 1);
  xMap.setPaintInterval(0, columns - 1);
  yMap.setScaleInterval(-1, 1);
  yMap.setPaintInterval(199, 0);
  QPolygonF expected;
  for (int first = 0; first < n;) {
    const double px = qt::pixelRound(xMap.transform(xs[first]));
    int last = first;
    while (last + 1 < n && qt::pixelRound(xMap.transform(xs[last + 1])) == px) ++last;
    int lo = first, hi = first;
    for (int k = first + 1; k <= last; ++k) {
      if (ys[k] < ys[lo]) lo = k;
      if (ys[k] > ys[hi]) hi = k;
    }
    int prev = -1;
    for (int k : {first, std::min(lo, hi), std::max(lo, hi), last}) {
      if (k != prev) expected.append(QPointF(px, qt::pixelRound(yMap.transform(ys[k]))));
      prev = k;
    }
    first = last + 1;
  }
  const QPolygonF line = qt::decimatedPolyline(xMap, yMap, xs.data(), ys.data(), 0, n - 1);
  ASSERT_EQ(line.size(), expected.size());
  for (int i = 0; i < line.size(); ++i) {
    const bool same = line[i].x() == expected[i].x() &&
                      (line[i].y() == expected[i].y() ||
                       (std::isnan(line[i].y()) && std::isnan(expected[i].y())));
    ASSERT_TRUE(same) << "point " << i << " at column " << expected[i].x();
  }
}

TEST(ChartDecimation, PixelRoundingMatchesThePointMapper) {
  const std::pair<double, double> cases[] = {{0.5, 1},    {1.49, 1},  {2.5, 3}, {-0.5, -1},
                                             {-1.49, -1}, {-2.5, -3}, {0.0, 0}, {7.0, 7}};
  for (const auto& [in, out] : cases) EXPECT_EQ(qt::pixelRound(in), out) << in;
}

TEST(ChartDecimation, VisibleRangeKeepsOneNeighbourOnEitherSide) {
  const double xs[] = {0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9};
  struct Case {
    double lo, hi;
    int first, last;
  };
  const Case cases[] = {
      {0.0, 0.9, 0, 9},    // everything
      {0.25, 0.55, 2, 6},  // 0.3 ... 0.5 inside, 0.2 and 0.6 join them to the edges
      {0.3, 0.5, 2, 6},    // bounds on points
      {-1, 0.05, 0, 1},    // at the start
      {0.85, 5, 8, 9},     // at the end
      {0.41, 0.42, 4, 5},  // between two points: the segment crossing the view
      {2, 3, 9, 9},        // right of every point
      {-3, -2, 0, 0},      // left of every point
  };
  for (const Case& c : cases) {
    int first = -1, last = -1;
    qt::visibleRange(xs, 0, 9, c.lo, c.hi, first, last);
    EXPECT_EQ(first, c.first) << c.lo << " ... " << c.hi;
    EXPECT_EQ(last, c.last) << c.lo << " ... " << c.hi;
  }
}

TEST(ChartDecimation, TrajectoriesAreDrawnPointByPoint) {
  // A portrait keeps its points in insertion order; its x goes back and forth, so the
  // column reduction does not apply (portrait_drawing_test.cpp has its own reduction).
  testing::qtApp();
  model::LineSeries series(nullptr, "s", model::colors::Maroon);
  series.setInsertionOrder(true);
  for (int k = 0; k < 20000; ++k)
    series.addXY(0.9 * std::sin(k * 0.013), 0.9 * std::cos(k * 0.007));
  ChartCurve curve(series);
  curve.points().publish(series.count());
  curve.setLine(QColor(128, 0, 0), 1);
  const View v{400, 400, -1.01, 1.01};
  EXPECT_EQ(differingPixels(render(curve, v, false), render(curve, v, true)), 0);
}

// The run-by-run fill is meant to look like Qt's own round-ended stroke of the line: the
// same pixels where the outline is clear of pixel centres (axis-parallel and diagonal
// lines), and otherwise no more than the odd pixel that the two round differently.
TEST(ChartDecimation, FillsWhatQtStrokes) {
  testing::qtApp();
  auto draw = [](const QPolygonF& line, int width, bool ours) {
    QImage img(200, 150, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    const double offset = width % 2 ? 0.5 : 0.0;
    p.translate(offset, offset);
    const QPen pen(Qt::blue, ChartCurve::strokeWidth(width), Qt::SolidLine, Qt::RoundCap,
                   Qt::RoundJoin);
    if (ours) {
      qt::fillRoundStroke(&p, line, pen.widthF() / 2, Qt::blue, QRectF(-offset, -offset, 200, 150));
    } else {
      p.setPen(pen);
      p.drawPolyline(line);
    }
    return img;
  };
  const QPolygonF clean[] = {
      QPolygonF(QVector<QPointF>{{10, 20}, {190, 20}}),       // horizontal
      QPolygonF(QVector<QPointF>{{30, 5}, {30, 140}}),        // vertical
      QPolygonF({{10, 10}, {130, 130}, {190, 70}}),           // diagonals
      QPolygonF({{20, 100}, {20, 30}, {21, 120}, {22, 40}}),  // columns, as the reduction draws
      QPolygonF(QVector<QPointF>{{100, 75}}),                 // a single point
  };
  for (int width : {1, 2, 3})
    for (const QPolygonF& line : clean)
      EXPECT_EQ(differingPixels(draw(line, width, true), draw(line, width, false)), 0)
          << "width " << width << ", " << line.size() << " points from " << line[0].x() << ","
          << line[0].y();

  std::mt19937 rng(7);
  QPolygonF zigzag;
  for (int x = 0; x < 200; x += 1 + rng() % 3) zigzag.append(QPointF(x, double(rng() % 150)));
  for (int width : {1, 2, 3}) {
    const QImage ours = draw(zigzag, width, true);
    const QImage qts = draw(zigzag, width, false);
    int drawn = 0;
    for (int y = 0; y < qts.height(); ++y)
      for (int x = 0; x < qts.width(); ++x) drawn += qts.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_LE(differingPixels(ours, qts), drawn / 200) << "width " << width;
  }
}

// Runs written straight into an image's pixels are the ones the painter fills: into a
// 32-bit image the fill writes the pixels itself, within the clip; into a 24-bit one it
// leaves them to QPainter. The same line and clip give the same picture either way.
TEST(ChartDecimation, PixelsWrittenDirectlyMatchThePaintersFill) {
  testing::qtApp();
  std::mt19937 rng(11);
  QPolygonF line;
  for (int x = 0; x < 300; x += 1 + rng() % 4) line.append(QPointF(x, double(rng() % 200)));
  const QRect clip(20, 15, 250, 160);
  for (int width : {1, 2, 3})
    for (int depth : {0, 9}) {
      auto draw = [&](QImage::Format format) {
        QImage img(300, 200, format);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setClipRect(clip);
        const double offset = width % 2 ? 0.5 : 0.0;
        p.translate(offset, offset);
        qt::fillRoundStroke(&p, line, ChartCurve::strokeWidth(width) / 2, Qt::red,
                            QRectF(-offset, -offset, 300, 200), depth, QColor(200, 160, 160));
        p.end();
        return img.convertToFormat(QImage::Format_RGB32);
      };
      const QImage direct = draw(QImage::Format_RGB32);
      const QImage painted = draw(QImage::Format_RGB888);
      EXPECT_EQ(differingPixels(direct, painted), 0) << "width " << width << ", depth " << depth;
      int red = 0, outside = 0;
      for (int y = 0; y < direct.height(); ++y)
        for (int x = 0; x < direct.width(); ++x) {
          red += direct.pixel(x, y) == qRgb(255, 0, 0);
          outside += direct.pixel(x, y) != qRgb(255, 255, 255) && !clip.contains(x, y);
        }
      EXPECT_GT(red, 500) << "width " << width;
      EXPECT_EQ(outside, 0) << "width " << width << ", depth " << depth;
    }
}

// Curves drawn right after one another are filled together, each pixel once, in the
// colour of the last line (or shadow) over it: the picture of filling them one after
// another. Among them a trajectory, whose columns hold runs apart from their main one.
TEST(ChartDecimation, PixelsWorkedOutAreKeptUntilWhatTheyDrawChanges) {
  testing::qtApp();
  model::LineSeries series(nullptr, "s", model::colors::Red);
  const View view{917, 533};
  QwtScaleMap xMap, yMap;
  viewMaps(view, xMap, yMap);
  const QRectF canvas(0, 0, view.width, view.height);
  struct Case {
    const char* what;
    std::function<void(model::LineSeries&, ChartCurve&, QwtScaleMap&)> change;
    bool kept;
  };
  const Case cases[] = {
      {"nothing", [](model::LineSeries&, ChartCurve&, QwtScaleMap&) {}, true},
      {"the colour",
       [](model::LineSeries&, ChartCurve& c, QwtScaleMap&) { c.setLine(QColor(0, 0, 255), 1); },
       true},
      {"points replaced, as many as before",
       [](model::LineSeries& s, ChartCurve&, QwtScaleMap&) {
         s.clear();
         fill(s, kShapes[0], 65535);
       },
       false},
      {"a point put inside",
       [](model::LineSeries& s, ChartCurve&, QwtScaleMap&) { s.addXY(0.5, 0.9); }, false},
      {"the pen",
       [](model::LineSeries&, ChartCurve& c, QwtScaleMap&) { c.setLine(QColor(255, 0, 0), 2); },
       false},
      {"the depth", [](model::LineSeries&, ChartCurve& c, QwtScaleMap&) { c.setDepth(9); }, false},
      {"the view",
       [](model::LineSeries&, ChartCurve&, QwtScaleMap& x) { x.setScaleInterval(0.2, 0.6); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    series.clear();
    fill(series, kShapes[3], 65535);
    ChartCurve curve(series);
    curve.points().publish(series.count());
    curve.setLine(QColor(255, 0, 0), 1);
    QwtScaleMap x = xMap;
    curve.prepare(x, yMap, canvas, QTransform());
    c.change(series, curve, x);
    curve.points().publish(series.count());
    curve.prepare(x, yMap, canvas, QTransform());
    EXPECT_EQ(curve.preparations(), c.kept ? 1 : 2);
    auto draw = [&](bool prepared) {
      QImage img(view.width, view.height, QImage::Format_RGB32);
      img.fill(Qt::white);
      QPainter p(&img);
      if (!prepared) curve.dropPrepared();
      curve.drawSeries(&p, x, yMap, canvas, 0, -1);
      return img;
    };
    const QImage kept = draw(true);
    EXPECT_EQ(differingPixels(kept, draw(false)), 0);
  }
}

TEST(ChartDecimation, CurvesFilledTogetherAreTheCurvesFilledInTurn) {
  testing::qtApp();
  struct Case {
    const char* what;
    int penWidth, depth;
    QRect clip;  // none when null
  };
  const Case cases[] = {
      {"plain", 1, 0, {}},
      {"fat", 2, 0, {}},
      {"3D", 1, 12, {}},
      {"fat 3D, clipped", 2, 9, QRect(40, 30, 500, 300)},
      {"odd and even pens side by side", 3, 0, QRect(0, 0, 333, 533)},
  };
  const View view{917, 533};
  QwtScaleMap xMap, yMap;
  viewMaps(view, xMap, yMap);
  const QRectF canvas(0, 0, view.width, view.height);
  std::vector<std::unique_ptr<model::LineSeries>> series;
  for (const Shape& shape : kShapes) {
    series.push_back(std::make_unique<model::LineSeries>(nullptr, shape.name, model::colors::Red));
    fill(*series.back(), shape, 65535);
  }
  series.push_back(std::make_unique<model::LineSeries>(nullptr, "loops", model::colors::Red));
  series.back()->setInsertionOrder(true);
  for (int k = 0; k < 3000; ++k) {
    const double t = k / 150.0;
    series.back()->addXY(0.5 + 0.4 * std::cos(t) * std::sin(t / 7), 0.8 * std::sin(1.3 * t));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::unique_ptr<ChartCurve>> curves;
    for (size_t k = 0; k < series.size(); ++k) {
      curves.push_back(std::make_unique<ChartCurve>(*series[k]));
      ChartCurve& curve = *curves.back();
      curve.points().publish(series[k]->count());
      curve.setLine(QColor::fromHsv(int(k) * 50, 255, 200), k % 2 ? 1 : c.penWidth);
      curve.setDepth(c.depth);
      curve.prepare(xMap, yMap, canvas, QTransform());
    }
    auto draw = [&](bool together) {
      QImage img(view.width, view.height, QImage::Format_RGB32);
      img.fill(Qt::white);
      QPainter p(&img);
      if (!c.clip.isNull()) p.setClipRect(c.clip);
      std::vector<qt::PreparedFill> fills;
      for (const auto& curve : curves) {
        qt::PreparedFill f;
        EXPECT_TRUE(curve->preparedFill(&p, xMap, yMap, canvas, f));
        fills.push_back(f);
      }
      if (together)
        EXPECT_TRUE(qt::fillPreparedStrokes(&p, fills));
      else
        for (const auto& curve : curves) curve->drawSeries(&p, xMap, yMap, canvas, 0, -1);
      return img;
    };
    const QImage inTurn = draw(false);
    EXPECT_EQ(differingPixels(draw(true), inTurn), 0);
    QImage blank(inTurn.size(), inTurn.format());
    blank.fill(Qt::white);
    EXPECT_GT(differingPixels(inTurn, blank), 20000);
  }
}

// A second fill of the same curves reuses the order in which its rows' pixels change,
// whatever their colours; lines worked out again, or another clip, sort it again. Past
// 64 lines and shadows (32 curves in the 3D view) they are filled 64 at a time, in turn.
TEST(ChartDecimation, CurvesFilledAgainSortTheirRowsOnlyWhenTheyMoved) {
  testing::qtApp();
  const View view{617, 433};
  QwtScaleMap xMap, yMap;
  viewMaps(view, xMap, yMap);
  const QRectF canvas(0, 0, view.width, view.height);
  std::vector<std::unique_ptr<model::LineSeries>> series;
  std::vector<std::unique_ptr<ChartCurve>> curves;
  for (int k = 0; k < 40; ++k) {
    const Shape& shape = kShapes[k % std::size(kShapes)];
    series.push_back(std::make_unique<model::LineSeries>(nullptr, shape.name, model::colors::Red));
    fill(*series.back(), shape, 3000 + 500 * k);
    curves.push_back(std::make_unique<ChartCurve>(*series.back()));
    ChartCurve& curve = *curves.back();
    curve.points().publish(series.back()->count());
    curve.setLine(QColor::fromHsv(k * 9, 255, 200), 1 + k % 2);
    curve.setDepth(k < 6 ? 0 : 9);
    curve.prepare(xMap, yMap, canvas, QTransform());
  }
  struct Step {
    const char* what;
    std::function<void()> change;
    size_t curves;
    QRect clip;  // none when null
    int sorted;  // sweeps sorted by the fill
  };
  const QRect clip(30, 20, 400, 300);
  const Step steps[] = {
      {"the first fill", [] {}, 6, {}, 1},
      {"the same again", [] {}, 6, {}, 0},
      {"other colours",
       [&] {
         for (int k = 0; k < 6; ++k)
           curves[k]->setLine(QColor::fromHsv(k * 40, 200, 255), 1 + k % 2);
       },
       6,
       {},
       0},
      {"a clip", [] {}, 6, clip, 1},
      {"the same clip again", [] {}, 6, clip, 0},
      {"a curve worked out again",
       [&] {
         curves[2]->dropPrepared();
         curves[2]->prepare(xMap, yMap, canvas, QTransform());
       },
       6, clip, 1},
      {"74 lines and shadows", [] {}, 40, {}, 2},
      {"74 again", [] {}, 40, {}, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    auto draw = [&](bool together) {
      QImage img(view.width, view.height, QImage::Format_RGB32);
      img.fill(Qt::white);
      QPainter p(&img);
      if (!step.clip.isNull()) p.setClipRect(step.clip);
      std::vector<qt::PreparedFill> fills;
      for (size_t k = 0; k < step.curves; ++k) {
        qt::PreparedFill f;
        EXPECT_TRUE(curves[k]->preparedFill(&p, xMap, yMap, canvas, f));
        fills.push_back(f);
      }
      const unsigned long long before = qt::sortedSweeps();
      if (together)
        EXPECT_TRUE(qt::fillPreparedStrokes(&p, fills));
      else
        for (size_t k = 0; k < step.curves; ++k)
          curves[k]->drawSeries(&p, xMap, yMap, canvas, 0, -1);
      EXPECT_EQ(qt::sortedSweeps() - before, together ? step.sorted : 0);
      return img;
    };
    EXPECT_EQ(differingPixels(draw(true), draw(false)), 0);
  }
}

}  // namespace
}  // namespace kaldren
