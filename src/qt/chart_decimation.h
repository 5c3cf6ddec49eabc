#pragma once
// Drawing a long curve with only the points its pixels can show. A curve whose x
// ascends puts many points into each pixel column; the line through all of them covers,
// in that column, the span from the lowest to the highest one and joins the columns
// from each column's last point to the next one's first. Keeping the first, lowest,
// highest and last point of every column (M4) therefore covers the same pixels as the
// full line, at a few points per column instead of thousands, once the line is drawn
// as the set of pixels near it (chart_stroke.h): the union of its segments' pixels,
// whichever points the segments join.
#include <QPolygonF>

class QwtScaleMap;

namespace kaldren::qt {

// The pixel a plain curve drawing puts a mapped coordinate on: rounded half away from
// zero, as Qwt's point mapper does when it aligns to pixels.
double pixelRound(double v);

// The polyline of points [from, to] (x ascending), in the pixel-rounded coordinates of
// the maps, reduced to at most four points per pixel column, in curve order.
QPolygonF decimatedPolyline(const QwtScaleMap& xMap, const QwtScaleMap& yMap, const double* xs,
                            const double* ys, int from, int to);

// The polyline of a trajectory, points [from, to] in the order they were added (x going
// back and forth), pixel-rounded, without the vertices that add no pixel to the line
// drawn by fillRoundStroke: a point on the same pixel as the vertex before it (its
// segment is a disc inside the next segment's end), and a vertex lying on the straight
// segment between its neighbours (the two segments cover exactly what the one does). A
// smooth portrait of 65535 points keeps a vertex every few pixels of its length.
QPolygonF trajectoryPolyline(const QwtScaleMap& xMap, const QwtScaleMap& yMap, const double* xs,
                             const double* ys, int from, int to);

// The plain polyline of the same points, pixel-rounded, one vertex per point.
QPolygonF plainPolyline(const QwtScaleMap& xMap, const QwtScaleMap& yMap, const double* xs,
                        const double* ys, int from, int to);

// The index range [first, last] within [from, to] whose segments can reach the x
// interval [lo, hi]: the points inside it and one neighbour on either side.
void visibleRange(const double* xs, int from, int to, double lo, double hi, int& first, int& last);

}  // namespace kaldren::qt
