#include "qt/chart_frame_pacer.h"

#include <QPointer>

#include "qt/chart_binder.h"
#include "qt/frame_batch.h"

namespace kaldren::qt {

FramePacer::FramePacer(ChartPlot& plot) : plot_(plot) {
  paintTimer_.setSingleShot(true);
  paintTimer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&paintTimer_, &QTimer::timeout, &plot_, &ChartPlot::paintPending);
  replotTimer_.setSingleShot(true);
  QObject::connect(&replotTimer_, &QTimer::timeout, &plot_, &ChartPlot::replot);
}

void FramePacer::requestReplot() {
  replotPending_ = true;
  paintTimer_.stop();
  if (!replotTimer_.isActive()) replotTimer_.start(0);
}

void FramePacer::beginReplot() {
  replotPending_ = false;
  replotTimer_.stop();
  paintTimer_.stop();
}

void FramePacer::schedulePaint() {
  if (!FrameBatch::open()) {
    startPaintTimer();
    return;
  }
  // A timer's wake-up appends a frame's worth of points and comes a frame after the
  // last: they are painted as it ends, rather than by a wake-up of their own just after.
  FrameBatch::refresh(&plot_, [this, guard = QPointer<ChartPlot>(&plot_)] {
    if (!guard || replotPending_ || !plot_.pointsPending()) return;
    const qint64 since = sinceFrame_.isValid() ? sinceFrame_.elapsed() : kFrameMs;
    if (since >= kFrameMs - kFrameMs / 4)
      plot_.paintPending();
    else
      startPaintTimer();
  });
}

void FramePacer::startPaintTimer() {
  if (paintTimer_.isActive()) return;
  const qint64 since = sinceFrame_.isValid() ? sinceFrame_.elapsed() : kFrameMs;
  paintTimer_.start(since >= kFrameMs ? 0 : static_cast<int>(kFrameMs - since));
}

bool FramePacer::beginPaint() {
  paintTimer_.stop();
  if (replotPending_) return false;
  sinceFrame_.start();
  return true;
}

}  // namespace kaldren::qt
