#pragma once
// What the tests of reloading, recent and dropped files share: tables written as files,
// the work built on the chart pages as a user builds it, and what the window shows.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "pages/schedule_fixture.h"

namespace kaldren::testing {

// The columns as a text database.
inline std::string ksdb(const std::vector<Column>& columns) {
  size_t rows = 1;
  for (const auto& c : columns) rows = std::max(rows, c.cells.size() + 1);
  std::vector<std::string> ls{std::to_string(columns.size()), std::to_string(rows)};
  for (const auto& c : columns) {
    ls.push_back(c.title);
    ls.insert(ls.end(), c.cells.begin(), c.cells.end());
  }
  return Harness::lines(ls);
}

// Three columns of 40 numbers; `shift` makes another version of the same file.
inline std::vector<Column> threeColumns(int shift = 0) {
  std::vector<std::string> wave;
  for (int k = 0; k < 40; ++k) wave.push_back(std::to_string((k * 7 + shift) % 11));
  return {{"U", counting(40, 1 + shift)}, {"W", wave}, {"I", counting(40, 100 - shift)}};
}

// Two curves on the schedule (raw, LSM of degree 3), a phase and a pseudo-phase
// portrait, as the user builds them; the pickers are left where the user left them.
inline void buildWork(TForm1& f) {
  f.schedule.RadioButton3.click();
  f.schedule.ComboBox1.setItemIndex(0);
  f.schedule.consGraph.click();
  f.schedule.RadioButton1.click();
  f.schedule.UpDown2.userSetPosition(3);
  f.schedule.ComboBox1.setItemIndex(1);
  f.schedule.consGraph.click();
  f.phase.ComboBox2.setItemIndex(1);
  f.phase.Button5.click();
  f.pseudoPhase.ComboBox3.setItemIndex(0);
  f.pseudoPhase.ComboBox4.setItemIndex(2);
  f.pseudoPhase.Button6.click();
  f.fiveSchedules.ComboBox6.setItemIndex(3);
}

// What the window shows of the work: every series of the chart pages, the captions
// beside and inside the charts, the picked items, the table and the title.
struct Shown {
  std::vector<std::string> titles;
  std::vector<std::vector<double>> xs, ys;
  std::vector<std::string> captions;
  std::vector<int> picked;
  std::vector<std::vector<std::string>> cells;
  std::string caption;
  friend bool operator==(const Shown&, const Shown&) = default;
};

inline Shown shownOf(TForm1& f) {
  Shown s;
  for (model::Chart* c : {&f.schedule.Chart1, &f.phase.Chart2, &f.phase.Chart9,
                          &f.pseudoPhase.Chart3, &f.pseudoPhase.Chart10}) {
    for (const auto& series : c->series()) {
      s.titles.push_back(series->title());
      s.xs.push_back(series->xs());
      s.ys.push_back(series->ys());
    }
  }
  s.captions = {f.schedule.Label4.caption(),     f.schedule.Label5.caption(),
                f.phase.Label1.caption(),        f.phase.Label2.caption(),
                f.pseudoPhase.Label22.caption(), f.pseudoPhase.Label23.caption()};
  for (model::ComboBox* c : f.pickers()) s.picked.push_back(c->itemIndex());
  const DataTable& t = f.table();
  for (int c = 0; c < t.colCount(); ++c) {
    s.cells.emplace_back();
    for (int r = 0; r < t.rowCount(); ++r) s.cells.back().emplace_back(t.cell(c, r));
  }
  s.caption = f.caption();
  return s;
}

inline void PrintTo(const Shown& s, std::ostream* os) {
  *os << s.caption << ", " << s.cells.size() << " columns, series:";
  for (size_t k = 0; k < s.titles.size(); ++k)
    *os << " \"" << s.titles[k] << "\"/" << s.xs[k].size();
  *os << ", captions:";
  for (const auto& c : s.captions) *os << " \"" << c << "\"";
  *os << ", picked:";
  for (int p : s.picked) *os << ' ' << p;
}

// Everything a refused open or a cancelled command must leave as it was: what the window
// shows, the grid's size, every command's and Construct button's enabled state, the
// project's name and the file Reload reads.
struct Work {
  Shown shown;
  int gridCols = 0, gridRows = 0;
  std::vector<bool> enabled;
  std::string project;
  std::string opened;
  friend bool operator==(const Work&, const Work&) = default;
};

inline Work workOf(TForm1& f) {
  Work w;
  w.shown = shownOf(f);
  w.gridCols = f.StringGrid1.colCount();
  w.gridRows = f.StringGrid1.rowCount();
  for (model::Action* a :
       {&f.OpenAction, &f.OpenProjectAction, &f.SaveProjectAction, &f.SaveProjectasAction,
        &f.UndoAction, &f.RedoAction, &f.ClearAction, &f.AbortAction, &f.SSAction, &f.ReloadAction})
    w.enabled.push_back(a->enabled());
  for (ChartPage* p : f.chartPages()) w.enabled.push_back(p->constructButton().enabled());
  w.enabled.push_back(f.Form4->GroupBox3.enabled());
  w.project = f.state().ProjectFileName;
  if (const auto& o = f.fileCommands.openedFile()) w.opened = o->path;
  return w;
}

inline void PrintTo(const Work& w, std::ostream* os) {
  PrintTo(w.shown, os);
  *os << ", grid " << w.gridCols << " x " << w.gridRows << ", enabled:";
  for (bool e : w.enabled) *os << ' ' << e;
  *os << ", project \"" << w.project << "\", open \"" << w.opened << '"';
}

// The recent files' menu entries as they show: caption and hint of each visible one.
inline std::vector<std::string> recentMenu(TForm1& f) {
  std::vector<std::string> out;
  for (const auto& a : f.RecentFileActions)
    if (a->visible()) out.push_back(a->caption() + " | " + a->hint());
  return out;
}

}  // namespace kaldren::testing
