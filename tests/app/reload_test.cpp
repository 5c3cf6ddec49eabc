// "Reload data base": the open file read again by the reader that opened it, what the
// pages drew rebuilt on the new table, and a file gone or broken leaving the work as it
// was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/files_fixture.h"
#include "data/text_lines.h"

namespace kaldren {
namespace {

using testing::buildWork;
using testing::Column;
using testing::counting;
using testing::Harness;
using testing::ksdb;
using testing::Shown;
using testing::shownOf;
using testing::threeColumns;
using Answer = testing::ScriptedDialogs::Answer;

class Reload : public ::testing::Test {
 protected:
  Reload() { f = &h.createAndShow(); }
  void reload() { f->ReloadAction.userExecute(); }
  const std::vector<std::string>& errors() { return h.messages.errors; }

  Harness h;
  TForm1* f = nullptr;
};

// The work built on the first version of a file and reloaded from the second looks
// exactly as the same work built on the second by hand.
TEST_F(Reload, RebuildsTheWorkOnTheNewTableAsTheUserWould) {
  h.files.files["/d/m.ksdb"] = ksdb(threeColumns());
  h.open("/d/m.ksdb", 2);
  buildWork(*f);
  f->schedule.CheckBox1.setChecked(true);  // the user's choice to animate stays
  ASSERT_TRUE(errors().empty()) << errors().front();
  const Shown before = shownOf(*f);

  h.files.files["/d/m.ksdb"] = ksdb(threeColumns(5));
  reload();
  ASSERT_TRUE(errors().empty()) << errors().front();

  Harness by;
  by.createAndShow();
  by.files.files["/d/m.ksdb"] = h.files.files["/d/m.ksdb"];
  by.open("/d/m.ksdb", 2);
  buildWork(*by.form);
  const Shown expected = shownOf(*by.form);
  EXPECT_NE(expected, before);  // the versions differ where it shows
  EXPECT_EQ(shownOf(*f), expected);
  EXPECT_EQ(f->fileCommands.composeProjectFile(), by.form->fileCommands.composeProjectFile());
  EXPECT_TRUE(f->schedule.CheckBox1.checked());
  EXPECT_FALSE(f->schedule.Timer1.enabled());  // rebuilt at once all the same
  EXPECT_FALSE(f->RedoAction.enabled());
  EXPECT_TRUE(f->ReloadAction.enabled());
  EXPECT_TRUE(f->schedule.consGraph.enabled());
}

// However the file was opened, Reload reads it the same way again: a file named ".dat"
// opened through the text filter is read as text again, not by its name.
struct OpenedCase {
  const char* name;
  const char* path;
  std::string (*content)(int version);
  // Opens the file in `h`.
  void (*open)(Harness& h, const std::string& path);
};

std::string textVersion(int v) {
  return Harness::lines({"Volt", std::to_string(v), std::to_string(v + 1), "3"});
}
std::string ksdbVersion(int v) { return ksdb({{"U", counting(4, v)}, {"I", counting(4, 10)}}); }
std::string projectVersion(int v) {
  std::vector<std::string> ls{"1", "4"};
  ls.insert(ls.end(), 31, "-1");
  ls.insert(ls.end(), {"U", std::to_string(v), "2", "3"});
  return Harness::lines(ls);
}

const OpenedCase kOpened[] = {
    {"TextFilterOfADatFile", "/d/m.dat", textVersion,
     [](Harness& h, const std::string& p) { h.open(p, 3); }},
    {"DataBaseFilter", "/d/m.ksdb", ksdbVersion,
     [](Harness& h, const std::string& p) { h.open(p, 2); }},
    {"OpenProject", "/d/m.ksp", projectVersion,
     [](Harness& h, const std::string& p) {
       h.dialogs.answers.push_back(Answer{p, 1});
       h.form->OpenProjectAction.userExecute();
     }},
    {"Dropped", "/d/m.ksdb", ksdbVersion,
     [](Harness& h, const std::string& p) { h.form->fileCommands.openDroppedFiles({p}); }},
    // Delimited text opened without its dialog is read again with the settings its new
    // text shows.
    {"DroppedDelimitedText", "/d/m.csv",
     [](int v) { return "U;W\r\n" + std::to_string(v) + ";2,5\r\n3;4,5\r\n"; },
     [](Harness& h, const std::string& p) { h.form->fileCommands.openDroppedFiles({p}); }},
};

class ReloadsAsOpened : public Reload, public ::testing::WithParamInterface<OpenedCase> {};

TEST_P(ReloadsAsOpened, WithTheSameReader) {
  const OpenedCase& c = GetParam();
  h.files.files[c.path] = c.content(1);
  c.open(h, c.path);
  ASSERT_TRUE(errors().empty()) << errors().front();
  ASSERT_TRUE(f->ReloadAction.enabled());
  const std::string caption = f->caption();

  h.files.files[c.path] = c.content(7);
  reload();
  ASSERT_TRUE(errors().empty()) << errors().front();
  // The same table a fresh open of the new version gives.
  Harness fresh;
  fresh.createAndShow();
  fresh.files.files = h.files.files;
  c.open(fresh, c.path);
  EXPECT_EQ(shownOf(*f).cells, shownOf(*fresh.form).cells);
  EXPECT_EQ(f->table().cell(0, 1), "7");
  EXPECT_EQ(f->caption(), caption);
}

INSTANTIATE_TEST_SUITE_P(Files, ReloadsAsOpened, ::testing::ValuesIn(kOpened),
                         [](const auto& i) { return std::string(i.param.name); });

// The five schedules are drawn only by a run: after a reload they show nothing of the
// old table, and their choices stay for the next Construct.
TEST_F(Reload, TheFiveSchedulesAreEmptiedWithTheirChoicesKept) {
  h.files.files["/d/m.ksdb"] = ksdb(threeColumns());
  h.open("/d/m.ksdb", 2);
  f->fiveSchedules.ComboBox5.setItemIndex(2);
  f->fiveSchedules.RadioButton8.click();
  f->fiveSchedules.Button9Click();
  for (int ticks = 0; f->fiveSchedules.Timer4.enabled() && ticks < 1000; ++ticks)
    f->fiveSchedules.Timer4.fire();
  ASSERT_EQ(f->fiveSchedules.drawnSeries(0).count(), 40u);
  ASSERT_FALSE(f->fiveSchedules.Label6.caption().empty());

  h.files.files["/d/m.ksdb"] = ksdb(threeColumns(4));
  reload();
  ASSERT_TRUE(errors().empty()) << errors().front();
  for (int k = 0; k < kFiveCharts; ++k) EXPECT_EQ(f->fiveSchedules.drawnSeries(k).count(), 0u);
  EXPECT_EQ(f->fiveSchedules.Label6.caption(), "");
  EXPECT_EQ(f->fiveSchedules.Label7.caption(), "");
  EXPECT_EQ(f->fiveSchedules.ComboBox5.itemIndex(), 2);
  EXPECT_TRUE(f->fiveSchedules.RadioButton8.checked());
  EXPECT_TRUE(f->fiveSchedules.Button9.enabled());
}

// A workbook is imported again, and the grid shows it as its import does: two empty
// rows below the table.
TEST_F(Reload, AWorkbookIsImportedAgainWithItsTwoEmptyRows) {
  auto book = [](const char* name) {
    return readFileBytes(std::string(KALDREN_SOURCE_DIR) + "/tests/data/fixtures/excel/" + name);
  };
  h.files.files["/d/book.xlsx"] = book("xw_d20.xlsx");
  h.open("/d/book.xlsx", 1);
  ASSERT_EQ(f->StringGrid1.rowCount(), 22);
  h.files.files["/d/book.xlsx"] = book("xw_b3.xlsx");
  reload();
  ASSERT_TRUE(errors().empty()) << errors().front();
  EXPECT_EQ(f->schedule.ComboBox1.items(), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(f->StringGrid1.rowCount(), 7);
  EXPECT_EQ(f->StringGrid1.colCount(), f->table().colCount());
}

TEST(ReloadFromTheCommandLine, ReadsTheNamedFileAgain) {
  Harness h({"/d/m.txt"});
  h.files.files["/d/m.txt"] = textVersion(1);
  TForm1& f = h.createAndShow();
  ASSERT_TRUE(f.ReloadAction.enabled());
  h.files.files["/d/m.txt"] = textVersion(4);
  f.ReloadAction.userExecute();
  EXPECT_TRUE(h.messages.errors.empty());
  EXPECT_EQ(f.table().cell(0, 1), "4");
}

// A file that is gone or no longer reads: the user is told which and why, and the
// table, the charts and the records are those of before.
struct BrokenCase {
  const char* name;
  bool remove;
  std::string content;
  const char* reason;
};

class ReloadFails : public Reload, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(ReloadFails, KeepsTheTableAndTheCharts) {
  const BrokenCase& c = GetParam();
  h.files.files["/d/m.ksdb"] = ksdb(threeColumns());
  h.open("/d/m.ksdb", 2);
  buildWork(*f);
  const Shown before = shownOf(*f);
  const std::string project = f->fileCommands.composeProjectFile();
  const bool undo = f->UndoAction.enabled();

  if (c.remove)
    h.files.files.erase("/d/m.ksdb");
  else
    h.files.files["/d/m.ksdb"] = c.content;
  reload();
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0].rfind("\"m.ksdb\" could not be read again, so the table and the charts "
                              "are kept as they were: ",
                              0),
            0u)
      << errors()[0];
  EXPECT_NE(errors()[0].find(c.reason), std::string::npos) << errors()[0];
  EXPECT_EQ(shownOf(*f), before);
  EXPECT_EQ(f->fileCommands.composeProjectFile(), project);
  EXPECT_EQ(f->UndoAction.enabled(), undo);
  // Once the file is back, it reloads.
  h.files.files["/d/m.ksdb"] = ksdb(threeColumns(2));
  reload();
  EXPECT_EQ(errors().size(), 1u);
  EXPECT_EQ(f->table().cell(0, 1), "3");
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReloadFails,
    ::testing::Values(BrokenCase{"Gone", true, "", "No such file or directory"},
                      BrokenCase{"CountNoInteger", false, Harness::lines({"x3", "4", "U", "1"}),
                                 "'x3' is not a valid integer value"},
                      BrokenCase{"TooManyRows", false, Harness::lines({"1", "70000", "U", "1"}),
                                 "65535"}),
    [](const auto& i) { return std::string(i.param.name); });

// A table that gives no longer what a chart was built from: that page stops and says
// why, the other pages are rebuilt, and nothing is left half drawn.
TEST_F(Reload, AChartTheNewTableCannotGiveIsNamedAndTheOthersAreRebuilt) {
  std::vector<std::string> volts{"Volt"};
  for (const auto& v : counting(12)) volts.push_back(v);
  h.files.files["/d/m.txt"] = Harness::lines(volts);
  h.open("/d/m.txt", 3);
  f->schedule.RadioButton3.click();
  f->schedule.consGraph.click();
  f->phase.ComboBox2.setItemIndex(0);
  f->phase.Button5.click();
  ASSERT_TRUE(errors().empty()) << errors().front();
  ASSERT_EQ(f->state().SeriesOnSchedule, 1);

  // The schedule's raw curve reads every cell; the portrait's fit as well. A text cell
  // stops both.
  volts[3] = "abc";
  h.files.files["/d/m.txt"] = Harness::lines(volts);
  reload();
  ASSERT_FALSE(errors().empty());
  EXPECT_EQ(errors().back().rfind("The table was read again from \"m.txt\", but not every "
                                  "chart could be rebuilt from it: ",
                                  0),
            0u)
      << errors().back();
  EXPECT_NE(errors().back().find("'abc' is not a valid floating point value"), std::string::npos);
  EXPECT_EQ(f->table().cell(0, 3), "abc");
  EXPECT_EQ(f->state().SeriesOnSchedule, 0);
  EXPECT_TRUE(f->schedule.Chart1.seriesAt(0).xs().empty());
  EXPECT_FALSE(f->schedule.Timer1.enabled());
  EXPECT_TRUE(f->schedule.consGraph.enabled());
  EXPECT_TRUE(f->Form4->GroupBox3.enabled());
  EXPECT_TRUE(f->ReloadAction.enabled());
}

// A project reloaded rebuilds the work as it stands, not as the file recorded it.
TEST_F(Reload, AProjectRebuildsTheWorkAsItStandsNow) {
  h.files.files["/d/p.ksp"] = projectVersion(1);
  h.dialogs.answers.push_back(Answer{"/d/p.ksp", 1});
  f->OpenProjectAction.userExecute();
  ASSERT_EQ(f->state().SeriesOnSchedule, 0);
  f->schedule.RadioButton3.click();
  f->schedule.consGraph.click();
  ASSERT_EQ(f->state().SeriesOnSchedule, 1);
  f->SaveProjectAction.setEnabled(false);

  h.files.files["/d/p.ksp"] = projectVersion(9);
  reload();
  ASSERT_TRUE(errors().empty()) << errors().front();
  EXPECT_EQ(f->state().SeriesOnSchedule, 1);
  EXPECT_EQ(f->schedule.Chart1.seriesAt(0).ys().size(), 3u);
  EXPECT_EQ(f->table().cell(0, 1), "9");
  EXPECT_EQ(f->state().ProjectFileName, "/d/p.ksp");
  // The project file no longer holds what the window shows.
  EXPECT_TRUE(f->SaveProjectAction.enabled());
}

// Off while nothing is open or the open file is gone from the window, and during a run
// as "Open data base" is; back as it was after the run.
TEST_F(Reload, IsOnOnlyWhileAFileIsOpenAndNoRunGoes) {
  EXPECT_FALSE(f->ReloadAction.enabled());
  EXPECT_EQ(f->ReloadAction.shortcut(), "F5");
  EXPECT_EQ(f->ReloadAction.caption(), "Reload data base");
  h.files.files["/d/m.ksdb"] = ksdb({{"U", counting(30)}});
  h.open("/d/m.ksdb", 2);
  EXPECT_TRUE(f->ReloadAction.enabled());

  f->schedule.RadioButton3.click();
  f->schedule.CheckBox1.setChecked(true);
  f->schedule.consGraph.click();
  ASSERT_TRUE(f->schedule.Timer1.enabled());
  EXPECT_FALSE(f->ReloadAction.enabled());
  EXPECT_EQ(f->ReloadAction.enabled(), f->OpenAction.enabled());
  f->fileCommands.ReloadActionExecute();  // even when called past the disabled command
  EXPECT_EQ(f->table().cell(0, 1), "1");
  EXPECT_TRUE(f->schedule.Timer1.enabled());
  f->SSAction.userExecute();  // paused: still the run's
  EXPECT_FALSE(f->ReloadAction.enabled());
  f->AbortAction.userExecute();
  EXPECT_TRUE(f->ReloadAction.enabled());

  // A failed open keeps the work: the file read before is still the one read again.
  h.files.files["/d/bad.ksdb"] = Harness::lines({"x", "1"});
  h.open("/d/bad.ksdb", 2);
  ASSERT_FALSE(errors().empty());
  EXPECT_TRUE(f->ReloadAction.enabled());
  EXPECT_EQ(f->fileCommands.openedFile()->path, "/d/m.ksdb");
}

TEST(ReloadAtStart, OffForAFileOfNoReader) {
  for (const char* path : {"/d/m.XLSX", "/d/gone.ksdb"}) {
    SCOPED_TRACE(path);
    Harness h({path});
    if (std::string(path) != "/d/gone.ksdb") h.files.files[path] = "x";
    TForm1& f = h.createAndShow();
    EXPECT_FALSE(f.ReloadAction.enabled());
    EXPECT_TRUE(f.fileCommands.recentFiles().entries().empty());
  }
}

}  // namespace
}  // namespace kaldren
