// Animation and redraw speed of a real chart window (run under Xvfb: xvfb-run -a).
//
// The schedule chart, configured as the program configures it, is bound to a QwtPlot in a
// shown window, and a model timer at 1 ms is bound to the clock. Its tick appends one point
// (raw) or 50 (spline), as the schedule page's tick does, and sets the interval again each
// tick. Each animation case ends at the curve length it names and is measured over its last
// few seconds of ticks: achieved ticks per second, that as a ratio to the 1000 asked for,
// and the process' CPU seconds per wall second meanwhile.
// Then the time from appending a whole curve to its picture on screen, and from a replot, a
// zoom or a resize to the picture of six full curves, in each line style; and of five
// curves of a long recording (20,000,000 samples each), whole and zoomed to 1,000 samples.
//
// Last, the cost of an animation in the program's own main window: a raw column of 65535
// numbers animated at 1 ms/p for ten seconds, as the process' CPU seconds per wall second
// (the X server's share is not counted), the ticks run, and how often a thread of the
// process slept and was woken again (its voluntary context switches); then the same with
// the two measuring cursors standing on the curve.
//
// The portraits the same way: a chart configured as the phase portrait, whose tick
// appends one point (LSM) or 50 (spline) of a smoothed column against its derivative, or
// of one smoothed column against another; and the time from a zoom of a whole portrait
// to its replotted picture.
//
// The "5 Schedules" cases do the same with five stacked charts, as that page lays them
// out, each tick appending one point (or 50) to every chart.
//
// Groups of cases named on the command line run alone, e.g. `bench_animation replot cpu`;
// `dark` among them draws every chart in the dark look ("Dark charts" on in the window).
//
// Output, one line per case:
//   raw_65535 ticks_per_s=<measured> ratio=<measured/1000> cpu_share=<cpu s / wall s>
//   five_raw_5x65535 ticks_per_s=<measured> ratio=<measured/1000>
//   construct_65535 ms=<median>
//   replot6_empty ms=<median>   (a replot of the same chart with no points: the floor)
//   replot6_65535_plain ms=<median> vs_empty=<over an empty frame timed in turn with it>
//       (and _fat, _3d, _fat_3d)
//   replot6_65535_zoom ms=<median>   (and _resize)
//   long_empty ms=<median>   (the chart's empty frame: axes, grid, legend)
//   replot_long_20M ms=<median> vs_empty=<over the empty frame timed in turn with it>
//       (five sampled curves of 20,000,000 points, replotted as replot6_65535_plain is)
//   replot_long_20M_afresh ms=<median> vs_empty=<...>   (their pixels worked out anew)
//   zoom_long_20M ms=<median> vs_empty=<...>   (the same zoomed to 1,000 samples)
//   pan_long_20M ms=<median> vs_empty=<...>   (a view of 2,000,000 samples moved along)
//   (a line naming replot_long_20M_afresh as the whole replot's figure)
//   cpu_raw_65535 cpu_share=<cpu s / wall s> ticks_per_s=<measured> ratio=<measured/1000>
//       wakeups_per_s=<measured>
//   cpu_cursors_raw_65535 ...  (the same with the two measuring cursors standing)
//   phase_lsm_65535 ticks_per_s=<measured> ratio=<measured/1000> cpu_share=<cpu s / wall s>
//   phase_lsm_65535_trail200 ... (the same run drawn as a trail of its last 200 points)
//   replot_phase_65535 ms=<median>
#include <qwt_plot_canvas.h>
#include <qwt_plot_item.h>
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/portrait.h"
#include "model/chart.h"
#include "model/dispatcher.h"
#include "model/form.h"
#include "model/timer.h"
#include "numeric/kld.h"
#include "numeric/level_pyramid.h"
#include "numeric/lsm.h"
#include "numeric/spline.h"
#include "pages/portrait_page.h"
#include "pages/schedule_chart.h"
#include "qt/chart_binder.h"
#include "qt/chart_curve.h"
#include "qt/chart_zoomer.h"
#include "qt/startup_host.h"
#include "qt/timer_binder.h"

using namespace kaldren;

namespace {

struct PrintedMessages : model::MessageService {
  void showError(const std::string& text) override {
    std::fprintf(stderr, "error: %s\n", text.c_str());
  }
  void showInfo(const std::string& text) override {
    std::fprintf(stderr, "info: %s\n", text.c_str());
  }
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

// A long recording of the same shape: the waves of samples(65535, seed) stretched over
// `n` samples, the noise of every sample as strong, so its picture is as busy as theirs.
std::vector<double> longSamples(size_t n, unsigned seed) {
  std::vector<double> v(n);
  unsigned r = seed;
  const double stretch = 65535.0 / double(n);
  for (size_t k = 0; k < n; ++k) {
    r = r * 1103515245u + 12345u;
    const double noise = ((r >> 8) % 2001) / 1000.0 - 1.0;
    const double t = double(k) * stretch;
    v[k] = 0.6 * std::sin(t / (300.0 + 40 * seed)) + 0.25 * std::sin(t / 37.0) + 0.1 * noise;
  }
  return v;
}

// A portrait's points as the page computes them: the LSM (degree 7) or spline of a
// measured series against its derivative, or of one series against another.
struct Path {
  std::vector<double> x, y;
};

Path phasePortrait(int n, bool spline) {
  const std::vector<double> v = samples(n, 1);
  LsmFit lsm;
  SplineFit fit;
  if (spline)
    fit = kaldren::spline(v, static_cast<uint16_t>(n), "T");
  else
    lsm = mnk(v, static_cast<uint16_t>(n), 7, "T");
  const PortraitPath path = spline ? phasePath(fit) : phasePath(lsm, n);
  Path out;
  for (int i = 0; i < path.count; ++i) {
    const PortraitPoint p = portraitPoint(path, i);
    out.x.push_back(p.x);
    out.y.push_back(p.y);
  }
  return out;
}

Path pseudoPortrait(int n) {
  const std::vector<double> a = samples(n, 1), b = samples(n, 4);
  const LsmFit fx = mnk(a, static_cast<uint16_t>(n), 7, "X");
  const LsmFit fy = mnk(b, static_cast<uint16_t>(n), 7, "Y");
  const PortraitAxis ax = portraitAxis(fx.values, static_cast<uint16_t>(n));
  const PortraitAxis ay = portraitAxis(fy.values, static_cast<uint16_t>(n));
  const PortraitPath path = pseudoPath(ax, ay);
  Path out;
  for (int i = 0; i < path.count; ++i) {
    const PortraitPoint p = portraitPoint(path, i);
    out.x.push_back(p.x);
    out.y.push_back(p.y);
  }
  return out;
}

// CPU seconds of the whole process so far (the X server's share is not counted).
double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto secs = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return secs(u.ru_utime) + secs(u.ru_stime);
}

// Counts the canvas' own paints (direct paints of new points are not among them).
struct PaintCounter : QObject {
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// Every chart in the dark look.
bool gDark = false;

class Bench {
 public:
  Bench()
      : form_("Bench", "Bench", &dispatcher_),
        chart_(&form_, "Chart1"),
        portrait_(&form_, "Chart2"),
        timer_(&form_, "Timer1") {
    configureScheduleChart(chart_);
    chart_.setDark(gDark);
    chart_.setBounds(0, 0, kWidth, kHeight);
    window_.resize(kWidth, kHeight);
    plot_ = static_cast<qt::ChartPlot*>(qt::bindChart(chart_, &window_));
    qt::bindTimer(timer_, &window_);
    plot_->canvas()->installEventFilter(&paints_);
    window_.show();

    // The phase portrait's chart, in a window of the same size.
    configurePortrait(portrait_, model::colors::Maroon, "Series6");
    portrait_.setDark(gDark);
    portrait_.setBounds(0, 0, kWidth, kHeight);
    portraitWindow_.resize(kWidth, kHeight);
    portraitPlot_ = static_cast<qt::ChartPlot*>(qt::bindChart(portrait_, &portraitWindow_));
    portraitPlot_->canvas()->installEventFilter(&portraitPaints_);
    portraitWindow_.show();
    settle(300);
  }

  // A portrait run of `path`, `pointsPerTick` points a tick, measured as animation(),
  // drawn whole or as a trail of its last `trail` points.
  void portraitAnimation(const std::string& name, const Path& path, int pointsPerTick,
                         int trail = 0) {
    model::LineSeries& s = portrait_.seriesAt(0);
    s.clear();
    s.setTrail(trail);
    const int points = static_cast<int>(path.x.size());
    const int ticks = (points + pointsPerTick - 1) / pointsPerTick;
    const int window = std::min(ticks, 3000);
    int tick = ticks - window;
    {
      const model::LineSeries::Batch batch(s);
      for (int k = 0; k < tick * pointsPerTick; ++k) s.addXY(path.x[k], path.y[k]);
    }
    s.setTitle(name);
    settle(100);

    measuredRun(name, *portraitPlot_, tick, ticks, window, [&](int t) {
      const model::LineSeries::Batch batch(s);
      const int end = std::min(points, (t + 1) * pointsPerTick);
      for (int k = t * pointsPerTick; k < end; ++k) s.addXY(path.x[k], path.y[k]);
    });
    s.setTrail(0);
  }

  // A whole portrait replotted after a zoom into it and back.
  void portraitReplots(const Path& path, int runs) {
    model::LineSeries& s = portrait_.seriesAt(0);
    s.clear();
    s.setTitle("T-LSM");
    {
      const model::LineSeries::Batch batch(s);
      for (size_t k = 0; k < path.x.size(); ++k) s.addXY(path.x[k], path.y[k]);
    }
    settle(100);
    std::vector<double> zoom;
    for (int r = 0; r < runs; ++r) {
      // The zoom's glide ended at once: the replot of its final view is what is timed.
      zoom.push_back(timed(*portraitPlot_, portraitPaints_, [&] {
        portraitPlot_->zoomer()->zoom(QRectF(-0.4, -0.5, 0.7, 0.8));
        portraitPlot_->zoomer()->finishAnimation();
      }));
      zoom.push_back(
          timed(*portraitPlot_, portraitPaints_, [&] { portraitPlot_->zoomer()->restoreBase(); }));
    }
    std::printf("replot_phase_%zu ms=%.2f\n", path.x.size(), median(zoom));
    std::fflush(stdout);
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

    measuredRun(name, *plot_, tick, ticks, window, [&](int t) {
      const model::LineSeries::Batch batch(s);
      for (int j = 0; j < pointsPerTick; ++j) {
        const int k = t * pointsPerTick + j;
        s.addXY(xOf(k, points, pointsPerTick), y[k]);
      }
    });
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
    // The floor: the same chart, its six curves named but holding no points.
    for (int c = 0; c < 6; ++c) chart_.seriesAt(c).setTitle("Curve " + std::to_string(c + 1));
    settle(100);
    std::vector<double> empty;
    // The first replots warm the caches and the X server up: not counted.
    for (int r = 0; r < 2 * runs + 1; ++r) timed([&] { plot_->replot(); });
    for (int r = 0; r < 2 * runs + 1; ++r) empty.push_back(timed([&] { plot_->replot(); }));
    const double floor = median(empty);
    std::printf("replot6_empty ms=%.2f\n", floor);
    for (int c = 0; c < 6; ++c) {
      const std::vector<double> y = ::samples(n, 3 + c);
      model::LineSeries& s = chart_.seriesAt(c);
      const model::LineSeries::Batch batch(s);
      for (int k = 0; k < n; ++k) s.addXY(double(k) / (n - 1), y[k]);
    }
    settle(100);
    std::vector<double> zoom, resize;
    for (int r = 0; r < runs; ++r) {
      zoom.push_back(timed([&] { plot_->zoomer()->zoom(QRectF(0.2, -0.8, 0.5, 1.5)); }));
      zoom.push_back(timed([&] { plot_->zoomer()->restoreBase(); }));
      resize.push_back(timed([&] { chart_.setBounds(0, 0, kWidth - 8 * (r % 2 + 1), kHeight); }));
    }
    chart_.setBounds(0, 0, kWidth, kHeight);
    std::vector<double> all = zoom;
    all.insert(all.end(), resize.begin(), resize.end());
    std::printf("replot6_%d ms=%.2f\n", n, median(all));
    std::printf("replot6_%d_zoom ms=%.2f\n", n, median(zoom));
    std::printf("replot6_%d_resize ms=%.2f\n", n, median(resize));
    // The options' line styles: fat lines, the 3D view (a shadow copy of every curve), both.
    struct Style {
      const char* name;
      int width;
      bool view3D;
    };
    // Each style's floor is taken in turn with its replots, the curves hidden (their
    // points kept): an empty frame's time drifts from one stretch of a run to the next.
    const QwtPlotItemList curveItems = plot_->itemList(QwtPlotItem::Rtti_PlotCurve);
    auto showCurves = [&](bool on) {
      for (QwtPlotItem* item : curveItems) item->setVisible(on);
    };
    for (const Style& st : {Style{"plain", 1, false}, Style{"fat", 2, false}, Style{"3d", 1, true},
                            Style{"fat_3d", 2, true}}) {
      for (const auto& s : chart_.series()) s->setPenWidth(st.width);
      chart_.setView3D(st.view3D);
      settle(100);
      std::vector<double> ms, hidden;
      // More runs than the others: the medians of a busy machine settle slowly.
      for (int r = 0; r < 2 * runs + 1; ++r) {
        showCurves(false);
        hidden.push_back(timed([&] { plot_->replot(); }));
        showCurves(true);
        ms.push_back(timed([&] { plot_->replot(); }));
      }
      std::printf("replot6_%d_%s ms=%.2f vs_empty=%.3f\n", n, st.name, median(ms),
                  median(ms) / median(hidden));
      std::fprintf(stderr, "  replot6_%d_%s: its empty frame %.2f ms\n", n, st.name,
                   median(hidden));
    }
    for (const auto& s : chart_.series()) s->setPenWidth(1);
    chart_.setView3D(false);
    std::fflush(stdout);
  }

  // Five sampled curves of `n` points each over arrays of their own (the columns of a long
  // recording, shaped as the short curves above), their level pyramids made beforehand:
  // the chart replotted whole (keeping the pixels worked out, as a replot of an unchanged
  // view does, and working them out anew) and zoomed to 1,000 samples, each against the
  // empty frame (the same curves hidden) timed in turn with it.
  void longReplots(size_t n, int runs) {
    clearAll();
    std::vector<std::shared_ptr<const std::vector<double>>> columns;
    for (int c = 0; c < 5; ++c) {
      auto ys = std::make_shared<const std::vector<double>>(longSamples(n, 3 + c));
      LevelPyramid::of(ys);
      model::LineSeries& s = chart_.seriesAt(c);
      s.setTitle("Long " + std::to_string(c + 1));
      s.setSampled({.ys = ys, .count = n, .dx = 1.0 / double(n - 1)});
      columns.push_back(std::move(ys));
    }
    settle(200);
    const QwtPlotItemList curveItems = plot_->itemList(QwtPlotItem::Rtti_PlotCurve);
    auto showCurves = [&](bool on) {
      for (QwtPlotItem* item : curveItems) item->setVisible(on);
    };
    const QRectF zoomed(0.5, -1.02, 1000.0 / double(n - 1), 2.04);
    auto zoomIn = [&] {
      plot_->zoomer()->zoom(zoomed);
      plot_->zoomer()->finishAnimation();
    };
    auto zoomOut = [&] { plot_->zoomer()->restoreBase(); };
    // The first rounds warm the caches and the X server up: not counted.
    for (int r = 0; r < 2; ++r) {
      timed(zoomIn);
      timed(zoomOut);
    }
    // A replot of the whole view forgets the pixels worked out at the last one.
    auto afresh = [&] {
      for (int c = 0; c < 5; ++c) plot_->curve(c)->dropPrepared();
      plot_->replot();
    };
    auto replot = [&] { plot_->replot(); };
    // A pan over a view of a tenth of the recording, a twentieth of its width a step: a
    // view never drawn before each time, as each step of a zoom's glide is.
    const double tenth = 0.1;
    int panStep = 0;
    auto pan = [&] {
      const double left = 0.2 + tenth / 20 * (panStep++ % 100);
      plot_->zoomer()->zoom(QRectF(left, -1.02, tenth, 2.04));
      plot_->zoomer()->finishAnimation();
    };
    std::vector<double> whole, wholeEmpty, fresh, freshEmpty, zoom, zoomEmpty, panned, panEmpty;
    for (int r = 0; r < 2 * runs + 1; ++r) {
      showCurves(false);
      wholeEmpty.push_back(timed(replot));
      freshEmpty.push_back(timed(afresh));
      zoomEmpty.push_back(timed(zoomIn));
      timed(zoomOut);
      for (int k = 0; k < 3; ++k) panEmpty.push_back(timed(pan));
      timed(zoomOut);
      showCurves(true);
      timed(replot);
      whole.push_back(timed(replot));
      fresh.push_back(timed(afresh));
      zoom.push_back(timed(zoomIn));
      timed(zoomOut);
      for (int k = 0; k < 3; ++k) panned.push_back(timed(pan));
      timed(zoomOut);
    }
    const std::string count = std::to_string(n / 1000000) + "M";
    std::printf("long_empty ms=%.2f\n", median(wholeEmpty));
    std::printf("replot_long_%s ms=%.2f vs_empty=%.3f\n", count.c_str(), median(whole),
                median(whole) / median(wholeEmpty));
    std::printf("replot_long_%s_afresh ms=%.2f vs_empty=%.3f\n", count.c_str(), median(fresh),
                median(fresh) / median(freshEmpty));
    std::printf("zoom_long_%s ms=%.2f vs_empty=%.3f\n", count.c_str(), median(zoom),
                median(zoom) / median(zoomEmpty));
    std::printf("pan_long_%s ms=%.2f vs_empty=%.3f\n", count.c_str(), median(panned),
                median(panned) / median(panEmpty));
    std::printf(
        "(the replot_long_%s figure asked for is replot_long_%s_afresh: every "
        "pixel column worked out anew; replot_long_%s keeps the last replot's)\n",
        count.c_str(), count.c_str(), count.c_str());
    std::fprintf(stderr, "  zoom_long_%s: its empty frame %.2f ms\n", count.c_str(),
                 median(zoomEmpty));
    std::fflush(stdout);
    clearAll();
  }

 private:
  static constexpr int kWidth = 1400, kHeight = 900;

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
  void untilPainted() { untilPainted(*plot_, paints_); }

  static void untilPainted(qt::ChartPlot& plot, PaintCounter& paints) {
    const int before = paints.paints;
    for (int i = 0; i < 1000; ++i) {
      QApplication::processEvents();
      if (!plot.replotPending() && !plot.pointsPending() && paints.paints > before) break;
    }
  }

  double timed(const std::function<void()>& change) { return timed(*plot_, paints_, change); }

  // The same for another plot and its paint counter.
  static double timed(qt::ChartPlot& plot, PaintCounter& paints,
                      const std::function<void()>& change) {
    QElapsedTimer clock;
    clock.start();
    change();
    untilPainted(plot, paints);
    return clock.nsecsElapsed() / 1e6;
  }

  // Runs the 1 ms timer from tick `tick` to `ticks`, `append(t)` adding tick t's points as
  // the page's tick does, and prints the rate over the `window` measured ticks.
  void measuredRun(const std::string& name, qt::ChartPlot& plot, int tick, int ticks, int window,
                   const std::function<void(int)>& append) {
    QEventLoop loop;
    timer_.onTimer = [&] {
      timer_.setInterval(1);  // the tick re-reads its rate, as the page's tick does
      append(tick);
      if (++tick >= ticks) {
        timer_.setEnabled(false);
        loop.quit();
      }
    };
    const int directBefore = plot.directPaintCount();
    const int replotsBefore = plot.replotCount();
    const double cpuBefore = cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    timer_.setInterval(1);
    timer_.setEnabled(true);
    loop.exec();
    const double seconds = clock.nsecsElapsed() / 1e9;
    const double cpu = cpuSeconds() - cpuBefore;
    const double rate = window / seconds;
    std::printf("%s ticks_per_s=%.1f ratio=%.3f cpu_share=%.4f\n", name.c_str(), rate,
                rate / 1000.0, cpu / seconds);
    std::fprintf(stderr, "  %s: %d ticks in %.2f s, %d frames painted directly, %d replots\n",
                 name.c_str(), window, seconds, plot.directPaintCount() - directBefore,
                 plot.replotCount() - replotsBefore);
    std::fflush(stdout);
    timer_.onTimer = nullptr;
  }

  static double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
  }

  PrintedMessages messages_;
  model::Dispatcher dispatcher_{messages_};
  model::Form form_;
  model::Chart chart_;
  model::Chart portrait_;
  model::Timer timer_;
  QWidget window_;
  QWidget portraitWindow_;
  qt::ChartPlot* plot_ = nullptr;
  qt::ChartPlot* portraitPlot_ = nullptr;
  PaintCounter paints_;
  PaintCounter portraitPaints_;
};

// Five charts stacked as on the "5 Schedules" page: fixed -1.02 .. 1.02, dashed grids, a
// colour each, no zoom; the bottom axis runs to the last point's index.
class FiveBench {
 public:
  FiveBench() : form_("Bench5", "Bench5", &dispatcher_), timer_(&form_, "Timer4") {
    const model::Color colours[] = {model::colors::Red, model::colors::Orange, model::colors::Green,
                                    model::colors::Black, model::colors::Blue};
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
      c.setDark(gDark);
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

// Times the threads of the process went to sleep of their own accord: each is one
// wake-up later.
long long voluntarySwitches() {
  long long total = 0;
  const QDir tasks(QStringLiteral("/proc/self/task"));
  for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    std::ifstream status(("/proc/self/task/" + tid + "/status").toStdString());
    std::string key;
    long long n = 0;
    while (status >> key) {
      if (key == "voluntary_ctxt_switches:" && status >> n) total += n;
    }
  }
  return total;
}

// Paints and window updates of a run, by widget class, per second: which widgets are
// repainted how often shows where the run's drawing goes.
struct PaintTally : QObject {
  std::map<std::string, int> paints;
  int updates = 0;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint)
      ++paints[std::string(o->metaObject()->className()) + " " + o->objectName().toStdString()];
    else if (e->type() == QEvent::UpdateRequest && o->isWidgetType() &&
             static_cast<QWidget*>(o)->isWindow())
      ++updates;
    return false;
  }
  void print(double wall) const {
    std::fprintf(stderr, "  window updates %.1f/s; paints/s:", updates / wall);
    for (const auto& [name, count] : paints)
      std::fprintf(stderr, " %s=%.1f", name.c_str(), count / wall);
    std::fprintf(stderr, "\n");
  }
};

// A raw column of `n` numbers animated at 1 ms/p in the program's main window, through
// its own controls, for `seconds`; with `cursors`, the two measuring cursors stand on the
// curve (behind the run) while it is measured.
void windowAnimation(QApplication& app, int n, double seconds, bool cursors = false) {
  QTemporaryDir dir;
  qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toUtf8());
  qputenv("KALDREN_SPLASH_MS", "0");
  const QString file = dir.path() + "/wave.txt";
  {
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
      return;
    }
    QByteArray text = "Wave\r\n";
    for (double v : samples(n, 5)) text += QByteArray::number(v, 'g', 12) + "\r\n";
    out.write(text);
  }
  qt::QtStartupHost host(app, {file.toStdString()}, '.');
  host.showSplash();
  host.initApplication();
  host.destroySplash();
  host.createMainWindow();
  host.showMainWindow();
  TForm1& f = *host.form();
  auto settle = [](int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
  };
  settle(300);
  if (gDark) f.Form4->CheckBox11.click();  // "Dark charts"
  f.schedule.RadioButton3.click();         // raw: "No" smoothing
  if (!f.schedule.CheckBox1.checked()) f.schedule.CheckBox1.click();
  f.schedule.TrackBar1.userSetPosition(1);
  settle(200);
  f.schedule.consGraph.click();
  if (!f.schedule.Timer1.enabled()) {
    std::fprintf(stderr, "cpu_raw_%d: the run did not start\n", n);
    return;
  }
  settle(500);  // past the start of the run
  const std::string name =
      std::string(cursors ? "cpu_cursors_raw_" : "cpu_raw_") + std::to_string(n);
  if (cursors) {
    f.schedule.cursors().place(0);
    f.schedule.cursors().place(1);  // the last point drawn so far
    if (f.schedule.cursors().placed() != 2) {
      std::fprintf(stderr, "%s: the cursors were not placed\n", name.c_str());
      return;
    }
  }

  PaintTally tally;
  app.installEventFilter(&tally);
  const int drawnBefore = f.schedule.drawIndex();
  const double cpuBefore = cpuSeconds();
  const long long wakeBefore = voluntarySwitches();
  QElapsedTimer clock;
  clock.start();
  QEventLoop loop;
  QTimer::singleShot(static_cast<int>(seconds * 1000), Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
  const double wall = clock.nsecsElapsed() / 1e9;
  const double cpu = cpuSeconds() - cpuBefore;
  const long long wakeups = voluntarySwitches() - wakeBefore;
  const int ticks = f.schedule.drawIndex() - drawnBefore;
  app.removeEventFilter(&tally);
  const bool running = f.schedule.Timer1.enabled();
  if (running) f.AbortAction.execute();
  settle(100);
  const double rate = ticks / wall;
  std::printf("%s cpu_share=%.4f ticks_per_s=%.1f ratio=%.3f wakeups_per_s=%.1f\n", name.c_str(),
              cpu / wall, rate, rate / 1000.0, wakeups / wall);
  std::fprintf(stderr, "  %s: %.3f CPU s in %.2f s, %d ticks%s\n", name.c_str(), cpu, wall, ticks,
               running ? "" : " (the run ended early)");
  tally.print(wall);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Groups named on the command line run alone (animation, construct, replot, long,
  // portrait, five, cpu, cursors); with none named, all of them run.
  QStringList only = app.arguments().mid(1);
  gDark = only.removeAll(QStringLiteral("dark")) > 0;
  if (gDark) std::printf("look=dark\n");
  auto runs = [&](const char* group) { return only.isEmpty() || only.contains(group); };
  if (runs("animation") || runs("construct") || runs("replot") || runs("long") ||
      runs("portrait")) {
    Bench bench;
    if (runs("animation")) {
      for (int n : {1000, 10000, 30000, 65535}) bench.animation("raw_" + std::to_string(n), n, 1);
      bench.animation("spline_1311", 1311, 50);
    }
    if (runs("construct")) bench.construct(65535, 9);
    if (runs("replot")) bench.replots(65535, 9);
    if (runs("long")) bench.longReplots(20'000'000, 9);
    if (runs("portrait")) {
      const Path phase = phasePortrait(65535, false);
      bench.portraitAnimation("phase_lsm_65535", phase, 1);
      bench.portraitAnimation("phase_spline_1311", phasePortrait(1311, true), 50);
      bench.portraitAnimation("pseudo_lsm_65535", pseudoPortrait(65535), 1);
      // A trail of the newest points: painted afresh where it changed every frame.
      bench.portraitAnimation("phase_lsm_65535_trail200", phase, 1, 200);
      bench.portraitAnimation("phase_lsm_65535_trail5000", phase, 1, 5000);
      bench.portraitAnimation("phase_spline_1311_trail200", phasePortrait(1311, true), 50, 200);
      bench.portraitReplots(phase, 9);
    }
  }
  if (runs("five")) {
    FiveBench five;
    five.animation("five_raw_5x65535", 65535, 1);
    five.animation("five_spline_5x1311", 1311, 50);
  }
  if (runs("cpu")) windowAnimation(app, 65535, 10.0);
  if (runs("cursors")) windowAnimation(app, 65535, 10.0, true);
  return 0;
}
