// Undo and Redo of the "Schedule" chart's last curve, and the centre line that a zoom
// hides.
#include <string>

#include "pages/schedule_page.h"

namespace kaldren {

using namespace model;

void SchedulePage::UndoActionExecute() {
  // Not under a run (its series is being drawn) and never below no curve.
  if (run_.active || st().SeriesOnSchedule == 0) return;
  --st().SeriesOnSchedule;
  clearCurve(Chart1.seriesAt(st().SeriesOnSchedule));
  consGraph.setEnabled(true);
  if (st().SeriesOnSchedule == 0) {
    cmd().UndoAction.setEnabled(false);
    cmd().ClearAction.setEnabled(false);
  }
  cmd().RedoAction.setEnabled(true);
  dropScheduleRecord(st().SeriesOnSchedule);
  showAxes();
}

void SchedulePage::RedoActionExecute() {
  if (run_.active || st().SeriesOnSchedule >= kScheduleSeries) return;
  CheckBox1.setChecked(false);  // Redo draws at once
  // The kept settings code the smoothing as Redo has always stored it.
  if (const auto s = smoothingFromLastCode(st().LastSmoothing))
    choose({*s, st().LastDerivative});
  else
    CheckBox5.setChecked(st().LastDerivative);
  ComboBox1.setItemIndex(st().LastColumn);
  UpDown2.setPosition(st().LastDegree);
  Label11.setCaption(std::to_string(UpDown2.position()));
  consGraphClick();
  cmd().RedoAction.setEnabled(false);
}

void SchedulePage::Chart1Zoom() {
  // Labelled in time, the line stays: its labels follow the zoom.
  if (!bottomTimed_) Chart1.setBottomAxisVisible(false);
}

void SchedulePage::Chart1UndoZoom() { Chart1.setBottomAxisVisible(true); }

}  // namespace kaldren
