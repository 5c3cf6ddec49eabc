#include "cli/cli_columns.h"

#include <algorithm>
#include <iostream>
#include <limits>

#include "analysis/column_samples.h"
#include "base/captions.h"
#include "base/error.h"
#include "data/column_extraction.h"
#include "data/number_text.h"
#include "data/readers.h"
#include "data/shown_text.h"

namespace kaldren::cli {

uint16_t Column::count() const {
  return static_cast<uint16_t>(
      std::min<size_t>(samples.size(), std::numeric_limits<uint16_t>::max()));
}

void readTable(const std::string& path, DataTable& table) {
  // Every reader of data: a project is no data file here.
  auto data = [](const Reader& r) { return r.kind != FileKind::Project; };
  const Reader* reader = readerOfPath(path);
  if (!reader || !data(*reader)) {
    throw Error("kaldren-cli: \"" + path + "\" has no extension that selects a reader (" +
                extensionList(data) + ")");
  }
  reader->readFile(path, systemDecimalSeparator(), table);
}

Column columnOf(const DataTable& table, const std::string& colText) {
  const int col = strToInt(colText);
  Column column;
  column.title = shownCell(table.cell(col, 0));  // for messages, as the window names it
  const ColumnEnd end = extractColumn(table, col, systemDecimalSeparator(), column.samples);
  if (column.samples.empty()) throw Error("There is no number in column!");
  tellLeftOut(column.title, column.count(), end);
  return column;
}

void tellLeftOut(const std::string& title, size_t used, ColumnEnd end) {
  const std::string text =
      leftOutText(std::string(english(Caption::ColumnLeftOut)), title, used, end);
  if (!text.empty()) std::cerr << text << '\n';
}

Column readColumn(const std::string& path, const std::string& colText) {
  // The index is checked before the file is read, as it always was.
  strToInt(colText);
  DataTable table;
  readTable(path, table);
  return columnOf(table, colText);
}

}  // namespace kaldren::cli
