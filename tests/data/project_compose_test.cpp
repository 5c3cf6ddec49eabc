// The composed project file and its round-trip check held against references: the file
// as the format states it (the header, then each column's title and its non-empty
// values, CR LF after every line) and the check as the reader decides (a line is a
// value where isNumericCell takes it), on the example project, every sample and fixture
// file the readers take, and tables built cell by cell around the number grammar.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "data/file_kind.h"
#include "data/ksdb_reader.h"
#include "data/number_text.h"
#include "data/project_file.h"
#include "data/readers.h"
#include "data/text_lines.h"

namespace kaldren {
namespace {

std::string referenceFile(const DataTable& t, const std::vector<std::string>& header) {
  std::string out = "\xEF\xBB\xBF";
  for (const std::string& l : header) out += l + "\r\n";
  for (int c = 0; c < t.colCount(); ++c) {
    out += std::string(t.cell(c, 0)) + "\r\n";
    for (int r = 1; r < t.storedRows(c); ++r)
      if (!t.cell(c, r).empty()) out += std::string(t.cell(c, r)) + "\r\n";
  }
  return out;
}

std::string referencePlace(const DataTable& t, int col, int row) {
  std::string out = "column " + std::to_string(col + 1) + " (";
  if (t.cell(col, 0).empty()) {
    out += "untitled";
  } else {
    out += '"';
    out += messageQuote(t.cell(col, 0));
    out += '"';
  }
  out += "), row ";
  out += std::to_string(row + 1);
  return out;
}

bool referenceBreak(std::string_view s) {
  return s.find('\r') != std::string_view::npos || s.find('\n') != std::string_view::npos;
}

// The first place, column by column and row by row, where the file would read back
// otherwise, in the words the user is told.
std::optional<std::string> referenceProblem(const DataTable& t, char decSep) {
  for (int c = 0; c < t.colCount(); ++c) {
    const std::string_view title = t.cell(c, 0);
    if (referenceBreak(title))
      return "the title of " + referencePlace(t, c, 0) +
             " holds a line break and will come back as more than one cell";
    if (c > 0 && isNumericCell(title, decSep))
      return "the title of " + referencePlace(t, c, 0) +
             " is a number and will come back as a value of column " + std::to_string(c);
    bool gap = false;
    for (int r = 1; r < t.storedRows(c); ++r) {
      const std::string_view v = t.cell(c, r);
      if (v.empty()) {
        gap = true;
        continue;
      }
      if (referenceBreak(v))
        return "the cell in " + referencePlace(t, c, r) +
               " holds a line break and will come back as more than one cell";
      if (!isNumericCell(v, decSep))
        return "the cell in " + referencePlace(t, c, r) + " (\"" + messageQuote(v) +
               "\") is no number and will come back as the title of a new column";
      if (gap)
        return "an empty cell above " + referencePlace(t, c, r) +
               " is left out, so the values below it will come back one row or more higher";
    }
  }
  return std::nullopt;
}

void expectAsReference(const DataTable& t, const std::vector<std::string>& header, char decSep) {
  const ComposedProject p = composeCheckedProject(t, header, decSep);
  EXPECT_EQ(p.bytes, referenceFile(t, header));
  EXPECT_EQ(p.problem, referenceProblem(t, decSep));
  EXPECT_EQ(composeProject(t, header), p.bytes);
  EXPECT_EQ(projectRoundTripProblem(t, decSep), p.problem);
}

std::string source(const std::string& rel) { return std::string(KALDREN_SOURCE_DIR) + "/" + rel; }

// The example project, made by the program's own commands, composes to its own bytes.
TEST(ProjectCompose, TheExampleProjectComposesToItsOwnBytes) {
  const std::string path = source("examples/engine_test.ksp");
  DataTable t;
  const ProjectHeader h = readProjectFile(path, '.', t);
  const std::vector<std::string> header = h.lines(0, kProjectHeaderLines);
  const ComposedProject p = composeCheckedProject(t, header, '.');
  EXPECT_EQ(p.bytes, readFileBytes(path));
  EXPECT_EQ(p.problem, std::nullopt);
  expectAsReference(t, header, '.');
}

// Every table a reader makes of the samples and fixtures: text, delimited text and
// workbooks, in a point and a comma locale.
TEST(ProjectCompose, EveryFileTheReadersTakeComposesAsTheReference) {
  int read = 0;
  for (const char* folder : {"examples", "tests/data/fixtures/csv", "tests/data/fixtures/excel"}) {
    for (const auto& entry : std::filesystem::directory_iterator(source(folder))) {
      const std::string path = entry.path().string();
      const FileKind kind = fileKindOf(path);
      if (kind == FileKind::None || kind == FileKind::Project) continue;
      for (const char sep : {'.', ','}) {
        SCOPED_TRACE(path + " with separator " + sep);
        DataTable t;
        try {
          readTableFile(path, kind, sep, t);
        } catch (const Error&) {
          continue;  // a fixture the readers refuse
        }
        // One string that thousands of cells share would make a file of gigabytes.
        size_t bytes = 0;
        for (int c = 0; c < t.colCount(); ++c)
          for (int r = 0; r < t.storedRows(c); ++r) bytes += t.cell(c, r).size();
        if (bytes > (size_t{16} << 20)) continue;
        ++read;
        expectAsReference(t, projectHeaderLines(t, {}), sep);
      }
    }
  }
  EXPECT_GT(read, 60);
}

// Cells around the number grammar, as values and as a later column's title, and
// columns the readers and single writes leave in every form a table keeps.
TEST(ProjectCompose, CellsAroundTheNumberGrammarComposeAsTheReference) {
  const std::string digits301(301, '7');
  const std::vector<std::string> texts{"-",
                                       "+",
                                       ".",
                                       ",",
                                       "-.",
                                       "+,",
                                       "-.5",
                                       "+5",
                                       "5.",
                                       ".5",
                                       ",5",
                                       "1.2.3",
                                       "1,2",
                                       "1.2,3",
                                       "+-1",
                                       "--1",
                                       "1-",
                                       "1+",
                                       " 1",
                                       "1 ",
                                       "\t1\t",
                                       " ",
                                       "1 2",
                                       "1e5",
                                       "1E-5",
                                       "1e",
                                       "e5",
                                       "-1.5e+3",
                                       "1.5e+3x",
                                       "1e5 ",
                                       "0",
                                       "12345678",
                                       "123456789",
                                       "-1234567.",
                                       "1234567890123456",
                                       "12345678901234567",
                                       "-1234567.8901234567890123456789",
                                       std::string(40, '9'),
                                       digits301,
                                       std::string(digits301).append(".5"),
                                       std::string("1").append(299, '0').append("."),
                                       "1\r",
                                       "1\n2",
                                       "\r\n",
                                       "0x10",
                                       "1_0",
                                       "1/2",
                                       ":",
                                       "/",
                                       "nan",
                                       "inf",
                                       "\xE2\x88\x92"
                                       "1",
                                       "\xEF\xBC\x91",
                                       "1;5",
                                       "5%",
                                       "\xB0",
                                       "1\xB0",
                                       "a",
                                       "#N/A",
                                       "2020-01-31",
                                       "1,5e2",
                                       "Quantity 1"};
  for (const char sep : {'.', ','}) {
    for (const std::string& text : texts) {
      SCOPED_TRACE(messageQuote(text) + " with separator " + sep);
      for (int at : {0, 1}) {
        // The text as a value between values, and as the second column's title.
        DataTable t;
        t.setCell(0, 0, "U");
        for (int r = 1; r <= 3; ++r) t.setCell(0, r, r == 2 && at == 0 ? text : "1.5");
        t.setCell(1, 0, at == 1 ? text : "I");
        t.setCell(1, 1, "2");
        t.setColCount(2);
        t.setRowCount(4);
        expectAsReference(t, projectHeaderLines(t, {}), sep);
      }
    }
  }

  // Loaded columns (their cells lines of one text), one of them written over later,
  // long lines, gaps, cells below RowCount and a column past ColCount, which is not
  // written.
  std::string text = "3\n4\nA\n1\n-2.5\n3\nB\n" + std::string(2000, '4') + "\n5\n6\n7\nC\n8\n";
  DataTable t;
  readKsdb(text, '.', t, "t.ksdb");
  t.setCell(1, 2, "");
  t.setCell(2, 3, "9");
  t.setCell(3, 0, "D");
  t.setCell(3, 1, "1");
  expectAsReference(t, projectHeaderLines(t, {}), '.');
  t.setColCount(4);
  expectAsReference(t, projectHeaderLines(t, {}), '.');

  // Values read as numbers under one separator are checked again under another, and
  // once a cell of their column is written.
  DataTable semi;
  readKsdb(std::string("2\n3\nA\n1;5\n2\nB\n3\n4\n"), ';', semi, "s.ksdb");
  for (const char sep : {';', '.'}) {
    SCOPED_TRACE(sep);
    expectAsReference(semi, projectHeaderLines(semi, {}), sep);
  }
  EXPECT_TRUE(composeCheckedProject(semi, {}, '.').problem.has_value());
  semi.setCell(1, 2, "x");
  expectAsReference(semi, projectHeaderLines(semi, {}), ';');
  EXPECT_TRUE(composeCheckedProject(semi, {}, ';').problem.has_value());
}

// A file of many pieces, lines longer than a piece among them: the pieces are the file,
// and the check goes on across them.
TEST(ProjectCompose, ThePiecesMakeTheFileAndTheCheckSpansThem) {
  DataTable t;
  constexpr size_t kPiece = ProjectComposer::kPieceBytes;
  t.setCell(0, 0, std::string(kPiece + kPiece * 11 / 64, 'T'));
  for (int c = 0; c < 3; ++c) {
    if (c > 0) t.setCell(c, 0, std::string("Q") += std::to_string(c));
    for (int r = 1; r <= 65535; ++r) t.setCell(c, r, std::to_string(r % 1000) += ".25");
  }
  t.setCell(1, 40000, std::string(200, '5'));
  t.setCell(1, 0, std::string(2 * kPiece + kPiece * 22 / 64, 'Q'));
  t.setCell(2, 60000, "n/a");
  t.setColCount(3);
  t.setRowCount(65536);
  const std::vector<std::string> header = projectHeaderLines(t, {});
  ProjectComposer composer(t, header, '.');
  std::string file;
  int pieces = 0;
  for (std::string_view piece = composer.next(); !piece.empty(); piece = composer.next()) {
    file += piece;
    ++pieces;
  }
  EXPECT_EQ(file, referenceFile(t, header));
  EXPECT_GT(pieces, 3);
  EXPECT_EQ(composer.problem(), referenceProblem(t, '.'));
  ASSERT_TRUE(composer.problem().has_value());
  EXPECT_NE(composer.problem()->find("column 3 (\"Q2\"), row 60001 (\"n/a\")"), std::string::npos);
  expectAsReference(t, header, '.');
  // One given up part way, its next piece being composed, ends all the same.
  ProjectComposer left(t, header, '.');
  EXPECT_FALSE(left.next().empty());
  EXPECT_FALSE(left.next().empty());
}

}  // namespace
}  // namespace kaldren
