#pragma once
// Plot items of a chart besides its curves: an axis drawn across the plot (the centre
// line of the schedule chart, the crossing axes of the portraits), the grid, and the
// walls of the 3D view.
#include <qwt_plot_grid.h>
#include <qwt_plot_item.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_engine.h>

#include <QRectF>
#include <functional>
#include <string>
#include <utility>

#include "model/chart.h"
#include "model/chart_palette.h"

namespace kaldren::qt {

// The rectangle the maps paint into: the front plane of the plot.
QRectF frontPlane(const QwtScaleMap& xMap, const QwtScaleMap& yMap);

// A scale whose labels are the model axis' texts at their values (a time, a value the
// chart's scale stands for); without a text function, the plain numbers Qwt writes.
class AxisScaleDraw : public QwtScaleDraw {
 public:
  explicit AxisScaleDraw(std::function<std::string(double, double)> text = {})
      : text_(std::move(text)) {}
  QwtText label(double value) const override;
  // A horizontal scale's labels are moved in, where they would reach past `from` or
  // `to` (pixels along the scale), so they are never cut at the plot's edges.
  void keepLabelsWithin(double from, double to) {
    from_ = from;
    to_ = to;
    kept_ = true;
  }

 protected:
  void drawLabel(QPainter* painter, double value) const override;

 private:
  std::function<std::string(double, double)> text_;
  double from_ = 0, to_ = 0;
  bool kept_ = false;
};

// The ticks of an axis whose labels read value = offset + scale * y: where those values
// are round, as Qwt would put them on an axis of the values; a scale of 0 divides y
// itself, as Qwt's linear engine does.
class ValueScaleEngine : public QwtLinearScaleEngine {
 public:
  explicit ValueScaleEngine(double offset = 0, double scale = 0) : offset_(offset), scale_(scale) {}
  bool reads(double offset, double scale) const { return offset == offset_ && scale == scale_; }
  QwtScaleDiv divideScale(double x1, double x2, int maxMajorSteps, int maxMinorSteps,
                          double stepSize = 0.0) const override;

 private:
  double offset_, scale_;
};

// An axis whose line runs across the plot at a percentage of the plot's extent, from its
// low end (the bottom for a horizontal axis, the left for a vertical one).
class AxisLineItem : public QwtPlotItem {
 public:
  // xBottom: a horizontal line carrying the x scale; yLeft: a vertical one.
  explicit AxisLineItem(int axisId);

  void setAxis(const model::Axis& axis);
  double percent() const { return percent_; }
  // The pixel row (horizontal) or column (vertical) the line is drawn on.
  double linePosition(const QwtScaleMap& xMap, const QwtScaleMap& yMap) const;
  // The line's width; 0, as on screen: one device pixel at any scale.
  int penWidth() const { return penWidth_; }
  void setPenWidth(int px) { penWidth_ = px; }
  // The colours it is drawn in (light unless set).
  void setPalette(const model::ChartPalette& p) { palette_ = &p; }

  static constexpr int kRtti = QwtPlotItem::Rtti_PlotUserItem + 1;
  int rtti() const override { return kRtti; }
  void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
            const QRectF& canvasRect) const override;

 private:
  int axisId_;
  double percent_ = 50;
  bool ticks_ = false;
  bool labels_ = false;
  bool italic_ = false;
  std::function<std::string(double, double)> labelText_;
  int penWidth_ = 0;
  const model::ChartPalette* palette_ = &model::chartPalette(false);
};

// The grid; in the 3D view it lies on the back wall.
class ChartGrid : public QwtPlotGrid {
 public:
  void setDepth(int px) { depth_ = px; }
  void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
            const QRectF& canvasRect) const override;

 private:
  int depth_ = 0;
};

// The box of the 3D view: a back wall set up and to the right of the front plane by the
// depth, joined to it by a floor and a left wall. Drawn only while the depth is non-zero.
class DepthFrame : public QwtPlotItem {
 public:
  DepthFrame();
  void setDepth(int px) { depth_ = px; }
  int depth() const { return depth_; }
  void setPalette(const model::ChartPalette& p) { palette_ = &p; }
  int rtti() const override { return QwtPlotItem::Rtti_PlotUserItem + 2; }
  void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
            const QRectF& canvasRect) const override;

 private:
  int depth_ = 0;
  const model::ChartPalette* palette_ = &model::chartPalette(false);
};

}  // namespace kaldren::qt
