#pragma once
// Drawing a sampled series (points shared with a long table, tens of millions of them):
// the same line as its points drawn one by one, reduced to the first, lowest, highest
// and last point of each pixel column, the extremes read off the column's level pyramid
// (numeric/level_pyramid.h) instead of its samples, so a one-sample spike always shows
// and a whole recording costs a few points a column. Where a column holds two points or
// fewer every visible point is drawn. A NaN value is a gap in the line: it stays in the
// polyline as a vertex of NaN height, which the stroke (chart_stroke.h) leaves out.
#include <QPolygonF>
#include <QRectF>

#include "model/chart.h"

class QPainter;
class QwtScaleMap;

namespace kaldren::qt {

// The pixel-rounded polyline of points [from, to] of the sampled `series` whose segments
// can reach the x pixels [left, right]; reduced to columns when long and `reduce`. False
// when no segment can reach them.
bool sampledPolyline(const model::LineSeries& series, const QwtScaleMap& xMap,
                     const QwtScaleMap& yMap, double left, double right, int from, int to,
                     bool reduce, QPolygonF& line);

// The bounds of the first `n` points of the sampled `series`; invalid when they hold no
// number.
QRectF sampledBounds(const model::LineSeries& series, size_t n);

// Strokes `line` with the painter's pen piece by piece between its gaps, each piece
// clipped to `clip` when it is valid (printers, scaled renderings).
void drawBrokenPolyline(QPainter* painter, const QPolygonF& line, const QRectF& clip);

}  // namespace kaldren::qt
