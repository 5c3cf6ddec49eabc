// Zooming and panning by mouse, reported to the model; the model's undo-zoom restores
// the unzoomed axes. Runs on the schedule chart of the main window, with its handlers
// (a zoom hides the centre line, undoing it shows the line again).
#include <gtest/gtest.h>
#include <qwt_plot_canvas.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>
#include <functional>
#include <vector>

#include "model/zoom_animation.h"
#include "qt/chart_binder.h"
#include "qt/chart_curve.h"
#include "qt/chart_items.h"
#include "qt/chart_zoomer.h"
#include "qt_app.h"
#include "support/scripted_services.h"

namespace kaldren {
namespace {

using qt::ChartPlot;

class ChartZoomTest : public ::testing::Test {
 protected:
  ChartZoomTest() {
    form_ = &harness_.create();
    model::Chart& c = form_->schedule.Chart1;
    // Count the handlers' runs while keeping what they do.
    auto zoom = c.onZoom;
    auto undo = c.onUndoZoom;
    c.onZoom = [this, zoom] {
      ++zooms_;
      zoom();
    };
    c.onUndoZoom = [this, undo] {
      ++undos_;
      undo();
    };
    host_.resize(1000, 700);
    plot_ = qobject_cast<ChartPlot*>(qt::bindChart(c, &host_));
    host_.show();
    QCoreApplication::processEvents();
  }

  QWidget* canvas() { return plot_->canvas(); }
  void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, at, canvas()->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas(), &e);
  }
  // The gestures wait for the view's glide to end unless told not to.
  void drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton, bool settle = true) {
    mouse(QEvent::MouseButtonPress, from, button, button);
    mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button);
    mouse(QEvent::MouseMove, to, Qt::NoButton, button);
    mouse(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
    if (settle) untilStill();
  }
  void click(QPoint at, Qt::MouseButton button, bool settle = true) {
    mouse(QEvent::MouseButtonPress, at, button, button);
    mouse(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    if (settle) untilStill();
  }
  void key(int k) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas(), &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas(), &release);
    untilStill();
  }
  // Runs events until the zoom's glide has ended; the views shown on the way.
  std::vector<QRectF> untilStill() {
    std::vector<QRectF> views;
    QElapsedTimer t;
    t.start();
    QCoreApplication::processEvents();
    while (plot_->zoomer()->animating() && t.elapsed() < 5000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      const QRectF now = scales();
      if (views.empty() || views.back() != now) views.push_back(now);
    }
    const QRectF last = scales();
    if (views.empty() || views.back() != last) views.push_back(last);
    return views;
  }
  // Runs events until the glide has shown its first step away from `from` (or has ended).
  void untilUnderWay(const QRectF& from) {
    QElapsedTimer t;
    t.start();
    while (plot_->zoomer()->animating() && scales() == from && t.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  QRectF scales() {
    plot_->updateAxes();
    const QwtScaleDiv& x = plot_->axisScaleDiv(QwtPlot::xBottom);
    const QwtScaleDiv& y = plot_->axisScaleDiv(QwtPlot::yLeft);
    return QRectF(QPointF(x.lowerBound(), y.lowerBound()), QPointF(x.upperBound(), y.upperBound()));
  }
  // A turn of the wheel by `notches` (positive: away from the user) over `at`.
  static void wheel(ChartPlot* plot, QPoint at, int notches) {
    QWidget* c = plot->canvas();
    QWheelEvent e(at, c->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(c, &e);
  }
  bool centreLineShown() { return plot_->axisLine(QwtPlot::xBottom)->isVisible(); }
  void zoomIn() {
    drag({100, 100}, {400, 300});
    ASSERT_EQ(plot_->zoomer()->zoomRectIndex(), 1u);
  }

  QApplication& app_ = testing::qtApp();  // before any widget
  testing::Harness harness_;
  TForm1* form_ = nullptr;
  QWidget host_;
  ChartPlot* plot_ = nullptr;
  int zooms_ = 0, undos_ = 0;
  const QRectF base_{QPointF(0, -1.01), QPointF(1, 1.01)};
};

TEST_F(ChartZoomTest, DraggingARectangleZoomsAndTellsTheModel) {
  EXPECT_EQ(scales(), base_);
  drag({100, 100}, {400, 300});
  EXPECT_EQ(plot_->zoomer()->zoomRectIndex(), 1u);
  const QRectF zoomed = scales();
  EXPECT_GT(zoomed.left(), 0.0);
  EXPECT_LT(zoomed.right(), 1.0);
  EXPECT_LT(zoomed.height(), base_.height());
  EXPECT_EQ(zooms_, 1);
  EXPECT_TRUE(form_->schedule.Chart1.zoomed());
  EXPECT_FALSE(centreLineShown());  // the model's zoom handler hid the bottom axis
  // Hiding the axis left the zoom alone.
  EXPECT_EQ(scales(), zoomed);
}

TEST_F(ChartZoomTest, ModelUndoZoomRestoresTheBaseWithoutAReport) {
  zoomIn();
  form_->schedule.Chart1.undoZoom();
  EXPECT_EQ(plot_->zoomer()->zoomRectIndex(), 0u);
  EXPECT_EQ(scales(), base_);
  EXPECT_TRUE(centreLineShown());
  // The model ran its own undo-zoom handler; the plot did not report another.
  EXPECT_EQ(undos_, 1);
  EXPECT_FALSE(form_->schedule.Chart1.zoomed());
}

TEST_F(ChartZoomTest, UserGesturesThatUndoTheZoom) {
  struct Gesture {
    const char* name;
    std::function<void()> act;
  };
  const Gesture gestures[] = {
      {"right click",
       [this] {
         click({300, 300}, Qt::RightButton);
       }},
      {"rectangle dragged to the left",
       [this] {
         drag({400, 300}, {150, 120});
       }},
      {"Escape", [this] { key(Qt::Key_Escape); }},
  };
  for (const Gesture& g : gestures) {
    SCOPED_TRACE(g.name);
    zoomIn();
    const int undos = undos_;
    g.act();
    EXPECT_EQ(plot_->zoomer()->zoomRectIndex(), 0u);
    EXPECT_EQ(scales(), base_);
    EXPECT_EQ(undos_, undos + 1);
    EXPECT_FALSE(form_->schedule.Chart1.zoomed());
    EXPECT_TRUE(centreLineShown());
  }
}

TEST_F(ChartZoomTest, UndoAtTheBaseReportsNothing) {
  click({300, 300}, Qt::RightButton);
  drag({400, 300}, {150, 120});
  EXPECT_EQ(undos_, 0);
  EXPECT_EQ(scales(), base_);
}

TEST_F(ChartZoomTest, MiddleButtonPansAndUndoingTakesThePanBack) {
  drag({500, 300}, {400, 300}, Qt::MiddleButton);
  const QRectF panned = scales();
  EXPECT_GT(panned.left(), 0.0);  // dragged left: the view moved right along x
  EXPECT_NEAR(panned.width(), 1.0, 1e-9);
  EXPECT_EQ(zooms_, 0);  // panning is no zoom
  EXPECT_TRUE(centreLineShown());
  click({300, 300}, Qt::RightButton);
  EXPECT_EQ(scales(), base_);
  EXPECT_EQ(undos_, 1);
}

model::ViewRect viewOf(const QRectF& r) { return {r.left(), r.right(), r.top(), r.bottom()}; }

// Every view shown on the way is a step of the glide, in order, and the last one is
// exactly the target.
void expectGlide(const std::vector<QRectF>& views, const QRectF& from, const QRectF& to,
                 int steps) {
  ASSERT_GE(views.size(), 3u) << "a glide shows views between its ends";
  EXPECT_EQ(views.back(), to);
  int last = 0;
  for (size_t i = 0; i + 1 < views.size(); ++i) {
    if (views[i] == from) continue;  // before the first frame
    const double t = (views[i].left() - from.left()) / (to.left() - from.left());
    const int k = static_cast<int>(std::lround(t * steps));
    EXPECT_GT(k, last) << i;
    EXPECT_LT(k, steps) << i;
    const model::ViewRect want = model::zoomStep(viewOf(from), viewOf(to), k, steps);
    EXPECT_NEAR(views[i].left(), want.xMin, 1e-12) << i;
    EXPECT_NEAR(views[i].right(), want.xMax, 1e-12) << i;
    EXPECT_NEAR(views[i].top(), want.yMin, 1e-12) << i;
    EXPECT_NEAR(views[i].bottom(), want.yMax, 1e-12) << i;
    last = k;
  }
}

TEST_F(ChartZoomTest, ZoomGlidesInItsStepsAndEndsOnTheRectangle) {
  ASSERT_EQ(plot_->zoomer()->animationSteps(), 100);
  drag({100, 100}, {400, 300}, Qt::LeftButton, false);
  // The zoom is taken and reported at once; the view is on its way.
  EXPECT_EQ(plot_->zoomer()->zoomRectIndex(), 1u);
  EXPECT_EQ(zooms_, 1);
  EXPECT_TRUE(plot_->zoomer()->animating());
  const QRectF target = plot_->zoomer()->zoomRect();
  expectGlide(untilStill(), base_, target, 100);
  EXPECT_FALSE(plot_->zoomer()->animating());
  EXPECT_EQ(plot_->zoomer()->shownStep(), 100);

  // Undoing glides back the same way.
  click({300, 300}, Qt::RightButton, false);
  EXPECT_EQ(undos_, 1);
  EXPECT_TRUE(plot_->zoomer()->animating());
  expectGlide(untilStill(), target, base_, 100);
  EXPECT_TRUE(centreLineShown());
}

// A Construct's undo-zoom jumps back, also in the middle of a glide, and nothing of the
// glide comes after it.
TEST_F(ChartZoomTest, TheProgramsUndoZoomIsImmediate) {
  drag({100, 100}, {400, 300}, Qt::LeftButton, false);
  untilUnderWay(base_);
  ASSERT_TRUE(plot_->zoomer()->animating());
  form_->schedule.Chart1.undoZoom();
  EXPECT_FALSE(plot_->zoomer()->animating());
  EXPECT_EQ(scales(), base_);
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 350) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_EQ(scales(), base_);
}

// A new zoom during a glide starts from the view shown and ends on the new rectangle.
TEST_F(ChartZoomTest, AZoomDuringAGlideEndsOnTheLastRectangle) {
  drag({100, 100}, {600, 500}, Qt::LeftButton, false);
  untilUnderWay(base_);
  ASSERT_TRUE(plot_->zoomer()->animating());
  drag({200, 200}, {300, 260}, Qt::LeftButton, false);
  EXPECT_EQ(plot_->zoomer()->zoomRectIndex(), 2u);
  const QRectF target = plot_->zoomer()->zoomRect();
  untilStill();
  EXPECT_EQ(scales(), target);
}

TEST_F(ChartZoomTest, ChartsGlideInTheStepsTheirModelGives) {
  struct Case {
    model::Chart* chart;
    int steps;
  };
  const Case cases[] = {{&form_->schedule.Chart1, 100},
                        {&form_->phase.Chart2, 10},
                        {&form_->pseudoPhase.Chart3, 10},
                        {&form_->fiveSchedules.Chart4, 0}};
  for (const Case& c : cases) {
    auto* plot = qobject_cast<ChartPlot*>(qt::bindChart(*c.chart, &host_));
    EXPECT_EQ(c.chart->zoomSteps(), c.steps) << c.chart->name();
    EXPECT_EQ(plot->zoomer()->animationSteps(), c.steps) << c.chart->name();
    delete plot;
  }
}

// The wheel zooms about the pointer: the point under it stays there, the view shrinks by
// the wheel's factor a notch (on the charts over time along the time axis only), and
// the zoom is the model's as a dragged rectangle's is, taken back by the same gestures.
TEST_F(ChartZoomTest, TheWheelZoomsAboutThePointer) {
  struct Case {
    model::Chart* chart;
    bool horizontalOnly;
  };
  const Case cases[] = {{&form_->schedule.Chart1, true},
                        {&form_->phase.Chart2, false},
                        {&form_->pseudoPhase.Chart3, false},
                        {&form_->fiveSchedules.Chart4, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chart->name());
    auto* plot = qobject_cast<ChartPlot*>(qt::bindChart(*c.chart, &host_));
    plot->setGeometry(0, 0, 800, 500);
    plot->show();
    QCoreApplication::processEvents();
    auto shown = [plot] {
      plot->updateAxes();
      const QwtScaleDiv& x = plot->axisScaleDiv(QwtPlot::xBottom);
      const QwtScaleDiv& y = plot->axisScaleDiv(QwtPlot::yLeft);
      return QRectF(QPointF(x.lowerBound(), y.lowerBound()),
                    QPointF(x.upperBound(), y.upperBound()));
    };
    auto settle = [plot] {
      QElapsedTimer t;
      t.start();
      QCoreApplication::processEvents();
      while (plot->zoomer()->animating() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    auto pointAt = [plot](QPoint at) {
      return QPointF(plot->canvasMap(QwtPlot::xBottom).invTransform(at.x()),
                     plot->canvasMap(QwtPlot::yLeft).invTransform(at.y()));
    };
    const QRectF base = shown();
    const QPoint at(200, 150);
    const QPointF under = pointAt(at);

    wheel(plot, at, 2);
    EXPECT_TRUE(c.chart->zoomed());
    EXPECT_EQ(plot->zoomer()->zoomRectIndex(), 1u);
    settle();
    const QRectF in = shown();
    const double f = qt::ChartZoomer::kWheelFactor * qt::ChartZoomer::kWheelFactor;
    EXPECT_NEAR(in.width(), base.width() * f, 1e-9);
    EXPECT_NEAR(in.height(), c.horizontalOnly ? base.height() : base.height() * f, 1e-9);
    const QPointF still = pointAt(at);
    EXPECT_NEAR(still.x(), under.x(), base.width() / 500);
    if (!c.horizontalOnly) {
      EXPECT_NEAR(still.y(), under.y(), base.height() / 300);
    }

    // Escape takes it back, as after a dragged rectangle.
    for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent esc(t, Qt::Key_Escape, Qt::NoModifier);
      QCoreApplication::sendEvent(plot->canvas(), &esc);
    }
    settle();
    EXPECT_EQ(shown(), base);
    EXPECT_FALSE(c.chart->zoomed());

    // In by one notch, out by two: out as far as the base, and the zoom is undone.
    wheel(plot, at, 1);
    settle();
    EXPECT_TRUE(c.chart->zoomed());
    wheel(plot, at, -2);
    settle();
    EXPECT_EQ(shown(), base);
    EXPECT_EQ(plot->zoomer()->zoomRectIndex(), 0u);
    EXPECT_FALSE(c.chart->zoomed());
    delete plot;
  }
}

TEST_F(ChartZoomTest, TheWheelZoomGlidesAndTheModelsUndoTakesItBack) {
  const int zooms = zooms_;
  wheel(plot_, {300, 200}, 1);
  EXPECT_EQ(zooms_, zooms + 1);
  EXPECT_FALSE(centreLineShown());
  EXPECT_TRUE(plot_->zoomer()->animating());
  const QRectF target = plot_->zoomer()->zoomRect();
  EXPECT_EQ(target.top(), base_.top());
  EXPECT_EQ(target.bottom(), base_.bottom());
  expectGlide(untilStill(), base_, target, 100);
  form_->schedule.Chart1.undoZoom();
  EXPECT_EQ(scales(), base_);
  EXPECT_TRUE(centreLineShown());
}

TEST_F(ChartZoomTest, ChartsWithoutZoomIgnoreTheMouse) {
  // A chart that allows neither zoom nor panning.
  form_->fiveSchedules.Chart4.setAllowZoom(false);
  form_->fiveSchedules.Chart4.setAllowPan(false);
  auto* five = qobject_cast<ChartPlot*>(qt::bindChart(form_->fiveSchedules.Chart4, &host_));
  five->setGeometry(0, 0, 600, 300);
  five->show();
  QCoreApplication::processEvents();
  five->updateAxes();
  const double before = five->axisScaleDiv(QwtPlot::xBottom).upperBound();
  QWidget* c = five->canvas();
  for (Qt::MouseButton b : {Qt::LeftButton, Qt::MiddleButton}) {
    QMouseEvent press(QEvent::MouseButtonPress, QPoint(300, 100), c->mapToGlobal(QPoint(300, 100)),
                      b, b, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, QPoint(100, 200), c->mapToGlobal(QPoint(100, 200)),
                     Qt::NoButton, b, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPoint(100, 200),
                        c->mapToGlobal(QPoint(100, 200)), b, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(c, &press);
    QCoreApplication::sendEvent(c, &move);
    QCoreApplication::sendEvent(c, &release);
  }
  wheel(five, {300, 100}, 3);
  QCoreApplication::processEvents();
  five->updateAxes();
  EXPECT_EQ(five->zoomer()->zoomRectIndex(), 0u);
  EXPECT_EQ(five->axisScaleDiv(QwtPlot::xBottom).upperBound(), before);
  EXPECT_FALSE(form_->fiveSchedules.Chart4.zoomed());
}

}  // namespace
}  // namespace kaldren
