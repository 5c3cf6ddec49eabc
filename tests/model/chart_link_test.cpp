// Charts linked over one time axis: who follows a zoom or pan, who takes it back, and
// what a link ignores.
#include "model/chart_link.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "support/scripted_platform.h"

namespace kaldren::model {
namespace {

struct Stack {
  testing::ScriptedMessages messages;
  Dispatcher dispatcher{messages};
  Form form{"F", "F", &dispatcher};
  std::array<Chart, 3> charts{Chart{&form, "a"}, Chart{&form, "b"}, Chart{&form, "c"}};
  ChartLink link;
  std::array<int, 3> zooms{}, undos{}, undoRequests{};
  std::vector<Chart*> told;  // the `from` of each view change

  Stack() {
    for (size_t k = 0; k < charts.size(); ++k) {
      link.add(charts[k]);
      charts[k].onZoom = [this, k] { ++zooms[k]; };
      charts[k].onUndoZoom = [this, k] { ++undos[k]; };
      charts[k].undoZoomRequested.connect([this, k] { ++undoRequests[k]; });
    }
    link.viewChanged.connect([this](Chart* from) { told.push_back(from); });
  }
};

TEST(ChartLink, AZoomOfOneIsFollowedByTheOthers) {
  Stack s;
  s.link.add(s.charts[1]);  // once only
  EXPECT_EQ(s.link.charts().size(), 3u);
  // The binding reports the gesture to the chart it was made on, then to the link.
  s.charts[1].userZoomed();
  s.link.userMoved(s.charts[1], 10, 20);
  EXPECT_TRUE(s.link.zoomed());
  EXPECT_EQ(s.link.min(), 10);
  EXPECT_EQ(s.link.max(), 20);
  EXPECT_EQ(s.told, std::vector<Chart*>{&s.charts[1]});
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_TRUE(s.charts[k].zoomed()) << k;
    EXPECT_EQ(s.zooms[k], 1) << k;  // each chart's zoom event once
  }
  // Moved on: the new stretch.
  s.link.userMoved(s.charts[2], 12, 22);
  EXPECT_EQ(s.link.min(), 12);
  EXPECT_EQ(s.told.back(), &s.charts[2]);
}

TEST(ChartLink, TakingTheZoomBackOnOneTakesItBackOnAll) {
  Stack s;
  s.link.userMoved(s.charts[0], 10, 20);
  // The chart whose gesture it was already shows its own range again.
  s.charts[2].userUndoZoom();
  s.link.userUndo(s.charts[2]);
  EXPECT_FALSE(s.link.zoomed());
  EXPECT_EQ(s.undoRequests, (std::array<int, 3>{1, 1, 0}));
  EXPECT_EQ(s.undos, (std::array<int, 3>{1, 1, 1}));
  for (const Chart& c : s.charts) EXPECT_FALSE(c.zoomed());

  // The program's way back asks every chart's view.
  s.link.userMoved(s.charts[0], 10, 20);
  s.link.undoZoom();
  EXPECT_FALSE(s.link.zoomed());
  EXPECT_EQ(s.undoRequests, (std::array<int, 3>{2, 2, 1}));
}

// What the link does not take: a chart outside it, an empty or reversed stretch, or
// one that is not a number.
TEST(ChartLink, StretchesAndChartsItIgnores) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double min, max;
    bool outside;
  };
  const Case cases[] = {
      {5, 5, false}, {6, 5, false}, {nan, 5, false}, {0, inf, false}, {0, 5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.min);
    Stack s;
    Chart other(&s.form, "other");
    s.link.userMoved(c.outside ? other : s.charts[0], c.min, c.max);
    s.link.userUndo(other);
    EXPECT_FALSE(s.link.zoomed());
    EXPECT_TRUE(s.told.empty());
    EXPECT_EQ(s.zooms, (std::array<int, 3>{}));
    EXPECT_EQ(s.undoRequests, (std::array<int, 3>{}));
  }
}

}  // namespace
}  // namespace kaldren::model
