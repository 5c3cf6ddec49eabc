// "Save the project first?": asked before a command throws away curves or portraits built,
// undone or cleared since the project was last saved or opened; Cancel, or a save that
// does not get through, changes nothing; Yes saves as "Save project" does.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/files_fixture.h"

namespace kaldren {
namespace {

using testing::buildWork;
using testing::Harness;
using testing::ksdb;
using testing::threeColumns;
using testing::Work;
using testing::workOf;
using Answer = testing::ScriptedDialogs::Answer;
using Choice = model::MessageService::Answer;

const char kQuestion[] = "Save the project first?";

// A project of one column and one raw curve of it.
std::string smallProject() {
  std::vector<std::string> ls{"1", "3", "0", "1", "0", "7"};
  ls.insert(ls.end(), 27, "-1");
  ls.insert(ls.end(), {"U", "1", "2"});
  return Harness::lines(ls);
}

// Two data bases opened, the second one's work left open.
TForm1& openTwo(Harness& h) {
  h.files.files["/d/n.ksdb"] = ksdb(threeColumns(1));
  h.files.files["/d/m.ksdb"] = ksdb(threeColumns());
  h.files.files["/d/p.ksp"] = smallProject();
  TForm1& f = h.createAndShow();
  h.open("/d/n.ksdb", 2);
  h.open("/d/m.ksdb", 2);
  return f;
}

// Each command that throws the work away, and how to tell that it went on.
struct Command {
  const char* name;
  std::function<bool(Harness&, TForm1&)> run;  // true when the command went on
};

bool titled(TForm1& f, const std::string& name) {
  return f.caption() == "\"KALDREN\" system - " + name;
}

class EveryCommand : public ::testing::TestWithParam<Command> {};

TEST_P(EveryCommand, AsksAndDoesWhatTheAnswerSays) {
  const struct {
    const char* name;
    Choice choice;
    std::vector<std::optional<Answer>> saveAs;  // the answers of "Save project as"
    std::optional<std::string> writeFailure;
    bool goesOn;
  } answers[] = {
      {"cancel", Choice::Cancel, {}, {}, false},
      {"yes, the save cancelled", Choice::Yes, {std::nullopt}, {}, false},
      {"yes, the save failed", Choice::Yes, {Answer{"/d/full.ksp", 1}}, "The disk is full.", false},
      {"yes", Choice::Yes, {Answer{"/d/saved.ksp", 1}}, {}, true},
      {"no", Choice::No, {}, {}, true},
  };
  for (const auto& a : answers) {
    SCOPED_TRACE(a.name);
    Harness h;
    TForm1& f = openTwo(h);
    buildWork(f);
    const std::string project = f.fileCommands.composeProjectFile();
    h.files.files["/d/m.ksdb"] = ksdb(threeColumns(2));  // what Reload reads
    const Work before = workOf(f);
    h.messages.clear();
    h.messages.choices = {a.choice};
    h.files.writeFailure = a.writeFailure;
    // The command puts its own dialog's answer before these.
    h.dialogs.answers.assign(a.saveAs.begin(), a.saveAs.end());
    const bool wentOn = GetParam().run(h, f);
    EXPECT_EQ(h.messages.questions, std::vector<std::string>{kQuestion});
    EXPECT_EQ(wentOn, a.goesOn);
    EXPECT_TRUE(h.dialogs.answers.empty());
    if (!a.goesOn) {
      EXPECT_EQ(workOf(f), before);
      EXPECT_EQ(h.messages.errors, a.writeFailure ? std::vector<std::string>{*a.writeFailure}
                                                  : std::vector<std::string>{});
      EXPECT_EQ(h.files.files.count("/d/full.ksp"), 0u);
    } else if (a.choice == Choice::Yes) {
      EXPECT_EQ(h.files.files["/d/saved.ksp"], project);
    } else {
      EXPECT_EQ(h.files.files.count("/d/saved.ksp"), 0u);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, EveryCommand,
                         ::testing::Values(  // As the binding asks it: a failed save's message is
                                             // shown, the window stays.
                             Command{"Close",
                                     [](Harness&, TForm1& f) {
                                       bool close = false;
                                       f.dispatch([&] { close = f.FormCloseQuery(); });
                                       return close;
                                     }},
                             Command{"OpenDataBase",
                                     [](Harness& h, TForm1& f) {
                                       h.dialogs.answers.push_front(Answer{"/d/n.ksdb", 2});
                                       f.OpenAction.userExecute();
                                       return titled(f, "n.ksdb");
                                     }},
                             Command{"OpenProject",
                                     [](Harness& h, TForm1& f) {
                                       h.dialogs.answers.push_front(Answer{"/d/p.ksp", 1});
                                       f.OpenProjectAction.userExecute();
                                       return titled(f, "p.ksp");
                                     }},
                             Command{"Dropped",
                                     [](Harness&, TForm1& f) {
                                       f.dispatch(
                                           [&] { f.fileCommands.openDroppedFiles({"/d/p.ksp"}); });
                                       return titled(f, "p.ksp");
                                     }},
                             Command{"Recent",
                                     [](Harness&, TForm1& f) {
                                       // n.ksdb, opened before m.ksdb, is the second entry.
                                       f.dispatch([&] { f.fileCommands.openRecentFile(1); });
                                       return titled(f, "n.ksdb");
                                     }},
                             Command{"Reload",
                                     [](Harness&, TForm1& f) {
                                       f.ReloadAction.userExecute();
                                       return f.table().cell(0, 1) == "3";
                                     }}),
                         [](const auto& i) { return std::string(i.param.name); });

// Nothing is asked when a save would keep nothing more: nothing built, or nothing built,
// undone or cleared since the project was saved or opened.
TEST(SaveFirstNot, NothingIsAskedWhenNothingWouldBeLost) {
  Harness h;
  TForm1& f = openTwo(h);
  EXPECT_TRUE(f.FormCloseQuery());
  f.fileCommands.openDroppedFiles({"/d/n.ksdb"});
  buildWork(f);
  h.dialogs.answers.push_back(Answer{"/d/saved.ksp", 1});
  f.SaveProjectasAction.userExecute();
  EXPECT_TRUE(f.FormCloseQuery());
  h.dialogs.answers.push_back(Answer{"/d/saved.ksp", 1});
  f.OpenProjectAction.userExecute();
  EXPECT_TRUE(f.FormCloseQuery());
  f.ReloadAction.userExecute();
  // Built and undone again: the project holds what is shown.
  f.schedule.ComboBox1.setItemIndex(2);
  f.schedule.consGraph.click();
  f.UndoAction.userExecute();
  EXPECT_TRUE(f.FormCloseQuery());
  EXPECT_TRUE(h.messages.questions.empty());
  EXPECT_TRUE(h.messages.errors.empty()) << h.messages.errors.front();
}

// Since the project was saved or opened: a curve undone, the schedule cleared, a portrait
// built again on another column, each asks.
TEST(SaveFirstNot, UndoneOrClearedSinceTheSaveAsks) {
  const std::vector<std::function<void(TForm1&)>> changes{
      [](TForm1& f) { f.UndoAction.userExecute(); },
      [](TForm1& f) { f.ClearAction.userExecute(); },
      [](TForm1& f) {
        f.phase.ComboBox2.setItemIndex(2);
        f.phase.Button5.click();
      },
  };
  for (size_t k = 0; k < changes.size(); ++k) {
    SCOPED_TRACE(k);
    Harness h;
    TForm1& f = openTwo(h);
    buildWork(f);
    h.dialogs.answers.push_back(Answer{"/d/saved.ksp", 1});
    f.SaveProjectasAction.userExecute();
    h.dialogs.answers.push_back(Answer{"/d/saved.ksp", 1});
    f.OpenProjectAction.userExecute();
    ASSERT_TRUE(h.messages.questions.empty());
    changes[k](f);
    h.messages.choices = {Choice::Cancel};
    EXPECT_FALSE(f.FormCloseQuery());
    EXPECT_EQ(h.messages.questions, std::vector<std::string>{kQuestion});
  }
}

}  // namespace
}  // namespace kaldren
