// The "Schedule" page's run: the timer's tick, the end of a run, pause and resume,
// Abort, Clear, the rate control and the degree label.
#include <algorithm>
#include <string>

#include "app/form1.h"
#include "base/error.h"
#include "numeric/kld.h"

namespace kaldren {

using namespace ui;

namespace {

const char* const kStop = "Stop";
const char* const kStart = "Start";
const char* const kPauseRu = "Пауза";
const char* const kResumeRu = "Возобн.";

}  // namespace

// While the schedule animates, nothing may start another run or replace the data
// under it: every page's Construct, opening data or a project, Clear, and Undo and
// Redo, which would take or fill the series being drawn.
void TForm1::beginScheduleRun(ScheduleCurve curve) {
  scheduleRun_.curve = curve;
  scheduleRun_.phaseConstruct = Button5.enabled();
  scheduleRun_.pseudoConstruct = Button6.enabled();
  scheduleRun_.fiveConstruct = Button9.enabled();
  scheduleRun_.open = OpenAction.enabled();
  scheduleRun_.openProject = OpenProjectAction.enabled();
  scheduleRun_.active = true;
  for (Control* b : {static_cast<Control*>(&consGraph), static_cast<Control*>(&Button5),
                     static_cast<Control*>(&Button6), static_cast<Control*>(&Button9)})
    b->setEnabled(false);
  for (Action* a : {&OpenAction, &OpenProjectAction, &ClearAction, &UndoAction, &RedoAction})
    a->setEnabled(false);
}

// The other pages' commands as they were before the run.
void TForm1::endScheduleRun() {
  if (!scheduleRun_.active) return;
  scheduleRun_.active = false;
  Button5.setEnabled(scheduleRun_.phaseConstruct);
  Button6.setEnabled(scheduleRun_.pseudoConstruct);
  Button9.setEnabled(scheduleRun_.fiveConstruct);
  OpenAction.setEnabled(scheduleRun_.open);
  OpenProjectAction.setEnabled(scheduleRun_.openProject);
}

void TForm1::Timer1Timer() {
  // A tick that comes after its run ended has nothing to draw.
  if (!scheduleRun_.active) {
    Timer1.setEnabled(false);
    return;
  }
  try {
    scheduleTick();
  } catch (...) {
    // A tick that cannot draw ends the run as Abort does; the dispatcher then shows
    // why, once, and the timer is off.
    AbortActionExecute();
    throw;
  }
}

void TForm1::scheduleTick() {
  Timer1.setInterval(TrackBar1.position());
  const ScheduleCurve curve = scheduleRun_.curve;
  const bool isSpline = curve.smoothing == Smoothing::Spline;
  const int s0 = st_.DrawIndex;
  // Two samples, or a hundred spline points, make a second.
  Label5.setCaption(durationText(isSpline ? s0 / 100 : s0 / 2));

  const TArray& values = curveValues(st_, curve);
  const double scale = curveScale(st_, curve);
  const int s1 = isSpline ? s0 + kSchedulePointsPerTick - 1 : s0;
  const int available = isSpline ? std::min<int>(static_cast<int>(values.size()), st_.SplineCount)
                                 : std::min<int>(static_cast<int>(values.size()), st_.SampleCount);
  if (s1 >= available)
    throw Error("The curve being drawn has " + std::to_string(available) +
                " points; the run cannot draw point " + std::to_string(s1 + 1) + " and stops.");

  if (isSpline) {
    LineSeries& series = Chart1.seriesAt(st_.SeriesOnSchedule);
    const LineSeries::Batch batch(series);
    const double n = st_.SplineCount;
    for (int s = s0; s <= s1; ++s)
      series.addXY(s / n, Normir(values, static_cast<uint16_t>(s), scale));
  } else {
    postroenie(values, scale, static_cast<uint16_t>(s0), st_.SampleCount);
  }
  ProgressBar1.setPosition(ProgressBar1.position() + 1);

  if (s1 >= st_.SampleCount - 1) {
    ++st_.SeriesOnSchedule;
    timerend();
    if (st_.SeriesOnSchedule >= kScheduleSeries) consGraph.setEnabled(false);
    UndoAction.setEnabled(true);
  }
  st_.DrawIndex = static_cast<uint16_t>(s1 + 1);
}

void TForm1::timerend() {
  Timer1.setEnabled(false);
  ProgressBar1.setPosition(0);
  CheckBox1.setEnabled(true);
  SSAction.setEnabled(false);
  AbortAction.setEnabled(false);
  consGraph.setEnabled(st_.SeriesOnSchedule < kScheduleSeries);
  ClearAction.setEnabled(true);
  enableScheduleChoices();
  RedoAction.setEnabled(st_.SeriesOnSchedule < kScheduleSeries);
  endScheduleRun();
}

void TForm1::SSActionExecute() {
  if (!scheduleRun_.active) return;  // nothing to pause
  Timer1.setEnabled(!Timer1.enabled());
  // The caption says which of the two the next press does; a caption the language
  // file made up is left as it is.
  const std::string c = SSAction.caption();
  if (c == kStop || c == kStart)
    SSAction.setCaption(c == kStop ? kStart : kStop);
  else if (c == kPauseRu || c == kResumeRu)
    SSAction.setCaption(c == kPauseRu ? kResumeRu : kPauseRu);
}

void TForm1::AbortActionExecute() {
  if (!scheduleRun_.active) return;
  const int series = st_.SeriesOnSchedule;
  timerend();
  Label4.setCaption("");
  Label5.setCaption("");
  LineSeries& s = Chart1.seriesAt(static_cast<size_t>(series));
  s.clear();
  s.setTitle(" ");
  const std::string c = SSAction.caption();
  if (c == kStop || c == kStart)
    SSAction.setCaption(kStop);
  else if (c == kPauseRu || c == kResumeRu)
    SSAction.setCaption(kPauseRu);
  if (series == 0) {
    ClearAction.setEnabled(false);
    UndoAction.setEnabled(false);
  } else {
    UndoAction.setEnabled(true);
  }
  dropScheduleRecord(series);
}

void TForm1::ClearActionExecute() {
  if (scheduleRun_.active) return;  // the run's series is not finished
  for (int k = kScheduleSeries - 1; k >= 0; --k) {
    LineSeries& s = Chart1.seriesAt(static_cast<size_t>(k));
    s.clear();
    s.setTitle(" ");
  }
  st_.SeriesOnSchedule = 0;
  scheduleRecorded_.fill(false);
  consGraph.setEnabled(true);
  ClearAction.setEnabled(false);
  st_.ScheduleHistory.clear();
  Label4.setCaption("");
  Label5.setCaption("");
  SaveProjectAction.setEnabled(false);
  UndoAction.setEnabled(false);
  RedoAction.setEnabled(false);
}

void TForm1::TrackBar1Change() {
  Timer1.setInterval(TrackBar1.position());
  Label12.setCaption(std::to_string(TrackBar1.position()) + " ms/p");
}

// Projects store the label while the fit uses the position, so the label follows
// every change of it (wired to the position's change as well as the mouse).
void TForm1::UpDown2MouseDown() { Label11.setCaption(std::to_string(UpDown2.position())); }

}  // namespace kaldren
