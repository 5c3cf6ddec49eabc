// What the measuring cursors read off the pages' charts: for every curve the time of the
// point at each cursor and the value it was drawn from (not the scaled point), the
// differences between the cursors, on the schedule, through the five stacked charts
// and on the portraits' companion charts; during runs, after Undo, Clear and a new
// Construct, in both languages and with a decimal comma.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/lsm.h"
#include "numeric/number_format.h"
#include "numeric/spline.h"
#include "pages/portrait_fixture.h"
#include "settings/language_file.h"
#include "support/memory_settings.h"

namespace kaldren {
namespace {

using testing::Column;
using testing::counting;
using testing::Portrait;
using testing::portraits;

const std::string kDash = "\xE2\x80\x94";  // a cursor the curve has not reached

// The readout's lines (header, rows, hint) without the hint.
std::vector<std::string> rowsOf(const model::CursorReadout& r) {
  std::vector<std::string> out;
  std::istringstream in(r.text());
  for (std::string line; std::getline(in, line);) out.push_back(line);
  if (!r.hint.empty() && !out.empty()) out.pop_back();
  return out;
}

std::string header2() { return "\tCursor 1\t\tCursor 2\t\t\xCE\x94t\t\xCE\x94value"; }

class Cursors : public testing::LoadedWindow {
 protected:
  explicit Cursors(char decSep = '.') : LoadedWindow(decSep) {}
  model::CursorPair& pair() { return f->schedule.cursors(); }
  const model::CursorReadout& readout() { return pair().readout(f->schedule.Chart1); }
  // The user's click on Chart1 at x (through the dispatcher, as the binding sends it).
  void clickAt(double x) { f->schedule.Chart1.userPlaceCursor(x); }
  std::string number(double v) { return formatNumber(v, '.'); }
};

// Three curves of one column, each scaled on its own: the readout gives back the
// numbers they were drawn from, the time of each point, and the differences.
TEST_F(Cursors, ThreeCurvesReadTheirOwnNumbersAndTimes) {
  load({{"U", {"1", "3", "5", "7", "9"}}, {"W", counting(5)}});
  noSmoothing();
  construct();  // U, 5 points at x = 0, 1/4, ... 1
  lsm(2);
  construct();
  const TArray fitted = f->schedule.drawn().lsm.values;
  splineSmoothing(true);
  construct();  // d(U-S): 200 points at s / 200, s lying at 0.01 (s + 1) s
  const TArray slopes = f->schedule.drawn().spline.derivs;
  // Another column's curve refills the shared arrays; the cursors keep the drawn ones.
  f->schedule.ComboBox1.setItemIndex(1);
  lsm(1);
  construct();
  f->schedule.UndoActionExecute();

  clickAt(0.502);   // to x = 0.5, where U and the spline both have a point
  clickAt(0.7549);  // snaps to the spline's point 151 at 0.755; U reads its 0.75
  EXPECT_EQ(pair().position(0), 0.5);
  EXPECT_EQ(pair().position(1), 0.755);
  EXPECT_EQ(rowsOf(readout()),
            (std::vector<std::string>{
                header2(),
                "U\t1 s\t5\t1.5 s\t7\t0.5 s\t2",
                "U-L\t1 s\t" + number(fitted[2]) + "\t1.5 s\t" + number(fitted[3]) + "\t0.5 s\t" +
                    number(fitted[3] - fitted[2]),
                "d(U-S)\t1.01 s\t" + number(slopes[100]) + "\t1.52 s\t" + number(slopes[151]) +
                    "\t0.51 s\t" + number(slopes[151] - slopes[100]),
            }));
  // Each row in its curve's colour, the hint under them.
  ASSERT_EQ(readout().rows.size(), 3u);
  EXPECT_EQ(readout().rows[1].color, model::colors::Orange);
  EXPECT_EQ(readout().hint, "Drag a cursor to move it; Esc removes both");
}

// A decimal comma writes the numbers and times with it; raw numbers with a fraction
// come back exactly as the cells hold them.
class CursorsWithComma : public Cursors {
 protected:
  CursorsWithComma() : Cursors(',') {}
};

TEST_F(CursorsWithComma, NumbersAndTimesUseTheDecimalComma) {
  load({{"P", {"0,25", "-1,5", "0,0000001", "12,75"}}});
  noSmoothing();
  construct();
  clickAt(1.0 / 3);
  EXPECT_EQ(rowsOf(readout()), (std::vector<std::string>{"\tCursor 1\t", "P\t0,5 s\t-1,5"}));
  EXPECT_EQ(readout().hint,
            "Click for the second cursor; drag a cursor to move it; Esc removes them");
  clickAt(0.7);
  EXPECT_EQ(rowsOf(readout())[1], "P\t0,5 s\t-1,5\t1 s\t1E-7\t0,5 s\t1,5000001");
}

// A difference has the digits its two readings leave it, not the tail the binary
// subtraction adds to them.
TEST_F(Cursors, DifferencesKeepTheDigitsOfTheirReadings) {
  struct Case {
    const char *a, *b, *delta;
  };
  const Case cases[] = {
      {"1.4923", "1.4495", "-0.0428"},
      {"0.1", "0.3", "0.2"},
      {"-1.5", "0.0000001", "1.5000001"},
      {"5", "5", "0"},
      {"123456.789", "123456.7891", "0.0001"},
      {"1000000000000000", "1000000000000001", "0"},  // both read 1E15
      {"-2", "7", "9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.b);
    load({{"V", {c.a, c.b}}});
    noSmoothing();
    construct();
    clickAt(0);
    clickAt(1);
    ASSERT_EQ(readout().rows.size(), 1u);
    EXPECT_EQ(readout().rows[0].cells[5], c.delta);
    EXPECT_EQ(readout().rows[0].cells[4], "0.5 s");
  }
}

// During a run the cursors stay where they are; the curve being drawn reads nothing at
// a cursor it has not reached, and the readout is written again only when it does.
TEST_F(Cursors, CursorsStayDuringARunAndTheDrawnCurveFillsIn) {
  load({{"A", counting(11)}, {"B", counting(11, 100)}});
  noSmoothing();
  construct();  // A, at once
  f->schedule.ComboBox1.setItemIndex(1);
  animate(true);
  construct();  // B, animated
  f->schedule.Timer1.fire();
  f->schedule.Timer1.fire();  // B has its points at 0 and 0.1
  clickAt(0.1);
  clickAt(0.8);
  EXPECT_EQ(rowsOf(readout())[2],
            "B\t0.5 s\t101\t" + kDash + "\t" + kDash + "\t" + kDash + "\t" + kDash);
  int rewrites = 0;
  pair().readoutChanged.connect([&](const model::Chart*) { ++rewrites; });
  for (int k = 0; k < 6; ++k) f->schedule.Timer1.fire();  // up to 0.7: short of cursor 2
  EXPECT_EQ(rewrites, 0);
  f->schedule.Timer1.fire();
  EXPECT_EQ(rewrites, 1);
  runToEnd();
  EXPECT_EQ(pair().position(0), 0.1);
  EXPECT_EQ(pair().position(1), 0.8);
  EXPECT_EQ(rowsOf(readout())[2], "B\t0.5 s\t101\t4 s\t108\t3.5 s\t7");
  EXPECT_EQ(rowsOf(readout())[1], "A\t0.5 s\t2\t4 s\t9\t3.5 s\t7");
}

// Undo takes its curve's row; Clear, Abort of the only curve and Escape take the
// cursors; a new Construct does not.
TEST_F(Cursors, CursorsFollowWhatTheChartKeeps) {
  load({{"A", counting(5)}, {"B", counting(5, 10)}});
  noSmoothing();
  construct();
  f->schedule.ComboBox1.setItemIndex(1);
  construct();
  clickAt(0);
  clickAt(1);
  ASSERT_EQ(readout().rows.size(), 2u);
  f->schedule.UndoActionExecute();
  EXPECT_TRUE(pair().shown());
  EXPECT_EQ(rowsOf(readout()), (std::vector<std::string>{header2(), "A\t0 s\t1\t2 s\t5\t2 s\t4"}));
  construct();
  EXPECT_EQ(readout().rows.size(), 2u);
  f->schedule.Chart1.userRemoveCursors();  // Escape
  EXPECT_FALSE(pair().shown());
  EXPECT_TRUE(readout().empty());

  clickAt(0.5);
  f->ClearAction.execute();
  EXPECT_FALSE(pair().shown());
  EXPECT_TRUE(readout().empty());

  animate(true);
  construct();
  f->schedule.Timer1.fire();
  clickAt(0);
  ASSERT_TRUE(pair().shown());
  f->AbortAction.execute();
  EXPECT_FALSE(pair().shown());
}

TEST_F(Cursors, CaptionsComeFromTheLanguageFile) {
  load({{"A", counting(5)}});
  noSmoothing();
  construct();
  clickAt(0);
  clickAt(1);
  auto shipped = [](const char* name) {
    std::ifstream in(std::string(KALDREN_SOURCE_DIR) + "/dist/Languages/" + name, std::ios::binary);
    testing::MemoryFiles files;
    files.files["x"] = std::string(std::istreambuf_iterator<char>(in), {});
    return readLanguageFile(files, "x");
  };
  f->schedule.setCaptions(shipped("Rus.ln"));
  EXPECT_EQ(rowsOf(readout()), (std::vector<std::string>{"\tКурсор 1\t\tКурсор 2\t\tΔt\tΔзначение",
                                                         "A\t0 с\t1\t2 с\t5\t2 с\t4"}));
  EXPECT_EQ(readout().hint, "Курсор можно перетащить; Esc убирает оба");
  // The English file, and one of the described 54 lines only, give the English texts.
  const std::vector<std::string> english = shipped("Eng.ln");
  for (const auto& lines :
       {english, std::vector<std::string>(english.begin(), english.begin() + 54)}) {
    f->schedule.setCaptions(lines);
    EXPECT_EQ(rowsOf(readout())[0], header2());
    EXPECT_EQ(readout().hint, "Drag a cursor to move it; Esc removes both");
  }
}

class FiveCursors : public testing::LoadedWindow {
 protected:
  FiveSchedulesPage& page() { return f->fiveSchedules; }
  model::CursorPair& pair() { return page().cursors(); }
  void pick(int k, int column) { page().pickers()[k]->setItemIndex(column + 1); }
  void runFive() {
    page().Button9.click();
    model::Timer& t = page().runTimer();
    for (int n = 0; t.enabled() && n < 100000; ++n) t.fire();
  }
};

// One pair of cursors through the five charts: a click on any chart places it on all,
// and each chart reads its own column; one that ends before a cursor reads nothing there.
TEST_F(FiveCursors, OnePairRunsThroughAllFiveCharts) {
  load({{"Long", counting(10, 50)}, {"Short", {"4", "-8", "2", "6"}}});
  page().RadioButton8.click();  // raw
  for (int k = 0; k < kFiveCharts; ++k) pick(k, -1);
  pick(0, 0);
  pick(2, 1);
  runFive();
  page().Chart6.userPlaceCursor(2.3);
  page().Chart8.userPlaceCursor(7);  // a chart without a curve takes the click too
  EXPECT_EQ(pair().position(0), 2.0);
  EXPECT_EQ(pair().position(1), 7.0);
  for (model::Chart* c : page().charts()) EXPECT_EQ(c->cursors(), &pair()) << c->name();

  const auto charts = page().charts();
  EXPECT_EQ(rowsOf(pair().readout(*charts[0])),
            (std::vector<std::string>{header2(), "Long\t1 s\t52\t3.5 s\t57\t2.5 s\t5"}));
  EXPECT_EQ(rowsOf(pair().readout(*charts[2])),
            (std::vector<std::string>{header2(), "Short\t1 s\t2\t" + kDash + "\t" + kDash + "\t" +
                                                     kDash + "\t" + kDash}));
  for (int k : {1, 3, 4}) EXPECT_TRUE(pair().readout(*charts[k]).empty()) << k;
  // The hint once, under the top readout.
  EXPECT_FALSE(pair().readout(*charts[0]).hint.empty());
  EXPECT_TRUE(pair().readout(*charts[2]).hint.empty());

  // A new Construct empties the charts: the cursors go with their points.
  page().Button9.click();
  EXPECT_FALSE(pair().shown());
}

TEST_F(FiveCursors, SplineValuesReadAtTheirOwnTimes) {
  load({{"S", {"0", "10", "0", "10"}}});
  page().RadioButton10.click();
  for (int k = 0; k < kFiveCharts; ++k) pick(k, -1);
  pick(1, 0);
  runFive();
  const TArray values = spline(TArray{0, 10, 0, 10}, 4, "S").values;
  page().Chart5.userPlaceCursor(49);  // value 49 lies on sample 1
  EXPECT_EQ(rowsOf(pair().readout(page().Chart5))[1], "S\t0.5 s\t" + formatNumber(values[49], '.'));
  EXPECT_EQ(formatNumber(values[49], '.'), "10");
}

using PortraitCursors = testing::PortraitPages;

// The companion chart's two curves read the smoothed values and the derivative (or the
// second column) they were drawn from, also when the chart was shown during a run and
// so starts at the run's point.
TEST_F(PortraitCursors, CompanionCurvesReadTheirValuesAndTimes) {
  load({{"T", {"3", "1", "4", "1", "5", "9", "2", "6"}}});
  for (const Portrait& p : portraits(*f)) {
    SCOPED_TRACE(p.name);
    model::CursorPair& pair = p.page->lowerCursors();
    const model::Chart& lower = *p.red->chart();
    p.pick(0);
    p.lsm->click();
    p.degree->userSetPosition(3);
    p.page->showLowerChart(true);
    p.construct->click();
    const bool phase = p.xPicker == nullptr;
    // The pseudo-phase portrait draws T against itself.
    const LsmFit fit = mnk(TArray{3, 1, 4, 1, 5, 9, 2, 6}, 8, 3, "T");
    const TArray red = fit.values;
    const TArray blue = phase ? fit.derivs : fit.values;
    lower.cursors()->place(5);
    const std::string redName = phase ? "T-LSM" : "T-LSM";
    const std::string blueName = phase ? "d(T-LSM)" : "T-LSM";
    EXPECT_EQ(
        rowsOf(pair.readout(lower)),
        (std::vector<std::string>{"\tCursor 1\t", redName + "\t2.5 s\t" + formatNumber(red[5], '.'),
                                  blueName + "\t2.5 s\t" + formatNumber(blue[5], '.')}));

    // Hidden for the first three ticks of a run, then shown: its x 0 is the run's point 3.
    p.page->showLowerChart(false);
    p.animate->setChecked(true);
    p.construct->click();
    EXPECT_FALSE(pair.shown());  // the new Construct emptied the companion chart
    for (int k = 0; k < 3; ++k) p.timer->fire();
    p.page->showLowerChart(true);
    p.fireToEnd();
    ASSERT_EQ(p.red->count(), 5u);
    pair.place(0);
    pair.place(4);
    EXPECT_EQ(rowsOf(pair.readout(lower))[1], redName + "\t1.5 s\t" + formatNumber(red[3], '.') +
                                                  "\t3.5 s\t" + formatNumber(red[7], '.') +
                                                  "\t2 s\t" + formatNumber(red[7] - red[3], '.'));
    p.animate->setChecked(false);
    pair.remove();
  }
}

TEST_F(PortraitCursors, SplineCompanionPointsLieAtHundredthsOfASecond) {
  load({{"T", {"3", "1", "4", "1", "5"}}});
  const Portrait p = portraits(*f).front();
  p.pick(0);
  p.spline->click();
  p.page->showLowerChart(true);
  p.construct->click();
  const TArray values = spline(TArray{3, 1, 4, 1, 5}, 5, "T").values;
  const model::Chart& lower = *p.red->chart();
  p.page->lowerCursors().place(149);  // spline point 149 lies on sample 3
  EXPECT_EQ(rowsOf(p.page->lowerCursors().readout(lower))[1],
            "T-Spline\t1.5 s\t" + formatNumber(values[149], '.'));
  EXPECT_EQ(formatNumber(values[149], '.'), "1");
}

}  // namespace
}  // namespace kaldren
