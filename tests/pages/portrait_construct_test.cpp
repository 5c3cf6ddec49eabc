// The portrait pages' Construct: the points, titles and captions, the companion chart,
// the records kept for projects and their replay, the choice and line-width handlers,
// the layout, zoom, and what a Construct that cannot draw leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "analysis/portrait.h"
#include "numeric/kld.h"
#include "numeric/lsm.h"
#include "pages/portrait_fixture.h"

namespace kaldren {
namespace {

using testing::Column;
using testing::counting;
using testing::pageControls;
using testing::pointsOf;
using testing::Portrait;
using testing::PortraitPages;
using testing::portraits;
using Controls = std::initializer_list<model::Control*>;

// "<prefix><k>", built without the literal-plus-string form GCC 12 warns on falsely.
std::string numbered(const char* prefix, int k) {
  std::string s = prefix;
  s += std::to_string(k);
  return s;
}

// The formula gives a repeatable zigzag with a slow rise: 37 leaves 4 modulo 11, so the rows start
// -5, -1, 3, -3, 1, and k / 3 adds one every three rows. The values are whole numbers and the same
// on each call, so a test can load the column and later work out the same samples again.
std::vector<std::string> wave(int n) {
  std::vector<std::string> out;
  for (int k = 0; k < n; ++k) out.push_back(std::to_string((k * 37) % 11 - 5 + k / 3));
  return out;
}

using PhaseConstruct = PortraitPages;

// The expected points come from calling mnk directly on the same 20 values with the same degree,
// so the test covers what the page does around the fit: which result goes on which axis, and the
// scaling. Dividing by the largest magnitude keeps signs and leaves zero at zero, unlike a mapping
// by minimum and maximum.
TEST_F(PhaseConstruct, ValuesAgainstDerivativesScaledByTheirLargestMagnitudes) {
  load({{"T", wave(20)}});
  // The degree has to be set before the click and must equal the 4 passed to mnk below; otherwise
  // the two fits would differ.
  f->phase.UpDown3.userSetPosition(4);
  f->phase.Button5.click();
  ASSERT_TRUE(errors().empty()) << errors().front();
  TArray samples;
  // stoi loses nothing here because wave writes whole numbers only.
  for (const std::string& v : wave(20)) samples.push_back(std::stoi(v));
  const LsmFit fit = mnk(samples, 20, 4, "T");
  const model::LineSeries& s = f->phase.Series6;
  // A fatal check, since the loop below indexes 20 elements of both coordinate vectors.
  ASSERT_EQ(s.count(), 20u);
  for (size_t k = 0; k < 20; ++k) {
    EXPECT_DOUBLE_EQ(s.xs()[k], fit.values[k] / fit.valueAbsMax) << k;
    EXPECT_DOUBLE_EQ(s.ys()[k], fit.derivs[k] / fit.derivAbsMax) << k;
  }
  // The points stay in time order.
  EXPECT_TRUE(s.insertionOrder());
}

// Both smoothings are drawn one after the other on the same page, so the exact counts also show
// that a new portrait replaces the old one: the second pass expects 450 points, not 10 + 450.
TEST_F(PhaseConstruct, TitlesAndCaptionsCarryTheSmoothingWhereTheyShould) {
  load({{"T", {"1", "9.5", "3", "4", "2", "7", "6", "5", "8", "2"}}});
  // The companion series are counted below, so their chart is shown before the first Construct; an
  // animated run with the chart hidden gives them no points.
  f->phase.showLowerChart(true);
  struct Case {
    bool spline;
    const char* suffixed;
    size_t points;
  };
  // LSM gives one point per number. The spline gives 50 per gap between neighbours: ten numbers
  // have nine gaps, and 9 * 50 = 450.
  const Case cases[] = {{false, "T-LSM", 10}, {true, "T-Spline", 450}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suffixed);
    (c.spline ? f->phase.RadioButton5 : f->phase.RadioButton4).click();
    f->phase.Button5.click();
    ASSERT_TRUE(errors().empty()) << errors().front();
    EXPECT_EQ(f->phase.Series6.title(), c.suffixed);
    // Label1 names the vertical axis, the derivative, and Label2 the horizontal one, the value.
    // Both describe smoothed data and so carry the suffix, as the series title does.
    EXPECT_EQ(f->phase.Label1.caption(), std::string("d(") + c.suffixed + ")");
    EXPECT_EQ(f->phase.Label2.caption(), c.suffixed);
    // The raw maximum, not the smoothed one; no suffix.
    EXPECT_EQ(f->phase.Label32.caption(), "T max= 9.5");
    EXPECT_EQ(f->phase.Label33.caption(), "d(T)");
    EXPECT_EQ(f->phase.Series6.count(), c.points);
    EXPECT_EQ(f->phase.LineSeries32.count(), c.points);
    EXPECT_EQ(f->phase.LineSeries36.count(), c.points);
    // The companion chart's axis and the progress bar are sized by the points drawn, so both go
    // from 10 to 450 when the choice changes to spline.
    EXPECT_EQ(f->phase.Chart9.bottomAxis().max, static_cast<double>(c.points));
    EXPECT_EQ(f->phase.ProgressBar2.max(), static_cast<int>(c.points));
    // The companion curves are mapped by minimum and maximum: both ends are reached.
    for (const model::LineSeries* s : {&f->phase.LineSeries32, &f->phase.LineSeries36}) {
      // Scaling by magnitude could not pass this check: the column is all positive, so its lowest
      // number, 1 of 9.5, would land near 0.1 and not at -1.
      EXPECT_DOUBLE_EQ(*std::min_element(s->ys().begin(), s->ys().end()), -1.0);
      EXPECT_DOUBLE_EQ(*std::max_element(s->ys().begin(), s->ys().end()), 1.0);
    }
  }
}

using PseudoConstruct = PortraitPages;

// With one column on both axes, x and y must come out of the same smoothing and scaling. They are
// therefore compared for exact equality, without a tolerance.
TEST_F(PseudoConstruct, TheSameColumnTwiceLiesOnTheDiagonal) {
  load({{"U", wave(30)}, {"I", counting(30)}});
  for (bool spline : {false, true}) {
    (spline ? f->pseudoPhase.RadioButton7 : f->pseudoPhase.RadioButton6).click();
    f->pseudoPhase.ComboBox3.setItemIndex(0);
    f->pseudoPhase.ComboBox4.setItemIndex(0);
    f->pseudoPhase.Button6.click();
    ASSERT_TRUE(errors().empty()) << errors().front();
    const model::LineSeries& s = f->pseudoPhase.LineSeries1;
    // Thirty numbers have 29 gaps, so the spline portrait has 50 * 29 = 1450 points.
    ASSERT_EQ(s.count(), spline ? 50u * 29 : 30u);
    for (size_t k = 0; k < s.count(); ++k) ASSERT_EQ(s.xs()[k], s.ys()[k]) << k;
    EXPECT_EQ(s.title(), "U (U)");
  }
}

// The title reads Y (X): ComboBox3 picks the X column, Volt, and ComboBox4 the Y column, Amp,
// which gives "Amp (Volt)". Different columns are used so that swapped axes would show.
TEST_F(PseudoConstruct, TitleCaptionsAndRawMaxima) {
  load({{"Volt", {"1", "4", "2", "8", "5"}}, {"Amp", {"0.5", "3", "2.25", "1", "7"}}});
  // The column has only five numbers, and a degree too high for the count is refused, as two
  // numbers at degree 3 are in the bad-input test. The degree is therefore lowered before the fit.
  f->pseudoPhase.UpDown1.userSetPosition(2);
  f->pseudoPhase.ComboBox3.setItemIndex(0);
  f->pseudoPhase.ComboBox4.setItemIndex(1);
  f->pseudoPhase.showLowerChart(true);
  f->pseudoPhase.Button6.click();
  ASSERT_TRUE(errors().empty()) << errors().front();
  EXPECT_EQ(f->pseudoPhase.LineSeries1.title(), "Amp (Volt)");
  EXPECT_EQ(f->pseudoPhase.Label23.caption(), "Volt-LSM");
  EXPECT_EQ(f->pseudoPhase.Label22.caption(), "Amp-LSM");
  // These maxima are read straight from the loaded cells, 8 for Volt and 7 for Amp, and carry no
  // smoothing suffix.
  EXPECT_EQ(f->pseudoPhase.Label34.caption(), "Volt max= 8");
  EXPECT_EQ(f->pseudoPhase.Label35.caption(), "Amp max= 7");
  EXPECT_EQ(f->pseudoPhase.LineSeries33.count(), 5u);
  // Only the smoothing changes here; the column choices stand, so the second Construct must change
  // nothing in the captions but the suffix.
  f->pseudoPhase.RadioButton7.click();
  f->pseudoPhase.Button6.click();
  EXPECT_EQ(f->pseudoPhase.Label23.caption(), "Volt-Spline");
  EXPECT_EQ(f->pseudoPhase.Label22.caption(), "Amp-Spline");
}

// The shorter column decides how many points there are, whichever axis it is on.
TEST_F(PseudoConstruct, TheShorterColumnDecidesThePointCount) {
  load({{"Short", wave(8)}, {"Long", wave(14)}});
  struct Case {
    int x, y;
    bool spline;
    size_t points;
  };
  // Eight numbers against fourteen give 8 points with LSM and 50 * 7 = 350 with the spline, where
  // the longer column alone would give 50 * 13 = 650. Each pair is tried both ways round.
  const Case cases[] = {
      {0, 1, false, 8}, {1, 0, false, 8}, {0, 1, true, 50 * 7}, {1, 0, true, 50 * 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + (c.spline ? " spline" : " lsm"));
    (c.spline ? f->pseudoPhase.RadioButton7 : f->pseudoPhase.RadioButton6).click();
    f->pseudoPhase.ComboBox3.setItemIndex(c.x);
    f->pseudoPhase.ComboBox4.setItemIndex(c.y);
    // Drawing at once and drawing by timer must agree on the count. For the animated pass the
    // timer is fired by hand until the page turns it off; in the other pass it is already off and
    // the loop does nothing.
    for (bool animate : {false, true}) {
      f->pseudoPhase.CheckBox3.setChecked(animate);
      f->pseudoPhase.Button6.click();
      while (f->pseudoPhase.Timer3.enabled()) f->pseudoPhase.Timer3.fire();
      ASSERT_TRUE(errors().empty()) << errors().front();
      EXPECT_EQ(f->pseudoPhase.LineSeries1.count(), c.points);
      EXPECT_FALSE(f->pseudoPhase.Timer3.enabled());
    }
    f->pseudoPhase.CheckBox3.setChecked(false);
  }
}

// Every bad input gives its message, draws nothing, leaves no timer running and every
// control as an idle page has it.
TEST_F(PortraitPages, BadInputGivesItsMessageAndLeavesThePageIdle) {
  // Numbers the reader takes, whose fit leaves the range of numbers.
  std::vector<std::string> huge;
  // Each value fits in a double, whose limit is about 1.797e308, but the step between neighbours,
  // 1.7e308 + 1.6e308 = 3.3e308, does not. Reading succeeds and the overflow arises in the
  // arithmetic after it.
  for (int k = 0; k < 12; ++k) huge.push_back(k % 2 ? "1.7e308" : "-1.6e308");
  // The cases below refer to these columns by position: 1 is Empty, 2 One, 3 Two and 4 Huge.
  load({{"Good", wave(12)}, {"Empty", {}}, {"One", {"5"}}, {"Two", {"5", "6"}}, {"Huge", huge}});
  struct Case {
    const char* what;
    int column;
    bool spline;
    int degree;
    // Null where the wording is not compared; such a case still has to give exactly one message.
    const char* message;
  };
  const Case cases[] = {
      {"no numbers", 1, false, 7, "There is no number in column!"},
      {"one number, spline", 2, true, 7, nullptr},
      {"two numbers, spline", 3, true, 7, nullptr},
      {"degree too high", 3, false, 3, nullptr},
      {"values near the top of the range", 4, false, 7, nullptr},
      {"values near the top of the range, spline", 4, true, 7, nullptr},
  };
  for (const Portrait& p : portraits(*f)) {
    // The animated pass checks that a refused Construct does not start a run, which would leave
    // the timer on and the controls held off.
    for (bool animate : {false, true}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(p.name + ", " + c.what + (animate ? ", animated" : ""));
        h.messages.clear();
        // LSM is chosen before the degree is set because the spline choice turns the degree
        // control off, and the previous case may have left the spline chosen.
        p.lsm->click();
        p.degree->userSetPosition(c.degree);
        if (c.spline) p.spline->click();
        p.animate->setChecked(animate);
        // Taken after the choices are made and before Construct, so the comparison below shows
        // only what the refused Construct itself left changed.
        const testing::PageControls before = pageControls(*f);
        p.pick(c.column);
        p.construct->click();
        ASSERT_EQ(errors().size(), 1u);
        if (c.message) {
          EXPECT_EQ(errors().front(), c.message);
        }
        // No Construct succeeds in this test, so there is no earlier portrait that could account
        // for points here.
        EXPECT_EQ(p.portrait->count(), 0u);
        EXPECT_FALSE(p.timer->enabled());
        EXPECT_FALSE(p.page->running());
        EXPECT_FALSE(p.built(st()));
        EXPECT_EQ(pageControls(*f), before);
        // The degree is checked apart from the other controls: under the spline choice it is off
        // on an idle page too, so a failed Construct must not turn it on.
        EXPECT_EQ(p.degree->enabled(), !c.spline);
        for (model::Control* ctl : Controls{p.lsm, p.spline, p.animate, p.construct})
          EXPECT_TRUE(ctl->enabled()) << ctl->name();
        EXPECT_FALSE(p.stop->enabled());
        EXPECT_FALSE(p.abort->enabled());
      }
    }
  }
}

// Both refusals concern a column of two numbers. The column's name is spelled without a digit, so
// the "2" searched for below cannot come from the name.
TEST_F(PortraitPages, MessagesNameTheColumnAndTheLimit) {
  load({{"Two", {"5", "6"}}, {"Good", wave(5)}});
  struct Case {
    bool spline;
    int degree;
    const char* part;
  };
  const Case cases[] = {{true, 7, "Two"}, {false, 3, "Two"}};
  for (const Portrait& p : portraits(*f)) {
    for (const Case& c : cases) {
      h.messages.clear();
      p.lsm->click();
      p.degree->userSetPosition(c.degree);
      if (c.spline) p.spline->click();
      p.pick(0);
      p.construct->click();
      ASSERT_EQ(errors().size(), 1u) << p.name;
      EXPECT_NE(errors().front().find(c.part), std::string::npos) << errors().front();
      EXPECT_NE(errors().front().find('2'), std::string::npos) << errors().front();
    }
  }
}

// The row in the message counts from 1: "abc" is the third cell. The whole message list is
// compared, so the pseudo-phase page, which has this column on both axes, must also report it just
// once.
TEST_F(PortraitPages, ATextCellEndsConstructWithTheConversionError) {
  loadText("T", {"1", "2", "abc", "4"});
  for (const Portrait& p : portraits(*f)) {
    h.messages.clear();
    p.pick(0);
    p.construct->click();
    ASSERT_EQ(
        errors(),
        std::vector<std::string>{"Column \"T\", row 3: 'abc' is not a valid floating point value"})
        << p.name;
    EXPECT_EQ(p.portrait->count(), 0u);
    // A run holds this group off, so a Construct that ends in a conversion error has to leave it
    // enabled, like the page's own controls.
    EXPECT_TRUE(f->Form4->GroupBox3.enabled()) << p.name;
    EXPECT_TRUE(p.lsm->enabled()) << p.name;
    EXPECT_TRUE(p.construct->enabled()) << p.name;
  }
}

// On the phase page a column without numbers leaves the previous portrait and its record.
TEST_F(PhaseConstruct, AColumnWithoutNumbersKeepsThePreviousPortrait) {
  load({{"T", wave(12)}, {"Empty", {}}});
  f->phase.Button5.click();
  const auto before = pointsOf(f->phase.Series6);
  const auto record = f->phase.record();
  // The picker now stands on the empty column while portrait, title and record still belong to T.
  // The record thus describes what is drawn, not what is selected.
  f->phase.ComboBox2.setItemIndex(1);
  f->phase.Button5.click();
  EXPECT_EQ(errors(), std::vector<std::string>{"There is no number in column!"});
  EXPECT_EQ(pointsOf(f->phase.Series6), before);
  EXPECT_EQ(f->phase.record(), record);
  EXPECT_EQ(f->phase.Series6.title(), "T-LSM");
}

using PortraitRecord = PortraitPages;

TEST_F(PortraitRecord, RecordsFollowThePortraits) {
  load({{"T", wave(12)}, {"U", wave(12)}});
  f->phase.ComboBox2.setItemIndex(1);
  f->phase.RadioButton5.click();
  f->phase.Button5.click();
  // The fields are column, smoothing and degree, with 1 for LSM and 2 for the spline. The degree
  // is recorded under the spline as well, although the portrait does not use it.
  EXPECT_EQ(f->phase.record(), (std::vector<std::string>{"1", "2", "7"}));
  f->pseudoPhase.ComboBox3.setItemIndex(1);
  f->pseudoPhase.ComboBox4.setItemIndex(0);
  f->pseudoPhase.UpDown1.userSetPosition(3);
  f->pseudoPhase.Button6.click();
  // The X column comes first, then Y, smoothing and degree: ComboBox3 at 1, ComboBox4 at 0, LSM,
  // degree 3.
  EXPECT_EQ(f->pseudoPhase.record(), (std::vector<std::string>{"1", "0", "1", "3"}));
  EXPECT_TRUE(f->SaveProjectAction.enabled());

  // Another table empties both portraits, and their records go with them.
  load({{"V", wave(12)}});
  EXPECT_EQ(f->phase.Series6.count(), 0u);
  EXPECT_EQ(f->pseudoPhase.LineSeries1.count(), 0u);
  // An emptied portrait's title is a single space, while its labels become empty strings.
  EXPECT_EQ(f->phase.Series6.title(), " ");
  EXPECT_EQ(f->pseudoPhase.LineSeries1.title(), " ");
  EXPECT_EQ(f->phase.Label1.caption(), "");
  EXPECT_EQ(f->pseudoPhase.Label22.caption(), "");
  EXPECT_TRUE(f->phase.record().empty());
  EXPECT_TRUE(f->pseudoPhase.record().empty());
  EXPECT_FALSE(st().PhaseBuilt);
  EXPECT_FALSE(st().PseudoBuilt);
}

TEST_F(PortraitRecord, ReplayRebuildsTheRecordedPortrait) {
  load({{"T", wave(14)}, {"U", counting(14)}});
  for (const Portrait& p : portraits(*f)) {
    for (bool spline : {false, true}) {
      SCOPED_TRACE(p.name + (spline ? " spline" : " lsm"));
      p.pick(1);
      // On the pseudo-phase page X is moved to column 0 while Y stays at 1, so a replay that
      // swapped the two would not reproduce the points or the title.
      if (p.xPicker) p.xPicker->setItemIndex(0);
      (spline ? p.spline : p.lsm)->click();
      if (!spline) p.degree->userSetPosition(3);
      p.construct->click();
      ASSERT_TRUE(errors().empty()) << errors().front();
      const auto record = p.page->record();
      const auto points = pointsOf(*p.portrait);
      const std::string title = p.portrait->title();
      // The page is emptied and its column, degree and animate box are set to something else, with
      // LSM chosen even where the record says spline. What matches afterwards must therefore come
      // from the record.
      p.page->clearPage();
      p.pick(0);
      p.lsm->click();
      p.degree->userSetPosition(9);
      p.animate->setChecked(true);  // a replay draws at once all the same
      p.page->replay(record);
      EXPECT_FALSE(p.timer->enabled());
      EXPECT_FALSE(p.animate->checked());
      EXPECT_EQ(pointsOf(*p.portrait), points);
      EXPECT_EQ(p.portrait->title(), title);
      // A spline record's degree is not replayed: the portrait does not use it.
      auto again = p.page->record();
      // After a spline replay the degree control still holds the 9 set above, so a new record ends
      // in 9 where the old one had its own degree. The last field is evened out and the others are
      // compared as they are.
      if (spline) again.back() = record.back();
      EXPECT_EQ(again, record);
      if (!spline) {
        EXPECT_EQ(p.degreeLabel->caption(), "3");
      }
    }
  }
}

TEST_F(PortraitRecord, AReplayOfNothingSelectsItemOneAndDrawsNothing) {
  load({{"T", wave(14)}, {"U", wave(14)}, {"V", wave(14)}});
  // The last record names an X column but no Y column, and for the pseudo-phase page that is still
  // nothing to draw. The records of three and four fields marked -1 go to both pages, whichever
  // length is their own.
  const std::vector<std::vector<std::string>> nothing = {
      {}, {"-1", "-1", "-1"}, {"-1", "-1", "-1", "-1"}, {"2", "-1", "1", "7"}};
  for (const Portrait& p : portraits(*f)) {
    for (const auto& r : nothing) {
      // Skips only that last record on the phase page, where its leading 2 would name a column.
      if (p.page == &f->phase && r.size() == 4 && r[0] != "-1") continue;
      // The pickers start at 2, so finding them at 1, the second column, shows that the replay
      // moved them.
      p.pick(2);
      p.page->replay(r);
      EXPECT_EQ(p.picker->itemIndex(), 1) << p.name;
      if (p.xPicker) {
        EXPECT_EQ(p.xPicker->itemIndex(), 1);
      }
      EXPECT_EQ(p.portrait->count(), 0u);
      EXPECT_TRUE(errors().empty());
    }
  }
}

// Column indices are kept whole: a project of a wide table draws the column it recorded.
TEST_F(PortraitRecord, AColumnAbove255IsRecordedWhole) {
  std::vector<Column> columns;
  // The columns have 9 to 11 numbers, enough for the degree of 7 that the replay below also names.
  for (int c = 0; c < 300; ++c) columns.push_back({numbered("C", c), wave(9 + c % 3)});
  load(columns);
  f->phase.ComboBox2.setItemIndex(299);
  f->phase.Button5.click();
  // Cut to eight bits, 299 would become 43; likewise 257 would become 1 and 298 would become 42.
  // The indices are chosen so that such a cut gives another existing column, not an error.
  EXPECT_EQ(f->phase.record().front(), "299");
  f->pseudoPhase.ComboBox3.setItemIndex(257);
  f->pseudoPhase.ComboBox4.setItemIndex(298);
  f->pseudoPhase.Button6.click();
  EXPECT_EQ(f->pseudoPhase.record()[0], "257");
  EXPECT_EQ(f->pseudoPhase.record()[1], "298");
  f->phase.clearPage();
  f->phase.replay({"299", "1", "7"});
  EXPECT_EQ(f->phase.Series6.title(), "C299-LSM");
}

using PortraitControls = PortraitPages;

TEST_F(PortraitControls, ChoicesDegreeAndAnimateHandlers) {
  struct Heights {
    PortraitPage* page;
    model::GroupBox* group;
    int shortH, tallH;
  };
  // The rows must stay in the order portraits returns its pages, phase first, because the loop
  // uses one index for both lists.
  const Heights heights[] = {{&f->phase, &f->phase.GroupBox1, 94, 142},
                             {&f->pseudoPhase, &f->pseudoPhase.GroupBox4, 93, 138}};
  const auto all = portraits(*f);
  for (size_t k = 0; k < all.size(); ++k) {
    const Portrait& p = all[k];
    SCOPED_TRACE(p.name);
    p.spline->click();
    EXPECT_FALSE(p.degree->enabled());
    // The label turns grey with the degree control and black again with it, so the number shown
    // does not look usable under the spline.
    EXPECT_EQ(p.degreeLabel->fontColor(), (model::Color{128, 128, 128}));
    p.lsm->click();
    EXPECT_TRUE(p.degree->enabled());
    EXPECT_EQ(p.degreeLabel->fontColor(), model::colors::Black);
    p.degree->userSetPosition(4);
    EXPECT_EQ(p.degreeLabel->caption(), "4");
    EXPECT_FALSE(p.stop->visible());
    EXPECT_FALSE(p.progress->visible());
    p.animate->setChecked(true);
    // Ticking the box makes the group taller, from 94 to 142 on the phase page and from 93 to 138
    // on the other, as Stop, Abort and the progress bar come into view.
    EXPECT_EQ(heights[k].group->height(), heights[k].tallH);
    EXPECT_TRUE(p.stop->visible());
    EXPECT_TRUE(p.abort->visible());
    EXPECT_TRUE(p.progress->visible());
    p.animate->setChecked(false);
    EXPECT_EQ(heights[k].group->height(), heights[k].shortH);
    EXPECT_FALSE(p.abort->visible());
  }
}

TEST_F(PortraitControls, LineWidthsAndTheOptionsHook) {
  for (const Portrait& p : portraits(*f)) {
    SCOPED_TRACE(p.name);
    PortraitPage& page = *p.page;
    model::GroupBox& props = p.page == &f->phase ? f->phase.GroupBox10 : f->pseudoPhase.GroupBox11;
    // The boxes are reached by their order in the group: 0 is the portrait's, 1 the red curve's
    // and 2 the blue one's. The cast relies on these first three children being check boxes, so
    // reordering the group breaks this test.
    auto box = [&](int k) -> model::CheckBox& {
      return *static_cast<model::CheckBox*>(props.children().at(static_cast<size_t>(k)));
    };
    // Without the options dialog the box sets the width itself.
    box(0).setChecked(true);
    EXPECT_EQ(p.portrait->penWidth(), 2);
    box(0).setChecked(false);
    EXPECT_EQ(p.portrait->penWidth(), 1);
    box(1).setChecked(true);
    EXPECT_EQ(p.red->penWidth(), 2);
    box(2).setChecked(true);
    EXPECT_EQ(p.blue->penWidth(), 2);
    box(1).setChecked(false);
    EXPECT_EQ(p.red->penWidth(), 1);

    // With it, the box tells the dialog, whose choice sets width and box.
    std::vector<bool> told;
    // This plays the dialog: it notes the choice and sends it back through setPortraitFat, which
    // also sets the box. The box already has that state by then, so the call must not tell the
    // hook again; told would otherwise gain extra entries.
    page.onFatPortrait = [&](bool fat) {
      told.push_back(fat);
      page.setPortraitFat(fat);
    };
    box(0).setChecked(true);
    EXPECT_EQ(told, std::vector<bool>{true});
    EXPECT_EQ(p.portrait->penWidth(), 2);
    page.setPortraitFat(false);  // the dialog's "Thin"
    EXPECT_FALSE(box(0).checked());
    EXPECT_EQ(p.portrait->penWidth(), 1);
    // The dialog's own change unticks the box and so reaches the hook once, which adds the single
    // false.
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    // The hook holds references to told and page, which end with this pass of the loop, while the
    // page itself lives on. It has to be removed here.
    page.onFatPortrait = nullptr;
  }
}

// Part of the window's layout: the portrait beside its captions with the companion chart
// below, or filling the page alone.
TEST_F(PortraitControls, LayoutWithAndWithoutTheLowerChart) {
  for (const Portrait& p : portraits(*f)) {
    SCOPED_TRACE(p.name);
    PortraitPage& page = *p.page;
    model::Chart& chart = page.mainChart();
    model::Chart& lower = p.page == &f->phase ? f->phase.Chart9 : f->pseudoPhase.Chart10;
    model::GroupBox& props = p.page == &f->phase ? f->phase.GroupBox10 : f->pseudoPhase.GroupBox11;
    // The figures below follow from this size: the 600 of height splits into 400 for the portrait
    // and 200 for the companion chart, which takes the full width of 900.
    page.sheet().setBounds(0, 0, 900, 600);
    page.showLowerChart(true);
    EXPECT_TRUE(lower.visible());
    EXPECT_TRUE(props.visible());
    EXPECT_TRUE(p.redCaption->visible());
    EXPECT_EQ(chart.left(), 139);
    EXPECT_EQ(chart.height(), 400);
    EXPECT_EQ(chart.width(), 500);
    EXPECT_EQ(lower.height(), 200);
    EXPECT_EQ(lower.top(), 400);
    EXPECT_EQ(lower.width(), 900);
    EXPECT_EQ(p.redCaption->left(), 139 + 500 + 20);
    EXPECT_EQ(p.redCaption->top(), 100);
    EXPECT_EQ(p.blueCaption->left(), 139 + 500 + 20);
    EXPECT_EQ(p.blueCaption->top(), 135);
    EXPECT_EQ(props.left(), 139 + 500 + 10);
    // The axis captions are placed from the chart's own size, without its left offset of 139: 500
    // / 2 + 20 = 270 across and 400 / 2 - 30 = 170 down.
    EXPECT_EQ(p.yCaption->left(), 500 / 2 + 20);
    EXPECT_EQ(p.xCaption->top(), 400 / 2 - 30);

    page.showLowerChart(false);
    EXPECT_FALSE(lower.visible());
    EXPECT_FALSE(props.visible());
    EXPECT_FALSE(p.redCaption->visible());
    EXPECT_EQ(chart.height(), 600);
    EXPECT_EQ(chart.width(), 900 - 139);
    // Whole-number division: 900 - 139 = 761, half of that is 380, and the caption stands at 400.
    EXPECT_EQ(p.yCaption->left(), (900 - 139) / 2 + 20);
    EXPECT_EQ(p.xCaption->top(), 600 / 2 - 30);
  }
}

TEST_F(PortraitControls, ZoomHidesTheCrossAndCaptionsAndConstructUndoesIt) {
  load({{"T", wave(12)}});
  for (const Portrait& p : portraits(*f)) {
    SCOPED_TRACE(p.name);
    model::Chart& chart = p.page->mainChart();
    p.pick(0);
    p.construct->click();
    chart.userZoomed();
    EXPECT_FALSE(chart.leftAxis().visible);
    EXPECT_FALSE(chart.bottomAxis().visible);
    EXPECT_FALSE(p.yCaption->visible());
    EXPECT_FALSE(p.xCaption->visible());
    chart.userUndoZoom();
    EXPECT_TRUE(chart.leftAxis().visible);
    EXPECT_TRUE(p.xCaption->visible());
    // Zooms again without undoing it, so the Construct that follows must reset the zoom and bring
    // back the axes and captions by itself.
    chart.userZoomed();
    p.construct->click();
    EXPECT_FALSE(chart.zoomed());
    EXPECT_TRUE(chart.leftAxis().visible);
    EXPECT_TRUE(chart.bottomAxis().visible);
    EXPECT_TRUE(p.yCaption->visible());
  }
}

TEST_F(PortraitControls, CaptionsFromALanguageFile) {
  // Each line's text is its own index, so an expected caption such as "L49" tells which line of
  // the language file the control reads. The highest index checked is 52, within the 54 lines.
  // Both pages take their shared captions from the same lines.
  std::vector<std::string> lines(54);
  for (size_t k = 0; k < lines.size(); ++k) lines[k] = numbered("L", static_cast<int>(k));
  f->phase.setCaptions(lines);
  f->pseudoPhase.setCaptions(lines);
  struct Case {
    model::Control* control;
    const char* caption;
  };
  const Case cases[] = {
      {&f->phase.CheckBox2, "L3"},      {&f->pseudoPhase.CheckBox3, "L3"},
      {&f->phase.Button4, "L6"},        {&f->pseudoPhase.Button7, "L6"},
      {&f->phase.Button3, "L7"},        {&f->pseudoPhase.Button8, "L7"},
      {&f->phase.Label3, "L17"},        {&f->pseudoPhase.Label8, "L17"},
      {&f->phase.GroupBox10, "L49"},    {&f->pseudoPhase.GroupBox11, "L49"},
      {&f->phase.CheckBox4, "L50"},     {&f->pseudoPhase.CheckBox8, "L50"},
      {&f->phase.CheckBox6, "L51"},     {&f->pseudoPhase.CheckBox9, "L51"},
      {&f->phase.CheckBox7, "L52"},     {&f->pseudoPhase.CheckBox10, "L52"},
      {&f->pseudoPhase.Label9, "X - "},  // no line reaches it
  };
  for (const Case& c : cases) EXPECT_EQ(c.control->caption(), c.caption) << c.control->name();
}

}  // namespace
}  // namespace kaldren
