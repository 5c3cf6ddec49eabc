// A project that holds no table: the program offers to apply its curves to a data file
// the user picks, and replays them there; declining opens it as it always has.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/files_fixture.h"

namespace kaldren {
namespace {

using testing::buildWork;
using testing::counting;
using testing::Harness;
using testing::ksdb;
using testing::Shown;
using testing::shownOf;
using testing::threeColumns;
using Answer = testing::ScriptedDialogs::Answer;

// A project of no cells: a raw curve of column 0 and an LSM curve of degree 3 of column
// 1, then the seven portrait lines given.
std::string curvesOnly(const std::vector<std::string>& portraits) {
  std::vector<std::string> ls{"0", "0", "0", "1", "0", "7", "1", "2", "0", "3"};
  ls.insert(ls.end(), 16, "-1");
  ls.insert(ls.end(), portraits.begin(), portraits.end());
  return Harness::lines(ls);
}

const char kQuestion[] =
    "The project \"curves.ksp\" holds no table. Apply its curves to another data file?";

class ProjectOnData : public ::testing::Test {
 protected:
  ProjectOnData() {
    h.files.files["/d/m.ksdb"] = ksdb(threeColumns());
    h.files.files["/d/old.ksdb"] = ksdb({{"X", counting(30)}});
    f = &h.createAndShow();
    h.open("/d/old.ksdb", 2);
    f->schedule.RadioButton3.click();
    f->schedule.consGraph.click();
    // The records the work of buildWork leaves, taken from it.
    Harness by;
    by.createAndShow();
    by.files.files = h.files.files;
    by.open("/d/m.ksdb", 2);
    buildWork(*by.form);
    built = shownOf(*by.form);
    const std::vector<std::string> header = by.form->fileCommands.projectHeader();
    std::vector<std::string> ls{"0", "0"};
    ls.insert(ls.end(), header.begin() + 2, header.end());
    h.files.files["/d/curves.ksp"] = Harness::lines(ls);
  }
  // The project chosen, then `then` for the dialog of its data file.
  void openProject(std::vector<std::optional<Answer>> then = {}) {
    h.dialogs.answers.push_back(Answer{"/d/curves.ksp", 1});
    h.dialogs.answers.insert(h.dialogs.answers.end(), then.begin(), then.end());
    f->OpenProjectAction.userExecute();
  }
  const std::vector<std::string>& errors() { return h.messages.errors; }
  // The questions but the one about saving the curve the fixture built.
  std::vector<std::string> offers() {
    std::vector<std::string> q = h.messages.questions;
    std::erase(q, "Save the project first?");
    return q;
  }

  Harness h;
  TForm1* f = nullptr;
  Shown built;
};

TEST_F(ProjectOnData, YesReplaysItsCurvesOnTheChosenFile) {
  h.messages.answers.push_back(true);
  openProject({Answer{"/d/m.ksdb", 2}});
  ASSERT_TRUE(errors().empty()) << errors().front();
  EXPECT_EQ(offers(), std::vector<std::string>{kQuestion});
  EXPECT_EQ(f->OpenDialogData.title, "Data file for the project's curves");
  EXPECT_EQ(f->OpenDialogData.filter, f->OpenDialog1.filter);
  Shown shown = shownOf(*f);
  // The pickers the replay set, where buildWork's user left the five-schedules one.
  shown.picked[5] = built.picked[5];
  EXPECT_EQ(shown, built);
  // The work is the data file's: saving asks for a name, Reload reads the data file.
  EXPECT_EQ(f->caption(), "\"KALDREN\" system - m.ksdb");
  EXPECT_EQ(f->state().ProjectFileName, "");
  EXPECT_EQ(f->fileCommands.openedFile()->path, "/d/m.ksdb");
  EXPECT_EQ(f->fileCommands.openedFile()->reader, FileKind::Ksdb);
  EXPECT_EQ(f->fileCommands.recentFiles().entries().front().path, "/d/m.ksdb");
  EXPECT_TRUE(f->SaveProjectasAction.enabled());
}

// The timing the project keeps beside it times the data file its curves are applied to.
TEST_F(ProjectOnData, ItsCompanionTimesTheChosenFile) {
  h.files.files["/d/curves.ksp.kaldren"] = "time=interval\r\ninterval=0.25\r\n";
  h.messages.answers.push_back(true);
  openProject({Answer{"/d/m.ksdb", 2}});
  ASSERT_TRUE(errors().empty()) << errors().front();
  EXPECT_EQ(f->tableTiming().base.kind, TimeKind::Interval);
  EXPECT_EQ(f->tableTiming().base.interval, 0.25);
}

// Declining, or cancelling the file dialog, opens the project as it is: an empty table
// whose curves have no numbers.
TEST_F(ProjectOnData, NoOrCancelOpensTheProjectAsItIs) {
  Harness plain;  // a platform that asks nothing: the program as it always was
  plain.createAndShow();
  plain.files.files = h.files.files;
  plain.dialogs.answers.push_back(Answer{"/d/curves.ksp", 1});
  plain.form->OpenProjectAction.userExecute();
  ASSERT_FALSE(plain.messages.errors.empty());
  const Shown asItIs = shownOf(*plain.form);

  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "cancelled" : "no");
    h.messages.clear();
    h.messages.answers.push_back(yes);
    if (yes)
      openProject({std::nullopt});
    else
      openProject();
    EXPECT_EQ(offers(), std::vector<std::string>{kQuestion});
    EXPECT_EQ(errors(), plain.messages.errors);
    EXPECT_EQ(shownOf(*f), asItIs);
    EXPECT_EQ(f->state().ProjectFileName, "/d/curves.ksp");
    EXPECT_EQ(f->fileCommands.openedFile()->path, "/d/curves.ksp");
  }
}

TEST_F(ProjectOnData, AChosenFileThatCannotBeReadLeavesTheWork) {
  h.files.files["/d/bad.ksdb"] = Harness::lines({"x", "1"});
  const Shown before = shownOf(*f);
  h.messages.answers.push_back(true);
  openProject({Answer{"/d/bad.ksdb", 2}});
  EXPECT_EQ(errors(), std::vector<std::string>{"'x' is not a valid integer value"});
  EXPECT_EQ(shownOf(*f), before);
  EXPECT_EQ(f->fileCommands.openedFile()->path, "/d/old.ksdb");
}

// Only a project without a table that records something to build asks.
TEST_F(ProjectOnData, NoQuestionForAProjectWithATableOrWithNothingToBuild) {
  std::vector<std::string> nothing{"0", "0"};
  nothing.insert(nothing.end(), 31, "-1");
  std::vector<std::string> withTable{"1", "3", "0", "1", "0", "7"};
  withTable.insert(withTable.end(), 27, "-1");
  withTable.insert(withTable.end(), {"U", "1", "2"});
  for (const auto& lines : {nothing, withTable}) {
    h.files.files["/d/curves.ksp"] = Harness::lines(lines);
    openProject();
    EXPECT_TRUE(offers().empty());
  }
}

// The command line, a dropped file and a recent entry open a project the same way.
TEST(ProjectOnDataAtStart, TheCommandLineAsksToo) {
  Harness h({"/d/curves.ksp"});
  h.files.files["/d/curves.ksp"] = curvesOnly({"-1", "-1", "-1", "-1", "-1", "-1", "-1"});
  h.files.files["/d/m.ksdb"] = ksdb(threeColumns());
  h.messages.answers.push_back(true);
  h.dialogs.answers.push_back(Answer{"/d/m.ksdb", 2});
  TForm1& f = h.createAndShow();
  ASSERT_TRUE(h.messages.errors.empty()) << h.messages.errors.front();
  EXPECT_EQ(h.messages.questions, std::vector<std::string>{kQuestion});
  EXPECT_EQ(f.state().SeriesOnSchedule, 2);
  EXPECT_EQ(f.caption(), "\"KALDREN\" system - m.ksdb");
  EXPECT_TRUE(f.schedule.consGraph.enabled());
  EXPECT_TRUE(f.phase.Button5.enabled());
}

}  // namespace
}  // namespace kaldren
