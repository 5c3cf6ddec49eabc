#include "qt/chart_binder.h"

#include <qwt_legend.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_panner.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>
#include <qwt_text_label.h>

#include <QPaintEngine>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

#include "base/on_threads.h"
#include "model/chart_palette.h"
#include "model/cursor_pair.h"
#include "qt/chart_append_painter.h"
#include "qt/chart_cursors.h"
#include "qt/chart_curve.h"
#include "qt/chart_items.h"
#include "qt/chart_legend.h"
#include "qt/chart_text_engine.h"
#include "qt/chart_time_scale.h"
#include "qt/chart_zoomer.h"
#include "qt/qt_color.h"

namespace kaldren::qt {

namespace {

// A series without a curve keeps the title " "; the legend leaves such series out.
bool blankTitle(const std::string& title) {
  // An empty title counts as blank too, since the search finds nothing in it either.
  return title.find_first_not_of(' ') == std::string::npos;
}

auto axisFields(const model::Axis& a) {
  return std::tie(a.min, a.max, a.automatic, a.visible, a.labels, a.ticks, a.italicLabels, a.grid,
                  a.gridDashed, a.gridColor, a.positionPercent, a.title, a.timeSteps, a.timeOrigin,
                  a.labelOffset, a.labelScale);
}

// Label texts are functions, which never compare: an axis with one is drawn afresh at
// every change of the chart.
bool sameAxis(const model::Axis& a, const model::Axis& b) {
  return !a.labelText && !b.labelText && axisFields(a) == axisFields(b);
}

// Model notifications reach the plot only while it exists (`alive` is cleared first
// thing in its destructor); the model never has to know about the plot.
template <class... Args, class Fn>
void whileAlive(model::Signal<Args...>& signal, const std::shared_ptr<bool>& alive, Fn fn) {
  // Each connection holds its own share of the flag, so the flag can still be read after the plot
  // is gone and the signal fires again.
  signal.connect([alive, fn](Args... args) {
    if (*alive) fn(args...);
  });
}

}  // namespace

QWidget* bindChart(model::Chart& chart, QWidget* parent) { return new ChartPlot(chart, parent); }

ChartPlot::ChartPlot(model::Chart& chart, QWidget* parent)
    : QwtPlot((measureChartTextsOnce(), parent)), chart_(chart) {
  setObjectName(QString::fromStdString(chart.name()));
  setAutoReplot(false);
  setAutoFillBackground(true);
  if (auto* c = qobject_cast<QwtPlotCanvas*>(canvas())) {
    c->setFrameShape(QFrame::Box);
    c->setFrameShadow(QFrame::Plain);
    c->setLineWidth(1);
  }
  setPlotLayout(new ChartPlotLayout);
  // The curves run from wall to wall, as the scales do.
  plotLayout()->setAlignCanvasToScales(true);
  plotLayout()->setCanvasMargin(0);
  enableAxis(QwtPlot::yRight, false);
  enableAxis(QwtPlot::xTop, false);

  frame_ = new DepthFrame;
  frame_->attach(this);
  gridY_ = new ChartGrid;
  gridY_->enableX(false);
  gridY_->attach(this);
  gridX_ = new ChartGrid;
  gridX_->enableY(false);
  gridX_->attach(this);
  bottomLine_ = new AxisLineItem(QwtPlot::xBottom);
  bottomLine_->attach(this);
  leftLine_ = new AxisLineItem(QwtPlot::yLeft);
  leftLine_->attach(this);

  zoomer_ = new ChartZoomer(canvas());
  panner_ = new QwtPlotPanner(canvas());
  panner_->setMouseButton(Qt::MiddleButton);
  appendPainter_ = std::make_unique<AppendPainter>(*this);
  showDark(false);

  connect(zoomer_, &ChartZoomer::zoomedByUser, this, [this] { chart_.userZoomed(); });
  connect(zoomer_, &ChartZoomer::undoneByUser, this, [this] { chart_.userUndoZoom(); });
  // The right axis stands over the left one's range, zoomed and panned with it.
  connect(axisWidget(QwtPlot::yLeft), &QwtScaleWidget::scaleDivChanged, this,
          [this] { followRightScale(); });

  for (const auto& s : chart_.series()) bindSeries(*s);
  followChart();
  followGeometry();
  whileAlive(chart_.changed, alive_, [this] { followChart(); });
  whileAlive(chart_.moved, alive_, [this] { followGeometry(); });
  whileAlive(chart_.undoZoomRequested, alive_, [this] { zoomer_->restoreBase(); });
  // After the zoomer and the panner, so the cursors see the mouse before them.
  if (model::CursorPair* pair = chart_.cursors()) cursors_ = new ChartCursors(*this, *pair);
}

ChartPlot::~ChartPlot() {
  *alive_ = false;
  // The cursors read the plot and its canvas as they go: before the plot is taken apart.
  delete cursors_;
}

AxisLineItem* ChartPlot::axisLine(int axisId) const {
  return axisId == QwtPlot::xBottom ? bottomLine_ : axisId == QwtPlot::yLeft ? leftLine_ : nullptr;
}

ChartGrid* ChartPlot::grid(int axisId) const {
  return axisId == QwtPlot::xBottom ? gridX_ : axisId == QwtPlot::yLeft ? gridY_ : nullptr;
}

void ChartPlot::bindSeries(model::LineSeries& series) {
  auto* curve = new ChartCurve(series);
  curve->setZ(20);
  curve->setDepth(depth_);
  curve->setTitleOnlyLegend(lookValid_ && look_.legendTop);
  curve->attach(this);
  const size_t index = curves_.size();
  curves_.push_back({&series, curve});
  applySeries(curves_.back());
  curve->points().publish(series.count());

  whileAlive(series.appended, alive_, [this, index](size_t) {
    curves_[index].pending = true;
    if (!pacer_.replotPending()) pacer_.schedulePaint();
  });
  whileAlive(series.reset, alive_, [this, index] {
    // Never show the curve more points than the series still holds.
    Bound& b = curves_[index];
    b.curve->points().publish(std::min(b.curve->points().size(), b.series->count()));
    pacer_.requestReplot();
  });
  whileAlive(series.changed, alive_, [this, index] {
    applySeries(curves_[index]);
    pacer_.requestReplot();
  });
}

void ChartPlot::showDark(bool dark) {
  dark_ = dark;
  const model::ChartPalette& p = model::chartPalette(dark);
  // Every colour of the plot is set, in the light look too: the desktop's palette (a dark
  // one, say) never reaches the chart's texts.
  QPalette pal = palette();
  for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
    pal.setColor(role, toQColor(p.canvas));
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    pal.setColor(role, toQColor(p.text));
  pal.setColor(QPalette::Dark, toQColor(p.frame));
  setPalette(pal);
  setCanvasBackground(toQColor(p.canvas));
  zoomer_->setRubberBandPen(QPen(toQColor(p.text), 1, Qt::DotLine));
  bottomLine_->setPalette(p);
  leftLine_->setPalette(p);
  frame_->setPalette(p);
  for (const Bound& b : curves_) applySeries(b);
  if (lookValid_) {
    applyGridPen(*gridY_, look_.left);
    applyGridPen(*gridX_, look_.bottom);
  }
}

void ChartPlot::applyGridPen(ChartGrid& grid, const model::Axis& axis) {
  grid.setMajorPen(QPen(toQColor(model::gridShade(axis.gridColor, dark_)), 0,
                        axis.gridDashed ? Qt::DashLine : Qt::SolidLine));
}

void ChartPlot::applySeries(const Bound& b) {
  const model::LineSeries& s = *b.series;
  b.curve->setTitle(QString::fromStdString(s.title()));
  b.curve->setLine(toQColor(model::curveShade(s.color(), dark_)), s.penWidth());
  b.curve->setVisible(s.visible());
  const bool listed = !blankTitle(s.title());
  if (b.curve->testItemAttribute(QwtPlotItem::Legend) != listed) {
    b.curve->setItemAttribute(QwtPlotItem::Legend, listed);
    updateLegend(b.curve);  // Qwt refreshes the legend only for listed items
    // The plot shows or hides an empty legend, and gives it room, only when it lays
    // itself out.
    updateLayout();
  }
}

ChartPlot::Look ChartPlot::lookOf(const model::Chart& chart) {
  Look l;
  l.left = chart.leftAxis();
  l.bottom = chart.bottomAxis();
  l.right = chart.rightAxis();
  l.legendVisible = chart.legendVisible();
  l.legendTop = chart.legendTopTitlesOnly();
  l.view3D = chart.view3D();
  l.titleVisible = chart.titleVisible();
  l.allowZoom = chart.allowZoom();
  l.allowPan = chart.allowPan();
  l.caption = chart.caption();
  return l;
}

bool ChartPlot::sameRange(const model::Axis& a, const model::Axis& b) {
  return a.min == b.min && a.max == b.max && a.automatic == b.automatic;
}

bool ChartPlot::sameLook(const Look& a, const Look& b) {
  return sameAxis(a.left, b.left) && sameAxis(a.bottom, b.bottom) && sameAxis(a.right, b.right) &&
         std::tie(a.legendVisible, a.legendTop, a.view3D, a.titleVisible, a.allowZoom, a.allowPan,
                  a.caption) == std::tie(b.legendVisible, b.legendTop, b.view3D, b.titleVisible,
                                         b.allowZoom, b.allowPan, b.caption);
}

void ChartPlot::followChart() {
  setVisible(chart_.visible());
  setEnabled(chart_.enabled());
  const size_t known = curves_.size();
  while (curves_.size() < chart_.series().size()) bindSeries(*chart_.series()[curves_.size()]);
  zoomer_->setAnimationSteps(chart_.zoomSteps());
  zoomer_->setWheelHorizontal(chart_.wheelZoomHorizontal());

  if (chart_.dark() != dark_) {
    showDark(chart_.dark());
    pacer_.requestReplot();
  }

  const Look now = lookOf(chart_);
  if (lookValid_ && known == curves_.size() && sameLook(now, look_)) return;
  const bool first = !lookValid_;
  const bool ranges =
      first || !sameRange(now.left, look_.left) || !sameRange(now.bottom, look_.bottom);
  const bool legend = first || known != curves_.size() ||
                      now.legendVisible != look_.legendVisible || now.legendTop != look_.legendTop;
  look_ = now;
  lookValid_ = true;

  applyAxis(QwtPlot::yLeft, look_.left, *leftLine_, *gridY_);
  applyAxis(QwtPlot::xBottom, look_.bottom, *bottomLine_, *gridX_);
  enableAxis(QwtPlot::yRight, look_.right.visible);
  applyScaleDraw(QwtPlot::yRight, look_.right);
  followRightScale();
  if (ranges) applyScales();
  if (legend) applyLegend();
  applyDepth();
  setTitle(look_.titleVisible ? QString::fromStdString(look_.caption) : QString());
  zoomer_->setEnabled(look_.allowZoom);
  panner_->setEnabled(look_.allowPan);
  pacer_.requestReplot();
}

void ChartPlot::followGeometry() {
  setGeometry(chart_.left(), chart_.top(), chart_.width(), chart_.height());
}

void ChartPlot::applyAxis(int axisId, const model::Axis& axis, AxisLineItem& line,
                          ChartGrid& grid) {
  const bool atEdge = axis.positionPercent < 0;
  enableAxis(axisId, axis.visible && atEdge);
  applyScaleDraw(axisId, axis);

  line.setAxis(axis);
  line.setVisible(axis.visible && !atEdge);

  applyGridPen(grid, axis);
  const bool lines = axis.visible && axis.grid;
  if (axisId == QwtPlot::xBottom)
    grid.enableX(lines);
  else
    grid.enableY(lines);
}

void ChartPlot::applyScaleDraw(int axisId, const model::Axis& axis) {
  // A time axis ticks on a clock's steps; every other axis keeps Qwt's own engine.
  auto* timeEngine = dynamic_cast<const TimeScaleEngine*>(axisScaleEngine(axisId));
  if (axis.timeSteps && (!timeEngine || timeEngine->origin() != axis.timeOrigin))
    setAxisScaleEngine(axisId, new TimeScaleEngine(axis.timeOrigin));
  else if (!axis.timeSteps && timeEngine)
    setAxisScaleEngine(axisId, new QwtLinearScaleEngine);
  auto* draw = new AxisScaleDraw(axis.labelText);
  draw->enableComponent(QwtAbstractScaleDraw::Labels, axis.labels);
  draw->enableComponent(QwtAbstractScaleDraw::Ticks, axis.ticks);
  setAxisScaleDraw(axisId, draw);
  // A new engine only for a new reading: setting one divides the scale afresh.
  const auto* engine = dynamic_cast<const ValueScaleEngine*>(axisScaleEngine(axisId));
  if (engine ? !engine->reads(axis.labelOffset, axis.labelScale) : axis.labelScale != 0)
    setAxisScaleEngine(axisId, new ValueScaleEngine(axis.labelOffset, axis.labelScale));
  QFont font = axisFont(axisId);
  font.setItalic(axis.italicLabels);
  setAxisFont(axisId, font);
  // Only a title that changes is set: an axis never titled lays out as it always has.
  const QString title = QString::fromStdString(axis.title);
  if (axisTitle(axisId).text() != title) setAxisTitle(axisId, title);
}

void ChartPlot::followRightScale() {
  if (!axisEnabled(QwtPlot::yRight)) return;
  QwtScaleDiv div = axisScaleDiv(QwtPlot::yLeft);
  // Reading values of its own, the right axis has its ticks where they are round.
  if (look_.right.labelScale != 0)
    div = axisScaleEngine(QwtPlot::yRight)
              ->divideScale(div.lowerBound(), div.upperBound(), axisMaxMajor(QwtPlot::yRight),
                            axisMaxMinor(QwtPlot::yRight));
  if (axisScaleDiv(QwtPlot::yRight) == div) return;
  setAxisScaleDiv(QwtPlot::yRight, div);
  // Within the left axis' own update the right one follows in the same pass.
  axisWidget(QwtPlot::yRight)->setScaleDiv(div);
}

void ChartPlot::applyScales() {
  // A glide in progress would carry on over the new ranges.
  zoomer_->stopAnimation();
  const std::pair<int, const model::Axis*> axes[] = {{QwtPlot::yLeft, &look_.left},
                                                     {QwtPlot::xBottom, &look_.bottom}};
  for (const auto& [id, axis] : axes) {
    if (axis->automatic)
      setAxisAutoScale(id, true);
    else
      setAxisScale(id, axis->min, axis->max);
  }
  // New base ranges: any zoom or pan is dropped with the old ones.
  updateAxes();
  // The zoomer takes the current scales as its base, so the axes must be updated first. Passing
  // false leaves out a replot, since followChart() requests one at its end.
  zoomer_->setZoomBase(false);
}

void ChartPlot::applyLegend() {
  for (const Bound& b : curves_) b.curve->setTitleOnlyLegend(look_.legendTop);
  if (!look_.legendVisible) {
    insertLegend(nullptr);
    return;
  }
  auto* legend = new ChartLegend(!look_.legendTop);
  connect(legend, &ChartLegend::picked, this, [this](const QVariant& info) {
    const QwtPlotItem* item = infoToItem(info);
    for (size_t i = 0; i < curves_.size(); ++i)
      if (curves_[i].curve == item) chart_.userPickLegend(i);
  });
  insertLegend(legend, look_.legendTop ? QwtPlot::TopLegend : QwtPlot::RightLegend);
  raiseForeignChildren();
}

void ChartPlot::applyDepth() {
  int d = 0;
  if (look_.view3D) {
    const int side = std::min(width(), height());
    // Five percent of the shorter side, kept within 6 to 20 pixels: 600x300 gives 15, 800x600
    // gives 30 and so 20, and a side of 100 gives 5 and so 6.
    d = std::clamp(static_cast<int>(std::lround(side * 0.05)), 6, 20);
  }
  // This also spares a new layout on each step of a resize that leaves the depth as it was.
  if (d == depth_) return;
  depth_ = d;
  frame_->setDepth(d);
  gridX_->setDepth(d);
  gridY_->setDepth(d);
  for (const Bound& b : curves_) b.curve->setDepth(d);
  // The back wall takes the strip above and right of the front plane.
  for (int axis : {QwtPlot::xTop, QwtPlot::yRight}) {
    plotLayout()->setAlignCanvasToScale(axis, d == 0);
    plotLayout()->setCanvasMargin(d, axis);
  }
  updateLayout();
}

void ChartPlot::resizeEvent(QResizeEvent* event) {
  QwtPlot::resizeEvent(event);
  // The depth depends on the plot's size, so it may change here without any change in the model.
  if (look_.view3D) applyDepth();
}

QwtScaleMap ChartPlot::canvasMap(int axisId) const {
  QwtScaleMap map = QwtPlot::canvasMap(axisId);
  // Shown axes follow their scale widgets, which the layout has already set beside the
  // front plane; the others span the canvas less the back wall's strip.
  if (depth_ == 0 || axisEnabled(axisId)) return map;
  // With a depth of 10 and a canvas of 400x300 at the origin, x runs from 0 to 389 and y from 299
  // up to 10, which leaves the strip at the top and right free.
  const QRect r = canvas()->contentsRect();
  if (axisId == QwtPlot::yLeft || axisId == QwtPlot::yRight)
    map.setPaintInterval(r.bottom(), r.top() + depth_);
  else
    map.setPaintInterval(r.left(), r.right() - depth_);
  return map;
}

void ChartPlot::drawItems(QPainter* painter, const QRectF& canvasRect,
                          const QwtScaleMap maps[axisCnt]) const {
  std::vector<ChartCurve*> curves;
  const QTransform device = painter->deviceTransform();
  const QPaintEngine* engine = painter->paintEngine();
  if (device.type() <= QTransform::TxTranslate && engine && engine->type() == QPaintEngine::Raster)
    for (const Bound& b : curves_)
      if (b.curve->isVisible() && b.curve->dataSize() > 1) curves.push_back(b.curve);
  // The long arithmetic of a curve (its column reduction, its runs of pixels) reads only
  // its own series; the painting follows in the items' order, curves drawn one right
  // after another filling their pixels together.
  auto prepare = [&](ChartCurve* c) {
    c->prepare(maps[c->xAxis()], maps[c->yAxis()], canvasRect, device);
  };
  // Curves whose points, maps and pen are as at the last replot keep their pixels.
  std::vector<ChartCurve*> stale;
  for (ChartCurve* c : curves)
    if (!c->isPrepared(maps[c->xAxis()], maps[c->yAxis()], canvasRect, device)) stale.push_back(c);
  const size_t parts = std::min(stale.size(), usableCores());
  onThreads(parts, [&](size_t t) {
    for (size_t i = t; i < stale.size(); i += parts) prepare(stale[i]);
  });
  groupFills(painter, canvasRect, maps, curves);
  QwtPlot::drawItems(painter, canvasRect, maps);
  for (ChartCurve* c : curves) c->endDrawing();
}

void ChartPlot::groupFills(QPainter* painter, const QRectF& canvasRect,
                           const QwtScaleMap maps[axisCnt],
                           const std::vector<ChartCurve*>& prepared) const {
  if (prepared.size() < 2) return;
  // Runs of prepared curves with no other item drawn between them, as drawItems draws
  // each item: with the antialiasing it asks for.
  std::vector<ChartCurve*> run;
  std::vector<PreparedFill> fills;
  auto close = [&] {
    if (run.size() > 1) {
      run.front()->fillTogether(fills);
      for (size_t k = 1; k < run.size(); ++k) run[k]->filledWithOthers();
    }
    run.clear();
    fills.clear();
  };
  for (QwtPlotItem* item : itemList()) {
    if (!item->isVisible()) continue;
    auto* curve = dynamic_cast<ChartCurve*>(item);
    PreparedFill f;
    bool joins = curve && !curve->testRenderHint(QwtPlotItem::RenderAntialiased) &&
                 std::find(prepared.begin(), prepared.end(), curve) != prepared.end();
    if (joins) {
      painter->save();
      painter->setRenderHint(QPainter::Antialiasing, false);
      joins =
          curve->preparedFill(painter, maps[curve->xAxis()], maps[curve->yAxis()], canvasRect, f);
      painter->restore();
    }
    if (!joins) {
      close();
      continue;
    }
    run.push_back(curve);
    fills.push_back(f);
  }
  close();
}

void ChartPlot::replot() {
  ++replots_;
  pacer_.beginReplot();
  publishAll();
  QwtPlot::replot();
}

void ChartPlot::publishAll() {
  for (Bound& b : curves_) {
    b.pending = false;
    // Curves without the pending mark are published too, since a reset can leave one showing fewer
    // points than its series holds without marking it.
    b.curve->points().publish(b.series->count());
  }
}

bool ChartPlot::pointsPending() const {
  return std::any_of(curves_.begin(), curves_.end(), [](const Bound& b) { return b.pending; });
}

bool ChartPlot::outsideAutoScale(const ChartCurve& curve) const {
  if (!look_.left.automatic && !look_.bottom.automatic) return false;
  // The rectangle is in the curve's own units, where top() is the smallest y and bottom() the
  // largest; hence top() is held against the lower bound. An axis with a fixed range is not
  // tested, as its scale does not grow with the points.
  const QRectF r = curve.points().boundingRect();
  const QwtScaleDiv& x = axisScaleDiv(QwtPlot::xBottom);
  const QwtScaleDiv& y = axisScaleDiv(QwtPlot::yLeft);
  return (look_.bottom.automatic && (r.left() < x.lowerBound() || r.right() > x.upperBound())) ||
         (look_.left.automatic && (r.top() < y.lowerBound() || r.bottom() > y.upperBound()));
}

void ChartPlot::paintPending() {
  if (!pacer_.beginPaint()) return;  // the replot draws everything
  const bool direct = appendPainter_->ready();
  bool published = false, painted = false;
  // Where trails changed: painted afresh once all pieces are in.
  std::vector<QRect> trails;
  for (Bound& b : curves_) {
    if (!b.pending) continue;
    b.pending = false;
    SeriesData& points = b.curve->points();
    const size_t before = points.size();
    points.publish(b.series->count());
    const size_t after = points.size();
    if (after <= before) continue;
    published = true;
    if (!direct || !b.curve->isVisible()) continue;
    if (outsideAutoScale(*b.curve)) {
      pacer_.requestReplot();
      return;
    }
    const int to = static_cast<int>(after) - 1;
    if (b.curve->trailing()) {
      const auto changed = appendPainter_->trailChanges(*b.curve, static_cast<int>(before),
                                                        static_cast<int>(after), depth_);
      trails.insert(trails.end(), changed.begin(), changed.end());
      continue;
    }
    const int from = before > 0 ? static_cast<int>(before) - 1 : 0;
    appendPainter_->paint(*b.curve, from, to, depth_);
    painted = true;
  }
  for (const QRect& r : trails) {
    appendPainter_->repaint(r);
    painted = true;
  }
  if (painted) {
    ++directPaints_;
    appendPainter_->show();
  }
  if (published && !direct) {
    // Hidden, or a full paint is on its way: make sure that paint draws the new points.
    if (auto* c = qobject_cast<QwtPlotCanvas*>(canvas())) c->invalidateBackingStore();
    canvas()->update();
  }
}

void ChartPlot::raiseForeignChildren() {
  for (QObject* o : children()) {
    auto* w = qobject_cast<QWidget*>(o);
    // The plot's own parts keep their place in the stack; what remains are widgets put on the
    // chart from outside, and those go to the top.
    if (!w || w == canvas() || w == legend() || w == titleLabel() || w == footerLabel()) continue;
    bool own = false;
    for (int axis = 0; axis < QwtPlot::axisCnt; ++axis) own = own || w == axisWidget(axis);
    if (!own) w->raise();
  }
}

}  // namespace kaldren::qt
