// The measuring cursors on the plots, driven by mouse and keys as a user would: a click
// places a cursor, a press on its line drags it, Escape removes them, and none of it
// disturbs the zoom (a drag elsewhere still zooms, the second Escape undoes it). The
// lines and the readout are drawn above the canvas, the readout away from the cursors,
// and left out of pictures. On the "5 Schedules" page one click places the cursor on
// all five plots.
#include "qt/chart_cursors.h"

#include <gtest/gtest.h>
#include <qwt_plot_canvas.h>
#include <qwt_scale_map.h>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "model/cursor_pair.h"
#include "qt/chart_binder.h"
#include "qt/chart_output.h"
#include "qt/chart_zoomer.h"
#include "qt_app.h"
#include "support/scripted_services.h"

namespace kaldren {
namespace {

using qt::ChartCursors;
using qt::ChartPlot;

void mouse(QWidget* canvas, QEvent::Type type, QPoint at, Qt::MouseButton button,
           Qt::MouseButtons held) {
  QMouseEvent e(type, at, canvas->mapToGlobal(at), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(canvas, &e);
}

void drag(QWidget* canvas, QPoint from, QPoint to) {
  mouse(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  mouse(canvas, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
  mouse(canvas, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  mouse(canvas, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// Runs events for a while, and until a zoom's glide has ended.
void settle(const ChartPlot* plot = nullptr) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 150 || (plot && plot->zoomer()->animating() && t.elapsed() < 5000))
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

class ChartCursorsTest : public ::testing::Test {
 protected:
  ChartCursorsTest() {
    form_ = &harness_.createAndShow();
    // Two columns of 11 numbers: raw curves with points at x = 0, 0.1, ... 1.
    std::vector<std::string> ls{"2", "12", "A"};
    for (int k = 0; k < 11; ++k) ls.push_back(std::to_string(k));
    ls.push_back("B");
    for (int k = 0; k < 11; ++k) ls.push_back(std::to_string(100 - 3 * k));
    harness_.files.files["/d/t.ksdb"] = testing::Harness::lines(ls);
    harness_.open("/d/t.ksdb", 2);
    model::Chart& c = form_->schedule.Chart1;
    auto zoom = c.onZoom;
    c.onZoom = [this, zoom] {
      ++zooms_;
      zoom();
    };
    host_.resize(1000, 700);
    plot_ = qobject_cast<ChartPlot*>(qt::bindChart(c, &host_));
    host_.show();
    settle();
  }
  void drawSchedule() {
    SchedulePage& s = form_->schedule;
    s.RadioButton3.click();
    s.consGraph.click();
    s.ComboBox1.setItemIndex(1);
    s.consGraph.click();
    ASSERT_EQ(s.Series7.count(), 11u);
  }

  QWidget* canvas() { return plot_->canvas(); }
  ChartCursors& cursors() { return *plot_->cursors(); }
  model::CursorPair& pair() { return form_->schedule.cursors(); }
  int px(double x) {
    return static_cast<int>(std::lround(plot_->canvasMap(QwtPlot::xBottom).transform(x)));
  }
  void click(QPoint at, QPoint release) {
    mouse(canvas(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    if (release != at) mouse(canvas(), QEvent::MouseMove, release, Qt::NoButton, Qt::LeftButton);
    mouse(canvas(), QEvent::MouseButtonRelease, release, Qt::LeftButton, Qt::NoButton);
    settle();
  }
  void click(QPoint at) { click(at, at); }
  void key(int k) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas(), &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas(), &release);
    settle(plot_);
  }

  QApplication& app_ = testing::qtApp();  // before any widget
  testing::Harness harness_;
  TForm1* form_ = nullptr;
  QWidget host_;
  ChartPlot* plot_ = nullptr;
  int zooms_ = 0;
};

// A click, also one that wavers a pixel or two, places a cursor and zooms nothing; a
// third click moves the nearer cursor.
TEST_F(ChartCursorsTest, ClicksPlaceCursorsOnDrawnPointsWithoutZooming) {
  drawSchedule();
  ASSERT_NE(plot_->cursors(), nullptr);
  EXPECT_FALSE(cursors().overlay()->isVisible());
  const int y = canvas()->height() / 3;
  click({px(0.31), y});
  EXPECT_EQ(pair().position(0), 0.3);
  EXPECT_TRUE(cursors().overlay()->isVisible());
  EXPECT_EQ(cursors().column(0), px(0.3));
  struct Waver {
    const char* name;
    QPoint by;
  };
  const Waver wavers[] = {{"right", {2, 1}}, {"left", {-3, 0}}, {"down", {0, 3}}};
  for (const Waver& w : wavers) {
    SCOPED_TRACE(w.name);
    const QPoint at(px(0.69), y);
    click(at, at + w.by);
    EXPECT_EQ(pair().position(1), 0.7);
    EXPECT_EQ(plot_->zoomer()->zoomRectIndex(), 0u);
    EXPECT_EQ(zooms_, 0);
    EXPECT_FALSE(form_->schedule.Chart1.zoomed());
  }
  click({px(0.38), y});
  EXPECT_EQ(pair().position(0), 0.4);
  EXPECT_EQ(pair().position(1), 0.7);
  // The readout lists both curves.
  EXPECT_EQ(pair().readout(form_->schedule.Chart1).rows.size(), 2u);
}

// A press on a cursor line drags the cursor (no zoom rectangle); a drag elsewhere is
// the zoom's, as before, and leaves the cursors where they are.
TEST_F(ChartCursorsTest, DraggingALineMovesItsCursorAndOtherDragsStillZoom) {
  drawSchedule();
  const int y = canvas()->height() / 2 + 40;
  click({px(0.2), y});
  click({px(0.8), y});
  drag(canvas(), {px(0.8) + 3, y}, {px(0.52), y + 30});
  settle();
  EXPECT_EQ(pair().position(1), 0.5);
  EXPECT_EQ(pair().position(0), 0.2);
  EXPECT_EQ(zooms_, 0);
  EXPECT_FALSE(cursors().dragging());

  drag(canvas(), {px(0.3), 100}, {px(0.7), 300});
  settle(plot_);
  EXPECT_EQ(zooms_, 1);
  EXPECT_EQ(plot_->zoomer()->zoomRectIndex(), 1u);
  EXPECT_EQ(pair().position(0), 0.2);
  EXPECT_EQ(pair().position(1), 0.5);
  // The zoomed view moves the line with its point; a cursor outside the view has none.
  EXPECT_EQ(cursors().column(1), px(0.5));
  EXPECT_EQ(cursors().column(0), std::nullopt);
}

// Escape takes the cursors first; with none standing it undoes the zoom as before.
TEST_F(ChartCursorsTest, EscapeRemovesTheCursorsThenUndoesTheZoom) {
  drawSchedule();
  drag(canvas(), {100, 100}, {500, 400});
  settle(plot_);
  ASSERT_EQ(plot_->zoomer()->zoomRectIndex(), 1u);
  click({300, 200});
  ASSERT_TRUE(pair().shown());
  key(Qt::Key_Escape);
  EXPECT_FALSE(pair().shown());
  EXPECT_FALSE(cursors().overlay()->isVisible());
  EXPECT_EQ(plot_->zoomer()->zoomRectIndex(), 1u);
  EXPECT_TRUE(form_->schedule.Chart1.zoomed());
  key(Qt::Key_Escape);
  EXPECT_EQ(plot_->zoomer()->zoomRectIndex(), 0u);
  EXPECT_FALSE(form_->schedule.Chart1.zoomed());
}

// The readout is dragged aside by a press on its top line (no zoom, no cursor moved),
// stays where it was put, inside the canvas, and its pop-up menu copies it as text.
TEST_F(ChartCursorsTest, TheReadoutIsDraggedAsideAndCopiedFromItsMenu) {
  drawSchedule();
  const int y = canvas()->height() / 2 + 40;
  click({px(0.2), y});
  click({px(0.3), y});
  const QRect before = cursors().readoutRect();
  ASSERT_FALSE(before.isEmpty());
  const QRect area = canvas()->contentsRect();
  struct Case {
    const char* name;
    QPoint by;
  };
  const Case cases[] = {{"down and left", {-300, 250}}, {"past the bottom right", {5000, 5000}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QRect from = cursors().readoutRect();
    const QPoint grip = cursors().readoutHandle().center();
    ASSERT_TRUE(from.contains(grip));
    drag(canvas(), grip, grip + c.by);
    settle();
    const QRect now = cursors().readoutRect();
    EXPECT_EQ(now.size(), from.size());
    EXPECT_NE(now.topLeft(), from.topLeft());
    EXPECT_TRUE(area.contains(now)) << now.x() << "," << now.y();
    EXPECT_FALSE(cursors().draggingReadout());
    EXPECT_EQ(zooms_, 0);
    EXPECT_EQ(plot_->zoomer()->zoomRectIndex(), 0u);
    EXPECT_EQ(pair().position(0), 0.2);
    EXPECT_EQ(pair().position(1), 0.3);
  }
  EXPECT_EQ(cursors().readoutRect().bottomRight(), area.bottomRight());
  // A cursor moved keeps the readout where it was put.
  const QRect put = cursors().readoutRect();
  click({px(0.9), y});
  EXPECT_EQ(cursors().readoutRect().topLeft(), put.topLeft());

  // The right button on the readout opens its menu, not the zoom's undoing.
  const QPoint on = cursors().readoutRect().center();
  QContextMenuEvent menu(QContextMenuEvent::Mouse, on, canvas()->mapToGlobal(on));
  QCoreApplication::sendEvent(canvas(), &menu);
  ASSERT_NE(cursors().readoutMenu(), nullptr);
  EXPECT_TRUE(cursors().readoutMenu()->isVisible());
  ASSERT_EQ(cursors().readoutMenu()->actions().size(), 1);
  EXPECT_EQ(cursors().readoutMenu()->actions().front()->text(), "Copy the readout");
  cursors().readoutMenu()->actions().front()->trigger();
  cursors().readoutMenu()->hide();
  const std::string text = pair().readout(form_->schedule.Chart1).text();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), text);
  EXPECT_NE(text.find('\t'), std::string::npos);
  cursors().setCopyCaption("Копировать показания");
  EXPECT_EQ(cursors().readoutMenu()->actions().front()->text(), "Копировать показания");
}

// The readout stands in an upper corner, inside the canvas and away from the cursors;
// the dashed lines are drawn over the curves.
TEST_F(ChartCursorsTest, TheReadoutStandsAwayFromTheCursors) {
  drawSchedule();
  const QRect area = canvas()->contentsRect();
  struct Case {
    double a, b;
    bool onRight;
  };
  const Case cases[] = {{0.1, 0.3, true}, {0.7, 0.9, false}, {0.2, 0.6, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a);
    pair().remove();
    click({px(c.a), 250});
    click({px(c.b), 250});
    const QRect box = cursors().readoutRect();
    ASSERT_FALSE(box.isEmpty());
    EXPECT_TRUE(area.contains(box)) << box.x() << "," << box.y();
    EXPECT_LT(box.top(), area.height() / 3);
    EXPECT_EQ(box.center().x() > area.center().x(), c.onRight);
  }
  const QImage shot = canvas()->grab().toImage();
  const int column = *cursors().column(0);
  int grey = 0;
  for (int y = area.height() / 2; y < area.bottom(); ++y) {
    const QColor p = shot.pixelColor(column, y);
    if (p.red() == p.green() && p.green() == p.blue() && p.red() < 128) ++grey;
  }
  EXPECT_GT(grey, area.height() / 8);  // a dashed line, down to the bottom
}

// A note (a column that stopped early) adds a line of its own under the rows; the box,
// cut to the canvas, stays inside it however long the note.
TEST_F(ChartCursorsTest, TheReadoutMakesRoomForItsNotes) {
  drawSchedule();
  click({px(0.3), 200});
  const QRect plain = cursors().readoutRect();
  ASSERT_FALSE(plain.isEmpty());
  model::CursorReadout r = pair().readout(form_->schedule.Chart1);
  // Wider than the hint line, narrower than the canvas.
  r.notes = {
      "A column that stopped early: 5 of 10 values used; row 6 is empty, and the readout "
      "gives the whole line"};
  pair().setReadout(form_->schedule.Chart1, r);
  const QRect noted = cursors().readoutRect();
  EXPECT_EQ(noted.height() - plain.height(), QFontMetrics(canvas()->font()).height());
  EXPECT_GE(noted.width(), plain.width());
  EXPECT_TRUE(canvas()->contentsRect().contains(noted));
}

TEST_F(ChartCursorsTest, PicturesLeaveTheCursorsOut) {
  drawSchedule();
  const QImage before = qt::renderChart(*plot_);
  click({px(0.3), 200});
  click({px(0.6), 200});
  ASSERT_FALSE(cursors().readoutRect().isEmpty());
  EXPECT_EQ(qt::renderChart(*plot_), before);
}

// One pair through the five stacked charts: a click on one shows the cursor on all.
TEST_F(ChartCursorsTest, OneClickPlacesTheCursorOnAllFiveCharts) {
  FiveSchedulesPage& five = form_->fiveSchedules;
  five.RadioButton8.click();
  for (model::ComboBox* p : five.pickers()) p->setItemIndex(0);
  five.ComboBox5.setItemIndex(1);
  five.ComboBox7.setItemIndex(2);
  five.Button9.click();
  while (five.Timer4.enabled()) five.Timer4.fire();
  std::vector<std::unique_ptr<ChartPlot>> plots;
  int top = 0;
  for (model::Chart* c : five.charts()) {
    plots.emplace_back(qobject_cast<ChartPlot*>(qt::bindChart(*c, &host_)));
    plots.back()->setGeometry(0, top, 800, 130);
    plots.back()->show();
    top += 131;
  }
  settle();
  QWidget* third = plots[2]->canvas();
  const int at = static_cast<int>(std::lround(plots[2]->canvasMap(QwtPlot::xBottom).transform(4)));
  mouse(third, QEvent::MouseButtonPress, {at + 1, 40}, Qt::LeftButton, Qt::LeftButton);
  mouse(third, QEvent::MouseButtonRelease, {at + 1, 40}, Qt::LeftButton, Qt::NoButton);
  settle();
  EXPECT_EQ(five.cursors().position(0), 4.0);
  // The charts that drew a column share its time axis, and show the line and their
  // readout; the others, which keep an axis of their own, show nothing and take no click.
  for (int k = 0; k < kFiveCharts; ++k) {
    SCOPED_TRACE(k);
    ChartCursors* c = plots[k]->cursors();
    ASSERT_NE(c, nullptr);
    const bool drawn = k == 0 || k == 2;
    EXPECT_EQ(c->overlay()->isVisible(), drawn);
    EXPECT_EQ(c->column(0), drawn ? std::optional<int>(at) : std::nullopt);
    EXPECT_EQ(c->readoutRect().isEmpty(), !drawn);
  }
  QWidget* empty = plots[3]->canvas();
  mouse(empty, QEvent::MouseButtonPress, {20, 40}, Qt::LeftButton, Qt::LeftButton);
  mouse(empty, QEvent::MouseButtonRelease, {20, 40}, Qt::LeftButton, Qt::NoButton);
  settle();
  EXPECT_EQ(five.cursors().placed(), 1);
  // Escape on any of them removes the pair from all.
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(plots[4]->canvas(), &esc);
  settle();
  EXPECT_FALSE(five.cursors().shown());
  for (const auto& p : plots) EXPECT_FALSE(p->cursors()->overlay()->isVisible());
}

// A click on a sampled curve of millions of samples stands the cursor on the sample
// nearest to it.
TEST_F(ChartCursorsTest, AClickOnASampledCurveStandsOnItsNearestSample) {
  model::Chart chart{&form_->schedule.TabSheet2, "long"};
  chart.setBounds(0, 0, 800, 500);
  model::Axis bottom = chart.bottomAxis();
  bottom.min = 0;
  bottom.max = 2;
  chart.setBottomAxis(bottom);
  const size_t n = 2'000'001;
  chart.addSeries("s", model::colors::Red)
      .setSampled(
          {.ys = std::make_shared<const std::vector<double>>(n, 0.5), .count = n, .dx = 1e-6});
  model::CursorPair own;
  own.attach(chart);
  QWidget host;
  host.resize(800, 500);
  auto* plot = qobject_cast<ChartPlot*>(qt::bindChart(chart, &host));
  host.show();
  settle(plot);
  const QwtScaleMap map = plot->canvasMap(QwtPlot::xBottom);
  const QPoint at(static_cast<int>(std::lround(map.transform(0.7))), 100);
  mouse(plot->canvas(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  mouse(plot->canvas(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  settle(plot);
  ASSERT_TRUE(own.position(0));
  const double x = map.invTransform(at.x()), stood = *own.position(0);
  EXPECT_EQ(stood, chart.seriesAt(0).pointX(static_cast<size_t>(std::lround(x / 1e-6))));
  EXPECT_LE(std::fabs(stood - x), 0.5e-6);
  EXPECT_EQ(plot->cursors()->column(0), at.x());
}

TEST_F(ChartCursorsTest, ChartsWithoutCursorsHaveNoCursorTool) {
  model::Chart bare{&form_->schedule.TabSheet2, "bare"};
  bare.addSeries("s", model::colors::Red).addXY(0, 0);
  std::unique_ptr<ChartPlot> plot(qobject_cast<ChartPlot*>(qt::bindChart(bare, &host_)));
  EXPECT_EQ(plot->cursors(), nullptr);
}

}  // namespace
}  // namespace kaldren
