// Animation and redraw speed of a real chart window (run under Xvfb: xvfb-run -a).
//
// A model chart configured as the schedule chart is bound to a QwtPlot in a shown window,
// and a model timer at 1 ms is bound to the clock. Its tick appends one point (raw) or 50
// (spline), as the schedule page's tick does, and sets the interval again each tick.
// Each animation case ends at the curve length it names and is measured over its last few
// seconds of ticks: achieved ticks per second, and that as a ratio to the 1000 asked for.
// Then the time from appending a whole curve to its picture on screen, and from a zoom or
// resize to the replotted picture of six full curves.
//
// The "5 Schedules" cases do the same with five stacked charts, as that page lays them
// out, each tick appending one point (or 50) to every chart.
//
// Output, one line per case:
//   raw_65535 ticks_per_s=<measured> ratio=<measured/1000>
//   five_raw_5x65535 ticks_per_s=<measured> ratio=<measured/1000>
//   construct_65535 ms=<median>
//   replot6_65535 ms=<median>   (and the zoom, resize, plain replot and fat 3D cases apart)
#include "qt/chart_binder.h"
#include "qt/chart_zoomer.h"
#include "qt/timer_binder.h"

#include <qwt_plot_canvas.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/chart.h"
#include "model/dispatcher.h"
#include "model/form.h"
#include "model/timer.h"

using namespace kaldren;

namespace {

struct PrintedMessages : model::MessageService {
  void showError(const std::string& text) override { std::fprintf(stderr, "error: %s\n", text.c_str()); }
  void showInfo(const std::string& text) override { std::fprintf(stderr, "info: %s\n", text.c_str()); }
};

// A measured series: two slow waves and some noise, scaled into -1 ... 1.
std::vector<double> samples(int n, unsigned seed) {
  std::vector<double> v(n);
  unsigned r = seed;
  for (int k = 0; k < n; ++k) {
    r = r * 1103515245u + 12345u;
    const double noise = ((r >> 8) % 2001) / 1000.0 - 1.0;
    v[k] = 0.6 * std::sin(k / (300.0 + 40 * seed)) + 0.25 * std::sin(k / 37.0) + 0.1 * noise;
  }
  return v;
}

// Counts the canvas' own paints (direct paints of new points are not among them).
struct PaintCounter : QObject {
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

class Bench {
 public:
  Bench() : form_("Bench", "Bench", &dispatcher_), chart_(&form_, "Chart1"), timer_(&form_, "Timer1") {
    model::Axis left;
    left.min = -1.01;
    left.max = 1.01;
    left.italicLabels = true;
    left.gridDashed = true;
    model::Axis bottom;
    bottom.min = 0;
    bottom.max = 1;
    bottom.labels = bottom.ticks = bottom.grid = false;
    bottom.positionPercent = 50;
    chart_.setLeftAxis(left);
    chart_.setBottomAxis(bottom);
    chart_.setLegendVisible(true);
    chart_.setAllowZoom(true);
    chart_.setAllowPan(true);
    const model::Color six[] = {model::colors::Red,   model::colors::Orange, model::colors::Green,
                             model::colors::Black, model::colors::Blue,   model::colors::Fuchsia};
    const char* names[] = {"Series1", "Series7", "Series2", "Series3", "Series4", "Series5"};
    for (int i = 0; i < 6; ++i) chart_.addSeries(names[i], six[i]);
    chart_.setBounds(0, 0, 1000, 700);

    window_.resize(1000, 700);
    plot_ = static_cast<qt::ChartPlot*>(qt::bindChart(chart_, &window_));
    qt::bindTimer(timer_, &window_);
    plot_->canvas()->installEventFilter(&paints_);
    window_.show();
    settle(300);
  }

  void animation(const std::string& name, int samples, int pointsPerTick) {
    model::LineSeries& s = chart_.seriesAt(0);
    clearAll();
    const int ticks = pointsPerTick == 1 ? samples : samples - 1;
    const int points = pointsPerTick == 1 ? samples : ticks * pointsPerTick;
    const std::vector<double> y = ::samples(points, 1);
    // The run up to the measured window is drawn at once, as if animated before.
    const int window = std::min(ticks, 3000);
    int tick = ticks - window;
    {
      const model::LineSeries::Batch batch(s);
      for (int k = 0; k < tick * pointsPerTick; ++k) s.addXY(xOf(k, points, pointsPerTick), y[k]);
    }
    s.setTitle(name);
    settle(100);

    QEventLoop loop;
    timer_.onTimer = [&] {
      timer_.setInterval(1);  // the tick re-reads its rate, as the page's tick does
      {
        const model::LineSeries::Batch batch(s);
        for (int j = 0; j < pointsPerTick; ++j) {
          const int k = tick * pointsPerTick + j;
          s.addXY(xOf(k, points, pointsPerTick), y[k]);
        }
      }
      if (++tick >= ticks) {
        timer_.setEnabled(false);
        loop.quit();
      }
    };
    const int directBefore = plot_->directPaintCount();
    const int replotsBefore = plot_->replotCount();
    QElapsedTimer clock;
    clock.start();
    timer_.setInterval(1);
    timer_.setEnabled(true);
    loop.exec();
    const double seconds = clock.nsecsElapsed() / 1e9;
    const double rate = window / seconds;
    std::printf("%s ticks_per_s=%.1f ratio=%.3f\n", name.c_str(), rate, rate / 1000.0);
    std::fprintf(stderr, "  %s: %d ticks in %.2f s, %d frames painted directly, %d replots\n",
                 name.c_str(), window, seconds, plot_->directPaintCount() - directBefore,
                 plot_->replotCount() - replotsBefore);
    std::fflush(stdout);
    timer_.onTimer = nullptr;
  }

  // Construct drawn at once: the title, every point, and the time until it is on screen.
  void construct(int n, int runs) {
    const std::vector<double> y = ::samples(n, 2);
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
      clearAll();
      settle(50);
      QElapsedTimer clock;
      clock.start();
      model::LineSeries& s = chart_.seriesAt(0);
      s.setTitle("Temp");
      {
        const model::LineSeries::Batch batch(s);
        for (int k = 0; k < n; ++k) s.addXY(double(k) / (n - 1), y[k]);
      }
      untilPainted();
      ms.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::printf("construct_%d ms=%.2f\n", n, median(ms));
    std::fflush(stdout);
  }

  void replots(int n, int runs) {
    clearAll();
    for (int c = 0; c < 6; ++c) {
      const std::vector<double> y = ::samples(n, 3 + c);
      model::LineSeries& s = chart_.seriesAt(c);
      s.setTitle("Curve " + std::to_string(c + 1));
      const model::LineSeries::Batch batch(s);
      for (int k = 0; k < n; ++k) s.addXY(double(k) / (n - 1), y[k]);
    }
    settle(100);
    std::vector<double> zoom, resize, plain;
    for (int r = 0; r < runs; ++r) {
      zoom.push_back(timed([&] { plot_->zoomer()->zoom(QRectF(0.2, -0.8, 0.5, 1.5)); }));
      zoom.push_back(timed([&] { plot_->zoomer()->restoreBase(); }));
      resize.push_back(timed([&] { chart_.setBounds(0, 0, 1000 - 8 * (r % 2 + 1), 700); }));
      plain.push_back(timed([&] { plot_->replot(); }));
    }
    chart_.setBounds(0, 0, 1000, 700);
    // The options' fat lines and 3D view: a shadow copy of every curve besides.
    for (const auto& s : chart_.series()) s->setPenWidth(2);
    chart_.setView3D(true);
    settle(100);
    std::vector<double> fat3d;
    for (int r = 0; r < runs; ++r) fat3d.push_back(timed([&] { plot_->replot(); }));
    for (const auto& s : chart_.series()) s->setPenWidth(1);
    chart_.setView3D(false);
    std::vector<double> all = zoom;
    all.insert(all.end(), resize.begin(), resize.end());
    std::printf("replot6_%d ms=%.2f\n", n, median(all));
    std::printf("replot6_%d_zoom ms=%.2f\n", n, median(zoom));
    std::printf("replot6_%d_resize ms=%.2f\n", n, median(resize));
    std::printf("replot6_%d_replot ms=%.2f\n", n, median(plain));
    std::printf("replot6_%d_fat_3d ms=%.2f\n", n, median(fat3d));
    std::fflush(stdout);
  }

 private:
  static double xOf(int k, int points, int pointsPerTick) {
    // Raw samples lie at k / (N - 1); spline points at s / SplineCount.
    return pointsPerTick == 1 ? double(k) / (points - 1) : double(k) / points;
  }

  void clearAll() {
    for (const auto& s : chart_.series()) {
      s->clear();
      s->setTitle(" ");
    }
  }

  // Runs the event loop for `ms` milliseconds.
  static void settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
  }

  // Runs events until the plot has nothing left to draw and the canvas has painted.
  void untilPainted() {
    const int before = paints_.paints;
    for (int i = 0; i < 1000; ++i) {
      QApplication::processEvents();
      if (!plot_->replotPending() && !plot_->pointsPending() && paints_.paints > before) break;
    }
  }

  double timed(const std::function<void()>& change) {
    QElapsedTimer clock;
    clock.start();
    change();
    untilPainted();
    return clock.nsecsElapsed() / 1e6;
  }

  static double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
  }

  PrintedMessages messages_;
  model::Dispatcher dispatcher_{messages_};
  model::Form form_;
  model::Chart chart_;
  model::Timer timer_;
  QWidget window_;
  qt::ChartPlot* plot_ = nullptr;
  PaintCounter paints_;
};

// Five charts stacked as on the "5 Schedules" page: fixed -1.02 .. 1.02, dashed grids, a
// colour each, no zoom; the bottom axis runs to the last point's index.
class FiveBench {
 public:
  FiveBench() : form_("Bench5", "Bench5", &dispatcher_), timer_(&form_, "Timer4") {
    const model::Color colours[] = {model::colors::Red, model::colors::Orange,
                                    model::colors::Green, model::colors::Black,
                                    model::colors::Blue};
    window_.resize(1000, 700);
    for (int k = 0; k < 5; ++k) {
      charts_.push_back(std::make_unique<model::Chart>(&form_, "Chart" + std::to_string(4 + k)));
      model::Chart& c = *charts_.back();
      model::Axis left;
      left.min = -1.02;
      left.max = 1.02;
      left.labels = false;
      left.gridDashed = true;
      left.gridColor = model::colors::GridGray;
      c.setLeftAxis(left);
      model::Axis bottom;
      bottom.labels = false;
      bottom.gridDashed = true;
      bottom.gridColor = model::colors::GridGray;
      c.setBottomAxis(bottom);
      c.addSeries("LineSeries", colours[k]);
      c.setBounds(0, 140 * k, 1000, 139);
      plots_.push_back(static_cast<qt::ChartPlot*>(qt::bindChart(c, &window_)));
    }
    qt::bindTimer(timer_, &window_);
    window_.show();
    settle(300);
  }

  void animation(const std::string& name, int samples, int pointsPerTick) {
    const int ticks = pointsPerTick == 1 ? samples : samples - 1;
    const int points = pointsPerTick == 1 ? samples : ticks * pointsPerTick;
    std::vector<std::vector<double>> y;
    for (int k = 0; k < 5; ++k) {
      y.push_back(::samples(points, 10 + k));
      model::Axis bottom = charts_[k]->bottomAxis();
      bottom.min = 0;
      bottom.max = pointsPerTick == 1 ? points - 1 : points;
      charts_[k]->setBottomAxis(bottom);
      charts_[k]->seriesAt(0).clear();
    }
    const int window = std::min(ticks, 3000);
    int tick = ticks - window;
    for (int k = 0; k < 5; ++k) {
      model::LineSeries& s = charts_[k]->seriesAt(0);
      const model::LineSeries::Batch batch(s);
      for (int j = 0; j < tick * pointsPerTick; ++j) s.add(y[k][j]);
    }
    settle(100);

    QEventLoop loop;
    timer_.onTimer = [&] {
      timer_.setInterval(1);
      for (int k = 0; k < 5; ++k) {
        model::LineSeries& s = charts_[k]->seriesAt(0);
        const model::LineSeries::Batch batch(s);
        for (int j = 0; j < pointsPerTick; ++j) s.add(y[k][tick * pointsPerTick + j]);
      }
      if (++tick >= ticks) {
        timer_.setEnabled(false);
        loop.quit();
      }
    };
    int direct = 0, replots = 0;
    for (auto* p : plots_) {
      direct -= p->directPaintCount();
      replots -= p->replotCount();
    }
    QElapsedTimer clock;
    clock.start();
    timer_.setInterval(1);
    timer_.setEnabled(true);
    loop.exec();
    const double seconds = clock.nsecsElapsed() / 1e9;
    const double rate = window / seconds;
    for (auto* p : plots_) {
      direct += p->directPaintCount();
      replots += p->replotCount();
    }
    std::printf("%s ticks_per_s=%.1f ratio=%.3f\n", name.c_str(), rate, rate / 1000.0);
    std::fprintf(stderr, "  %s: %d ticks in %.2f s, %d chart frames painted directly, %d replots\n",
                 name.c_str(), window, seconds, direct, replots);
    std::fflush(stdout);
    timer_.onTimer = nullptr;
  }

 private:
  static void settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
  }

  PrintedMessages messages_;
  model::Dispatcher dispatcher_{messages_};
  model::Form form_;
  std::vector<std::unique_ptr<model::Chart>> charts_;
  model::Timer timer_;
  QWidget window_;
  std::vector<qt::ChartPlot*> plots_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Bench bench;
  for (int n : {1000, 10000, 30000, 65535}) bench.animation("raw_" + std::to_string(n), n, 1);
  bench.animation("spline_1311", 1311, 50);
  bench.construct(65535, 9);
  bench.replots(65535, 9);
  FiveBench five;
  five.animation("five_raw_5x65535", 65535, 1);
  five.animation("five_spline_5x1311", 1311, 50);
  return 0;
}
