/*
 * Spreads one horizontal stretch over charts it points to but does not own. A user's move is
 * stored, then announced through viewChanged, and only then reported to the other charts, so their
 * zoom handlers can already read the new range.
 */
#include "model/chart_link.h"

#include <algorithm>
#include <cmath>

namespace kaldren::model {

void ChartLink::add(Chart& chart) {
  if (!contains(chart)) charts_.push_back(&chart);
}

bool ChartLink::contains(const Chart& chart) const {
  return std::find(charts_.begin(), charts_.end(), &chart) != charts_.end();
}

void ChartLink::userMoved(Chart& from, double min, double max) {
  // The negated comparison refuses min == max as well as a reversed stretch.
  if (!contains(from) || !std::isfinite(min) || !std::isfinite(max) || !(min < max)) return;
  zoomed_ = true;
  min_ = min;
  max_ = max;
  viewChanged.emit(&from);
  // `from` reported its own zoom gesture to its chart already.
  for (Chart* c : charts_)
    if (c != &from) c->userZoomed();
}

void ChartLink::userUndo(Chart& from) {
  if (!contains(from)) return;
  zoomed_ = false;
  for (Chart* c : charts_)
    if (c != &from) c->undoZoom();
}

void ChartLink::undoZoom() {
  zoomed_ = false;
  for (Chart* c : charts_) c->undoZoom();
}

}  // namespace kaldren::model
