// kaldren-cli table, run as a program: what it prints, how it picks a reader, and how
// it fails.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "cli/cli_process.h"

namespace {

using kaldren::testing::CliRun;

// Puts the command's name before the words, so the tests below list only what follows "table". The
// vector is taken by value, so the caller's words stay as they were.
class CliTable : public kaldren::testing::CliProcess {
 protected:
  // Runs `kaldren-cli table ARGS...` in the given locale.
  CliRun table(std::vector<std::string> args, const std::string& locale = "C") {
    args.insert(args.begin(), "table");
    return run(args, locale);
  }
};

// A text database: 3 columns, 4 rows with the title row counted, then the columns one below the
// other, 2 + 3 * 4 = 14 lines in all.
const char kThreeColumns[] =
    "3\r\n4\r\nTime\r\n0\r\n1\r\n2\r\nU\r\n5\r\n6\r\n7\r\nI\r\n8\r\n9\r\n10\r\n";

TEST_F(CliTable, PrintsCountsThenTheRowsOfTheStatedSize) {
  // The file runs down the columns while the output runs along the rows, so the cells 0, 5 and 8,
  // far apart in the file, meet on one line.
  const CliRun r = table({write("t.ksdb", kThreeColumns)});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "3\t4\nTime\tU\tI\n0\t5\t8\n1\t6\t9\n2\t7\t10\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(CliTable, CellsBeyondTheStatedSizeAreNotPrinted) {
  // One column of two rows is stated, so U keeps its title and the 1; the 2 and 3 below it and the
  // further title V are dropped. The extension in capitals selects the same reader.
  const CliRun r = table({write("t.KSDB", "1\n2\nU\n1\n2\n3\nV\n")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1\t2\nU\n1\n");
}

TEST_F(CliTable, EmptyCellsKeepTheirTabs) {
  // The blank line is the second column, without title or numbers. Three columns need two tabs on
  // each line, even where nothing follows them.
  const CliRun r = table({write("t.ksdb", "3\n2\nA\n1\n\nC\n")});
  EXPECT_EQ(r.out, "3\t2\nA\t\tC\n1\t\t\n");
  // Rows stated below the last stored cell print as empty rows.
  EXPECT_EQ(table({write("s.ksdb", "2\n4\nA\n1\n")}).out, "2\t4\nA\t\n1\t\n\t\n\t\n");
  // With no cells at all, the three stated rows still print, as empty lines; a single column has
  // no tabs.
  EXPECT_EQ(table({write("n.ksdb", "1\n3\n")}).out, "1\t3\n\n\n\n");
}

TEST_F(CliTable, PlainTextIsOneColumn) {
  // The last line has no newline and still counts, which makes three rows with the title.
  const CliRun r = table({write("u.TXT", "U\n1.5\n2.5")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1\t3\nU\n1.5\n2.5\n");
}

// Delimited text with the settings it suggests; the header row is row 0 and the cells
// are printed as they stand, decimal commas included.
TEST_F(CliTable, DelimitedTextByExtension) {
  struct Case {
    const char* name;
    const char* text;
    const char* out;
  };
  // The quoted fields hold commas that must not split them, and lose their quotes in the output.
  // The last file starts with a row of numbers, which is taken as data: titles are made up for it,
  // and the count is 3 rows where the file has 2 lines.
  const Case cases[] = {
      {"m.csv", "Time;U\r\n0;1,5\r\n1;2,5\r\n", "2\t3\nTime\tU\n0\t1,5\n1\t2,5\n"},
      {"m.CSV", "a,\"b,c\"\n1,\"2,5\"\n", "2\t2\na\tb,c\n1\t2,5\n"},
      {"e.tsv", "x\ty\n1.5\t2\n", "2\t2\nx\ty\n1.5\t2\n"},
      {"n.TSV", "1\t2\n3\t4\n", "2\t3\nColumn 1\tColumn 2\n1\t2\n3\t4\n"},
  };
  for (const auto& c : cases) {
    const CliRun r = table({write(c.name, c.text)});
    EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.name;
  }
  EXPECT_EQ(table({write("d.txt", "a;b\n1;2\n"), "--reader", "csv"}).out, "2\t2\na\tb\n1\t2\n");
}

// --delimiter and --decimal set what the preview dialog would, anywhere after the
// command, for every command that reads delimited text; the rest is detected with them.
TEST_F(CliTable, DelimitedTextSteeredFromTheCommandLine) {
  // In these files a comma can be read in two ways: "0,1" is two fields or the number 0.1. The
  // title rows help to tell them apart, one name in the first file and two in the second.
  const std::string oneColumn = write("u.csv", "U\n1,5\n2,5\n");
  const std::string comma = write("t.csv", "Time,U\n0,1\n1,2\n");
  const std::string semicolon = write("s.csv", "a;b\n1;2\n");
  struct Case {
    std::vector<std::string> args;
    const char* out;
  };
  // The same t.csv gives two columns by itself and a single one once the comma is declared the
  // decimal sign. The forms "--option word" and "--option=word" both occur, as does an option
  // before the file. In the last case the line through 1.5 and 2.5 has a slope of 1 at both rows.
  const Case cases[] = {
      // A single column with decimal commas is one column of numbers, nothing chosen.
      {{"table", oneColumn}, "1\t3\nU\n1,5\n2,5\n"},
      {{"column", oneColumn, "0"}, "1.5\n2.5\n"},
      {{"table", comma}, "2\t3\nTime\tU\n0\t1\n1\t2\n"},
      {{"table", comma, "--decimal", "comma"}, "1\t3\nTime,U\n0,1\n1,2\n"},
      {{"column", comma, "0", "--decimal=comma"}, "0.1\n1.2\n"},
      {{"table", "--delimiter", "comma", semicolon}, "1\t2\na;b\n1;2\n"},
      {{"table", semicolon, "--delimiter=semicolon", "--decimal", "point"}, "2\t2\na\tb\n1\t2\n"},
      {{"table", write("tab.csv", "a;b\tc\n1\t2\n"), "--delimiter", "tab"}, "2\t2\na;b\tc\n1\t2\n"},
      {{"lsm", oneColumn, "0", "1", "--delimiter", "semicolon"}, "1.5\t1\n2.5\t1\n"},
  };
  for (const auto& c : cases) {
    const CliRun r = run(c.args);
    EXPECT_EQ(r.status, 0) << c.args[0] << " " << c.args[1] << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.args[0] << " " << c.args[1];
  }
}

TEST_F(CliTable, DelimitedTextOptionsRefuseOtherWords) {
  const std::string csv = write("u.csv", "U\n1,5\n");
  const std::string ksdb = write("t.ksdb", kThreeColumns);
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // An option without a word and one with an empty word get different messages: only the second
  // quotes what it was given. On a ksdb file, table explains what the two options are for, while
  // five answers with its usage line.
  const Case cases[] = {
      {{"table", csv, "--delimiter", "pipe"},
       "kaldren-cli: --delimiter takes comma, semicolon or tab, not 'pipe'\n"},
      {{"column", csv, "0", "--decimal"}, "kaldren-cli: --decimal takes point or comma\n"},
      {{"table", csv, "--decimal="}, "kaldren-cli: --decimal takes point or comma, not ''\n"},
      {{"table", ksdb, "--decimal", "comma"},
       std::string("kaldren-cli: --delimiter and --decimal set how delimited text (.csv, .CSV, "
                   ".tsv, .TSV) is read; \"")
           .append(ksdb)
           .append("\" is read as ksdb\n")},
      {{"five", ksdb, "0", "-", "-", "-", "-", "no", "--decimal", "comma"},
       "usage: kaldren-cli five FILE C1 C2 C3 C4 C5 no|lsm M|spline\n"},
  };
  for (const auto& c : cases) {
    const CliRun r = run(c.args);
    EXPECT_EQ(r.status, 1) << c.args[0];
    EXPECT_EQ(r.out, "") << c.args[0];
    EXPECT_EQ(r.err, c.err);
  }
}

// Rows go out in blocks gathered column by column: every row prints whole and in order,
// whatever its cells (empty, long, with a line break, far longer than a block), across
// the blocks' edges.
TEST_F(CliTable, EveryRowPrintsWholeAcrossBlocks) {
  // The expected output grows along with the input, so the two cannot drift apart. The count is
  // 6001 because the title row is one of the rows.
  std::string text = "a,b,c\n", expected = "3\t6001\na\tb\tc\n";
  for (int r = 1; r <= 6000; ++r) {
    // Widths run from 0 to 39, so every fortieth row has an empty cell, and row 2500 holds one
    // cell of 9 MiB.
    const std::string b = r == 2500 ? std::string(9 << 20, 'y') : std::string(r % 40, 'x');
    // The quoted line break of this row comes out bare, so the row covers two lines of output.
    const bool broken = r == 4097;
    text += std::to_string(r) + ',' + b + ',' + (broken ? "\"p\nq\"" : "z") + '\n';
    expected += std::to_string(r) + '\t' + b + '\t' + (broken ? "p\nq" : "z") + '\n';
  }
  const CliRun r = table({write("rows.csv", text)});
  EXPECT_EQ(r.status, 0) << r.err;
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts, more than 9 MB each, on
  // a failure; the sizes are enough to start from.
  EXPECT_TRUE(r.out == expected) << "the output differs (" << r.out.size() << " bytes, "
                                 << expected.size() << " expected)";
}

TEST_F(CliTable, ReaderOptionOverridesTheExtension) {
  // The same contents under two names show that the option, and not the extension, decides. The
  // option may stand before or after the file.
  const std::string txt = write("t.txt", kThreeColumns);
  EXPECT_EQ(table({txt, "--reader", "ksdb"}).out.substr(0, 4), "3\t4\n");
  EXPECT_EQ(table({"--reader=ksdb", txt}).out.substr(0, 4), "3\t4\n");
  const std::string ksdb = write("t.ksdb", kThreeColumns);
  // Read as plain text, the counts are ordinary cells: one column of all 14 lines, the first of
  // them the 3.
  EXPECT_EQ(table({ksdb, "--reader", "txt"}).out.substr(0, 6), "1\t14\n3");
  const std::string odd = write("t.csv", "U\n1\n");
  EXPECT_EQ(table({odd, "--reader", "txt"}).out, "1\t2\nU\n1\n");
}

TEST_F(CliTable, ExtensionThatSelectsNoReaderFails) {
  // The contents are a valid database, so the name alone causes the failure. Extensions in mixed
  // case are not accepted, and the message must point to the option that helps.
  for (const char* name : {"t.Csv", "t.Txt", "t.Ksdb", "noextension"}) {
    const CliRun r = table({write(name, kThreeColumns)});
    EXPECT_EQ(r.status, 1) << name;
    EXPECT_EQ(r.out, "") << name;
    EXPECT_NE(r.err.find("--reader"), std::string::npos) << r.err;
  }
}

TEST_F(CliTable, ReaderErrorsGoToStandardError) {
  struct Case {
    std::string file;
    std::string message;
  };
  const std::string missing = (dir_ / "missing.ksdb").string();
  // The messages differ in what they name: a bad count is quoted without its file, while the
  // faults of delimited text give the file and the line, counted from 1 with the title line
  // included. For an open quote that is the line where it starts, not the end of the file. 65536
  // rows is one more than a table holds.
  const Case cases[] = {
      {missing, "Cannot open file \"" + missing + "\". No such file or directory\n"},
      {write("bad.ksdb", "three\n4\n"), "'three' is not a valid integer value\n"},
      {write("ragged.csv", "a,b\n1,2\n3\n"),
       "Cannot load \"" + (dir_ / "ragged.csv").string() +
           "\": line 3 has 1 field where the first row has 2 (a ragged row)\n"},
      {write("open.csv", "a;b\n1;\"2\n3;4\n"),
       "Cannot load \"" + (dir_ / "open.csv").string() +
           "\": the quote opened on line 2 is not closed\n"},
      {write("big.ksdb", "1\n65536\n"),
       "Cannot load \"" + (dir_ / "big.ksdb").string() +
           "\": it states 65536 rows, more than the 65535 a table can hold\n"},
  };
  for (const auto& c : cases) {
    const CliRun r = table({c.file});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.message);
  }
}

TEST_F(CliTable, BadArgumentsFail) {
  const std::string f = write("t.ksdb", kThreeColumns);
  // No file, an option without its word, an unknown reader, an unknown option, and two files. Only
  // the status and the presence of a message are checked, so the wording can change.
  const std::vector<std::vector<std::string>> cases = {
      {}, {f, "--reader"}, {f, "--reader", "xls"}, {f, "--verbose"}, {f, f}};
  for (const auto& args : cases) {
    const CliRun r = table(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(r.err.empty());
  }
}

// A named pipe would block the read forever: refused at once. (Without the refusal
// this test hangs, which ctest's timeout reports.)
TEST_F(CliTable, NamedPipeIsRefused) {
  const std::string fifo = (dir_ / "pipe.ksdb").string();
  // An assertion that stops the test: without the pipe, the run would only meet a missing file.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const CliRun r = table({fifo});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Cannot read file \"" + fifo + "\": it is a named pipe, not a file\n");
}

TEST_F(CliTable, HelpPrintsTheUsageAndSucceeds) {
  for (const char* flag : {"--help", "-h"}) {
    const CliRun r = run({flag});
    EXPECT_EQ(r.status, 0) << flag;
    // rfind from position 0 can match only at the very start, so the usage must be the first thing
    // printed.
    EXPECT_EQ(r.out.rfind("usage: kaldren-cli table FILE", 0), 0u) << flag << ": " << r.out;
    EXPECT_NE(r.out.find("kaldren-cli lsm FILE C M"), std::string::npos) << flag;
    EXPECT_EQ(r.err, "") << flag;
  }
}

// The workbooks lie in the source tree; the test reads them there and gives the program copies in
// its own folder, under the names it wants to try.
std::string excelFixture(const std::string& name) {
  return std::string(KALDREN_SOURCE_DIR) + "/tests/data/fixtures/excel/" + name;
}

// Workbooks by their exact extension forms, or any name with --reader excel.
TEST_F(CliTable, ReadsWorkbooks) {
  const std::string xlsx = slurp(excelFixture("xw_b3.xlsx"));
  const std::string xls = slurp(excelFixture("lo_b3.xls"));
  // The cells start in the second column of the third row. The empty rows and the empty column
  // before them are kept, so each cell keeps its place in the sheet: 3 columns and 5 rows for a
  // block of 2 by 3.
  const std::string b3 = "3\t5\n\t\t\n\t\t\n\tX\tY\n\t1\t2\n\t3\t4\n";
  const struct {
    std::string file;
    std::vector<std::string> extra;
  } cases[] = {
      {write("b.xlsx", xlsx), {}},
      {write("b.XLSx", xlsx), {}},
      {write("b.xls", xls), {}},
      {write("b.XLS", xls), {}},
      {write("b.XLSX", xlsx), {"--reader", "excel"}},
      {write("b.dat", xls), {"--reader=excel"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<std::string> args{c.file};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const CliRun r = table(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, b3);
  }
  // The extension .XLSX is refused although .XLSx and .XLS are taken; above, the same name was
  // read because the option chose the reader.
  const CliRun caps = table({write("c.XLSX", xlsx)});
  EXPECT_EQ(caps.status, 1);
  EXPECT_NE(caps.err.find("no extension that selects a reader"), std::string::npos) << caps.err;
}

TEST_F(CliTable, BadWorkbookFails) {
  // The extension selects the workbook reader, which must then refuse the plain text by its
  // contents and not fall back to another reader.
  const CliRun r = table({write("t.xlsx", "Time\n1\n")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Cannot load \"" + (dir_ / "t.xlsx").string() +
                       "\": it is not an Excel workbook (neither an .xlsx package nor an Excel "
                       "97-2003 .xls file)\n");
}

TEST_F(CliTable, UnknownLocaleReadsWithAPoint) {
  // LC_ALL names a locale that does not exist. The program must carry on, with 1.5 read and
  // printed as under "C", and not fail at the start.
  const CliRun r = table({write("t.ksdb", "1\n3\nU\n1.5\n2\n")}, "xx_NOWHERE.bogus");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1\t3\nU\n1.5\n2\n");
}

// A project's table, as "Open project" places it (its header skipped), by extension or
// by the option; a broken header fails with the reader's message.
TEST_F(CliTable, ReadsTheTableOfAProject) {
  // The byte order mark is a literal of its own because a hex escape takes in every hex digit that
  // follows: joined to the next text, \xBF would swallow the 3. The header is 6 + 27 = 33 numbers
  // long, and its first two are the counts of columns and rows.
  std::string header =
      "\xEF\xBB\xBF"
      "3\r\n4\r\n0\r\n2\r\n0\r\n7\r\n";
  for (int k = 0; k < 27; ++k) header += "-1\r\n";
  const std::string cells = "Time\r\n0\r\n1\r\n2\r\n\r\n5\r\n6\r\nI\r\n8\r\n";
  for (const char* name : {"p.ksp", "p.KSP"}) {
    const CliRun r = table({write(name, header + cells)});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "3\t4\nTime\t\tI\n0\t5\t8\n1\t6\t\n2\t\t\n") << name;
  }
  EXPECT_EQ(table({write("p.dat", header + cells), "--reader", "ksp"}).out.substr(0, 4), "3\t4\n");

  // The counts are valid and the third line is not a number; the message counts header lines from
  // 1.
  const CliRun bad = table({write("bad.ksp", "3\r\n4\r\nx\r\n")});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, "Cannot open \"" + (dir_ / "bad.ksp").string() +
                         "\": line 3 of its header: 'x' is not a valid integer value\n");
}

}  // namespace
