// What a portrait is drawn from: its points, how many, and why it cannot be drawn.
#include "analysis/portrait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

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

// The 100 lies past the three values taken, so it reaches neither maximum; absMax is 7 because of
// -7.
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
  // An empty problem text means drawable. One bad number in a drawn point or in a scale is enough
  // for a refusal.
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
    // The path only points at the case's arrays, so they must outlive it.
    p.x = &c.x;
    p.y = &c.y;
    p.xAbsMax = c.xs;
    p.yAbsMax = c.ys;
    // In the last case this gives min(3, 2) = 2, which leaves the NaN at index 2 undrawn.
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

// A long path reduced as it is computed draws what the whole path draws: each of its
// points lies within a few cells of the grid (of kPortraitGrid a side) from the kept
// segment around it, and the kept points are the path's own.
TEST(Portrait, AReducedPathCoversTheCellsOfTheWholePath) {
  const size_t n = 300000;
  std::vector<double> x(n), y(n);
  for (size_t k = 0; k < n; ++k) {
    // A loop with a wave on it, standing still for a stretch.
    const double t =
        6.283185307179586 *
        static_cast<double>(std::clamp<size_t>(k, 0, 100000) + (k > 150000 ? k - 150000 : 0)) /
        static_cast<double>(n - 50000);
    x[k] = 3 * std::cos(t) + 0.5 * std::cos(7 * t);
    y[k] = -2 * std::sin(t) + 0.01 * std::sin(40 * t);
  }
  const double xMax = 3.5, yMax = 2.01;
  // In one pass, and in stretches on threads of their own joined afterwards.
  for (size_t stretches : {1, 4}) {
    SCOPED_TRACE(stretches);
    const ReducedPortrait r = reducedPortrait(x.data(), xMax, y.data(), yMax, n, stretches);
    ASSERT_TRUE(r.finite);
    const size_t kept = r.xs.size();
    ASSERT_EQ(r.ys.size(), kept);
    ASSERT_EQ(r.index.size(), kept);
    EXPECT_LT(kept, n / 2);
    EXPECT_EQ(r.index.front(), 0u);
    EXPECT_EQ(r.index.back(), n - 1);
    const double cell = 2.0 / kPortraitGrid;
    for (size_t j = 0; j < kept; ++j) {
      ASSERT_EQ(r.xs[j], x[r.index[j]] / xMax);
      ASSERT_EQ(r.ys[j], y[r.index[j]] / yMax);
      if (j + 1 == kept) break;
      ASSERT_LT(r.index[j], r.index[j + 1]);
      // Every point of the path between two kept ones, against the segment joining them.
      const double ax = r.xs[j], ay = r.ys[j], ux = r.xs[j + 1] - ax, uy = r.ys[j + 1] - ay;
      const double length2 = ux * ux + uy * uy;
      for (size_t i = r.index[j]; i <= r.index[j + 1]; ++i) {
        const double px = x[i] / xMax - ax, py = y[i] / yMax - ay;
        const double t = length2 > 0 ? std::clamp((px * ux + py * uy) / length2, 0.0, 1.0) : 0;
        ASSERT_LE(std::hypot(px - t * ux, py - t * uy), 3 * cell) << i;
      }
    }
  }
}

TEST(Portrait, AReducedPathKeepsItsEndsAndFindsWhatIsNotANumber) {
  const double x[] = {0.5, 0.5, 0.5}, y[] = {0.25, 0.25, 0.25};
  const ReducedPortrait r = reducedPortrait(x, 1, y, 0.5, 3);
  EXPECT_EQ(r.index, (std::vector<size_t>{0, 2}));  // one cell: the first and the last
  EXPECT_EQ(r.ys, (std::vector<double>{0.5, 0.5}));
  EXPECT_EQ(reducedPortrait(x, 0, y, 1, 3).xs, (std::vector<double>{0, 0}));
  const double bad[] = {1, std::numeric_limits<double>::quiet_NaN(), 2};
  EXPECT_FALSE(reducedPortrait(x, 1, bad, 2, 3).finite);
  EXPECT_FALSE(reducedPortrait(x, 1, bad, 2, 3, 3).finite);
}

}  // namespace
}  // namespace kaldren
