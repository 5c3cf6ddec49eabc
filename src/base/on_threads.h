#pragma once
// Long work split between a few threads: parsing a long column, writing a long result,
// the arithmetic of each curve of a replot.
#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace kaldren {

// Runs fn(t) for each t in [0, n): t = 0 on the calling thread, each other on a thread
// of its own. All have ended when it returns; the exception of the first part that threw
// one is thrown again here.
template <class Fn>
void onThreads(size_t n, Fn&& fn) {
  if (n <= 1) {
    if (n == 1) fn(size_t{0});
    return;
  }
  std::vector<std::exception_ptr> failed(n);
  auto part = [&](size_t t) {
    try {
      fn(t);
    } catch (...) {
      failed[t] = std::current_exception();
    }
  };
  {
    std::vector<std::jthread> helpers;
    helpers.reserve(n - 1);
    for (size_t t = 1; t < n; ++t) helpers.emplace_back(part, t);
    part(0);
  }
  for (const std::exception_ptr& e : failed)
    if (e) std::rethrow_exception(e);
}

// The cores this thread may run on: those of its affinity (a process held to a few
// cores gains nothing from more threads than those, and loses their start-up), else
// every core of the machine.
inline size_t usableCores() {
#ifdef __linux__
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
    return static_cast<size_t>(CPU_COUNT(&set));
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

// How many stretches `count` items make for onThreads, each of at least `atLeast`
// items: one a usable core, eight at most, one for a short range. Stretch t of n then
// runs from count * t / n to count * (t + 1) / n.
inline size_t stretchCount(size_t count, size_t atLeast) {
  return std::clamp<size_t>(count / atLeast, 1, std::min<size_t>(usableCores(), 8));
}

}  // namespace kaldren
