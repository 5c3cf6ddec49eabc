// The language files: what each line captions in every window, the order the lines go
// out in (and so where a short file stops), the files we ship, and the switch.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/startup.h"
#include "base/captions.h"
#include "pages/run_captions.h"
#include "settings/language_file.h"
#include "support/scripted_services.h"

namespace kaldren {
namespace {

using testing::Harness;
using testing::kProgramDir;

// Keys into the in-memory files, so they must be spelled exactly as the program builds the path.
// The folder name is appended without a separator, so kProgramDir has to end in one.
const std::string kRusPath = std::string(kProgramDir) + "Languages/Rus.ln";
const std::string kEngPath = std::string(kProgramDir) + "Languages/Eng.ln";
const std::string kBom = "\xEF\xBB\xBF";

// Read as binary so the mark and the CR LF ends arrive as they lie on disk. A file that cannot be
// opened gives an empty string rather than a failure here; the tests notice it through their own
// checks.
std::string shipped(const std::string& name) {
  std::ifstream in(std::string(KALDREN_SOURCE_DIR) + "/dist/Languages/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// "L0", "L1", ... one line per index, so a caption tells which line it came from.
std::string numberedLines(size_t count, const std::string& end = "\r\n", bool lastEnd = true) {
  // The mark comes first even for a count of 0, which gives a file with no line at all. With
  // lastEnd false, 54 lines carry 53 line ends, and the last text runs to the end of the file.
  std::string out = kBom;
  for (size_t i = 0; i < count; ++i) {
    out += 'L';
    out += std::to_string(i);
    if (i + 1 < count || lastEnd) out += end;
  }
  return out;
}

// Every text a user reads in the four windows, by where it stands.
std::map<std::string, std::string> shownTexts(TForm1& f) {
  std::map<std::string, std::string> out;
  // Held in a std::function because the lambda calls itself for the children. A window is the root
  // of its own walk, so its title stands under a key such as "TForm5.TForm5".
  std::function<void(const std::string&, const model::Control&)> walk =
      [&](const std::string& window, const model::Control& c) {
        out[window + "." + c.name()] = c.caption();
        // An empty hint gets no key. Comparing two whole maps therefore shows a hint that appeared
        // or vanished, while a loop over one map sees just the keys that map has.
        if (!c.hint().empty()) out[window + "." + c.name() + ".hint"] = c.hint();
        for (const model::Control* child : c.children()) walk(window, *child);
      };
  walk("TForm1", f);
  walk("TForm4", *f.Form4);
  walk("TForm5", *f.Form5);
  walk("TAboutBox", *f.AboutBox);
  // Actions are no children of a window, so the walk does not reach them and they are listed by
  // hand. An action left out of this list is not compared by the tests that use the map;
  // CopyChartAction has its own test.
  for (model::Action* a :
       {&f.OpenAction, &f.OpenProjectAction, &f.SaveProjectAction, &f.SaveProjectasAction,
        &f.SaveToBitmapAction, &f.PrintAction, &f.ExitAction, &f.UndoAction, &f.RedoAction,
        &f.OptionsAction, &f.mwaction, &f.HelpAction, &f.AboutAction, &f.ClearAction,
        &f.AbortAction, &f.SSAction}) {
    out[a->name()] = a->caption();
    out[a->name() + ".hint"] = a->hint();
  }
  std::function<void(const std::vector<model::MenuItem>&)> menus =
      [&](const std::vector<model::MenuItem>& items) {
        for (const model::MenuItem& m : items) {
          if (m.separator) continue;
          // An entry without a caption of its own shows its action's.
          out["menu." + m.name] = m.caption.empty() && m.action ? m.action->caption() : m.caption;
          menus(m.items);
        }
      };
  menus(f.MainMenu1);
  out["OpenDialog1"] = f.OpenDialog1.title;
  out["SaveDialog1"] = f.SaveDialog1.title;
  out["OpenDialog2"] = f.OpenDialog2.title;
  out["SaveDialog2"] = f.SaveDialog2.title;
  return out;
}

class LanguageTest : public ::testing::Test {
 protected:
  // Both files are in memory before the window is made. A switch reads its file anew, so a test
  // may replace or erase an entry afterwards and the next switch meets the changed content.
  LanguageTest() {
    h.files.files[kEngPath] = shipped("Eng.ln");
    h.files.files[kRusPath] = shipped("Rus.ln");
    f = &h.createAndShow();
  }
  // A switch as the user makes it, once the store has allowed the language choice.
  void allowSwitching(const std::string& current) {
    // This sets the state alone and applies no file, so the captions may belong to another
    // language than the one named here. Tests use that to choose what the program believes is
    // showing.
    f->state().Language = current;
    f->Form4->RadioButton3.setEnabled(true);
    f->Form4->RadioButton4.setEnabled(true);
  }
  void applyThroughDispatcher(const std::string& lan) {
    // Calls the switch directly, without a button's click. Going through dispatch puts a failure
    // into h.messages.errors, where the tests look for it, so check that list before trusting the
    // captions.
    f->dispatch([&] { f->Form4->landvibor(lan); });
  }

  // The window is reached through the harness, so f is of use just as long as h lives.
  Harness h;
  TForm1* f = nullptr;
};

TEST(LanguageFiles, ShippedFilesHoldEveryCaptionLineInUtf8WithAMark) {
  for (const char* name : {"Eng.ln", "Rus.ln"}) {
    const std::string bytes = shipped(name);
    // Stops here for a file that was not found, since shipped then returns an empty string and the
    // checks below would say less about the cause.
    ASSERT_GE(bytes.size(), 3u) << name;
    EXPECT_EQ(bytes.substr(0, 3), kBom) << name;
    testing::MemoryFiles files;
    files.files["x"] = bytes;
    EXPECT_EQ(readLanguageFile(files, "x").size(), kLanguageFileLines) << name;
    // Counts the lines of the decoded text itself, beside the size of the reader's result, so a
    // line too many shows even if the reader drops it.
    EXPECT_EQ(countLines(decodeText(bytes)), kLanguageFileLines)
        << name << ": no line after " << kLanguageFileLines - 1;
  }
}

// Goes through the program's own reader, so mark, encoding and line ends are handled as in a real
// switch. The name "x" is just a key in the memory files.
std::vector<std::string> shippedLines(const std::string& name) {
  testing::MemoryFiles files;
  files.files["x"] = shipped(name);
  return readLanguageFile(files, "x");
}

// The English file is what the program says without one: the caption table's text on
// each caption's line, and nothing on the lines between.
TEST(LanguageFiles, EnglishFileIsTheCaptionTableLineForLine) {
  const auto lines = shippedLines("Eng.ln");
  ASSERT_EQ(lines.size(), kLanguageFileLines);
  size_t row = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view english;
    if (row < std::size(kCaptionRows) && lineOf(kCaptionRows[row].caption) == i)
      english = kCaptionRows[row++].english;
    EXPECT_EQ(lines[i], english) << "line " << i;
  }
  EXPECT_EQ(row, std::size(kCaptionRows)) << "captions past the file's lines";
}

// Every caption has its translation, on its own line: a text on a line no caption has
// is shown nowhere.
TEST(LanguageFiles, RussianFileTranslatesEveryCaptionOnItsLine) {
  const auto lines = shippedLines("Rus.ln");
  ASSERT_EQ(lines.size(), kLanguageFileLines);
  // Marks the lines that have a caption, so the loop below can check both ways: an empty line
  // where a caption needs its translation, and a text on a line that captions nothing.
  std::vector<bool> captioned(lines.size());
  for (const CaptionRow& row : kCaptionRows) captioned[lineOf(row.caption)] = true;
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].empty(), !captioned[i]) << "line " << i << ": \"" << lines[i] << '"';
}

TEST(LanguageFiles, RussianFileHoldsTheTextsTheCommandsCompare) {
  testing::MemoryFiles files;
  files.files["x"] = shipped("Rus.ln");
  const auto lines = readLanguageFile(files, "x");
  ASSERT_EQ(lines.size(), kLanguageFileLines);
  EXPECT_EQ(lines[4], "Построить");
  EXPECT_EQ(lines[7], "Пауза");
  EXPECT_EQ(lines[19], "Выход");
  files.files["x"] = shipped("Eng.ln");
  EXPECT_EQ(readLanguageFile(files, "x")[7], "Stop");
}

TEST_F(LanguageTest, EnglishFileGivesBackEveryDesignText) {
  // Taken before the file is applied, so the comparison is with the texts the windows were built
  // with and not with a list kept in the test.
  const auto design = shownTexts(*f);
  applyThroughDispatcher("Eng");
  ASSERT_TRUE(h.messages.errors.empty()) << h.messages.errors.front();
  const auto after = shownTexts(*f);
  // Copies take a line made for another control: the management window's buttons show
  // the menu's words with its key and the page's capital; the five schedules' rate label
  // and the pseudo-phase page's box take the other pages' colon.
  const std::map<std::string, std::string> copied = {{"TForm5.Button1", "&Open data base"},
                                                     {"TForm5.Button5", "E&xit"},
                                                     {"TForm5.Button6", "Data Base"},
                                                     {"TForm1.Label18", "Animate:"},
                                                     {"TForm1.CheckBox3", "Animate:"}};
  for (const auto& [where, text] : design) {
    // A control in the copied list is held to the text given there, any other to its design text.
    // A control whose design text is meant to differ from the file's line has to be added to that
    // list.
    const auto c = copied.find(where);
    EXPECT_EQ(after.at(where), c == copied.end() ? text : c->second) << where;
  }
  // The message box buttons belong to no window, so shownTexts does not hold them.
  EXPECT_EQ(h.messages.buttons.yes, "Yes");
  EXPECT_EQ(h.messages.buttons.no, "No");
  EXPECT_EQ(h.messages.buttons.cancel, "Cancel");
}

TEST_F(LanguageTest, RussianFileCaptionsEveryWindow) {
  applyThroughDispatcher("Rus");
  ASSERT_TRUE(h.messages.errors.empty()) << h.messages.errors.front();
  struct Case {
    std::string shown, expected;
  };
  TForm4& o = *f->Form4;
  TForm5& m = *f->Form5;
  // Each case copies its caption when the array is built, so the array must come after the switch;
  // built earlier, it would hold the English texts.
  const Case cases[] = {
      {f->schedule.consGraph.caption(), "Построить"},
      {f->schedule.GroupBox3.caption(), "Сведения о графике"},
      {f->TabSheet1.caption(), "База данных"},
      {f->schedule.TabSheet2.caption(), "График"},
      {f->SSAction.caption(), "Пауза"},
      {f->AbortAction.caption(), "Стоп"},
      {f->ClearAction.caption(), "Сброс"},
      {f->UndoAction.caption(), "Отменить"},
      {f->SaveProjectasAction.caption(), "Сохранить проект как"},
      {f->SaveProjectasAction.hint(), "Сохранить проект как"},
      {f->OpenProjectAction.caption(), "Открыть проект"},
      {f->OpenAction.hint(), "Открыть базу данных"},
      {f->ExitAction.hint(), "Выход"},
      {f->HelpAction.hint(), "Справка"},
      {f->menuItem("File1")->caption, "&Файл"},
      {f->menuItem("ools1")->caption, "&Инструменты"},
      {f->menuItem("Open1")->caption, "&Открыть базу данных"},
      {f->menuItem("Exit1")->caption, "Выход"},
      {f->menuItem("Help1")->caption, "&О программе"},
      {f->OpenDialog1.title, "Открыть"},
      {f->SaveDialog1.title, "Сохранить"},
      {f->OpenDialog2.title, "Открыть проект"},
      {f->SaveDialog2.title, "Сохранить проект как"},
      {m.caption(), "Окно управления"},
      {m.Button1.caption(), "&Открыть базу данных"},
      {m.Button2.caption(), "График"},
      {m.Button4.caption(), "Фазовый портрет"},
      {m.Button3.caption(), "Псевдофазовый портрет"},
      {m.Button8.caption(), "5 графиков"},
      {m.Button6.caption(), "База данных"},
      {m.Button5.caption(), "Выход"},
      {f->AboutBox->caption(), "О программе"},
      {o.caption(), "Настройки"},
      {o.GroupBox8.caption(), "Общие"},
      {o.GroupBox3.caption(), "Язык"},
      {o.RadioButton3.caption(), "Английский"},
      {o.RadioButton4.caption(), "Русский"},
      {o.GroupBox4.caption(), "График"},
      {o.GroupBox10.caption(), "Псевдофазовый портрет"},
      {o.GroupBox11.caption(), "Тип линии"},
      {o.RadioButton8.caption(), "Толстая"},
      {o.CheckBox5.caption(), "Легенда"},
      {o.CheckBox9.caption(), "Два графика"},
      {o.CheckBox10.caption(), "Окно управления"},
      {h.messages.buttons.yes, "Да"},
      {h.messages.buttons.no, "Нет"},
      {h.messages.buttons.cancel, "Отмена"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.shown, c.expected);
  // Texts no line reaches keep their design.
  EXPECT_EQ(f->caption(), "\"KALDREN\" system");
  EXPECT_EQ(m.Button7.caption(), "KALDREN system help");
  EXPECT_EQ(o.Button1.caption(), "OK");
  EXPECT_EQ(o.CheckBox1.caption(), "3D");
  EXPECT_EQ(f->HelpAction.caption(), "KALDREN system help");
  EXPECT_EQ(f->menuItem("Converter1")->caption, "KALDREN converter");
  // The language's button is selected.
  EXPECT_TRUE(o.RadioButton4.checked());
  EXPECT_FALSE(o.RadioButton3.checked());
}

TEST_F(LanguageTest, FileLinesCountWhateverTheirEnds) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"54 lines, CR LF, final line end", numberedLines(54)},
      {"54 lines, no final line end", numberedLines(54, "\r\n", false)},
      {"54 lines, LF", numberedLines(54, "\n")},
      {"54 lines, CR", numberedLines(54, "\r")},
      {"55 lines: the last one ignored", numberedLines(55)},
  };
  for (const auto& c : cases) {
    h.messages.clear();
    h.files.files[kRusPath] = c.bytes;
    applyThroughDispatcher("Rus");
    EXPECT_TRUE(h.messages.errors.empty()) << c.what;
    EXPECT_EQ(f->schedule.GroupBox3.caption(), "L0") << c.what;
    EXPECT_EQ(f->Form4->CheckBox10.caption(), "L53") << c.what;
    EXPECT_EQ(f->Form5->caption(), "L53") << c.what;
    EXPECT_EQ(f->Form4->CheckBox9.caption(), "L48") << c.what;
  }
}

TEST_F(LanguageTest, BlanksAndEmptyLinesAreCaptionsAsTheyStand) {
  std::string bytes = kBom + "  Schedule info  \r\n\r\n";
  // Two lines are written above and 52 follow, which makes the 54 the switch asks for; with fewer
  // it would stop with an error before the checks.
  for (int i = 2; i < 54; ++i) bytes += "x\r\n";
  h.files.files[kRusPath] = bytes;
  applyThroughDispatcher("Rus");
  ASSERT_TRUE(h.messages.errors.empty());
  EXPECT_EQ(f->schedule.GroupBox3.caption(), "  Schedule info  ");
  EXPECT_EQ(f->SaveProjectasAction.hint(), "");
  EXPECT_EQ(f->SaveDialog2.title, "");
}

TEST_F(LanguageTest, CyrillicReadsTheSameInEveryEncodingWithAMark) {
  // Writes the mark and then each 16-bit unit in the order asked for. U+041F, the letter П,
  // becomes the bytes 1F 04 in little-endian and 04 1F in big-endian order. The letters used here
  // take one unit each, so no surrogate pairs arise.
  auto utf16 = [](const std::u16string& text, bool little) {
    std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t ch : text) {
      const char lo = static_cast<char>(ch & 0xFF), hi = static_cast<char>(ch >> 8);
      out += little ? std::string{lo, hi} : std::string{hi, lo};
    }
    return out;
  };
  std::u16string text;
  for (int i = 0; i < 54; ++i)
    text += (i == 4 ? u"Построить" : u"Строка") + std::u16string(u"\r\n");
  std::string utf8 = kBom;
  for (int i = 0; i < 54; ++i) utf8 += std::string(i == 4 ? "Построить" : "Строка") + "\r\n";
  std::string cp1251;  // no mark: the code page our users' files were written in
  for (int i = 0; i < 54; ++i)
    cp1251 +=
        std::string(i == 4 ? "\xCF\xEE\xF1\xF2\xF0\xEE\xE8\xF2\xFC" : "\xD1\xF2\xF0\xEE\xEA\xE0") +
        "\r\n";
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {{"UTF-8", utf8},
                        {"UTF-16 LE", utf16(text, true)},
                        {"UTF-16 BE", utf16(text, false)},
                        {"Windows-1251 without a mark", cp1251}};
  for (const auto& c : cases) {
    h.messages.clear();
    // Puts the English back, since the caption left by the case before would otherwise satisfy the
    // check even if this file changed nothing.
    f->schedule.consGraph.setCaption("Construct");
    h.files.files[kRusPath] = c.bytes;
    applyThroughDispatcher("Rus");
    EXPECT_TRUE(h.messages.errors.empty()) << c.what;
    EXPECT_EQ(f->schedule.consGraph.caption(), "Построить") << c.what;
    EXPECT_EQ(f->TabSheet1.caption(), "Строка") << c.what;
  }
}

// A file shorter than a line asked for stops at that line: what the order put before it
// is applied, nothing after it.
TEST_F(LanguageTest, ShortFileStopsAtTheFirstLineItLacks) {
  struct Case {
    size_t lines;
    int failsAt;
  };
  const Case cases[] = {{0, 0},   {1, 1},   {20, 20}, {33, 33}, {34, 45}, {45, 45},
                        {46, 49}, {49, 49}, {50, 50}, {52, 52}, {53, 53}};
  for (const auto& c : cases) {
    // A failed switch leaves the captions it had already set, so each case needs a window of its
    // own; in a shared one the texts of a longer file would remain.
    Harness fresh;
    fresh.files.files[kRusPath] = numberedLines(c.lines);
    TForm1& g = fresh.createAndShow();
    const auto design = shownTexts(g);
    g.dispatch([&] { g.Form4->landvibor("Rus"); });
    ASSERT_EQ(fresh.messages.errors, std::vector<std::string>{"List index out of bounds (" +
                                                              std::to_string(c.failsAt) + ")"})
        << c.lines;
    const auto texts = shownTexts(g);
    auto line = [](size_t i) { return "L" + std::to_string(i); };
    // The main window's own lines before the failing one are in place ...
    if (c.lines > 0) {
      EXPECT_EQ(g.schedule.GroupBox3.caption(), "L0") << c.lines;
    }
    if (c.lines > 22) {
      EXPECT_EQ(g.TabSheet1.caption(), line(22)) << c.lines;
    }
    if (c.lines > 33) {
      EXPECT_EQ(g.RedoAction.caption(), line(33)) << c.lines;
    }
    if (c.lines >= 46) {
      EXPECT_EQ(g.menuItem("ools1")->caption, line(45)) << c.lines;
    }
    // ... and no copy of a later step, nor the about box or the dialog's own lines.
    if (c.lines < 53) {
      EXPECT_EQ(texts.at("SSAction"), design.at("SSAction")) << c.lines;
      EXPECT_EQ(texts.at("TForm5.TForm5"), design.at("TForm5.TForm5")) << c.lines;
      EXPECT_EQ(g.AboutBox->caption(), "About") << c.lines;
      EXPECT_EQ(g.Form4->GroupBox8.caption(), "General") << c.lines;
    } else {
      // 53 lines: every main-window text, its copies and the dialog's own lines up to
      // 48 are in place; the dialog's twins and the management window's title are not.
      EXPECT_EQ(g.SSAction.caption(), line(7));
      EXPECT_EQ(g.Form5->Button5.caption(), line(19));
      EXPECT_EQ(g.AboutBox->caption(), line(21));
      EXPECT_EQ(g.AboutAction.hint(), line(21));
      EXPECT_EQ(g.Form4->CheckBox8.caption(), line(48));
      EXPECT_EQ(g.Form4->CheckBox10.caption(), "Management window");
      EXPECT_EQ(g.Form4->CheckBox9.caption(), "Show 2 schedules");
      EXPECT_EQ(g.Form4->RadioButton9.caption(), "Thin");
      EXPECT_EQ(g.Form5->caption(), "Management window");
    }
  }
}

TEST_F(LanguageTest, MissingFileChangesNothingAndSelectsNoButton) {
  h.files.files.erase(kRusPath);
  const auto design = shownTexts(*f);
  applyThroughDispatcher("Rus");
  EXPECT_EQ(h.messages.errors, std::vector<std::string>{"Cannot open file \"" + kRusPath +
                                                        "\". No such file or directory"});
  // The whole map is compared, so a file that cannot be opened must fail before the first caption
  // is set, unlike a short one, which leaves part of the work done.
  EXPECT_EQ(shownTexts(*f), design);
  EXPECT_TRUE(f->Form4->RadioButton3.checked());
  EXPECT_FALSE(f->Form4->RadioButton4.checked());
}

TEST_F(LanguageTest, SwitchingBothWaysReadsEachFile) {
  allowSwitching("Eng");
  f->Form4->RadioButton4.click();
  ASSERT_TRUE(h.messages.errors.empty()) << h.messages.errors.front();
  EXPECT_EQ(f->state().Language, "Rus");
  EXPECT_EQ(f->schedule.consGraph.caption(), "Построить");
  EXPECT_EQ(f->Form5->Button5.caption(), "Выход");

  f->Form4->RadioButton3.click();
  ASSERT_TRUE(h.messages.errors.empty()) << h.messages.errors.front();
  EXPECT_EQ(f->state().Language, "Eng");
  EXPECT_EQ(f->schedule.consGraph.caption(), "Construct");
  // One of the copies listed in EnglishFileGivesBackEveryDesignText: the text comes from the
  // English file's line, so the way back reads that file.
  EXPECT_EQ(f->Form5->Button5.caption(), "E&xit");
  EXPECT_EQ(f->SSAction.caption(), "Stop");
  EXPECT_EQ(f->Form5->caption(), "Management window");
}

TEST_F(LanguageTest, CopyChartAndThePictureKindsFollowTheLanguage) {
  const std::string english =
      "bitmap file(*.bmp)|*.bmp|PNG picture(*.png)|*.png|SVG picture(*.svg)|*.svg|"
      "PDF document(*.pdf)|*.pdf";
  allowSwitching("Eng");
  f->Form4->RadioButton4.click();
  ASSERT_TRUE(h.messages.errors.empty()) << h.messages.errors.front();
  EXPECT_EQ(f->CopyChartAction.caption(), "Копировать график");
  // The filter is made of pairs, a description and its pattern, parted by bars. The bitmap's
  // description stays English in both languages; the other three follow the file.
  EXPECT_EQ(f->SaveDialog1.filter,
            "bitmap file(*.bmp)|*.bmp|Рисунок PNG(*.png)|*.png|Рисунок SVG(*.svg)|*.svg|"
            "Документ PDF(*.pdf)|*.pdf");
  f->Form4->RadioButton3.click();
  EXPECT_EQ(f->CopyChartAction.caption(), "Copy chart");
  EXPECT_EQ(f->SaveDialog1.filter, english);

  // A file of the first 54 lines only: the English texts.
  std::string older = shipped("Rus.ln");
  // Each step moves just past the next CR LF, so after kLanguageLines steps the offset stands at
  // the start of the first added line. In "ab\r\ncd\r\n" it goes from 0 to 4 and then to 8. The
  // part before it is the older file.
  size_t at = 0;
  for (size_t i = 0; i < kLanguageLines && at != std::string::npos; ++i)
    at = older.find("\r\n", at) + 2;
  h.files.files[kRusPath] = older.substr(0, at);
  f->Form4->RadioButton4.click();
  ASSERT_TRUE(h.messages.errors.empty()) << h.messages.errors.front();
  EXPECT_EQ(f->schedule.consGraph.caption(), "Построить");
  EXPECT_EQ(f->CopyChartAction.caption(), "Copy chart");
  EXPECT_EQ(f->SaveDialog1.filter, english);
}

TEST_F(LanguageTest, SelectingTheLanguageShowingReadsNothing) {
  struct Case {
    const char* language;
    // A pointer to member, since the case names a button of whichever window it is later bound to.
    model::RadioButton TForm4::*button;
  };
  // "Rus" while the English button shows (a start whose file failed), an empty
  // language, and one the program does not know: neither button reads a file.
  const Case cases[] = {{"Rus", &TForm4::RadioButton4}, {"", &TForm4::RadioButton4},
                        {"", &TForm4::RadioButton3},    {"Deu", &TForm4::RadioButton4},
                        {"Deu", &TForm4::RadioButton3}, {"Eng", &TForm4::RadioButton3}};
  h.files.files.clear();  // reading any file would fail
  for (const auto& c : cases) {
    h.messages.clear();
    // The other button shows first, so the click is a change of selection.
    allowSwitching("");
    auto& other =
        c.button == &TForm4::RadioButton4 ? f->Form4->RadioButton3 : f->Form4->RadioButton4;
    other.setChecked(true);
    // Set last, after the other button has been selected, so the click meets exactly the language
    // of the case.
    f->state().Language = c.language;
    ((*f->Form4).*c.button).click();
    EXPECT_TRUE(h.messages.errors.empty()) << c.language;
    EXPECT_EQ(f->state().Language, c.language);
    EXPECT_EQ(f->schedule.consGraph.caption(), "Construct");
  }
}

TEST_F(LanguageTest, FailedSwitchKeepsTheLanguageAndItsButton) {
  allowSwitching("Eng");
  h.files.files.erase(kRusPath);
  f->Form4->RadioButton4.click();
  EXPECT_EQ(h.messages.errors.size(), 1u);
  // The click has already moved the selection when the file fails, so the switch has to put back
  // the button as well as leave the language alone. If they parted, the window would show a
  // language that is not applied.
  EXPECT_EQ(f->state().Language, "Eng");
  EXPECT_TRUE(f->Form4->RadioButton3.checked());
  EXPECT_EQ(f->schedule.consGraph.caption(), "Construct");
}

TEST_F(LanguageTest, RussianPauseCaptionsToggleOnTheirPair) {
  applyThroughDispatcher("Rus");
  ASSERT_EQ(f->SSAction.caption(), "Пауза");
  EXPECT_EQ(toggledPauseCaption(f->SSAction.caption()), "Возобн.");
  EXPECT_EQ(runningPauseCaption("Возобн."), "Пауза");
}

TEST_F(LanguageTest, HelpPageFollowsLineFourOfTheFileApplied) {
  const std::string help = std::string(kProgramDir) + "Help/";
  h.files.files[help + "Eng/KALDREN system help eng.htm"] = "<html></html>";
  h.files.files[help + "Rus/KALDREN system help rus.htm"] = "<html></html>";
  std::string otherLineFour = shipped("Rus.ln");
  const std::string construct = "Построить";
  otherLineFour.replace(otherLineFour.find(construct), construct.size(), "Строить");
  struct Case {
    std::string file;
    std::string page;
  };
  const Case cases[] = {{shipped("Rus.ln"), help + "Rus/KALDREN system help rus.htm"},
                        {otherLineFour, help + "Eng/KALDREN system help eng.htm"}};
  for (const auto& c : cases) {
    // Cleared for each case, so that the list holds the one page opened by this case's command.
    h.shell.documents.clear();
    h.files.files[kRusPath] = c.file;
    allowSwitching("Eng");
    f->Form4->RadioButton4.click();
    ASSERT_EQ(f->state().Language, "Rus");
    f->HelpAction.userExecute();
    EXPECT_EQ(h.shell.documents, std::vector<std::string>{c.page});
    f->Form4->RadioButton3.click();  // back, for the next file
  }
}

TEST_F(LanguageTest, FiveSchedulesPauseInRussianDuringARun) {
  h.files.files["/d/t.txt"] =
      Harness::lines({"U", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"});
  // The data is opened while the captions are English, and the switch comes after, before the run
  // starts.
  h.open("/d/t.txt", 3);
  applyThroughDispatcher("Rus");
  FiveSchedulesPage& five = f->fiveSchedules;
  ASSERT_EQ(five.Button10.caption(), "Пауза");
  five.ComboBox5.userSelect(1);
  five.Button9.click();
  ASSERT_TRUE(h.messages.errors.empty()) << h.messages.errors.front();
  ASSERT_TRUE(five.Timer4.enabled());
  five.Button10.click();
  EXPECT_EQ(five.Button10.caption(), "Возобн.");
  EXPECT_FALSE(five.Timer4.enabled());
  five.Button10.click();
  EXPECT_EQ(five.Button10.caption(), "Пауза");
  // Pauses once more so that the abort finds the resume caption and has to turn it back. Aborting
  // a running schedule would leave the caption as it already was and prove nothing.
  five.Button10.click();
  five.Button11.click();  // Abort while paused
  EXPECT_EQ(five.Button10.caption(), "Пауза");
  EXPECT_FALSE(five.Timer4.enabled());
}

// The first showing applies the stored language "Rus" and nothing else.
TEST(LanguageAtStart, OnlyRussianIsAppliedAtTheFirstShowing) {
  struct Case {
    const char* stored;
    const char* construct;
  };
  // The stored name is compared with its case, so "rus" leaves the English texts just as an empty
  // name does.
  const Case cases[] = {
      {"Rus", "Построить"}, {"Eng", "Construct"}, {"", "Construct"}, {"rus", "Construct"}};
  for (const auto& c : cases) {
    Harness h;
    h.files.files[kRusPath] = shipped("Rus.ln");
    // Reading the English file at start would show in its captions.
    h.files.files[kEngPath] = numberedLines(54);
    // Created without being shown, because the stored language must be in the state before the
    // first showing reads it.
    TForm1& f = h.create();
    f.state().Language = c.stored;
    showMain(f);
    EXPECT_TRUE(h.messages.errors.empty()) << c.stored;
    EXPECT_EQ(f.schedule.consGraph.caption(), c.construct) << c.stored;
    // The list holds the window's title as it was when shown, so a Russian title proves that the
    // file was applied before the management window opened.
    EXPECT_EQ(h.windows.modalShown,
              std::vector<std::string>{c.stored == std::string("Rus") ? "Окно управления"
                                                                      : "Management window"})
        << c.stored;
  }
}

TEST(LanguageAtStart, MissingRussianFileSkipsTheManagementWindow) {
  Harness h;
  TForm1& f = h.create();
  f.state().Language = "Rus";
  showMain(f);
  EXPECT_EQ(h.messages.errors.size(), 1u);
  // The harness has no language files here. The failure ends the first showing before the
  // management window is reached, while the main window keeps its English texts.
  EXPECT_TRUE(h.windows.modalShown.empty());
  EXPECT_EQ(f.schedule.consGraph.caption(), "Construct");
}

TEST(LanguageFiles, AddedCaptionComesFromItsLineOrElseInEnglish) {
  testing::MemoryFiles files;
  std::string older;
  for (size_t i = 0; i < kLanguageLines; ++i) older += "x\r\n";
  files.files["x"] = older;
  EXPECT_EQ(addedCaption(readLanguageFile(files, "x"), Caption::Cursor1), "Cursor 1");
  // As many lines as a full file has, each of them empty. For an added caption an empty line
  // counts as a missing one, so a file that leaves it blank still shows a readable text.
  std::vector<std::string> newer(kLanguageFileLines);
  EXPECT_EQ(addedCaption(newer, Caption::Cursor1), "Cursor 1") << "an empty line";
  // Index 55 is the line of this caption. If the caption table moves it, this number has to move
  // too.
  newer[55] = "Курсор 1";
  EXPECT_EQ(addedCaption(newer, Caption::Cursor1), "Курсор 1");
}

}  // namespace
}  // namespace kaldren
