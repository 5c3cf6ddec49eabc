#pragma once
// Rectangle zoom as the charts know it: drag a rectangle to the right to zoom into it;
// drag one to the left, click the right button (where no pop-up menu takes it) or press
// Escape to go back to the unzoomed axes, also after panning. Only the user's gestures
// are signalled; restoreBase() is the program's own way back and stays quiet.
//
// With animation steps set, a zoom and the user's way back glide to their view in that
// many steps over model::kZoomAnimationMs, one due step per screen frame, and end exactly
// on the zoom rectangle; the program's restoreBase() jumps at once.
#include <qwt_plot_zoomer.h>

#include <QElapsedTimer>
#include <QTimer>

namespace kaldren::qt {

class ChartZoomer : public QwtPlotZoomer {
  Q_OBJECT
 public:
  explicit ChartZoomer(QWidget* canvas);

  // Back to the base scales, at once unless `glide`; returns whether the view was off
  // them.
  bool restoreBase(bool glide = false);
  // The view differs from the zoom base (zoomed in or panned).
  bool offBase() const;

  // Zooms change the horizontal axis only: a dragged rectangle keeps the base's
  // vertical range.
  void setHorizontalOnly(bool on) { horizontalOnly_ = on; }
  // The wheel zooms about the pointer, by kWheelFactor a notch (in with the wheel turned
  // away from the user), as a dragged rectangle of that view would: the same signal, the
  // same glide and the same ways back. With this set it keeps the base's vertical range.
  // Zoomed out as far as the base, the view is the base again and the zoom is undone.
  void setWheelHorizontal(bool on) { wheelHorizontal_ = on; }
  static constexpr double kWheelFactor = 0.8;
  // Shows [min, max] of the horizontal axis over the base's vertical range as the one
  // zoom over the base, without signalling it (another chart's zoom, followed); glides
  // when `glide` and steps are set.
  void showHorizontal(double min, double max, bool glide);

  using QwtPlotZoomer::zoom;
  void zoom(const QRectF& rect) override;
  // How far in a zoom may go: across, to a billionth of the base, so that a curve of
  // millions of samples shows single ones (Qwt stops at a hundred-thousandth); up and
  // down, Qwt's own limit.
  QSizeF minZoomSize() const override;

  // Steps of the glide; 0 or 1 jumps.
  void setAnimationSteps(int steps) { steps_ = steps; }
  int animationSteps() const { return steps_; }
  bool animating() const { return animating_; }
  // The step shown last in the running glide.
  int shownStep() const { return shown_; }
  // Ends a running glide on its target now.
  void finishAnimation();
  // Drops a running glide where it is (the axes are about to be set anew).
  void stopAnimation();
  // Ends the rectangle being dragged without zooming (the press was a click that
  // another tool of the canvas takes).
  void dropSelection() { reset(); }

 signals:
  void zoomedByUser();
  void undoneByUser();

 protected:
  void widgetMouseReleaseEvent(QMouseEvent* event) override;
  bool end(bool ok = true) override;
  void rescale() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void undoByUser();
  void reportZoom();
  void advance();
  void showRect(const QRectF& r);
  void wheelZoom(QWheelEvent* event);

  bool quiet_ = false;
  bool horizontalOnly_ = false;
  bool wheelHorizontal_ = false;
  bool immediate_ = false;
  int steps_ = 0;
  bool animating_ = false;
  QRectF from_, to_;
  int shown_ = 0;
  QElapsedTimer clock_;
  QTimer frameTimer_;
};

}  // namespace kaldren::qt
