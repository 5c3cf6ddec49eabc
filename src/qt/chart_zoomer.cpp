#include "qt/chart_zoomer.h"

#include <qwt_plot.h>

#include <QMouseEvent>
#include <QPen>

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
}

bool ChartZoomer::offBase() const { return zoomRectIndex() != 0 || scaleRect() != zoomBase(); }

bool ChartZoomer::restoreBase() {
  const bool off = offBase();
  quiet_ = true;
  if (zoomRectIndex() != 0) zoom(0);
  rescale();  // also takes back a pan, which the zoom stack never saw
  quiet_ = false;
  return off;
}

void ChartZoomer::reportZoom() {
  if (quiet_) return;
  if (zoomRectIndex() > 0)
    emit zoomedByUser();
  else
    emit undoneByUser();
}

void ChartZoomer::undoByUser() {
  if (restoreBase()) emit undoneByUser();
}

void ChartZoomer::widgetMouseReleaseEvent(QMouseEvent* event) {
  if (mouseMatch(MouseSelect2, event)) {
    undoByUser();
    return;
  }
  QwtPlotZoomer::widgetMouseReleaseEvent(event);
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
