// kaldren-cli table: a table file (text database, plain text, delimited text with the
// settings it suggests, Excel workbook or the table part of a project) read as the program reads
// it, printed as "ColCount<TAB>RowCount" and then rows 0 to RowCount-1 of tab-separated cells.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "base/error.h"
#include "cli/cli_commands.h"
#include "data/csv_reader.h"
#include "data/data_table.h"
#include "data/excel_reader.h"
#include "data/file_kind.h"
#include "data/file_names.h"
#include "data/number_text.h"
#include "data/project_file.h"
#include "data/text_reader.h"

namespace kaldren::cli {

namespace {

const char kTableUsage[] = "usage: kaldren-cli table FILE [--reader ksdb|txt|csv|excel|ksp]";

// The text readers, a workbook import (Excel), a project's table or delimited text.
struct Reader {
  TextReader text = TextReader::None;
  bool excel = false;
  bool project = false;
  bool csv = false;
};

Reader readerNamed(const std::string& name) {
  if (name == "ksdb") return {TextReader::Ksdb, false};
  if (name == "txt") return {TextReader::Txt, false};
  if (name == "excel") return {TextReader::None, true, false};
  if (name == "ksp") return {TextReader::None, false, true};
  if (name == "csv") return {TextReader::None, false, false, true};
  throw Error("kaldren-cli table: unknown reader '" + name +
              "' (use ksdb, txt, csv, excel or ksp)");
}

// The output goes out in slices, so that a table stated huge with few cells (every
// empty cell still prints its tab) never needs its whole text in memory; a small slice
// keeps the memory of printing well below that of the table.
class Slices {
 public:
  explicit Slices(std::ostream& out) : out_(out) {}
  void put(std::string_view text) {
    if (text.size() > sizeof buf_ - used_) {
      send();
      if (text.size() > sizeof buf_) {
        out_.write(text.data(), static_cast<std::streamsize>(text.size()));
        return;
      }
    }
    // An empty cell may have no storage at all: memcpy wants a real pointer even for
    // no bytes.
    if (text.empty()) return;
    std::memcpy(buf_ + used_, text.data(), text.size());
    used_ += text.size();
  }
  void put(char c) {
    if (used_ == sizeof buf_) send();
    buf_[used_++] = c;
  }
  void finish() {
    send();
    out_.flush();
  }

 private:
  void send() {
    out_.write(buf_, static_cast<std::streamsize>(used_));
    used_ = 0;
  }

  std::ostream& out_;
  char buf_[64 * 1024];
  size_t used_ = 0;
};

void printTable(const DataTable& table, std::ostream& out) {
  Slices slices(out);
  slices.put(std::to_string(table.colCount()) + '\t' + std::to_string(table.rowCount()) + '\n');
  const int cols = table.colCount();
  int storedRows = 0;
  for (int c = 0; c < cols; ++c) storedRows = std::max(storedRows, table.storedRows(c));
  const int rows = table.rowCount();
  for (int row = 0; row < std::min(rows, storedRows); ++row) {
    for (int c = 0; c < cols; ++c) {
      if (c > 0) slices.put('\t');
      slices.put(table.cell(c, row));
    }
    slices.put('\n');
  }
  // Below the last stored cell every row is the same run of tabs.
  if (rows > storedRows) {
    const std::string emptyRow = std::string(static_cast<size_t>(cols - 1), '\t') + '\n';
    for (int row = storedRows; row < rows; ++row) slices.put(emptyRow);
  }
  slices.finish();
}

}  // namespace

int runTable(const Args& args, std::ostream& out) {
  std::string path;
  bool havePath = false;
  bool forced = false;
  Reader reader;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--reader") {
      if (i + 1 >= args.size()) throw Error(std::string(kTableUsage));
      reader = readerNamed(args[++i]);
      forced = true;
    } else if (a.rfind("--reader=", 0) == 0) {
      reader = readerNamed(a.substr(9));
      forced = true;
    } else if (a.rfind("--", 0) == 0 || havePath) {
      throw Error(std::string(kTableUsage));
    } else {
      path = a;
      havePath = true;
    }
  }
  if (!havePath) throw Error(std::string(kTableUsage));
  if (!forced) {
    const FileKind kind = fileKindOf(path);
    reader = {readerForExtension(path), kind == FileKind::Excel, kind == FileKind::Project,
              kind == FileKind::Csv};
    if (reader.text == TextReader::None && !reader.excel && !reader.project && !reader.csv) {
      throw Error("kaldren-cli table: \"" + path +
                  "\" has no extension that selects a reader (.ksdb, .KSDB, .txt, .TXT, "
                  ".csv, .CSV, .tsv, .TSV, .xls, .XLS, .xlsx, .XLSx, .ksp, .KSP); choose one with "
                  "--reader ksdb|txt|csv|excel|ksp");
    }
  }
  DataTable table;
  if (reader.excel)
    readWorkbookFile(path, systemDecimalSeparator(), table);
  else if (reader.csv)
    readCsvFile(path, table);
  else if (reader.project)
    (void)readProjectFile(path, systemDecimalSeparator(), table);
  else
    readTextTableFile(path, reader.text, systemDecimalSeparator(), table);
  printTable(table, out);
  return out ? 0 : 1;
}

}  // namespace kaldren::cli
