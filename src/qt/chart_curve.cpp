#include "qt/chart_curve.h"

#include <qwt_clipper.h>
#include <qwt_graphic.h>
#include <qwt_painter.h>
#include <qwt_plot.h>
#include <qwt_scale_map.h>

#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "qt/chart_decimation.h"
#include "qt/chart_sampled_curve.h"
#include "qt/chart_stroke.h"

namespace kaldren::qt {

QRectF SeriesData::boundingRect() const {
  if (size_ == 0) return QRectF(1.0, 1.0, -2.0, -2.0);  // invalid: nothing to bound
  if (series_.sampled()) return sampledBounds(series_, size_);
  if (bounded_ > size_ || bounded_ == 0) {
    bounded_ = 1;
    bounds_ = QRectF(series_.xs()[0], series_.ys()[0], 0.0, 0.0);
  }
  if (bounded_ < size_) {
    double x0 = bounds_.left(), x1 = bounds_.right(), y0 = bounds_.top(), y1 = bounds_.bottom();
    const auto& xs = series_.xs();
    const auto& ys = series_.ys();
    for (; bounded_ < size_; ++bounded_) {
      x0 = std::min(x0, xs[bounded_]);
      x1 = std::max(x1, xs[bounded_]);
      y0 = std::min(y0, ys[bounded_]);
      y1 = std::max(y1, ys[bounded_]);
    }
    bounds_ = QRectF(QPointF(x0, y0), QPointF(x1, y1));
  }
  return bounds_;
}

void SeriesData::publish(size_t n) {
  n = std::min(n, series_.count());
  if (n < size_) bounded_ = 0;
  size_ = n;
}

ChartCurve::ChartCurve(const model::LineSeries& series)
    : series_(series), data_(new SeriesData(series)) {
  setData(data_);
  setStyle(QwtPlotCurve::Lines);
  setLegendAttribute(QwtPlotCurve::LegendShowLine, true);
  setLegendIconSize(QSize(16, 8));
}

qreal ChartCurve::strokeWidth(int width) { return std::max(1, width) + 1.0 / 32; }

void ChartCurve::setLine(const QColor& color, int width) {
  width = std::max(1, width);
  QPen pen(color, strokeWidth(width), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  setPen(pen);
  offset_ = width % 2 ? 0.5 : 0.0;
}

QColor ChartCurve::shadowColor() const {
  // Mostly the grey of a shadow on the wall, tinted with the curve's own colour.
  const QColor c = pen().color();
  auto mix = [](int v) { return (2 * v + 3 * 190) / 5; };
  return QColor(mix(c.red()), mix(c.green()), mix(c.blue()));
}

int ChartCurve::trailStart(int n) const {
  const int t = series_.trail();
  return t > 0 && n > t ? n - t : 0;
}

QColor ChartCurve::trailColor(const QColor& line, const QColor& canvas, int level) {
  // The oldest band keeps a tenth of the colour, so the trail's tail stays in sight.
  const double share = 0.1 + 0.9 * (level + 1) / kTrailBands;
  auto mix = [share](int a, int b) { return static_cast<int>(std::lround(b + share * (a - b))); };
  return QColor(mix(line.red(), canvas.red()), mix(line.green(), canvas.green()),
                mix(line.blue(), canvas.blue()));
}

int ChartCurve::trailLevel(int n, int i) const {
  const long long age = n - 1 - i;
  return kTrailBands - 1 - static_cast<int>(age * kTrailBands / series_.trail());
}

int ChartCurve::trailLevelEnd(int n, int i) const {
  // Points of band 15 - k are those whose age a has floor(16 a / trail) = k: the oldest
  // of them is the band's first, the youngest (the highest index) has the least age,
  // ceil(k trail / 16).
  const long long t = series_.trail();
  const long long k = (n - 1LL - i) * kTrailBands / t;
  return n - 1 - static_cast<int>((k * t + kTrailBands - 1) / kTrailBands);
}

std::vector<std::pair<int, int>> ChartCurve::trailChanges(int before, int after) const {
  std::vector<std::pair<int, int>> out;
  if (!trailing() || after <= 0) return out;
  const int s0 = trailStart(before), s1 = trailStart(after);
  // A lone point is drawn as its dot; two or more as the segments between them.
  if (before - s0 == 1) out.push_back({s0, s0});
  if (after - s1 == 1) out.push_back({s1, s1});
  // Segment j joins points j - 1 and j, in the band of point j: drawn for j in
  // (start, n), none (-1) elsewhere. The last segment from j on that is drawn alike.
  auto drawn = [&](int n, int start, int j) { return j > start && j < n ? trailLevel(n, j) : -1; };
  auto alike = [&](int n, int start, int j, int last) {
    if (j >= n) return last;
    if (j <= start) return std::min(last, start);
    return std::min({last, n - 1, trailLevelEnd(n, j)});
  };
  const int first = std::min(s0, s1) + 1, last = std::max(before, after) - 1;
  for (int j = first; j <= last;) {
    const int end = std::min(alike(before, s0, j, last), alike(after, s1, j, last));
    if (drawn(before, s0, j) != drawn(after, s1, j)) {
      if (!out.empty() && out.back().second == j - 1 && out.back().first < out.back().second)
        out.back().second = end;
      else
        out.push_back({j - 1, end});
    }
    j = end + 1;
  }
  return out;
}

void ChartCurve::drawSeries(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                            const QRectF& canvasRect, int from, int to) const {
  const int n = static_cast<int>(dataSize());
  if (n <= 0) return;
  if (to < 0 || to >= n) to = n - 1;
  from = std::max(from, 0);
  if (trailing()) from = std::max(from, trailStart(n));
  if (from > to) return;
  // Filled with the curves drawn right before or after it, by the first of them.
  if (from == 0 && preparedFor(xMap, yMap, canvasRect.translated(-offset_, -offset_), to)) {
    if (prepared_->filled) return;
    if (prepared_->together.size() > 1 && fillPreparedStrokes(painter, prepared_->together)) return;
  }
  painter->save();
  painter->translate(offset_, offset_);
  const QRectF rect = canvasRect.translated(-offset_, -offset_);
  painter->setPen(pen());
  if (trailing() && style() == QwtPlotCurve::Lines) {
    drawTrail(painter, xMap, yMap, rect, from, to);
    painter->restore();
    return;
  }
  if (style() == QwtPlotCurve::Lines && fillsPixels(painter)) {
    if (from == 0 && preparedFor(xMap, yMap, rect, to) &&
        fillPreparedStroke(painter, prepared_->stroke, pen().color(), shadowColor())) {
      painter->restore();
      return;
    }
    // One polyline serves the curve and its shadow, which lies `depth_` to the right.
    QPolygonF line;
    const double margin = pen().widthF() + 2;
    if (polyline(xMap, yMap, rect.left() - depth_ - margin, rect.right() + margin, from, to,
                 line)) {
      fillRoundStroke(painter, line, pen().widthF() / 2, pen().color(), rect, depth_,
                      shadowColor());
    }
    painter->restore();
    return;
  }
  if (depth_ > 0) {
    painter->save();
    painter->translate(depth_, -depth_);
    QPen shadow = pen();
    shadow.setColor(shadowColor());
    painter->setPen(shadow);
    drawLines(painter, xMap, yMap, rect.translated(-depth_, depth_), from, to);
    painter->restore();
  }
  QwtPlotCurve::drawSeries(painter, xMap, yMap, rect, from, to);
  painter->restore();
}

// Each segment takes the band of its newer point's age, counted against the trail's
// length, so a path still shorter than its trail fades as it grows; the bands are drawn
// oldest first, each a polyline of its own, after the shadows of them all (3D view).
void ChartCurve::drawTrail(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                           const QRectF& rect, int from, int to) const {
  const int n = static_cast<int>(dataSize());
  auto level = [&](int i) { return trailLevel(n, i); };
  struct Band {
    int first, last, level;
  };
  std::vector<Band> bands;
  // A lone point is a segment of no length, drawn as a dot.
  for (int first = from; first <= to;) {
    int last = std::min(first + 1, to);
    const int band = level(last);
    last = std::min(to, trailLevelEnd(n, last));
    bands.push_back({first, last, band});
    if (last >= to) break;
    first = last;  // the next band starts where this one ends, joined
  }
  const QColor canvas = plot() ? plot()->canvasBackground().color() : QColor(Qt::white);
  const bool pixels = fillsPixels(painter);
  const double margin = pen().widthF() + 2;
  // Within a clip (a frame's repaint of what changed), the pixel boxes of the points, so
  // that segments far from it are left out.
  const bool culled = pixels && painter->hasClipping();
  QRectF clip;
  std::vector<QPointF> at;
  if (culled) {
    clip = painter->clipBoundingRect().adjusted(-margin, -margin, margin, margin);
    at.reserve(to - from + 1);
    for (int k = from; k <= to; ++k)
      at.push_back({xMap.transform(series_.pointX(k)), yMap.transform(series_.pointY(k))});
  }
  // Whether the segment from point k to k + 1 (and its shadow, in that pass) can reach
  // the clip.
  auto reaches = [&](int k, bool shadows) {
    const QPointF p = at[k - from], q = at[k + 1 - from];
    const double x0 = std::min(p.x(), q.x()) - 1, x1 = std::max(p.x(), q.x()) + 1;
    const double y0 = std::min(p.y(), q.y()) - 1, y1 = std::max(p.y(), q.y()) + 1;
    auto meets = [&](double dx, double dy) {
      return x1 + dx >= clip.left() && x0 + dx <= clip.right() && y1 + dy >= clip.top() &&
             y0 + dy <= clip.bottom();
    };
    return meets(0, 0) || (shadows && meets(depth_, -depth_));
  };
  for (const bool shadows : {true, false}) {
    if (shadows && depth_ == 0) continue;
    for (const Band& b : bands) {
      const QColor c = trailColor(shadows ? shadowColor() : pen().color(), canvas, b.level);
      if (pixels) {
        auto fill = [&](int first, int last) {
          QPolygonF line;
          if (!polyline(xMap, yMap, rect.left() - depth_ - margin, rect.right() + margin, first,
                        last, line))
            return;
          // The shadows' pass also lays the lines in their colour; the next pass covers them.
          fillRoundStroke(painter, line, pen().widthF() / 2, c, culled ? rect & clip : rect,
                          shadows ? depth_ : 0, c);
        };
        if (!culled || b.first == b.last) {
          fill(b.first, b.last);
          continue;
        }
        // The runs of segments that can reach the clip, each a polyline of its own.
        for (int k = b.first; k < b.last;) {
          if (!reaches(k, shadows)) {
            ++k;
            continue;
          }
          int end = k + 1;
          while (end < b.last && reaches(end, shadows)) ++end;
          fill(k, end);
          k = end;
        }
        continue;
      }
      QPen p = pen();
      p.setColor(c);
      painter->save();
      painter->setPen(p);
      if (shadows) painter->translate(depth_, -depth_);
      const QRectF area = shadows ? rect.translated(-depth_, depth_) : rect;
      drawLines(painter, xMap, yMap, area, b.first, b.last);
      painter->restore();
    }
  }
}

void ChartCurve::mapKey(const QwtScaleMap& map, double key[4]) {
  key[0] = map.p1();
  key[1] = map.p2();
  key[2] = map.s1();
  key[3] = map.s2();
}

bool ChartCurve::preparedFor(const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF& rect,
                             int to) const {
  if (!prepared_) return false;
  double x[4], y[4];
  mapKey(xMap, x);
  mapKey(yMap, y);
  const Prepared& p = *prepared_;
  return std::equal(x, x + 4, p.x) && std::equal(y, y + 4, p.y) && p.rect == rect && p.to == to &&
         p.stroke.shadowDepth == depth_ && p.radius == pen().widthF() / 2 &&
         p.replacements == series_.replacements() && p.decimation == decimation_ &&
         p.insertionOrder == series_.insertionOrder() && !trailing() &&
         style() == QwtPlotCurve::Lines;
}

bool ChartCurve::isPrepared(const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                            const QRectF& canvasRect, const QTransform& device) const {
  const int n = static_cast<int>(dataSize());
  if (n <= 0 || device.type() > QTransform::TxTranslate ||
      !preparedFor(xMap, yMap, canvasRect.translated(-offset_, -offset_), n - 1))
    return false;
  QTransform moved = device;
  moved.translate(offset_, offset_);
  return prepared_->stroke.tx == moved.dx() && prepared_->stroke.ty == moved.dy();
}

void ChartCurve::prepare(const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF& canvasRect,
                         const QTransform& device) {
  if (isPrepared(xMap, yMap, canvasRect, device)) {
    endDrawing();
    return;
  }
  prepared_.reset();
  const int n = static_cast<int>(dataSize());
  // A trail is short work, drawn band by band as it is painted.
  if (n <= 0 || trailing() || style() != QwtPlotCurve::Lines ||
      device.type() > QTransform::TxTranslate)
    return;
  // As drawSeries will draw it: moved onto pixel centres, the whole curve.
  QTransform moved = device;
  moved.translate(offset_, offset_);
  const QRectF rect = canvasRect.translated(-offset_, -offset_);
  ++preparations_;
  auto p = std::make_unique<Prepared>();
  mapKey(xMap, p->x);
  mapKey(yMap, p->y);
  p->rect = rect;
  p->to = n - 1;
  p->radius = pen().widthF() / 2;
  p->replacements = series_.replacements();
  p->decimation = decimation_;
  p->insertionOrder = series_.insertionOrder();
  QPolygonF line;
  const double margin = pen().widthF() + 2;
  if (!polyline(xMap, yMap, p->rect.left() - depth_ - margin, p->rect.right() + margin, 0, n - 1,
                line))
    line.clear();
  prepareRoundStroke(line, pen().widthF() / 2, p->rect, moved.dx(), moved.dy(), depth_, p->stroke);
  prepared_ = std::move(p);
}

bool ChartCurve::preparedFill(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                              const QRectF& canvasRect, PreparedFill& out) const {
  const int n = static_cast<int>(dataSize());
  if (!prepared_ || n <= 0 || style() != QwtPlotCurve::Lines) return false;
  painter->save();
  painter->translate(offset_, offset_);
  painter->setPen(pen());
  const bool fills = fillsPixels(painter) &&
                     preparedFor(xMap, yMap, canvasRect.translated(-offset_, -offset_), n - 1);
  const QTransform t = painter->deviceTransform();
  painter->restore();
  if (!fills || t.dx() != prepared_->stroke.tx || t.dy() != prepared_->stroke.ty) return false;
  out = {&prepared_->stroke, pen().color(), shadowColor(), offset_};
  return true;
}

void ChartCurve::fillTogether(std::vector<PreparedFill> fills) {
  if (prepared_) prepared_->together = std::move(fills);
}

void ChartCurve::filledWithOthers() {
  if (prepared_) prepared_->filled = true;
}

void ChartCurve::endDrawing() {
  if (!prepared_) return;
  prepared_->together.clear();
  prepared_->filled = false;
}

bool ChartCurve::polyline(const QwtScaleMap& xMap, const QwtScaleMap& yMap, double left,
                          double right, int from, int to, QPolygonF& line) const {
  if (series_.sampled())
    return sampledPolyline(series_, xMap, yMap, left, right, from, to, decimation_, line);
  const double* xs = series_.xs().data();
  const double* ys = series_.ys().data();
  // A trajectory (points in insertion order) goes back and forth in x: no columns.
  const bool monotone = !series_.insertionOrder();
  int first = from, last = to;
  if (monotone && to > from) {
    double lo = xMap.invTransform(left), hi = xMap.invTransform(right);
    if (lo > hi) std::swap(lo, hi);
    visibleRange(xs, from, to, lo, hi, first, last);
    // Every segment lies beside the view: nothing of the line can show.
    if (first >= last) return false;
  }
  const double columns = std::abs(xMap.p2() - xMap.p1()) + 1;
  const bool reduce = monotone && decimation_ && last - first + 1 > 2 * columns;
  if (reduce)
    line = decimatedPolyline(xMap, yMap, xs, ys, first, last);
  else if (!monotone && decimation_)
    line = trajectoryPolyline(xMap, yMap, xs, ys, first, last);
  else
    line = plainPolyline(xMap, yMap, xs, ys, first, last);
  return true;
}

bool ChartCurve::fillsPixels(const QPainter* painter) {
  const QPen& p = painter->pen();
  return p.capStyle() == Qt::RoundCap && p.joinStyle() == Qt::RoundJoin && !p.isCosmetic() &&
         p.widthF() > 1 && p.style() == Qt::SolidLine &&
         !painter->testRenderHint(QPainter::Antialiasing) && painter->paintEngine() &&
         painter->paintEngine()->type() == QPaintEngine::Raster &&
         painter->deviceTransform().type() <= QTransform::TxTranslate;
}

void ChartCurve::drawLines(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                           const QRectF& canvasRect, int from, int to) const {
  if (from > to) return;
  // Points whose line could reach a pixel of the canvas: those mapped within a pen width
  // and a pixel of its sides (a column just outside still paints into it).
  const double margin = painter->pen().widthF() + 2;
  const double left = canvasRect.left() - margin, right = canvasRect.right() + margin;
  if (fillsPixels(painter)) {
    QPolygonF line;
    if (polyline(xMap, yMap, left, right, from, to, line))
      fillRoundStroke(painter, line, painter->pen().widthF() / 2, painter->pen().color(),
                      canvasRect);
    return;
  }
  // Other devices (printers, scaled renderings) get Qt's stroke of the same points.
  if (series_.sampled()) {
    QPolygonF line;
    const qreal pw = std::max<qreal>(1.0, painter->pen().widthF());
    if (polyline(xMap, yMap, left, right, from, to, line))
      drawBrokenPolyline(painter, line,
                         testPaintAttribute(QwtPlotCurve::ClipPolygons)
                             ? canvasRect.adjusted(-pw, -pw, pw, pw)
                             : QRectF());
    return;
  }
  int first = from, last = to;
  const bool monotone = !series_.insertionOrder();
  if (monotone && to > from) {
    double lo = xMap.invTransform(left), hi = xMap.invTransform(right);
    if (lo > hi) std::swap(lo, hi);
    visibleRange(series_.xs().data(), from, to, lo, hi, first, last);
    if (first >= last) return;
  }
  const double columns = std::abs(xMap.p2() - xMap.p1()) + 1;
  if (!monotone || !decimation_ || last - first + 1 <= 2 * columns ||
      !QwtPainter::roundingAlignment(painter)) {
    QwtPlotCurve::drawLines(painter, xMap, yMap, canvasRect, first, last);
    return;
  }
  QPolygonF line =
      decimatedPolyline(xMap, yMap, series_.xs().data(), series_.ys().data(), first, last);
  if (testPaintAttribute(QwtPlotCurve::ClipPolygons)) {
    const qreal pw = std::max<qreal>(1.0, painter->pen().widthF());
    line = QwtClipper::clipPolygonF(canvasRect.adjusted(-pw, -pw, pw, pw), line, false);
  }
  QwtPainter::drawPolyline(painter, line);
}

QwtGraphic ChartCurve::legendIcon(int index, const QSizeF& size) const {
  if (titleOnly_) return QwtGraphic();
  return QwtPlotCurve::legendIcon(index, size);
}

}  // namespace kaldren::qt
