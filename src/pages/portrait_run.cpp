// A portrait page's run: started by Construct, one point (or one spline interval) a
// tick from the page's own timer, paused and resumed by Stop, ended by its last point
// or by Abort. While it goes, nothing else may start a run or replace the data under it.
#include <algorithm>

#include "pages/portrait_page.h"
#include "pages/run_captions.h"
#include "pages/run_coordinator.h"

namespace kaldren {

using namespace model;

// The coordinator holds every page's Construct and the data commands; the schedule's
// Clear, Undo and Redo would change a chart under a run's feet or start a Construct, so
// they wait too, and come back as they were.
bool PortraitPage::beginRun(PortraitPath path, const Bounds& b, int pointsPerTick) {
  if (run_.active || !work_.runs().begin(*this)) return false;
  Commands& cmd = work_.commands();
  run_.active = true;
  run_.path = path;
  run_.perTick = std::max(1, pointsPerTick);
  run_.bounds = b;
  run_.clear = cmd.ClearAction.enabled();
  run_.undo = cmd.UndoAction.enabled();
  run_.redo = cmd.RedoAction.enabled();
  for (Action* a : {&cmd.ClearAction, &cmd.UndoAction, &cmd.RedoAction}) a->setEnabled(false);

  run_.drawIndex = 0;
  run_.isLong = false;
  run_.longNext = run_.reducedNext = 0;
  work_.setLanguageChoiceEnabled(false);
  c_.degree->setEnabled(false);
  c_.animate->setEnabled(false);
  c_.lsm->setEnabled(false);
  c_.spline->setEnabled(false);
  c_.stop->setEnabled(true);
  c_.abort->setEnabled(true);
  c_.timer->setInterval(c_.rateBar->position());
  c_.timer->setEnabled(true);
  return true;
}

int PortraitPage::tickPoints(bool& atEnd) {
  c_.timer->setInterval(c_.rateBar->position());
  if (run_.isLong) return tickLong(atEnd);
  const PortraitPath& path = run_.path;
  const int s0 = run_.drawIndex;
  // Never past the path, whatever the draw index says.
  const int s1 = std::min(s0 + run_.perTick, path.count) - 1;
  if (s1 >= s0) {
    // A companion chart shown during the run takes up the path where the run stands.
    if (c_.lower->visible())
      for (size_t k = 0; k < 2; ++k)
        lowerReadings_.continueAt(c_.lower->seriesAt(k), static_cast<size_t>(s0));
    LineSeries& portrait = c_.chart->seriesAt(0);
    const LineSeries::Batch batch(portrait);
    for (int i = s0; i <= s1; ++i) drawPoint(path, run_.bounds, i);
  }
  run_.drawIndex = static_cast<uint16_t>(std::max(s0, s1 + 1));
  atEnd = s1 >= path.count - 1;
  return s1;
}

// The next points of a long path: the companion curves grow by them, the portrait by the
// reduced points among them.
int PortraitPage::tickLong(bool& atEnd) {
  const size_t n = long_.count;
  const size_t s1 = std::min(n, run_.longNext + static_cast<size_t>(run_.perTick));
  size_t r1 = run_.reducedNext;
  while (r1 < reduced_.index.size() && reduced_.index[r1] < s1) ++r1;
  drawReduced(run_.reducedNext, r1);
  run_.reducedNext = r1;
  for (size_t k = 0; k < 2; ++k) {
    LineSeries& s = c_.lower->seriesAt(k);
    if (s.sampled()) s.setSampledCount(s1);
  }
  run_.longNext = s1;
  atEnd = s1 >= n;
  return static_cast<int>(std::min<size_t>(s1, 2147483647u)) - 1;
}

void PortraitPage::idleControls() {
  c_.timer->setEnabled(false);
  c_.stop->setEnabled(false);
  c_.abort->setEnabled(false);
  c_.progress->setPosition(0);
  c_.animate->setEnabled(true);
  c_.lsm->setEnabled(true);
  c_.spline->setEnabled(true);
  c_.degree->setEnabled(c_.lsm->checked());
  work_.setLanguageChoiceEnabled(true);
}

void PortraitPage::endRun() {
  idleControls();
  if (!run_.active) return;
  run_.active = false;
  run_.isLong = false;
  if (c_.degreeOnAfterRun) c_.degree->setEnabled(true);
  Commands& cmd = work_.commands();
  cmd.ClearAction.setEnabled(run_.clear);
  cmd.UndoAction.setEnabled(run_.undo);
  cmd.RedoAction.setEnabled(run_.redo);
  work_.runs().end(*this);
}

void PortraitPage::toggleRun() {
  if (!run_.active) return;  // nothing to pause
  c_.timer->setEnabled(!c_.timer->enabled());
  c_.stop->setCaption(toggledPauseCaption(c_.stop->caption()));
}

void PortraitPage::resetStopCaption() {
  c_.stop->setCaption(runningPauseCaption(c_.stop->caption()));
}

void PortraitPage::abortRun() {
  if (!run_.active) return;
  c_.timer->setEnabled(false);
  clearCharts();
  setBuilt(false);
  resetStopCaption();
  endRun();
}

}  // namespace kaldren
