// The list of recent files: most recent first, once each, eight at most, and its values
// in the settings key read back as written.
#include "settings/recent_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kaldren {
namespace {

using model::SettingsValue;
using model::SettingsValues;

std::vector<std::string> paths(const RecentFiles& r) {
  std::vector<std::string> out;
  for (const RecentFile& f : r.entries()) out.push_back(f.path);
  return out;
}

struct AddCase {
  const char* name;
  std::vector<std::string> added;
  std::vector<std::string> listed;
};

class RecentFilesAdd : public ::testing::TestWithParam<AddCase> {};

TEST_P(RecentFilesAdd, MostRecentFirstOnceEachEightAtMost) {
  RecentFiles r;
  for (const std::string& p : GetParam().added) r.add({p, FileKind::Ksdb});
  EXPECT_EQ(paths(r), GetParam().listed);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, RecentFilesAdd,
    ::testing::Values(AddCase{"Two", {"/a", "/b"}, {"/b", "/a"}},
                      AddCase{"AgainMovesToTheTop", {"/a", "/b", "/c", "/a"}, {"/a", "/c", "/b"}},
                      AddCase{"TheSameTwice", {"/a", "/a"}, {"/a"}},
                      AddCase{"TheNinthPushesTheOldestOut",
                              {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9"},
                              {"/9", "/8", "/7", "/6", "/5", "/4", "/3", "/2"}},
                      AddCase{"AnOldOneAgainWhenFull",
                              {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/1"},
                              {"/1", "/8", "/7", "/6", "/5", "/4", "/3", "/2"}},
                      // Paths are names of their own: the file system decides what is one file.
                      AddCase{
                          "CaseMatters", {"/d/A.ksdb", "/d/a.ksdb"}, {"/d/a.ksdb", "/d/A.ksdb"}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(RecentFiles, AFileWithoutAReaderIsNotListed) {
  RecentFiles r;
  r.add({"/d/x.png", FileKind::None});
  r.add({"", FileKind::Ksdb});
  EXPECT_TRUE(r.entries().empty());
}

TEST(RecentFiles, RemoveTakesOneEntryOff) {
  RecentFiles r;
  for (const char* p : {"/a", "/b", "/c"}) r.add({p, FileKind::Txt});
  EXPECT_TRUE(r.remove("/b"));
  EXPECT_FALSE(r.remove("/b"));
  EXPECT_EQ(paths(r), (std::vector<std::string>{"/c", "/a"}));
}

// Every slot of both names is written, those past the end empty, so a list that got
// shorter leaves nothing of what it was; and what is written reads back the same.
TEST(RecentFiles, ValuesHoldEverySlotAndReadBack) {
  RecentFiles r;
  r.add({"/d/plain.dat", FileKind::Txt});
  r.add({"/d/work.ksp", FileKind::Project});
  r.add({"/d/book.xlsx", FileKind::Excel});
  const SettingsValues v = r.values();
  ASSERT_EQ(v.size(), 2 * RecentFiles::kMax);
  EXPECT_EQ(v[0], (std::pair<std::string, SettingsValue>{"RecentFile1",
                                                         SettingsValue::ofText("/d/book.xlsx")}));
  EXPECT_EQ(v[1], (std::pair<std::string, SettingsValue>{"RecentFileReader1",
                                                         SettingsValue::ofText("Excel")}));
  EXPECT_EQ(v[3].second, SettingsValue::ofText("Project"));
  EXPECT_EQ(v[5].second, SettingsValue::ofText("Txt"));
  EXPECT_EQ(v[6],
            (std::pair<std::string, SettingsValue>{"RecentFile4", SettingsValue::ofText("")}));
  EXPECT_EQ(v.back(), (std::pair<std::string, SettingsValue>{"RecentFileReader8",
                                                             SettingsValue::ofText("")}));
  RecentFiles back;
  back.load(v);
  EXPECT_EQ(back.entries(), r.entries());
}

// What a key may hold, written by hand or by another version: every reader's name, a
// slot left empty, a value of another type, a path twice, a reader the program does not
// know, names in other cases.
TEST(RecentFiles, LoadTakesWhatTheKeyCanGive) {
  const SettingsValues key{
      {"Languages", SettingsValue::ofText("Eng")},
      {"HT", SettingsValue::ofNumber(0)},
      {"RecentFile1", SettingsValue::ofText("/d/a.dat")},
      {"RecentFileReader1", SettingsValue::ofText("Txt")},
      {"RecentFile2", SettingsValue::ofText("")},
      {"RecentFile3", SettingsValue::ofNumber(5)},
      {"RecentFile4", SettingsValue::ofText("/d/a.dat")},
      {"RecentFileReader4", SettingsValue::ofText("Ksdb")},
      {"recentfile5", SettingsValue::ofText("/d/b.ksdb")},
      {"RECENTFILEREADER5", SettingsValue::ofText("Ksdb")},
      // Unknown reader or none: by the extension, as on the command line.
      {"RecentFile6", SettingsValue::ofText("/d/c.ksp")},
      {"RecentFileReader6", SettingsValue::ofText("Parquet")},
      {"RecentFile7", SettingsValue::ofText("/d/d.xls")},
      // Neither: left out.
      {"RecentFile8", SettingsValue::ofText("/d/e.png")},
      {"RecentFile9", SettingsValue::ofText("/d/past-the-eighth.ksdb")},
  };
  RecentFiles r;
  r.load(key);
  EXPECT_EQ(r.entries(), (std::vector<RecentFile>{{"/d/a.dat", FileKind::Txt},
                                                  {"/d/b.ksdb", FileKind::Ksdb},
                                                  {"/d/c.ksp", FileKind::Project},
                                                  {"/d/d.xls", FileKind::Excel}}));
  r.load({});
  EXPECT_TRUE(r.entries().empty());
}

TEST(RecentFiles, ReaderNamesGoBothWays) {
  for (FileKind k :
       {FileKind::Excel, FileKind::Project, FileKind::Ksdb, FileKind::Txt, FileKind::Csv}) {
    SCOPED_TRACE(readerName(k));
    EXPECT_FALSE(readerName(k).empty());
    EXPECT_EQ(readerOfName(readerName(k)), k);
  }
  EXPECT_EQ(readerName(FileKind::None), "");
  EXPECT_EQ(readerOfName(""), std::nullopt);
  EXPECT_EQ(readerOfName("ksdb"), std::nullopt);  // stored as written
}

}  // namespace
}  // namespace kaldren
