// Undo and Redo of the "Schedule" chart's last curve, and the records they keep in
// step with the chart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/schedule_fixture.h"

namespace kaldren {
namespace {

using testing::counting;
using testing::LoadedWindow;

// Takes the chart through sequences of Construct, Undo and Redo and checks the series, actions and
// records after them. Construct adds a curve with four records and keeps its column, smoothing,
// degree and derivative as the last settings. Undo removes the newest curve and its records but
// leaves those settings, so Redo can put them back into the controls and draw from them at once.
// One set is kept, not a stack: after two Undos, Redo brings back the curve constructed last, not
// the one removed last.
class ScheduleUndo : public LoadedWindow {
 protected:
  // Three columns of different lengths, so each curve shows whose it is.
  void SetUp() override {
    LoadedWindow::SetUp();
    load({{"A", counting(9)}, {"B", counting(10)}, {"C", counting(11)}});
  }
  void constructColumn(int col) {
    f->schedule.ComboBox1.setItemIndex(col);
    construct();
    ASSERT_TRUE(errors().empty()) << errors().front();
  }
};

TEST_F(ScheduleUndo, UndoTwiceThenRedoDrawsTheLastSettingsIntoSeries7) {
  noSmoothing();
  constructColumn(0);
  lsm(2);
  constructColumn(1);
  splineSmoothing(true);
  constructColumn(2);
  // Each curve has four records: column, smoothing, derivative and degree. Raw, LSM and spline are
  // written as 1, 2 and 3 there.
  ASSERT_EQ(st().ScheduleHistory.size(), 12u);

  f->UndoAction.userExecute();
  f->UndoAction.userExecute();
  EXPECT_EQ(st().SeriesOnSchedule, 1);
  EXPECT_EQ(f->schedule.Series1.count(), 9u);
  EXPECT_EQ(f->schedule.Series1.title(), "A");
  // The second curve goes into Series7 and the third into Series2, so both must be empty after two
  // Undos.
  EXPECT_EQ(f->schedule.Series7.count(), 0u);
  EXPECT_EQ(f->schedule.Series7.title(), " ");
  EXPECT_EQ(f->schedule.Series2.count(), 0u);
  EXPECT_TRUE(f->UndoAction.enabled());
  EXPECT_TRUE(f->RedoAction.enabled());
  EXPECT_TRUE(f->schedule.consGraph.enabled());
  // Each Undo took its curve's record with it.
  EXPECT_EQ(st().ScheduleHistory, (std::vector<std::string>{"0", "1", "0", "7"}));

  f->RedoAction.userExecute();
  EXPECT_EQ(st().SeriesOnSchedule, 2);
  EXPECT_EQ(f->schedule.Series7.title(), "d(C-S)");
  // Column C has 11 samples, so its spline has 10 * 50 = 500 points; B's LSM curve, which stood in
  // this series before, had one point for each of its 10 samples.
  EXPECT_EQ(f->schedule.Series7.count(), 500u);
  EXPECT_FALSE(f->RedoAction.enabled());
  EXPECT_TRUE(f->UndoAction.enabled());
  EXPECT_EQ(st().ScheduleHistory,
            (std::vector<std::string>{"0", "1", "0", "7", "2", "3", "1", "2"}));
}

TEST_F(ScheduleUndo, UndoOfTheOnlyCurveDisablesUndoAndClear) {
  constructColumn(0);
  f->UndoAction.userExecute();
  EXPECT_EQ(st().SeriesOnSchedule, 0);
  EXPECT_FALSE(f->UndoAction.enabled());
  EXPECT_FALSE(f->ClearAction.enabled());
  EXPECT_TRUE(f->RedoAction.enabled());
  EXPECT_TRUE(st().ScheduleHistory.empty());
  // Never below no curve, even when asked directly.
  f->schedule.UndoActionExecute();
  EXPECT_EQ(st().SeriesOnSchedule, 0);
}

// A Construct that cannot draw on the chart Undo emptied leaves Clear off, so a press
// of it cannot drop the Redo and the Save project that are still on.
TEST_F(ScheduleUndo, FailedConstructOnTheEmptiedChartLeavesClearOffAndRedoOn) {
  load({{"A", counting(9)}, {"Two", {"5", "6"}}});
  // No smoothing is chosen first, so the curve gets the one the window starts with, LSM, as the
  // title A-L shows below.
  constructColumn(0);
  f->UndoAction.userExecute();
  ASSERT_TRUE(f->RedoAction.enabled());
  ASSERT_TRUE(f->SaveProjectAction.enabled());
  f->schedule.ComboBox1.setItemIndex(1);
  splineSmoothing();
  construct();
  ASSERT_EQ(errors(),
            std::vector<std::string>{"Column Two has 2 numbers: a spline needs at least 3."});
  EXPECT_FALSE(f->ClearAction.enabled());
  f->ClearAction.userExecute();
  EXPECT_TRUE(f->RedoAction.enabled());
  EXPECT_TRUE(f->SaveProjectAction.enabled());
  // Redo still draws the curve Undo took.
  f->RedoAction.userExecute();
  // Still the one message of the failed Construct: Redo goes by the settings of A's curve, not by
  // the column and spline now chosen.
  EXPECT_EQ(errors().size(), 1u);
  EXPECT_EQ(st().SeriesOnSchedule, 1);
  EXPECT_EQ(f->schedule.Series1.title(), "A-L");
  EXPECT_TRUE(f->ClearAction.enabled());
}

TEST_F(ScheduleUndo, UndoLeavesTheLabelsAndTheSettingsForRedo) {
  lsm(3, true);
  constructColumn(1);
  const std::string label4 = f->schedule.Label4.caption(), label5 = f->schedule.Label5.caption();
  f->UndoAction.userExecute();
  EXPECT_EQ(f->schedule.Label4.caption(), label4);
  EXPECT_EQ(f->schedule.Label5.caption(), label5);
  // Redo works from these values, so an Undo that reset them along with the chart would leave it
  // nothing to draw from.
  EXPECT_EQ(st().LastColumn, 1);
  EXPECT_EQ(st().LastDegree, 3);
  EXPECT_EQ(st().LastSmoothing, 1);
  EXPECT_TRUE(st().LastDerivative);
}

TEST_F(ScheduleUndo, RedoRestoresColumnSmoothingDegreeAndDerivative) {
  lsm(4, true);
  constructColumn(2);
  f->UndoAction.userExecute();

  // Each control is moved away from the undone curve's setting, so a value found right after Redo
  // was put there by Redo.
  f->schedule.ComboBox1.setItemIndex(0);
  f->schedule.UpDown2.userSetPosition(9);
  splineSmoothing(false);
  ASSERT_EQ(f->schedule.Label11.caption(), "9");

  f->RedoAction.userExecute();
  ASSERT_TRUE(errors().empty()) << errors().front();
  EXPECT_EQ(f->schedule.ComboBox1.itemIndex(), 2);
  EXPECT_TRUE(f->schedule.RadioButton1.checked());
  EXPECT_FALSE(f->schedule.RadioButton2.checked());
  EXPECT_TRUE(f->schedule.UpDown2.enabled());  // through "LSM"'s handler
  EXPECT_EQ(f->schedule.Label11.fontColor(), model::colors::Black);
  EXPECT_TRUE(f->schedule.CheckBox5.checked());
  EXPECT_EQ(f->schedule.UpDown2.position(), 4);
  EXPECT_EQ(f->schedule.Label11.caption(), "4");
  EXPECT_EQ(f->schedule.Series1.title(), "d(C-L)");
  EXPECT_EQ(f->schedule.Series1.count(), 11u);
  EXPECT_EQ(st().ScheduleHistory, (std::vector<std::string>{"2", "2", "1", "4"}));
}

TEST_F(ScheduleUndo, RedoOfARawCurveSelectsNoAndClearsDerivative) {
  noSmoothing();
  constructColumn(0);
  f->UndoAction.userExecute();
  // Leaves the derivative checked, so Redo has to clear it as well as select "No".
  lsm(5, true);
  f->RedoAction.userExecute();
  EXPECT_TRUE(f->schedule.RadioButton3.checked());
  EXPECT_FALSE(f->schedule.CheckBox5.checked());
  EXPECT_FALSE(f->schedule.CheckBox5.enabled());
  EXPECT_EQ(f->schedule.Series1.title(), "A");
}

TEST_F(ScheduleUndo, RedoWithAnimateCheckedDrawsAtOnceAndUnchecksIt) {
  noSmoothing();
  constructColumn(0);
  f->UndoAction.userExecute();
  animate(true);
  // The group box is 149 high with Animate checked and 102 without, so Redo must shrink it when it
  // unchecks the box.
  ASSERT_EQ(f->schedule.GroupBox2.height(), 149);
  f->RedoAction.userExecute();
  EXPECT_FALSE(f->schedule.CheckBox1.checked());
  EXPECT_EQ(f->schedule.GroupBox2.height(), 102);
  EXPECT_FALSE(f->schedule.Timer1.enabled());
  EXPECT_FALSE(f->schedule.scheduleRunning());
  EXPECT_EQ(f->schedule.Series1.count(), 9u);
  EXPECT_EQ(st().SeriesOnSchedule, 1);
}

TEST_F(ScheduleUndo, RedoIsOffAtSixCurvesAndNeverFillsASeventh) {
  noSmoothing();
  for (int k = 0; k < 5; ++k) constructColumn(0);
  // Undo leaves four curves and turns Redo on; the two Constructs then fill the chart to six,
  // where Redo has to go off again.
  f->UndoAction.userExecute();
  constructColumn(0);
  constructColumn(0);
  EXPECT_EQ(st().SeriesOnSchedule, 6);
  EXPECT_FALSE(f->RedoAction.enabled());
  // Called past the disabled action, the handler has to refuse by itself. The 24 records below are
  // six curves of four.
  f->schedule.RedoActionExecute();
  EXPECT_EQ(st().SeriesOnSchedule, 6);
  EXPECT_EQ(st().ScheduleHistory.size(), 24u);
}

}  // namespace
}  // namespace kaldren
