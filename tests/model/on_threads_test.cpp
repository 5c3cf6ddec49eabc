// Work split between threads: no more stretches than the cores the process may use.
#include "base/on_threads.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>

namespace kaldren {
namespace {

TEST(OnThreads, StretchesAreNoMoreThanTheCoresTheThreadMayRunOn) {
  cpu_set_t all;
  CPU_ZERO(&all);
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  int first = 0;
  while (!CPU_ISSET(first, &all)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const size_t held = stretchCount(1 << 20, 1);
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(held, 1u);
  EXPECT_EQ(stretchCount(1 << 20, 1), std::min<size_t>(CPU_COUNT(&all), 8));
  EXPECT_EQ(stretchCount(100, 256), 1u);
}

}  // namespace
}  // namespace kaldren
