// The measuring cursors of the model: where a click and a drag put them (on a drawn
// point of any of their charts), which cursor a click takes, how they follow the
// curves (they stay during a run, and go with the last point), and that a pair no
// cursor stands on listens to nothing.
#include "model/cursor_pair.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/chart.h"
#include "support/scripted_platform.h"

namespace kaldren::model {
namespace {

struct Window {
  testing::ScriptedMessages messages;
  Dispatcher dispatcher{messages};
  Form form{"F", "F", &dispatcher};
};

// Two charts of one pair: `a` with points at 0, 1, 2, 3 and `b` with one at 1.4 and one
// at 10.
struct TwoCharts : ::testing::Test {
  TwoCharts() {
    LineSeries& s = a.addSeries("a0", colors::Red);
    for (double x : {0.0, 1.0, 2.0, 3.0}) s.addXY(x, 0);
    LineSeries& t = b.addSeries("b0", colors::Blue);
    t.addXY(1.4, 0);
    t.addXY(10, 0);
    pair.attach(a);
    pair.attach(b);
    pair.onRead = [this] { ++reads; };
  }
  std::vector<std::optional<double>> at() const { return {pair.position(0), pair.position(1)}; }

  Window w;
  Chart a{&w.form, "a"}, b{&w.form, "b"};
  CursorPair pair;
  int reads = 0;
};

TEST_F(TwoCharts, ASnapFindsTheNearestPointOfAnyVisibleCurve) {
  struct Case {
    double x, snapped;
  };
  const Case cases[] = {
      {-5, 0}, {0.4, 0}, {0.6, 1}, {1.3, 1.4}, {1.75, 2}, {2.4, 2}, {6.4, 3}, {6.6, 10}, {99, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(pair.snap(c.x), c.snapped);
  }
  // A hidden curve is not there to snap to.
  b.seriesAt(0).setVisible(false);
  EXPECT_EQ(pair.snap(1.3), 1.0);
  EXPECT_EQ(pair.snap(99), 3.0);
}

TEST_F(TwoCharts, ASnapSearchesAPathThatIsNotSortedWhole) {
  Chart c{&w.form, "c"};
  LineSeries& path = c.addSeries("p", colors::Maroon);
  path.setInsertionOrder(true);
  for (double x : {5.0, -2.0, 7.5, 4.0}) path.addXY(x, 0);
  CursorPair own;
  own.attach(c);
  EXPECT_EQ(own.snap(-1), -2.0);
  EXPECT_EQ(own.snap(4.4), 4.0);
  EXPECT_EQ(own.snap(7), 7.5);
}

TEST_F(TwoCharts, ASnapFindsTheNearestSampleOfASampledCurve) {
  Chart c{&w.form, "c"};
  const auto ys = std::make_shared<const std::vector<double>>(1000, 0.0);
  c.addSeries("spaced", colors::Red).setSampled({.ys = ys, .count = 1000, .x0 = 100, .dx = 0.25});
  CursorPair own;
  own.attach(c);
  EXPECT_EQ(own.snap(0), 100.0);
  EXPECT_EQ(own.snap(150.1), 150.0);
  EXPECT_EQ(own.snap(150.2), 150.25);
  EXPECT_EQ(own.snap(1e9), 349.75);

  const auto times = std::make_shared<const std::vector<double>>(std::vector<double>{1, 2, 4, 8});
  c.addSeries("timed", colors::Blue).setSampled({.ys = ys, .xs = times, .count = 4});
  c.seriesAt(0).setVisible(false);
  EXPECT_EQ(own.snap(5.9), 4.0);
  EXPECT_EQ(own.snap(6.1), 8.0);
  EXPECT_EQ(own.snap(-3), 1.0);
}

TEST_F(TwoCharts, ClicksPlaceTheFreeCursorsThenMoveTheNearerOne) {
  pair.place(0.9);
  EXPECT_EQ(at(), (std::vector<std::optional<double>>{1.0, std::nullopt}));
  pair.place(2.8);
  EXPECT_EQ(at(), (std::vector<std::optional<double>>{1.0, 3.0}));
  // Both stand: a click moves the one nearer to it.
  pair.place(1.9);
  EXPECT_EQ(at(), (std::vector<std::optional<double>>{2.0, 3.0}));
  pair.place(9);
  EXPECT_EQ(at(), (std::vector<std::optional<double>>{2.0, 10.0}));
  EXPECT_EQ(pair.placed(), 2);
  EXPECT_EQ(reads, 4);
}

TEST_F(TwoCharts, ADraggedCursorSnapsAndOnlyAStandingOneMoves) {
  int moves = 0;
  pair.moved.connect([&] { ++moves; });
  pair.move(0, 2);  // not placed yet
  EXPECT_FALSE(pair.shown());
  pair.place(0);
  pair.move(0, 2.2);
  EXPECT_EQ(pair.position(0), 2.0);
  pair.move(0, 1.9);  // the same point: nothing to tell
  pair.move(1, 3);    // cursor 2 does not stand
  EXPECT_EQ(pair.position(1), std::nullopt);
  EXPECT_EQ(moves, 2);
}

TEST_F(TwoCharts, NothingDrawnNothingPlaced) {
  Chart empty{&w.form, "e"};
  empty.addSeries("e0", colors::Red);
  CursorPair own;
  own.attach(empty);
  own.place(0.5);
  EXPECT_FALSE(own.shown());
}

TEST_F(TwoCharts, RemovingEmptiesEveryReadout) {
  pair.place(1);
  pair.setReadout(a, {{"", "Cursor 1"}, {}, "hint"});
  pair.setReadout(b, {{"x"}, {}, {}});
  std::vector<const Chart*> changed;
  pair.readoutChanged.connect([&](const Chart* c) { changed.push_back(c); });
  pair.remove();
  EXPECT_FALSE(pair.shown());
  EXPECT_TRUE(pair.readout(a).empty());
  EXPECT_TRUE(pair.readout(b).empty());
  EXPECT_EQ(changed, (std::vector<const Chart*>{&a, &b}));
}

TEST_F(TwoCharts, CursorsStayWhilePointsComeAndGoWithTheLastOne) {
  pair.place(3);
  pair.place(10);
  const int before = reads;
  // A run goes on drawing: the cursors stay, the readout is asked for again.
  a.seriesAt(0).addXY(4, 0);
  {
    const LineSeries::Batch batch(b.seriesAt(0));
    for (int k = 0; k < 50; ++k) b.seriesAt(0).addXY(11 + k, 0);
  }
  EXPECT_EQ(at(), (std::vector<std::optional<double>>{3.0, 10.0}));
  EXPECT_EQ(reads, before + 2);
  // One chart emptied: the other still has points.
  a.seriesAt(0).clear();
  EXPECT_TRUE(pair.shown());
  EXPECT_EQ(reads, before + 3);
  // The last points gone: so are the cursors, and a new curve brings none back.
  b.seriesAt(0).clear();
  EXPECT_FALSE(pair.shown());
  a.seriesAt(0).addXY(0, 0);
  EXPECT_FALSE(pair.shown());
  EXPECT_EQ(reads, before + 3);
  // They can be placed again, on what is drawn now.
  pair.place(5);
  EXPECT_EQ(pair.position(0), 0.0);
}

// A run appends a point every millisecond: with no cursor standing, no curve carries
// a listener of the pair.
TEST_F(TwoCharts, APairWithoutCursorsListensToNothing) {
  Chart lone{&w.form, "lone"};
  LineSeries& s = lone.addSeries("s", colors::Red);
  s.addXY(0, 0);
  CursorPair own;
  own.attach(lone);
  EXPECT_TRUE(s.appended.empty());
  own.place(0);
  EXPECT_FALSE(s.appended.empty());
  own.remove();
  EXPECT_TRUE(s.appended.empty());
  EXPECT_TRUE(s.reset.empty());
}

TEST_F(TwoCharts, UserGesturesRunThroughTheDispatcherOfAnEnabledChart) {
  pair.onRead = [] { throw std::runtime_error("cannot read"); };
  a.userPlaceCursor(2);
  EXPECT_EQ(pair.position(0), 2.0);
  ASSERT_EQ(w.messages.errors.size(), 1u);  // shown, not thrown at the binding
  a.setEnabled(false);
  a.userMoveCursor(0, 0);
  a.userRemoveCursors();
  EXPECT_EQ(pair.position(0), 2.0);
  b.userRemoveCursors();
  EXPECT_FALSE(pair.shown());
  // A chart without cursors ignores the gestures.
  Chart plain{&w.form, "plain"};
  plain.addSeries("p", colors::Red).addXY(0, 0);
  plain.userPlaceCursor(0);
  EXPECT_EQ(plain.cursors(), nullptr);
}

TEST(CursorPair, AChartThatGoesFirstLeavesThePair) {
  Window w;
  CursorPair pair;
  auto gone = std::make_unique<Chart>(&w.form, "gone");
  Chart kept{&w.form, "kept"};
  gone->addSeries("g", colors::Red).addXY(5, 0);
  kept.addSeries("k", colors::Red).addXY(1, 0);
  pair.attach(*gone);
  pair.attach(kept);
  pair.place(4);
  EXPECT_EQ(pair.position(0), 5.0);
  gone.reset();
  ASSERT_EQ(pair.charts(), (std::vector<Chart*>{&kept}));
  EXPECT_EQ(pair.snap(4), 1.0);
  // Still listening to the chart that is left.
  kept.seriesAt(0).clear();
  EXPECT_FALSE(pair.shown());
}

TEST(CursorReadout, TextHasAHeaderLineARowPerCurveAndTheHint) {
  CursorReadout r;
  r.header = {"", "Cursor 1", ""};
  r.rows = {{"Temp", colors::Red, {"1 s", "20.5"}}, {"d(Temp)", colors::Blue, {"1 s", "-3"}}};
  r.hint = "Esc";
  EXPECT_EQ(r.text(), "\tCursor 1\t\nTemp\t1 s\t20.5\nd(Temp)\t1 s\t-3\nEsc\n");
  EXPECT_TRUE(CursorReadout{}.empty());
  EXPECT_FALSE(r.empty());
}

}  // namespace
}  // namespace kaldren::model
