// What the window asks of every page: one run at a time across the pages, the pause
// caption pair, a page's record and replay, captions from a language file, the pages
// and commands still to come, the page shown, what the window binds of each page.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "pages/run_captions.h"
#include "pages/run_coordinator.h"
#include "pages/schedule_fixture.h"

namespace kaldren {
namespace {

using testing::counting;
using testing::LoadedWindow;

TEST(RunCaptions, PairsInBothLanguages) {
  struct Case {
    const char* caption;
    const char* toggled;
    const char* running;
  };
  const Case cases[] = {
      {"Stop", "Start", "Stop"},
      {"Start", "Stop", "Stop"},
      {"Пауза", "Возобн.", "Пауза"},
      {"Возобн.", "Пауза", "Пауза"},
      {"Halt", "Halt", "Halt"},  // made up by a language file: left as it is
      {"", "", ""},
      {"stop", "stop", "stop"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toggledPauseCaption(c.caption), c.toggled) << c.caption;
    EXPECT_EQ(runningPauseCaption(c.caption), c.running) << c.caption;
  }
}

using Runs = LoadedWindow;

TEST_F(Runs, OneRunAtATimeAcrossThePages) {
  load({{"U", counting(5)}});
  RunCoordinator& runs = f->runs();
  ASSERT_TRUE(runs.begin(f->phase));
  EXPECT_EQ(runs.runner(), &f->phase);
  // Every page's Construct and the data commands are off while it runs.
  for (ChartPage* p : f->chartPages()) EXPECT_FALSE(p->constructButton().enabled());
  EXPECT_FALSE(f->OpenAction.enabled());
  EXPECT_FALSE(f->OpenProjectAction.enabled());

  // A second run is refused, from the same page or another, and the Schedule page's
  // Construct draws nothing meanwhile.
  EXPECT_FALSE(runs.begin(f->phase));
  EXPECT_FALSE(runs.begin(f->schedule));
  construct();
  EXPECT_EQ(series(0).count(), 0u);
  EXPECT_EQ(runs.runner(), &f->phase);

  runs.end(f->schedule);  // not the runner: nothing changes
  EXPECT_TRUE(runs.running());
  EXPECT_FALSE(f->OpenAction.enabled());

  runs.end(f->phase);
  EXPECT_FALSE(runs.running());
  for (ChartPage* p : f->chartPages())
    EXPECT_TRUE(p->constructButton().enabled()) << p->sheet().name();
  EXPECT_TRUE(f->OpenAction.enabled());
  EXPECT_TRUE(f->OpenProjectAction.enabled());
}

// At the end each page's rule holds: the Schedule page offers Construct only below six
// curves, a Construct held off before stays off, a data command comes back as it was.
TEST_F(Runs, EndGivesEachPageItsOwnRule) {
  load({{"U", counting(5)}});
  noSmoothing();
  for (int k = 0; k < kScheduleSeries; ++k) construct();
  ASSERT_EQ(st().SeriesOnSchedule, kScheduleSeries);
  f->schedule.consGraph.setEnabled(true);  // wrongly on: the rule puts it right
  f->fiveSchedules.Button9.setEnabled(false);
  f->OpenProjectAction.setEnabled(false);

  RunCoordinator& runs = f->runs();
  ASSERT_TRUE(runs.begin(f->pseudoPhase));
  runs.end(f->pseudoPhase);
  EXPECT_FALSE(f->schedule.consGraph.enabled());
  EXPECT_FALSE(f->fiveSchedules.Button9.enabled());
  EXPECT_TRUE(f->phase.Button5.enabled());
  EXPECT_TRUE(f->pseudoPhase.Button6.enabled());  // the runner follows its rule alone
  EXPECT_TRUE(f->OpenAction.enabled());
  EXPECT_FALSE(f->OpenProjectAction.enabled());
}

using ScheduleRecord = LoadedWindow;

// A replayed record rebuilds the curves it was made from, and records them again.
TEST_F(ScheduleRecord, ReplayRebuildsTheRecordedCurves) {
  load({{"U", counting(40)}, {"I", counting(40, 100)}});
  noSmoothing();
  construct();
  lsm(3, true);
  f->schedule.ComboBox1.setItemIndex(1);
  construct();
  splineSmoothing();
  construct();
  const std::vector<std::string> record = f->schedule.record();
  ASSERT_EQ(record,
            (std::vector<std::string>{"0", "1", "0", "7", "1", "2", "1", "3", "1", "3", "0", "3"}));
  std::vector<std::string> titles, counts;
  for (int k = 0; k < 3; ++k) {
    titles.push_back(series(k).title());
    counts.push_back(std::to_string(series(k).count()));
  }

  f->schedule.ClearActionExecute();
  animate(true);  // a replay draws at once all the same
  f->schedule.replay(record);
  EXPECT_FALSE(f->schedule.Timer1.enabled());
  ASSERT_EQ(st().SeriesOnSchedule, 3);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(series(k).title(), titles[k]);
    EXPECT_EQ(std::to_string(series(k).count()), counts[k]);
  }
  EXPECT_EQ(f->schedule.record(), record);
  EXPECT_TRUE(errors().empty());
}

TEST_F(ScheduleRecord, ReplayLeavesAnUnfinishedRecordOut) {
  load({{"U", counting(10)}});
  f->schedule.replay({"0", "1", "0", "7", "0", "2"});
  EXPECT_EQ(st().SeriesOnSchedule, 1);
  EXPECT_EQ(series(0).title(), "U");
  EXPECT_EQ(f->schedule.record(), (std::vector<std::string>{"0", "1", "0", "7"}));
}

using PageCaptions = LoadedWindow;

TEST_F(PageCaptions, LinesOfALanguageFileNameThePagesCaptions) {
  std::vector<std::string> lines(31);
  // Line k reads "1kk", a caption no control has by design.
  for (size_t k = 0; k < lines.size(); ++k) lines[k] = std::to_string(100 + k);
  for (ChartPage* p : f->chartPages()) p->setCaptions(lines);
  struct Case {
    model::Control* control;
    const char* caption;
  };
  const Case cases[] = {
      {&f->schedule.GroupBox3, "100"},
      {&f->schedule.CheckBox1, "103"},
      {&f->schedule.consGraph, "104"},
      {&f->phase.Button5, "104"},
      {&f->pseudoPhase.Button6, "104"},
      {&f->fiveSchedules.Button9, "104"},
      {&f->schedule.GroupBox5, "105"},
      {&f->fiveSchedules.GroupBox8, "105"},
      {&f->fiveSchedules.Label18, "103"},
      {&f->fiveSchedules.Button11, "106"},
      {&f->fiveSchedules.Button10, "107"},
      {&f->fiveSchedules.Label17, "117"},
      {&f->schedule.RadioButton1, "113"},
      {&f->phase.RadioButton4, "113"},
      {&f->fiveSchedules.TabSheet5, "114"},
      {&f->schedule.RadioButton2, "115"},
      {&f->pseudoPhase.RadioButton7, "115"},
      {&f->schedule.RadioButton3, "116"},
      {&f->fiveSchedules.RadioButton8, "116"},
      {&f->schedule.TabSheet2, "123"},
      {&f->phase.TabSheet3, "124"},
      {&f->schedule.CheckBox5, "126"},
      {&f->pseudoPhase.TabSheet4, "130"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.control->caption(), c.caption) << c.control->name();
}

TEST_F(PageCaptions, AShortFileLeavesTheCaptionsItLacks) {
  f->schedule.setCaptions({"Info"});
  EXPECT_EQ(f->schedule.GroupBox3.caption(), "Info");
  EXPECT_EQ(f->schedule.consGraph.caption(), "Construct");
  EXPECT_EQ(f->schedule.TabSheet2.caption(), "Schedule");
}

using ShownPage = LoadedWindow;

TEST_F(ShownPage, TheShownChartPageAndItsChart) {
  struct Case {
    int index;
    ChartPage* page;
    model::Chart* chart;
  };
  const Case cases[] = {
      {0, nullptr, nullptr},
      {1, &f->schedule, &f->schedule.Chart1},
      {2, &f->phase, &f->phase.Chart2},
      {3, &f->pseudoPhase, &f->pseudoPhase.Chart3},
      {4, &f->fiveSchedules, &f->fiveSchedules.Chart4},
  };
  for (const auto& c : cases) {
    f->PageControl1.setActivePageIndex(c.index);
    ChartPage* shown = f->shownChartPage();
    EXPECT_EQ(shown, c.page) << c.index;
    if (shown) {
      EXPECT_EQ(&shown->mainChart(), c.chart) << c.index;
    }
  }
}

using WindowPages = LoadedWindow;

// What the window and its binding take from each page, against the design: the pages
// follow the chart sheets one to one, and every timer, picker and menu chart belongs to
// exactly one page (a timer left out would never tick in the real window).
TEST_F(WindowPages, EachPageNamesWhatTheWindowBindsOfIt) {
  auto names = [](const auto& objects) {
    std::string out;
    for (const auto* o : objects) out += (out.empty() ? "" : "+") + o->name();
    return out;
  };
  struct Case {
    const char* sheet;
    const char* timers;
    const char* pickers;
    const char* menuCharts;
    bool chartCommands, linked;
  };
  const Case cases[] = {
      {"TabSheet2", "Timer1", "ComboBox1", "Chart1", true, false},
      {"TabSheet3", "Timer2", "ComboBox2", "Chart2", false, false},
      {"TabSheet4", "Timer3", "ComboBox3+ComboBox4", "Chart3", false, false},
      {"TabSheet5", "Timer4+Timer5", "ComboBox5+ComboBox6+ComboBox7+ComboBox8+ComboBox9",
       "Chart4+Chart5+Chart6+Chart7+Chart8", false, true},
  };
  const std::vector<ChartPage*>& pages = f->chartPages();
  const auto& sheets = f->PageControl1.pages();
  ASSERT_EQ(pages.size(), std::size(cases));
  ASSERT_EQ(sheets.size(), pages.size() + 1);  // the Data Base sheet first
  for (size_t k = 0; k < pages.size(); ++k) {
    ChartPage& p = *pages[k];
    const Case& c = cases[k];
    SCOPED_TRACE(c.sheet);
    EXPECT_EQ(&p.sheet(), sheets[k + 1]);
    EXPECT_EQ(p.sheet().name(), c.sheet);
    EXPECT_EQ(names(p.timers()), c.timers);
    EXPECT_EQ(names(p.columnPickers()), c.pickers);
    EXPECT_EQ(names(p.menuCharts()), c.menuCharts);
    EXPECT_EQ(p.hasChartCommands(), c.chartCommands);
    EXPECT_EQ(p.linkedCharts() != nullptr, c.linked);
  }
  EXPECT_EQ(names(f->pickers()),
            "ComboBox1+ComboBox2+ComboBox3+ComboBox4+ComboBox5+ComboBox6+ComboBox7+ComboBox8+"
            "ComboBox9");
}

}  // namespace
}  // namespace kaldren
