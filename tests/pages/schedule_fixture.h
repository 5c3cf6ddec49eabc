#pragma once
// A main window with a table loaded, for the "Schedule" page's tests: columns in, the
// page's controls and Chart1 out. Runs are stepped by firing Timer1 by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/scripted_services.h"

namespace kaldren::testing {

struct Column {
  std::string title;
  std::vector<std::string> cells;
};

// "1", "2", ... as cells.
inline std::vector<std::string> counting(int n, int from = 1) {
  std::vector<std::string> out;
  for (int k = 0; k < n; ++k) out.push_back(std::to_string(from + k));
  return out;
}

class LoadedWindow : public ::testing::Test {
 protected:
  explicit LoadedWindow(char decSep = '.') : h({}, decSep) {}
  void SetUp() override { f = &h.createAndShow(); }

  // The columns as a text database (each cell must read as a number, or it starts a
  // new column), opened through "Open data base"; ComboBox1 at `pick`.
  void load(const std::vector<Column>& columns, int pick = 0) {
    size_t rows = 1;
    for (const auto& c : columns) rows = std::max(rows, c.cells.size() + 1);
    // A file states at most 65535 rows; the cells below are kept and extracted.
    rows = std::min<size_t>(rows, 65535);
    std::vector<std::string> ls{std::to_string(columns.size()), std::to_string(rows)};
    for (const auto& c : columns) {
      ls.push_back(c.title);
      ls.insert(ls.end(), c.cells.begin(), c.cells.end());
    }
    h.files.files["/d/t.ksdb"] = Harness::lines(ls);
    h.open("/d/t.ksdb", 2);
    ASSERT_TRUE(h.messages.errors.empty()) << h.messages.errors.front();
    f->schedule.ComboBox1.setItemIndex(pick);
  }
  // One column as a plain text file: any cell text at all.
  void loadText(const std::string& title, const std::vector<std::string>& cells) {
    std::vector<std::string> ls{title};
    ls.insert(ls.end(), cells.begin(), cells.end());
    h.files.files["/d/t.txt"] = Harness::lines(ls);
    h.open("/d/t.txt", 3);
    ASSERT_TRUE(h.messages.errors.empty()) << h.messages.errors.front();
  }

  void noSmoothing() { f->schedule.RadioButton3.click(); }
  void lsm(int degree = 7, bool derivative = false) {
    f->schedule.RadioButton1.click();
    f->schedule.UpDown2.userSetPosition(degree);
    f->schedule.CheckBox5.setChecked(derivative);
  }
  void splineSmoothing(bool derivative = false) {
    f->schedule.RadioButton2.click();
    f->schedule.CheckBox5.setChecked(derivative);
  }
  void animate(bool on) { f->schedule.CheckBox1.setChecked(on); }
  void construct() { f->schedule.consGraph.click(); }

  // Fires Timer1 while it runs; the number of ticks.
  int runToEnd(int limit = 200000) {
    int ticks = 0;
    while (f->schedule.Timer1.enabled() && ticks < limit) {
      f->schedule.Timer1.fire();
      ++ticks;
    }
    return ticks;
  }

  const model::LineSeries& series(int k) {
    return f->schedule.Chart1.seriesAt(static_cast<size_t>(k));
  }
  AnalysisState& st() { return f->state(); }
  const std::vector<std::string>& errors() { return h.messages.errors; }

  Harness h;
  TForm1* f = nullptr;
};

// The enable states (and a few captions) a user sees on the page and in the commands
// that a run or a failed Construct touches, for comparing before and after.
struct PageControls {
  std::vector<std::pair<std::string, bool>> enabled;
  std::string ssCaption;
  bool timer = false;
  friend bool operator==(const PageControls&, const PageControls&) = default;
};

inline PageControls pageControls(TForm1& f) {
  PageControls p;
  for (model::Control* c : std::initializer_list<model::Control*>{
           &f.schedule.consGraph, &f.phase.Button5, &f.pseudoPhase.Button6,
           &f.fiveSchedules.Button9, &f.schedule.RadioButton1, &f.schedule.RadioButton2,
           &f.schedule.RadioButton3, &f.schedule.UpDown2, &f.schedule.CheckBox5,
           &f.schedule.CheckBox1, &f.Form4->GroupBox3})
    p.enabled.emplace_back(c->name(), c->enabled());
  for (model::Action* a : {&f.OpenAction, &f.OpenProjectAction, &f.ClearAction, &f.UndoAction,
                           &f.RedoAction, &f.SSAction, &f.AbortAction, &f.SaveProjectAction})
    p.enabled.emplace_back(a->name(), a->enabled());
  p.ssCaption = f.SSAction.caption();
  p.timer = f.schedule.Timer1.enabled();
  return p;
}

inline void PrintTo(const PageControls& p, std::ostream* os) {
  for (const auto& [name, on] : p.enabled) *os << name << (on ? "+ " : "- ");
  *os << "SSAction \"" << p.ssCaption << "\" Timer1 " << (p.timer ? "on" : "off");
}

}  // namespace kaldren::testing
