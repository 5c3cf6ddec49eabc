#pragma once
// Paints the points appended to a plot's curves straight onto its canvas, without a
// replot: each new piece of a curve goes into the canvas' backing store, clipped to the
// rectangle it can reach, and that rectangle reaches the screen with the rest of the
// frame (the labels of a run): patched into the window when it can be, else by the
// window's next update.
// The curves' own pixel-exact drawing makes the pieces add up to the whole curve.
// A curve's trail is painted again where it changed: where its head and tail moved and
// where its bands shifted along.
#include <QRect>
#include <QRegion>
#include <vector>

class QwtPlot;
class QwtScaleMap;

namespace kaldren::qt {

class ChartCurve;

class AppendPainter {
 public:
  explicit AppendPainter(QwtPlot& plot) : plot_(plot) {}

  // Whether pieces can be painted now: the canvas is shown and its backing store is
  // current. When not, a full paint is due anyway and would swallow the piece.
  bool ready() const;
  // Paints points [from, to] of `curve` (a 3D view's shadow `depth` up and right).
  void paint(const ChartCurve& curve, int from, int to, int depth);
  // Paints the canvas afresh within `area`: its background, then every item as a
  // replot draws them. A trail moves on by taking its oldest points away, which no piece
  // painted over the old picture can do; its own bounds are all that needs drawing again.
  void repaint(const QRect& area);
  // The canvas areas a trail's move from `before` points to `after` changes (a 3D view's
  // shadow `depth` up and right): each to be painted afresh with repaint().
  std::vector<QRect> trailChanges(const ChartCurve& curve, int before, int after, int depth) const;
  // Puts what was painted since the last call on the screen.
  void show();

  // The canvas pixels that points [from, to] of `curve` can reach.
  QRect reach(const ChartCurve& curve, int from, int to, int depth) const;

 private:
  QRect reach(const ChartCurve& curve, const QwtScaleMap& xMap, const QwtScaleMap& yMap, int from,
              int to, int depth) const;

  QwtPlot& plot_;
  QRegion painted_;
};

}  // namespace kaldren::qt
