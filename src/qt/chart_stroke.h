#pragma once
// A curve's line as the set of pixels whose centres lie within half the pen width of the
// polyline: what stroking it with round ends and joins rasterises, found column by column.
// Being a union of its segments' pixels, it is the same set whichever points the segments
// join, so the column reduction (chart_decimation.h) and a curve drawn piece by piece as
// points arrive cover exactly the pixels of the full line.
#include <QColor>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <vector>

class QPainter;

namespace kaldren::qt {

// The pixels of one line in device coordinates: one run of rows per pixel column, plus
// the rare runs of a column that do not touch its main one.
class StrokeSpans {
 public:
  // The pixels within `radius` of `line` (device coordinates) that lie inside `pixels`.
  void build(const QPolygonF& line, double radius, const QRect& pixels);

  int left() const { return left_; }
  int columns() const { return static_cast<int>(top_.size()); }
  // Rows [top, bottom] of column left() + c; top > bottom when the column is empty.
  int top(int c) const { return top_[c]; }
  int bottom(int c) const { return bottom_[c]; }
  const std::vector<QRect>& apart() const { return apart_; }
  // A number of its own for each build: spans of one generation hold the same pixels.
  unsigned long long generation() const { return generation_; }

 private:
  void addRun(int i, int a, int b);
  void addSlice(int i, double y0, double y1);
  void addVertical(double x, double y0, double y1, double radius);
  void addSegment(QPointF p, QPointF q, double radius);

  int left_ = 0, right_ = -1, rowTop_ = 0, rowBottom_ = -1;
  std::vector<int> top_, bottom_;
  std::vector<QRect> apart_;
  unsigned long long generation_ = 0;
};

// The pixels of a line worked out apart from its painting, for a painter whose device
// transform is the translation (tx, ty): several curves' can be worked out side by side
// and filled one after another.
struct PreparedStroke {
  StrokeSpans spans;
  QRect limit;  // the area, in device pixels
  double tx = 0, ty = 0;
  int shadowDepth = 0;
};
void prepareRoundStroke(const QPolygonF& line, double radius, const QRectF& area, double tx,
                        double ty, int shadowDepth, PreparedStroke& out);
// Fills prepared pixels as fillRoundStroke does; false (drawing nothing) when the
// painter's device transform is not the translation they were worked out for.
bool fillPreparedStroke(QPainter* painter, const PreparedStroke& stroke, const QColor& color,
                        const QColor& shadow);

// Prepared lines filled one after another in their colours (each after its shadow), as
// fillPreparedStroke fills each, by a painter whose device transform is the translation
// each was prepared for less its `shift` (its own move onto pixel centres). Written
// straight into a raster image a row at a time, each pixel is written once (once for
// every 64 lines and shadows), in the colour of the last line (or shadow) over it, and
// stretches of rows are filled side by side on threads of their own. False (drawing
// nothing) when a line was prepared for another translation.
struct PreparedFill {
  const PreparedStroke* stroke;
  QColor color, shadow;
  double shift;
};
bool fillPreparedStrokes(QPainter* painter, const std::vector<PreparedFill>& fills);
// How many times the fills of prepared lines on this thread have sorted the changes of
// their rows, rather than reusing those of an earlier fill of the same lines (as
// prepared) in the same areas, whatever their colours.
unsigned long long sortedSweeps();

// Fills the pixels of `line` (painter coordinates) inside `area` in `color`. With a
// `shadowDepth`, the same pixels moved right and up by that much are first filled in
// `shadow`, within the same area: the 3D view's copy of the curve on the back wall. On a
// raster image (a QImage, or a pixmap held as one) the runs are written straight into
// its pixels, within the painter's clip; elsewhere they go through QPainter::fillRect.
// Returns false (drawing nothing) when the painter's coordinates are more than a
// translation of the device's.
bool fillRoundStroke(QPainter* painter, const QPolygonF& line, double radius, const QColor& color,
                     const QRectF& area, int shadowDepth = 0, const QColor& shadow = QColor());

// The rows [top, bottom] (fractional) of the points on the vertical line x = `x` that
// lie within `radius` of the segment from p to q; false when there are none.
bool capsuleSlice(QPointF p, QPointF q, double radius, double x, double& top, double& bottom);

}  // namespace kaldren::qt
