#pragma once
// Line charts of the model: axes with fixed or automatic ranges, line series that keep
// their points and say which were appended (so a binding can draw just those), legend,
// 3D view, and zoom events.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/color.h"
#include "model/control.h"
#include "model/signal.h"

namespace kaldren::model {

class Chart;
class CursorPair;

struct Axis {
  double min = 0, max = 1;
  bool automatic = false;
  bool visible = true;
  bool labels = true;
  bool ticks = true;
  bool italicLabels = false;
  bool grid = true;
  bool gridDashed = false;
  Color gridColor = colors::Gray;
  // Where the axis line is drawn across the plot, in percent of the plot's extent from
  // its low end; negative: at the plot's edge, as usual.
  double positionPercent = -1;
  // The text of the label at a value of the axis (a time, a value the chart's scale
  // stands for), given the width of the range the axis shows now (it narrows as the
  // chart is zoomed); unset: the value itself, as a number.
  std::function<std::string(double value, double shown)> labelText;
  // When the labels read value = labelOffset + labelScale * y of the axis (a curve drawn
  // scaled), the ticks stand where those values are round; a scale of 0: at round y.
  double labelOffset = 0, labelScale = 0;
  // Written along the axis (a unit); empty for none.
  std::string title;
  // The axis counts seconds: its ticks fall on whole steps of a clock (1, 2, 5, 10, 15,
  // 30 s; 1, 2, 5, 10, 15, 30 min; 1, 2, 3, 6, 12 h; days), counted from `timeOrigin`
  // (the value at which a clock reads a whole day); below a second, on decimal steps.
  bool timeSteps = false;
  double timeOrigin = 0;
};

// Points shared with a table and never copied: point i has y = yOffset + yScale * ys[first + i]
// and x = xs[first + i] when xs is set, else x0 + dx * i. The x ascend (times ascending, or
// dx > 0); a NaN y is a gap in the line.
struct SampledPoints {
  std::shared_ptr<const std::vector<double>> ys{}, xs{};
  size_t first = 0, count = 0;
  double x0 = 0, dx = 1, yScale = 1, yOffset = 0;
};

class LineSeries {
 public:
  LineSeries(Chart* chart, std::string name, Color color);
  LineSeries(const LineSeries&) = delete;
  LineSeries& operator=(const LineSeries&) = delete;

  const std::string& name() const { return name_; }
  Chart* chart() const { return chart_; }

  const std::string& title() const { return title_; }
  void setTitle(const std::string& t);
  Color color() const { return color_; }
  void setColor(Color c);
  int penWidth() const { return penWidth_; }
  void setPenWidth(int w);
  bool visible() const { return visible_; }
  void setVisible(bool on);
  // When false (the default) points are kept in ascending x; when true in the order
  // they are added, so a trajectory is joined in time order.
  bool insertionOrder() const { return insertionOrder_; }
  void setInsertionOrder(bool on) { insertionOrder_ = on; }
  // When above 0, only the last `trail` points are drawn, the older ones paler; 0 (the
  // default) draws every point. The points themselves are all kept.
  int trail() const { return trail_; }
  void setTrail(int points);

  // The number of points, in either mode.
  size_t count() const { return sampled_ ? sampledPoints_.count : xs_.size(); }
  // The points kept by the series itself; empty in sampled mode.
  const std::vector<double>& xs() const { return xs_; }
  const std::vector<double>& ys() const { return ys_; }
  // Point i's x and y, in either mode.
  double pointX(size_t i) const {
    if (!sampled_) return xs_[i];
    const SampledPoints& p = sampledPoints_;
    return p.xs ? (*p.xs)[p.first + i] : p.x0 + p.dx * static_cast<double>(i);
  }
  double pointY(size_t i) const {
    if (!sampled_) return ys_[i];
    const SampledPoints& p = sampledPoints_;
    return p.yOffset + p.yScale * (*p.ys)[p.first + i];
  }
  // The first point whose x is not below `x` (count() when none is), by binary search;
  // the points must ascend in x (not kept in insertion order).
  size_t lowerBound(double x) const;

  // Sampled mode: the points are read from arrays shared with a table (see
  // SampledPoints), so a curve of tens of millions of points costs no copy. setSampled
  // replaces every point (a reset); a count beyond the arrays is cut to what they hold.
  // setSampledCount grows the count (an append from the old count; a smaller count is a
  // reset). clear() leaves sampled mode; adding a point first takes the points over.
  void setSampled(SampledPoints p);
  void setSampledCount(size_t n);
  bool sampled() const { return sampled_; }
  const SampledPoints& sampledPoints() const { return sampledPoints_; }
  void reserve(size_t n);
  void addXY(double x, double y);
  // Adds a point whose x is the series' current point count.
  void add(double y);
  void clear();
  // Counts the times points were replaced or removed (what `reset` announces, batched or
  // not): while it stays the same, the points held keep their values and only grow.
  unsigned long long replacements() const { return replacements_; }

  // Between beginBatch and endBatch the appends are announced once, at the end, so a
  // curve of 65535 points drawn at once costs the binding one notification.
  void beginBatch();
  void endBatch();
  class Batch {
   public:
    explicit Batch(LineSeries& s) : s_(s) { s_.beginBatch(); }
    ~Batch() { s_.endBatch(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    LineSeries& s_;
  };

  // Points from `first` on were appended.
  Signal<size_t> appended;
  // The points were replaced or removed (clear, or an insertion inside the curve).
  Signal<> reset;
  // Title, colour, pen width or visibility changed.
  Signal<> changed;

 private:
  Chart* chart_;
  std::string name_;
  std::string title_ = " ";
  Color color_;
  int penWidth_ = 1;
  bool visible_ = true;
  bool insertionOrder_ = false;
  int trail_ = 0;
  std::vector<double> xs_, ys_;
  bool sampled_ = false;
  SampledPoints sampledPoints_;
  unsigned long long replacements_ = 0;
  int batch_ = 0;
  size_t batchFirst_ = 0;
  bool batchReset_ = false;

  void replaced();
  size_t sampledRoom(const SampledPoints& p) const;
  void takeOverSampled();
};

class Chart : public Control {
 public:
  Chart(Control* parent, std::string name);
  ~Chart() override;

  Axis& leftAxis() { return left_; }
  Axis& bottomAxis() { return bottom_; }
  const Axis& leftAxis() const { return left_; }
  const Axis& bottomAxis() const { return bottom_; }
  // A second value axis on the right, over the left axis' range; hidden unless shown.
  Axis& rightAxis() { return right_; }
  const Axis& rightAxis() const { return right_; }
  // Call after changing an axis so the binding follows.
  void axesChanged() { notify(); }
  void setLeftAxis(const Axis& a);
  void setBottomAxis(const Axis& a);
  void setBottomAxisVisible(bool on);
  void setBottomRange(double min, double max);

  LineSeries& addSeries(std::string name, Color color);
  const std::vector<std::unique_ptr<LineSeries>>& series() const { return series_; }
  LineSeries& seriesAt(size_t i) { return *series_.at(i); }

  bool legendVisible() const { return legendVisible_; }
  void setLegendVisible(bool on);
  // Legend above the plot, one line per series, titles only (the portraits' legends).
  bool legendTopTitlesOnly() const { return legendTop_; }
  void setLegendTopTitlesOnly(bool on);
  bool view3D() const { return view3D_; }
  void setView3D(bool on);
  bool titleVisible() const { return titleVisible_; }
  void setTitleVisible(bool on);
  bool allowZoom() const { return allowZoom_; }
  void setAllowZoom(bool on);
  bool allowPan() const { return allowPan_; }
  void setAllowPan(bool on);
  // Drawn in the dark look (chart_palette.h); the series keep their colours.
  bool dark() const { return dark_; }
  void setDark(bool on);

  // The number of steps a zoom or its undoing glides in (see zoom_animation.h); 0 or 1
  // jumps at once.
  int zoomSteps() const { return zoomSteps_; }
  void setZoomSteps(int steps);
  // The mouse wheel zooms about the pointer; on a chart over time it changes the time
  // axis only.
  bool wheelZoomHorizontal() const { return wheelHorizontal_; }
  void setWheelZoomHorizontal(bool on);

  bool zoomed() const { return zoomed_; }
  // Back to the unzoomed axes; raises the undo-zoom event.
  void undoZoom();
  std::function<void()> onZoom;
  std::function<void()> onUndoZoom;
  // The binding reports the user's zoom and undo-zoom gestures (it has already
  // changed its view); the handlers run through the dispatcher.
  void userZoomed();
  void userUndoZoom();
  // Asks the binding to restore the unzoomed view.
  Signal<> undoZoomRequested;

  // The binding reports a click on the legend entry of series `index` (of series());
  // it runs through the dispatcher.
  void userPickLegend(size_t index);
  std::function<void(size_t)> onLegendPick;

  // The measuring cursors that run through this chart, or none (see cursor_pair.h).
  CursorPair* cursors() const { return cursors_; }
  // The binding reports the user's cursor gestures at an x of the chart: a click, a
  // cursor dragged, Escape. They run through the dispatcher.
  void userPlaceCursor(double x);
  void userMoveCursor(int k, double x);
  void userRemoveCursors();

 private:
  friend class CursorPair;

  Axis left_, bottom_;
  Axis right_ = hiddenAxis();
  static Axis hiddenAxis() {
    Axis a;
    a.visible = false;
    a.grid = false;
    return a;
  }
  std::vector<std::unique_ptr<LineSeries>> series_;
  bool legendVisible_ = false;
  bool legendTop_ = false;
  bool view3D_ = false;
  bool titleVisible_ = false;
  bool allowZoom_ = false;
  bool allowPan_ = false;
  bool dark_ = false;
  bool zoomed_ = false;
  int zoomSteps_ = 0;
  bool wheelHorizontal_ = false;
  CursorPair* cursors_ = nullptr;
};

}  // namespace kaldren::model
