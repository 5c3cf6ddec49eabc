#include "qt/chart_zoomer.h"

#include <qwt_plot.h>

#include <QMouseEvent>
#include <QPen>
#include <QWheelEvent>
#include <cmath>

#include "model/zoom_animation.h"

namespace kaldren::qt {

ChartZoomer::ChartZoomer(QWidget* canvas) : QwtPlotZoomer(canvas, false) {
  setRubberBandPen(QPen(Qt::black, 1, Qt::DotLine));
  setTrackerMode(QwtPicker::AlwaysOff);
  // The middle button belongs to panning.
  setMousePattern(QwtEventPattern::MouseSelect3, Qt::NoButton);
  setMousePattern(QwtEventPattern::MouseSelect6, Qt::NoButton);
  // Every change of the zoom stack not made by restoreBase() is the user's: a dragged
  // rectangle, or the zoom keys.
  connect(this, &QwtPlotZoomer::zoomed, this, &ChartZoomer::reportZoom);
  // One due step per screen frame.
  frameTimer_.setInterval(16);
  frameTimer_.setTimerType(Qt::PreciseTimer);
  connect(&frameTimer_, &QTimer::timeout, this, &ChartZoomer::advance);
}

bool ChartZoomer::offBase() const { return zoomRectIndex() != 0 || scaleRect() != zoomBase(); }

bool ChartZoomer::restoreBase(bool glide) {
  const bool off = offBase();
  quiet_ = true;
  immediate_ = !glide;
  if (zoomRectIndex() != 0) zoom(0);
  rescale();  // also takes back a pan, which the zoom stack never saw
  immediate_ = false;
  quiet_ = false;
  return off;
}

void ChartZoomer::zoom(const QRectF& rect) {
  if (!horizontalOnly_) {
    QwtPlotZoomer::zoom(rect);
    return;
  }
  const QRectF base = zoomBase();
  QwtPlotZoomer::zoom(
      QRectF(QPointF(rect.left(), base.top()), QPointF(rect.right(), base.bottom())));
}

QSizeF ChartZoomer::minZoomSize() const {
  const QRectF base = zoomBase();
  return QSizeF(base.width() / 1e9, base.height() / 1e5);
}

void ChartZoomer::showHorizontal(double min, double max, bool glide) {
  const QRectF base = zoomBase();
  QStack<QRectF> stack;
  stack.push(base);
  stack.push(QRectF(QPointF(min, base.top()), QPointF(max, base.bottom())));
  quiet_ = true;
  immediate_ = !glide;
  setZoomStack(stack, 1);
  // The same stretch may already stand on the stack while the view is panned off it.
  if (scaleRect() != zoomRect() && !animating_) rescale();
  immediate_ = false;
  quiet_ = false;
}

void ChartZoomer::rescale() {
  if (!plot()) return;
  if (immediate_ || steps_ <= 1) {
    stopAnimation();
    QwtPlotZoomer::rescale();
    return;
  }
  const QRectF target = zoomRect();
  if (animating_ && target == to_) return;  // already on its way there
  const QRectF now = scaleRect();
  if (now == target) {
    stopAnimation();
    return;
  }
  // A new gesture during a glide starts from the view shown now.
  from_ = now;
  to_ = target;
  animating_ = true;
  shown_ = 0;
  clock_.start();
  frameTimer_.start();
}

void ChartZoomer::advance() {
  if (!animating_) {
    frameTimer_.stop();
    return;
  }
  const int k = model::zoomStepAt(steps_, static_cast<double>(clock_.nsecsElapsed()) / 1e6);
  if (k >= steps_) {
    finishAnimation();
    return;
  }
  if (k == shown_) return;
  const model::ViewRect v =
      model::zoomStep({from_.left(), from_.right(), from_.top(), from_.bottom()},
                      {to_.left(), to_.right(), to_.top(), to_.bottom()}, k, steps_);
  shown_ = k;
  showRect(QRectF(QPointF(v.xMin, v.yMin), QPointF(v.xMax, v.yMax)));
}

void ChartZoomer::showRect(const QRectF& r) {
  QwtPlot* plt = plot();
  const bool doReplot = plt->autoReplot();
  plt->setAutoReplot(false);
  plt->setAxisScale(xAxis(), r.left(), r.right());
  plt->setAxisScale(yAxis(), r.top(), r.bottom());
  plt->setAutoReplot(doReplot);
  plt->replot();
}

void ChartZoomer::finishAnimation() {
  if (!animating_) return;
  stopAnimation();
  shown_ = steps_;
  // The last step is the zoom rectangle itself, set as an unanimated zoom sets it.
  QwtPlotZoomer::rescale();
}

void ChartZoomer::stopAnimation() {
  animating_ = false;
  frameTimer_.stop();
}

void ChartZoomer::reportZoom() {
  if (quiet_) return;
  if (zoomRectIndex() > 0)
    emit zoomedByUser();
  else
    emit undoneByUser();
}

void ChartZoomer::undoByUser() {
  if (restoreBase(true)) emit undoneByUser();
}

void ChartZoomer::widgetMouseReleaseEvent(QMouseEvent* event) {
  if (mouseMatch(MouseSelect2, event)) {
    undoByUser();
    return;
  }
  QwtPlotZoomer::widgetMouseReleaseEvent(event);
}

bool ChartZoomer::eventFilter(QObject* watched, QEvent* event) {
  // The zoomer filters its canvas only while zooming is allowed. The wheel is taken
  // here, so that it does not go on to scroll what holds the chart.
  if (event->type() == QEvent::Wheel && watched == parentWidget()) {
    wheelZoom(static_cast<QWheelEvent*>(event));
    return true;
  }
  return QwtPlotZoomer::eventFilter(watched, event);
}

void ChartZoomer::wheelZoom(QWheelEvent* event) {
  event->accept();
  const int delta = event->angleDelta().y();
  if (delta == 0 || !plot() || isActive()) return;
  // About the point under the pointer in the view shown now (a running glide's step),
  // so that it stays under the pointer.
  const QRectF now = scaleRect();
  const QPointF at = invTransform(event->position().toPoint());
  const double f = std::pow(kWheelFactor, delta / 120.0);
  const QRectF base = zoomBase();
  QRectF r(QPointF(at.x() - (at.x() - now.left()) * f, at.y() - (at.y() - now.top()) * f),
           QPointF(at.x() + (now.right() - at.x()) * f, at.y() + (now.bottom() - at.y()) * f));
  const bool horizontal = wheelHorizontal_ || horizontalOnly_;
  if (horizontal) {
    r.setTop(base.top());
    r.setBottom(base.bottom());
  }
  // Turned back as many notches as it was turned in, the view is the base again (up to
  // the rounding of the factor's powers).
  constexpr double kWhole = 1 - 1e-9;
  const bool coversBase =
      r.width() >= base.width() * kWhole && (horizontal || r.height() >= base.height() * kWhole);
  if (coversBase) {
    undoByUser();
    return;
  }
  // No narrower than the scales can still tell apart.
  if (r.width() < base.width() * 1e-9 || (!horizontal && r.height() < base.height() * 1e-9)) return;
  // One zoom over the base, as a rectangle dragged in this view gives.
  QStack<QRectF> stack;
  stack.push(base);
  stack.push(r);
  setZoomStack(stack, 1);
}

bool ChartZoomer::end(bool ok) {
  const QPolygon picked = selection();
  if (ok && picked.count() >= 2 && picked.last().x() < picked.first().x()) {
    // Dragged right to left: the gesture that takes the zoom back.
    QwtPlotPicker::end(false);
    undoByUser();
    return false;
  }
  return QwtPlotZoomer::end(ok);
}

}  // namespace kaldren::qt
