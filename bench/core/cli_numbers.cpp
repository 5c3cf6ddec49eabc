// kaldren-cli lsm as a script runs it: a whole process that reads a .txt column of 65535
// values, fits degree 10 and prints 131,070 numbers, set side by side with numpy doing
// the same fit and the evaluation of values and derivatives inside an already running
// Python. Prints "lsm_vs_numpy ratio=…", the process's time over numpy's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_files.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using kaldren::bench::BenchDir;
using kaldren::bench::medianOf;
using kaldren::bench::timedRun;

constexpr int kValues = 65535;
constexpr int kRounds = 21;

// A slowly drifting noisy measurement, written with the shortest text of each double.
std::string makeColumn(const fs::path& dir) {
  const std::string path = (dir / "long_column.txt").string();
  std::mt19937_64 rng(42);
  std::normal_distribution<double> noise(0, 0.5);
  std::string text = "U\n";
  char buf[64];
  for (int k = 0; k < kValues; ++k) {
    const double x = k;
    const double v = 230 + 1e-4 * x + 2 * std::sin(x / 3000) + 0.7 * std::sin(x / 411) + noise(rng);
    text.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    text += '\n';
  }
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// numpy's fit and evaluation, timed inside Python after the data is loaded: one round
// for each line read, its time in ms printed back, so the rounds interleave with the
// runs of kaldren-cli and both meet the same load of the machine.
const char kNumpy[] = R"(
import sys, time
import numpy as np
from numpy.polynomial import Polynomial
y = np.loadtxt(sys.argv[1], skiprows=1)
x = np.arange(y.size, dtype=float)
for _ in sys.stdin:
    t0 = time.perf_counter()
    p = Polynomial.fit(x, y, 10)
    values, derivs = p(x), p.deriv()(x)
    print((time.perf_counter() - t0) * 1e3, flush=True)
)";

// A Python running the script above, fed through pipes.
class NumpyRounds {
 public:
  NumpyRounds(const std::string& column, const fs::path& dir) {
    const std::string script = (dir / "fit.py").string();
    std::ofstream(script) << kNumpy;
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    const std::string python = KALDREN_PYTHON;
    std::vector<char*> argv = {const_cast<char*>(python.c_str()), const_cast<char*>(script.c_str()),
                               const_cast<char*>(column.c_str()), nullptr};
    if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    toPython_ = ::fdopen(in[1], "w");
    fromPython_ = ::fdopen(out[0], "r");
  }
  ~NumpyRounds() {
    if (toPython_) std::fclose(toPython_);
    if (fromPython_) std::fclose(fromPython_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  // One round's time in ms; < 0 on failure.
  double round() {
    if (pid_ <= 0 || !toPython_ || !fromPython_) return -1;
    std::fputs("go\n", toPython_);
    std::fflush(toPython_);
    double ms = -1;
    if (std::fscanf(fromPython_, "%lf", &ms) != 1) return -1;
    return ms;
  }

 private:
  pid_t pid_ = -1;
  FILE* toPython_ = nullptr;
  FILE* fromPython_ = nullptr;
};

void BM_CliLsmVsNumpy(benchmark::State& state) {
  BenchDir dir;
  const std::string column = makeColumn(dir.path_);
  ::setenv("LC_ALL", "C", 1);
  const std::vector<std::string> cli = {KALDREN_BINARY_DIR "/kaldren-cli", "lsm", column, "0",
                                        "10"};
  NumpyRounds numpy(column, dir.path_);
  numpy.round();  // the first round pays for numpy's own warm-up
  for (auto _ : state) {
    std::vector<double> runs, fits;
    for (int r = 0; r < kRounds; ++r) {
      runs.push_back(timedRun(cli, "/dev/null"));
      fits.push_back(numpy.round());
    }
    if (*std::min_element(runs.begin(), runs.end()) < 0 ||
        *std::min_element(fits.begin(), fits.end()) <= 0) {
      state.SkipWithError("kaldren-cli lsm or numpy failed");
      return;
    }
    const double process = medianOf(runs);
    const double fit = medianOf(fits);
    state.counters["cli_ms"] = process;
    state.counters["numpy_ms"] = fit;
    state.counters["ratio"] = process / fit;
    std::printf(
        "lsm_vs_numpy ratio=%.3f (whole kaldren-cli lsm process %.1f ms, numpy fit and "
        "evaluation in-process %.1f ms; medians of %d interleaved runs)\n",
        process / fit, process, fit, kRounds);
  }
}

}  // namespace

BENCHMARK(BM_CliLsmVsNumpy)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
