/*
 * Turns a path and the text of a column index into the numbers a command computes on. readColumn
 * chains the other two: readTable picks a reader by extension and fills the table, then columnOf
 * takes one column out of it. A command on two columns can call readTable once and columnOf for
 * each.
 */
#include "cli/cli_columns.h"

#include <algorithm>
#include <limits>

#include "base/error.h"
#include "data/column_extraction.h"
#include "data/csv_reader.h"
#include "data/excel_reader.h"
#include "data/file_kind.h"
#include "data/number_text.h"
#include "data/shown_text.h"
#include "data/text_reader.h"

namespace kaldren::cli {

uint16_t Column::count() const {
  // Stops at the 16-bit limit: 70000 samples would give 65535, where a bare cast would wrap to
  // 4464.
  return static_cast<uint16_t>(
      std::min<size_t>(samples.size(), std::numeric_limits<uint16_t>::max()));
}

void readTable(const std::string& path, DataTable& table) {
  if (fileKindOf(path) == FileKind::Excel) {
    readWorkbookFile(path, systemDecimalSeparator(), table);
    return;
  }
  if (fileKindOf(path) == FileKind::Csv) {
    readCsvFile(path, table);
    return;
  }
  const TextReader reader = readerForExtension(path);
  if (reader == TextReader::None) {
    throw Error("kaldren-cli: \"" + path +
                "\" has no extension that selects a reader (.ksdb, .KSDB, .txt, .TXT, .csv, "
                ".CSV, .tsv, .TSV, .xls, .XLS, .xlsx, .XLSx)");
  }
  readTextTableFile(path, reader, systemDecimalSeparator(), table);
}

Column columnOf(const DataTable& table, const std::string& colText) {
  const int col = strToInt(colText);
  Column column;
  column.title = shownCell(table.cell(col, 0));  // for messages, as the window names it
  // A negative or too large index reads as empty cells, so it ends in the error below.
  extractColumn(table, col, systemDecimalSeparator(), column.samples);
  if (column.samples.empty()) throw Error("There is no number in column!");
  return column;
}

Column readColumn(const std::string& path, const std::string& colText) {
  // The index is checked before the file is read, as it always was.
  strToInt(colText);
  DataTable table;
  readTable(path, table);
  return columnOf(table, colText);
}

}  // namespace kaldren::cli
