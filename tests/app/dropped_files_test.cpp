// Files dropped on the window open as the command line opens them, over the work there
// is; a file that cannot be read leaves that work, and of several files one opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/files_fixture.h"

namespace kaldren {
namespace {

using testing::buildWork;
using testing::counting;
using testing::Harness;
using testing::ksdb;
using testing::PageControls;
using testing::pageControls;
using testing::Shown;
using testing::shownOf;
using testing::threeColumns;

// A project of one raw curve of column 0 and a phase portrait of column 1.
std::string projectFile() {
  std::vector<std::string> ls{"2", "21", "0", "1", "0", "7"};
  ls.insert(ls.end(), 20, "-1");
  ls.insert(ls.end(), {"1", "1", "3", "-1", "-1", "-1", "-1", "U"});
  for (const auto& c : counting(20)) ls.push_back(c);
  ls.push_back("I");
  for (const auto& c : counting(20, 50)) ls.push_back(c);
  return Harness::lines(ls);
}

class Dropped : public ::testing::Test {
 protected:
  Dropped() {
    h.files.files["/d/m.ksdb"] = ksdb(threeColumns());
    h.files.files["/d/n.ksdb"] = ksdb(threeColumns(3));
    h.files.files["/d/p.ksp"] = projectFile();
    f = &h.createAndShow();
  }
  // The work of `path` opened, built, and left to a drop.
  void workOn(const std::string& path) {
    h.open(path, 2);
    buildWork(*f);
    ASSERT_TRUE(errors().empty()) << errors().front();
  }
  const std::vector<std::string>& errors() { return h.messages.errors; }

  Harness h;
  TForm1* f = nullptr;
};

// Over built work, a dropped file leaves the window as a start with that file on the
// command line leaves it: the same table, charts, captions and enable states.
TEST_F(Dropped, OpensAsTheCommandLineWould) {
  for (const char* path : {"/d/n.ksdb", "/d/p.ksp"}) {
    SCOPED_TRACE(path);
    workOn("/d/m.ksdb");
    f->fileCommands.openDroppedFiles({path});
    ASSERT_TRUE(errors().empty()) << errors().front();

    Harness started({path});
    started.files.files = h.files.files;
    TForm1& g = started.createAndShow();
    ASSERT_TRUE(started.messages.errors.empty()) << started.messages.errors.front();
    EXPECT_EQ(shownOf(*f), shownOf(g));
    EXPECT_EQ(pageControls(*f), pageControls(g));
    EXPECT_EQ(f->state().ProjectFileName, g.state().ProjectFileName);
    EXPECT_EQ(f->fileCommands.composeProjectFile(), g.fileCommands.composeProjectFile());
    EXPECT_EQ(f->SaveProjectasAction.enabled(), g.SaveProjectasAction.enabled());
    EXPECT_EQ(f->fileCommands.openedFile()->path, path);
  }
}

// A dropped file that cannot be read: the message of its reader, and the work there
// was is all there.
TEST_F(Dropped, AFileThatCannotBeReadLeavesTheWork) {
  h.files.files["/d/bad.ksdb"] = Harness::lines({"x", "1"});
  h.files.files["/d/bad.ksp"] = Harness::lines({"1", "2"});
  workOn("/d/m.ksdb");
  const Shown before = shownOf(*f);
  const PageControls controls = pageControls(*f);
  const std::string project = f->fileCommands.composeProjectFile();
  for (const char* path : {"/d/bad.ksdb", "/d/bad.ksp", "/d/gone.txt"}) {
    SCOPED_TRACE(path);
    h.messages.clear();
    f->dispatch([&] { f->fileCommands.openDroppedFiles({path}); });
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_EQ(shownOf(*f), before);
    EXPECT_EQ(pageControls(*f), controls);
    EXPECT_EQ(f->fileCommands.composeProjectFile(), project);
    EXPECT_EQ(f->fileCommands.openedFile()->path, "/d/m.ksdb");
  }
}

// Of several files the first the program can open is opened, and the user is told the
// others were not; none that it can open changes nothing.
struct SeveralCase {
  const char* name;
  std::vector<std::string> paths;
  const char* opened;  // nullptr: none
  std::vector<std::string> errors, infos;
};

class DroppedSeveral : public Dropped, public ::testing::WithParamInterface<SeveralCase> {};

TEST_P(DroppedSeveral, OneOpens) {
  const SeveralCase& c = GetParam();
  h.files.files["/d/picture.png"] = "\x89PNG";
  workOn("/d/m.ksdb");
  const Shown before = shownOf(*f);
  f->fileCommands.openDroppedFiles(c.paths);
  EXPECT_EQ(errors(), c.errors);
  EXPECT_EQ(h.messages.infos, c.infos);
  if (c.opened) {
    EXPECT_EQ(f->fileCommands.openedFile()->path, c.opened);
  } else {
    EXPECT_EQ(shownOf(*f), before);
    EXPECT_EQ(f->fileCommands.openedFile()->path, "/d/m.ksdb");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, DroppedSeveral,
    ::testing::Values(
        SeveralCase{"TwoDataBases",
                    {"/d/n.ksdb", "/d/m.ksdb"},
                    "/d/n.ksdb",
                    {},
                    {"One file is opened at a time: \"n.ksdb\" was opened, the other files "
                     "were not."}},
        SeveralCase{"APictureFirst",
                    {"/d/picture.png", "/d/p.ksp"},
                    "/d/p.ksp",
                    {},
                    {"One file is opened at a time: \"p.ksp\" was opened, the other files "
                     "were not."}},
        SeveralCase{"OnlyAPicture",
                    {"/d/picture.png"},
                    nullptr,
                    {"\"picture.png\" is neither a data base nor a project the program can "
                     "open."},
                    {}},
        // Named by a form the command line does not read either.
        SeveralCase{"CapitalXlsx",
                    {"/d/book.XLSX"},
                    nullptr,
                    {"\"book.XLSX\" is neither a data base nor a project the program can "
                     "open."},
                    {}},
        SeveralCase{"Nothing", {}, nullptr, {}, {}}),
    [](const auto& i) { return std::string(i.param.name); });

// What the window takes while a drag is over it: a file it can open, and nothing
// during a run.
TEST_F(Dropped, ADragIsTakenOnlyWhenAFileCouldOpen) {
  EXPECT_TRUE(f->fileCommands.acceptsDrop({"/d/m.ksdb"}));
  EXPECT_TRUE(f->fileCommands.acceptsDrop({"/d/picture.png", "/d/p.ksp"}));
  EXPECT_FALSE(f->fileCommands.acceptsDrop({"/d/picture.png"}));
  EXPECT_FALSE(f->fileCommands.acceptsDrop({}));

  h.open("/d/m.ksdb", 2);
  f->schedule.RadioButton3.click();
  f->schedule.CheckBox1.setChecked(true);
  f->schedule.consGraph.click();
  ASSERT_TRUE(f->schedule.Timer1.enabled());
  EXPECT_FALSE(f->fileCommands.acceptsDrop({"/d/n.ksdb"}));
  EXPECT_FALSE(f->fileCommands.acceptsDrop({"/d/p.ksp"}));
  f->fileCommands.openDroppedFiles({"/d/n.ksdb"});  // a drop that comes all the same
  EXPECT_EQ(f->fileCommands.openedFile()->path, "/d/m.ksdb");
  EXPECT_TRUE(f->schedule.Timer1.enabled());
  f->AbortAction.userExecute();
  EXPECT_TRUE(f->fileCommands.acceptsDrop({"/d/n.ksdb"}));
}

}  // namespace
}  // namespace kaldren
