// The recent files of the "File" menu: every way a file is opened puts it first, the
// list is kept in the settings key beside the options without touching them, an entry
// opens its file the way it was opened, and one that is gone is taken off with a
// message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/files_fixture.h"
#include "support/installed_key.h"

namespace kaldren {
namespace {

using model::SettingsValue;
using model::SettingsValues;
using testing::buildWork;
using testing::counting;
using testing::Harness;
using testing::installedKey;
using testing::ksdb;
using testing::recentMenu;
using testing::Shown;
using testing::shownOf;
using testing::threeColumns;
using Answer = testing::ScriptedDialogs::Answer;

class Recent : public ::testing::Test {
 protected:
  explicit Recent(bool withKey = true) {
    if (withKey) h.settings.holds(installedKey());
    for (const char* p : {"/d/a.ksdb", "/d/b.ksdb", "/e/a.ksdb"})
      h.files.files[p] = ksdb(threeColumns());
    h.files.files["/d/plain.dat"] = Harness::lines({"Volt", "1", "2", "3"});
    f = &h.createAndShow();
  }
  void openProject(const std::string& path) {
    h.dialogs.answers.push_back(Answer{path, 1});
    f->OpenProjectAction.userExecute();
  }
  std::string stored(const std::string& name) {
    const SettingsValue* v = h.settings.find(name);
    return v ? v->text : "(absent)";
  }
  const std::vector<std::string>& errors() { return h.messages.errors; }

  Harness h;
  TForm1* f = nullptr;
};

TEST_F(Recent, EveryOpenPutsItsFileFirst) {
  EXPECT_TRUE(recentMenu(*f).empty());
  h.open("/d/a.ksdb", 2);
  h.open("/d/plain.dat", 3);
  f->SaveProjectasAction.setEnabled(true);
  h.dialogs.answers.push_back(Answer{"/d/saved.ksp", 1});
  f->SaveProjectasAction.userExecute();
  openProject("/d/saved.ksp");
  f->fileCommands.openDroppedFiles({"/d/b.ksdb"});
  h.open("/d/a.ksdb", 2);  // again: moves up, not listed twice
  ASSERT_TRUE(errors().empty()) << errors().front();
  EXPECT_EQ(recentMenu(*f), (std::vector<std::string>{
                                "&1 a.ksdb | /d/a.ksdb", "&2 b.ksdb | /d/b.ksdb",
                                "&3 saved.ksp | /d/saved.ksp", "&4 plain.dat | /d/plain.dat"}));
  // The key holds them at once, each with its reader.
  EXPECT_EQ(stored("RecentFile1"), "/d/a.ksdb");
  EXPECT_EQ(stored("RecentFileReader1"), "Ksdb");
  EXPECT_EQ(stored("RecentFile3"), "/d/saved.ksp");
  EXPECT_EQ(stored("RecentFileReader3"), "Project");
  EXPECT_EQ(stored("RecentFileReader4"), "Txt");
  EXPECT_EQ(stored("RecentFile5"), "");
}

TEST_F(Recent, EightAtMostAndTwinNamesShowTheirFolders) {
  for (int k = 1; k <= 9; ++k) {
    const std::string p = "/d/f" + std::to_string(k) + ".ksdb";
    h.files.files[p] = ksdb({{"U", counting(3)}});
    h.open(p, 2);
  }
  h.open("/e/a.ksdb", 2);
  h.open("/d/a.ksdb", 2);
  const std::vector<std::string> menu = recentMenu(*f);
  ASSERT_EQ(menu.size(), 8u);
  EXPECT_EQ(menu[0], "&1 /d/a.ksdb | /d/a.ksdb");
  EXPECT_EQ(menu[1], "&2 /e/a.ksdb | /e/a.ksdb");
  EXPECT_EQ(menu[2], "&3 f9.ksdb | /d/f9.ksdb");
  EXPECT_EQ(menu[7], "&8 f4.ksdb | /d/f4.ksdb");
}

TEST_F(Recent, AKeyMarkerInANameShowsAsItself) {
  h.files.files["/d/R&D.ksdb"] = ksdb({{"U", counting(3)}});
  h.open("/d/R&D.ksdb", 2);
  EXPECT_EQ(recentMenu(*f), (std::vector<std::string>{"&1 R&&D.ksdb | /d/R&D.ksdb"}));
}

// The options' values are neither changed by the list nor change it: the list is
// written when a file opens, the options when the window closes.
TEST_F(Recent, TheOptionsOfTheKeyStayAsTheyAre) {
  const SettingsValues options = h.settings.values;
  h.open("/d/a.ksdb", 2);
  for (const auto& [name, value] : options) {
    SCOPED_TRACE(name);
    ASSERT_NE(h.settings.find(name), nullptr);
    EXPECT_EQ(*h.settings.find(name), value);
  }
  ASSERT_EQ(h.settings.writes.size(), 1u);
  for (const auto& [name, value] : h.settings.writes[0])
    EXPECT_EQ(name.rfind("RecentFile", 0), 0u) << name;
  f->dispatch([this] { f->FormClose(); });
  ASSERT_EQ(h.settings.writes.size(), 2u);
  for (const auto& [name, value] : h.settings.writes[1])
    EXPECT_NE(name.rfind("RecentFile", 0), 0u) << name;
  EXPECT_EQ(stored("RecentFile1"), "/d/a.ksdb");
}

// The next start lists what the last one left, before the file it is given.
TEST_F(Recent, TheNextStartListsThemFirstAndItsOwnFileOnTop) {
  h.open("/d/plain.dat", 3);
  h.open("/d/a.ksdb", 2);
  Harness next({"/d/b.ksdb"});
  next.settings.holds(h.settings.values);
  next.files.files = h.files.files;
  TForm1& g = next.createAndShow();
  EXPECT_TRUE(next.messages.errors.empty());
  EXPECT_EQ(recentMenu(g),
            (std::vector<std::string>{"&1 b.ksdb | /d/b.ksdb", "&2 a.ksdb | /d/a.ksdb",
                                      "&3 plain.dat | /d/plain.dat"}));
}

// An entry opens its file the way it was opened: a ".dat" through the text filter is
// read as text again; its work is as a fresh open of the file gives it.
TEST_F(Recent, AnEntryOpensItsFileTheWayItWasOpened) {
  h.open("/d/plain.dat", 3);
  h.open("/d/a.ksdb", 2);
  buildWork(*f);
  f->RecentFileActions[1]->userExecute();
  ASSERT_TRUE(errors().empty()) << errors().front();
  EXPECT_EQ(f->table().cell(0, 0), "Volt");
  EXPECT_EQ(f->table().cell(0, 3), "3");
  EXPECT_EQ(f->caption(), "\"KALDREN\" system - plain.dat");
  EXPECT_EQ(f->state().SeriesOnSchedule, 0);
  EXPECT_TRUE(f->phase.Chart2.seriesAt(0).xs().empty());
  EXPECT_EQ(recentMenu(*f)[0], "&1 plain.dat | /d/plain.dat");
  EXPECT_EQ(f->fileCommands.openedFile()->reader, FileKind::Txt);
  EXPECT_TRUE(f->ReloadAction.enabled());
}

TEST_F(Recent, AGoneEntryIsTakenOffWithAMessageAndTheWorkStays) {
  h.files.files["/d/m.ksdb"] = ksdb(threeColumns());
  h.open("/d/b.ksdb", 2);
  h.open("/d/m.ksdb", 2);
  buildWork(*f);
  const Shown before = shownOf(*f);
  h.files.files.erase("/d/b.ksdb");
  f->RecentFileActions[1]->userExecute();
  EXPECT_EQ(errors(), (std::vector<std::string>{
                          "\"/d/b.ksdb\" is no longer there and was taken off the recent files."}));
  EXPECT_EQ(recentMenu(*f), (std::vector<std::string>{"&1 m.ksdb | /d/m.ksdb"}));
  EXPECT_EQ(stored("RecentFile1"), "/d/m.ksdb");
  EXPECT_EQ(stored("RecentFile2"), "");
  EXPECT_EQ(shownOf(*f), before);
  EXPECT_EQ(f->fileCommands.openedFile()->path, "/d/m.ksdb");
}

// A file there but no longer readable stays listed: it may be mended.
TEST_F(Recent, ABrokenEntryStaysListedAndTheWorkStays) {
  h.open("/d/b.ksdb", 2);
  h.open("/d/a.ksdb", 2);
  buildWork(*f);
  const Shown before = shownOf(*f);
  h.files.files["/d/b.ksdb"] = Harness::lines({"x", "1"});
  f->RecentFileActions[1]->userExecute();
  EXPECT_EQ(errors(), (std::vector<std::string>{"'x' is not a valid integer value"}));
  EXPECT_EQ(recentMenu(*f).size(), 2u);
  EXPECT_EQ(shownOf(*f), before);
}

TEST_F(Recent, OffDuringARun) {
  h.open("/d/a.ksdb", 2);
  f->schedule.RadioButton3.click();
  f->schedule.CheckBox1.setChecked(true);
  f->schedule.consGraph.click();
  ASSERT_TRUE(f->schedule.Timer1.enabled());
  EXPECT_FALSE(f->RecentFileActions[0]->enabled());
  f->fileCommands.openRecentFile(0);  // even when called past the disabled entry
  EXPECT_TRUE(f->schedule.Timer1.enabled());
  f->AbortAction.userExecute();
  EXPECT_TRUE(f->RecentFileActions[0]->enabled());
}

// A key that cannot take the list: the file is open all the same, and the user is told
// in the store's words.
TEST_F(Recent, AStoreThatCannotTakeTheListSaysSoAndTheFileIsOpen) {
  h.settings.failWrites = true;
  h.open("/d/a.ksdb", 2);
  EXPECT_EQ(errors(), (std::vector<std::string>{"Failed to set data for 'RecentFile1': Cannot "
                                                "write file \"settings\". Read-only file system"}));
  EXPECT_EQ(f->caption(), "\"KALDREN\" system - a.ksdb");
  EXPECT_TRUE(f->schedule.consGraph.enabled());
  EXPECT_EQ(recentMenu(*f).size(), 1u);
}

class RecentWithoutKey : public Recent {
 protected:
  RecentWithoutKey() : Recent(false) {}
};

TEST_F(RecentWithoutKey, TheListLastsTheRunAndNothingIsStored) {
  h.open("/d/a.ksdb", 2);
  h.open("/d/b.ksdb", 2);
  EXPECT_EQ(recentMenu(*f).size(), 2u);
  EXPECT_TRUE(h.settings.writes.empty());
  EXPECT_FALSE(h.settings.exists);
}

// A key the store cannot read lists nothing and is not written over; the options' load
// says once what is wrong, and the list lasts the run.
TEST(RecentFromABrokenKey, ListsNothingAndLeavesTheKey) {
  struct Unreadable : testing::MemorySettings {
    model::SettingsValues readKey() override { throw Error("Cannot read the settings file."); }
  };
  Harness h({"/d/a.ksdb"});
  h.files.files["/d/a.ksdb"] = ksdb(threeColumns());
  Unreadable broken;
  broken.exists = true;
  h.services.settings = &broken;
  TForm1& f = h.createAndShow();
  EXPECT_EQ(recentMenu(f), (std::vector<std::string>{"&1 a.ksdb | /d/a.ksdb"}));
  EXPECT_EQ(h.messages.errors, (std::vector<std::string>{"Cannot read the settings file."}));
  h.open("/d/a.ksdb", 2);
  EXPECT_TRUE(broken.writes.empty());
  EXPECT_EQ(h.messages.errors.size(), 1u);
}

}  // namespace
}  // namespace kaldren
