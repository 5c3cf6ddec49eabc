#include "data/txt_reader.h"

#include <algorithm>
#include <memory>

#include "base/error.h"
#include "data/ksdb_reader.h"
#include "data/text_lines.h"

namespace kaldren {

void readTxt(std::string textIn, DataTable& table, std::string_view source) {
  auto owned = std::make_unique<const std::string>(std::move(textIn));
  const std::string_view text = *owned;
  constexpr size_t kMaxLines = DataTable::kMaxCount + 1;
  const size_t n = countLines(text);
  if (n > kMaxLines) {
    throw Error("Cannot load " + sourceForMessage(source) + ": it has " + std::to_string(n) +
                " lines, more than the " + std::to_string(kMaxLines) +
                " a column can hold (a title and " + std::to_string(DataTable::kMaxCount) +
                " values)");
  }
  table.setColCount(1);
  table.setRowCount(static_cast<int>(std::min<size_t>(n, DataTable::kMaxCount)));
  if (n == 0) return;
  auto& column = table.columnStorage(0);
  if (column.size() < n) column.resize(n);
  LineSplitter lines(text);
  std::string_view line;
  for (size_t r = 0; lines.next(line); ++r) column[r] = line;
  table.keepText(std::move(owned));
}

void readTxtFile(const std::string& path, DataTable& table) {
  readTxt(decodeText(readFileBytes(path)), table, path);
}

}  // namespace kaldren
