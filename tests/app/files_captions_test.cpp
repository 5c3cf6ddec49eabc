// The texts of reloading, recent and dropped files from the language files: the shipped
// English file says what the program says without one, the Russian file translates
// each, with the file's name and the reason put where the line places them; a file of
// the first 54 lines leaves the English texts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/files_fixture.h"

namespace kaldren {
namespace {

using testing::Harness;
using testing::kProgramDir;
using testing::ksdb;
using testing::threeColumns;

const std::string kEngPath = std::string(kProgramDir) + "Languages/Eng.ln";
const std::string kRusPath = std::string(kProgramDir) + "Languages/Rus.ln";

std::string shipped(const std::string& name) {
  std::ifstream in(std::string(KALDREN_SOURCE_DIR) + "/dist/Languages/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The texts a user meets: the command, the title of the data file's dialog, and the
// messages of a failed reload, a gone recent file, a picture dropped and two files
// dropped, and the question of a project without a table.
std::vector<std::string> textsOf(Harness& h) {
  TForm1& f = *h.form;
  h.messages.clear();
  h.files.files["/d/m.ksdb"] = ksdb(threeColumns());
  h.files.files["/d/n.ksdb"] = ksdb(threeColumns(1));
  h.files.files["/d/curves.ksp"] = Harness::lines({"0", "0", "0", "1", "0", "7"}) + [] {
    std::string rest;
    for (int k = 0; k < 27; ++k) rest += "-1\r\n";
    return rest;
  }();
  f.fileCommands.openDroppedFiles({"/d/m.ksdb"});
  h.files.files.erase("/d/m.ksdb");
  f.dispatch([&] { f.fileCommands.ReloadActionExecute(); });
  f.fileCommands.openRecentFile(0);
  f.fileCommands.openDroppedFiles({"/d/picture.png"});
  f.fileCommands.openDroppedFiles({"/d/n.ksdb", "/d/curves.ksp"});
  f.fileCommands.openDroppedFiles({"/d/curves.ksp"});
  std::vector<std::string> out{f.ReloadAction.caption(), f.ReloadAction.hint(),
                               f.OpenDialogData.title};
  // Declining opens the project as it is, whose curve finds no number: the page's text.
  for (const std::string& e : h.messages.errors)
    if (e != "There is no number in column!") out.push_back(e);
  out.insert(out.end(), h.messages.infos.begin(), h.messages.infos.end());
  out.insert(out.end(), h.messages.questions.begin(), h.messages.questions.end());
  return out;
}

const char kGone[] = "Cannot open file \"/d/m.ksdb\". No such file or directory";

TEST(FilesCaptions, TheShippedFilesSayTheProgramsTextsInEitherLanguage) {
  Harness h;
  h.files.files[kEngPath] = shipped("Eng.ln");
  h.files.files[kRusPath] = shipped("Rus.ln");
  TForm1& f = h.createAndShow();
  const std::vector<std::string> english = textsOf(h);
  EXPECT_EQ(english,
            (std::vector<std::string>{
                "Reload data base", "Reload data base", "Data file for the project's curves",
                std::string("\"m.ksdb\" could not be read again, so the table and the charts are "
                            "kept as they were: ") +
                    kGone,
                "\"/d/m.ksdb\" is no longer there and was taken off the recent files.",
                "\"picture.png\" is neither a data base nor a project the program can open.",
                "One file is opened at a time: \"n.ksdb\" was opened, the other files were not.",
                "The project \"curves.ksp\" holds no table. Apply its curves to another data "
                "file?"}));

  f.applyLanguage("Eng");
  EXPECT_EQ(textsOf(h), english);

  f.applyLanguage("Rus");
  EXPECT_EQ(textsOf(h),
            (std::vector<std::string>{
                "Перезагрузить базу данных", "Перезагрузить базу данных",
                "Файл данных для кривых проекта",
                std::string("Файл «m.ksdb» не удалось прочитать заново, поэтому таблица и "
                            "графики оставлены как были: ") +
                    kGone,
                "Файла «/d/m.ksdb» больше нет, он убран из списка последних файлов.",
                "«picture.png» не является ни базой данных, ни проектом, которые программа "
                "может открыть.",
                "Открывается один файл за раз: открыт «n.ksdb», остальные файлы не открыты.",
                "В проекте «curves.ksp» нет таблицы. Применить его кривые к другому файлу "
                "данных?"}));
}

// A file of the first 54 lines only, or one whose lines place the marks in another
// order.
TEST(FilesCaptions, AnOlderFileLeavesTheEnglishAndTheMarksGoWhereALinePutsThem) {
  Harness h;
  std::string old = "\xEF\xBB\xBF";
  for (int k = 0; k < 54; ++k) {
    old += 'L';
    old += std::to_string(k);
    old += "\r\n";
  }
  h.files.files[kEngPath] = old;
  TForm1& f = h.createAndShow();
  const std::vector<std::string> english = textsOf(h);
  f.applyLanguage("Eng");
  EXPECT_EQ(textsOf(h), english);

  std::string reordered = old;
  for (int k = 54; k < 96; ++k) reordered += "\r\n";
  reordered += "%2 <- %1 (%3, 100%)\r\n";
  h.files.files[kEngPath] = reordered;
  f.applyLanguage("Eng");
  h.files.files["/d/m.ksdb"] = ksdb(threeColumns());
  f.fileCommands.openDroppedFiles({"/d/m.ksdb"});
  h.files.files.erase("/d/m.ksdb");
  h.messages.clear();
  f.dispatch([&] { f.fileCommands.ReloadActionExecute(); });
  EXPECT_EQ(h.messages.errors,
            std::vector<std::string>{std::string(kGone) + " <- m.ksdb (%3, 100%)"});
}

}  // namespace
}  // namespace kaldren
