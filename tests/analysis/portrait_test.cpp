// What a portrait is drawn from: its points, how many, and why it cannot be drawn.
#include "analysis/portrait.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kaldren {
namespace {

TEST(Portrait, PhasePathCountsWhatBothArraysHold) {
  LsmFit lsm;
  lsm.values = {1, -2, 4};
  lsm.derivs = {0.5, 1};
  lsm.valueAbsMax = 4;
  lsm.derivAbsMax = 1;
  const PortraitPath p = phasePath(lsm, 3);
  EXPECT_EQ(p.count, 2);  // never past the shorter array
  const PortraitPoint q = portraitPoint(p, 1);
  EXPECT_EQ(q.x, -0.5);
  EXPECT_EQ(q.y, 1);
  SplineFit spline;
  spline.values = {1, 2, 3, 4};
  spline.derivs = {1, 2, 3, 4};
  spline.count = 3;
  EXPECT_EQ(phasePath(spline).count, 3);
}

TEST(Portrait, PseudoPathFollowsTheShorterColumn) {
  PortraitAxis x, y;
  x.values = {1, 2};
  y.values = {1, 2, 3, 4};
  EXPECT_EQ(pseudoPath(x, y).count, 2);
  x.values = {1, 2, 3, 4, 5};
  EXPECT_EQ(pseudoPath(x, y).count, 4);
}

TEST(Portrait, AnAxisTakesItsFirstValuesAndTheirBounds) {
  const PortraitAxis a = portraitAxis({3, -7, 5, 100}, 3);
  EXPECT_EQ(a.values, (TArray{3, -7, 5}));
  EXPECT_EQ(a.absMax, 7);
  EXPECT_EQ(a.max, 5);
  EXPECT_EQ(a.min, -7);
}

TEST(Portrait, ANumberOutOfRangeIsRefusedByName) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    TArray x, y;
    double xs, ys;
    bool drawable;
  };
  const Case cases[] = {
      {{1, 2}, {3, 4}, 2, 4, true},
      {{1, nan}, {3, 4}, 2, 4, false},
      {{1, 2}, {inf, 4}, 2, 4, false},
      {{1, 2}, {3, 4}, inf, 4, false},
      {{1, 2}, {3, 4}, 2, nan, false},
      {{1, 2, nan}, {3, 4}, 2, 4, true},  // beyond the points drawn
  };
  for (const Case& c : cases) {
    PortraitPath p;
    p.x = &c.x;
    p.y = &c.y;
    p.xAbsMax = c.xs;
    p.yAbsMax = c.ys;
    p.count = static_cast<int>(std::min(c.x.size(), c.y.size()));
    const std::string why = portraitProblem(p, "column T");
    EXPECT_EQ(why.empty(), c.drawable) << why;
    if (!c.drawable) {
      EXPECT_NE(why.find("column T"), std::string::npos) << why;
    }
  }
}

TEST(Portrait, TitlesAndSuffixes) {
  EXPECT_EQ(portraitSuffix(PortraitSmoothing::Lsm), "-LSM");
  EXPECT_EQ(portraitSuffix(PortraitSmoothing::Spline), "-Spline");
  EXPECT_EQ(pseudoSeriesTitle("Volt", "Amp"), "Amp (Volt)");
}

}  // namespace
}  // namespace kaldren
