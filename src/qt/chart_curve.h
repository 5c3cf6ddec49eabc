#pragma once
// A model line series as a Qwt curve. The adapter shows the curve the points the chart
// has published so far (the rest are waiting for the next frame), and the curve draws
// long monotone series column by column (see chart_decimation.h).

#include <qwt_plot_curve.h>
#include <qwt_series_data.h>

#include <memory>
#include <utility>
#include <vector>

#include "model/chart.h"
#include "qt/chart_stroke.h"

namespace kaldren::qt {

class SeriesData : public QwtSeriesData<QPointF> {
 public:
  explicit SeriesData(const model::LineSeries& series) : series_(series) {}

  const model::LineSeries& series() const { return series_; }
  size_t size() const override { return size_; }
  QPointF sample(size_t i) const override { return {series_.pointX(i), series_.pointY(i)}; }
  QRectF boundingRect() const override;

  // Shows the curve the first `n` points of the series (never more than it holds).
  void publish(size_t n);

 private:
  const model::LineSeries& series_;
  size_t size_ = 0;
  mutable size_t bounded_ = 0;  // points already inside `bounds_`
  mutable QRectF bounds_;
};

class ChartCurve : public QwtPlotCurve {
 public:
  explicit ChartCurve(const model::LineSeries& series);

  const model::LineSeries& series() const { return series_; }
  SeriesData& points() { return *data_; }
  const SeriesData& points() const { return *data_; }

  // Depth of the 3D view in pixels (0: flat): the curve casts a dimmed copy onto the
  // back wall, up and to the right by that much.
  void setDepth(int px) { depth_ = px; }
  int depth() const { return depth_; }
  // Legend entries with the title only (no line symbol).
  void setTitleOnlyLegend(bool on) { titleOnly_ = on; }
  // Off: every point is drawn, as QwtPlotCurve does (for comparisons).
  void setDecimation(bool on) { decimation_ = on; }

  // The line of the model's colour and width, with round ends and joins: the line is
  // then the union of its segments, each widened by a disc, so the column reduction and
  // drawing a curve piece by piece as points arrive cover exactly the pixels of drawing
  // it whole. An odd width is drawn through pixel centres so that it stays that many
  // pixels wide.
  void setLine(const QColor& color, int width);
  // Pen widths of the model as stroked: a hair over the width itself, so the stroke never
  // lies exactly on a pixel centre.
  static qreal strokeWidth(int width);

  QColor shadowColor() const;

  // A trail (the series' trail() above 0) shows only the newest points, in bands of
  // paler colour the older they are, mixed with the canvas colour rather than laid over
  // it, so the bands' overlaps at their joins stay even.
  static constexpr int kTrailBands = 16;
  bool trailing() const { return series_.trail() > 0; }
  // The first of `n` points a trail draws (0 without one).
  int trailStart(int n) const;
  // The colour of band `level` (0 the oldest, kTrailBands - 1 the newest) over `canvas`.
  static QColor trailColor(const QColor& line, const QColor& canvas, int level);
  // The band of point `i` of `n` (by its age against the trail's length): the band of
  // the segment that ends at it.
  int trailLevel(int n, int i) const;
  // The last point from `i` on in the same band as `i`.
  int trailLevelEnd(int n, int i) const;
  // Point ranges [first, last] whose drawing differs between a trail of `before` points
  // and one of `after`: segments that came, went or changed band, and a lone point's
  // dot; outside them both draw the same pixels.
  std::vector<std::pair<int, int>> trailChanges(int before, int after) const;
  // Lines go to this painter as the pixels within half the pen width of the polyline,
  // filled run by run (a raster device, our round pen, no scaling): exact arithmetic on
  // whole-pixel vertices, so the full line, its column reduction and its pieces drawn
  // one after another cover the same pixels. Elsewhere Qt strokes the polyline.
  static bool fillsPixels(const QPainter* painter);

  // Works out the pixels of the whole curve for the next drawSeries by a painter whose
  // device transform is the translation `device` (a replot's); safe to run beside the
  // other curves' on threads of their own. They are kept for the next replots while the
  // points drawn, the maps, the pen and the depth stay the same. dropPrepared() forgets
  // them; endDrawing() ends a replot's filling together.
  void prepare(const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF& canvasRect,
               const QTransform& device);
  // Whether prepare() would keep the pixels it has.
  bool isPrepared(const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF& canvasRect,
                  const QTransform& device) const;
  void dropPrepared() { prepared_.reset(); }
  void endDrawing();
  // How many times prepare() worked the pixels out (rather than keeping them).
  int preparations() const { return preparations_; }
  // The prepared pixels as drawSeries would fill them whole with `painter` (in the state
  // the plot draws items in); false when it would draw otherwise.
  bool preparedFill(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                    const QRectF& canvasRect, PreparedFill& out) const;
  // Curves drawn one right after another fill their prepared pixels together: the first
  // of them fills them all (`fills`, its own first), the others then draw nothing.
  void fillTogether(std::vector<PreparedFill> fills);
  void filledWithOthers();

  void drawSeries(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                  const QRectF& canvasRect, int from, int to) const override;
  QwtGraphic legendIcon(int index, const QSizeF& size) const override;

 protected:
  void drawLines(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                 const QRectF& canvasRect, int from, int to) const override;

 private:
  // The trail's bands, oldest first; within a painter's clip only the segments that can
  // reach it are drawn, which leaves the pixels inside the clip as they would be.
  // The pixel-rounded polyline of points [from, to] that can reach the x pixels
  // [left, right], reduced to columns when long; false when none can.
  void drawTrail(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                 const QRectF& rect, int from, int to) const;
  bool polyline(const QwtScaleMap& xMap, const QwtScaleMap& yMap, double left, double right,
                int from, int to, QPolygonF& line) const;

  // What prepare() worked out, and for which drawing.
  struct Prepared {
    double x[4], y[4];  // the maps' paint and scale intervals
    QRectF rect;
    int to;
    double radius;
    unsigned long long replacements;  // the series' when they were worked out
    bool decimation, insertionOrder;
    PreparedStroke stroke;
    std::vector<PreparedFill> together;  // filled with this curve's, when more than one
    bool filled = false;                 // by a curve drawn before it
  };
  static void mapKey(const QwtScaleMap& map, double key[4]);
  bool preparedFor(const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF& rect,
                   int to) const;

  const model::LineSeries& series_;
  SeriesData* data_;  // owned by the curve
  std::unique_ptr<Prepared> prepared_;
  int preparations_ = 0;
  int depth_ = 0;
  qreal offset_ = 0.5;  // moves odd widths onto pixel centres
  bool titleOnly_ = false;
  bool decimation_ = true;
};

}  // namespace kaldren::qt
