// A column that ends at an empty cell above more numbers: each page draws what it read
// and says where the column stopped and how much it left out, in its information labels
// (the whole text in their tips), in the cursor readout and in the information message;
// no message box at the Construct. A column that ends where its numbers do shows the
// page's texts as before.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pages/portrait_fixture.h"

namespace kaldren {
namespace {

using testing::counting;
using testing::Portrait;
using testing::portraits;

const std::string kOil = "Oil temp: 3 of 7 values used; row 4 is empty";
const std::string kFuel = "Fuel: 5 of 7 values used; row 6 is empty";

class ColumnLeftOut : public testing::LoadedWindow {
 protected:
  // Columns 0 and 2 stop early; column 1 is whole.
  void loadGaps() {
    load({{"Oil temp", counting(8)}, {"Full", counting(8)}, {"Fuel", counting(8)}});
    f->table().setCell(0, 4, "");
    f->table().setCell(2, 6, "");
  }
  // Nothing but what a page shows: no box at the Construct.
  void expectNoBox() {
    EXPECT_TRUE(h.messages.errors.empty()) << h.messages.errors.front();
    EXPECT_TRUE(h.messages.infos.empty()) << h.messages.infos.front();
  }
};

TEST_F(ColumnLeftOut, ScheduleInfoGroupReadoutAndMessageTellIt) {
  loadGaps();
  SchedulePage& s = f->schedule;
  noSmoothing();
  construct();
  expectNoBox();
  EXPECT_EQ(s.Series1.count(), 3u);
  EXPECT_EQ(s.Label4.caption(), "Oil temp max= 3");
  EXPECT_EQ(s.Label5.caption(), "T= 1 s.");
  EXPECT_TRUE(s.LeftOutLabel.visible());
  EXPECT_EQ(s.LeftOutLabel.caption(), kOil);
  EXPECT_EQ(s.LeftOutLabel.hint(), kOil);
  // The group makes room for the line, inside the page's column of controls.
  EXPECT_GE(s.GroupBox3.height(), s.LeftOutLabel.top() + s.LeftOutLabel.height());

  s.Chart1.userPlaceCursor(0.5);
  EXPECT_EQ(s.cursors().readout(s.Chart1).notes, std::vector<std::string>{kOil});
  EXPECT_NE(s.cursors().readout(s.Chart1).text().find(kOil + "\n"), std::string::npos);

  s.LeftOutLabel.click();
  EXPECT_EQ(h.messages.infos, std::vector<std::string>{kOil});

  // A whole column: the group as it was, the line gone.
  h.messages.clear();
  s.ComboBox1.setItemIndex(1);
  construct();
  expectNoBox();
  EXPECT_EQ(s.Label4.caption(), "Full max= 8");
  EXPECT_FALSE(s.LeftOutLabel.visible());
  EXPECT_EQ(s.LeftOutLabel.caption(), "");
  EXPECT_EQ(s.GroupBox3.height(), 74);
  // The first curve still reads its own note; Clear empties the group.
  s.ClearActionExecute();
  EXPECT_FALSE(s.LeftOutLabel.visible());
}

// In the window's language, as the shipped files say it; back in English the same.
TEST_F(ColumnLeftOut, TheSentenceInEitherLanguage) {
  for (const char* name : {"Eng", "Rus"}) {
    std::ifstream in(std::string(KALDREN_SOURCE_DIR) + "/dist/Languages/" + name + ".ln",
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    h.files.files[std::string(testing::kProgramDir) + "Languages/" + name + ".ln"] = text.str();
  }
  loadGaps();
  noSmoothing();
  f->applyLanguage("Rus");
  construct();
  EXPECT_EQ(f->schedule.LeftOutLabel.caption(),
            "Oil temp: использовано 3 из 7 значений; строка 4 пуста");
  f->applyLanguage("Eng");
  construct();
  EXPECT_EQ(f->schedule.LeftOutLabel.caption(), kOil);
}

TEST_F(ColumnLeftOut, PortraitsTellEachColumnOnceUnderTheirControls) {
  loadGaps();
  model::Label* lines[] = {&f->phase.leftOutLabel, &f->pseudoPhase.leftOutLabel};
  model::Chart* lower[] = {&f->phase.Chart9, &f->pseudoPhase.Chart10};
  const std::vector<Portrait> pages = portraits(*f);
  for (size_t k = 0; k < pages.size(); ++k) {
    const Portrait& p = pages[k];
    SCOPED_TRACE(p.name);
    model::Label& line = *lines[k];
    EXPECT_FALSE(line.visible());
    p.spline->click();  // the three numbers of "Oil temp" make a spline
    p.pick(0);
    p.construct->click();
    expectNoBox();
    EXPECT_GT(p.portrait->count(), 0u);
    EXPECT_TRUE(line.visible());
    EXPECT_EQ(line.caption(), kOil);
    EXPECT_EQ(line.hint(), kOil);
    line.click();
    EXPECT_EQ(h.messages.infos, std::vector<std::string>{kOil});
    h.messages.clear();

    // The companion chart's readout carries it under the curves of the column.
    p.page->showLowerChart(true);
    p.construct->click();
    lower[k]->userPlaceCursor(1);
    EXPECT_EQ(p.page->lowerCursors().readout(*lower[k]).notes, std::vector<std::string>{kOil});
    p.page->showLowerChart(false);

    p.pick(1);
    p.construct->click();
    expectNoBox();
    EXPECT_FALSE(line.visible());
    EXPECT_EQ(line.caption(), "");
  }
  // Two columns that stop early: a line for each.
  f->pseudoPhase.ComboBox3.setItemIndex(0);
  f->pseudoPhase.ComboBox4.setItemIndex(2);
  f->pseudoPhase.Button6.click();
  expectNoBox();
  EXPECT_EQ(f->pseudoPhase.leftOutLabel.caption(), kOil + "\n" + kFuel);
}

TEST_F(ColumnLeftOut, FiveSchedulesTitleTipAndMessageTellIt) {
  loadGaps();
  FiveSchedulesPage& p = f->fiveSchedules;
  p.RadioButton8.click();
  for (model::ComboBox* c : p.pickers()) c->setItemIndex(0);
  p.ComboBox6.setItemIndex(1);  // Oil temp
  p.ComboBox7.setItemIndex(2);  // Full
  p.Button9.click();
  while (p.runTimer().enabled()) p.runTimer().fire();
  expectNoBox();
  EXPECT_EQ(p.drawnSeries(1).count(), 3u);
  // The title as it was, the whole sentence in its tip.
  EXPECT_EQ(p.Label24.caption(), "Oil temp");
  EXPECT_EQ(p.Label24.hint(), kOil);
  EXPECT_EQ(p.Label25.caption(), "3");
  // The column of controls lists every chart's column that stopped early.
  EXPECT_TRUE(p.LeftOutLabel.visible());
  EXPECT_EQ(p.LeftOutLabel.caption(), kOil);
  EXPECT_EQ(p.LeftOutLabel.hint(), kOil);
  // A whole column: the title in the tip too.
  EXPECT_EQ(p.Label26.caption(), "Full");
  EXPECT_EQ(p.Label26.hint(), "Full");

  p.Chart5.userPlaceCursor(0);
  EXPECT_EQ(p.cursors().readout(p.Chart5).notes, std::vector<std::string>{kOil});

  p.Label25.click();
  p.Label26.click();
  EXPECT_EQ(h.messages.infos, (std::vector<std::string>{"Oil temp\n\rOil temp max = 3\n\r" + kOil,
                                                        "Full\n\rFull max = 8"}));

  // Two that stop early, a line each; a Construct of whole columns only hides the list.
  h.messages.clear();
  p.ComboBox7.setItemIndex(3);  // Fuel
  p.Button9.click();
  while (p.runTimer().enabled()) p.runTimer().fire();
  expectNoBox();
  EXPECT_EQ(p.LeftOutLabel.caption(), kOil + "\n" + kFuel);
  p.ComboBox6.setItemIndex(2);
  p.ComboBox7.setItemIndex(0);
  p.Button9.click();
  while (p.runTimer().enabled()) p.runTimer().fire();
  EXPECT_FALSE(p.LeftOutLabel.visible());
  EXPECT_EQ(p.LeftOutLabel.caption(), "");
  EXPECT_EQ(p.Label24.hint(), "Full");
}

}  // namespace
}  // namespace kaldren
