#pragma once
// Long work split between a few threads: parsing a long column, writing a long result,
// the arithmetic of each curve of a replot.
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

// How many stretches `count` items make for onThreads, each of at least `atLeast`
// items: one a core, eight at most, one for a short range. Stretch t of n then runs
// from count * t / n to count * (t + 1) / n.
inline size_t stretchCount(size_t count, size_t atLeast) {
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  return std::clamp<size_t>(count / atLeast, 1, std::min<size_t>(cores, 8));
}

}  // namespace kaldren
