// A file that is refused, however it was opened, leaves the work as it was: the table,
// every chart, the project's name and every enabled state. A file picked under the wrong
// filter is read by the reader its extension names, and the title says so.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/files_fixture.h"
#include "data/text_lines.h"

namespace kaldren {
namespace {

using testing::buildWork;
using testing::counting;
using testing::Harness;
using testing::ksdb;
using testing::threeColumns;
using testing::Work;
using testing::workOf;
using Answer = testing::ScriptedDialogs::Answer;

const std::string K = "\"KALDREN\" system";

std::string book(const std::string& name) {
  return readFileBytes(std::string(KALDREN_SOURCE_DIR) + "/tests/data/fixtures/excel/" + name);
}

// The work a user has when a wrong file comes: a data base opened, curves and portraits
// built and saved as a project, one curve more built since.
class FailedOpen : public ::testing::Test {
 public:
  FailedOpen() {
    h.files.files["/d/n.ksdb"] = ksdb(threeColumns(1));
    h.files.files["/d/m.ksdb"] = ksdb(threeColumns());
    f = &h.createAndShow();
    h.open("/d/n.ksdb", 2);
    h.open("/d/m.ksdb", 2);
    buildWork(*f);
    h.dialogs.answers.push_back(Answer{"/d/work.ksp", 1});
    f->SaveProjectasAction.userExecute();
    f->schedule.ComboBox1.setItemIndex(2);
    f->schedule.consGraph.click();
    h.messages.clear();
  }
  // The slot of `path` among the recent files.
  size_t recentSlot(const std::string& path) {
    const auto& entries = f->fileCommands.recentFiles().entries();
    for (size_t k = 0; k < entries.size(); ++k)
      if (entries[k].path == path) return k;
    ADD_FAILURE() << path << " is not among the recent files";
    return 0;
  }

  Harness h;
  TForm1* f = nullptr;
};

// Seven ways to open, each with a file its reader refuses.
struct RefusedCase {
  const char* name;
  std::function<void(FailedOpen&, Harness&, TForm1&)> open;
};

class RefusedFile : public FailedOpen, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFile, LeavesTheWorkAsItWas) {
  std::vector<std::string> longText{"Long"};
  longText.insert(longText.end(), 65536, "1");
  h.files.files["/d/bad.xlsx"] = book("cut_d20.xlsx");
  h.files.files["/d/bad.ksdb"] = Harness::lines({"x", "1"});
  h.files.files["/d/long.txt"] = Harness::lines(longText);
  h.files.files["/d/bad.ksp"] = Harness::lines({"x"});
  const Work before = workOf(*f);
  const std::vector<std::string> recent = testing::recentMenu(*f);
  GetParam().open(*this, h, *f);
  ASSERT_EQ(h.messages.errors.size(), 1u);
  EXPECT_EQ(workOf(*f), before);
  EXPECT_EQ(testing::recentMenu(*f), recent);
  EXPECT_TRUE(h.messages.questions.empty());
}

INSTANTIATE_TEST_SUITE_P(
    EveryWay, RefusedFile,
    ::testing::Values(RefusedCase{"WorkbookByDialog", [](FailedOpen&, Harness& h,
                                                         TForm1&) { h.open("/d/bad.xlsx", 1); }},
                      RefusedCase{"DataBaseByDialog", [](FailedOpen&, Harness& h,
                                                         TForm1&) { h.open("/d/bad.ksdb", 2); }},
                      RefusedCase{"TextByDialog", [](FailedOpen&, Harness& h,
                                                     TForm1&) { h.open("/d/long.txt", 3); }},
                      RefusedCase{"ProjectByDialog",
                                  [](FailedOpen&, Harness& h, TForm1& f) {
                                    h.dialogs.answers.push_back(Answer{"/d/bad.ksp", 1});
                                    f.OpenProjectAction.userExecute();
                                  }},
                      RefusedCase{"Dropped",
                                  [](FailedOpen&, Harness&, TForm1& f) {
                                    f.dispatch(
                                        [&] { f.fileCommands.openDroppedFiles({"/d/bad.xlsx"}); });
                                  }},
                      RefusedCase{"Recent",
                                  [](FailedOpen& test, Harness& h, TForm1& f) {
                                    h.files.files["/d/n.ksdb"] = h.files.files["/d/bad.ksdb"];
                                    const size_t slot = test.recentSlot("/d/n.ksdb");
                                    f.dispatch([&] { f.fileCommands.openRecentFile(slot); });
                                  }},
                      RefusedCase{"Reload",
                                  [](FailedOpen&, Harness& h, TForm1& f) {
                                    h.files.files["/d/m.ksdb"] = h.files.files["/d/bad.ksdb"];
                                    f.ReloadAction.userExecute();
                                  }}),
    [](const auto& i) { return std::string(i.param.name); });

// A wrong pick of filter: the reader of the file's extension reads it, the title names
// it, and Reload and the recent files read it with that reader from then on.
TEST_F(FailedOpen, AFileRefusedByTheFiltersReaderIsReadByItsExtensionsReader) {
  h.files.files["/d/db.ksdb"] = ksdb({{"P", counting(10, 5)}});
  h.files.files["/d/volts.txt"] = Harness::lines({"Volt", "1.5", "2.5"});
  h.files.files["/d/semi.csv"] = "Time;U\r\n0;1,5\r\n1;2,5\r\n";
  const struct {
    const char* path;
    int filter;
    FileKind reader;
    std::string title;
    std::string firstCell;
  } cases[] = {
      {"/d/db.ksdb", 1, FileKind::Ksdb, "db.ksdb (read as KALDREN system data base)", "P"},
      {"/d/volts.txt", 2, FileKind::Txt, "volts.txt (read as TXT)", "Volt"},
      {"/d/semi.csv", 1, FileKind::Csv, "semi.csv (read as CSV)", "Time"},
      {"/d/db.ksdb", 2, FileKind::Ksdb, "db.ksdb", "P"},
  };
  // Delimited text asks its settings, as under its own filter.
  h.windows.whileShown = [](model::Form& form) {
    ASSERT_EQ(form.name(), "CsvImportForm");
    static_cast<CsvImportForm&>(form).OkButton.click();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + std::string(" under filter ") + std::to_string(c.filter));
    h.messages.choices.clear();
    h.messages.choices.push_back(model::MessageService::Answer::No);
    h.open(c.path, c.filter);
    ASSERT_TRUE(h.messages.errors.empty()) << h.messages.errors.front();
    EXPECT_EQ(f->caption(), K + " - " + c.title);
    EXPECT_EQ(f->table().cell(0, 0), c.firstCell);
    EXPECT_EQ(f->schedule.ComboBox1.items().front(), c.firstCell);
    EXPECT_EQ(f->fileCommands.openedFile()->reader, c.reader);
    EXPECT_EQ(f->fileCommands.recentFiles().entries().front().reader, c.reader);
    f->ReloadAction.userExecute();
    ASSERT_TRUE(h.messages.errors.empty()) << h.messages.errors.front();
    EXPECT_EQ(f->table().cell(0, 0), c.firstCell);
  }
}

// When the extension's reader refuses the file too, the message is the chosen reader's and
// the work stays; an extension of no other data reader gets no second read.
TEST_F(FailedOpen, WhenBothReadersRefuseTheChosenOneSaysWhy) {
  h.files.files["/d/bad.ksdb"] = Harness::lines({"x", "1"});
  h.files.files["/d/bad.dat"] = Harness::lines({"x", "1"});
  const Work before = workOf(*f);
  h.open("/d/bad.ksdb", 1);
  ASSERT_EQ(h.messages.errors.size(), 1u);
  EXPECT_NE(h.messages.errors[0].find("bad.ksdb"), std::string::npos) << h.messages.errors[0];
  EXPECT_NE(h.messages.errors[0], "'x' is not a valid integer value");
  h.open("/d/bad.dat", 2);
  EXPECT_EQ(h.messages.errors.back(), "'x' is not a valid integer value");
  EXPECT_EQ(workOf(*f), before);
}

}  // namespace
}  // namespace kaldren
