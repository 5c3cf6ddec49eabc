// The two smoothings at the largest sizes the program feeds them: a full 65535-sample
// column at the highest LSM degree, and the longest column a spline takes (65500
// points). Each run includes the evaluation at every point, as the chart pages use it.
// The same on a logger's uneven times, where the fits take the times as abscissae.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "numeric/lsm.h"
#include "numeric/spline.h"

namespace {

kaldren::TArray signal(size_t n) {
  std::mt19937_64 rng(42);
  std::normal_distribution<double> noise(0, 0.5);
  kaldren::TArray y(n);
  for (size_t k = 0; k < n; ++k) {
    const double x = static_cast<double>(k);
    y[k] = 230 + 1e-4 * x + 2 * std::sin(x / 3000) + 0.7 * std::sin(x / 411) + noise(rng);
  }
  return y;
}

void BM_MnkDegree10(benchmark::State& state) {
  const auto n = static_cast<uint16_t>(state.range(0));
  const kaldren::TArray y = signal(n);
  for (auto _ : state) {
    kaldren::LsmFit fit = kaldren::mnk(y, n, 10, "U");
    benchmark::DoNotOptimize(fit.values.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MnkDegree10)->Arg(65535)->Unit(benchmark::kMillisecond);

// Refitting into a kept result, as a window that keeps its last fit does.
void BM_MnkDegree10Into(benchmark::State& state) {
  const auto n = static_cast<uint16_t>(state.range(0));
  const kaldren::TArray y = signal(n);
  kaldren::LsmFit fit;
  for (auto _ : state) {
    kaldren::mnk(y, n, 10, "U", fit);
    benchmark::DoNotOptimize(fit.values.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MnkDegree10Into)->Arg(65535)->Unit(benchmark::kMillisecond);

void BM_Spline(benchmark::State& state) {
  const auto n = static_cast<uint16_t>(state.range(0));
  const kaldren::TArray y = signal(n);
  for (auto _ : state) {
    kaldren::SplineFit fit = kaldren::spline(y, n, "U");
    benchmark::DoNotOptimize(fit.values.data());
  }
  state.SetItemsProcessed(state.iterations() * 50 * (n - 1));
}
BENCHMARK(BM_Spline)->Arg(1311)->Unit(benchmark::kMillisecond);

void BM_SplineInto(benchmark::State& state) {
  const auto n = static_cast<uint16_t>(state.range(0));
  const kaldren::TArray y = signal(n);
  kaldren::SplineFit fit;
  for (auto _ : state) {
    kaldren::spline(y, n, "U", fit);
    benchmark::DoNotOptimize(fit.values.data());
  }
  state.SetItemsProcessed(state.iterations() * 50 * (n - 1));
}
BENCHMARK(BM_SplineInto)->Arg(1311)->Unit(benchmark::kMillisecond);

// A logger's uneven times: 1 ms steps jittered by up to 0.1 ms.
kaldren::TArray unevenTimes(size_t n) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> jitter(-1e-4, 1e-4);
  kaldren::TArray t(n);
  for (size_t k = 0; k < n; ++k) t[k] = 1e-3 * static_cast<double>(k) + (k ? jitter(rng) : 0);
  return t;
}

void BM_MnkDegree10OnTimes(benchmark::State& state) {
  const auto n = static_cast<uint16_t>(state.range(0));
  const kaldren::TArray y = signal(n), t = unevenTimes(n);
  kaldren::LsmFit fit;
  for (auto _ : state) {
    kaldren::mnk(y, t, n, 10, "U", fit);
    benchmark::DoNotOptimize(fit.values.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MnkDegree10OnTimes)->Arg(65535)->Unit(benchmark::kMillisecond);

void BM_SplineOnTimes(benchmark::State& state) {
  const auto n = static_cast<uint16_t>(state.range(0));
  const kaldren::TArray y = signal(n), t = unevenTimes(n);
  kaldren::SplineFit fit;
  for (auto _ : state) {
    kaldren::spline(y, t, n, "U", fit);
    benchmark::DoNotOptimize(fit.values.data());
  }
  state.SetItemsProcessed(state.iterations() * 50 * (n - 1));
}
BENCHMARK(BM_SplineOnTimes)->Arg(1311)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
