// "Open data base": the reader chosen by filter, the pickers, and what a failure leaves.
#include <gtest/gtest.h>

#include "support/scripted_services.h"

namespace kaldren {
namespace {

using testing::Harness;

// Opens tables through the open command with scripted dialog answers, a path and a filter number,
// and reads back what depends on the table: cells, pickers, buttons, window caption and errors.
// Filter 2 leads to a reader that wants two whole numbers first and then, column after column, a
// title and its values; filter 3 takes the file as one column titled by its first line. A good
// open replaces the dependent state together, while a cancelled or failed one has to leave it as
// it was, so those tests load a good table first and compare afterwards.
std::vector<std::string> items(const model::ComboBox& c) { return c.items(); }

// The file holds three columns of a title and three values, so the table is 3 by 4 with the titles
// in row 0. Cells are addressed column first: cell(2, 3) is the last value of I, 10.
class OpenData : public ::testing::Test {
 protected:
  Harness h;
  TForm1* f = nullptr;
  void SetUp() override {
    h.files.files["/d/tui.ksdb"] =
        Harness::lines({"3", "4", "Time", "0", "1", "2", "U", "5", "6", "7", "I", "8", "9", "10"});
    f = &h.createAndShow();
  }
};

TEST_F(OpenData, KsdbFillsTablePickersAndCommands) {
  // From here to the open the test plants leftovers of earlier work: a history, a project name, a
  // drawn point and a label. In a fresh window they would be empty anyway, and the checks that
  // they are cleared would prove nothing.
  f->Form4->GroupBox3.setEnabled(false);
  f->state().ScheduleHistory = {"0", "2", "0", "7"};
  f->state().ProjectFileName = "/d/old.ksp";
  f->phase.Chart2.seriesAt(0).addXY(0.5, 0.5);
  f->phase.Label1.setCaption("y");
  h.open("/d/tui.ksdb", 2);
  // The message after the macro is evaluated only when the check fails, so errors[0] is not
  // touched while the list is empty.
  ASSERT_TRUE(h.messages.errors.empty()) << h.messages.errors[0];
  const DataTable& t = f->table();
  EXPECT_EQ(t.colCount(), 3);
  EXPECT_EQ(t.rowCount(), 4);
  EXPECT_EQ(t.cell(1, 0), "U");
  EXPECT_EQ(t.cell(2, 3), "10");
  EXPECT_EQ(f->StringGrid1.colCount(), 3);
  EXPECT_EQ(f->StringGrid1.rowCount(), 4);

  const std::vector<std::string> titles{"Time", "U", "I"};
  // These five pickers begin with an empty entry, so index 0 selects no column there, while in the
  // other four it is the first column, Time.
  const std::vector<std::string> withEmpty{"", "Time", "U", "I"};
  for (auto* c : {&f->schedule.ComboBox1, &f->phase.ComboBox2, &f->pseudoPhase.ComboBox3,
                  &f->pseudoPhase.ComboBox4}) {
    EXPECT_EQ(items(*c), titles) << c->name();
    EXPECT_EQ(c->itemIndex(), 0);
  }
  for (auto* c :
       {&f->fiveSchedules.ComboBox5, &f->fiveSchedules.ComboBox6, &f->fiveSchedules.ComboBox7,
        &f->fiveSchedules.ComboBox8, &f->fiveSchedules.ComboBox9}) {
    EXPECT_EQ(items(*c), withEmpty) << c->name();
    EXPECT_EQ(c->itemIndex(), 0);
  }
  for (auto* b : {&f->schedule.consGraph, &f->phase.Button5, &f->pseudoPhase.Button6,
                  &f->fiveSchedules.Button9})
    EXPECT_TRUE(b->enabled());
  EXPECT_TRUE(f->state().DataLoaded);
  EXPECT_EQ(f->caption(), "\"KALDREN\" system - tui.ksdb");
  EXPECT_TRUE(f->Form4->GroupBox3.enabled());
  EXPECT_TRUE(f->state().ScheduleHistory.empty());
  EXPECT_EQ(f->state().ProjectFileName, "");
  EXPECT_TRUE(f->SaveProjectasAction.enabled());
  EXPECT_EQ(f->phase.Chart2.seriesAt(0).count(), 0u);
  EXPECT_EQ(f->phase.Label1.caption(), "");
}

TEST_F(OpenData, CancelChangesNothing) {
  h.open("/d/tui.ksdb", 2);
  // An empty optional stands for the cancelled dialog. It is queued by hand, as h.open takes a
  // path.
  h.dialogs.answers.push_back(std::nullopt);
  f->OpenAction.userExecute();
  EXPECT_EQ(f->table().colCount(), 3);
  EXPECT_EQ(f->schedule.ComboBox1.items().size(), 3u);
}

TEST_F(OpenData, FilterChoosesTheReaderWhateverTheExtension) {
  // The same six lines are read twice. Filter 2 takes two leading numbers and finds columns A and
  // B; filter 3 makes the first line, 2, the title and leaves five values under it, hence 6 rows.
  h.files.files["/d/db.txt"] = Harness::lines({"2", "1", "A", "1", "B", "2"});
  h.open("/d/db.txt", 2);
  EXPECT_EQ(f->table().colCount(), 2);
  EXPECT_EQ(items(f->schedule.ComboBox1), (std::vector<std::string>{"A", "B"}));
  h.open("/d/db.txt", 3);
  EXPECT_EQ(f->table().colCount(), 1);
  EXPECT_EQ(f->table().rowCount(), 6);
  EXPECT_EQ(items(f->schedule.ComboBox1), (std::vector<std::string>{"2"}));
}

TEST_F(OpenData, NewTableReplacesEveryTitle) {
  std::vector<std::string> wide{"10", "2"};
  // Adds T0 to T9 with one value apiece, giving 2 + 10 * 2 = 22 lines.
  for (int c = 0; c < 10; ++c)
    wide.insert(wide.end(), {std::string("T").append(std::to_string(c)), "1"});
  h.files.files["/d/wide.ksdb"] = Harness::lines(wide);
  h.files.files["/d/one.txt"] = Harness::lines({"Volt", "1.5", "2.5"});
  h.open("/d/wide.ksdb", 2);
  ASSERT_EQ(f->schedule.ComboBox1.items().size(), 10u);
  h.open("/d/one.txt", 3);
  EXPECT_EQ(f->table().colCount(), 1);
  // Column 1 lies outside the new table of one column; it has to read as empty and not as T1 from
  // the wide one.
  EXPECT_EQ(f->table().cell(1, 0), "");
  EXPECT_EQ(items(f->schedule.ComboBox1), (std::vector<std::string>{"Volt"}));
  EXPECT_EQ(items(f->fiveSchedules.ComboBox9), (std::vector<std::string>{"", "Volt"}));
  EXPECT_FALSE(f->RedoAction.enabled());
}

// A reader error after a table was loaded: the file was read into a table of its own, so
// the table, the pickers, DataLoaded, the Construct buttons and the title stay as they were.
TEST_F(OpenData, ReaderFailureKeepsTheLoadedTable) {
  h.open("/d/tui.ksdb", 2);
  // The first two break at the first and at the second leading number, the third ends after the
  // first one. Its message is left open, and just one error is required.
  const struct {
    const char* path;
    std::string content;
    std::string message;  // empty: any file error
  } cases[] = {
      {"/d/bad1.ksdb", Harness::lines({"x3", "4", "T"}), "'x3' is not a valid integer value"},
      {"/d/bad2.ksdb", Harness::lines({"3", "4.5", "T"}), "'4.5' is not a valid integer value"},
      {"/d/short.ksdb", Harness::lines({"3"}), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    h.files.files[c.path] = c.content;
    h.messages.clear();
    // Reloaded in each pass, which also shows that a failed open does not stand in the way of the
    // next good one.
    h.open("/d/tui.ksdb", 2);
    ASSERT_TRUE(h.messages.errors.empty());
    h.open(c.path, 2);
    ASSERT_EQ(h.messages.errors.size(), 1u);
    if (!c.message.empty()) {
      EXPECT_EQ(h.messages.errors[0], c.message);
    }
    EXPECT_EQ(f->table().colCount(), 3);
    EXPECT_EQ(f->table().cell(2, 3), "10");
    EXPECT_EQ(items(f->schedule.ComboBox1), (std::vector<std::string>{"Time", "U", "I"}));
    EXPECT_EQ(f->fiveSchedules.ComboBox5.items().size(), 4u);
    EXPECT_TRUE(f->state().DataLoaded);
    EXPECT_TRUE(f->schedule.consGraph.enabled());
    EXPECT_EQ(f->caption(), "\"KALDREN\" system - tui.ksdb");
  }
}

// A name that is no readable file (gone, a named pipe whose read would never end) is
// refused with the file error before the loaded table is emptied.
TEST_F(OpenData, NoFileIsRefusedBeforeTheTableIsEmptied) {
  const std::string pipeMessage =
      "Cannot read file \"/d/pipe.ksdb\": it is a named pipe, not a file";
  h.files.notFiles["/d/pipe.ksdb"] = pipeMessage;
  // The pipe is tried with both filters, since the refusal has to come before either reader is
  // started.
  const struct {
    const char* path;
    int filter;
    std::string message;
  } cases[] = {
      {"/d/pipe.ksdb", 2, pipeMessage},
      {"/d/pipe.ksdb", 3, pipeMessage},
      {"/d/absent.ksdb", 2, "Cannot open file \"/d/absent.ksdb\". No such file or directory"},
  };
  h.open("/d/tui.ksdb", 2);
  // A refill puts the choice back to 0, so a choice of 2 that survives shows that the picker was
  // not touched at all.
  f->schedule.ComboBox1.setItemIndex(2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    h.messages.clear();
    h.open(c.path, c.filter);
    ASSERT_EQ(h.messages.errors, std::vector<std::string>{c.message});
    EXPECT_EQ(f->table().colCount(), 3);
    EXPECT_EQ(f->table().cell(2, 3), "10");
    EXPECT_EQ(items(f->schedule.ComboBox1), (std::vector<std::string>{"Time", "U", "I"}));
    EXPECT_EQ(f->schedule.ComboBox1.itemIndex(), 2);
    EXPECT_EQ(f->StringGrid1.colCount(), 3);
    EXPECT_EQ(f->caption(), "\"KALDREN\" system - tui.ksdb");
  }
}

// The table keeps a huge title whole; the pickers, and the messages that name the
// column, show what a screen can.
TEST_F(OpenData, HugeTitleIsShownCut) {
  // 3 * 1048576 = 3145728 letters. The expected short form is the first 1000 of them and an
  // ellipsis, which takes three bytes in UTF-8.
  const std::string title(3u << 20, 'T');
  const std::string shown = std::string(1000, 'T') + "\xE2\x80\xA6";
  h.files.files["/d/huge.txt"] = title + "\r\n1\r\n2\r\n";
  h.open("/d/huge.txt", 3);
  // Cut to 200 characters, because an error naming the column could otherwise flood the test's
  // output.
  ASSERT_TRUE(h.messages.errors.empty()) << h.messages.errors[0].substr(0, 200);
  EXPECT_EQ(f->table().cell(0, 0), title);
  EXPECT_EQ(items(f->schedule.ComboBox1), std::vector<std::string>{shown});
  EXPECT_EQ(items(f->fiveSchedules.ComboBox9), (std::vector<std::string>{"", shown}));

  f->schedule.RadioButton1.click();
  // Degree 7 needs 8 numbers and the file has 2, so constructing the graph is bound to fail with a
  // message that names the column.
  f->schedule.UpDown2.userSetPosition(7);
  f->schedule.consGraph.click();
  ASSERT_EQ(h.messages.errors.size(), 1u);
  EXPECT_EQ(h.messages.errors[0], "Column " + shown +
                                      " has 2 numbers: too few for an LSM of degree 7, which "
                                      "needs at least 8.");
}

// A file written with the other decimal mark opens as the same table: in a comma
// locale a value written with a point stays a value, and the shipped example lists
// its three titles, not its values.
TEST(OpenDataLocale, EitherMarkIsAValueInACommaLocale) {
  Harness h({}, ',');
  // In a comma locale 1.5 could be mistaken for text and so for the title of a second column; one
  // stored column and one picker entry show that it was not. The cells keep the text as written,
  // 2,5 beside 1.5.
  h.files.files["/d/c.ksdb"] = Harness::lines({"1", "3", "U", "2,5", "1.5", "3"});
  h.files.files["/d/furnace.ksdb"] =
      readFileBytes(KALDREN_SOURCE_DIR "/examples/furnace_cp1251.ksdb");
  h.createAndShow();
  h.open("/d/c.ksdb", 2);
  ASSERT_TRUE(h.messages.errors.empty()) << h.messages.errors[0];
  EXPECT_EQ(h.form->table().cell(0, 1), "2,5");
  EXPECT_EQ(h.form->table().cell(0, 2), "1.5");
  EXPECT_EQ(h.form->table().cell(0, 3), "3");
  EXPECT_EQ(h.form->table().storedColumns(), 1);
  EXPECT_EQ(items(h.form->schedule.ComboBox1), (std::vector<std::string>{"U"}));

  h.open("/d/furnace.ksdb", 2);
  ASSERT_TRUE(h.messages.errors.empty()) << h.messages.errors[0];
  EXPECT_EQ(items(h.form->schedule.ComboBox1),
            (std::vector<std::string>{"Время", "Температура", "Мощность"}));
  EXPECT_EQ(h.form->table().storedColumns(), 3);
}

}  // namespace
}  // namespace kaldren
