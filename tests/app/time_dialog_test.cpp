// The table's time and missing-value reading as the user sets them: the "Time…" dialog
// (from the "Service" menu, the Data Base grid's menu and the delimited text dialog), the
// missing-value choice of the delimited text dialog and of "Import workbook…", and the
// Data Base page's line that shows them. Curves already drawn are not redrawn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/missing_choice.h"
#include "base/error.h"
#include "data/time_zone.h"
#include "support/scripted_services.h"

namespace kaldren {
namespace {

using testing::Harness;

// One interval text and the seconds it must read as. Zero can stand for "refused" because no
// accepted interval is zero, so the table needs no separate flag.
struct IntervalCase {
  // Becomes part of the test's name, so it must be unique in the list and hold no blanks or
  // punctuation.
  const char* name;
  const char* text;
  double seconds;  // 0: refused
};

class IntervalText : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(IntervalText, ReadsAsSecondsASample) {
  const IntervalCase& c = GetParam();
  const std::optional<double> s = intervalSeconds(c.text);
  if (c.seconds == 0) {
    EXPECT_FALSE(s) << c.text;
    return;
  }
  ASSERT_TRUE(s) << c.text;
  // The margin is relative, a 1e-12 part of the expected value, because turning a unit or a rate
  // into seconds may round in the last bits.
  EXPECT_NEAR(*s, c.seconds, c.seconds * 1e-12) << c.text;
}

// A rate is turned into its period: "2 kHz" is 2000 samples a second, so 1/2000 = 5e-4 s. A number
// without a unit counts as seconds, and a decimal comma and blanks around the text are accepted.
// "1e400 s" is beyond the range of a double, and "0 Hz" has no finite period, so both are refused
// like zero and negative intervals.
INSTANTIATE_TEST_SUITE_P(
    Texts, IntervalText,
    ::testing::Values(
        IntervalCase{"Millisecond", "1 ms", 1e-3}, IntervalCase{"Rate", "1000 Hz", 1e-3},
        IntervalCase{"KiloHertz", "2 kHz", 5e-4}, IntervalCase{"CommaSeconds", " 0,5 s ", 0.5},
        IntervalCase{"PlainNumber", "2.5e-3", 2.5e-3}, IntervalCase{"Microseconds", "100us", 1e-4},
        IntervalCase{"Minutes", "1 min", 60}, IntervalCase{"Empty", "", 0},
        IntervalCase{"Zero", "0 ms", 0}, IntervalCase{"Negative", "-1 s", 0},
        IntervalCase{"UnknownUnit", "1 parsec", 0}, IntervalCase{"NoNumber", "ms", 0},
        IntervalCase{"Infinite", "1e400 s", 0}, IntervalCase{"ZeroRate", "0 Hz", 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ZoneNames, TheZoneTablesNamesSortedWithUtc) {
  // The process id keeps test processes running at the same time out of each other's directory.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kaldren_zones_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before zoneNames reads it.
  std::ofstream(dir / "zone1970.tab") << "# comment\nDE\t+5230+01322\tEurope/Berlin\n"
                                      << "JP\t+353916+1394441\tAsia/Tokyo\tsome comment\n";
  // This table lacks Tokyo, so the expected list can only come from zone1970.tab. Berlin stands in
  // both and must still be listed once.
  std::ofstream(dir / "zone.tab") << "DE\t+5230+01322\tEurope/Berlin\n";

  // UTC is in neither table: zoneNames adds it and sorts it in with the rest.
  EXPECT_EQ(zoneNames(dir.string()),
            (std::vector<std::string>{"Asia/Tokyo", "Europe/Berlin", "UTC"}));
  // Without a table the list is empty; not even UTC is added.
  EXPECT_TRUE(zoneNames((dir / "none").string()).empty());

  // The checks above are EXPECTs, which do not leave the test, so the directory is removed even
  // when one of them fails.
  std::filesystem::remove_all(dir);
}

class TimeDialog : public ::testing::Test {
 protected:
  Harness h;
  TForm1* f = nullptr;
  // The bases the replaced preview was asked for, oldest first.
  std::vector<TimeBase> previewed;
  void SetUp() override {
    // Three columns of four lines each, a title and three values: "Date", "Time" and "U". Tests
    // choose them by index 0, 1 and 2.
    h.files.files["/d/t.ksdb"] = Harness::lines({"3", "4", "Date", "45746", "45746", "45746",
                                                 "Time", "0.1", "0.2", "0.3", "U", "5", "6", "7"});
    f = &h.createAndShow();
    // Forgets what was shown during start-up, so that a test finding the list empty knows its own
    // steps showed nothing.
    h.windows.modalShown.clear();
    // Fixed names make the indexes of the zone list the same on every machine.
    f->TimeDialog.setZoneNames({"Europe/Berlin", "UTC"});
    // A preview that says what it was asked, and refuses the third column.
    f->timePreview = [this](const DataTable& table, const TimeBase& base) {
      previewed.push_back(base);
      if (base.column == 2) throw Error("Column 3, row 1: \"5\" is not a time");
      // The first time is the chosen column's first value, so a test can tell which column was
      // asked for. A base with a negative column falls back to column 0 instead of indexing
      // outside the table.
      return std::vector<std::string>{std::string(table.cell(std::max(base.column, 0), 1)),
                                      "second"};
    };
  }
  void load() { h.open("/d/t.ksdb", 2); }
  // Runs "Time…" from `action`; `user` acts while the dialog is up.
  void time(std::function<void(TimeForm&)> user) {
    h.windows.whileShown = [user](model::Form& form) {
      ASSERT_EQ(form.name(), "TimeForm");
      user(static_cast<TimeForm&>(form));
    };
    f->TimeAction.userExecute();
    // `user` often refers to locals of the test, so the hook must not outlive this call.
    h.windows.whileShown = nullptr;
  }
  // Forms are told apart by address, and the window reuses one TimeForm. A test that opens it
  // repeatedly must clear modalClosed first, or an earlier closing counts as the present one.
  bool closed(const model::Form& form) const {
    return std::find(h.windows.modalClosed.begin(), h.windows.modalClosed.end(), &form) !=
           h.windows.modalClosed.end();
  }
};

TEST_F(TimeDialog, OpenedFromTheServiceMenuAndTheGridsMenu) {
  const model::MenuItem& service = f->MainMenu1[3];
  ASSERT_EQ(service.name, "Servise1");
  ASSERT_EQ(service.items.size(), 3u);
  EXPECT_EQ(service.items[1].action, &f->TimeAction);
  EXPECT_EQ(service.items[2].action, &f->ImportWorkbookAction);
  ASSERT_EQ(f->GridPopupMenu.size(), 1u);
  EXPECT_EQ(f->GridPopupMenu[0].action, &f->TimeAction);
  EXPECT_EQ(f->TimeAction.caption(), "Time…");
  // Nothing to time without a table.
  f->TimeAction.userExecute();
  EXPECT_TRUE(h.windows.modalShown.empty());
}

// Draws a curve before the timing is changed, so that its x values can be compared afterwards,
// then sets an interval and takes it back.
TEST_F(TimeDialog, AnIntervalTypedIsTheTablesTimeAndShownOnTheDataBasePage) {
  load();
  SchedulePage& s = f->schedule;
  s.RadioButton3.click();
  s.ComboBox1.setItemIndex(2);
  s.consGraph.click();
  const std::vector<double> drawn = s.Series1.xs();
  ASSERT_FALSE(drawn.empty());
  EXPECT_FALSE(f->TimingLabel.visible());
  // The timing line takes its room from the grid: the grid must shrink while the line is visible
  // and get exactly this height back when it goes.
  const int gridHeight = f->StringGrid1.height();
  time([&](TimeForm& d) {
    EXPECT_TRUE(d.DefaultKind.checked());
    EXPECT_FALSE(d.IntervalEdit.enabled());
    // The edit is disabled until its kind is chosen, so the click has to come before the typing.
    d.IntervalKind.click();
    d.IntervalEdit.userSetText("1 ms");
    EXPECT_EQ(d.StatusLabel.caption(), "");
    d.OkButton.click();
  });
  EXPECT_EQ(f->tableTiming().base.kind, TimeKind::Interval);
  EXPECT_DOUBLE_EQ(f->tableTiming().base.interval, 1e-3);
  EXPECT_TRUE(f->TimingLabel.visible());
  EXPECT_EQ(f->TimingLabel.caption(), "Time: 0.001 s a sample. Missing values: end the column.");
  EXPECT_LT(f->StringGrid1.height(), gridHeight);
  // The curve drawn stays until Construct is clicked again.
  EXPECT_EQ(s.Series1.xs(), drawn);

  // Reopened, the dialog shows the interval; Default puts everything back.
  time([&](TimeForm& d) {
    EXPECT_TRUE(d.IntervalKind.checked());
    // The dialog keeps the value, not the typed text: "1 ms" comes back as "0.001 s".
    EXPECT_EQ(d.IntervalEdit.text(), "0.001 s");
    d.DefaultButton.click();
    EXPECT_TRUE(d.DefaultKind.checked());
    d.OkButton.click();
  });
  EXPECT_TRUE(f->tableTiming().isDefault());
  EXPECT_FALSE(f->TimingLabel.visible());
  EXPECT_EQ(f->StringGrid1.height(), gridHeight);
}

// Each choice is refused by the dialog itself: the reason appears as soon as the choice is made,
// OK leaves the form up, and the table's timing stays at its default.
TEST_F(TimeDialog, AChoiceThatIsNoneIsSaidAndKeepsTheDialogOpen) {
  load();
  struct Case {
    std::function<void(TimeForm&)> choose;
    std::string status;
  };
  // The first three are refused for what was typed or picked. The last is refused by the fixture's
  // preview, which throws for column index 2, and so shows that the text of a preview's error
  // reaches the status line.
  const std::vector<Case> cases{
      {[](TimeForm& d) {
         d.IntervalKind.click();
         d.IntervalEdit.userSetText("fast");
       },
       "Type an interval such as \"1 ms\" or a rate such as \"1000 Hz\"."},
      {[](TimeForm& d) {
         d.DateTimeKind.click();
         d.ColumnBox.userSelect(0);
         d.TimeColumnBox.userSelect(0);
       },
       "The date column and the time column are one column."},
      {[](TimeForm& d) {
         d.ColumnKind.click();
         d.ZoneEdit.userSetText("Mars/Olympus");
       },
       "No time zone \"Mars/Olympus\" is known on this machine."},
      {[](TimeForm& d) {
         d.ColumnKind.click();
         d.ColumnBox.userSelect(2);
       },
       "Column 3, row 1: \"5\" is not a time"},
  };
  for (const Case& c : cases) {
    // The same form is used for each case; without this, the Cancel of the case before would make
    // closed() true.
    h.windows.modalClosed.clear();
    time([&](TimeForm& d) {
      c.choose(d);
      EXPECT_EQ(d.StatusLabel.caption(), c.status);
      d.OkButton.click();
      EXPECT_FALSE(closed(d)) << c.status;
      // OK did not end the dialog, so the modal run needs this to return.
      d.CancelButton.click();
    });
    EXPECT_TRUE(f->tableTiming().isDefault()) << c.status;
  }
}

TEST_F(TimeDialog, DateAndTimeColumnsInAZoneWithThePreviewOfTheirFirstTimes) {
  load();
  time([&](TimeForm& d) {
    d.DateTimeKind.click();
    d.ColumnBox.userSelect(0);
    d.TimeColumnBox.userSelect(1);
    d.ZoneBox.userSelect(1);  // the machine's, then the names
    EXPECT_EQ(d.ZoneEdit.text(), "Europe/Berlin");
    // One heading row and the two texts the fixture's preview returns. Cells are addressed by
    // column, then row: (1, 1) is the first time, taken from "Date", and (0, 2) is the number of
    // the second row.
    ASSERT_EQ(d.PreviewGrid.rowCount(), 3);
    EXPECT_EQ(d.PreviewGrid.cells()->cell(0, 0), "Row");
    EXPECT_EQ(d.PreviewGrid.cells()->cell(1, 1), "45746");
    EXPECT_EQ(d.PreviewGrid.cells()->cell(0, 2), "2");
    d.OkButton.click();
  });
  TimeBase want;
  want.kind = TimeKind::DateAndTime;
  want.column = 0;
  want.timeColumn = 1;
  want.zone = "Europe/Berlin";
  EXPECT_EQ(f->tableTiming().base, want);
  // The last preview was asked for exactly the base that OK accepted, so the times shown were
  // those of the final choice.
  EXPECT_EQ(previewed.back(), want);
  EXPECT_EQ(f->TimingLabel.caption(),
            "Time: columns \"Date\" and \"Time\" (Europe/Berlin). Missing values: end the "
            "column.");
}

TEST_F(TimeDialog, CancelKeepsTheTiming) {
  load();
  time([](TimeForm& d) {
    d.IntervalKind.click();
    d.IntervalEdit.userSetText("1000 Hz");
    d.CancelButton.click();
  });
  EXPECT_TRUE(f->tableTiming().isDefault());
}

// The delimited text dialog: its missing-value choice and its "Time…", kept with the
// table it reads.
class CsvTiming : public TimeDialog {
 protected:
  // Both dialogs arrive through one hook: "Time…" opens its form while the text dialog is still
  // up, so the hook is entered again inside itself and picks the user by the form's name.
  void openCsv(std::function<void(CsvImportForm&)> csv, std::function<void(TimeForm&)> timeUser) {
    // The second row has no U, which gives the missing-value choice something to act on.
    h.files.files["/d/g.csv"] = "t;U\r\n0;1\r\n0.001;\r\n0.002;3\r\n";
    h.windows.whileShown = [csv, timeUser](model::Form& form) {
      if (form.name() == "TimeForm")
        timeUser(static_cast<TimeForm&>(form));
      else
        csv(static_cast<CsvImportForm&>(form));
    };
    h.open("/d/g.csv", 4);
    h.windows.whileShown = nullptr;
  }
};

TEST_F(CsvTiming, TheMissingChoiceAndTheTimeGoWithTheTable) {
  openCsv(
      [this](CsvImportForm& d) {
        ASSERT_EQ(d.MissingBox.items().size(), 4u);
        d.MissingBox.userSelect(1);  // leave the row out: needs a time base
        EXPECT_EQ(d.StatusLabel.caption(),
                  "Rows are left out only with a time base, so that no sample moves in time.");
        // The first OK is refused, since rows would be left out with no time base. The button then
        // runs the whole time dialog before it returns, so the next check already sees the cleared
        // status and the second OK goes through.
        d.OkButton.click();
        EXPECT_FALSE(closed(d));
        d.TimeButton.click();
        EXPECT_EQ(d.StatusLabel.caption(), "");
        d.OkButton.click();
      },
      [](TimeForm& d) {
        EXPECT_EQ(d.ColumnBox.items(), (std::vector<std::string>{"t", "U"}));
        d.ColumnKind.click();
        d.ColumnBox.userSelect(0);
        EXPECT_EQ(d.PreviewGrid.cells()->cell(1, 1), "0");  // the preview's own rows
        d.OkButton.click();
      });
  ASSERT_EQ(f->table().colCount(), 2);
  EXPECT_EQ(f->tableTiming().missing, MissingValues::Skip);
  EXPECT_EQ(f->tableTiming().base.kind, TimeKind::Column);
  EXPECT_EQ(f->tableTiming().base.column, 0);
  EXPECT_EQ(f->TimingLabel.caption(), "Time: column \"t\". Missing values: leave the row out.");

  // The next file starts from the default.
  load();
  EXPECT_TRUE(f->tableTiming().isDefault());
  EXPECT_FALSE(f->TimingLabel.visible());
}

TEST_F(TimeDialog, AWorkbookImportAsksForTheMissingValues) {
  h.windows.whileShown = [](model::Form& form) {
    ASSERT_EQ(form.name(), "WorkbookImportForm");
    auto& d = static_cast<WorkbookImportForm&>(form);
    // The choices are taken by index: 1 leaves the row out and is refused here, 3 interpolates,
    // which keeps every row and so needs no time base.
    d.MissingBox.userSelect(1);
    d.OkButton.click();  // leaving rows out needs a time base
    EXPECT_EQ(d.StatusLabel.caption(),
              "Rows are left out only with a time base, so that no sample moves in time.");
    d.MissingBox.userSelect(3);
    d.OkButton.click();
  };
  h.dialogs.answers.push_back(testing::ScriptedDialogs::Answer{"/d/t.ksdb", 2});
  f->ImportWorkbookAction.userExecute();
  h.windows.whileShown = nullptr;
  EXPECT_EQ(f->table().colCount(), 3);
  EXPECT_EQ(f->tableTiming().missing, MissingValues::Interpolate);
  // Only the missing-value choice differs from the default, yet that is enough for the line to be
  // shown, with the default step of 0.5 s.
  EXPECT_TRUE(f->tableTiming().base.isDefault());
  EXPECT_EQ(f->TimingLabel.caption(), "Time: 0.5 s a sample. Missing values: interpolate.");
  // A plain open asks nothing and reads as it always has.
  h.windows.modalShown.clear();
  load();
  EXPECT_TRUE(h.windows.modalShown.empty());
  EXPECT_TRUE(f->tableTiming().isDefault());
}

// The window's own preview: the first rows' times read from the table as its curves
// will be; a 100 ms log across the spring change in Berlin keeps its 0.1 s steps.
TEST(TimePreview, TheFirstRowsTimesAsTheTableIsTimed) {
  Harness h;
  TForm1& f = h.createAndShow();
  // Berlin's clocks jump from 02:00 to 03:00 that night. Subtracting the clock readings of the
  // first two rows would give 3600.1 s; read in the zone, they are 0.1 s apart.
  h.files.files["/d/dst.csv"] =
      "Date;Time;U\r\n30.03.2025;01:59:59,9;1\r\n30.03.2025;03:00:00,0;2\r\n"
      "30.03.2025;03:00:00,1;3\r\n";
  // The time column runs 0, 0.001, 0.0005, so it goes back at row 3.
  h.files.files["/d/back.ksdb"] =
      Harness::lines({"2", "4", "t", "0", "0.001", "0.0005", "U", "1", "2", "3"});
  std::vector<std::vector<std::string>> previews;
  std::vector<std::string> statuses;
  // Serves both files. For the text file it is entered first with the import form, whose button
  // enters it again with the time form; for the other file only the time form comes.
  h.windows.whileShown = [&](model::Form& form) {
    if (form.name() == "CsvImportForm") {
      static_cast<CsvImportForm&>(form).TimeButton.click();
      static_cast<CsvImportForm&>(form).OkButton.click();
      return;
    }
    auto& d = static_cast<TimeForm&>(form);
    // Keeps the preview's times, without the heading row, and the status of the same moment, so
    // the two lists stay in step.
    auto shown = [&] {
      std::vector<std::string> rows;
      for (int r = 1; r < d.PreviewGrid.rowCount(); ++r)
        rows.emplace_back(d.PreviewGrid.cells()->cell(1, r));
      previews.push_back(rows);
      statuses.push_back(d.StatusLabel.caption());
    };
    // The title of the first column tells which file is open.
    if (d.ColumnBox.items().front() == "Date") {
      d.DateTimeKind.click();
      d.ColumnBox.userSelect(0);
      d.TimeColumnBox.userSelect(1);
      d.ZoneEdit.userSetText("Europe/Berlin");
    } else {
      d.IntervalKind.click();
      d.IntervalEdit.userSetText("1 kHz");
      // An extra record for the second file: the interval's preview is previews[1], the time
      // column's is previews[2].
      shown();
      d.ColumnKind.click();
      d.ColumnBox.userSelect(0);
    }
    shown();
    d.OkButton.click();
    if (!d.StatusLabel.caption().empty()) d.CancelButton.click();  // refused: the user gives up
  };
  h.open("/d/dst.csv", 4);
  ASSERT_EQ(previews.size(), 1u);
  EXPECT_EQ(statuses[0], "");
  EXPECT_EQ(previews[0], (std::vector<std::string>{"2025-03-30 01:59:59.900   (0.000 s)",
                                                   "2025-03-30 03:00:00.000   (0.100 s)",
                                                   "2025-03-30 03:00:00.100   (0.200 s)"}));
  EXPECT_EQ(f.tableTiming().base.kind, TimeKind::DateAndTime);
  EXPECT_EQ(f.tableTiming().base.zone, "Europe/Berlin");

  // The zone list starts with the machine's, named.
  EXPECT_EQ(f.TimeDialog.ZoneBox.items().front(), "the machine's (" + machineZoneName() + ")");
  // Far more than the fixture's two names, so the list was read from the machine's zone table.
  EXPECT_GT(f.TimeDialog.ZoneBox.items().size(), 100u);

  h.open("/d/back.ksdb", 2);
  f.TimeAction.userExecute();
  ASSERT_EQ(previews.size(), 3u);
  // 1 kHz is 0.001 s a sample, counted from 0 at the first row; the column "t" plays no part.
  EXPECT_EQ(previews[1], (std::vector<std::string>{"0.000 s", "0.001 s", "0.002 s"}));
  // A time column that goes back is refused with its row, and not accepted.
  EXPECT_TRUE(previews[2].empty());
  EXPECT_NE(statuses[2].find("row 3"), std::string::npos) << statuses[2];
  EXPECT_TRUE(f.tableTiming().isDefault());
}

}  // namespace
}  // namespace kaldren
