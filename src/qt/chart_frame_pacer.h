#pragma once
// When a plot's appended points and replots are drawn. Appended points are painted at
// most once per screen frame: as a timer's wake-up ends (FrameBatch) when a frame has
// passed since the last paint, else by a precise timer at the frame's end. A replot runs
// from the event loop, once however often it is asked for, and no paint of points goes
// before it: it draws them all.
#include <QElapsedTimer>
#include <QTimer>

namespace kaldren::qt {

class ChartPlot;

class FramePacer {
 public:
  // Paints of appended points are spaced at least this far apart (three quarters of it
  // at the end of a timer's wake-up, which comes a frame after the last already).
  static constexpr int kFrameMs = 16;

  // Paints by `plot`'s paintPending() and replots by its replot().
  explicit FramePacer(ChartPlot& plot);

  bool replotPending() const { return replotPending_; }
  // Appended points wait for the next frame.
  void schedulePaint();
  void requestReplot();
  // The plot replots now: nothing waits any longer.
  void beginReplot();
  // The plot paints the waiting points now; false when a replot is due, which draws them.
  bool beginPaint();

 private:
  void startPaintTimer();

  ChartPlot& plot_;
  QTimer paintTimer_;
  QTimer replotTimer_;
  QElapsedTimer sinceFrame_;
  bool replotPending_ = false;
};

}  // namespace kaldren::qt
