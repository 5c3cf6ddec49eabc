// The workbook readers on books written by other programs (xlsxwriter, xlwt,
// LibreOffice, Gnumeric; tools/make_excel_fixtures.py): the rectangle from A1 to the last value,
// the first worksheet only, the values as a user sees them, and bad input refused with
// the table left as it was.
#include "data/excel_reader.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/error.h"
#include "data/file_kind.h"
#include "data/text_lines.h"
#include "support/thrown_message.h"
#include "test_files.h"

namespace kaldren {
namespace {

std::string fixture(const std::string& name) {
  return std::string(KALDREN_SOURCE_DIR) + "/tests/data/fixtures/excel/" + name;
}

DataTable load(const std::string& name, char decSep = '.') {
  DataTable t;
  readWorkbookFile(fixture(name), decSep, t);
  return t;
}

std::vector<std::string> row(const DataTable& t, int r) {
  std::vector<std::string> out;
  for (int c = 0; c < t.colCount(); ++c) out.emplace_back(t.cell(c, r));
  return out;
}

using Row = std::vector<std::string>;

struct ShapeCase {
  const char* file;
  int cols, rows;
  int titleRow;  // the row shown below
  Row titles;
};

class WorkbookShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(WorkbookShape, RectangleFromA1ToTheLastValue) {
  const ShapeCase& c = GetParam();
  const DataTable t = load(c.file);
  EXPECT_EQ(t.colCount(), c.cols);
  EXPECT_EQ(t.rowCount(), c.rows);
  EXPECT_EQ(row(t, c.titleRow), c.titles);
}

// D20 with filled but empty cells beside and below; B3; several sheets (also stored in
// the opposite order in the archive, and after a chart sheet); empty and one-cell sheets.
INSTANTIATE_TEST_SUITE_P(
    Books, WorkbookShape,
    ::testing::Values(ShapeCase{"xw_d20.xlsx", 4, 20, 0, {"Time", "U", "I", "P"}},
                      ShapeCase{"lo_d20.xlsx", 4, 20, 0, {"Time", "U", "I", "P"}},
                      ShapeCase{"lo_d20.xls", 4, 20, 0, {"Time", "U", "I", "P"}},
                      ShapeCase{"xw_d20.xlsx", 4, 20, 19, {"18", "9.5", "-23.75", "361"}},
                      ShapeCase{"lo_d20.xls", 4, 20, 19, {"18", "9.5", "-23.75", "361"}},
                      ShapeCase{"xw_b3.xlsx", 3, 5, 2, {"", "X", "Y"}},
                      ShapeCase{"lo_b3.xlsx", 3, 5, 0, {"", "", ""}},
                      ShapeCase{"lo_b3.xls", 3, 5, 4, {"", "3", "4"}},
                      ShapeCase{"xw_sheets.xlsx", 2, 2, 1, {"1", "First1"}},
                      ShapeCase{"xw_sheets_reversed.xlsx", 2, 2, 0, {"First", ""}},
                      ShapeCase{"lo_sheets.xlsx", 2, 2, 1, {"1", "First1"}},
                      ShapeCase{"lo_sheets.xls", 2, 2, 1, {"1", "First1"}},
                      ShapeCase{
                          "xlwt_strings.xls", 5, 201, 0, {"Index", "Text", "Number", "Flag", ""}},
                      ShapeCase{"xw_chart_first.xlsx", 1, 4, 3, {"30"}},
                      ShapeCase{"xw_empty.xlsx", 1, 1, 0, {""}},
                      ShapeCase{"xw_one.xlsx", 1, 1, 0, {"Alone"}},
                      ShapeCase{"xw_row65535.xlsx", 1, 65535, 65534, {"7"}}),
    [](const auto& i) {
      std::string n = i.param.file;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n + "_row" + std::to_string(i.param.titleRow);
    });

TEST(WorkbookShape, B3LeavesEmptyLeadingRowsAndColumn) {
  for (const char* file : {"xw_b3.xlsx", "lo_b3.xlsx", "lo_b3.xls"}) {
    SCOPED_TRACE(file);
    const DataTable t = load(file);
    for (int r = 0; r < t.rowCount(); ++r) EXPECT_EQ(t.cell(0, r), "");
    EXPECT_EQ(row(t, 0), (Row{"", "", ""}));
    EXPECT_EQ(row(t, 1), (Row{"", "", ""}));
    EXPECT_EQ(row(t, 3), (Row{"", "1", "2"}));
  }
}

// What a user sees in the sheet: Cyrillic titles, numbers in general format, cached
// formula results, booleans, errors, dates, a time of day, a duration, merged cells
// (the value in the top-left cell only).
TEST(WorkbookValues, TheSheetAsShown) {
  const std::vector<Row> expected = {
      {"Время", "Напряжение", "Формула", "Логика", "Ошибка", "Дата", "Объединено"},
      {"1", "1.5", "2", "True", "#DIV/0!", "2024-03-01", "Слитно"},
      {"2", "-0.001", "4", "False", "#N/A", "2024-03-01 13:45:30", ""},
      {"3", "1E300", "6", "False", "", "2024-03-01 06:07:08", ""},
      {"4", "1E-300", "8", "", "", "1900-02-28", ""},
      {"5", "1.23456789012346E17", "10", "", "", "1900-02-29", ""},
      {"6", "0.3", "12", "", "", "1900-03-01", ""},
      {"7", "0.666666666666667", "14", "", "", "18:00:00", ""},
      {"", "", "ab", "", "", "36:00:00", ""},
  };
  for (const char* file : {"xw_values.xlsx", "lo_values.xlsx", "lo_values.xls", "gn_values.xls"}) {
    SCOPED_TRACE(file);
    const DataTable t = load(file);
    ASSERT_EQ(t.colCount(), 7);
    ASSERT_EQ(t.rowCount(), 9);
    for (int r = 0; r < 9; ++r) {
      Row want = expected[r];
      // LibreOffice stores no text result for a text formula in .xls, only 0.
      if (r == 8 && std::string(file) == "lo_values.xls") want[2] = "0";
      EXPECT_EQ(row(t, r), want) << "row " << r;
    }
  }
}

TEST(WorkbookValues, CommaLocaleWritesCommas) {
  for (const char* file : {"xw_values.xlsx", "lo_values.xls"}) {
    SCOPED_TRACE(file);
    const DataTable t = load(file, ',');
    EXPECT_EQ(t.cell(1, 1), "1,5");
    EXPECT_EQ(t.cell(1, 2), "-0,001");
    EXPECT_EQ(t.cell(1, 5), "1,23456789012346E17");
    EXPECT_EQ(t.cell(1, 7), "0,666666666666667");
    EXPECT_EQ(t.cell(5, 2), "2024-03-01 13:45:30");  // dates never take the separator
  }
}

TEST(WorkbookValues, Dates1904) {
  for (const char* file : {"xw_1904.xlsx", "lo_1904.xlsx", "lo_1904.xls", "xlwt_1904.xls"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(load(file).cell(0, 1), "2024-03-01");
  }
  EXPECT_EQ(load("xw_1904.xlsx").cell(0, 2), "1904-01-01");
}

// A shared string table over several CONTINUE records, strings cut at record
// boundaries, Cyrillic (two-byte) and Latin (one-byte) characters mixed.
TEST(WorkbookValues, SharedStringsAcrossContinueRecords) {
  const DataTable t = load("xlwt_strings.xls");
  for (int r = 1; r <= 200; ++r) {
    std::string text;
    for (int k = 0; k < r % 7 + 1; ++k) text += "Строка " + std::to_string(r) + " ";
    for (int k = 0; k < r % 5 + 1; ++k) text += "latin " + std::to_string(r) + " ";
    ASSERT_EQ(t.cell(1, r), text) << "row " << r;
    EXPECT_EQ(t.cell(0, r), std::to_string(r));
    EXPECT_EQ(t.cell(3, r), r % 2 == 0 ? "True" : "False");
  }
  EXPECT_EQ(t.cell(2, 1), "0.125");
  EXPECT_EQ(t.cell(4, 1), "2024-03-01");
}

// Formula text results longer than a record: Gnumeric continues the STRING record
// without option bytes, even within a two-byte character.
TEST(WorkbookValues, LongFormulaText) {
  std::string cyrillic;
  for (int k = 0; k < 6000; ++k) cyrillic += "ж";
  std::string latin;
  for (int k = 0; k < 3000; ++k) latin += "ab";
  latin += "ю";
  for (const char* file : {"xw_long_text.xlsx", "gn_long_text.xls"}) {
    SCOPED_TRACE(file);
    const DataTable t = load(file);
    EXPECT_EQ(t.rowCount(), 3);
    EXPECT_EQ(t.cell(0, 1), cyrillic);
    EXPECT_EQ(t.cell(0, 2), latin);
  }
}

// The kind comes from the bytes: a workbook under the other extension still reads.
// An .xls sheet may hold an embedded chart as a substream of its own, whose cached
// series values are number records: they are no cells, and the sheet goes on after it.
TEST(WorkbookValues, EmbeddedChartIsNoPartOfTheSheet) {
  const DataTable t = load("hand_embedded_chart.xls");
  EXPECT_EQ(t.colCount(), 1);
  ASSERT_EQ(t.rowCount(), 3);
  EXPECT_EQ(t.cell(0, 0), "Time");
  EXPECT_EQ(t.cell(0, 1), "1.5");
  EXPECT_EQ(t.cell(0, 2), "2.5");
}

// A cell given twice takes its later value, an empty one as well.
TEST(WorkbookValues, LaterRecordOfACellWins) {
  const DataTable t = load("hand_cell_twice.xls");
  EXPECT_EQ(t.colCount(), 1);
  ASSERT_EQ(t.rowCount(), 3);
  EXPECT_EQ(t.cell(0, 0), "");
  EXPECT_EQ(t.cell(0, 1), "kept");
  EXPECT_EQ(t.cell(0, 2), "2");
}

// Shared strings of runs (without their phonetic guides), inline strings, blanks kept,
// and _xHHHH_ escapes: a control character, an escaped "_x", and a character past the
// first plane written as its two UTF-16 halves.
TEST(WorkbookValues, StringForms) {
  const DataTable t = load("hand_strings.xlsx");
  EXPECT_EQ(t.colCount(), 3);
  ASSERT_EQ(t.rowCount(), 4);
  EXPECT_EQ(row(t, 0), (Row{"Time", "Voltage", "  "}));
  EXPECT_EQ(row(t, 1), (Row{"line\rbreak and _x0041_", "", "smile \xF0\x9F\x98\x80 end"}));
  EXPECT_EQ(row(t, 3), (Row{"", "inline", "rich"}));
}

// Numbers, indexes and booleans as XML Schema writes them: white space around them, a
// leading '+', leading zeros (style "0001" is style 1, a date), a value too small for a
// double (zero).
TEST(WorkbookValues, ValueForms) {
  const DataTable t = load("hand_value_forms.xlsx");
  EXPECT_EQ(t.colCount(), 5);
  ASSERT_EQ(t.rowCount(), 2);
  EXPECT_EQ(row(t, 0), (Row{"1.5", "0", "True", "Voltage", "1900-01-02"}));
  EXPECT_EQ(row(t, 1), (Row{"3", "", "", "", ""}));
}

TEST(WorkbookKind, TakenFromTheContent) {
  DataTable t;
  readWorkbook(readFileBytes(fixture("lo_d20.xls")), '.', t, "saved as.xlsx");
  EXPECT_EQ(t.colCount(), 4);
  EXPECT_EQ(t.cell(3, 19), "361");
}

TEST(WorkbookKind, ExtensionsRecognisedExactly) {
  for (const char* name : {"a.xls", "a.XLS", "a.xlsx", "a.XLSx"})
    EXPECT_EQ(fileKindOf(name), FileKind::Excel) << name;
  for (const char* name : {"a.XLSX", "a.Xls", "a.xlsm", "a.txt", "a", "xls"})
    EXPECT_NE(fileKindOf(name), FileKind::Excel) << name;
}

struct BadCase {
  const char* file;
  const char* message;
};

class BadWorkbook : public ::testing::TestWithParam<BadCase> {};

// Each refused with its reason; the table keeps what it held.
TEST_P(BadWorkbook, RefusedAndTableUntouched) {
  const BadCase& c = GetParam();
  DataTable t;
  t.setColCount(2);
  t.setCell(1, 0, "kept");
  const std::string message =
      testing::thrownMessage([&] { readWorkbookFile(fixture(c.file), '.', t); });
  EXPECT_NE(message.find(c.message), std::string::npos) << message;
  EXPECT_NE(message.find(c.file), std::string::npos) << message;
  EXPECT_EQ(t.colCount(), 2);
  EXPECT_EQ(t.rowCount(), 1);
  EXPECT_EQ(t.cell(1, 0), "kept");
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadWorkbook,
    ::testing::Values(
        BadCase{"cut_d20.xlsx", "damaged or truncated"},
        BadCase{"cut_d20.xls", "damaged or truncated"},
        BadCase{"lo_password.xls", "password-protected"},
        BadCase{"hand_formula_text_late.xls", "a formula lost its text"},
        BadCase{"hand_bad_boolean.xlsx", "a boolean cell holds '2'"},
        BadCase{"hand_bad_type.xlsx", "a cell of the unknown type 'x'"},
        BadCase{"hand_bad_infinity.xlsx", "a number cell holds 'INF'"},
        BadCase{"hand_bad_row.xlsx", "a row without a valid number"},
        // Parts that declare UTF-8 but hold other bytes, and a reference to no character.
        BadCase{"hand_bad_utf8_inline.xlsx",
                "the workbook is damaged (cell B1 of the first sheet holds text that is not "
                "UTF-8)"},
        BadCase{"hand_bad_utf8_date.xlsx",
                "the workbook is damaged (cell C2 of the first sheet holds text that is not "
                "UTF-8)"},
        BadCase{"hand_bad_utf8_string.xlsx",
                "the workbook is damaged (cell B1 of the first sheet holds text that is not "
                "UTF-8)"},
        BadCase{"hand_bad_utf8_reference.xlsx",
                "the workbook is damaged (cell B1 of the first sheet holds text that is not "
                "UTF-8)"},
        BadCase{"hand_bad_utf8_name.xlsx",
                "the workbook is damaged (the part xl/workbook.xml holds text that is not "
                "UTF-8)"},
        BadCase{"text_renamed.xlsx", "not an Excel workbook"},
        BadCase{"bomb_strings.xlsx", "xl/sharedStrings.xml would inflate to 314572914 bytes"},
        BadCase{"xw_row65536.xlsx", "a value in row 65536, more than the 65535 rows"},
        BadCase{"xw_row70000.xlsx", "a value in row 70000, more than the 65535 rows"},
        BadCase{"xlwt_row65536.xls", "a value in row 65536, more than the 65535 rows"}),
    [](const auto& i) {
      std::string n = i.param.file;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

struct BytesCase {
  const char* name;
  std::string bytes;
  const char* message;
};

// Hand-cut inputs no writer makes: empty, a bare compound-file signature, a zip
// signature alone, a truncated copy at many lengths.
TEST(BadWorkbook, BrokenBytes) {
  const std::string xls = readFileBytes(fixture("lo_d20.xls"));
  const std::string xlsx = readFileBytes(fixture("xw_d20.xlsx"));
  const BytesCase cases[] = {
      {"empty", "", "the file is empty"},
      {"cfb magic", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), "damaged or truncated"},
      {"zip magic", "PK\x03\x04", "damaged or truncated"},
      {"pdf", "%PDF-1.4\n", "not an Excel workbook"},
  };
  for (const BytesCase& c : cases) {
    DataTable t;
    const std::string message = testing::thrownMessage([&] { readWorkbook(c.bytes, '.', t, "x"); });
    EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
  }
  // Every cut of either book fails with a message (or, for an .xls whose cut spares the
  // streams it needs, reads the whole sheet); none crashes or half loads.
  for (const std::string* book : {&xls, &xlsx}) {
    for (size_t n = 0; n < book->size(); n += 97) {
      DataTable t;
      try {
        readWorkbook(std::string_view(*book).substr(0, n), '.', t, "cut");
        EXPECT_EQ(t.colCount(), 4) << n;
        EXPECT_EQ(t.rowCount(), 20) << n;
      } catch (const Error& e) {
        EXPECT_EQ(t.colCount(), 1) << n;
        EXPECT_EQ(t.storedColumns(), 0) << n;
      }
    }
  }
}

// The inflation budget covers all parts together, checked before each is inflated.
TEST(BadWorkbook, InflationBudgetCoversAllParts) {
  const std::string xlsx = readFileBytes(fixture("xw_d20.xlsx"));
  DataTable t;
  readWorkbook(xlsx, '.', t, "d20", ExcelLimits{1 << 20});
  EXPECT_EQ(t.rowCount(), 20);
  DataTable small;
  // The sheet (9434 bytes) fits alone, but not after the other parts (3113 bytes).
  const std::string message =
      testing::thrownMessage([&] { readWorkbook(xlsx, '.', small, "d20", ExcelLimits{10000}); });
  EXPECT_NE(message.find("limit a workbook may take"), std::string::npos) << message;
  EXPECT_EQ(small.storedColumns(), 0);
}

// A sheet is read as it inflates: the inflation limit counts what is held at once (the
// other parts, a chunk of the sheet), not the whole sheet, which may inflate past it.
TEST(BadWorkbook, InflationLimitCountsWhatIsHeldOfTheSheet) {
  testing::TempDir dir;
  const std::string path = dir.file("tall.xlsx");
  lxw_workbook_options options = {};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* wb = workbook_new_opt(path.c_str(), &options);
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Data");
  constexpr int kRows = 40000;
  for (lxw_col_t c = 0; c < 3; ++c)
    worksheet_write_string(ws, 0, c, ("Channel " + std::to_string(c + 1)).c_str(), nullptr);
  for (lxw_row_t r = 1; r < kRows; ++r)
    for (lxw_col_t c = 0; c < 3; ++c) worksheet_write_number(ws, r, c, r + 0.25 * c, nullptr);
  ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
  const std::string bytes = readFileBytes(path);
  // The sheet's XML is about 3 MB.
  DataTable t;
  readWorkbook(bytes, ',', t, "tall", ExcelLimits{size_t{2} << 20});
  ASSERT_EQ(t.rowCount(), kRows);
  ASSERT_EQ(t.colCount(), 3);
  EXPECT_EQ(row(t, 0), (Row{"Channel 1", "Channel 2", "Channel 3"}));
  EXPECT_EQ(row(t, kRows - 1), (Row{"39999", "39999,25", "39999,5"}));
  // A limit below one chunk of the sheet still refuses it.
  DataTable small;
  const std::string message = testing::thrownMessage(
      [&] { readWorkbook(bytes, '.', small, "tall", ExcelLimits{size_t{64} << 10}); });
  EXPECT_NE(message.find("limit a workbook may take"), std::string::npos) << message;
  EXPECT_EQ(small.storedColumns(), 0);
}

// A package's bytes with one part's content given anew.
std::string withPart(const std::string& package, const char* name, const std::string& content) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* bytes = zip_source_buffer_create(package.data(), package.size(), 0, &error);
  zip_source_keep(bytes);
  zip_t* zip = zip_open_from_source(bytes, 0, &error);
  zip_source_t* part = zip_source_buffer_create(content.data(), content.size(), 0, &error);
  EXPECT_TRUE(zip && part && zip_file_add(zip, name, part, ZIP_FL_OVERWRITE) >= 0);
  EXPECT_EQ(zip_close(zip), 0);
  std::string out;
  EXPECT_EQ(zip_source_open(bytes), 0);
  char buf[4096];
  for (zip_int64_t n; (n = zip_source_read(bytes, buf, sizeof buf)) > 0;)
    out.append(buf, static_cast<size_t>(n));
  zip_source_close(bytes);
  zip_source_free(bytes);
  return out;
}

// A sheet and its shared strings are read as they inflate, a chunk at a time: an
// entity, a character, a tag or a whole cell cut between two chunks reads as it does in
// one, at any chunk size; a part cut short is refused as the XML it is not, and the
// table stays as it was.
TEST(WorkbookStream, ChunksOfAnySizeReadTheSameCells) {
  testing::TempDir dir;
  const std::string path = dir.file("base.xlsx");
  lxw_workbook* wb = workbook_new(path.c_str());
  worksheet_write_string(workbook_add_worksheet(wb, "Data"), 0, 0, "shared", nullptr);
  ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  const std::string ns = " xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
  const std::string strings =
      head + "<sst" + ns +
      " count=\"3\" uniqueCount=\"3\"><si><t>a&amp;b&lt;c&gt;</t></si><si><r><rPr><b/></rPr>"
      "<t>run</t></r><r><t xml:space=\"preserve\"> two&#x263A;</t></r><rPh sb=\"0\" eb=\"1\">"
      "<t>guide</t></rPh></si>\n<si><t>\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80_x0041_</t></si></sst>";
  std::string sheet = head + "<worksheet" + ns + "><dimension ref=\"A1:D6\"/><sheetData>";
  for (int r = 1; r <= 6; r += 2) {
    const std::string a = "A" + std::to_string(r), b = "B" + std::to_string(r),
                      c = "C" + std::to_string(r), next = std::to_string(r + 1);
    sheet +=
        "<row r=\"" + std::to_string(r) + "\"><c r=\"" + a +
        "\" t=\"inlineStr\"><is><t>a&amp;b&lt;c&gt;&quot;d&apos;</t></is></c><c r=\"" + b +
        "\"><v>-0.01004856554243207</v></c><c r=\"" + c +
        "\" t=\"inlineStr\"><is><t>&#x263A;&#9731; \xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80</t></is>"
        "</c><c t=\"s\"><v>" +
        std::to_string((r - 1) % 3) + "</v></c></row>\n<row r=\"" + next +
        "\" spans=\"1:3\"><c r=\"A" + next + "\" t=\"b\"><v>1</v></c><c r=\"B" + next +
        "\" s=\"0\" ><v> 12.5 </v></c>"
        "<c t=\"inlineStr\"><is><r><t>run</t></r><r><rPr/><t xml:space=\"preserve\"> two</t>"
        "</r></is></c><c t=\"s\"><v>" +
        std::to_string(r % 3) + "</v></c></row>";
  }
  sheet += "</sheetData></worksheet>";
  const std::string base = readFileBytes(path);
  const std::string book =
      withPart(withPart(base, "xl/worksheets/sheet1.xml", sheet), "xl/sharedStrings.xml", strings);
  const std::string shared[] = {"a&b<c>", "run two\xE2\x98\xBA",
                                "\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80"
                                "A"};
  for (const size_t chunk : {size_t{1} << 20, size_t{2}, size_t{3}, size_t{5}, size_t{8},
                             size_t{13}, size_t{64}, size_t{1000}}) {
    ExcelLimits limits;
    limits.chunkBytes = chunk;
    DataTable t;
    readWorkbook(book, '.', t, "split", limits);
    ASSERT_EQ(t.rowCount(), 6) << chunk;
    ASSERT_EQ(t.colCount(), 4) << chunk;
    for (int r = 0; r < 6; r += 2) {
      EXPECT_EQ(row(t, r), (Row{"a&b<c>\"d'", "-0.0100485655424321",
                                "\xE2\x98\xBA\xE2\x98\x83 \xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80",
                                shared[r % 3]}))
          << chunk << " " << r;
      EXPECT_EQ(row(t, r + 1), (Row{"True", "12.5", "run two", shared[(r + 1) % 3]}))
          << chunk << " " << r;
    }
  }
  struct Part {
    const char* name;
    const std::string& text;
    const char* root;
  };
  for (const Part& part : {Part{"xl/worksheets/sheet1.xml", sheet, "</worksheet>"},
                           Part{"xl/sharedStrings.xml", strings, "</sst>"}}) {
    const std::string other = &part.text == &sheet ? strings : sheet;
    const char* otherName =
        &part.text == &sheet ? "xl/sharedStrings.xml" : "xl/worksheets/sheet1.xml";
    for (size_t cut = 0; cut <= part.text.rfind(part.root); cut += 23) {
      const std::string cutBook =
          withPart(withPart(base, otherName, other), part.name, part.text.substr(0, cut));
      for (const size_t chunk : {size_t{1} << 20, size_t{5}}) {
        ExcelLimits limits;
        limits.chunkBytes = chunk;
        DataTable t;
        const std::string message =
            testing::thrownMessage([&] { readWorkbook(cutBook, '.', t, "cut", limits); });
        EXPECT_NE(message.find("the part " + std::string(part.name) + " is not well-formed XML"),
                  std::string::npos)
            << cut << ": " << message;
        EXPECT_EQ(t.storedColumns(), 0) << cut;
      }
    }
  }
}

// Every workbook fixture reads the same, or is refused with the same words, whatever
// the size of the chunks its sheet or its workbook stream is read in (but for the few
// whose sheets or strings are megabytes).
TEST(WorkbookStream, EveryFixtureReadsTheSameInSmallChunks) {
  const std::set<std::string> large{"bomb_strings.xlsx",       "many_strings.xlsx",
                                    "shared_long_string.xlsx", "xw_row65535.xlsx",
                                    "xw_row65536.xlsx",        "xw_row70000.xlsx"};
  auto read = [](const std::string& bytes, size_t chunk, DataTable& t) {
    ExcelLimits limits;
    limits.chunkBytes = chunk;
    return testing::thrownMessage([&] { readWorkbook(bytes, '.', t, "book", limits); });
  };
  int opened = 0;
  for (const auto& entry : std::filesystem::directory_iterator(fixture(""))) {
    const std::string name = entry.path().filename().string();
    if (large.count(name)) continue;
    const std::string bytes = readFileBytes(entry.path().string());
    DataTable whole;
    const std::string message = read(bytes, ExcelLimits{}.chunkBytes, whole);
    for (const size_t chunk : {size_t{11}, size_t{300}}) {
      DataTable t;
      ASSERT_EQ(read(bytes, chunk, t), message) << name << " " << chunk;
      ASSERT_EQ(t.rowCount(), whole.rowCount()) << name << " " << chunk;
      ASSERT_EQ(t.colCount(), whole.colCount()) << name << " " << chunk;
      for (int c = 0; c < t.colCount(); ++c)
        for (int r = 0; r < t.rowCount(); ++r)
          if (t.cell(c, r) != whole.cell(c, r))
            FAIL() << name << " " << chunk << " " << c << " " << r;
    }
    opened += message.empty();
  }
  EXPECT_GT(opened, 20);
}

// A sheet's cells take about their text in memory, a few bytes each besides: 160,000
// numbers read within 4 MiB, next to texts that cannot be lines of a column (a line
// break, long strings that many cells share).
TEST(WorkbookMemory, CellsTakeTheirTextAndAFewBytes) {
  testing::TempDir dir;
  const std::string path = dir.file("cells.xlsx");
  lxw_workbook* wb = workbook_new(path.c_str());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Data");
  constexpr int kRows = 40000;
  const std::string longText(40, 'L');
  for (lxw_row_t r = 0; r < kRows; ++r)
    for (lxw_col_t c = 0; c < 4; ++c) worksheet_write_number(ws, r, c, r + 0.25 * c, nullptr);
  for (lxw_row_t r = 0; r < 6; ++r) {
    const std::string text = r % 3 == 0 ? "two\nlines" : r % 3 == 1 ? longText : "short";
    worksheet_write_string(ws, r, 5, text.c_str(), nullptr);
  }
  worksheet_write_string(ws, 7, 5, longText.c_str(), nullptr);
  ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
  ExcelLimits limits;
  limits.maxMemoryBytes = size_t{4} << 20;
  DataTable t;
  readWorkbook(readFileBytes(path), '.', t, "cells", limits);
  ASSERT_EQ(t.rowCount(), kRows);
  ASSERT_EQ(t.colCount(), 6);
  EXPECT_EQ(row(t, 0), (Row{"0", "0.25", "0.5", "0.75", "", "two\nlines"}));
  EXPECT_EQ(row(t, 1), (Row{"1", "1.25", "1.5", "1.75", "", longText}));
  EXPECT_EQ(row(t, kRows - 1), (Row{"39999", "39999.25", "39999.5", "39999.75", "", ""}));
  const Row texts{"two\nlines", longText, "short", "two\nlines", longText, "short",
                  "",           longText, ""};
  for (int r = 0; r < static_cast<int>(texts.size()); ++r) EXPECT_EQ(t.cell(5, r), texts[r]) << r;
}

// What reading a workbook may take in memory: its parsed parts, shared strings and
// cells together. Packages small on disk that would pass the limit are refused, with
// the limit in the message, and the table stays as it was.
TEST(BadWorkbook, MemoryLimitCoversPartsStringsAndCells) {
  struct Case {
    const char* file;
    size_t limit;
    const char* message;  // empty: read
  };
  const Case cases[] = {
      // Two million shared strings: 10 MB inflated, more than that once parsed.
      {"many_strings.xlsx", ExcelLimits{}.maxMemoryBytes, ""},
      {"many_strings.xlsx", size_t{32} << 20,
       "its part xl/sharedStrings.xml would take more than the 33554432 bytes of memory a "
       "workbook may take"},
      // One string of 1 MiB that 2100 cells share: kept once, it fits in 8 MiB.
      {"shared_long_string.xlsx", size_t{8} << 20, ""},
      {"shared_long_string.xlsx", size_t{1} << 20,
       "its part xl/sharedStrings.xml would take more than the 1048576 bytes of memory a "
       "workbook may take"},
      {"xw_d20.xlsx", 20000, "bytes of memory a workbook may take"},
      {"lo_d20.xls", 64, "would take more than the 64 bytes of memory a workbook may take"},
      {"lo_d20.xls", ExcelLimits{}.maxMemoryBytes, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " within " + std::to_string(c.limit));
    DataTable t;
    t.setCell(1, 0, "kept");
    ExcelLimits limits;
    limits.maxMemoryBytes = c.limit;
    const std::string message = testing::thrownMessage(
        [&] { readWorkbook(readFileBytes(fixture(c.file)), '.', t, c.file, limits); });
    if (message.empty()) {
      EXPECT_STREQ(c.message, "");
      if (std::string_view(c.file) == "shared_long_string.xlsx") {
        EXPECT_EQ(t.rowCount(), 2100);
        for (int r : {0, 1, 2099}) EXPECT_EQ(t.cell(0, r), std::string(1 << 20, 'x')) << r;
      } else {
        EXPECT_EQ(t.rowCount(), 20);
        EXPECT_EQ(t.cell(0, 0), "Time");
      }
    } else {
      ASSERT_STRNE(c.message, "") << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
      EXPECT_EQ(t.cell(1, 0), "kept");
    }
  }
}

}  // namespace
}  // namespace kaldren
