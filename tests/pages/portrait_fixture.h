#pragma once
// The two portrait pages side by side for their shared tests: one adapter per page
// names its controls, so a case runs on both.
#include <functional>
#include <string>
#include <vector>

#include "pages/schedule_fixture.h"

namespace kaldren::testing {

struct Portrait {
  std::string name;
  PortraitPage* page;
  model::ComboBox* picker;   // the phase column, or the pseudo-phase Y column
  model::ComboBox* xPicker;  // the pseudo-phase X column; null on the phase page
  model::RadioButton *lsm, *spline;
  model::UpDown* degree;
  model::Label* degreeLabel;
  model::CheckBox* animate;
  model::Button *construct, *stop, *abort;
  model::Timer* timer;
  model::ProgressBar* progress;
  model::LineSeries *portrait, *red, *blue;
  model::Label *yCaption, *xCaption, *redCaption, *blueCaption;
  std::function<bool(const AnalysisState&)> built;

  // Both pickers (on the pseudo-phase page) at `column`.
  void pick(int column) const {
    picker->setItemIndex(column);
    if (xPicker) xPicker->setItemIndex(column);
  }
  int fireToEnd(int limit = 200000) const {
    int ticks = 0;
    while (timer->enabled() && ticks < limit) {
      timer->fire();
      ++ticks;
    }
    return ticks;
  }
};

inline std::vector<Portrait> portraits(TForm1& f) {
  PhasePage& p = f.phase;
  PseudoPhasePage& q = f.pseudoPhase;
  return {
      {"phase",         &p,
       &p.ComboBox2,    nullptr,
       &p.RadioButton4, &p.RadioButton5,
       &p.UpDown3,      &p.Label13,
       &p.CheckBox2,    &p.Button5,
       &p.Button3,      &p.Button4,
       &p.Timer2,       &p.ProgressBar2,
       &p.Series6,      &p.LineSeries32,
       &p.LineSeries36, &p.Label1,
       &p.Label2,       &p.Label32,
       &p.Label33,      [](const AnalysisState& s) { return s.PhaseBuilt; }},
      {"pseudo-phase",  &q,
       &q.ComboBox4,    &q.ComboBox3,
       &q.RadioButton6, &q.RadioButton7,
       &q.UpDown1,      &q.Label15,
       &q.CheckBox3,    &q.Button6,
       &q.Button8,      &q.Button7,
       &q.Timer3,       &q.ProgressBar3,
       &q.LineSeries1,  &q.LineSeries33,
       &q.LineSeries34, &q.Label22,
       &q.Label23,      &q.Label34,
       &q.Label35,      [](const AnalysisState& s) { return s.PseudoBuilt; }},
  };
}

using PortraitPages = LoadedWindow;

// The points of a series, for comparing two drawings of one portrait.
struct Points {
  std::vector<double> xs, ys;
  friend bool operator==(const Points&, const Points&) = default;
};
inline Points pointsOf(const model::LineSeries& s) { return {s.xs(), s.ys()}; }

}  // namespace kaldren::testing
