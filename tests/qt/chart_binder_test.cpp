// The plot mirrors its model chart: series, axes, grid, legend, 3D view, bounds.
#include "qt/chart_binder.h"

#include <gtest/gtest.h>
#include <qwt_legend.h>
#include <qwt_legend_label.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_panner.h>
#include <qwt_scale_widget.h>

#include <QCoreApplication>
#include <QLabel>
#include <functional>
#include <memory>

#include "qt/chart_curve.h"
#include "qt/chart_items.h"
#include "qt/chart_legend.h"
#include "qt/chart_zoomer.h"
#include "qt_app.h"
#include "support/scripted_services.h"

namespace kaldren {
namespace {

using qt::ChartPlot;

// Binds charts of a real form to Qwt plots and compares the two sides. A test usually changes the
// model through its setters and then reads the plot, with no call to refresh it, so what is
// checked is that the binding passes changes on. Where scales or positions are read, the plot's
// axes or layout are brought up to date first.
class ChartBinderTest : public ::testing::Test {
 protected:
  ChartBinderTest() { form_ = &harness_.create(); }
  // The cast gives null for a widget of another class. The check is an EXPECT because ASSERT can't
  // be used in a function that returns a value.
  ChartPlot* bind(model::Chart& chart) {
    auto* plot = qobject_cast<ChartPlot*>(qt::bindChart(chart, &host_));
    EXPECT_NE(plot, nullptr);
    return plot;
  }
  static QColor qcolor(model::Color c) { return QColor(c.r, c.g, c.b); }
  // Counts the widgets the legend shows for one curve. A plot whose legend is off has none to ask,
  // and that counts as 0.
  static int legendEntries(ChartPlot* plot, QwtPlotItem* item) {
    auto* legend = qobject_cast<QwtLegend*>(plot->legend());
    return legend ? legend->legendWidgets(plot->itemToInfo(item)).size() : 0;
  }

  QApplication& app_ = testing::qtApp();  // before any widget
  testing::Harness harness_;
  TForm1* form_ = nullptr;
  // Declared last and so destroyed first: the plots inside it go while the form and its charts
  // still exist.
  QWidget host_;
};

TEST_F(ChartBinderTest, ScheduleChartHasSixCurvesInItsColoursAndBlankTitles) {
  ChartPlot* plot = bind(form_->schedule.Chart1);
  ASSERT_EQ(plot->curveCount(), 6u);
  // In the order of the series, not of the numbers in their names: orange, the second, is the
  // colour of Series7.
  const model::Color colours[] = {model::colors::Red,   model::colors::Orange,
                                  model::colors::Green, model::colors::Black,
                                  model::colors::Blue,  model::colors::Fuchsia};
  for (size_t i = 0; i < 6; ++i) {
    qt::ChartCurve* c = plot->curve(i);
    EXPECT_EQ(c->pen().color(), qcolor(colours[i])) << i;
    // The model's width goes through strokeWidth before it reaches the pen, so the expected value
    // has to take the same way.
    EXPECT_DOUBLE_EQ(c->pen().widthF(), qt::ChartCurve::strokeWidth(1)) << i;
    EXPECT_EQ(c->title().text(), " ") << i;
    // Compares addresses: the curve draws from the model's own series and holds no copy that could
    // fall behind.
    EXPECT_EQ(&c->series(), form_->schedule.Chart1.series()[i].get()) << i;
    // A series without a curve has no legend entry.
    EXPECT_FALSE(c->testItemAttribute(QwtPlotItem::Legend)) << i;
    EXPECT_EQ(legendEntries(plot, c), 0) << i;
  }
  EXPECT_EQ(plot->canvasBackground().color(), QColor(Qt::white));
  EXPECT_TRUE(plot->title().isEmpty());
  EXPECT_EQ(plot->geometry(),
            QRect(form_->schedule.Chart1.left(), form_->schedule.Chart1.top(),
                  form_->schedule.Chart1.width(), form_->schedule.Chart1.height()));
}

TEST_F(ChartBinderTest, ScheduleAxesAreFixedWithADashedGridAndACentreLine) {
  ChartPlot* plot = bind(form_->schedule.Chart1);
  // Qwt works out its scale divisions when the axes are updated. Read before that, they could
  // still be those from before the range was set.
  plot->updateAxes();
  EXPECT_DOUBLE_EQ(plot->axisScaleDiv(QwtPlot::yLeft).lowerBound(), -1.01);
  EXPECT_DOUBLE_EQ(plot->axisScaleDiv(QwtPlot::yLeft).upperBound(), 1.01);
  EXPECT_DOUBLE_EQ(plot->axisScaleDiv(QwtPlot::xBottom).lowerBound(), 0.0);
  EXPECT_DOUBLE_EQ(plot->axisScaleDiv(QwtPlot::xBottom).upperBound(), 1.0);
  // With autoscaling the range would follow the data, and a curve would change its height on the
  // canvas as points come in.
  EXPECT_FALSE(plot->axisAutoScale(QwtPlot::yLeft));
  EXPECT_FALSE(plot->axisAutoScale(QwtPlot::xBottom));
  EXPECT_TRUE(plot->axisEnabled(QwtPlot::yLeft));
  EXPECT_TRUE(plot->axisFont(QwtPlot::yLeft).italic());
  EXPECT_TRUE(plot->axisScaleDraw(QwtPlot::yLeft)->hasComponent(QwtAbstractScaleDraw::Labels));
  // The bottom axis is the line through y = 0, drawn across the plot, without labels.
  EXPECT_FALSE(plot->axisEnabled(QwtPlot::xBottom));
  EXPECT_TRUE(plot->axisLine(QwtPlot::xBottom)->isVisible());
  // The left axis runs from -1.01 to 1.01, so zero lies halfway and the line at 50 percent meets
  // it.
  EXPECT_DOUBLE_EQ(plot->axisLine(QwtPlot::xBottom)->percent(), 50);
  EXPECT_FALSE(plot->axisLine(QwtPlot::yLeft)->isVisible());
  const QwtScaleMap xMap = plot->canvasMap(QwtPlot::xBottom);
  const QwtScaleMap yMap = plot->canvasMap(QwtPlot::yLeft);
  // Half a pixel is allowed for, as the line may be put on a whole pixel while the map gives a
  // fraction.
  EXPECT_NEAR(plot->axisLine(QwtPlot::xBottom)->linePosition(xMap, yMap), yMap.transform(0), 0.5);

  EXPECT_TRUE(plot->grid(QwtPlot::yLeft)->yEnabled());
  EXPECT_EQ(plot->grid(QwtPlot::yLeft)->majorPen().style(), Qt::DashLine);
  EXPECT_EQ(plot->grid(QwtPlot::yLeft)->majorPen().color(), qcolor(model::colors::Gray));
  // The horizontal lines belong to the left axis. The bottom axis would give the vertical ones,
  // which this chart does without.
  EXPECT_FALSE(plot->grid(QwtPlot::xBottom)->xEnabled());
}

// Each chart of the window as its page configures it.
struct ChartCase {
  const char* name;
  // A function and not a reference, since the table is built before any form exists. The test
  // hands it the form of its own fixture.
  std::function<model::Chart&(TForm1&)> chart;
  double leftMin, leftMax, bottomMin, bottomMax;
  bool leftScale, bottomScale;  // axis drawn at the plot's edge, with its scale
  bool leftLine, bottomLine;    // axis drawn across the plot
  bool horizontalGrid;
  // Whether the plot starts visible, has a legend, and lets the user zoom and pan.
  bool shown, legend, zoom, pan;
};

// The nine flags of a row go by position, in the order of the fields, and swapping two of them
// still compiles. In Chart1's row, "true, false, false, true" means a scale at the left edge, none
// at the bottom, no line for the left axis and one across the plot for the bottom axis.
const ChartCase kCharts[] = {
    {"Chart1", [](TForm1& f) -> model::Chart& { return f.schedule.Chart1; }, -1.01, 1.01, 0, 1,  //
     true, false, false, true, true, true, true, true, true},
    {"Chart2", [](TForm1& f) -> model::Chart& { return f.phase.Chart2; }, -1.01, 1.01, -1.01,
     1.01,  //
     false, false, true, true, false, true, false, true, true},
    {"Chart3", [](TForm1& f) -> model::Chart& { return f.pseudoPhase.Chart3; }, -1.01, 1.01, -1.01,
     1.01,  //
     false, false, true, true, false, true, false, true, true},
    {"Chart9", [](TForm1& f) -> model::Chart& { return f.phase.Chart9; }, -1.01, 1.01, 0, 1,  //
     true, true, false, false, true, false, false, false, false},
    {"Chart10", [](TForm1& f) -> model::Chart& { return f.pseudoPhase.Chart10; }, -1.01, 1.01, 0,
     1,  //
     true, true, false, false, true, false, false, false, false},
    // The five stacked charts zoom and pan together along the time axis.
    {"Chart4", [](TForm1& f) -> model::Chart& { return f.fiveSchedules.Chart4; }, -1.02, 1.02, 0,
     1,  //
     true, true, false, false, true, true, false, true, true},
    {"Chart8", [](TForm1& f) -> model::Chart& { return f.fiveSchedules.Chart8; }, -1.02, 1.02, 0,
     1,  //
     true, true, false, false, true, true, false, true, true},
};

TEST_F(ChartBinderTest, EveryChartOfTheWindowAsConfigured) {
  for (const ChartCase& c : kCharts) {
    // Puts the chart's name into a failure, which would otherwise point to the same line for all
    // rows.
    SCOPED_TRACE(c.name);
    model::Chart& chart = c.chart(*form_);
    ChartPlot* plot = bind(chart);
    plot->updateAxes();
    EXPECT_EQ(plot->objectName(), c.name);
    EXPECT_EQ(plot->curveCount(), chart.series().size());
    EXPECT_DOUBLE_EQ(plot->axisScaleDiv(QwtPlot::yLeft).lowerBound(), c.leftMin);
    EXPECT_DOUBLE_EQ(plot->axisScaleDiv(QwtPlot::yLeft).upperBound(), c.leftMax);
    EXPECT_DOUBLE_EQ(plot->axisScaleDiv(QwtPlot::xBottom).lowerBound(), c.bottomMin);
    EXPECT_DOUBLE_EQ(plot->axisScaleDiv(QwtPlot::xBottom).upperBound(), c.bottomMax);
    EXPECT_EQ(plot->axisEnabled(QwtPlot::yLeft), c.leftScale);
    EXPECT_EQ(plot->axisEnabled(QwtPlot::xBottom), c.bottomScale);
    EXPECT_FALSE(plot->axisEnabled(QwtPlot::yRight));
    EXPECT_FALSE(plot->axisEnabled(QwtPlot::xTop));
    EXPECT_EQ(plot->axisLine(QwtPlot::yLeft)->isVisible(), c.leftLine);
    EXPECT_EQ(plot->axisLine(QwtPlot::xBottom)->isVisible(), c.bottomLine);
    EXPECT_EQ(plot->grid(QwtPlot::yLeft)->yEnabled(), c.horizontalGrid);
    // The host is not shown in this test, so isVisible would be false for any plot. isHidden tells
    // what was set on the plot itself.
    EXPECT_EQ(!plot->isHidden(), c.shown);
    EXPECT_EQ(plot->legend() != nullptr, c.legend);
    EXPECT_EQ(plot->zoomer()->isEnabled(), c.zoom);
    EXPECT_EQ(plot->panner()->isEnabled(), c.pan);
    // Scale labels only where the page shows numbers.
    if (c.leftScale) {
      // Compared with the model and not with a column of the table. Charts without a left scale
      // are passed over, as their labels are not drawn.
      EXPECT_EQ(plot->axisScaleDraw(QwtPlot::yLeft)->hasComponent(QwtAbstractScaleDraw::Labels),
                chart.leftAxis().labels);
    }
  }
}

// One setter at a time, with the plot bound beforehand, so each check shows that this very change
// came through.
TEST_F(ChartBinderTest, SeriesChangesReachTheirCurve) {
  ChartPlot* plot = bind(form_->schedule.Chart1);
  // The second slot, which is Series7.
  qt::ChartCurve* c = plot->curve(1);

  form_->schedule.Series7.setTitle("Temp-L");
  EXPECT_EQ(c->title().text(), "Temp-L");
  // A title other than the blank brings the curve into the legend. Setting the blank again at the
  // end takes it out.
  EXPECT_TRUE(c->testItemAttribute(QwtPlotItem::Legend));
  EXPECT_EQ(legendEntries(plot, c), 1);

  form_->schedule.Series7.setPenWidth(2);
  EXPECT_DOUBLE_EQ(c->pen().widthF(), qt::ChartCurve::strokeWidth(2));
  // A new width must not cost the pen its colour, nor a new colour be lost on a later change.
  EXPECT_EQ(c->pen().color(), qcolor(model::colors::Orange));
  form_->schedule.Series7.setColor(model::colors::Blue);
  EXPECT_EQ(c->pen().color(), qcolor(model::colors::Blue));
  form_->schedule.Series7.setVisible(false);
  EXPECT_FALSE(c->isVisible());

  form_->schedule.Series7.setTitle(" ");
  EXPECT_EQ(legendEntries(plot, c), 0);
}

// An axis drawn across the plot is a plot item of its own, so hiding the axis in the model has to
// reach that item too.
TEST_F(ChartBinderTest, CentreLineFollowsTheBottomAxisVisibility) {
  ChartPlot* plot = bind(form_->schedule.Chart1);
  form_->schedule.Chart1.setBottomAxisVisible(false);
  EXPECT_FALSE(plot->axisLine(QwtPlot::xBottom)->isVisible());
  form_->schedule.Chart1.setBottomAxisVisible(true);
  EXPECT_TRUE(plot->axisLine(QwtPlot::xBottom)->isVisible());

  // The portrait hides both of its crossing axes while zoomed.
  ChartPlot* portrait = bind(form_->phase.Chart2);
  // The setter takes a whole axis. Starting from a copy keeps its range and other settings, so
  // that visibility is the one thing to change.
  model::Axis left = form_->phase.Chart2.leftAxis();
  left.visible = false;
  form_->phase.Chart2.setLeftAxis(left);
  EXPECT_FALSE(portrait->axisLine(QwtPlot::yLeft)->isVisible());
  // The other line stays: the two axes of a portrait are switched separately.
  EXPECT_TRUE(portrait->axisLine(QwtPlot::xBottom)->isVisible());
}

TEST_F(ChartBinderTest, LegendFollowsTheModel) {
  ChartPlot* plot = bind(form_->schedule.Chart1);
  ASSERT_NE(plot->legend(), nullptr);
  EXPECT_EQ(plot->plotLayout()->legendPosition(), QwtPlot::RightLegend);
  form_->schedule.Chart1.setLegendVisible(false);
  // Turning the legend off removes the widget and does not just hide it, so a pointer taken before
  // must not be used afterwards.
  EXPECT_EQ(plot->legend(), nullptr);
  form_->schedule.Chart1.setLegendVisible(true);
  EXPECT_NE(plot->legend(), nullptr);

  // The portraits' legend: at the top, the title without a line symbol.
  ChartPlot* portrait = bind(form_->phase.Chart2);
  // The title is set while there is no legend. The one made later has to pick it up, as the single
  // entry below shows.
  form_->phase.Chart2.seriesAt(0).setTitle("Temp-LSM");
  EXPECT_EQ(portrait->legend(), nullptr);
  form_->phase.Chart2.setLegendVisible(true);
  ASSERT_NE(portrait->legend(), nullptr);
  EXPECT_EQ(portrait->plotLayout()->legendPosition(), QwtPlot::TopLegend);
  EXPECT_EQ(legendEntries(portrait, portrait->curve(0)), 1);
  // An empty icon leaves the title alone in the entry. The Schedule chart's curve, asked for the
  // same size, still has its line symbol.
  EXPECT_TRUE(portrait->curve(0)->legendIcon(0, QSizeF(16, 8)).isNull());
  EXPECT_FALSE(plot->curve(0)->legendIcon(0, QSizeF(16, 8)).isNull());
}

// Beside the plot the legend keeps one width whatever it lists, also nothing, so the
// canvas stays where it is and the curves already drawn do not stretch; a title wider
// than the legend is cut with an ellipsis and shows whole in the entry's tip.
TEST_F(ChartBinderTest, LegendBesideThePlotKeepsItsWidthAndTheCanvasStays) {
  model::Chart& chart = form_->schedule.Chart1;
  ChartPlot* plot = bind(chart);
  // The plot gets a fixed size inside a larger host, and the host is shown, because the legend's
  // visibility and the laid out widths are checked below.
  host_.resize(1000, 700);
  plot->resize(786, 629);
  host_.show();
  // A change of title can leave layout events in the queue. They are handled first and the plot's
  // layout is worked out after them, so the geometry read next is final.
  auto settle = [&] {
    QCoreApplication::processEvents();
    plot->updateLayout();
  };
  settle();
  auto* legend = qobject_cast<qt::ChartLegend*>(plot->legend());
  ASSERT_NE(legend, nullptr);
  ASSERT_TRUE(legend->beside());
  // The measure for the rest of the test, taken while the six titles are blank and the legend
  // lists nothing.
  const QRect canvas = plot->canvas()->geometry();
  EXPECT_TRUE(legend->isVisible());
  EXPECT_EQ(legend->width(), legend->fixedWidth());
  EXPECT_LE(canvas.right(), legend->geometry().left());

  const std::string longTitle = "d(Temperature of the boiler feed water at the inlet-S)";
  // The empty last entry is a placeholder: the loop puts the long title in its place at k = 5.
  const char* titles[] = {"U", "Temperature-L", "d(Pressure-S)", "I", "Vibration-S", ""};
  for (size_t k = 0; k < 6; ++k) {
    const std::string title = k == 5 ? longTitle : titles[k];
    SCOPED_TRACE(title);
    chart.seriesAt(k).setTitle(title);
    settle();
    EXPECT_EQ(plot->canvas()->geometry(), canvas);
    EXPECT_EQ(legend->width(), legend->fixedWidth());
  }
  // Gives null for a curve without an entry, so the callers check the pointer before they use it.
  auto label = [&](size_t k) {
    const auto widgets = legend->legendWidgets(plot->itemToInfo(plot->curve(k)));
    return widgets.isEmpty() ? nullptr : qobject_cast<QwtLegendLabel*>(widgets.front());
  };
  ASSERT_NE(label(5), nullptr);
  const QString shown = label(5)->text().text();
  EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
  // Without its last character, the ellipsis, the text shown must be the beginning of the full
  // title.
  EXPECT_TRUE(QString::fromStdString(longTitle).startsWith(shown.chopped(1)));
  EXPECT_EQ(label(5)->toolTip().toStdString(), longTitle);
  EXPECT_LE(label(5)->geometry().right(), legend->contentsRect().right());
  ASSERT_NE(label(1), nullptr);
  EXPECT_EQ(label(1)->text().text(), "Temperature-L");
  // A title that fits is shown whole and gets no tip.
  EXPECT_EQ(label(1)->toolTip(), "");

  // Curves leaving, all of them: the canvas still stays.
  for (size_t k = 6; k-- > 0;) {
    // Goes from 5 down to 0. The loop tests k before it lowers it, so the unsigned index ends the
    // loop at 0 instead of wrapping round.
    chart.seriesAt(k).setTitle(" ");
    settle();
    EXPECT_EQ(plot->canvas()->geometry(), canvas) << k;
  }
  // Without a legend the canvas takes its room.
  chart.setLegendVisible(false);
  settle();
  EXPECT_GT(plot->canvas()->geometry().width(), canvas.width());

  // Above a portrait the legend sizes itself to its titles, as before.
  ChartPlot* portrait = bind(form_->phase.Chart2);
  form_->phase.Chart2.setLegendVisible(true);
  // The second legend is of the same class but not beside its plot, so the fixed width does not
  // apply. With blank titles it is empty.
  auto* top = qobject_cast<qt::ChartLegend*>(portrait->legend());
  ASSERT_NE(top, nullptr);
  EXPECT_FALSE(top->beside());
  EXPECT_TRUE(top->isEmpty());
}

TEST_F(ChartBinderTest, View3DGivesThePlotDepth) {
  ChartPlot* plot = bind(form_->schedule.Chart1);
  // A size and a layout give the canvas a real width in pixels, without which the two right ends
  // could not be compared.
  plot->resize(786, 629);
  plot->updateLayout();
  const int flatRight = static_cast<int>(plot->canvasMap(QwtPlot::xBottom).p2());
  EXPECT_EQ(plot->depth(), 0);

  // No layout call follows, here or when the view is turned off: the change itself has to bring
  // the plot up to date.
  form_->schedule.Chart1.setView3D(true);
  const int d = plot->depth();
  EXPECT_GT(d, 0);
  // The frame and the curves each keep the depth. Were one left at the old value, the walls and
  // the curves would no longer fit together.
  EXPECT_EQ(plot->depthFrame()->depth(), d);
  for (size_t i = 0; i < plot->curveCount(); ++i) EXPECT_EQ(plot->curve(i)->depth(), d);
  // The front plane gives up a strip for the back wall on the right.
  EXPECT_EQ(static_cast<int>(plot->canvasMap(QwtPlot::xBottom).p2()), flatRight - d);

  form_->schedule.Chart1.setView3D(false);
  EXPECT_EQ(plot->depth(), 0);
  EXPECT_EQ(plot->curve(0)->depth(), 0);
  // Back at the first value exactly, so switching the view back and forth does not narrow the plot
  // bit by bit.
  EXPECT_EQ(static_cast<int>(plot->canvasMap(QwtPlot::xBottom).p2()), flatRight);
}

// The zoomer keeps a base rectangle to return to. If it stayed at the old 0 to 1, undoing a zoom
// would cut the new axis of 0 to 9 short.
TEST_F(ChartBinderTest, NewAxisRangesBecomeTheZoomBase) {
  ChartPlot* plot = bind(form_->fiveSchedules.Chart4);
  form_->fiveSchedules.Chart4.setBottomRange(0, 9);
  plot->updateAxes();
  EXPECT_DOUBLE_EQ(plot->axisScaleDiv(QwtPlot::xBottom).upperBound(), 9.0);
  EXPECT_DOUBLE_EQ(plot->zoomer()->zoomBase().left(), 0.0);
  EXPECT_DOUBLE_EQ(plot->zoomer()->zoomBase().width(), 9.0);
}

// The chart starts hidden and is shown and moved after binding, so both changes have to pass
// through the model's setters.
TEST_F(ChartBinderTest, BoundsAndVisibilityFollowTheModel) {
  ChartPlot* plot = bind(form_->phase.Chart9);
  EXPECT_TRUE(plot->isHidden());
  form_->phase.Chart9.setVisible(true);
  EXPECT_FALSE(plot->isHidden());
  form_->phase.Chart9.setBounds(139, 400, 500, 200);
  EXPECT_EQ(plot->geometry(), QRect(139, 400, 500, 200));
}

TEST_F(ChartBinderTest, CallersWidgetsStayAboveARecreatedLegend) {
  ChartPlot* plot = bind(form_->phase.Chart2);
  // Made before the legend exists. Qt draws later children above earlier ones, so a new legend
  // would cover the caption unless it is put below.
  auto* caption = new QLabel("d(Temp-LSM)", plot);  // as the window places Label1
  form_->phase.Chart2.setLegendVisible(true);
  ASSERT_NE(plot->legend(), nullptr);
  // The list is compared by position: a higher index lies further up.
  const QObjectList& kids = plot->children();
  EXPECT_GT(kids.indexOf(caption), kids.indexOf(plot->legend()));
  EXPECT_GT(kids.indexOf(caption), kids.indexOf(plot->canvas()));
}

TEST_F(ChartBinderTest, TheModelGoesOnAfterThePlotIsGone) {
  // The window's widgets go before its model: later changes reach no plot.
  auto host = std::make_unique<QWidget>();
  qt::bindChart(form_->schedule.Chart1, host.get());
  // Deletes the plot along with its host, while the chart in the model lives on.
  host.reset();
  form_->schedule.Series1.setTitle("Temp");
  for (int k = 0; k < 10; ++k) form_->schedule.Series1.addXY(k / 9.0, 0.5);
  form_->schedule.Series1.clear();
  form_->schedule.Chart1.setView3D(true);
  form_->schedule.Chart1.undoZoom();
  // Delivers what is still queued, in case a change above has left an event meant for the plot.
  QCoreApplication::processEvents();
  // There is nothing to compare: the test passes by getting here without touching the deleted
  // plot.
  SUCCEED();
}

}  // namespace
}  // namespace kaldren
