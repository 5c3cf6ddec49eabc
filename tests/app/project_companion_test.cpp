// A project's timing in the file beside it (NAME.ksp.kaldren): written and replaced with
// the project by both save commands, read when the project opens, gone when the timing
// is the default again; a project without one opens as it always has, and one that
// cannot be read or written is told while the project itself opens or is saved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/schedule_fixture.h"

namespace kaldren {
namespace {

using testing::counting;
using testing::Harness;
using Answer = testing::ScriptedDialogs::Answer;

TableTiming millisecondsInterpolated() {
  TableTiming t;
  t.base.kind = TimeKind::Interval;
  t.base.interval = 1e-3;
  t.missing = MissingValues::Interpolate;
  return t;
}

class ProjectCompanionFile : public testing::LoadedWindow {
 protected:
  void SetUp() override {
    LoadedWindow::SetUp();
    load({{"U", counting(40)}, {"I", counting(40, 100)}});
    noSmoothing();
    construct();
    ASSERT_EQ(st().SeriesOnSchedule, 1);
  }
  void saveAs(const std::string& path) {
    h.dialogs.answers.push_back(Answer{path, 1});
    f->SaveProjectasAction.userExecute();
  }
  void openProject(const std::string& path) {
    h.dialogs.answers.push_back(Answer{path, 1});
    f->OpenProjectAction.userExecute();
  }
  bool exists(const std::string& path) { return h.files.files.count(path) > 0; }
};

TEST_F(ProjectCompanionFile, KeepsTheTimingBesideTheUnchangedProject) {
  saveAs("/d/plain.ksp");
  EXPECT_FALSE(exists("/d/plain.ksp.kaldren"));
  const int writes = h.files.writes;

  f->setTableTiming(millisecondsInterpolated());
  saveAs("/d/p.ksp");
  ASSERT_TRUE(errors().empty()) << errors().front();
  EXPECT_EQ(h.files.writes, writes + 2);
  EXPECT_EQ(h.files.files.at("/d/p.ksp"), h.files.files.at("/d/plain.ksp"));
  EXPECT_EQ(h.files.files.at("/d/p.ksp.kaldren"),
            "time=interval\r\ninterval=0.001\r\nmissing=interpolate\r\n");

  // Reopened, here and in another window, with it; "Save project" replaces it.
  f->setTableTiming({});
  openProject("/d/p.ksp");
  ASSERT_TRUE(errors().empty()) << errors().front();
  EXPECT_EQ(f->tableTiming(), millisecondsInterpolated());
  EXPECT_EQ(st().SeriesOnSchedule, 1);
  Harness started({"/d/p.ksp"});
  started.files.files = h.files.files;
  EXPECT_EQ(started.createAndShow().tableTiming(), millisecondsInterpolated());
  EXPECT_TRUE(started.messages.errors.empty());

  TableTiming column;
  column.base.kind = TimeKind::Column;
  column.base.column = 1;
  f->setTableTiming(column);
  construct();
  f->SaveProjectAction.userExecute();
  EXPECT_EQ(h.files.files.at("/d/p.ksp.kaldren"), "time=column\r\ncolumn=1\r\n");

  // Back at the default, a save leaves no companion to reopen it with another timing.
  f->setTableTiming({});
  construct();
  f->SaveProjectAction.userExecute();
  EXPECT_FALSE(exists("/d/p.ksp.kaldren"));
  EXPECT_TRUE(errors().empty());
}

// Whatever timing the window had, a project without a companion opens with the default.
TEST_F(ProjectCompanionFile, AProjectWithoutOneOpensWithTheDefaultTiming) {
  saveAs("/d/plain.ksp");
  f->setTableTiming(millisecondsInterpolated());
  openProject("/d/plain.ksp");
  ASSERT_TRUE(errors().empty()) << errors().front();
  EXPECT_TRUE(f->tableTiming().isDefault());
  EXPECT_EQ(st().SeriesOnSchedule, 1);
}

// "Value axes" on is kept with the project, and reopens it so; a project without the
// choice leaves the option as it is.
TEST_F(ProjectCompanionFile, KeepsValueAxesWhenTheyAreOn) {
  model::CheckBox& valueAxes = f->Form4->CheckBox12;
  saveAs("/d/plain.ksp");
  valueAxes.setChecked(true);
  saveAs("/d/p.ksp");
  ASSERT_TRUE(errors().empty()) << errors().front();
  EXPECT_EQ(h.files.files.at("/d/p.ksp.kaldren"), "time=default\r\nvalue_axes=1\r\n");
  EXPECT_EQ(h.files.files.at("/d/p.ksp"), h.files.files.at("/d/plain.ksp"));

  valueAxes.setChecked(false);
  openProject("/d/p.ksp");
  ASSERT_TRUE(errors().empty()) << errors().front();
  EXPECT_TRUE(valueAxes.checked());
  EXPECT_TRUE(f->tableTiming().isDefault());
  openProject("/d/plain.ksp");
  EXPECT_TRUE(valueAxes.checked());
  h.files.files["/d/p.ksp.kaldren"] = "value_axes=0\r\n";
  openProject("/d/p.ksp");
  EXPECT_FALSE(valueAxes.checked());
  EXPECT_EQ(st().SeriesOnSchedule, 1);
}

TEST_F(ProjectCompanionFile, OneThatCannotBeReadIsToldAndTheProjectOpensWithTheDefault) {
  saveAs("/d/p.ksp");
  struct Case {
    std::string companion;  // empty: one that is there but cannot be read
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"time=weekly\r\n",
       "line 1 \"time=weekly\": the time base is one of default, interval, column or date_time"},
      {"time=column\r\ncolumn=2\r\n", "it names column index 2, and the table has 2 columns"},
      {"", "Cannot open file \"/d/p.ksp.kaldren\". Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    h.messages.clear();
    h.files.notFiles.clear();
    h.files.files["/d/p.ksp.kaldren"] = c.companion;
    if (c.companion.empty()) h.files.notFiles["/d/p.ksp.kaldren"] = c.reason;
    f->setTableTiming(millisecondsInterpolated());
    openProject("/d/p.ksp");
    EXPECT_EQ(errors(), std::vector<std::string>{
                            "The settings kept beside the project in \"p.ksp.kaldren\" "
                            "cannot be read: " +
                            c.reason + ". The project opens with the default time base."});
    EXPECT_TRUE(f->tableTiming().isDefault());
    EXPECT_EQ(st().ProjectFileName, "/d/p.ksp");
    EXPECT_EQ(st().SeriesOnSchedule, 1);
  }
}

// The project is saved by then: a companion that fails is told, and one an earlier save
// left goes, so that the project never reopens with a timing it no longer has.
TEST_F(ProjectCompanionFile, OneThatCannotBeWrittenIsToldAndTheProjectStaysSaved) {
  f->setTableTiming(millisecondsInterpolated());
  saveAs("/d/p.ksp");
  const std::string project = h.files.files.at("/d/p.ksp");
  h.files.readOnly.insert("/d/p.ksp.kaldren");
  h.files.files.erase("/d/p.ksp");
  saveAs("/d/p.ksp");
  EXPECT_EQ(errors(),
            std::vector<std::string>{
                "The project was saved, but the settings kept beside it in \"p.ksp.kaldren\" "
                "were not: Cannot write file \"/d/p.ksp.kaldren\". The file is "
                "read-only."});
  EXPECT_EQ(h.files.files.at("/d/p.ksp"), project);
  EXPECT_FALSE(exists("/d/p.ksp.kaldren"));
  EXPECT_EQ(st().ProjectFileName, "/d/p.ksp");
  EXPECT_FALSE(f->fileCommands.workUnsaved());

  // A stale one that cannot be removed.
  h.messages.clear();
  h.files.files["/d/p.ksp.kaldren"] = "time=interval\r\ninterval=0.001\r\n";
  h.files.unremovable["/d/p.ksp.kaldren"] = "Cannot remove file \"/d/p.ksp.kaldren\". Busy";
  f->setTableTiming({});
  saveAs("/d/p.ksp");
  EXPECT_EQ(errors(),
            std::vector<std::string>{
                "The project was saved, but the settings kept beside it in \"p.ksp.kaldren\" "
                "were not: Cannot remove file \"/d/p.ksp.kaldren\". Busy"});
}

}  // namespace
}  // namespace kaldren
