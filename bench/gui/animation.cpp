// Animation and redraw speed of a real chart window (run under Xvfb: xvfb-run -a).
//
// The schedule chart, configured as the program configures it, is bound to a QwtPlot in a
// shown window, and a model timer at 1 ms is bound to the clock. Its tick appends one point
// (raw) or 50 (spline), as the schedule page's tick does, and sets the interval again each
// tick. Each animation case ends at the curve length it names and is measured over its last
// few seconds of ticks: achieved ticks per second, and that as a ratio to the 1000 asked for.
// Then the time from appending a whole curve to its picture on screen, and from a replot, a
// zoom or a resize to the picture of six full curves, in each line style.
//
// Last, the cost of an animation in the program's own main window: a raw column of 65535
// numbers animated at 1 ms/p for ten seconds, as the process' CPU seconds per wall second
// (the X server's share is not counted), the ticks run, and how often a thread of the
// process slept and was woken again (its voluntary context switches).
//
// Output, one line per case:
//   raw_65535 ticks_per_s=<measured> ratio=<measured/1000>
//   construct_65535 ms=<median>
//   replot6_65535_plain ms=<median>   (and _fat, _3d, _fat_3d; the zoom and resize cases)
//   cpu_raw_65535 cpu_share=<cpu s / wall s> ticks_per_s=<measured> ratio=<measured/1000>
//       wakeups_per_s=<measured>
#include "qt/chart_binder.h"
#include "qt/chart_zoomer.h"
#include "qt/timer_binder.h"

#include <qwt_plot_canvas.h>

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
#include <string>
#include <vector>

#include "qt/startup_host.h"
#include "ui/chart.h"
#include "ui/dispatcher.h"
#include "ui/form.h"
#include "ui/timer.h"
#include "views/schedule_chart.h"

using namespace kaldren;

namespace {

struct PrintedMessages : ui::MessageService {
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
    configureScheduleChart(chart_);
    chart_.setBounds(0, 0, kWidth, kHeight);
    window_.resize(kWidth, kHeight);
    plot_ = static_cast<qt::ChartPlot*>(qt::bindChart(chart_, &window_));
    qt::bindTimer(timer_, &window_);
    plot_->canvas()->installEventFilter(&paints_);
    window_.show();
    settle(300);
  }

  void animation(const std::string& name, int samples, int pointsPerTick) {
    ui::LineSeries& s = chart_.seriesAt(0);
    clearAll();
    const int ticks = pointsPerTick == 1 ? samples : samples - 1;
    const int points = pointsPerTick == 1 ? samples : ticks * pointsPerTick;
    const std::vector<double> y = ::samples(points, 1);
    // The run up to the measured window is drawn at once, as if animated before.
    const int window = std::min(ticks, 3000);
    int tick = ticks - window;
    {
      const ui::LineSeries::Batch batch(s);
      for (int k = 0; k < tick * pointsPerTick; ++k) s.addXY(xOf(k, points, pointsPerTick), y[k]);
    }
    s.setTitle(name);
    settle(100);

    QEventLoop loop;
    timer_.onTimer = [&] {
      timer_.setInterval(1);  // the tick re-reads its rate, as the page's tick does
      {
        const ui::LineSeries::Batch batch(s);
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
      ui::LineSeries& s = chart_.seriesAt(0);
      s.setTitle("Temp");
      {
        const ui::LineSeries::Batch batch(s);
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
      ui::LineSeries& s = chart_.seriesAt(c);
      s.setTitle("Curve " + std::to_string(c + 1));
      const ui::LineSeries::Batch batch(s);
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
    for (const Style& st : {Style{"plain", 1, false}, Style{"fat", 2, false},
                            Style{"3d", 1, true}, Style{"fat_3d", 2, true}}) {
      for (const auto& s : chart_.series()) s->setPenWidth(st.width);
      chart_.setView3D(st.view3D);
      settle(100);
      std::vector<double> ms;
      // More runs than the others: the medians of a busy machine settle slowly.
      for (int r = 0; r < 2 * runs + 1; ++r) ms.push_back(timed([&] { plot_->replot(); }));
      std::printf("replot6_%d_%s ms=%.2f\n", n, st.name, median(ms));
    }
    for (const auto& s : chart_.series()) s->setPenWidth(1);
    chart_.setView3D(false);
    std::fflush(stdout);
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
  ui::Dispatcher dispatcher_{messages_};
  ui::Form form_;
  ui::Chart chart_;
  ui::Timer timer_;
  QWidget window_;
  qt::ChartPlot* plot_ = nullptr;
  PaintCounter paints_;
};

// CPU seconds of the whole process so far.
double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto secs = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return secs(u.ru_utime) + secs(u.ru_stime);
}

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

// A raw column of `n` numbers animated at 1 ms/p in the program's main window, through
// its own controls, for `seconds`.
void windowAnimation(QApplication& app, int n, double seconds) {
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
  f.RadioButton3.click();  // raw: "No" smoothing
  if (!f.CheckBox1.checked()) f.CheckBox1.click();
  f.TrackBar1.userSetPosition(1);
  settle(200);
  f.consGraph.click();
  if (!f.Timer1.enabled()) {
    std::fprintf(stderr, "cpu_raw_%d: the run did not start\n", n);
    return;
  }
  settle(500);  // past the start of the run

  const int drawnBefore = f.state().DrawIndex;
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
  const int ticks = f.state().DrawIndex - drawnBefore;
  const bool running = f.Timer1.enabled();
  if (running) f.AbortAction.execute();
  settle(100);
  const double rate = ticks / wall;
  std::printf("cpu_raw_%d cpu_share=%.4f ticks_per_s=%.1f ratio=%.3f wakeups_per_s=%.1f\n", n,
              cpu / wall, rate, rate / 1000.0, wakeups / wall);
  std::fprintf(stderr, "  cpu_raw_%d: %.3f CPU s in %.2f s, %d ticks%s\n", n, cpu, wall, ticks,
               running ? "" : " (the run ended early)");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  {
    Bench bench;
    for (int n : {1000, 10000, 30000, 65535}) bench.animation("raw_" + std::to_string(n), n, 1);
    bench.animation("spline_1311", 1311, 50);
    bench.construct(65535, 9);
    bench.replots(65535, 9);
  }
  windowAnimation(app, 65535, 10.0);
  return 0;
}
