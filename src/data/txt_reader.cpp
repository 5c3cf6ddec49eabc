/*
 * Splits a decoded text into line offsets and hands buffer and offsets to the table together, so
 * no line is copied here. The other two entry points end in the TextBuffer overload, which makes
 * both size checks before it touches the table.
 */
#include "data/txt_reader.h"

#include <algorithm>
#include <vector>

#include "base/error.h"
#include "data/ksdb_reader.h"
#include "data/text_lines.h"

namespace kaldren {

void readTxt(TextBuffer textIn, DataTable& table, std::string_view source) {
  const std::string_view text = textIn.view();
  constexpr size_t kMaxLines = DataTable::kMaxCount + 1;
  // The lines as offsets in the text; past the limit they are only counted, for the
  // message.
  std::vector<DataTable::LineColumn> columns(1);
  DataTable::LineColumn& column = columns[0];
  // A guess of two bytes a line, capped at the limit: a 10-byte text reserves 6 entries.
  column.reserve(std::min(kMaxLines, text.size() / 2 + 1));
  LineSplitter lines(text);
  std::string_view line;
  while (column.size() < kMaxLines && lines.next(line))
    column.push(static_cast<uint32_t>(line.data() - text.data()));
  // A full column alone is no error; only text left past the splitter's position means a further
  // line.
  if (column.size() == kMaxLines && lines.position() < text.size()) {
    const size_t n = kMaxLines + countLines(text.substr(lines.position()));
    throw Error("Cannot load " + sourceForMessage(source) + ": it has " + std::to_string(n) +
                " lines, more than the " + std::to_string(kMaxLines) +
                " a column can hold (a title and " + std::to_string(DataTable::kMaxCount) +
                " values)");
  }
  if (text.size() > DataTable::kMaxTextBytes) {
    throw Error("Cannot load " + sourceForMessage(source) + ": its text has " +
                std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(DataTable::kMaxTextBytes) + " a table can keep");
  }
  column.finish();
  const size_t n = column.size();
  table.setColCount(1);
  table.setRowCount(static_cast<int>(std::min<size_t>(n, DataTable::kMaxCount)));
  // An empty text still leaves the table with one column and zero rows.
  if (n == 0) return;
  // `text` views the buffer given away here, so nothing may read it afterwards.
  table.adoptLines(std::move(textIn), std::move(columns));
}

void readTxt(std::string text, DataTable& table, std::string_view source) {
  readTxt(TextBuffer(std::move(text)), table, source);
}

void readTxtFile(const std::string& path, DataTable& table) {
  // The file's bytes go before the lines are placed (a decoded copy is all that is kept).
  TextBuffer text = decodeText(readFileText(path), path);
  readTxt(std::move(text), table, path);
}

}  // namespace kaldren
