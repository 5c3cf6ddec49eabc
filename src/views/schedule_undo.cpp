// Undo and Redo of the "Schedule" chart's last curve, and the centre line that a zoom
// hides.
#include <string>

#include "app/form1.h"

namespace kaldren {

using namespace ui;

void TForm1::UndoActionExecute() {
  // Not under a run (its series is being drawn) and never below no curve.
  if (scheduleRun_.active || st_.SeriesOnSchedule == 0) return;
  --st_.SeriesOnSchedule;
  LineSeries& s = Chart1.seriesAt(st_.SeriesOnSchedule);
  s.clear();
  s.setTitle(" ");
  consGraph.setEnabled(true);
  if (st_.SeriesOnSchedule == 0) {
    UndoAction.setEnabled(false);
    ClearAction.setEnabled(false);
  }
  RedoAction.setEnabled(true);
  dropScheduleRecord(st_.SeriesOnSchedule);
}

void TForm1::RedoActionExecute() {
  if (scheduleRun_.active || st_.SeriesOnSchedule >= kScheduleSeries) return;
  CheckBox1.setChecked(false);  // Redo draws at once
  switch (st_.LastSmoothing) {
    case 1: RadioButton1.setChecked(true); break;
    case 2: RadioButton2.setChecked(true); break;
    case 3: RadioButton3.setChecked(true); break;
    default: break;
  }
  CheckBox5.setChecked(st_.LastDerivative);
  ComboBox1.setItemIndex(st_.LastColumn);
  UpDown2.setPosition(st_.LastDegree);
  Label11.setCaption(std::to_string(UpDown2.position()));
  consGraphClick();
  RedoAction.setEnabled(false);
}

void TForm1::Chart1Zoom() { Chart1.setBottomAxisVisible(false); }

void TForm1::Chart1UndoZoom() { Chart1.setBottomAxisVisible(true); }

}  // namespace kaldren
