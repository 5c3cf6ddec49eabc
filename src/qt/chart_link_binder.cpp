#include "qt/chart_link_binder.h"

#include <qwt_plot_panner.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>

#include <QEvent>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "qt/chart_binder.h"
#include "qt/chart_zoomer.h"

namespace kaldren::qt {

ChartLinkBinder::ChartLinkBinder(model::ChartLink& link, const Lookup& plotOf, QObject* owner)
    : QObject(owner), link_(link) {
  for (model::Chart* c : link_.charts()) {
    ChartPlot* plot = plotOf(*c);
    if (!plot) continue;
    plots_.push_back({c, plot});
    // The handlers take a copy, as a reference into plots_ would dangle when the vector grows. The
    // QPointer in it turns null once the plot is destroyed.
    const Bound b = plots_.back();
    plot->zoomer()->setHorizontalOnly(true);
    plot->panner()->setOrientations(Qt::Horizontal);
    connect(plot->zoomer(), &ChartZoomer::zoomedByUser, this, [this, b] { userZoomed(b); });
    connect(plot->zoomer(), &ChartZoomer::undoneByUser, this, [this, b] {
      if (b.plot) link_.userUndo(*b.chart);
    });
    // After the panner has moved the plot's own scales.
    connect(plot->panner(), &QwtPanner::panned, this, [this, b] { userPanned(b); });
    plot->installEventFilter(this);
    // The chart binder replaces a changed axis's scale draw, and with it the extent set
    // here: align again once it has.
    auto alive = alive_;
    c->changed.connect([this, alive] {
      if (*alive) alignLeftEdges();
    });
  }
  // The link and its charts outlive the binder, so their callbacks hold a share of this flag and
  // do nothing once the destructor has cleared it.
  auto alive = alive_;
  link_.viewChanged.connect([this, alive](model::Chart* from) {
    if (*alive) follow(from);
  });
  alignLeftEdges();
}

ChartLinkBinder::~ChartLinkBinder() { *alive_ = false; }

void ChartLinkBinder::userZoomed(const Bound& b) {
  if (!b.plot) return;
  const QRectF r = b.plot->zoomer()->zoomRect();
  // Set only around userMoved, so that a follow() running inside that call glides, while one
  // caused by a pan does not.
  glideFollowers_ = true;
  link_.userMoved(*b.chart, r.left(), r.right());
  glideFollowers_ = false;
}

void ChartLinkBinder::userPanned(const Bound& b) {
  if (!b.plot) return;
  const QwtScaleDiv& x = b.plot->axisScaleDiv(QwtPlot::xBottom);
  b.chart->userZoomed();
  link_.userMoved(*b.chart, x.lowerBound(), x.upperBound());
}

void ChartLinkBinder::follow(model::Chart* from) {
  if (!link_.zoomed()) return;
  for (const Bound& b : plots_) {
    if (b.chart == from || !b.plot) continue;
    // A zoom glides on the others as on the chart it was made on; a pan jumps.
    b.plot->zoomer()->showHorizontal(link_.min(), link_.max(), glideFollowers_);
  }
}

void ChartLinkBinder::alignLeftEdges() {
  alignPending_ = false;
  // What an axis title takes beside its scale.
  auto titled = [](const QwtScaleWidget* axis) {
    return axis->title().isEmpty() ? 0
                                   : axis->titleHeightForWidth(axis->height()) + axis->spacing();
  };
  int widest = 0;
  for (const Bound& b : plots_) {
    if (!b.plot || !b.plot->axisEnabled(QwtPlot::yLeft)) continue;
    QwtScaleWidget* axis = b.plot->axisWidget(QwtPlot::yLeft);
    QwtScaleDraw* draw = axis->scaleDraw();
    const double kept = draw->minimumExtent();
    draw->setMinimumExtent(0);
    widest =
        std::max(widest, static_cast<int>(std::ceil(draw->extent(axis->font()))) + titled(axis));
    draw->setMinimumExtent(kept);
  }
  extent_ = widest;
  // Labels of the time axis reach past the canvas' ends by half a label: each plot keeps
  // the room the widest needs, so the canvases end alike.
  int start = 0, end = 0;
  for (const Bound& b : plots_) {
    if (!b.plot || !b.plot->axisEnabled(QwtPlot::xBottom)) continue;
    const QwtScaleWidget* axis = b.plot->axisWidget(QwtPlot::xBottom);
    int s = 0, e = 0;
    axis->scaleDraw()->getBorderDistHint(axis->font(), s, e);
    start = std::max(start, s);
    end = std::max(end, e);
  }
  for (const Bound& b : plots_) {
    if (!b.plot) continue;
    QwtScaleWidget* axis = b.plot->axisWidget(QwtPlot::yLeft);
    QwtScaleDraw* draw = axis->scaleDraw();
    const int own = std::max(0, widest - titled(axis));
    QwtScaleWidget* time = b.plot->axisWidget(QwtPlot::xBottom);
    int minStart = 0, minEnd = 0;
    time->getMinBorderDist(minStart, minEnd);
    if (draw->minimumExtent() == own && minStart == start && minEnd == end) continue;
    draw->setMinimumExtent(own);
    time->setMinBorderDist(start, end);
    b.plot->updateAxes();
    b.plot->updateLayout();
  }
}

// Many events in a row lead to one alignment, run from the event loop. A direct alignLeftEdges()
// in the meantime clears the flag, and the timer then does nothing.
void ChartLinkBinder::scheduleAlign() {
  if (alignPending_) return;
  alignPending_ = true;
  QTimer::singleShot(0, this, [this] {
    if (alignPending_) alignLeftEdges();
  });
}

bool ChartLinkBinder::eventFilter(QObject* watched, QEvent* event) {
  // A plot lays itself out anew when an axis changes its fonts or labels.
  if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::FontChange)
    scheduleAlign();
  return QObject::eventFilter(watched, event);
}

}  // namespace kaldren::qt
