#include "qt/chart_append_painter.h"

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_scale_map.h>

#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <limits>

#include "qt/chart_curve.h"  // first of the Qwt headers
#include "qt/window_patch.h"

namespace kaldren::qt {

bool AppendPainter::ready() const {
  const auto* c = qobject_cast<const QwtPlotCanvas*>(plot_.canvas());
  if (!c || !plot_.isVisible() || !c->isVisible() || !c->updatesEnabled()) return false;
  const QPixmap* store = c->backingStore();
  if (!store || store->isNull()) return false;
  // The store is measured in device pixels and the canvas in logical ones: 1600x1200 at a ratio of
  // 2 matches a canvas of 800x600. A mismatch means the store still has the size from before a
  // resize.
  return store->size() / store->devicePixelRatio() == c->size();
}

QRect AppendPainter::reach(const ChartCurve& curve, int from, int to, int depth) const {
  return reach(curve, plot_.canvasMap(curve.xAxis()), plot_.canvasMap(curve.yAxis()), from, to,
               depth);
}

QRect AppendPainter::reach(const ChartCurve& curve, const QwtScaleMap& xMap,
                           const QwtScaleMap& yMap, int from, int to, int depth) const {
  const QRect all = plot_.canvas()->contentsRect();
  // A long piece (a whole curve at once) reaches about everywhere: not worth bounding.
  if (to - from > 4096) return all;
  const model::LineSeries& s = curve.series();
  constexpr double inf = std::numeric_limits<double>::infinity();
  double x0 = inf, x1 = -inf, y0 = inf, y1 = -inf;
  for (int i = from; i <= to; ++i) {
    const double x = xMap.transform(s.pointX(i));
    const double y = yMap.transform(s.pointY(i));
    if (std::isnan(y)) continue;  // a gap reaches no pixel
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
  }
  if (x0 > x1) return QRect();
  const int pad = static_cast<int>(std::ceil(curve.pen().widthF())) + 2;
  QRect r = QRectF(QPointF(x0, y0), QPointF(x1, y1)).toAlignedRect().adjusted(-pad, -pad, pad, pad);
  if (depth > 0) r = r.united(r.translated(depth, -depth));
  return r.intersected(all);
}

std::vector<QRect> AppendPainter::trailChanges(const ChartCurve& curve, int before, int after,
                                               int depth) const {
  const QwtScaleMap xMap = plot_.canvasMap(curve.xAxis());
  const QwtScaleMap yMap = plot_.canvasMap(curve.yAxis());
  std::vector<QRect> out;
  for (const auto& [from, to] : curve.trailChanges(before, after)) {
    QRect r = reach(curve, xMap, yMap, from, to, depth);
    if (r.isEmpty()) continue;
    // Overlapping areas are painted as one.
    for (auto it = out.begin(); it != out.end();) {
      if (it->intersects(r)) {
        r |= *it;
        it = out.erase(it);
      } else {
        ++it;
      }
    }
    out.push_back(r);
  }
  return out;
}

void AppendPainter::paint(const ChartCurve& curve, int from, int to, int depth) {
  auto* canvas = qobject_cast<QwtPlotCanvas*>(plot_.canvas());
  if (!canvas) return;
  // The maps are worked out from the plot's scales and layout: once a piece.
  const QwtScaleMap xMap = plot_.canvasMap(curve.xAxis());
  const QwtScaleMap yMap = plot_.canvasMap(curve.yAxis());
  const QRect clip = reach(curve, xMap, yMap, from, to, depth);
  if (clip.isEmpty()) return;
  // As a replot draws the curve: the same maps, the same canvas rectangle.
  QPainter painter(const_cast<QPixmap*>(canvas->backingStore()));
  painter.setClipRect(clip);
  painter.setRenderHint(QPainter::Antialiasing,
                        curve.testRenderHint(QwtPlotItem::RenderAntialiased));
  curve.drawSeries(&painter, xMap, yMap, canvas->contentsRect(), from, to);
  painted_ += clip;
}

void AppendPainter::repaint(const QRect& area) {
  auto* canvas = qobject_cast<QwtPlotCanvas*>(plot_.canvas());
  if (!canvas) return;
  const QRect clip = area.intersected(canvas->contentsRect());
  if (clip.isEmpty()) return;
  QPainter painter(const_cast<QPixmap*>(canvas->backingStore()));
  painter.setClipRect(clip);
  // The old picture has to go first, since the items are drawn over whatever is there; the clip
  // keeps both steps within the area.
  painter.fillRect(clip, canvas->palette().brush(canvas->backgroundRole()));
  plot_.drawCanvas(&painter);
  painted_ += clip;
}

void AppendPainter::show() {
  if (painted_.isEmpty()) return;
  QWidget& canvas = *plot_.canvas();
  const auto* c = qobject_cast<const QwtPlotCanvas*>(&canvas);
  if (!c || !c->backingStore()) {
    canvas.update(painted_);
    painted_ = QRegion();
    return;
  }
  // The canvas paints its backing store: the patch copies the pieces from it alone.
  showChanged(canvas, painted_, [c, area = painted_](QPainter& painter) {
    const QPixmap& store = *c->backingStore();
    // The store's own pixels: more than the canvas's at a device pixel ratio above 1.
    const qreal ratio = store.devicePixelRatio();
    for (const QRect& r : area)
      painter.drawPixmap(QRectF(r), store,
                         QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));
  });
  painted_ = QRegion();
}

}  // namespace kaldren::qt
