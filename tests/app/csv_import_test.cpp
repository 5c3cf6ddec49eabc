// Opening delimited text: the dialog's detected settings and live preview, what OK,
// Cancel and a refused file leave, the start with a .csv file, and the dialog's
// captions in both languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "support/scripted_services.h"

namespace kaldren {
namespace {

using testing::Harness;

// These tests drive the delimited-text import through a scripted harness whose files, messages and
// windows are held in memory. In the fixture tests a script acts while the modal dialog is up: it
// reads the detected settings and the preview, changes choices, then presses a button or leaves
// the dialog to be closed. Afterwards the main window's table, grid, pickers and caption show what
// was loaded or kept. The remaining tests start the program with a file argument, where no script
// runs, or switch the interface language and compare the dialog's texts.
const char kSemicolonComma[] = "Time;U;I\r\n0;1,5;-0,25\r\n1;2,5;0,5\r\n2;3,75;1\r\n";

// The cells a grid shows, row by row.
std::vector<std::vector<std::string>> shown(const model::StringGrid& g) {
  // Cells are addressed column first, then row, so the loops swap the order to give one inner
  // vector per row.
  std::vector<std::vector<std::string>> rows;
  for (int r = 0; r < g.rowCount(); ++r) {
    auto& row = rows.emplace_back();
    for (int c = 0; c < g.colCount(); ++c) row.emplace_back(g.cells()->cell(c, r));
  }
  return rows;
}

class CsvImport : public ::testing::Test {
 protected:
  Harness h;
  TForm1* f = nullptr;
  CsvImportForm* d = nullptr;
  void SetUp() override {
    h.files.files["/d/m.csv"] = kSemicolonComma;
    h.files.files["/d/tui.ksdb"] =
        Harness::lines({"3", "4", "Time", "0", "1", "2", "U", "5", "6", "7", "I", "8", "9", "10"});
    f = &h.createAndShow();
    d = &f->CsvDialog;
    h.windows.modalShown.clear();  // the management window at the start
  }
  // Opens `path` with the delimited text filter; `user` acts while the dialog is up.
  void openCsv(const std::string& path, std::function<void(CsvImportForm&)> user) {
    // The script runs inside the open call, while the dialog is modal, so the caller's
    // expectations have been checked by the time openCsv returns. The name check comes before the
    // cast because any other form shown at that moment would be cast to the wrong type; a failed
    // ASSERT leaves only this lambda.
    h.windows.whileShown = [user](model::Form& form) {
      ASSERT_EQ(form.name(), "CsvImportForm");
      user(static_cast<CsvImportForm&>(form));
    };
    h.open(path, 4);
    // The script may hold references to the caller's locals, so it must not stay installed for
    // windows shown later.
    h.windows.whileShown = nullptr;
  }
  // The dialog is one object, a member of the main form, and is shown again for every import. Once
  // it has closed, this stays true until modalClosed is cleared.
  bool closed() const {
    return std::find(h.windows.modalClosed.begin(), h.windows.modalClosed.end(), d) !=
           h.windows.modalClosed.end();
  }
};

TEST_F(CsvImport, DialogShowsTheDetectedSettingsOverAPreview) {
  openCsv("/d/m.csv", [](CsvImportForm& dlg) {
    EXPECT_EQ(dlg.DelimiterBox.itemIndex(), 1);  // semicolon
    EXPECT_EQ(dlg.QuoteBox.itemIndex(), 0);      // "
    EXPECT_EQ(dlg.DecimalBox.itemIndex(), 1);    // comma
    EXPECT_TRUE(dlg.HeaderCheck.checked());
    EXPECT_EQ(
        shown(dlg.Preview),
        (std::vector<std::vector<std::string>>{
            {"Time", "U", "I"}, {"0", "1,5", "-0,25"}, {"1", "2,5", "0,5"}, {"2", "3,75", "1"}}));
    EXPECT_EQ(dlg.StatusLabel.caption(), "");
    dlg.OkButton.click();
  });
  // The streamed errors[0] is evaluated only when the assertion fails, so an empty list is not
  // indexed.
  ASSERT_TRUE(h.messages.errors.empty()) << h.messages.errors[0];
  EXPECT_EQ(h.windows.modalShown, std::vector<std::string>{"Import delimited text"});
  EXPECT_TRUE(closed());

  const DataTable& t = f->table();
  EXPECT_EQ(t.colCount(), 3);
  // One title row and three records; the line break that ends the file adds no row.
  EXPECT_EQ(t.rowCount(), 4);
  // The table keeps the text as written, comma included; conversion to a number shows only in the
  // samples below.
  EXPECT_EQ(t.cell(1, 1), "1,5");
  EXPECT_EQ(f->StringGrid1.colCount(), 3);
  EXPECT_EQ(f->StringGrid1.rowCount(), 4);
  EXPECT_EQ(f->schedule.ComboBox1.items(), (std::vector<std::string>{"Time", "U", "I"}));
  // This picker has an empty first entry, so column n is at index n + 1, unlike in the list above.
  EXPECT_EQ(f->fiveSchedules.ComboBox5.items(), (std::vector<std::string>{"", "Time", "U", "I"}));
  EXPECT_TRUE(f->schedule.consGraph.enabled());
  EXPECT_TRUE(f->state().DataLoaded);
  EXPECT_EQ(f->caption(), "\"KALDREN\" system - m.csv");
  EXPECT_TRUE(f->SaveProjectasAction.enabled());

  // The decimal commas read as the numbers written.
  f->schedule.ComboBox1.userSelect(1);
  const std::optional<ColumnSamples> c = f->CM(1);
  ASSERT_TRUE(c);
  // The title row is not a sample: 4 rows give 3 values.
  ASSERT_EQ(c->SampleCount, 3);
  EXPECT_DOUBLE_EQ(c->Samples[0], 1.5);
  EXPECT_DOUBLE_EQ(c->Samples[2], 3.75);
}

// A single column with decimal commas: the preview shows one column of them, with no
// fault, and OK loads it.
TEST_F(CsvImport, OneColumnOfDecimalCommasIsNoRaggedRow) {
  h.files.files["/d/u.csv"] = "U\r\n1,5\r\n2,5\r\n";
  openCsv("/d/u.csv", [](CsvImportForm& dlg) {
    EXPECT_EQ(dlg.DelimiterBox.itemIndex(), 1);  // semicolon
    EXPECT_EQ(dlg.DecimalBox.itemIndex(), 1);    // comma
    EXPECT_EQ(shown(dlg.Preview), (std::vector<std::vector<std::string>>{{"U"}, {"1,5"}, {"2,5"}}));
    EXPECT_EQ(dlg.StatusLabel.caption(), "");
    dlg.OkButton.click();
  });
  ASSERT_TRUE(h.messages.errors.empty()) << h.messages.errors[0];
  EXPECT_EQ(f->table().colCount(), 1);
  EXPECT_EQ(f->table().rowCount(), 3);
  EXPECT_EQ(f->schedule.ComboBox1.items(), std::vector<std::string>{"U"});
  f->schedule.ComboBox1.userSelect(0);
  const std::optional<ColumnSamples> c = f->CM(0);
  ASSERT_TRUE(c);
  ASSERT_EQ(c->SampleCount, 2);
  EXPECT_DOUBLE_EQ(c->Samples[0], 1.5);
  EXPECT_DOUBLE_EQ(c->Samples[1], 2.5);
}

TEST_F(CsvImport, EveryChoiceChangesThePreviewAndTheTable) {
  // The semicolon inside the quotes tells the settings apart. It is plain text while ' is the
  // quote, and a split point once quoting is off and the semicolon delimits.
  h.files.files["/d/q.csv"] = "a,'b;c'\n1,2\n";
  openCsv("/d/q.csv", [](CsvImportForm& dlg) {
    using Rows = std::vector<std::vector<std::string>>;
    EXPECT_EQ(dlg.QuoteBox.itemIndex(), 1);  // '
    EXPECT_EQ(shown(dlg.Preview), (Rows{{"a", "b;c"}, {"1", "2"}}));
    dlg.QuoteBox.userSelect(2);  // none
    EXPECT_EQ(shown(dlg.Preview), (Rows{{"a", "'b;c'"}, {"1", "2"}}));
    // The records before a fault are shown, the fault below them.
    dlg.DelimiterBox.userSelect(1);
    EXPECT_EQ(shown(dlg.Preview), (Rows{{"a,'b", "c'"}}));
    EXPECT_NE(dlg.StatusLabel.caption().find("line 2 has 1 field"), std::string::npos)
        << dlg.StatusLabel.caption();
    EXPECT_EQ(dlg.StatusLabel.fontColor(), model::colors::Red);
    dlg.DelimiterBox.userSelect(0);
    dlg.QuoteBox.userSelect(1);
    EXPECT_EQ(shown(dlg.Preview), (Rows{{"a", "b;c"}, {"1", "2"}}));
    EXPECT_EQ(dlg.StatusLabel.caption(), "");
    dlg.HeaderCheck.click();
    // With the header choice off, titles are generated and the file's first line moves down to
    // become data, so two lines give three rows.
    EXPECT_EQ(shown(dlg.Preview), (Rows{{"Column 1", "Column 2"}, {"a", "b;c"}, {"1", "2"}}));
    dlg.DecimalBox.userSelect(1);
    EXPECT_EQ(dlg.settings().decimalMark, ',');
    // A comma both ways cannot work for numbers that are not quoted: said, not hidden.
    EXPECT_EQ(dlg.StatusLabel.caption(),
              "The decimal mark is also the delimiter: numbers not in quotes are split");
    // The warning about the decimal mark does not block OK, unlike a fault in the file's
    // structure.
    dlg.OkButton.click();
  });
  ASSERT_TRUE(h.messages.errors.empty()) << h.messages.errors[0];
  EXPECT_EQ(f->table().rowCount(), 3);
  EXPECT_EQ(f->table().cell(0, 0), "Column 1");
  // The text was in row 0 while the header choice was on; finding it in row 1 shows that the table
  // was built with the choices made in the dialog, not the detected ones.
  EXPECT_EQ(f->table().cell(1, 1), "b;c");
}

// Cancel, the close box and a refused file all leave the loaded table, its pickers and
// the window's caption as they were.
TEST_F(CsvImport, CancelOrARefusedFileLeavesTheLoadedTable) {
  h.open("/d/tui.ksdb", 2);
  ASSERT_TRUE(h.messages.errors.empty());
  h.files.files["/d/ragged.csv"] = "a,b\n1,2\n3,4\n5\n";
  h.files.files["/d/open.csv"] = "a;b\n1;\"2\n3;4\n";
  auto expectKept = [&](const char* what) {
    EXPECT_EQ(f->table().colCount(), 3) << what;
    EXPECT_EQ(f->table().cell(1, 0), "U") << what;
    EXPECT_EQ(f->StringGrid1.colCount(), 3) << what;
    EXPECT_EQ(f->schedule.ComboBox1.items(), (std::vector<std::string>{"Time", "U", "I"})) << what;
    EXPECT_EQ(f->caption(), "\"KALDREN\" system - tui.ksdb") << what;
  };

  openCsv("/d/m.csv", [](CsvImportForm& dlg) { dlg.CancelButton.click(); });
  expectKept("cancel");
  // The script presses nothing, so the dialog ends without either button.
  openCsv("/d/m.csv", [](CsvImportForm&) {});
  expectKept("closed by its box");

  struct Bad {
    const char* path;
    const char* message;
  };
  for (const Bad& b :
       {Bad{"/d/ragged.csv", "line 4 has 1 field where the first row has 2 (a ragged row)"},
        Bad{"/d/open.csv", "the quote opened on line 2 is not closed"}}) {
    // Both lists must start empty in each round: the script expects exactly one error, and a
    // Cancel from the round before would make closed() true while the dialog is still up.
    h.messages.clear();
    h.windows.modalClosed.clear();
    // The substr(3) call drops "/d/", so the dialog's message names "ragged.csv" without its
    // folder.
    const std::string message =
        "Cannot load \"" + std::string(b.path).substr(3) + "\": " + b.message;
    openCsv(b.path, [&](CsvImportForm& dlg) {
      EXPECT_EQ(dlg.StatusLabel.caption(), message);
      dlg.OkButton.click();
      // The refusal is shown and the dialog stays up for another choice.
      EXPECT_EQ(h.messages.errors, std::vector<std::string>{message});
      EXPECT_FALSE(closed());
      dlg.CancelButton.click();
    });
    expectKept(b.path);
  }
}

TEST_F(CsvImport, AFileThatCannotBeReadShowsNoDialog) {
  h.open("/d/missing.csv", 4);
  EXPECT_EQ(
      h.messages.errors,
      std::vector<std::string>{"Cannot open file \"/d/missing.csv\". No such file or directory"});
  // SetUp emptied this list, so an empty list here means the read failed before any dialog came
  // up.
  EXPECT_TRUE(h.windows.modalShown.empty());
}

TEST(CsvStart, ACsvOnTheCommandLineOpensWithTheDetectedSettings) {
  // The argument has to be given when the harness is built, so this test makes its own instead of
  // using the fixture. The file is added before the window is created, since creation already
  // opens it.
  Harness h({"/d/m.csv"});
  h.files.files["/d/m.csv"] = kSemicolonComma;
  TForm1& f = h.createAndShow();
  ASSERT_TRUE(h.messages.errors.empty()) << h.messages.errors[0];
  // Other windows may come up at the start, so the list need not be empty; its first entry must
  // not be the import dialog.
  EXPECT_TRUE(h.windows.modalShown.empty() || h.windows.modalShown[0] != "Import delimited text");
  EXPECT_EQ(f.table().colCount(), 3);
  EXPECT_EQ(f.table().cell(2, 1), "-0,25");
  EXPECT_EQ(f.phase.ComboBox2.items(), (std::vector<std::string>{"Time", "U", "I"}));
  EXPECT_EQ(f.caption(), "\"KALDREN\" system - m.csv");
}

TEST(CsvStart, ARefusedCsvOnTheCommandLineIsShown) {
  Harness h({"/d/r.csv"});
  h.files.files["/d/r.csv"] = "a,b\n1\n";
  // The form is created but not shown: the refusal is already reported by then.
  TForm1& f = h.create();
  (void)f;
  ASSERT_EQ(h.messages.errors.size(), 1u);
  // Here the message carries the full path, whereas the dialog's message gives only the file name.
  EXPECT_EQ(
      h.messages.errors[0],
      "Cannot load \"/d/r.csv\": line 2 has 1 field where the first row has 2 (a ragged row)");
}

// Reads a language file from the source tree byte for byte; a file that cannot be opened gives an
// empty string.
std::string shipped(const char* name) {
  std::ifstream in(std::string(KALDREN_SOURCE_DIR) + "/dist/Languages/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CsvCaptions, FollowTheLanguageAndComeBackInEnglish) {
  Harness h;
  h.files.files[std::string(testing::kProgramDir) + "Languages/Eng.ln"] = shipped("Eng.ln");
  h.files.files[std::string(testing::kProgramDir) + "Languages/Rus.ln"] = shipped("Rus.ln");
  TForm1& f = h.createAndShow();
  CsvImportForm& d = f.CsvDialog;
  // Each call reads the captions afresh, so the same lambda serves before and after a language
  // change. Box entries are included because they are translated separately from the labels.
  auto texts = [&d] {
    return std::vector<std::string>{d.caption(),
                                    d.DelimiterLabel.caption(),
                                    d.DelimiterBox.items()[1],
                                    d.QuoteBox.items()[2],
                                    d.DecimalLabel.caption(),
                                    d.DecimalBox.items()[0],
                                    d.HeaderCheck.caption(),
                                    d.PreviewLabel.caption(),
                                    d.CancelButton.caption()};
  };
  // Taken before any language is applied, this is the reference that the return to English must
  // match in full.
  const auto design = texts();
  f.dispatch([&] { f.applyLanguage("Rus"); });
  ASSERT_TRUE(h.messages.errors.empty()) << h.messages.errors[0];
  EXPECT_EQ(texts(),
            (std::vector<std::string>{
                "Импорт текста с разделителями", "Разделитель:", "Точка с запятой ( ; )", "Нет",
                "Десятичный знак:", "Точка ( . )", "Первая строка содержит заголовки столбцов",
                "Первые строки файла:", "Отмена"}));
  // Titles of a file without a header row are in the window's language too.
  d.load("1;2\n", "x.csv");
  // The line "1;2" is not taken as a header, so row 0 holds a generated title, the counterpart of
  // "Column 1" in English.
  EXPECT_EQ(d.cell(0, 0), "Столбец 1");
  f.dispatch([&] { f.applyLanguage("Eng"); });
  EXPECT_EQ(texts(), design);
}

}  // namespace
}  // namespace kaldren
