// Semantics the handlers rely on: state changes run handlers exactly once, radio
// buttons clear their siblings, user events go through the dispatcher, series announce
// what was appended.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/action.h"
#include "model/chart.h"
#include "model/timer.h"
#include "support/scripted_platform.h"

namespace kaldren::model {
namespace {

// Members are built in the order they are declared, and that order matters: the dispatcher takes
// messages and the form takes the dispatcher's address. Tests declare the window before their
// controls, so the controls are destroyed first, while the form they were given still exists.
struct Window {
  testing::ScriptedMessages messages;
  Dispatcher dispatcher{messages};
  Form form{"F", "F", &dispatcher};
};

// Setting the value it already has is no change, so the second setChecked(true) runs nothing. The
// click then toggles the box back to clear, which makes two runs. A disabled box ignores clicks,
// and both the state and the count stay.
TEST(Model, CheckBoxHandlerRunsOnEveryChangeOnly) {
  Window w;
  CheckBox box(&w.form, "b");
  int runs = 0;
  box.onClick = [&] { ++runs; };
  box.setChecked(true);
  box.setChecked(true);
  box.click();
  EXPECT_FALSE(box.checked());
  EXPECT_EQ(runs, 2);
  box.setEnabled(false);
  box.click();
  EXPECT_EQ(runs, 2);
}

// The parent decides who is a sibling: a and b share g1, so selecting b clears a, while other in
// g2 keeps its selection. Being cleared by a sibling runs no handler, which is why aRuns stays at
// 1 from a's own selection.
TEST(Model, RadioButtonsClearSiblingsAndRunHandlerWhenSelected) {
  Window w;
  GroupBox g1(&w.form, "g1"), g2(&w.form, "g2");
  RadioButton a(&g1, "a"), b(&g1, "b"), other(&g2, "c");
  int aRuns = 0, bRuns = 0;
  a.onClick = [&] { ++aRuns; };
  b.onClick = [&] { ++bRuns; };
  other.setChecked(true);
  a.setChecked(true);
  b.click();
  EXPECT_FALSE(a.checked());
  EXPECT_TRUE(b.checked());
  EXPECT_TRUE(other.checked());
  b.click();  // already selected: nothing runs
  EXPECT_EQ(aRuns, 1);
  EXPECT_EQ(bRuns, 1);
  b.setChecked(false);  // clearing runs no handler; both may be clear
  EXPECT_FALSE(a.checked() || b.checked());
  EXPECT_EQ(bRuns, 1);
}

// The exception must not leave click(): the test has no catch around it, so an escape would fail
// the test before the recorded text is compared.
TEST(Model, UserEventErrorsReachTheMessageBox) {
  Window w;
  Button button(&w.form, "b");
  button.onClick = [] { throw Error("'x' is not a valid integer value"); };
  button.click();
  EXPECT_EQ(w.messages.errors, (std::vector<std::string>{"'x' is not a valid integer value"}));
}

// Whatever a handler throws ends the command with a message, the program goes on: an
// allocation that failed anywhere in a command is no abort.
TEST(Model, EveryFailureOfAHandlerIsAMessage) {
  // Each row pairs a way to throw with the exact text expected. Standard exceptions outside the
  // memory family show their what(), and a thrown int, which carries no text, gets a fixed
  // message.
  const struct {
    const char* what;
    std::function<void()> fail;
    std::string message;
  } cases[] = {
      {"out of memory", [] { throw std::bad_alloc(); }, "Out of memory: the command was stopped."},
      {"an array too long", [] { throw std::bad_array_new_length(); },
       "Out of memory: the command was stopped."},
#ifndef __SANITIZE_ADDRESS__  // AddressSanitizer's allocator aborts where new would throw
      {"a huge allocation",
       [] {
         // A quarter of the size_t range stays below the vector's own length limit, so the
         // constructor reaches the allocator and gets bad_alloc rather than length_error. The
         // volatile keeps the compiler from treating the size as a known constant and dropping or
         // diagnosing the allocation.
         volatile size_t n = static_cast<size_t>(-1) / 4;
         std::vector<char> v(n);
       },
       "Out of memory: the command was stopped."},
#endif
      {"a standard exception", [] { throw std::out_of_range("index 7"); }, "index 7"},
      {"anything else", [] { throw 42; }, "Unknown error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Window w;
    Button button(&w.form, "b");
    button.onClick = c.fail;
    button.click();
    ASSERT_EQ(w.messages.errors.size(), 1u);
    // An empty message in a row would leave the text open and check only that one error was
    // reported.
    if (!c.message.empty()) {
      EXPECT_EQ(w.messages.errors[0], c.message);
    }
    // The same button then gets a handler that works. It must run normally and add no second
    // message, so one failure leaves neither the button nor the dispatcher stuck.
    int runs = 0;
    button.onClick = [&] { ++runs; };
    button.click();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(w.messages.errors.size(), 1u);
  }
}

// The button takes its enabled state from the action at setAction and follows later changes of
// state and caption. While the action is disabled both routes are closed: execute() returns false
// and the click runs nothing. Only the click after enabling counts, hence one run.
TEST(Model, ActionRunsOnlyWhenEnabledAndButtonsFollowIt) {
  Window w;
  Action act(&w.form, "A", "Clear", "hint", "", false);
  Button button(&w.form, "b");
  int runs = 0;
  act.onExecute = [&] { ++runs; };
  button.setAction(&act);
  EXPECT_FALSE(button.enabled());
  EXPECT_FALSE(act.execute());
  button.click();
  act.setEnabled(true);
  act.setCaption("Очистить");
  EXPECT_TRUE(button.enabled());
  EXPECT_EQ(button.caption(), "Очистить");
  button.click();
  EXPECT_EQ(runs, 1);
}

// The first tick succeeds, the second throws and disables the timer, and the third fire() finds it
// disabled. That gives two ticks and one message; a timer left running would report the same
// failure at every interval.
TEST(Model, FailingTickStopsItsTimerAndIsReportedOnce) {
  Window w;
  Timer t(&w.form, "T");
  int ticks = 0;
  t.onTimer = [&] {
    if (++ticks == 2) throw Error("broken tick");
  };
  t.setEnabled(true);
  t.fire();
  t.fire();
  t.fire();
  EXPECT_EQ(ticks, 2);
  EXPECT_FALSE(t.enabled());
  EXPECT_EQ(w.messages.errors.size(), 1u);
}

// The handler calls fire() on its own timer. The inner call has to return without running the
// handler, otherwise it would recurse without end. The tick is dropped and not queued, so the
// count is still 1 after the outer call returns.
TEST(Model, ReentrantTickIsDropped) {
  Window w;
  Timer t(&w.form, "T");
  int ticks = 0;
  t.onTimer = [&] {
    ++ticks;
    t.fire();  // a message box's event loop would deliver the next tick here
  };
  t.setEnabled(true);
  t.fire();
  EXPECT_EQ(ticks, 1);
}

// Notification follows the clamped value, not the requested one. Position 7 asked to go to 12
// becomes 10, one move; asking for 10 again is none; the user's 0 becomes 1, the second move. The
// track bar likewise reports 50 to 1 once.
TEST(Model, UpDownAndTrackBarClampAndNotify) {
  Window w;
  UpDown u(&w.form, "u", 1, 10, 7);
  TrackBar tb(&w.form, "t", 1, 100, 50);
  int moves = 0, changes = 0;
  u.onChangePosition = [&] { ++moves; };
  tb.onChange = [&] { ++changes; };
  u.setPosition(12);
  EXPECT_EQ(u.position(), 10);
  u.setPosition(10);
  u.userSetPosition(0);
  EXPECT_EQ(u.position(), 1);
  EXPECT_EQ(moves, 2);
  tb.setPosition(1);
  tb.setPosition(1);
  EXPECT_EQ(changes, 1);
}

// The initial value is clamped too, 70000 to 65535. After that -3 gives 0 and the user's 200 gives
// 200, two value changes. The changed signal also covers the minimum text, whose repeat is silent,
// so shown reaches 3 while onChange stays at 2. A disabled edit ignores user input.
TEST(Model, SpinEditClampsNotifiesAndRefusesWhenDisabled) {
  Window w;
  SpinEdit e(&w.form, "e", 0, 65535, 70000);
  EXPECT_EQ(e.value(), 65535);
  int changes = 0, shown = 0;
  e.onChange = [&] { ++changes; };
  e.changed.connect([&] { ++shown; });
  e.setValue(-3);
  EXPECT_EQ(e.value(), 0);
  e.setValue(0);
  e.userSetValue(200);
  EXPECT_EQ(e.value(), 200);
  EXPECT_EQ(changes, 2);
  e.setMinimumText("all");
  e.setMinimumText("all");
  EXPECT_EQ(shown, 3);
  e.setEnabled(false);
  e.userSetValue(5);
  EXPECT_EQ(e.value(), 200);
  EXPECT_EQ(changes, 2);
}

// Both signals are connected before the points are added, so the counts also prove that appending
// does not emit changed. The two that arrive come from the trail going to 3 and then to 0; the
// repeated 3 is silent. No reset is emitted, since the stored points stay as they are.
TEST(Model, SeriesTrailIsAViewThatKeepsEveryPoint) {
  Window w;
  Chart chart(&w.form, "c");
  LineSeries& s = chart.addSeries("s", colors::Maroon);
  int changes = 0, resets = 0;
  s.changed.connect([&] { ++changes; });
  s.reset.connect([&] { ++resets; });
  for (int k = 0; k < 10; ++k) s.addXY(k, k);
  s.setTrail(3);
  s.setTrail(3);
  EXPECT_EQ(s.trail(), 3);
  s.setTrail(-4);  // no such length: the whole curve
  EXPECT_EQ(s.trail(), 0);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(resets, 0);
  EXPECT_EQ(s.count(), 10u);
}

// The appended signal carries the index of the first new point. A point that lands inside the
// curve shifts those after it, so listeners get a reset instead of an append: x = 1 after 0 and 2
// gives the one reset here.
TEST(Model, SeriesAnnouncesAppendsAndKeepsAscendingOrder) {
  Window w;
  Chart chart(&w.form, "c");
  LineSeries& s = chart.addSeries("s", colors::Red);
  std::vector<size_t> appended;
  int resets = 0;
  s.appended.connect([&](size_t first) { appended.push_back(first); });
  s.reset.connect([&] { ++resets; });
  s.addXY(0, 1);
  s.addXY(2, 1);
  s.addXY(1, 5);  // inside the curve: kept in x order
  EXPECT_EQ(s.xs(), (std::vector<double>{0, 1, 2}));
  EXPECT_EQ(s.ys(), (std::vector<double>{1, 5, 1}));
  {
    // The batch holds announcements back until it is destroyed, so the inner scope is needed
    // before the checks. The 97 points from 3 to 99 then arrive as one append starting at index 3.
    LineSeries::Batch batch(s);
    for (int k = 3; k < 100; ++k) s.addXY(k, 0);
  }
  EXPECT_EQ(appended, (std::vector<size_t>{0, 1, 3}));
  EXPECT_EQ(resets, 1);

  LineSeries& portrait = chart.addSeries("p", colors::Maroon);
  // With insertion order on, x may go backwards, as a curve of one quantity against another needs;
  // -1 stays behind 1 instead of being sorted before it.
  portrait.setInsertionOrder(true);
  portrait.addXY(1, 0);
  portrait.addXY(-1, 0);
  EXPECT_EQ(portrait.xs(), (std::vector<double>{1, -1}));
}

// A sampled series reads its points from shared arrays: y scaled and offset, x from the
// spacing or from the times, the count cut to what the arrays hold.
TEST(Model, SampledSeriesReadsItsPointsFromSharedArrays) {
  Window w;
  Chart chart(&w.form, "c");
  LineSeries& s = chart.addSeries("s", colors::Red);
  int resets = 0;
  s.reset.connect([&] { ++resets; });
  // This point of the series' own is there to be displaced: after setSampled the own arrays are
  // empty and the count comes from the samples alone.
  s.addXY(0, 0);
  const auto ys = std::make_shared<const std::vector<double>>(std::vector<double>{1, 2, 3, 4, 5});
  // Starting at element 1 of five leaves four points, so the 99 is cut to 4. Spacing counts from
  // the first point used, not from the array's start: point 3 lies at 10 + 3 * 0.5 = 11.5. Its y
  // is the element 5, scaled and offset to 5 * 2 + 1 = 11.
  s.setSampled({.ys = ys, .first = 1, .count = 99, .x0 = 10, .dx = 0.5, .yScale = 2, .yOffset = 1});
  EXPECT_TRUE(s.sampled());
  EXPECT_EQ(resets, 1);
  EXPECT_TRUE(s.xs().empty());
  EXPECT_TRUE(s.ys().empty());
  ASSERT_EQ(s.count(), 4u);
  EXPECT_EQ(s.sampledPoints().ys, ys);
  EXPECT_EQ(s.pointX(0), 10);
  EXPECT_EQ(s.pointX(3), 11.5);
  EXPECT_EQ(s.pointY(0), 5);
  EXPECT_EQ(s.pointY(3), 11);

  const auto times = std::make_shared<const std::vector<double>>(std::vector<double>{0, 0.1, 0.3});
  // The offset applies to both arrays, so three times from element 1 leave two points, and point 1
  // pairs time 0.3 with the value 3.
  s.setSampled({.ys = ys, .xs = times, .first = 1, .count = 9});
  ASSERT_EQ(s.count(), 2u);  // the times end first
  EXPECT_EQ(s.pointX(1), 0.3);
  EXPECT_EQ(s.pointY(1), 3);
  // Missing values are accepted as an empty series whatever count is asked for, and still
  // announced as a reset, the third.
  s.setSampled({.ys = nullptr, .count = 3});
  EXPECT_EQ(s.count(), 0u);
  EXPECT_EQ(resets, 3);
}

// Growing the count announces the old count as the first new index: 2 to 5 gives 2, and 5 to 50,
// cut to 10, gives 5. Asking for the present count is silent.
TEST(Model, SampledSeriesGrowsByAppendsAndLeavesTheModeOnClear) {
  Window w;
  Chart chart(&w.form, "c");
  LineSeries& s = chart.addSeries("s", colors::Red);
  std::vector<size_t> appended;
  int resets = 0;
  s.appended.connect([&](size_t first) { appended.push_back(first); });
  s.reset.connect([&] { ++resets; });
  s.setSampledCount(3);  // not sampled: nothing to grow
  EXPECT_EQ(s.count(), 0u);
  const auto ys = std::make_shared<const std::vector<double>>(std::vector<double>(10, 7.0));
  s.setSampled({.ys = ys, .count = 2});
  s.setSampledCount(5);
  s.setSampledCount(5);
  s.setSampledCount(50);  // cut to the array
  {
    // Inside one batch the count falls from 10 to 3 and rises to 4. Since points were withdrawn,
    // the batch ends in a single reset and the later growth adds no append of its own.
    LineSeries::Batch batch(s);
    s.setSampledCount(3);
    s.setSampledCount(4);
  }
  EXPECT_EQ(appended, (std::vector<size_t>{2, 5}));
  EXPECT_EQ(resets, 2);
  EXPECT_EQ(s.count(), 4u);
  {
    LineSeries::Batch batch(s);
    s.setSampledCount(8);
  }
  EXPECT_EQ(appended.back(), 4u);

  // A point added takes the samples over as points of the series' own.
  s.add(1);
  EXPECT_FALSE(s.sampled());
  EXPECT_EQ(s.xs(), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(s.ys(), (std::vector<double>{7, 7, 7, 7, 7, 7, 7, 7, 1}));
  EXPECT_EQ(appended.back(), 8u);

  // Entering the sampled mode and clearing it each give a reset, which brings the total from 2 to
  // 4; the conversion by add() before them was announced as a plain append at index 8.
  s.setSampled({.ys = ys, .count = 10});
  s.clear();
  EXPECT_FALSE(s.sampled());
  EXPECT_EQ(s.count(), 0u);
  EXPECT_EQ(resets, 4);
}

// Three ways of holding the same five x values must give the same index: own points, computed
// spacing and shared times. An x beyond the last point gives the count, 5, so callers must not use
// the result as an index unchecked.
TEST(Model, LowerBoundFindsTheFirstPointNotBeforeAnX) {
  Window w;
  Chart chart(&w.form, "c");
  LineSeries& plain = chart.addSeries("p", colors::Red);
  for (double x : {0.0, 0.1, 0.2, 0.3, 0.4}) plain.addXY(x, 0);
  LineSeries& spaced = chart.addSeries("d", colors::Red);
  spaced.setSampled(
      {.ys = std::make_shared<const std::vector<double>>(5, 0.0), .count = 5, .dx = 0.1});
  LineSeries& timed = chart.addSeries("t", colors::Red);
  timed.setSampled({.ys = std::make_shared<const std::vector<double>>(5, 0.0),
                    .xs = std::make_shared<const std::vector<double>>(
                        std::vector<double>{0.0, 0.1, 0.2, 0.3, 0.4}),
                    .count = 5});
  struct Case {
    double x;
    size_t index;
  };
  // Both 0.3 and 0.31 probe rounding, as 3 * 0.1 is not the double 0.3. With 1e300 the quotient by
  // the spacing is far outside size_t, so an index derived by division has to be limited before it
  // is converted.
  const Case cases[] = {{-1, 0},   {0, 0},   {0.05, 1}, {0.1, 1},  {0.3, 3},
                        {0.31, 4}, {0.4, 4}, {0.41, 5}, {1e300, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(plain.lowerBound(c.x), c.index);
    EXPECT_EQ(timed.lowerBound(c.x), c.index);
    EXPECT_EQ(spaced.lowerBound(c.x), c.index);
  }
}

// Two undos run the handler twice but ask the view only once, because a view that reports the
// user's own undo has already restored itself. The zoomed flag is set by userZoomed() and cleared
// by undoZoom().
TEST(Model, UndoZoomAsksTheViewAndRunsItsHandler) {
  Window w;
  Chart chart(&w.form, "c");
  int requests = 0, handled = 0, zooms = 0;
  chart.undoZoomRequested.connect([&] { ++requests; });
  chart.onUndoZoom = [&] { ++handled; };
  chart.onZoom = [&] { ++zooms; };
  chart.userZoomed();
  EXPECT_TRUE(chart.zoomed());
  chart.undoZoom();
  EXPECT_FALSE(chart.zoomed());
  chart.userUndoZoom();
  EXPECT_EQ(zooms, 1);
  EXPECT_EQ(handled, 2);
  EXPECT_EQ(requests, 1);
}

}  // namespace
}  // namespace kaldren::model
