// kaldren-cli table: a table file (text database, plain text, Excel workbook or the
// table part of a project) read as the program reads it, printed as
// "ColCount<TAB>RowCount" and then rows 0 to RowCount-1 of tab-separated cells.
#include <algorithm>
#include <string>
#include <vector>

#include "base/error.h"
#include "cli/cli_commands.h"
#include "data/file_names.h"
#include "data/data_table.h"
#include "data/excel_reader.h"
#include "data/file_kind.h"
#include "data/number_text.h"
#include "data/project_file.h"
#include "data/text_reader.h"

namespace kaldren::cli {

namespace {

const char kTableUsage[] = "usage: kaldren-cli table FILE [--reader ksdb|txt|excel|ksp]";

// The text readers, a workbook import (Excel), or a project's table.
struct Reader {
  TextReader text = TextReader::None;
  bool excel = false;
  bool project = false;
};

Reader readerNamed(const std::string& name) {
  if (name == "ksdb") return {TextReader::Ksdb, false};
  if (name == "txt") return {TextReader::Txt, false};
  if (name == "excel") return {TextReader::None, true, false};
  if (name == "ksp") return {TextReader::None, false, true};
  throw Error("kaldren-cli table: unknown reader '" + name + "' (use ksdb, txt, excel or ksp)");
}

// The output goes out in slices, so that a table stated huge with few cells (every
// empty cell still prints its tab) never needs its whole text in memory.
void printTable(const DataTable& table, std::ostream& out) {
  constexpr size_t kSlice = 1 << 20;
  std::string buf;
  buf.reserve(kSlice + 4096);
  buf += std::to_string(table.colCount());
  buf += '\t';
  buf += std::to_string(table.rowCount());
  buf += '\n';
  // The columns, looked up once rather than per cell.
  std::vector<const std::vector<std::string_view>*> columns;
  for (int c = 0; c < table.colCount(); ++c) columns.push_back(&table.columnStorage(c));
  size_t storedRows = 0;
  for (const auto* col : columns) storedRows = std::max(storedRows, col->size());
  const auto rows = static_cast<size_t>(table.rowCount());
  for (size_t row = 0; row < std::min(rows, storedRows); ++row) {
    for (size_t c = 0; c < columns.size(); ++c) {
      if (c > 0) buf += '\t';
      if (row < columns[c]->size()) buf += (*columns[c])[row];
      if (buf.size() >= kSlice) {
        out.write(buf.data(), static_cast<std::streamsize>(buf.size()));
        buf.clear();
      }
    }
    buf += '\n';
  }
  // Below the last stored cell every row is the same run of tabs.
  if (rows > storedRows) {
    const std::string emptyRow = std::string(columns.size() - 1, '\t') + '\n';
    for (size_t row = storedRows; row < rows; ++row) {
      buf += emptyRow;
      if (buf.size() >= kSlice) {
        out.write(buf.data(), static_cast<std::streamsize>(buf.size()));
        buf.clear();
      }
    }
  }
  out.write(buf.data(), static_cast<std::streamsize>(buf.size()));
  out.flush();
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
    reader = {readerForExtension(path), kind == FileKind::Excel, kind == FileKind::Project};
    if (reader.text == TextReader::None && !reader.excel && !reader.project) {
      throw Error("kaldren-cli table: \"" + path +
                  "\" has no extension that selects a reader (.ksdb, .KSDB, .txt, .TXT, "
                  ".xls, .XLS, .xlsx, .XLSx, .ksp, .KSP); choose one with --reader "
                  "ksdb|txt|excel|ksp");
    }
  }
  DataTable table;
  if (reader.excel)
    readWorkbookFile(path, systemDecimalSeparator(), table);
  else if (reader.project)
    (void)readProjectFile(path, systemDecimalSeparator(), table);
  else
    readTextTableFile(path, reader.text, systemDecimalSeparator(), table);
  printTable(table, out);
  return out ? 0 : 1;
}

}  // namespace kaldren::cli
