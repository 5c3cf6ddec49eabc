/*
 * Draws the parts of a chart around its curves: axis lines placed inside the plot, the grid, and
 * the walls of the 3D view. An axis line builds a temporary AxisScaleDraw for each drawing, feeds
 * it the plot's current scale division and lets it paint the backbone, ticks and labels. The scale
 * engine works separately, choosing where ticks go before anything is painted. The items take
 * their geometry from the scale maps through frontPlane(), and the grid and the walls shift it by
 * their own depth, so the two depths have to match for the grid to lie on the back wall.
 */
#include "qt/chart_items.h"

#include <qwt_plot.h>
#include <qwt_scale_map.h>

#include <QPainter>
#include <QPalette>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "qt/chart_decimation.h"
#include "qt/qt_color.h"

namespace kaldren::qt {

// A map's paint interval may run backwards, as y usually does with its start at the bottom, so the
// ends are ordered to give a rectangle of non-negative size.
QRectF frontPlane(const QwtScaleMap& xMap, const QwtScaleMap& yMap) {
  return QRectF(QPointF(std::min(xMap.p1(), xMap.p2()), std::min(yMap.p1(), yMap.p2())),
                QPointF(std::max(xMap.p1(), xMap.p2()), std::max(yMap.p1(), yMap.p2())));
}

QwtText AxisScaleDraw::label(double value) const {
  if (!text_) return QwtScaleDraw::label(value);
  // The width the axis shows now: labels follow a zoom or a pan.
  return QwtText(QString::fromStdString(text_(value, std::abs(scaleDiv().range()))));
}

void AxisScaleDraw::drawLabel(QPainter* painter, double value) const {
  const bool horizontal = alignment() == BottomScale || alignment() == TopScale;
  if (!kept_ || !horizontal) {
    QwtScaleDraw::drawLabel(painter, value);
    return;
  }
  // Centred on its tick, as Qwt draws it, unless that takes it past an end.
  const double width = tickLabel(painter->font(), value).textSize(painter->font()).width();
  // In the painter's coordinates, like from_ and to_.
  const double left = labelPosition(value).x() - width / 2;
  double shift = 0;
  if (left < from_)
    shift = from_ - left;
  else if (left + width > to_)
    shift = std::max(from_ - left, to_ - (left + width));
  // A label too wide for the span starts at from_ and overhangs the far end. With a span of 0 to
  // 100, a label 30 wide at 80 moves by -10; one 120 wide at 5 moves by only -5.
  painter->save();
  painter->translate(shift, 0);
  QwtScaleDraw::drawLabel(painter, value);
  painter->restore();
}

// Places ticks at round numbers of offset_ + scale_ * x instead of x: the base engine divides the
// converted interval, and its ticks are mapped back. With offset_ 32 and scale_ 1.8, a tick at
// value 50 lands at x = 10.
QwtScaleDiv ValueScaleEngine::divideScale(double x1, double x2, int maxMajorSteps,
                                          int maxMinorSteps, double stepSize) const {
  // The mapping back divides by scale_, so a zero or non-finite one falls back to plain linear
  // division.
  if (scale_ == 0 || !std::isfinite(scale_) || !std::isfinite(offset_))
    return QwtLinearScaleEngine::divideScale(x1, x2, maxMajorSteps, maxMinorSteps, stepSize);
  const double v1 = offset_ + scale_ * x1, v2 = offset_ + scale_ * x2;
  const QwtScaleDiv values =
      QwtLinearScaleEngine::divideScale(std::min(v1, v2), std::max(v1, v2), maxMajorSteps,
                                        maxMinorSteps, stepSize * std::abs(scale_));
  // Back onto the axis, in its order; a tick a rounding places past an end is left out.
  const double lo = std::min(x1, x2), hi = std::max(x1, x2), slack = 1e-9 * (hi - lo);
  QList<double> ticks[QwtScaleDiv::NTickTypes];
  for (int type = 0; type < QwtScaleDiv::NTickTypes; ++type) {
    for (double v : values.ticks(type)) {
      const double y = (v - offset_) / scale_;
      if (y >= lo - slack && y <= hi + slack) ticks[type].append(std::clamp(y, lo, hi));
    }
    // A negative scale_ reverses the order of the ticks, while the division below is built
    // ascending and inverted only when x1 > x2.
    std::sort(ticks[type].begin(), ticks[type].end());
  }
  QwtScaleDiv div(lo, hi, ticks);
  if (x1 > x2) div.invert();
  return div;
}

AxisLineItem::AxisLineItem(int axisId) : axisId_(axisId) {
  setZ(15);  // over the grid, under the curves
  setItemAttribute(QwtPlotItem::Legend, false);
  setItemAttribute(QwtPlotItem::AutoScale, false);
}

void AxisLineItem::setAxis(const model::Axis& axis) {
  percent_ = axis.positionPercent;
  ticks_ = axis.ticks;
  labels_ = axis.labels;
  italic_ = axis.italicLabels;
  labelText_ = axis.labelText;
}

// The percentage runs from the start of the perpendicular map's paint interval: with p1 = 400 and
// p2 = 0, 25 percent gives pixel 300.
double AxisLineItem::linePosition(const QwtScaleMap& xMap, const QwtScaleMap& yMap) const {
  const QwtScaleMap& across = axisId_ == QwtPlot::xBottom || axisId_ == QwtPlot::xTop ? yMap : xMap;
  return pixelRound(across.p1() + (across.p2() - across.p1()) * percent_ / 100.0);
}

void AxisLineItem::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                        const QRectF&) const {
  const bool horizontal = axisId_ == QwtPlot::xBottom || axisId_ == QwtPlot::xTop;
  const QRectF plane = frontPlane(xMap, yMap);
  const double at = linePosition(xMap, yMap);

  AxisScaleDraw scale(labelText_);
  scale.setPenWidth(penWidth_);
  scale.enableComponent(QwtAbstractScaleDraw::Backbone, true);
  scale.enableComponent(QwtAbstractScaleDraw::Ticks, ticks_);
  scale.enableComponent(QwtAbstractScaleDraw::Labels, labels_);
  // Taken at each drawing, so the ticks follow the plot's axis and AxisScaleDraw::label() gets its
  // current range.
  if (plot()) scale.setScaleDiv(plot()->axisScaleDiv(axisId_));
  if (horizontal) {
    scale.setAlignment(QwtScaleDraw::BottomScale);
    scale.move(plane.left(), at);
    scale.setLength(plane.width());
    // The canvas clips what reaches past it: a time at the plot's end would be cut.
    if (labelText_) scale.keepLabelsWithin(plane.left(), plane.right());
  } else {
    scale.setAlignment(QwtScaleDraw::LeftScale);
    scale.move(at, plane.top());
    scale.setLength(plane.height());
  }

  // palette_ is dereferenced unchecked, so it must be set before the first draw.
  const QColor ink = toQColor(palette_->text);
  QPalette palette;
  palette.setColor(QPalette::WindowText, ink);
  palette.setColor(QPalette::Text, ink);
  painter->save();
  painter->setPen(QPen(ink, 0));
  // The font has to be on the painter before scale.draw(), since drawLabel() measures the text
  // with the painter's font.
  if (labels_ && plot()) {
    QFont font = plot()->axisFont(axisId_);
    font.setItalic(italic_);
    painter->setFont(font);
  }
  scale.draw(painter, palette);
  painter->restore();
}

void ChartGrid::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                     const QRectF& canvasRect) const {
  if (depth_ <= 0) {
    QwtPlotGrid::draw(painter, xMap, yMap, canvasRect);
    return;
  }
  painter->save();
  painter->translate(depth_, -depth_);
  // The front plane replaces the canvas rectangle, so the shifted lines end at the back wall's
  // edges.
  QwtPlotGrid::draw(painter, xMap, yMap, frontPlane(xMap, yMap));
  painter->restore();
}

DepthFrame::DepthFrame() {
  // Below the axis lines' 15 and the default 10 of a Qwt grid, so the walls are painted behind
  // both.
  setZ(1);
  setItemAttribute(QwtPlotItem::Legend, false);
  setItemAttribute(QwtPlotItem::AutoScale, false);
}

void DepthFrame::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                      const QRectF&) const {
  if (depth_ <= 0) return;
  const QRectF front = frontPlane(xMap, yMap);
  const QRectF back = front.translated(depth_, -depth_);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(QPen(toQColor(palette_->frame), 0));
  painter->setBrush(toQColor(palette_->wallBack));
  painter->drawRect(back);
  painter->setBrush(toQColor(palette_->wallSide));
  // The left wall joins the left edges of both planes. With depth 10 and a front plane from (0,
  // 10) to (90, 100), its corners are (0, 10), (10, 0), (10, 90) and (0, 100).
  painter->drawPolygon(
      QPolygonF({front.topLeft(), back.topLeft(), back.bottomLeft(), front.bottomLeft()}));
  painter->setBrush(toQColor(palette_->wallFloor));
  painter->drawPolygon(
      QPolygonF({front.bottomLeft(), back.bottomLeft(), back.bottomRight(), front.bottomRight()}));
  painter->restore();
}

}  // namespace kaldren::qt
