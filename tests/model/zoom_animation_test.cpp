// The steps of a zoom's glide and the step due at a given time.
#include "model/zoom_animation.h"

#include <gtest/gtest.h>

namespace kaldren::model {
namespace {

TEST(ZoomAnimation, StepsRunEvenlyFromTheStartToExactlyTheTarget) {
  const ViewRect from{0, 1, -1.01, 1.01};
  const ViewRect to{0.1, 0.3, -0.7, 0.2};
  for (int steps : {10, 100}) {
    SCOPED_TRACE(steps);
    EXPECT_EQ(zoomStep(from, to, 0, steps), from);
    EXPECT_EQ(zoomStep(from, to, steps, steps), to);  // exact, not nearly
    EXPECT_EQ(zoomStep(from, to, steps + 5, steps), to);
    const ViewRect half = zoomStep(from, to, steps / 2, steps);
    EXPECT_DOUBLE_EQ(half.xMin, 0.05);
    EXPECT_DOUBLE_EQ(half.xMax, 0.65);
    EXPECT_DOUBLE_EQ(half.yMin, -0.855);
    EXPECT_DOUBLE_EQ(half.yMax, 0.605);
    // Each step moves every edge the same way, never past the target.
    for (int k = 1; k <= steps; ++k) {
      const ViewRect a = zoomStep(from, to, k - 1, steps), b = zoomStep(from, to, k, steps);
      EXPECT_GT(b.xMin, a.xMin);
      EXPECT_LT(b.xMax, a.xMax);
      EXPECT_LE(b.xMin, to.xMin);
    }
  }
  // No steps: straight to the target.
  EXPECT_EQ(zoomStep(from, to, 0, 0), to);
}

TEST(ZoomAnimation, TheStepDueAtATime) {
  struct Case {
    int steps;
    double ms;
    int step;
  };
  const Case cases[] = {
      {100, -5, 0},     {100, 0, 0},     {100, 2.4, 0},   {100, 2.5, 1}, {100, 125, 50},
      {100, 249.9, 99}, {100, 250, 100}, {100, 1e9, 100}, {10, 24, 0},   {10, 25, 1},
      {10, 240, 9},     {10, 250, 10},   {0, 0, 0},       {1, 10, 0},    {1, 300, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(zoomStepAt(c.steps, c.ms), c.step) << c.steps << " steps at " << c.ms << " ms";
  EXPECT_EQ(zoomStepAt(10, 50, 100), 5);
}

}  // namespace
}  // namespace kaldren::model
