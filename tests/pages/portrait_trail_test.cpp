// The portrait pages' trail: a box and a number beside it that make the portrait show
// only its newest points. It changes what is drawn of the path, never the path, the
// run, the companion curves or the page's record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/captions.h"
#include "pages/portrait_fixture.h"

namespace kaldren {
namespace {

using testing::Points;
using testing::pointsOf;
using testing::Portrait;
using testing::PortraitPages;
using testing::portraits;

std::vector<std::string> wave(int n) {
  std::vector<std::string> out;
  for (int k = 0; k < n; ++k) out.push_back(std::to_string((k * 37) % 11 - 5 + k / 3));
  return out;
}

struct Trail {
  model::CheckBox* box;
  model::SpinEdit* points;
  model::Label* unit;
  model::GroupBox* runGroup;
};

Trail trailOf(TForm1& f, const Portrait& p) {
  if (p.page == &f.phase)
    return {&f.phase.trailBox, &f.phase.trailPoints, &f.phase.trailUnit, &f.phase.GroupBox1};
  return {&f.pseudoPhase.trailBox, &f.pseudoPhase.trailPoints, &f.pseudoPhase.trailUnit,
          &f.pseudoPhase.GroupBox4};
}

using PortraitTrail = PortraitPages;

TEST_F(PortraitTrail, OffAtFirstThenTheBoxAndTheNumberDecide) {
  struct Step {
    const char* what;
    bool box;
    int points;
    int shown;  // the portrait's trail: 0 the whole path
  };
  const Step steps[] = {
      {"as a page starts", false, PortraitPage::kDefaultTrail, 0},
      {"box on", true, PortraitPage::kDefaultTrail, PortraitPage::kDefaultTrail},
      {"another number", true, 35, 35},
      {"0 is all of them", true, 0, 0},
      {"back to a number", true, 65535, 65535},
      {"box off keeps the number", false, 65535, 0},
  };
  for (const Portrait& p : portraits(*f)) {
    const Trail t = trailOf(*f, p);
    for (const Step& s : steps) {
      SCOPED_TRACE(p.name + ": " + s.what);
      if (t.box->checked() != s.box) t.box->click();
      t.points->userSetValue(s.points);
      EXPECT_EQ(t.points->value(), s.points);
      EXPECT_EQ(p.page->trailLength(), s.shown);
      EXPECT_EQ(p.portrait->trail(), s.shown);
    }
    EXPECT_EQ(t.points->minimumText(), "all");
    t.points->setValue(70000);
    EXPECT_EQ(t.points->value(), 65535);
  }
}

// An animated run with the trail on (and changed halfway) draws every point, as an
// immediate construction without a trail does; the companion curves and the record are
// the same; the trail stays through the run's end, Abort and new data.
TEST_F(PortraitTrail, ARunWithATrailDrawsAndRecordsWhatOneWithoutDoes) {
  load({{"T", wave(40)}});
  for (const Portrait& p : portraits(*f)) {
    SCOPED_TRACE(p.name);
    const Trail t = trailOf(*f, p);
    p.page->showLowerChart(true);
    p.pick(0);
    p.lsm->click();
    p.animate->setChecked(false);
    if (t.box->checked()) t.box->click();
    p.construct->click();
    ASSERT_TRUE(errors().empty()) << errors().front();
    const Points portrait = pointsOf(*p.portrait);
    const Points red = pointsOf(*p.red), blue = pointsOf(*p.blue);
    const auto record = p.page->record();

    t.box->click();
    t.points->userSetValue(10);
    p.animate->setChecked(true);
    p.construct->click();
    ASSERT_TRUE(p.timer->enabled());
    // The trail is a view: it stays to hand during the run.
    EXPECT_TRUE(t.box->enabled());
    EXPECT_TRUE(t.points->enabled());
    for (int k = 0; k < 20; ++k) p.timer->fire();
    t.points->userSetValue(25);
    EXPECT_EQ(p.portrait->trail(), 25);
    EXPECT_EQ(p.portrait->count(), 20u);
    p.fireToEnd();
    EXPECT_FALSE(p.page->running());
    EXPECT_EQ(pointsOf(*p.portrait), portrait);
    EXPECT_EQ(pointsOf(*p.red), red);
    EXPECT_EQ(pointsOf(*p.blue), blue);
    EXPECT_EQ(p.page->record(), record);
    EXPECT_EQ(p.portrait->trail(), 25);

    p.construct->click();
    p.abort->click();
    EXPECT_EQ(p.portrait->count(), 0u);
    EXPECT_EQ(p.portrait->trail(), 25);
    p.page->clearPage();
    EXPECT_EQ(p.portrait->trail(), 25);
    t.box->click();
    p.page->showLowerChart(false);
  }
}

// Under the run group, whatever its height, inside the column left of the chart.
TEST_F(PortraitTrail, ItsControlsSitUnderTheRunGroup) {
  for (const Portrait& p : portraits(*f)) {
    const Trail t = trailOf(*f, p);
    for (bool animate : {false, true, false}) {
      SCOPED_TRACE(p.name + (animate ? ", animate" : ""));
      p.animate->setChecked(animate);
      const int below = t.runGroup->top() + t.runGroup->height();
      EXPECT_GT(t.box->top(), below);
      EXPECT_GE(t.points->top(), t.box->top() + t.box->height());
      EXPECT_GE(t.unit->left(), t.points->left() + t.points->width());
      for (const model::Control* c :
           {static_cast<const model::Control*>(t.box), static_cast<const model::Control*>(t.points),
            static_cast<const model::Control*>(t.unit)}) {
        EXPECT_GE(c->left(), 0) << c->name();
        EXPECT_LE(c->left() + c->width(), 137) << c->name();
      }
    }
  }
}

TEST_F(PortraitTrail, CaptionsFromTheirLanguageLines) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::string box, unit, all, hint;
  };
  std::vector<std::string> full(kLanguageFileLines);
  full[73] = "След из последних";
  full[74] = "точек";
  full[75] = "все";
  full[76] = "Подсказка";
  std::vector<std::string> blanks = full;
  blanks[74] = "";
  const std::string englishHint =
      "Draws only the newest points of the path, the older ones fading; 0 draws all";
  const Case cases[] = {
      {"all four lines", full, "След из последних", "точек", "все", "Подсказка"},
      {"an empty line", blanks, "След из последних", "points", "все", "Подсказка"},
      {"a file of 54 lines", std::vector<std::string>(54, "x"), "Trail of the last", "points",
       "all", englishHint},
  };
  for (const Case& c : cases) {
    for (const Portrait& p : portraits(*f)) {
      SCOPED_TRACE(p.name + ": " + c.what);
      p.page->setCaptions(c.lines);
      const Trail t = trailOf(*f, p);
      EXPECT_EQ(t.box->caption(), c.box);
      EXPECT_EQ(t.unit->caption(), c.unit);
      EXPECT_EQ(t.points->minimumText(), c.all);
      EXPECT_EQ(t.box->hint(), c.hint);
      EXPECT_EQ(t.points->hint(), c.hint);
    }
  }
}

}  // namespace
}  // namespace kaldren
