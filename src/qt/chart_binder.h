#pragma once
// A model chart as a QwtPlot. The plot follows the model's axes, series, legend, 3D view,
// zoom and pan permissions, bounds and visibility, and reports the user's zoom gestures
// and legend clicks back to it. An axis' labels are its label texts where it has them;
// the right axis, when shown, stands over the left one's range. Appended points are painted
// directly onto the canvas (AppendPainter), at most once per screen frame (FramePacer); the whole
// canvas is replotted only when a curve is cleared or restyled or the view changes.
//
// Model controls placed inside a chart (captions of the portraits' axes) are made by the
// caller as children of the returned widget. Widgets created later than the plot's own
// children lie above them; when the plot replaces a child of its own (the legend, shown
// or hidden by the model) it raises the caller's widgets again, so they stay visible.
// The model chart must outlive the widget's use of it.
#include <qwt_plot.h>

#include <memory>
#include <string>
#include <vector>

#include "model/chart.h"
#include "qt/chart_frame_pacer.h"

class QwtPlotPanner;

namespace kaldren::qt {

class AppendPainter;
class AxisLineItem;
class ChartCursors;
class ChartCurve;
class ChartGrid;
class ChartZoomer;
class DepthFrame;

// Creates the plot mirroring `chart` as a child of `parent` and returns it. The plot owns
// its curves, zoomer, panner and direct painter.
QWidget* bindChart(model::Chart& chart, QWidget* parent);

class ChartPlot : public QwtPlot {
  Q_OBJECT
 public:
  ChartPlot(model::Chart& chart, QWidget* parent);
  ~ChartPlot() override;

  model::Chart& chart() const { return chart_; }
  size_t curveCount() const { return curves_.size(); }
  ChartCurve* curve(size_t i) const { return curves_.at(i).curve; }
  ChartZoomer* zoomer() const { return zoomer_; }
  QwtPlotPanner* panner() const { return panner_; }
  // The measuring cursors, for a chart that has them.
  ChartCursors* cursors() const { return cursors_; }
  // The axis drawn across the plot in place of the bottom (xBottom) or left (yLeft) one.
  AxisLineItem* axisLine(int axisId) const;
  ChartGrid* grid(int axisId) const;
  DepthFrame* depthFrame() const { return frame_; }
  // Depth of the 3D view in pixels; 0 when flat.
  int depth() const { return depth_; }

  // The colours the plot is drawn in: the model chart's look, or for a picture the look
  // asked of it (chart_output), set back afterwards. Nothing is replotted here.
  bool shownDark() const { return dark_; }
  void showDark(bool dark);

  // Whole-canvas replots so far, and frames whose appended points were painted directly.
  int replotCount() const { return replots_; }
  int directPaintCount() const { return directPaints_; }
  // Appended points wait for the next frame.
  bool pointsPending() const;
  bool replotPending() const { return pacer_.replotPending(); }
  // Paints the waiting points now rather than at the next frame.
  void paintPending();

  void replot() override;
  QwtScaleMap canvasMap(int axisId) const override;
  // Works out the curves' pixels side by side, one thread a curve, then draws the items.
  void drawItems(QPainter* painter, const QRectF& canvasRect,
                 const QwtScaleMap maps[axisCnt]) const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Bound {
    model::LineSeries* series;
    ChartCurve* curve;
    bool pending = false;
  };
  struct Look {
    model::Axis left, bottom, right;
    bool legendVisible = false, legendTop = false, view3D = false, titleVisible = false;
    bool allowZoom = false, allowPan = false;
    std::string caption;
  };

  void bindSeries(model::LineSeries& series);
  void followChart();
  void followGeometry();
  void applySeries(const Bound& b);
  void applyAxis(int axisId, const model::Axis& axis, AxisLineItem& line, ChartGrid& grid);
  void applyGridPen(ChartGrid& grid, const model::Axis& axis);
  void applyScaleDraw(int axisId, const model::Axis& axis);
  void followRightScale();
  void applyScales();
  void applyLegend();
  void applyDepth();
  void publishAll();
  // Lets prepared curves drawn one right after another fill their pixels together.
  void groupFills(QPainter* painter, const QRectF& canvasRect, const QwtScaleMap maps[axisCnt],
                  const std::vector<ChartCurve*>& prepared) const;
  bool outsideAutoScale(const ChartCurve& curve) const;
  void raiseForeignChildren();
  static Look lookOf(const model::Chart& chart);
  static bool sameRange(const model::Axis& a, const model::Axis& b);
  static bool sameLook(const Look& a, const Look& b);

  model::Chart& chart_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::vector<Bound> curves_;
  ChartGrid* gridX_;
  ChartGrid* gridY_;
  AxisLineItem* bottomLine_;
  AxisLineItem* leftLine_;
  DepthFrame* frame_;
  ChartZoomer* zoomer_ = nullptr;
  QwtPlotPanner* panner_ = nullptr;
  ChartCursors* cursors_ = nullptr;
  std::unique_ptr<AppendPainter> appendPainter_;
  FramePacer pacer_{*this};
  Look look_;
  bool lookValid_ = false;
  int replots_ = 0;
  int directPaints_ = 0;
  int depth_ = 0;
  bool dark_ = false;
};

}  // namespace kaldren::qt
