// Short work on kept threads: every piece runs once, call after call, and a piece's
// failure comes back to the caller, the threads working on.
#include "base/kept_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "base/error.h"
#include "support/thrown_message.h"

namespace kaldren {
namespace {

TEST(KeptThreads, EveryPieceRunsOnceCallAfterCall) {
  KeptThreads threads(2);
  EXPECT_EQ(threads.width(), 3u);
  for (size_t n : {0, 1, 2, 3, 17, 100}) {
    for (int call = 0; call < 50; ++call) {
      std::vector<std::atomic<int>> runs(n);
      threads.run(n, [&](size_t i) { runs[i].fetch_add(1); });
      for (size_t i = 0; i < n; ++i) ASSERT_EQ(runs[i].load(), 1) << n << " pieces, piece " << i;
    }
  }
}

TEST(KeptThreads, AFailingPieceComesBackAfterTheOthersRan) {
  KeptThreads threads(2);
  std::atomic<int> ran{0};
  EXPECT_EQ(testing::thrownMessage([&] {
              threads.run(12, [&](size_t i) {
                ran.fetch_add(1);
                if (i == 7) throw Error("piece 7");
              });
            }),
            "piece 7");
  EXPECT_EQ(ran.load(), 12);
  ran = 0;
  threads.run(12, [&](size_t) { ran.fetch_add(1); });
  EXPECT_EQ(ran.load(), 12);
}

}  // namespace
}  // namespace kaldren
