// Project files through the window's commands: the whole file written, the charts a
// reopened project rebuilds (by "Open project" and from the command line), the states
// the commands leave, and bad files and failing writes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "data/faulty_file_ops.h"
#include "data/file_write.h"
#include "data/project_file.h"
#include "data/test_files.h"
#include "data/text_lines.h"
#include "pages/schedule_fixture.h"

namespace kaldren {
namespace {

using testing::Column;
using testing::counting;
using testing::Harness;
using Answer = testing::ScriptedDialogs::Answer;

const std::string kBom = "\xEF\xBB\xBF";

std::vector<std::string> header(std::vector<std::string> first, int used = 2) {
  first.resize(static_cast<size_t>(used));
  first.insert(first.end(), static_cast<size_t>(33 - used), "-1");
  return first;
}

std::string file(const std::vector<std::string>& lines) { return kBom + Harness::lines(lines); }

// What the "Schedule" page shows: each series' title and points, the information labels.
struct ScheduleView {
  std::vector<std::string> titles;
  std::vector<std::vector<double>> xs, ys;
  std::string label4, label5, degree;
  int series = 0;
  friend bool operator==(const ScheduleView&, const ScheduleView&) = default;
};

ScheduleView viewOf(TForm1& f) {
  ScheduleView v;
  for (const auto& s : f.schedule.Chart1.series()) {
    v.titles.push_back(s->title());
    v.xs.push_back(s->xs());
    v.ys.push_back(s->ys());
  }
  v.label4 = f.schedule.Label4.caption();
  v.label5 = f.schedule.Label5.caption();
  v.degree = f.schedule.Label11.caption();
  v.series = f.state().SeriesOnSchedule;
  return v;
}

void PrintTo(const ScheduleView& v, std::ostream* os) {
  *os << v.series << " series:";
  for (size_t k = 0; k < v.titles.size(); ++k)
    *os << " \"" << v.titles[k] << "\"/" << v.xs[k].size();
  *os << " | " << v.label4 << " | " << v.label5 << " | degree " << v.degree;
}

class Project : public testing::LoadedWindow {
 protected:
  // Two columns of 40 numbers; a raw curve, an LSM derivative of degree 3, a spline.
  void buildThreeCurves() {
    load({{"U", counting(40)}, {"I", counting(40, 100)}});
    noSmoothing();
    construct();
    lsm(3, true);
    f->schedule.ComboBox1.setItemIndex(1);
    construct();
    splineSmoothing();
    construct();
    ASSERT_EQ(st().SeriesOnSchedule, 3);
  }
  void saveAs(const std::string& path) {
    h.dialogs.answers.push_back(Answer{path, 1});
    f->SaveProjectasAction.userExecute();
  }
  void openProject(Harness& into, const std::string& path) {
    into.dialogs.answers.push_back(Answer{path, 1});
    into.form->OpenProjectAction.userExecute();
  }
  std::string saved(const std::string& path) { return h.files.files.at(path); }
};

// The lines of the table as "Open data base" read it, in the format's order.
TEST_F(Project, SaveAsRightAfterOpeningATableWritesItsLines) {
  h.files.files["/d/t.ksdb"] =
      Harness::lines({"3", "4", "A", "1", "2", "3", "B", "4", "5", "C", "7", "8", "9"});
  h.open("/d/t.ksdb", 2);
  saveAs("/d/t.ksp");
  std::vector<std::string> expect = header({"3", "4"});
  for (const char* c : {"A", "1", "2", "3", "B", "4", "5", "C", "7", "8", "9"}) expect.push_back(c);
  EXPECT_EQ(saved("/d/t.ksp"), file(expect));
  EXPECT_EQ(st().ProjectFileName, "/d/t.ksp");
  EXPECT_TRUE(h.messages.infos.empty());
  EXPECT_TRUE(errors().empty());
}

TEST_F(Project, TheDialogsOfTheCommands) {
  EXPECT_EQ(f->SaveDialog2.title, "Save project as");
  EXPECT_EQ(f->SaveDialog2.filter, "KALDREN system project(*.ksp)|*.ksp");
  EXPECT_EQ(f->SaveDialog2.defaultExt, "ksp");
  EXPECT_FALSE(f->SaveDialog2.confirmOverwrite);
  EXPECT_EQ(f->OpenDialog2.title, "Open project");
  EXPECT_EQ(f->OpenDialog2.filter, "KALDREN system project(*.ksp)|*.ksp");
  EXPECT_EQ(f->SaveDialog1.title, "Save");
  // The bitmap first, as the default; PNG, SVG and PDF after it.
  EXPECT_EQ(f->SaveDialog1.filter.rfind("bitmap file(*.bmp)|*.bmp|", 0), 0u);
  EXPECT_EQ(f->SaveDialog1.defaultExt, "");
  EXPECT_FALSE(f->SaveDialog1.confirmOverwrite);
}

// The records of the curves go to the header, and reopening rebuilds the same chart,
// whose records, saved again, give the same file.
TEST_F(Project, ScheduleCurvesSurviveTheRoundTrip) {
  buildThreeCurves();
  saveAs("/d/p.ksp");
  const std::string first = saved("/d/p.ksp");
  std::vector<std::string> expect =
      header({"2", "41", "0", "1", "0", "7", "1", "2", "1", "3", "1", "3", "0", "3"}, 14);
  expect.push_back("U");
  for (const auto& c : counting(40)) expect.push_back(c);
  expect.push_back("I");
  for (const auto& c : counting(40, 100)) expect.push_back(c);
  EXPECT_EQ(first, file(expect));
  const ScheduleView shown = viewOf(*f);

  // From the command, over work of another table...
  Harness other;
  other.createAndShow();
  other.files.files = h.files.files;
  other.files.files["/d/o.ksdb"] = Harness::lines({"1", "3", "X", "5", "6"});
  other.open("/d/o.ksdb", 2);
  other.form->schedule.RadioButton3.click();
  other.form->schedule.consGraph.click();
  ASSERT_EQ(other.form->state().SeriesOnSchedule, 1);
  other.form->schedule.CheckBox1.setChecked(true);  // a replay draws at once all the same
  openProject(other, "/d/p.ksp");
  EXPECT_TRUE(other.messages.errors.empty()) << other.messages.errors.front();
  EXPECT_EQ(viewOf(*other.form), shown);
  EXPECT_FALSE(other.form->schedule.Timer1.enabled());
  EXPECT_EQ(other.form->caption(), "\"KALDREN\" system - p.ksp");
  EXPECT_FALSE(other.form->SaveProjectAction.enabled());
  EXPECT_TRUE(other.form->SaveProjectasAction.enabled());
  EXPECT_FALSE(other.form->RedoAction.enabled());
  EXPECT_TRUE(other.form->schedule.consGraph.enabled());
  EXPECT_EQ(other.form->fileCommands.composeProjectFile(), first);

  // ... and from the command line.
  Harness started({"/d/p.ksp"});
  started.files.files = h.files.files;
  started.createAndShow();
  EXPECT_TRUE(started.messages.errors.empty()) << started.messages.errors.front();
  EXPECT_EQ(viewOf(*started.form), shown);
  EXPECT_EQ(started.form->state().ProjectFileName, "/d/p.ksp");
  EXPECT_EQ(started.form->fileCommands.composeProjectFile(), first);
  // "Save project" now writes there without asking.
  started.form->schedule.consGraph.click();
  started.form->SaveProjectAction.userExecute();
  EXPECT_EQ(started.files.writes, 1);
  EXPECT_FALSE(started.form->SaveProjectAction.enabled());
}

// What the portrait pages show: each chart's paths and the captions inside the charts.
struct PortraitView {
  std::vector<std::vector<double>> xs, ys;
  std::vector<std::string> captions;
  friend bool operator==(const PortraitView&, const PortraitView&) = default;
};

PortraitView portraitsOf(TForm1& f) {
  PortraitView v;
  for (model::Chart* c :
       {&f.phase.Chart2, &f.phase.Chart9, &f.pseudoPhase.Chart3, &f.pseudoPhase.Chart10}) {
    for (const auto& s : c->series()) {
      v.xs.push_back(s->xs());
      v.ys.push_back(s->ys());
    }
  }
  v.captions = {f.phase.Label1.caption(), f.phase.Label2.caption(), f.pseudoPhase.Label22.caption(),
                f.pseudoPhase.Label23.caption()};
  return v;
}

// Two schedule curves, a phase and a pseudo-phase portrait: saved, reopened by the
// command and from the command line, the same curves, paths and captions, and the same
// file when saved again.
TEST_F(Project, PortraitsSurviveTheRoundTrip) {
  std::vector<std::string> wave, ramp;
  for (int k = 0; k < 60; ++k) {
    wave.push_back(std::to_string(std::sin(k / 6.0)));
    ramp.push_back(std::to_string(k * k % 17));
  }
  load({{"U", counting(60)}, {"W", wave}, {"R", ramp}});
  lsm(3);
  construct();
  f->schedule.ComboBox1.setItemIndex(1);
  splineSmoothing();
  construct();
  f->phase.ComboBox2.setItemIndex(1);
  f->phase.RadioButton4.click();
  f->phase.Button5.click();
  f->pseudoPhase.ComboBox3.setItemIndex(1);
  f->pseudoPhase.ComboBox4.setItemIndex(2);
  f->pseudoPhase.RadioButton7.click();
  f->pseudoPhase.Button6.click();
  ASSERT_TRUE(st().PhaseBuilt);
  ASSERT_TRUE(st().PseudoBuilt);
  ASSERT_TRUE(errors().empty()) << errors().front();
  saveAs("/d/both.ksp");
  const std::string first = saved("/d/both.ksp");
  const auto hl = f->fileCommands.projectHeader();
  EXPECT_EQ(std::vector<std::string>(hl.begin() + 26, hl.end()),
            (std::vector<std::string>{"1", "1", "7", "1", "2", "2", "7"}));
  const ScheduleView shown = viewOf(*f);
  const PortraitView portraits = portraitsOf(*f);

  Harness other;
  other.createAndShow();
  other.files.files = h.files.files;
  openProject(other, "/d/both.ksp");
  EXPECT_TRUE(other.messages.errors.empty()) << other.messages.errors.front();
  EXPECT_EQ(viewOf(*other.form), shown);
  EXPECT_EQ(portraitsOf(*other.form), portraits);
  EXPECT_EQ(other.form->fileCommands.composeProjectFile(), first);

  Harness started({"/d/both.ksp"});
  started.files.files = h.files.files;
  started.createAndShow();
  EXPECT_TRUE(started.messages.errors.empty()) << started.messages.errors.front();
  EXPECT_EQ(viewOf(*started.form), shown);
  EXPECT_EQ(portraitsOf(*started.form), portraits);
  EXPECT_EQ(started.form->fileCommands.composeProjectFile(), first);
}

TEST_F(Project, SixCurvesOnReopeningLeaveConstructOff) {
  load({{"U", counting(20)}});
  for (int k = 0; k < 6; ++k) construct();
  saveAs("/d/six.ksp");
  Harness started({"/d/six.ksp"});
  started.files.files = h.files.files;
  started.createAndShow();
  EXPECT_EQ(started.form->state().SeriesOnSchedule, 6);
  EXPECT_FALSE(started.form->schedule.consGraph.enabled());
  EXPECT_TRUE(started.form->phase.Button5.enabled());
}

// Column indices past 255 are written and read in full.
TEST_F(Project, AColumnPastTheEighthBitIsRebuilt) {
  std::vector<Column> cols;
  for (int c = 0; c < 300; ++c) {
    std::string title = "C";
    title += std::to_string(c);
    cols.push_back({title, counting(20, c)});
  }
  load(cols, 299);
  construct();
  saveAs("/d/wide.ksp");
  Harness started({"/d/wide.ksp"});
  started.files.files = h.files.files;
  started.createAndShow();
  EXPECT_EQ(started.form->schedule.Chart1.seriesAt(0).title(), series(0).title());
  EXPECT_EQ(started.form->schedule.Chart1.seriesAt(0).ys(), series(0).ys());
  EXPECT_EQ(started.form->schedule.ComboBox1.itemIndex(), 299);
}

// A portrait's record goes to lines 26 to 32 while its flag says it is built.
TEST_F(Project, PortraitRecordsFillTheirHeaderLines) {
  load({{"U", counting(10)}, {"I", counting(10)}});
  struct Case {
    bool phase, pseudo;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {false, false, {"-1", "-1", "-1", "-1", "-1", "-1", "-1"}},
      {true, false, {"300", "2", "9", "-1", "-1", "-1", "-1"}},
      {false, true, {"-1", "-1", "-1", "1", "0", "1", "4"}},
      {true, true, {"300", "2", "9", "1", "0", "1", "4"}},
  };
  st().PhaseColumn = 300;
  st().PhaseSmoothing = 2;
  st().PhaseDegree = 9;
  st().PseudoColumnX = 1;
  st().PseudoColumnY = 0;
  st().PseudoSmoothing = 1;
  st().PseudoDegree = 4;
  for (const Case& c : cases) {
    st().PhaseBuilt = c.phase;
    st().PseudoBuilt = c.pseudo;
    const auto hl = f->fileCommands.projectHeader();
    EXPECT_EQ(std::vector<std::string>(hl.begin() + 26, hl.end()), c.lines);
  }
}

// A replay where nothing was built selects item 1 of the portrait pickers, or no item
// in a table of one column; a record selects its columns and smoothing.
TEST_F(Project, PortraitPickersAfterAReplay) {
  struct Case {
    const char* name;
    int columns;
    std::vector<std::string> tail;  // lines 26 to 32
    int c2, c3, c4;
    bool phaseSpline, pseudoSpline;
  };
  const Case cases[] = {
      {"nothing built", 3, {"-1", "-1", "-1", "-1", "-1", "-1", "-1"}, 1, 1, 1, false, false},
      {"one column", 1, {"-1", "-1", "-1", "-1", "-1", "-1", "-1"}, -1, -1, -1, false, false},
      {"one pseudo column negative",
       3,
       {"-1", "-1", "-1", "2", "-1", "1", "7"},
       1,
       1,
       1,
       false,
       false},
      {"both recorded", 3, {"2", "2", "7", "2", "0", "2", "7"}, 2, 2, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> ls{std::to_string(c.columns), "6"};
    ls.insert(ls.end(), 24, "-1");
    ls.insert(ls.end(), c.tail.begin(), c.tail.end());
    for (int k = 0; k < c.columns; ++k) {
      std::string title = "C";
      title += std::to_string(k);
      ls.insert(ls.end(), {title, "1", "2", "4", "3", "5"});
    }
    Harness one({"/d/p.ksp"});
    one.files.files["/d/p.ksp"] = file(ls);
    TForm1& g = one.createAndShow();
    EXPECT_TRUE(one.messages.errors.empty()) << one.messages.errors.front();
    EXPECT_EQ(g.phase.ComboBox2.itemIndex(), c.c2);
    EXPECT_EQ(g.pseudoPhase.ComboBox3.itemIndex(), c.c3);
    EXPECT_EQ(g.pseudoPhase.ComboBox4.itemIndex(), c.c4);
    EXPECT_EQ(g.phase.RadioButton5.checked(), c.phaseSpline);
    EXPECT_EQ(g.pseudoPhase.RadioButton7.checked(), c.pseudoSpline);
  }
}

TEST_F(Project, AnUntitledColumnStaysItsOwnColumn) {
  h.files.files["/d/t.txt"] = Harness::lines({"U", "1", "2"});
  h.open("/d/t.txt", 3);
  // A second column without a title, as a workbook may give it.
  f->table().setCell(1, 1, "5");
  f->table().setCell(1, 2, "6");
  f->table().setColCount(2);
  saveAs("/d/u.ksp");
  EXPECT_EQ(saved("/d/u.ksp"), file([] {
              auto l = header({"2", "3"});
              for (const char* c : {"U", "1", "2", "", "5", "6"}) l.push_back(c);
              return l;
            }()));
  Harness started({"/d/u.ksp"});
  started.files.files = h.files.files;
  TForm1& g = started.createAndShow();
  EXPECT_EQ(g.table().cell(1, 0), "");
  EXPECT_EQ(g.table().cell(1, 1), "5");
  EXPECT_EQ(g.table().cell(0, 2), "2");
  EXPECT_EQ(g.table().cell(0, 3), "");
}

// A table the format cannot carry is still saved as the format is, and the user is
// told once where it will come back changed.
TEST_F(Project, ASaveThatWillNotReadBackSaysWhere) {
  load({{"U", counting(4)}, {"I", counting(4)}});
  f->table().setCell(0, 2, "");
  f->table().setCell(1, 3, "#N/A");
  saveAs("/d/gap.ksp");
  EXPECT_TRUE(errors().empty());
  ASSERT_EQ(h.messages.infos.size(), 1u);
  EXPECT_EQ(h.messages.infos[0],
            "The project was saved to \"gap.ksp\", but it will not open as the same table: an "
            "empty cell above column 1 (\"U\"), row 4 is left out, so the values below it will "
            "come back one row or more higher.");
  EXPECT_EQ(st().ProjectFileName, "/d/gap.ksp");
  // The values below the gap move up on reopening.
  Harness started({"/d/gap.ksp"});
  started.files.files = h.files.files;
  TForm1& g = started.createAndShow();
  EXPECT_EQ(g.table().cell(0, 2), "3");
}

// A long table goes to the disk a piece at a time as it is composed, never held whole.
TEST_F(Project, ALongTableIsWrittenAPieceAtATime) {
  load({{"U", counting(65535)},
        {"I", counting(65535, 100)},
        {"P", counting(65535, 200)},
        {"Q", counting(65535, 300)}});
  saveAs("/d/long.ksp");
  EXPECT_GT(h.files.pieces, 1);
  EXPECT_EQ(saved("/d/long.ksp"), composeProject(f->table(), projectHeaderLines(f->table(), {})));
  EXPECT_TRUE(h.messages.infos.empty());
}

TEST_F(Project, SaveProjectWithoutAFileIsSaveAsCancelIncluded) {
  load({{"U", counting(20)}});
  construct();
  ASSERT_TRUE(f->SaveProjectAction.enabled());
  const std::string caption = f->caption();

  h.dialogs.answers.push_back(std::nullopt);  // cancel
  f->SaveProjectAction.userExecute();
  EXPECT_EQ(h.files.writes, 0);
  EXPECT_EQ(st().ProjectFileName, "");
  EXPECT_TRUE(f->SaveProjectAction.enabled());
  EXPECT_EQ(f->caption(), caption);

  h.dialogs.answers.push_back(Answer{"/d/s.ksp", 1});
  f->SaveProjectAction.userExecute();
  EXPECT_EQ(h.files.writes, 1);
  EXPECT_EQ(st().ProjectFileName, "/d/s.ksp");
  EXPECT_FALSE(f->SaveProjectAction.enabled());
  EXPECT_TRUE(h.dialogs.answers.empty());
}

// Saving reads the work and changes none of it: not a run half way, not the counts.
TEST_F(Project, ASaveLeavesTheRunAndTheCountsAlone) {
  load({{"U", counting(30)}, {"I", counting(7)}});
  splineSmoothing();
  construct();
  lsm(2);
  animate(true);
  construct();
  for (int k = 0; k < 5; ++k) f->schedule.Timer1.fire();
  ASSERT_TRUE(f->schedule.Timer1.enabled());
  const auto before = testing::pageControls(*f);
  const CurveSource& drawn = f->schedule.drawn();
  const uint16_t samples = drawn.column.SampleCount, splines = drawn.spline.count;
  const int draw = f->schedule.drawIndex();
  const ScheduleView shown = viewOf(*f);
  h.dialogs.answers.push_back(Answer{"/d/r.ksp", 1});
  f->SaveProjectasAction.userExecute();
  EXPECT_EQ(testing::pageControls(*f), before);
  EXPECT_EQ(drawn.column.SampleCount, samples);
  EXPECT_EQ(drawn.spline.count, splines);
  EXPECT_EQ(f->schedule.drawIndex(), draw);
  EXPECT_EQ(viewOf(*f), shown);
  EXPECT_EQ(runToEnd() > 0, true);
}

// Failed saves: the message, the old file whole, and the name, caption and enabled
// states as they were.
TEST_F(Project, AFailedSaveLeavesEverythingAsItWas) {
  load({{"U", counting(20)}});
  construct();
  saveAs("/d/old.ksp");
  construct();
  const std::string old = saved("/d/old.ksp");
  struct Case {
    const char* name;
    bool readOnly;
    bool saveAs;
    const char* says;
  };
  const Case cases[] = {
      {"read-only, save", true, false, "Cannot write file \"/d/old.ksp\". The file is read-only."},
      {"read-only, save as", true, true,
       "Cannot write file \"/d/old.ksp\". The file is read-only."},
      {"disk full, save", false, false, "No space left on device"},
      {"disk full, save as", false, true, "No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.messages.clear();
    h.files.readOnly.clear();
    h.files.writeFailure.reset();
    if (c.readOnly)
      h.files.readOnly.insert("/d/old.ksp");
    else
      h.files.writeFailure = "Cannot write file \"/d/old.ksp\". No space left on device";
    // The work points at another file when "Save project as" aims at the old one.
    st().ProjectFileName = c.saveAs ? "/d/other.ksp" : "/d/old.ksp";
    f->setCaption("\"KALDREN\" system - before");
    const auto before = testing::pageControls(*f);
    if (c.saveAs)
      saveAs("/d/old.ksp");
    else
      f->SaveProjectAction.userExecute();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find(c.says), std::string::npos) << errors()[0];
    EXPECT_EQ(saved("/d/old.ksp"), old);
    EXPECT_EQ(st().ProjectFileName, c.saveAs ? "/d/other.ksp" : "/d/old.ksp");
    EXPECT_EQ(f->caption(), "\"KALDREN\" system - before");
    EXPECT_EQ(testing::pageControls(*f), before);
  }
}

// The files on the disk, written through calls a test can make fail.
struct DiskFiles : model::FileSystem {
  FileOps* ops = &systemFileOps();
  bool fileExists(const std::string& path) override {
    return std::filesystem::is_regular_file(path);
  }
  std::string readFile(const std::string& path) override { return readFileBytes(path); }
  void writeFile(const std::string& path, const std::string& bytes) override {
    writeFileReplacing(path, bytes, *ops);
  }
};

// A save whose write fails at any step, by "Save project" and by "Save project as":
// the message names the file and the system's reason, the file on the disk is the one
// saved before, byte for byte, with nothing beside it, and the work is as before the
// command: its name, caption, Save state, curves, history and undo.
TEST_F(Project, AWriteFailingAtAnyStepLeavesTheFileAndTheWork) {
  testing::TempDir dir;
  buildThreeCurves();  // from a table in the scripted files
  DiskFiles disk;
  h.services.files = &disk;
  const std::string path = dir.file("work.ksp");
  saveAs(path);
  ASSERT_TRUE(errors().empty());
  const std::string old = readFileBytes(path);
  f->UndoAction.userExecute();  // the work moves on from the saved file
  ASSERT_EQ(st().SeriesOnSchedule, 2);
  const std::string bytes = f->fileCommands.composeProjectFile();
  for (const bool saveAsCommand : {false, true}) {
    for (const auto& fault : testing::everyWriteFault(bytes.size(), 256)) {
      SCOPED_TRACE(std::string(fault.name) + (saveAsCommand ? ", save as" : ", save"));
      h.messages.clear();
      testing::FaultyFileOps ops(fault);
      ops.writeLimit = 256;
      disk.ops = &ops;
      st().ProjectFileName = saveAsCommand ? dir.file("other.ksp") : path;
      f->setCaption("\"KALDREN\" system - before");
      f->SaveProjectAction.setEnabled(true);
      const auto controls = testing::pageControls(*f);
      const auto shown = viewOf(*f);
      const auto history = st().ScheduleHistory;
      if (saveAsCommand)
        saveAs(path);
      else
        f->SaveProjectAction.userExecute();
      disk.ops = &systemFileOps();
      EXPECT_TRUE(ops.failed());
      EXPECT_EQ(errors(), std::vector<std::string>{testing::writeFailureText(path, fault.error)});
      EXPECT_EQ(readFileBytes(path), old);
      EXPECT_EQ(ops.tempsLeft(), std::vector<std::string>{});
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("")),
                              std::filesystem::directory_iterator()),
                1);
      EXPECT_EQ(st().ProjectFileName, saveAsCommand ? dir.file("other.ksp") : path);
      EXPECT_EQ(f->caption(), "\"KALDREN\" system - before");
      EXPECT_EQ(testing::pageControls(*f), controls);
      EXPECT_EQ(viewOf(*f), shown);
      EXPECT_EQ(st().ScheduleHistory, history);
    }
  }
  // Undo and a save that goes through still work on the same state.
  st().ProjectFileName = path;
  f->SaveProjectAction.userExecute();
  EXPECT_EQ(readFileBytes(path), bytes);
  f->UndoAction.userExecute();
  EXPECT_EQ(st().SeriesOnSchedule, 1);
}

// A broken project file is refused before the open work is touched.
TEST_F(Project, ABrokenProjectLeavesTheOpenWork) {
  load({{"U", counting(20)}});
  construct();
  saveAs("/d/good.ksp");
  construct();
  auto lines = header({"1", "6"});
  lines.insert(lines.end(), {"U", "1"});
  struct Case {
    const char* name;
    std::string text;
    const char* says;
  };
  std::vector<Case> cases;
  auto bad = lines;
  bad[4] = "two";
  cases.push_back({"header line not an integer", file(bad), "'two' is not a valid integer value"});
  cases.push_back({"fewer than 33 lines", file({"1", "6", "-1"}),
                   "it has 3 lines, fewer than the 33 lines of a project's header"});
  auto huge = lines;
  huge[0] = "70000";
  cases.push_back({"too many columns", file(huge), "70000 columns"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.messages.clear();
    h.files.files["/d/bad.ksp"] = c.text;
    const ScheduleView shown = viewOf(*f);
    const auto before = testing::pageControls(*f);
    h.dialogs.answers.push_back(Answer{"/d/bad.ksp", 1});
    f->OpenProjectAction.userExecute();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find(c.says), std::string::npos) << errors()[0];
    EXPECT_EQ(viewOf(*f), shown);
    EXPECT_EQ(testing::pageControls(*f), before);
    EXPECT_EQ(st().ProjectFileName, "/d/good.ksp");
    EXPECT_EQ(f->caption(), "\"KALDREN\" system - t.ksdb");
    EXPECT_EQ(f->table().cell(0, 0), "U");
  }
  // A missing file too.
  h.messages.clear();
  h.dialogs.answers.push_back(Answer{"/d/none.ksp", 1});
  f->OpenProjectAction.userExecute();
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(st().ProjectFileName, "/d/good.ksp");
}

// A replayed column that holds no number says so; the rest of the project is rebuilt.
TEST_F(Project, AReplayedColumnWithoutNumbersSaysSo) {
  auto lines = header({"2", "3", "0", "1", "0", "7", "1", "1", "0", "7"}, 10);
  lines.insert(lines.end(), {"Empty", "Full", "1", "2"});
  h.files.files["/d/p.ksp"] = file(lines);
  openProject(h, "/d/p.ksp");
  EXPECT_EQ(errors(), std::vector<std::string>{"There is no number in column!"});
  EXPECT_EQ(st().SeriesOnSchedule, 1);
  EXPECT_EQ(series(0).title(), "Full");
  EXPECT_EQ(st().ProjectFileName, "/d/p.ksp");
}

// A replay that fails part way has emptied the old work: nothing may then be saved
// over the old project by Ctrl+S, and the caption names no file.
TEST_F(Project, AReplayThatFailsLeavesNoFileToSaveOver) {
  load({{"U", counting(20)}});
  construct();
  saveAs("/d/old.ksp");
  construct();
  ASSERT_TRUE(f->SaveProjectAction.enabled());
  const std::string old = saved("/d/old.ksp");
  // The second record asks a degree 7 fit of three numbers, which cannot be made.
  auto lines = header({"1", "4", "0", "1", "0", "7", "0", "2", "0", "7", "0", "1", "0", "7"}, 14);
  lines.insert(lines.end(), {"Short", "1", "2", "3"});
  h.files.files["/d/short.ksp"] = file(lines);
  openProject(h, "/d/short.ksp");
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find("Short"), std::string::npos) << errors()[0];
  EXPECT_EQ(st().SeriesOnSchedule, 1);  // the third record is not replayed
  EXPECT_EQ(st().ProjectFileName, "");
  EXPECT_FALSE(f->SaveProjectAction.enabled());
  EXPECT_EQ(f->caption(), "\"KALDREN\" system");
  // Ctrl+S now asks for a name rather than writing over the old project.
  h.dialogs.answers.push_back(std::nullopt);
  f->SaveProjectAction.userExecute();
  EXPECT_EQ(saved("/d/old.ksp"), old);

  // The same at start-up: the later steps are not run.
  Harness started({"/d/short.ksp"});
  started.files.files = h.files.files;
  TForm1& g = started.createAndShow();
  EXPECT_EQ(started.messages.errors.size(), 1u);
  EXPECT_EQ(g.state().ProjectFileName, "");
  EXPECT_EQ(g.caption(), "\"KALDREN\" system");
  EXPECT_FALSE(g.SaveProjectAction.enabled());
}

// The shipped example opens with its charts drawn, and is exactly what the program
// writes for them (tools/make_example_project.cpp made it with the program's commands).
TEST(ExampleProject, OpensWithItsChartsAndIsWhatTheProgramWrites) {
  const std::string path = KALDREN_SOURCE_DIR "/examples/engine_test.ksp";
  Harness h({path});
  h.files.files[path] = readFileBytes(path);
  TForm1& f = h.createAndShow();
  EXPECT_TRUE(h.messages.errors.empty()) << h.messages.errors.front();
  ASSERT_GE(f.state().SeriesOnSchedule, 2);
  EXPECT_EQ(f.schedule.Chart1.seriesAt(0).title(), "Temperature-L");
  EXPECT_EQ(f.schedule.Chart1.seriesAt(1).title(), "Pressure-S");
  EXPECT_GT(f.schedule.Chart1.seriesAt(1).count(), 1000u);
  EXPECT_EQ(f.caption(), "\"KALDREN\" system - engine_test.ksp");
  EXPECT_EQ(f.fileCommands.composeProjectFile(), h.files.files[path]);
}

}  // namespace
}  // namespace kaldren
