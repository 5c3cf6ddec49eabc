// Start-up time (run under Xvfb: xvfb-run -a).
//
// The program, started afresh with the splash at 0 ms (KALDREN_SPLASH_MS=0) and a settings
// folder of its own, is timed from its start to the moment the X server maps its main
// window; beside it, in alternating rounds of the same run, a bare Qt main window with a
// menu bar and five tabs (bench_start_bare), timed the same way, as Qt makes it and
// again with QT_XCB_GL_INTEGRATION=none. Each child is ended once
// its window is mapped. One round of each goes first, unmeasured, for the page cache.
//
// Output:
//   start_ms=<median> bare_qt_ms=<median> bare_qt_nogl_ms=<median>
//   start_vs_bare_qt ratio=<median of the rounds' ratios>
//   start_vs_bare_qt_nogl ratio=<the same against the bare window made without Qt's
//       OpenGL set-up, as the program makes its windows>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

double medianOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The title of an X window, or "" when it has none.
std::string windowTitle(xcb_connection_t* x, xcb_window_t w) {
  const xcb_get_property_cookie_t cookie =
      xcb_get_property(x, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(x, cookie, nullptr), &std::free);
  if (!reply) return {};
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     static_cast<size_t>(xcb_get_property_value_length(reply.get())));
}

// Watches the X server for top-level windows being mapped.
class MapWatch {
 public:
  MapWatch() : x_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(x_)) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(x_)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x_);
  }
  ~MapWatch() { xcb_disconnect(x_); }
  bool ok() const { return !xcb_connection_has_error(x_); }

  // Waits up to `timeoutMs` for a top-level window titled `title` to be mapped.
  bool waitForMap(const std::string& title, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      while (xcb_generic_event_t* e = xcb_poll_for_event(x_)) {
        const bool mapped = (e->response_type & 0x7f) == XCB_MAP_NOTIFY;
        const xcb_window_t w = mapped ? reinterpret_cast<xcb_map_notify_event_t*>(e)->window : 0;
        std::free(e);
        if (mapped && windowTitle(x_, w) == title) return true;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            deadline - std::chrono::steady_clock::now())
                            .count();
      if (left <= 0 || xcb_connection_has_error(x_)) return false;
      pollfd fd{xcb_get_file_descriptor(x_), POLLIN, 0};
      ::poll(&fd, 1, static_cast<int>(left));
    }
  }

  // Drops what is queued (the ended children's windows going away).
  void drain() {
    xcb_aux_sync();
    while (xcb_generic_event_t* e = xcb_poll_for_event(x_)) std::free(e);
  }

 private:
  void xcb_aux_sync() {
    std::free(xcb_get_input_focus_reply(x_, xcb_get_input_focus(x_), nullptr));
  }

  xcb_connection_t* x_;
  xcb_window_t root_ = 0;
};

// Starts `program`, waits for its window titled `title` to be mapped and ends it; the
// time from the start to the map in ms, < 0 when the window did not come.
double timeToMap(MapWatch& watch, const std::string& program, const std::string& title) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int err = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) return -1;
  const bool mapped = watch.waitForMap(title, 20000);
  const auto t1 = std::chrono::steady_clock::now();
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  watch.drain();
  return mapped ? std::chrono::duration<double, std::milli>(t1 - t0).count() : -1;
}

}  // namespace

int main() {
  MapWatch watch;
  if (!watch.ok()) {
    std::fprintf(stderr, "bench_start: no X server (run it under xvfb-run -a)\n");
    return 1;
  }
  const fs::path dir = fs::read_symlink("/proc/self/exe").parent_path();
  const std::string program = (dir / "kaldren").string();
  const std::string bare = (dir / "bench_start_bare").string();
  QTemporaryDir config;
  ::setenv("XDG_CONFIG_HOME", QDir(config.path()).filePath("config").toLocal8Bit().constData(), 1);
  ::setenv("KALDREN_SPLASH_MS", "0", 1);
  const std::string mainTitle = "\"KALDREN\" system";
  const std::string bareTitle = "Bare";

  if (timeToMap(watch, program, mainTitle) < 0 || timeToMap(watch, bare, bareTitle) < 0) {
    std::fprintf(stderr, "bench_start: a window was not mapped\n");
    return 1;
  }
  // The bare window as Qt makes it, and again with Qt's OpenGL set-up left out as the
  // program leaves it out: the second is the floor of the program's own work.
  auto bareWithoutGl = [&] {
    ::setenv("QT_XCB_GL_INTEGRATION", "none", 1);
    const double ms = timeToMap(watch, bare, bareTitle);
    ::unsetenv("QT_XCB_GL_INTEGRATION");
    return ms;
  };
  constexpr int kRounds = 15;
  std::vector<double> ours, theirs, theirsNoGl, ratio, ratioNoGl;
  for (int r = 0; r < kRounds; ++r) {
    double a = 0, b = 0, c = 0;
    // Rotating the order, so none always follows another.
    for (int k = 0; k < 3; ++k) {
      switch ((r + k) % 3) {
        case 0:
          a = timeToMap(watch, program, mainTitle);
          break;
        case 1:
          b = timeToMap(watch, bare, bareTitle);
          break;
        default:
          c = bareWithoutGl();
          break;
      }
    }
    if (a < 0 || b < 0 || c < 0) {
      std::fprintf(stderr, "bench_start: a window was not mapped\n");
      return 1;
    }
    ours.push_back(a);
    theirs.push_back(b);
    theirsNoGl.push_back(c);
    ratio.push_back(a / b);
    ratioNoGl.push_back(a / c);
  }
  std::printf("start_ms=%.1f bare_qt_ms=%.1f bare_qt_nogl_ms=%.1f\n", medianOf(ours),
              medianOf(theirs), medianOf(theirsNoGl));
  std::printf("start_vs_bare_qt ratio=%.3f (median of %d rounds; lowest %.3f)\n", medianOf(ratio),
              kRounds, *std::min_element(ratio.begin(), ratio.end()));
  std::printf("start_vs_bare_qt_nogl ratio=%.3f (median of %d rounds; lowest %.3f)\n",
              medianOf(ratioNoGl), kRounds, *std::min_element(ratioNoGl.begin(), ratioNoGl.end()));
  return 0;
}
