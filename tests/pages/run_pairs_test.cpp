// One run at a time, over every pair of pages: while a page animates, no page's
// Construct (the running one's included, pressed or called as a replay calls it) and none
// of the data commands can start or replace anything; after the run ends or is aborted
// every Construct is back in the state its page's rules give.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pages/portrait_fixture.h"

namespace kaldren {
namespace {

using testing::Column;
using testing::counting;
using testing::PortraitPages;

// A page that can animate: how to start its run, its timer, and its Abort.
struct Runner {
  std::string name;
  std::function<ChartPage&(TForm1&)> page;
  std::function<void(TForm1&)> start;
  std::function<model::Timer&(TForm1&)> timer;
  std::function<void(TForm1&)> abort;
};

std::vector<Runner> runners() {
  return {
      {"schedule", [](TForm1& f) -> ChartPage& { return f.schedule; },
       [](TForm1& f) {
         f.schedule.CheckBox1.setChecked(true);
         f.schedule.consGraph.click();
       },
       [](TForm1& f) -> model::Timer& { return f.schedule.Timer1; },
       [](TForm1& f) { f.AbortAction.userExecute(); }},
      {"phase", [](TForm1& f) -> ChartPage& { return f.phase; },
       [](TForm1& f) {
         f.phase.CheckBox2.setChecked(true);
         f.phase.Button5.click();
       },
       [](TForm1& f) -> model::Timer& { return f.phase.Timer2; },
       [](TForm1& f) { f.phase.Button4.click(); }},
      {"pseudo-phase", [](TForm1& f) -> ChartPage& { return f.pseudoPhase; },
       [](TForm1& f) {
         f.pseudoPhase.CheckBox3.setChecked(true);
         f.pseudoPhase.Button6.click();
       },
       [](TForm1& f) -> model::Timer& { return f.pseudoPhase.Timer3; },
       [](TForm1& f) { f.pseudoPhase.Button7.click(); }},
      // Always animated: the first column raw in the first chart, the others empty.
      {"five schedules", [](TForm1& f) -> ChartPage& { return f.fiveSchedules; },
       [](TForm1& f) {
         f.fiveSchedules.RadioButton8.click();
         const auto pickers = f.fiveSchedules.pickers();
         for (size_t k = 0; k < pickers.size(); ++k) pickers[k]->setItemIndex(k == 0 ? 1 : 0);
         f.fiveSchedules.Button9.click();
       },
       [](TForm1& f) -> model::Timer& { return f.fiveSchedules.Timer4; },
       [](TForm1& f) { f.fiveSchedules.Button11.click(); }},
  };
}

// What every page shows: the points of every series of every chart page.
std::vector<size_t> drawn(TForm1& f) {
  std::vector<size_t> out;
  for (ChartPage* p : f.chartPages())
    for (const model::Control* c : p->sheet().children())
      if (auto* chart = dynamic_cast<const model::Chart*>(c))
        for (const auto& s : chart->series()) out.push_back(s->count());
  return out;
}

std::vector<bool> constructs(TForm1& f) {
  std::vector<bool> out;
  for (ChartPage* p : f.chartPages()) out.push_back(p->constructButton().enabled());
  return out;
}

using RunPairs = PortraitPages;

TEST_F(RunPairs, WhileAPageAnimatesNoOtherPageCanStartOrReplaceAnything) {
  load({{"U", counting(12)}, {"I", counting(12, 5)}});
  h.files.files["/d/other.ksdb"] = testing::Harness::lines({"1", "3", "V", "1", "2"});
  noSmoothing();
  construct();  // a schedule curve, so Clear and Undo have something to act on
  const std::vector<bool> idle = constructs(*f);
  ASSERT_EQ(idle, std::vector<bool>(idle.size(), true));

  for (const Runner& r : runners()) {
    for (ChartPage* other : f->chartPages()) {
      for (bool abort : {false, true}) {
        SCOPED_TRACE(r.name + " running, " + other->sheet().name() + " asked, " +
                     (abort ? "aborted" : "to its end"));
        h.messages.clear();
        const testing::PageControls before = testing::pageControls(*f);
        r.start(*f);
        model::Timer& timer = r.timer(*f);
        ASSERT_TRUE(timer.enabled());
        timer.fire();
        EXPECT_EQ(f->runs().runner(), &r.page(*f));
        const std::vector<size_t> shown = drawn(*f);
        const int cols = f->table().colCount(), rows = f->table().rowCount();

        // Construct is off on every page; pressed, or called as a replay calls it, it
        // changes nothing.
        EXPECT_EQ(constructs(*f), std::vector<bool>(idle.size(), false));
        auto& button = static_cast<model::Button&>(other->constructButton());
        button.click();
        if (button.onClick) button.onClick();
        // Nor can the data commands open a table, nor Clear, Undo or Redo touch a chart.
        const int dialogs = h.dialogs.openCount;
        h.dialogs.answers.push_back(testing::ScriptedDialogs::Answer{"/d/other.ksdb", 2});
        for (model::Action* a : {&f->OpenAction, &f->OpenProjectAction, &f->ClearAction,
                                 &f->UndoAction, &f->RedoAction}) {
          EXPECT_FALSE(a->enabled()) << a->name();
          a->userExecute();
        }
        h.dialogs.answers.clear();
        EXPECT_EQ(h.dialogs.openCount, dialogs);
        EXPECT_EQ(drawn(*f), shown);
        EXPECT_EQ(f->table().colCount(), cols);
        EXPECT_EQ(f->table().rowCount(), rows);
        EXPECT_EQ(f->runs().runner(), &r.page(*f));
        EXPECT_TRUE(timer.enabled());

        if (abort) {
          r.abort(*f);
        } else {
          while (timer.enabled()) timer.fire();
        }
        EXPECT_FALSE(f->runs().running());
        EXPECT_TRUE(h.messages.errors.empty()) << h.messages.errors.front();
        // Back to each page's rule; the schedule's own run leaves one more curve and
        // its commands say so, the portraits' runs leave everything as it was.
        EXPECT_EQ(constructs(*f), idle);
        if (r.name != "schedule") {
          EXPECT_EQ(testing::pageControls(*f), before);
        }
        EXPECT_TRUE(f->OpenAction.enabled());
        EXPECT_TRUE(f->OpenProjectAction.enabled());
        // A schedule run adds a curve: take it off again, so six are never reached.
        if (r.name == "schedule" && !abort) f->UndoAction.userExecute();
      }
    }
  }
}

}  // namespace
}  // namespace kaldren
