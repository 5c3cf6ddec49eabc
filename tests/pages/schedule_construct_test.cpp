// The "Schedule" page's Construct: where the curve goes, its points, title and
// labels, the records kept for Redo and the project, the choice handlers, and what a
// Construct that cannot draw leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "numeric/kld.h"
#include "pages/schedule_fixture.h"

namespace kaldren {
namespace {

using testing::Column;
using testing::counting;
using testing::LoadedWindow;
using testing::pageControls;

using ScheduleConstruct = LoadedWindow;

// Without animation each click finishes its curve before it returns, so six clicks in a row fill
// six series. The loop checks the button before every click, which shows that it goes off after
// the sixth curve and not earlier.
TEST_F(ScheduleConstruct, SixthCurveFillsSeries5AndLeavesConstructDisabled) {
  load({{"U", counting(5)}});
  noSmoothing();
  for (int k = 0; k < 6; ++k) {
    EXPECT_TRUE(f->schedule.consGraph.enabled()) << "before curve " << k + 1;
    construct();
  }
  ASSERT_TRUE(errors().empty()) << errors().front();
  EXPECT_EQ(st().SeriesOnSchedule, 6);
  // Comparing addresses ties chart order to the named members: the last place, index 5, is
  // Series5, while the first curve goes to Series1. The numbers in the member names are therefore
  // not chart indexes.
  EXPECT_EQ(&series(5), &f->schedule.Series5);
  EXPECT_EQ(f->schedule.Series5.color(), model::colors::Fuchsia);
  EXPECT_EQ(f->schedule.Series5.count(), 5u);
  EXPECT_EQ(f->schedule.Series5.title(), "U");
  EXPECT_FALSE(f->schedule.consGraph.enabled());
  EXPECT_FALSE(f->RedoAction.enabled());
  EXPECT_TRUE(f->ClearAction.enabled());

  // No seventh curve, whoever asks: the disabled button, a replay calling the command.
  construct();
  f->schedule.consGraphClick();
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(st().SeriesOnSchedule, 6);
  // Each recorded curve adds four lines, so six curves make 24. A refused seventh that still wrote
  // its record would make 28.
  EXPECT_EQ(st().ScheduleHistory.size(), 24u);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(series(k).count(), 5u);
}

// Raw drawing divides each index by the count less one and each value by the largest absolute
// value, here 9. Sample 7, which is -6, lands at x 0.7 and y -0.667.
TEST_F(ScheduleConstruct, ElevenRawSamplesSpanZeroToOne) {
  const std::vector<double> v{3, -1, 4, 1, -5, 9, 2, -6, 5, 3, 5};
  std::vector<std::string> cells;
  // The cast keeps the cells short: to_string of a double would write "3.000000". The values are
  // whole numbers, so it loses nothing.
  for (double x : v) cells.push_back(std::to_string(static_cast<int>(x)));
  load({{"U", cells}});
  noSmoothing();
  construct();
  ASSERT_TRUE(errors().empty()) << errors().front();
  const model::LineSeries& s = series(0);
  ASSERT_EQ(s.count(), 11u);
  for (size_t k = 0; k < 11; ++k) {
    EXPECT_DOUBLE_EQ(s.xs()[k], k / 10.0) << k;
    EXPECT_DOUBLE_EQ(s.ys()[k], v[k] / 9.0) << k;
  }
  // The loop allows a few units of rounding; this check does not, so the last point must be
  // exactly 1.
  EXPECT_EQ(s.xs().back(), 1.0);
  EXPECT_EQ(f->schedule.Label5.caption(), "T= 5 s.");
  EXPECT_EQ(f->schedule.Label4.caption(), "U max= 9");
  EXPECT_EQ(f->schedule.ProgressBar1.max(), 11);
  EXPECT_EQ(f->schedule.drawIndex(), 11);
}

// Numbers near the top of the double range draw their curve, not a flat line at 0.
TEST_F(ScheduleConstruct, HugeNumbersDrawTheirCurve) {
  // The three numbers add up to 4.2e308, beyond the largest double of about 1.8e308, so a fit that
  // summed them unscaled would reach infinity.
  load({{"Huge-L", {"1e308", "1.5e308", "1.7e308"}}});
  // The straight line fitted to 1, 1.5 and 1.7 (times 1e308) passes through 1.05, 1.4 and 1.75;
  // divided by 1.75 these are 0.6, 0.8 and 1. The spline passes through its samples, so its middle
  // is 1.5 / 1.7. Its first y is not checked, and the 0 there only fills the place.
  const struct {
    bool spline;
    std::vector<double> firstLastMid;  // y of the first, last and middle point
  } cases[] = {
      {false, {0.6, 1, 0.8}},
      {true, {0, 1, 1.5 / 1.7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spline ? "spline" : "LSM 1");
    // Clearing first makes each case draw into series 0 again, the one read below.
    f->ClearAction.execute();
    if (c.spline)
      splineSmoothing();
    else
      lsm(1);
    construct();
    ASSERT_TRUE(errors().empty()) << errors().front();
    const model::LineSeries& s = series(0);
    ASSERT_GE(s.count(), 3u);
    const size_t n = s.count();
    if (!c.spline) {
      EXPECT_DOUBLE_EQ(s.ys()[0], c.firstLastMid[0]);
    }
    EXPECT_DOUBLE_EQ(s.ys()[n - 1], c.firstLastMid[1]);
    // Three samples give 100 spline points, 50 to an interval, and sample 1 is point 49, which is
    // n / 2 - 1. The line has one point per sample, so its middle is point 1.
    EXPECT_DOUBLE_EQ(s.ys()[c.spline ? n / 2 - 1 : 1], c.firstLastMid[2]);
    for (double y : s.ys()) ASSERT_TRUE(std::isfinite(y) && std::fabs(y) <= 1) << y;
  }
}

// Nine intervals of 50 points make 450. Each interval ends on its right-hand sample, so sample 1
// is point 49 and is drawn at 49/450 instead of 50/450; the last point stands at 449/450, short of
// 1.
TEST_F(ScheduleConstruct, TenSplineSamplesGive450PointsOneStepLeft) {
  load({{"U", {"2", "7", "1", "8", "2", "8", "1", "8", "2", "8"}}});
  splineSmoothing();
  construct();
  ASSERT_TRUE(errors().empty()) << errors().front();
  const model::LineSeries& s = series(0);
  ASSERT_EQ(s.count(), 450u);
  for (size_t k = 0; k < 450; ++k) ASSERT_DOUBLE_EQ(s.xs()[k], k / 450.0) << k;
  EXPECT_DOUBLE_EQ(s.xs()[49], 49.0 / 450);
  // Point 49 lies on sample 1 (7), before scaling.
  const SplineFit& fit = f->schedule.drawn().spline;
  EXPECT_NEAR(s.ys()[49] * fit.valueAbsMax, 7.0, 1e-12);
  EXPECT_DOUBLE_EQ(s.ys()[49], Normir(fit.values, 49, fit.valueAbsMax));
  EXPECT_EQ(f->schedule.Label5.caption(), "T= 4 s.");
  EXPECT_EQ(f->schedule.Series1.title(), "U-S");
}

// Every choice: the title, the array drawn, and the codes of the two records (Redo's
// and the project's, which code the smoothing differently).
TEST_F(ScheduleConstruct, TitlesArraysAndRecordCodesFollowTheChoice) {
  // The second column is picked, so the column index expected in the records is 1 and cannot be
  // mistaken for a default of 0.
  load({{"Time", counting(12)},
        {"Temp", {"1", "4", "9", "16", "20", "22", "21", "18", "12", "6", "2", "1"}}},
       1);
  enum Choice { No, L, S };
  // The history lines code no smoothing, LSM and spline as 1, 2 and 3, while LastSmoothing holds
  // 3, 1 and 2 for the same choices. Mixing up the two codings would restore the wrong kind of
  // curve.
  struct Case {
    Choice choice;
    bool derivative;
    const char* title;
    const char* historyCode;
    int lastSmoothing;
  };
  const Case cases[] = {
      {No, false, "Temp", "1", 3},  {L, false, "Temp-L", "2", 1},   {L, true, "d(Temp-L)", "2", 1},
      {S, false, "Temp-S", "3", 2}, {S, true, "d(Temp-S)", "3", 2},
  };
  f->schedule.UpDown2.userSetPosition(3);  // the degree label every record carries
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    if (c.choice == No) noSmoothing();
    if (c.choice == L) lsm(3, c.derivative);
    if (c.choice == S) splineSmoothing(c.derivative);
    construct();
    ASSERT_TRUE(errors().empty()) << errors().front();
    // The chart is not cleared between cases, so k is both the index of the new series and the
    // index of its block of four history lines.
    const model::LineSeries& s = series(k);
    EXPECT_EQ(s.title(), c.title);

    const CurveSource& drawn = f->schedule.drawn();
    // The expected array and its scale are chosen together, since values and derivatives each have
    // their own largest absolute value. The raw column is the default, for the case without
    // smoothing.
    const TArray* values = &drawn.column.Samples;
    double scale = drawn.column.SampleAbsMax;
    if (c.choice == L) {
      values = c.derivative ? &drawn.lsm.derivs : &drawn.lsm.values;
      scale = c.derivative ? drawn.lsm.derivAbsMax : drawn.lsm.valueAbsMax;
    } else if (c.choice == S) {
      values = c.derivative ? &drawn.spline.derivs : &drawn.spline.values;
      scale = c.derivative ? drawn.spline.derivAbsMax : drawn.spline.valueAbsMax;
    }
    // Twelve samples have 11 intervals, hence 550 spline points; LSM and raw curves keep one point
    // per sample.
    ASSERT_EQ(s.count(), c.choice == S ? 550u : 12u);
    for (size_t j = 0; j < s.count(); j += 7)
      EXPECT_DOUBLE_EQ(s.ys()[j], (*values)[j] / scale) << j;

    EXPECT_EQ(st().LastColumn, 1);
    EXPECT_EQ(st().LastSmoothing, c.lastSmoothing);
    EXPECT_EQ(st().LastDerivative, c.derivative);
    const auto& history = st().ScheduleHistory;
    ASSERT_EQ(history.size(), 4u * (k + 1));
    EXPECT_EQ(history[4 * k + 0], "1");
    EXPECT_EQ(history[4 * k + 1], c.historyCode);
    EXPECT_EQ(history[4 * k + 2], c.derivative ? "1" : "0");
    EXPECT_EQ(history[4 * k + 3], "3");
    // The information label shows the raw column whatever is drawn.
    EXPECT_EQ(f->schedule.Label4.caption(), "Temp max= 22");
    ++k;
  }
}

// The same window with a decimal comma, so cells such as "1,5" read as numbers and do not start a
// new column.
class ScheduleConstructComma : public LoadedWindow {
 protected:
  ScheduleConstructComma() : LoadedWindow(',') {}
};

TEST_F(ScheduleConstructComma, MaximumLabelUsesTheLocaleSeparator) {
  load({{"Temp", {"1,5", "-7,25", "2,75", "0,5", "-3"}}});
  lsm(2, true);
  construct();
  ASSERT_TRUE(errors().empty()) << errors().front();
  // The label gives the largest signed value, 2,75, although -7,25 is larger in size. It also
  // comes from the raw column, while the curve drawn is the derivative of the fit.
  EXPECT_EQ(f->schedule.Label4.caption(), "Temp max= 2,75");
  EXPECT_EQ(f->schedule.Series1.title(), "d(Temp-L)");
}

// The label must follow a change by the user and one made by the program, and a mouse press that
// moves nothing must leave it alone.
TEST_F(ScheduleConstruct, DegreeLabelFollowsEveryChangeOfThePosition) {
  f->schedule.UpDown2.userSetPosition(4);
  EXPECT_EQ(f->schedule.Label11.caption(), "4");
  f->schedule.UpDown2.setPosition(2);
  EXPECT_EQ(f->schedule.Label11.caption(), "2");
  f->schedule.UpDown2.userMouseDown();
  EXPECT_EQ(f->schedule.Label11.caption(), "2");
}

TEST_F(ScheduleConstruct, FourthRecordLineIsTheDegreeLabelsText) {
  load({{"U", counting(9)}});
  lsm(3);
  construct();
  ASSERT_EQ(st().ScheduleHistory.size(), 4u);
  EXPECT_EQ(st().ScheduleHistory[3], "3");
  // The record takes the label as shown (a project stores what the user saw), the fit
  // the position.
  f->schedule.Label11.setCaption("8");
  construct();
  ASSERT_EQ(st().ScheduleHistory.size(), 8u);
  EXPECT_EQ(st().ScheduleHistory[7], "8");
  EXPECT_EQ(st().LastDegree, 3);
}

TEST_F(ScheduleConstruct, WithoutDataLoadedNoRecordIsWrittenAndUndoKeepsTheOthers) {
  load({{"U", counting(9)}});
  noSmoothing();
  construct();
  // Only the flag is cleared; the table stays, so the next Construct still draws its curve but
  // adds no record.
  st().DataLoaded = false;
  construct();
  EXPECT_EQ(st().ScheduleHistory.size(), 4u);
  EXPECT_TRUE(f->SaveProjectAction.enabled());
  EXPECT_TRUE(f->UndoAction.enabled());
  f->UndoAction.userExecute();  // the second curve had no record
  // Undo has to know which curves have a record. Dropping four lines for every curve would lose
  // the first curve's record here, while that curve is still on the chart.
  EXPECT_EQ(st().ScheduleHistory.size(), 4u);
  f->UndoAction.userExecute();
  EXPECT_TRUE(st().ScheduleHistory.empty());
}

TEST_F(ScheduleConstruct, ImmediateConstructEnablesClearUndoAndSave) {
  load({{"U", counting(9)}});
  EXPECT_FALSE(f->ClearAction.enabled());
  EXPECT_FALSE(f->UndoAction.enabled());
  EXPECT_FALSE(f->SaveProjectAction.enabled());
  construct();
  EXPECT_TRUE(f->ClearAction.enabled());
  EXPECT_TRUE(f->UndoAction.enabled());
  EXPECT_TRUE(f->SaveProjectAction.enabled());
  EXPECT_FALSE(f->RedoAction.enabled());
  EXPECT_TRUE(f->schedule.consGraph.enabled());
  EXPECT_FALSE(f->schedule.Timer1.enabled());
  EXPECT_TRUE(f->Form4->GroupBox3.enabled());
  EXPECT_EQ(f->schedule.Timer1.interval(), 50);
}

TEST_F(ScheduleConstruct, ChoiceHandlersSetDerivativeDegreeAndLabelColour) {
  f->schedule.CheckBox5.setChecked(true);
  // Raw data offers no derivative, so this choice also unchecks CheckBox5. A test that wants a
  // derivative must pick the smoothing first and set the box afterwards, as the fixture's helpers
  // do.
  f->schedule.RadioButton3.click();
  EXPECT_FALSE(f->schedule.CheckBox5.enabled());
  EXPECT_FALSE(f->schedule.CheckBox5.checked());
  EXPECT_FALSE(f->schedule.UpDown2.enabled());
  EXPECT_EQ(f->schedule.Label11.fontColor(), model::colors::Gray);

  f->schedule.RadioButton1.click();
  EXPECT_TRUE(f->schedule.CheckBox5.enabled());
  EXPECT_TRUE(f->schedule.UpDown2.enabled());
  EXPECT_EQ(f->schedule.Label11.fontColor(), model::colors::Black);

  // The spline has a derivative but no degree, so only the degree control goes off.
  f->schedule.RadioButton2.click();
  EXPECT_TRUE(f->schedule.CheckBox5.enabled());
  EXPECT_FALSE(f->schedule.UpDown2.enabled());
  EXPECT_EQ(f->schedule.Label11.fontColor(), (model::Color{128, 128, 128}));
}

// The run group grows by 47, from 102 to 149, while the group below moves by 48. The second click
// must restore both, or the layout would drift with each toggle.
TEST_F(ScheduleConstruct, AnimateShowsTheRunControls) {
  const int top = f->schedule.GroupBox3.top();
  f->schedule.CheckBox1.click();
  EXPECT_EQ(f->schedule.GroupBox2.height(), 149);
  EXPECT_EQ(f->schedule.GroupBox3.top(), top + 48);
  f->schedule.CheckBox1.click();
  EXPECT_EQ(f->schedule.GroupBox2.height(), 102);
  EXPECT_EQ(f->schedule.GroupBox3.top(), top);
}

TEST_F(ScheduleConstruct, RateControlSetsIntervalAndLabel) {
  for (int ms : {1, 100, 37}) {
    f->schedule.TrackBar1.userSetPosition(ms);
    EXPECT_EQ(f->schedule.Timer1.interval(), ms);
    EXPECT_EQ(f->schedule.Label12.caption(), std::to_string(ms) + " ms/p");
  }
}

TEST_F(ScheduleConstruct, ZoomHidesTheCentreLineAndConstructShowsItAgain) {
  load({{"U", counting(9)}});
  f->schedule.Chart1.userZoomed();
  EXPECT_FALSE(f->schedule.Chart1.bottomAxis().visible);
  f->schedule.Chart1.userUndoZoom();
  EXPECT_TRUE(f->schedule.Chart1.bottomAxis().visible);

  f->schedule.Chart1.userZoomed();
  // If the second zoom had not taken effect, the checks after Construct would pass without proving
  // anything.
  ASSERT_TRUE(f->schedule.Chart1.zoomed());
  construct();
  EXPECT_FALSE(f->schedule.Chart1.zoomed());
  EXPECT_TRUE(f->schedule.Chart1.bottomAxis().visible);
}

// ---- Constructs that cannot draw ------------------------------------------------

enum class Choice { No, Lsm, Spline };

// One Construct that must fail. The name becomes part of a test name, so it may hold only letters,
// digits and underscores; the degree is read only for an LSM; the message must be the whole text
// of the only error shown.
struct BadInput {
  const char* name;
  std::vector<std::string> cells;  // of column "U"
  int textCellRow;                 // > 0: that row of "U" holds "abc"
  Choice choice;
  int degree;
  std::string message;
};

// The counts sit at or near the limits: an LSM of degree d needs d + 1 numbers, and 1312 is one
// more than a spline takes. At 50 points an interval, 1311 numbers make 65500 points and 1312
// would make 65550. In the last case each number is in range, but neighbours differ by 3.4e308,
// which no double can hold.
std::vector<BadInput> badInputs() {
  return {
      {"NoNumbers", {}, 0, Choice::Lsm, 7, "There is no number in column!"},
      {"OneNumberNo", {"5"}, 0, Choice::No, 7, "Column U has 1 number: a curve needs at least 2."},
      {"OneNumberLsm1",
       {"5"},
       0,
       Choice::Lsm,
       1,
       "Column U has 1 number: too few for an LSM of degree 1, which needs at least 2."},
      {"TwoNumbersLsm7",
       {"5", "6"},
       0,
       Choice::Lsm,
       7,
       "Column U has 2 numbers: too few for an LSM of degree 7, which needs at least 8."},
      {"TwoNumbersSpline",
       {"5", "6"},
       0,
       Choice::Spline,
       7,
       "Column U has 2 numbers: a spline needs at least 3."},
      {"TooManyForSpline", counting(1312), 0, Choice::Spline, 7,
       "Column U has 1312 numbers: a spline takes at most 1311."},
      {"TextCell", counting(9), 3, Choice::No, 7,
       "Column \"U\", row 3: 'abc' is not a valid floating point value"},
      {"SplineSlopeBeyondTheRange",
       {"-1.7e308", "1.7e308", "-1.7e308", "1.7e308"},
       0,
       Choice::Spline,
       7,
       "Column U: the spline gives derivatives beyond the range of floating point values "
       "(about 1.8E308); no curve is drawn."},
  };
}

// A case, whether a good curve is on the chart already, whether "Animate:" is checked.
using BadInputParam = std::tuple<BadInput, bool, bool>;

// LoadedWindow is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ScheduleBadInput : public LoadedWindow,
                         public ::testing::WithParamInterface<BadInputParam> {};

TEST_P(ScheduleBadInput, ShowsItsMessageDrawsNothingAndLeavesThePageAsItWas) {
  const auto& [c, curveBefore, animated] = GetParam();
  load({{"Good", counting(12)}, {"U", c.cells}});
  // The text goes straight into the loaded table, because in the database file "abc" would start a
  // new column.
  if (c.textCellRow > 0) f->table().setCell(1, c.textCellRow, "abc");
  if (curveBefore) {
    // The earlier curve uses column 0, degree 4 and a derivative, none of which a failing case
    // uses, so a Last field overwritten by the failure shows up.
    lsm(4, true);
    construct();
    ASSERT_TRUE(errors().empty()) << errors().front();
  }
  f->schedule.ComboBox1.setItemIndex(1);
  if (c.choice == Choice::No) noSmoothing();
  if (c.choice == Choice::Lsm) lsm(c.degree);
  if (c.choice == Choice::Spline) splineSmoothing();
  animate(animated);

  // Every control the Construct switched off comes back as it was; Clear too, which is
  // on exactly when a curve is on the chart.
  const auto controls = pageControls(*f);
  // This is a copy, not a reference; st() returns the live state, which would always equal itself
  // after the Construct.
  const AnalysisState before = st();
  const std::string label4 = f->schedule.Label4.caption(), label5 = f->schedule.Label5.caption();
  // The index of the series the failing Construct would have filled: 1 after an earlier curve,
  // otherwise 0.
  const int next = before.SeriesOnSchedule;

  construct();

  EXPECT_EQ(errors(), std::vector<std::string>{c.message});
  EXPECT_EQ(pageControls(*f), controls);
  EXPECT_EQ(f->ClearAction.enabled(), curveBefore);
  EXPECT_EQ(series(next).count(), 0u);
  EXPECT_EQ(series(next).title(), " ");
  EXPECT_EQ(st().SeriesOnSchedule, before.SeriesOnSchedule);
  EXPECT_EQ(st().LastColumn, before.LastColumn);
  EXPECT_EQ(st().LastDegree, before.LastDegree);
  EXPECT_EQ(st().LastSmoothing, before.LastSmoothing);
  EXPECT_EQ(st().LastDerivative, before.LastDerivative);
  EXPECT_EQ(st().ScheduleHistory, before.ScheduleHistory);
  EXPECT_EQ(f->schedule.Label4.caption(), label4);
  EXPECT_EQ(f->schedule.Label5.caption(), label5);
  EXPECT_EQ(f->schedule.ProgressBar1.position(), 0);
  EXPECT_FALSE(f->schedule.scheduleRunning());
  // Fired by hand even though it should be off: a run left half prepared, above all in the
  // animated cases, would add a point or a second error here.
  f->schedule.Timer1.fire();
  EXPECT_EQ(series(next).count(), 0u);
  EXPECT_EQ(errors().size(), 1u);

  // The page still works: the good column draws.
  f->schedule.ComboBox1.setItemIndex(0);
  noSmoothing();
  construct();
  // Needed for the animated cases, whose curve is complete only after the ticks; in the others the
  // timer is off and this returns at once.
  runToEnd();
  EXPECT_EQ(errors().size(), 1u);
  EXPECT_EQ(series(next).count(), 12u);
  EXPECT_EQ(st().SeriesOnSchedule, before.SeriesOnSchedule + 1);
}

// Eight inputs, each with and without an earlier curve and with and without animation, give 32
// tests.
INSTANTIATE_TEST_SUITE_P(Cases, ScheduleBadInput,
                         ::testing::Combine(::testing::ValuesIn(badInputs()), ::testing::Bool(),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<BadInputParam>& i) {
                           // gtest needs a distinct name for every combination, so both flags are
                           // spelled out, as in TextCell_FirstCurve_Animated.
                           return std::string(std::get<0>(i.param).name) +
                                  (std::get<1>(i.param) ? "_AfterACurve" : "_FirstCurve") +
                                  (std::get<2>(i.param) ? "_Animated" : "_AtOnce");
                         });

}  // namespace
}  // namespace kaldren
