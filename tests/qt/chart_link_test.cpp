// The five stacked charts of the "5 Schedules" page, bound as the window binds them:
// their plot areas start at one x whatever their left labels' widths, and a zoom or
// pan by mouse on any of them shows the same stretch of time on all five, each keeping
// its own vertical range; taking it back on one takes it back on all.
#include <gtest/gtest.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <array>
#include <map>

#include "qt/chart_binder.h"
#include "qt/chart_link_binder.h"
#include "qt/chart_zoomer.h"
#include "qt_app.h"
#include "support/scripted_services.h"

namespace kaldren {
namespace {

using qt::ChartPlot;

class ChartLinkTest : public ::testing::Test {
 protected:
  ChartLinkTest() {
    form_ = &harness_.create();
    FiveSchedulesPage& five = form_->fiveSchedules;
    five.TabSheet5.setBounds(0, 0, 926, 629);
    five.resize();
    for (int k = 0; k < kFiveCharts; ++k) {
      model::Chart& c = *five.charts()[k];
      c.setBottomRange(0, 100);
      plots_[k] = qobject_cast<ChartPlot*>(qt::bindChart(c, &host_));
      c.onZoom = [this, k] { ++zooms_[k]; };
      c.onUndoZoom = [this, k] { ++undos_[k]; };
    }
    binder_ = new qt::ChartLinkBinder(
        five.stack, [this](model::Chart& c) { return plotOf(c); }, &host_);
    host_.resize(926, 629);
    host_.show();
    settle();
  }

  ChartPlot* plotOf(model::Chart& c) {
    for (ChartPlot* p : plots_)
      if (&p->chart() == &c) return p;
    return nullptr;
  }
  void settle() {
    QElapsedTimer t;
    t.start();
    do {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (t.elapsed() < 3000 && std::any_of(plots_.begin(), plots_.end(), [](ChartPlot* p) {
               return p->zoomer()->animating();
             }));
  }
  void mouse(int k, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QWidget* canvas = plots_[k]->canvas();
    QMouseEvent e(type, at, canvas->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &e);
  }
  void drag(int k, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton) {
    mouse(k, QEvent::MouseButtonPress, from, button, button);
    mouse(k, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button);
    mouse(k, QEvent::MouseMove, to, Qt::NoButton, button);
    mouse(k, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
    settle();
  }
  QwtInterval range(int k, int axis) {
    plots_[k]->updateAxes();
    return plots_[k]->axisScaleDiv(axis).interval();
  }
  // Where chart k's plot area starts, in the page's coordinates.
  int canvasLeft(int k) { return plots_[k]->canvas()->mapTo(&host_, QPoint(0, 0)).x(); }
  // Left labels on, with ranges whose labels differ in width (as "-1" and "-100000").
  void unequalLabels() {
    const double spans[] = {1.02, 100000, 5, 2500, 0.001};
    for (int k = 0; k < kFiveCharts; ++k) {
      model::Chart& c = *form_->fiveSchedules.charts()[k];
      model::Axis left = c.leftAxis();
      left.labels = true;
      left.min = -spans[k];
      left.max = spans[k];
      c.setLeftAxis(left);
    }
    settle();
  }

  QApplication& app_ = testing::qtApp();  // before any widget
  testing::Harness harness_;
  TForm1* form_ = nullptr;
  QWidget host_;
  std::array<ChartPlot*, kFiveCharts> plots_{};
  qt::ChartLinkBinder* binder_ = nullptr;
  std::array<int, kFiveCharts> zooms_{}, undos_{};
};

TEST_F(ChartLinkTest, PlotAreasShareOneLeftEdgeWhateverTheLabels) {
  for (int k = 1; k < kFiveCharts; ++k) EXPECT_EQ(canvasLeft(k), canvasLeft(0)) << k;
  unequalLabels();
  // The labels differ in width: left alone, the plot areas would start apart.
  std::map<int, int> natural;
  for (int k = 0; k < kFiveCharts; ++k) {
    QwtScaleWidget* axis = plots_[k]->axisWidget(QwtPlot::yLeft);
    QwtScaleDraw* draw = axis->scaleDraw();
    const double kept = draw->minimumExtent();
    draw->setMinimumExtent(0);
    ++natural[static_cast<int>(draw->extent(axis->font()))];
    draw->setMinimumExtent(kept);
  }
  EXPECT_GT(natural.size(), 2u);
  for (int k = 1; k < kFiveCharts; ++k) EXPECT_EQ(canvasLeft(k), canvasLeft(0)) << k;
  EXPECT_EQ(binder_->leftExtent(), natural.rbegin()->first) << "room for the widest labels";
  const int wide = canvasLeft(0) - plots_[0]->x();
  // And again when the labels turn narrow.
  for (model::Chart* c : form_->fiveSchedules.charts()) {
    model::Axis left = c->leftAxis();
    left.min = -1;
    left.max = 1;
    c->setLeftAxis(left);
  }
  settle();
  for (int k = 1; k < kFiveCharts; ++k) EXPECT_EQ(canvasLeft(k), canvasLeft(0)) << k;
  EXPECT_LT(canvasLeft(0) - plots_[0]->x(), wide);
}

// A zoom, a pan and their undoing by any of the gestures, on any chart of the stack.
TEST_F(ChartLinkTest, AZoomOrPanOnOneShowsOnAll) {
  unequalLabels();
  std::array<QwtInterval, kFiveCharts> heights;
  for (int k = 0; k < kFiveCharts; ++k) heights[k] = range(k, QwtPlot::yLeft);
  const int w = plots_[2]->canvas()->width();

  drag(2, {w / 4, 20}, {w / 2, 60});
  const QwtInterval zoomed = range(2, QwtPlot::xBottom);
  EXPECT_GT(zoomed.minValue(), 15);
  EXPECT_LT(zoomed.maxValue(), 60);
  for (int k = 0; k < kFiveCharts; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(range(k, QwtPlot::xBottom), zoomed);
    EXPECT_EQ(range(k, QwtPlot::yLeft), heights[k]) << "the vertical range stays";
    EXPECT_TRUE(form_->fiveSchedules.charts()[k]->zoomed());
    EXPECT_EQ(zooms_[k], 1);
    EXPECT_EQ(canvasLeft(k), canvasLeft(0));
  }
  EXPECT_TRUE(form_->fiveSchedules.stack.zoomed());

  // The middle button pans another one; all follow, still only horizontally.
  drag(4, {w / 2, 30}, {w / 2 + w / 4, 90}, Qt::MiddleButton);
  const QwtInterval panned = range(4, QwtPlot::xBottom);
  EXPECT_LT(panned.minValue(), zoomed.minValue());
  EXPECT_NEAR(panned.width(), zoomed.width(), 1e-9);
  for (int k = 0; k < kFiveCharts; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(range(k, QwtPlot::xBottom), panned);
    EXPECT_EQ(range(k, QwtPlot::yLeft), heights[k]);
  }

  // Escape on a chart that only followed takes the zoom back on all five.
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(plots_[0]->canvas(), &esc);
  settle();
  for (int k = 0; k < kFiveCharts; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(range(k, QwtPlot::xBottom), QwtInterval(0, 100));
    EXPECT_EQ(range(k, QwtPlot::yLeft), heights[k]);
    EXPECT_FALSE(form_->fiveSchedules.charts()[k]->zoomed());
    EXPECT_FALSE(plots_[k]->zoomer()->offBase());
    EXPECT_EQ(undos_[k], 1);
  }
  EXPECT_FALSE(form_->fiveSchedules.stack.zoomed());

  // Dragged right to left, the zoom is taken back too.
  drag(1, {w / 4, 20}, {w / 2, 60});
  EXPECT_TRUE(plots_[3]->zoomer()->offBase());
  drag(3, {w / 2, 60}, {w / 4, 20});
  for (int k = 0; k < kFiveCharts; ++k)
    EXPECT_EQ(range(k, QwtPlot::xBottom), QwtInterval(0, 100)) << k;
}

// The wheel on one chart zooms all five along the time axis; turned back as far, the
// zoom is taken back on all.
TEST_F(ChartLinkTest, TheWheelOnOneZoomsAll) {
  std::array<QwtInterval, kFiveCharts> heights;
  for (int k = 0; k < kFiveCharts; ++k) heights[k] = range(k, QwtPlot::yLeft);
  QWidget* canvas = plots_[2]->canvas();
  auto wheel = [canvas](int notches) {
    const QPoint at(canvas->width() / 4, canvas->height() / 2);
    QWheelEvent e(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(canvas, &e);
  };
  wheel(1);
  settle();
  const QwtInterval zoomed = range(2, QwtPlot::xBottom);
  EXPECT_NEAR(zoomed.width(), 100 * qt::ChartZoomer::kWheelFactor, 1e-9);
  for (int k = 0; k < kFiveCharts; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(range(k, QwtPlot::xBottom), zoomed);
    EXPECT_EQ(range(k, QwtPlot::yLeft), heights[k]);
    EXPECT_TRUE(form_->fiveSchedules.charts()[k]->zoomed());
  }
  wheel(-1);
  settle();
  for (int k = 0; k < kFiveCharts; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(range(k, QwtPlot::xBottom), QwtInterval(0, 100));
    EXPECT_FALSE(form_->fiveSchedules.charts()[k]->zoomed());
    EXPECT_EQ(undos_[k], 1);
  }
  EXPECT_FALSE(form_->fiveSchedules.stack.zoomed());
}

// A new Construct shows every chart whole, also the charts it leaves empty.
TEST_F(ChartLinkTest, ConstructTakesTheZoomBack) {
  harness_.files.files["/d/t.ksdb"] =
      testing::Harness::lines({"1", "6", "A", "1", "2", "3", "2", "1"});
  harness_.open("/d/t.ksdb", 2);
  const int w = plots_[0]->canvas()->width();
  drag(0, {w / 4, 20}, {w / 2, 60});
  ASSERT_TRUE(plots_[4]->zoomer()->offBase());
  FiveSchedulesPage& five = form_->fiveSchedules;
  five.ComboBox5.setItemIndex(1);
  five.RadioButton8.click();
  five.Button9.click();
  settle();
  EXPECT_FALSE(five.stack.zoomed());
  for (int k = 0; k < kFiveCharts; ++k) {
    SCOPED_TRACE(k);
    EXPECT_FALSE(plots_[k]->zoomer()->offBase());
    EXPECT_FALSE(five.charts()[k]->zoomed());
  }
  EXPECT_EQ(range(0, QwtPlot::xBottom), QwtInterval(0, 4));
  EXPECT_EQ(range(1, QwtPlot::xBottom), QwtInterval(0, 100));
}

}  // namespace
}  // namespace kaldren
