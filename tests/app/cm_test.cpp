// Column extraction as the main window hands it to the pages: the numbers as a value,
// the message of a column without any, and the language held by the page that extracts.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "numeric/lsm.h"
#include "numeric/spline.h"
#include "support/scripted_services.h"

namespace kaldren {
namespace {

using testing::Harness;

class Extract : public ::testing::Test {
 protected:
  Harness h;
  TForm1* f = nullptr;
  void SetUp() override {
    // U: 1, -3; V: no values; then an empty line starts a column with an empty title.
    h.files.files["/d/x.ksdb"] = Harness::lines({"3", "3", "U", "1", "-3", "V", ""});
    f = &h.createAndShow();
    h.open("/d/x.ksdb", 2);
    ASSERT_TRUE(h.messages.errors.empty());
  }
  bool languageFree() const { return f->Form4->GroupBox3.enabled(); }
};

TEST_F(Extract, NumbersWithAbsoluteMaximum) {
  const std::optional<ColumnSamples> c = f->CM(0);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->Samples, (TArray{1, -3}));
  EXPECT_EQ(c->SampleCount, 2);
  EXPECT_EQ(c->SampleAbsMax, 3);
  EXPECT_EQ(c->title, "U");
  EXPECT_TRUE(h.messages.errors.empty());
  // Reading a column leaves the options dialog alone: the page that draws holds it.
  EXPECT_TRUE(languageFree());
}

TEST_F(Extract, EmptyColumnReportsAndKeepsTheDrawnCurve) {
  f->schedule.RadioButton3.click();  // raw
  f->schedule.ComboBox1.setItemIndex(0);
  f->schedule.consGraph.click();
  ASSERT_TRUE(h.messages.errors.empty()) << h.messages.errors[0];
  const std::string label = f->schedule.Label4.caption();
  for (int col : {1, 2, 99, -1}) {
    SCOPED_TRACE(col);
    h.messages.clear();
    EXPECT_FALSE(f->CM(col));
    EXPECT_EQ(h.messages.errors, (std::vector<std::string>{"There is no number in column!"}));
  }
  // Through the page: the curve it drew, its numbers and their maximum stay.
  h.messages.clear();
  f->schedule.ComboBox1.setItemIndex(1);
  f->schedule.consGraph.click();
  EXPECT_EQ(h.messages.errors, (std::vector<std::string>{"There is no number in column!"}));
  EXPECT_EQ(f->schedule.Series1.count(), 2u);
  EXPECT_EQ(f->schedule.Label4.caption(), label);
  EXPECT_EQ(f->schedule.drawn().column.SampleCount, 2);
  EXPECT_EQ(f->schedule.drawn().column.SampleAbsMax, 3);
}

TEST_F(Extract, TextCellFailsWithConversionMessageAndLeavesTheDrawnCurve) {
  f->schedule.RadioButton3.click();
  f->schedule.ComboBox1.setItemIndex(0);
  f->schedule.consGraph.click();
  // A text database cannot hold a text cell inside a column, a plain text file can.
  // "1,5" converts (the cell's decimal mark is rewritten), "2" too, then "abc" fails.
  h.files.files["/d/w.txt"] = Harness::lines({"W", " 1,5", "2 ", "abc", "4"});
  h.open("/d/w.txt", 3);
  EXPECT_FALSE(f->dispatch([&] { f->CM(0); }));
  const std::string message = "Column \"W\", row 3: 'abc' is not a valid floating point value";
  EXPECT_EQ(h.messages.errors, (std::vector<std::string>{message}));
  h.messages.clear();
  f->schedule.ComboBox1.setItemIndex(0);
  f->schedule.consGraph.click();
  EXPECT_EQ(h.messages.errors, (std::vector<std::string>{message}));
  EXPECT_EQ(f->schedule.drawn().column.Samples, (TArray{1, -3}));
  EXPECT_EQ(f->schedule.drawn().column.SampleCount, 2);
  EXPECT_EQ(f->schedule.drawn().column.SampleAbsMax, 3);
  EXPECT_TRUE(languageFree());
}

// Every page that extracts holds the language from the extraction on (the message of an
// empty column shows while it is held) and gives it back when it is idle again.
TEST_F(Extract, ThePageThatExtractsHoldsTheLanguage) {
  struct Case {
    const char* page;
    model::ComboBox& picker;  // set on the empty column V
    int item;
    model::Button& construct;
  };
  const Case cases[] = {
      {"Schedule", f->schedule.ComboBox1, 1, f->schedule.consGraph},
      {"Phase", f->phase.ComboBox2, 1, f->phase.Button5},
      {"Pseudo-phase", f->pseudoPhase.ComboBox3, 1, f->pseudoPhase.Button6},
      {"5 Schedules", f->fiveSchedules.ComboBox5, 2, f->fiveSchedules.Button9},  // "" first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    h.messages.clear();
    std::vector<bool> freeWhileShown;
    h.messages.whileError = [&](const std::string&) { freeWhileShown.push_back(languageFree()); };
    c.picker.setItemIndex(c.item);
    c.construct.click();
    h.messages.whileError = nullptr;
    EXPECT_EQ(h.messages.errors, (std::vector<std::string>{"There is no number in column!"}));
    EXPECT_EQ(freeWhileShown, std::vector<bool>{false});
    EXPECT_TRUE(languageFree());
  }
}

// The pages' fits: on the samples' times when the column has them (a time base), on the
// index when it has none (the default base).
TEST_F(Extract, FitsTakeTheColumnsTimesWhenItHasThem) {
  ColumnSamples c;
  c.Samples = {1, 4, 2, 8, 5, 7, 3};
  c.SampleCount = 7;
  c.title = "U";
  const LsmFit lsmOnIndex = kaldren::mnk(c.Samples, 7, 2, "U");
  const SplineFit splineOnIndex = kaldren::spline(c.Samples, 7, "U");
  EXPECT_EQ(f->mnk(c, 2).derivs, lsmOnIndex.derivs);
  EXPECT_EQ(f->spline(c).derivs, splineOnIndex.derivs);
  EXPECT_TRUE(f->spline(c).xs.empty());

  c.times = {0, 0.5, 0.75, 2, 2.5, 4, 4.1};
  EXPECT_EQ(f->mnk(c, 2).derivs, kaldren::mnk(c.Samples, c.times, 7, 2, "U").derivs);
  EXPECT_NE(f->mnk(c, 2).derivs, lsmOnIndex.derivs);
  const SplineFit onTimes = f->spline(c);
  EXPECT_EQ(onTimes.derivs, kaldren::spline(c.Samples, c.times, 7, "U").derivs);
  EXPECT_EQ(onTimes.xs.back(), 4.1);

  // A steady 1 ms: the index's curve, its slopes per second.
  c.times = {0, 1e-3, 2e-3, 3e-3, 4e-3, 5e-3, 6e-3};
  EXPECT_EQ(f->mnk(c, 2).values, lsmOnIndex.values);
  EXPECT_DOUBLE_EQ(f->mnk(c, 2).derivs[3], lsmOnIndex.derivs[3] * 1000);
  EXPECT_EQ(f->spline(c).values, splineOnIndex.values);
}

// A table timed by its own column, or by an interval: each sample carries its row's time,
// and its missing cells are read as the table's choice says.
class TimedExtract : public ::testing::Test {
 protected:
  Harness h;
  TForm1* f = nullptr;
  void SetUp() override {
    // t: 1 kHz; U: a gap at row 2; W: four rows; s: a time column of two rows; u: times
    // of uneven steps.
    h.files.files["/d/timed.csv"] =
        "t;U;W;s;u\r\n0;1.5;1;0;0\r\n0.001;;2;1;0.001\r\n0.002;3.25;3;;0.004\r\n"
        "0.003;4;4;;0.005\r\n";
    h.files.files["/d/other.ksdb"] = Harness::lines({"1", "2", "U", "1"});
    f = &h.createAndShow();
    h.windows.whileShown = [](model::Form& form) {
      ASSERT_EQ(form.name(), "CsvImportForm");
      static_cast<CsvImportForm&>(form).OkButton.click();
    };
    h.open("/d/timed.csv", 1);
    ASSERT_TRUE(h.messages.errors.empty()) << h.messages.errors.front();
  }
  static TableTiming timing(TimeKind kind, int column, MissingValues missing) {
    TableTiming t;
    t.base.kind = kind;
    t.base.column = column;
    t.base.interval = 0.01;
    t.missing = missing;
    return t;
  }
};

TEST_F(TimedExtract, SamplesCarryTheirRowsTimes) {
  struct Case {
    const char* name;
    TableTiming timing;
    TArray samples;
    std::vector<double> times;
  } cases[] = {
      {"default", TableTiming{}, {1.5}, {}},
      {"skip without a time base ends the column",
       timing(TimeKind::Default, -1, MissingValues::Skip),
       {1.5},
       {}},
      {"skip on the time column",
       timing(TimeKind::Column, 0, MissingValues::Skip),
       {1.5, 3.25, 4},
       {0, 0.002, 0.003}},
      {"interpolated at 10 ms",
       timing(TimeKind::Interval, -1, MissingValues::Interpolate),
       {1.5, 2.375, 3.25, 4},
       {0, 0.01, 0.02, 0.03}},
      // The gap's value lies on the line between its neighbours by time, a quarter of
      // the way from 1.5 to 3.25.
      {"interpolated by uneven times",
       timing(TimeKind::Column, 4, MissingValues::Interpolate),
       {1.5, 1.9375, 3.25, 4},
       {0, 0.001, 0.004, 0.005}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f->setTableTiming(c.timing);
    const std::optional<ColumnSamples> s = f->CM(1);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Samples, c.samples);
    EXPECT_EQ(s->SampleCount, c.samples.size());
    EXPECT_EQ(s->times, c.times);
    EXPECT_FALSE(s->clock.dates);
    EXPECT_EQ(s->decimals, c.samples.size() == 1 ? 1 : 2);  // "3.25" read or not
  }
}

TEST_F(TimedExtract, ARowBeyondTheTimesIsRefused) {
  f->setTableTiming(timing(TimeKind::Column, 3, MissingValues::End));
  EXPECT_FALSE(f->dispatch([&] { f->CM(2); }));
  EXPECT_EQ(h.messages.errors,
            (std::vector<std::string>{"Column \"W\", row 3: the row has no time; the times end "
                                      "at row 2"}));
}

TEST_F(TimedExtract, ReloadKeepsTheTimingAndAnotherFileStartsFromTheDefault) {
  const TableTiming kept = timing(TimeKind::Column, 0, MissingValues::Previous);
  f->setTableTiming(kept);
  f->ReloadAction.userExecute();
  ASSERT_TRUE(h.messages.errors.empty()) << h.messages.errors.front();
  EXPECT_EQ(f->tableTiming(), kept);
  h.open("/d/other.ksdb", 2);
  ASSERT_TRUE(h.messages.errors.empty()) << h.messages.errors.front();
  EXPECT_EQ(f->tableTiming(), TableTiming{});
}

}  // namespace
}  // namespace kaldren
