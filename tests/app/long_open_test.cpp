// Opening delimited text too long for the text table: its dialog over its first lines,
// the reading in the background with its progress and Cancel in the status area, the
// work kept until the table has been read, the grid over the long table, Reload.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/files_fixture.h"
#include "data/project_file.h"

namespace kaldren {
namespace {

using testing::buildWork;
using testing::Harness;
using testing::ksdb;
using testing::threeColumns;
using testing::Work;
using testing::workOf;

constexpr size_t kRows = 70000;
const char kHead[] = "t;U\r\n0;1,5\r\n1;2,25\r\n";

// A reading that waits for the test: it tells half the file read, then holds until it is
// let go (or cancelled), then gives its table or its failure.
struct FakeReading {
  std::atomic<bool> go{false};
  std::atomic<int> reads{0};
  std::string failure;  // thrown as the reader's refusal when set
  CsvSettings settings;
  TableTiming timing;
  std::shared_ptr<std::vector<double>> u = std::make_shared<std::vector<double>>();

  FakeReading() {
    for (size_t k = 0; k < kRows; ++k) u->push_back(0.25 * static_cast<double>(k));
    (*u)[7] = std::nan("");
  }
  LongTable read(const CsvSettings& s, const LongReadControl& control) {
    ++reads;
    settings = s;
    control.progress(50, 100);
    while (!go && !*control.cancel) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (*control.cancel) throw LongReadCancelled{};
    if (!failure.empty()) throw Error(failure);
    LongTable t;
    std::vector<double> rows;
    for (size_t k = 0; k < kRows; ++k) rows.push_back(static_cast<double>(k));
    t.addColumn({"t", std::make_shared<const std::vector<double>>(rows), 0});
    t.addColumn({"U", u, 2});
    t.setSource({"/d/big.csv", sizeof kHead - 1, 0});
    return t;
  }
};

class LongOpen : public ::testing::Test {
 protected:
  LongOpen() {
    f = &h.createAndShow();
    h.files.files["/d/big.csv"] = kHead;
    h.files.files["/d/m.ksdb"] = ksdb(threeColumns());
    f->fileCommands.isLong = [](const std::string& p) { return p == "/d/big.csv"; };
    f->fileCommands.readLong = [this](const std::string&, const CsvSettings& s,
                                      const TableTiming& t, const LongReadControl& c) {
      reading.timing = t;
      return reading.read(s, c);
    };
  }
  // Opens the long file, OK in its dialog.
  void openLong() {
    h.windows.whileShown = [](model::Form& form) {
      ASSERT_EQ(form.name(), "CsvImportForm");
      static_cast<CsvImportForm&>(form).OkButton.click();
    };
    h.open("/d/big.csv", 4);
    h.windows.whileShown = nullptr;
  }
  // The status area's timer ticks until `done` holds (a few seconds at most).
  template <class Done>
  void tickUntil(Done done) {
    for (int k = 0; k < 5000 && !done(); ++k) {
      f->LongReadTimer.fire();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(done());
  }
  void tickToTheEnd() {
    tickUntil([this] { return !f->fileCommands.longReading(); });
  }

  FakeReading reading;
  Harness h;
  TForm1* f = nullptr;
};

TEST_F(LongOpen, ReadsInTheBackgroundThenTakesTheTable) {
  h.open("/d/m.ksdb", 2);
  const Work before = workOf(*f);
  openLong();
  ASSERT_TRUE(h.messages.errors.empty()) << h.messages.errors.front();

  // While it reads: the progress shows, the data commands and Construct are off, the
  // loaded table stays; another open is refused.
  EXPECT_TRUE(f->LongReadStatus.visible());
  EXPECT_EQ(f->LongReadLabel.caption(), "Reading \"big.csv\"…");
  EXPECT_EQ(f->LongReadCancel.caption(), "Cancel");
  tickUntil([this] { return f->LongReadProgress.position() == f->LongReadProgress.max() / 2; });
  EXPECT_EQ(reading.settings.delimiter, ';');  // as the dialog detected them
  EXPECT_EQ(reading.settings.decimalMark, ',');
  EXPECT_FALSE(f->OpenAction.enabled());
  EXPECT_FALSE(f->OpenProjectAction.enabled());
  EXPECT_FALSE(f->ReloadAction.enabled());
  EXPECT_FALSE(f->schedule.consGraph.enabled());
  EXPECT_EQ(workOf(*f).shown, before.shown);
  EXPECT_EQ(f->longTable(), nullptr);
  f->fileCommands.openNamedFile("/d/big.csv", FileKind::Csv);
  ASSERT_EQ(h.messages.errors.size(), 1u);
  EXPECT_EQ(h.messages.errors[0],
            "\"big.csv\" is still being read: wait for it, or cancel it, before opening another "
            "file.");

  reading.go = true;
  tickToTheEnd();
  EXPECT_FALSE(f->LongReadStatus.visible());
  EXPECT_FALSE(f->LongReadTimer.enabled());
  ASSERT_NE(f->longTable(), nullptr);
  EXPECT_EQ(f->longTable()->rows(), kRows);
  // The text table holds the titles; the grid shows every row of the long table.
  EXPECT_EQ(f->table().colCount(), 2);
  EXPECT_EQ(f->table().rowCount(), 1);
  EXPECT_EQ(f->table().cell(1, 0), "U");
  EXPECT_EQ(f->StringGrid1.colCount(), 2);
  EXPECT_EQ(f->StringGrid1.rowCount(), static_cast<int>(kRows) + 1);
  const model::GridCells& cells = *f->StringGrid1.cells();
  EXPECT_EQ(cells.cell(1, 0), "U");
  EXPECT_EQ(cells.cell(1, 2), "0,25");  // its column's decimals, the file's mark
  EXPECT_EQ(cells.cell(1, 8), "");      // missing
  EXPECT_EQ(cells.cell(0, static_cast<int>(kRows)), "69999");
  EXPECT_EQ(cells.cell(1, static_cast<int>(kRows)), "17499,75");
  EXPECT_EQ(cells.cell(2, 1), "");
  EXPECT_EQ(f->schedule.ComboBox1.items(), (std::vector<std::string>{"t", "U"}));
  EXPECT_TRUE(f->state().DataLoaded);
  EXPECT_TRUE(f->OpenAction.enabled());
  EXPECT_TRUE(f->ReloadAction.enabled());
  EXPECT_TRUE(f->schedule.consGraph.enabled());
  EXPECT_EQ(f->caption(), std::string(kMainCaption) + " - big.csv");
}

// Cancel, or a file the reader refuses, leaves the work exactly as it was.
struct EndCase {
  const char* name;
  bool cancel;
  std::string failure;
  std::vector<std::string> errors;
};

class LongOpenEnds : public LongOpen, public ::testing::WithParamInterface<EndCase> {};

TEST_P(LongOpenEnds, LeaveTheWorkAsItWas) {
  const EndCase& c = GetParam();
  h.open("/d/m.ksdb", 2);
  buildWork(*f);
  const Work before = workOf(*f);
  reading.failure = c.failure;
  openLong();
  ASSERT_TRUE(f->fileCommands.longReading());
  if (c.cancel)
    f->LongReadCancel.click();
  else
    reading.go = true;
  tickToTheEnd();
  EXPECT_EQ(h.messages.errors, c.errors);
  EXPECT_EQ(workOf(*f), before);
  EXPECT_EQ(f->longTable(), nullptr);
  EXPECT_FALSE(f->LongReadStatus.visible());
}

INSTANTIATE_TEST_SUITE_P(
    Reading, LongOpenEnds,
    ::testing::Values(EndCase{"Cancelled", true, {}, {}},
                      EndCase{"Refused",
                              false,
                              "\"big.csv\", line 9, column \"U\": \"x\" is not a number",
                              {"\"big.csv\", line 9, column \"U\": \"x\" is not a number"}}),
    [](const auto& i) { return std::string(i.param.name); });

// Reload reads the long file again with the settings it was opened with, no dialog asked.
TEST_F(LongOpen, ReloadReadsItAgainTheSameWay) {
  reading.go = true;
  openLong();
  tickToTheEnd();
  ASSERT_NE(f->longTable(), nullptr);
  h.windows.modalShown.clear();
  (*reading.u)[0] = 9.5;
  f->ReloadAction.userExecute();
  EXPECT_TRUE(f->fileCommands.longReading());
  tickToTheEnd();
  ASSERT_TRUE(h.messages.errors.empty()) << h.messages.errors.front();
  EXPECT_TRUE(h.windows.modalShown.empty());
  EXPECT_EQ(reading.reads, 2);
  EXPECT_EQ(reading.settings.decimalMark, ',');
  EXPECT_EQ(f->StringGrid1.cells()->cell(1, 1), "9,50");
  EXPECT_EQ(f->StringGrid1.rowCount(), static_cast<int>(kRows) + 1);
  EXPECT_TRUE(f->ReloadAction.enabled());
}

// "Time…" over a long table previews the first rows of its file and reads the file again
// with the timing chosen, in the background; a cancelled reading keeps the timing.
TEST_F(LongOpen, ANewTimingReadsTheFileAgain) {
  reading.go = true;
  openLong();
  tickToTheEnd();
  const LongTable* before = f->longTable();
  ASSERT_NE(before, nullptr);
  std::vector<std::string> preview;
  h.windows.whileShown = [&](model::Form& form) {
    ASSERT_EQ(form.name(), "TimeForm");
    auto& d = static_cast<TimeForm&>(form);
    d.ColumnKind.click();
    d.ColumnBox.userSelect(0);
    preview.clear();
    for (int row = 1; row < d.PreviewGrid.rowCount(); ++row)
      preview.emplace_back(d.PreviewGrid.cells()->cell(1, row));
    d.OkButton.click();
  };
  reading.go = false;
  f->TimeAction.userExecute();
  EXPECT_EQ(preview, (std::vector<std::string>{"0.000 s", "1.000 s"}));
  ASSERT_TRUE(f->fileCommands.longReading());
  EXPECT_TRUE(f->LongReadStatus.visible());
  f->LongReadCancel.click();
  tickToTheEnd();
  EXPECT_TRUE(f->tableTiming().isDefault());
  EXPECT_EQ(f->longTable(), before);

  reading.go = true;
  f->TimeAction.userExecute();
  h.windows.whileShown = nullptr;
  tickToTheEnd();
  ASSERT_TRUE(h.messages.errors.empty()) << h.messages.errors.front();
  EXPECT_EQ(reading.reads, 3);
  EXPECT_EQ(reading.settings.decimalMark, ',');
  EXPECT_EQ(reading.timing.base.kind, TimeKind::Column);
  EXPECT_EQ(reading.timing.base.column, 0);
  EXPECT_EQ(f->tableTiming(), reading.timing);
  EXPECT_NE(f->longTable(), nullptr);
  EXPECT_EQ(f->StringGrid1.rowCount(), static_cast<int>(kRows) + 1);
  EXPECT_TRUE(f->TimingLabel.visible());
}

// During an animation the data under it stays: the new timing is refused and told.
TEST_F(LongOpen, ANewTimingWaitsForTheAnimationToEnd) {
  reading.go = true;
  openLong();
  tickToTheEnd();
  SchedulePage& s = f->schedule;
  s.ComboBox1.setItemIndex(1);
  s.RadioButton3.click();
  s.CheckBox1.setChecked(true);
  s.consGraph.click();
  ASSERT_TRUE(f->runs().running());
  h.windows.whileShown = [](model::Form& form) {
    auto& d = static_cast<TimeForm&>(form);
    d.IntervalKind.click();
    d.IntervalEdit.userSetText("1 ms");
    d.OkButton.click();
  };
  f->TimeAction.userExecute();
  h.windows.whileShown = nullptr;
  EXPECT_EQ(
      h.messages.errors,
      std::vector<std::string>{"The time cannot change while a chart is animated: stop it first."});
  EXPECT_FALSE(f->fileCommands.longReading());
  EXPECT_TRUE(f->tableTiming().isDefault());
  EXPECT_EQ(reading.reads, 1);
}

// Pages idle with their animation ticked show the points-a-tick choice once a long table
// has been read, and hide it when a text table replaces it.
TEST_F(LongOpen, IdlePagesShowThePointsATickOfTheTableRead) {
  h.open("/d/m.ksdb", 2);
  f->schedule.CheckBox1.setChecked(true);
  f->phase.CheckBox2.setChecked(true);
  f->pseudoPhase.CheckBox3.setChecked(true);
  const std::vector<model::ComboBox*> choices = {
      &f->schedule.PointsPerTick, &f->phase.PointsPerTick, &f->pseudoPhase.PointsPerTick,
      &f->fiveSchedules.PointsPerTick};
  for (model::ComboBox* c : choices) EXPECT_FALSE(c->visible()) << c->name();
  reading.go = true;
  openLong();
  tickToTheEnd();
  ASSERT_NE(f->longTable(), nullptr);
  for (model::ComboBox* c : choices) EXPECT_TRUE(c->visible()) << c->name();
  EXPECT_EQ(f->schedule.GroupBox2.height(), 149 + SchedulePage::kPointsRow);
  EXPECT_EQ(f->phase.GroupBox1.height(), 142 + PortraitPage::kPointsRow);
  h.open("/d/m.ksdb", 2);
  ASSERT_EQ(f->longTable(), nullptr);
  for (model::ComboBox* c : choices) EXPECT_FALSE(c->visible()) << c->name();
  EXPECT_EQ(f->schedule.GroupBox2.height(), 149);
  EXPECT_EQ(f->phase.GroupBox1.height(), 142);
}

// A project of a long table holds its records and no cell; the file beside it names the
// data file, its size and its time, and opening it reads that file again.
class LongProject : public LongOpen {
 protected:
  LongProject() {
    f->fileCommands.detectLong = [](const std::string&) {
      CsvSettings s;
      s.delimiter = ';';
      s.decimalMark = ',';
      return s;
    };
  }
  void saveAs(const std::string& path) {
    h.dialogs.answers.push_back(testing::ScriptedDialogs::Answer{path, 1});
    f->SaveProjectasAction.userExecute();
  }
  void openProject(const std::string& path) {
    h.dialogs.answers.push_back(testing::ScriptedDialogs::Answer{path, 1});
    f->OpenProjectAction.userExecute();
  }
};

TEST_F(LongProject, IsSavedWithoutCellsAndOpensOnItsDataFileAgain) {
  reading.go = true;
  openLong();
  tickToTheEnd();
  TableTiming ms;
  ms.base.kind = TimeKind::Interval;
  ms.base.interval = 1e-3;
  f->setTableTiming(ms);
  saveAs("/d/long.ksp");
  ASSERT_TRUE(h.messages.errors.empty()) << h.messages.errors.front();
  // As a project without a table is written.
  const DataTable none;
  EXPECT_EQ(h.files.files.at("/d/long.ksp"),
            composeProject(none, projectHeaderLines(none, ProjectRecords{})));
  EXPECT_EQ(h.files.files.at("/d/long.ksp.kaldren"),
            "time=interval\r\ninterval=0.001\r\ndata=/d/big.csv\r\ndata_bytes=" +
                std::to_string(sizeof kHead - 1) +
                "\r\ndata_modified=0\r\ndelimiter=semicolon\r\ndecimal=comma\r\nheader=1\r\n"
                "quote=double\r\n");

  h.files.files["/d/m.ksdb"] = ksdb(threeColumns());
  h.open("/d/m.ksdb", 2);
  openProject("/d/long.ksp");
  ASSERT_TRUE(f->fileCommands.longReading());
  EXPECT_EQ(f->table().colCount(), 3);  // the open work stays while it reads
  tickToTheEnd();
  ASSERT_TRUE(h.messages.errors.empty()) << h.messages.errors.front();
  EXPECT_EQ(reading.reads, 2);
  EXPECT_EQ(reading.settings.decimalMark, ',');
  ASSERT_NE(f->longTable(), nullptr);
  EXPECT_EQ(f->StringGrid1.rowCount(), static_cast<int>(kRows) + 1);
  EXPECT_EQ(f->table().cell(1, 0), "U");
  EXPECT_EQ(f->state().ProjectFileName, "/d/long.ksp");
  EXPECT_EQ(f->tableTiming().base.kind, TimeKind::Interval);
  EXPECT_EQ(f->caption(), std::string(kMainCaption) + " - long.ksp");
  EXPECT_FALSE(f->fileCommands.workUnsaved());
  // Reload reads the data file again.
  f->ReloadAction.userExecute();
  tickToTheEnd();
  EXPECT_EQ(reading.reads, 3);
  ASSERT_NE(f->longTable(), nullptr);
  EXPECT_EQ(f->StringGrid1.rowCount(), static_cast<int>(kRows) + 1);
}

// The data file is read again as it was read before the save; a companion written
// before it kept that has the file looked at again.
TEST_F(LongProject, ReadsItsDataFileAsItWasReadWhenSaved) {
  reading.go = true;
  const DataTable none;
  const std::string data =
      "time=default\r\ndata=/d/big.csv\r\ndata_bytes=" + std::to_string(sizeof kHead - 1) +
      "\r\ndata_modified=0\r\n";
  const std::string read = "delimiter=tab\r\ndecimal=point\r\nheader=0\r\nquote=single\r\n";
  h.files.files["/d/long.ksp"] = composeProject(none, projectHeaderLines(none, ProjectRecords{}));
  h.files.files["/d/long.ksp.kaldren"] = data + read;
  openProject("/d/long.ksp");
  tickToTheEnd();
  ASSERT_TRUE(h.messages.errors.empty()) << h.messages.errors.front();
  CsvSettings kept;
  kept.delimiter = '\t';
  kept.quote = '\'';
  kept.headerRow = false;
  EXPECT_EQ(reading.settings, kept);
  saveAs("/d/again.ksp");
  EXPECT_EQ(h.files.files.at("/d/again.ksp.kaldren"), data + read);
  f->ReloadAction.userExecute();
  tickToTheEnd();
  EXPECT_EQ(reading.settings, kept);

  h.files.files["/d/long.ksp.kaldren"] = data;
  openProject("/d/long.ksp");
  tickToTheEnd();
  EXPECT_EQ(reading.settings.delimiter, ';');
  EXPECT_EQ(reading.settings.decimalMark, ',');
  EXPECT_EQ(reading.reads, 3);
}

// A long data file picked for a project without a table is read in the background and
// the project opens on it, as on a short one.
TEST_F(LongProject, APickedLongDataFileIsReadForAProjectWithoutATable) {
  reading.go = true;
  const DataTable none;
  ProjectRecords records;
  records.schedule = {"1", "0", "0", "1"};
  h.files.files["/d/curves.ksp"] = composeProject(none, projectHeaderLines(none, records));
  h.messages.answers.push_back(true);  // apply the curves to another data file
  h.dialogs.answers.push_back(testing::ScriptedDialogs::Answer{"/d/curves.ksp", 1});
  h.dialogs.answers.push_back(testing::ScriptedDialogs::Answer{"/d/big.csv", 4});
  f->OpenProjectAction.userExecute();
  ASSERT_TRUE(f->fileCommands.longReading());
  tickToTheEnd();
  EXPECT_EQ(reading.reads, 1);
  ASSERT_NE(f->longTable(), nullptr);
  EXPECT_EQ(f->StringGrid1.rowCount(), static_cast<int>(kRows) + 1);
  // The work is the data file's: saving asks for a name, Reload reads the file.
  EXPECT_EQ(f->state().ProjectFileName, "");
  EXPECT_EQ(f->caption(), std::string(kMainCaption) + " - big.csv");
  ASSERT_TRUE(f->fileCommands.openedFile());
  EXPECT_EQ(f->fileCommands.openedFile()->path, "/d/big.csv");
  f->ReloadAction.userExecute();
  tickToTheEnd();
  EXPECT_EQ(reading.reads, 2);
}

// A data file gone or changed since the save is told; the project opens as one without
// a table, which offers another data file for its curves.
struct DataCase {
  const char* name;
  std::string dataLines;
  std::string error;
};

class LongProjectData : public LongProject, public ::testing::WithParamInterface<DataCase> {};

TEST_P(LongProjectData, GoneOrChangedIsTold) {
  const DataCase& c = GetParam();
  const DataTable none;
  h.files.files["/d/long.ksp"] = composeProject(none, projectHeaderLines(none, ProjectRecords{}));
  h.files.files["/d/long.ksp.kaldren"] = "time=default\r\n" + c.dataLines;
  openProject("/d/long.ksp");
  EXPECT_FALSE(f->fileCommands.longReading());
  EXPECT_EQ(reading.reads, 0);
  EXPECT_EQ(h.messages.errors, std::vector<std::string>{c.error});
  EXPECT_EQ(f->state().ProjectFileName, "/d/long.ksp");
  EXPECT_EQ(f->longTable(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LongProjectData,
    ::testing::Values(
        DataCase{"Gone", "data=/d/gone.csv\r\ndata_bytes=5\r\ndata_modified=0\r\n",
                 "The project's data file \"/d/gone.csv\" is not there."},
        DataCase{"Resized", "data=/d/big.csv\r\ndata_bytes=5\r\ndata_modified=0\r\n",
                 "The project's data file \"big.csv\" has changed since the project was saved."},
        DataCase{"Touched",
                 "data=/d/big.csv\r\ndata_bytes=" + std::to_string(sizeof kHead - 1) +
                     "\r\ndata_modified=7\r\n",
                 "The project's data file \"big.csv\" has changed since the project was saved."}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace kaldren
