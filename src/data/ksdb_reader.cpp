#include "data/ksdb_reader.h"

#include <cctype>
#include <cstdint>
#include <vector>

#include "base/error.h"
#include "data/number_text.h"
#include "data/text_lines.h"

namespace kaldren {

namespace {

// Index limits of the cells: a 16-bit row index reaches 65535, so a column keeps its
// title and 65535 values, as column extraction reads them; the same holds for columns.
constexpr uint32_t kMaxStoredCount = DataTable::kMaxCount + 1;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The grammar check alone decides for a plain decimal: only an exponent or an absurd
// number of digits can leave the double range, and only then is the value computed.
bool isNumericCell(std::string_view line, char decSep) {
  const char* p = line.data();
  const char* end = p + line.size();
  while (p < end && isBlank(*p)) ++p;
  if (p < end && (*p == '+' || *p == '-')) ++p;
  size_t digits = 0;
  bool sepSeen = false;
  for (; p < end; ++p) {
    if (*p >= '0' && *p <= '9') {
      ++digits;
    } else if (*p == decSep && !sepSeen) {
      sepSeen = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (p < end && (*p == 'e' || *p == 'E')) return isNumericLine(line, decSep);
  while (p < end && isBlank(*p)) ++p;
  if (p != end) return false;
  return digits <= 300 || isNumericLine(line, decSep);
}

int countFrom(std::string_view line, const char* what, std::string_view source) {
  const int n = strToInt(line);
  if (n > DataTable::kMaxCount) {
    throw Error("Cannot load " + sourceForMessage(source) + ": it states " + std::to_string(n) +
                " " + what + ", more than the " + std::to_string(DataTable::kMaxCount) +
                " a table can hold");
  }
  return n;
}

}  // namespace

std::string sourceForMessage(std::string_view source) {
  if (source.empty()) return "the text";
  std::string quoted;
  quoted.reserve(source.size() + 2);
  quoted += '"';
  quoted += source;
  quoted += '"';
  return quoted;
}

void readKsdb(std::string_view text, char decSep, DataTable& table, std::string_view source) {
  LineSplitter lines(text);
  std::string_view colLine;
  std::string_view rowLine;
  if (!lines.next(colLine) || !lines.next(rowLine)) {
    std::string name = sourceForMessage(source);
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    throw Error(name + " is not a valid text database: it has fewer than two lines");
  }
  const int colCount = countFrom(colLine, "columns", source);
  const int rowCount = countFrom(rowLine, "rows", source);

  // First pass: how many cells each column gets, checked against the index limits
  // before anything is written.
  const size_t cellsStart = lines.position();
  std::vector<uint32_t> cellsPerColumn;
  std::string_view line;
  while (lines.next(line)) {
    if (!cellsPerColumn.empty() && isNumericCell(line, decSep)) {
      if (++cellsPerColumn.back() > kMaxStoredCount) {
        throw Error("Cannot load " + sourceForMessage(source) + ": column " +
                    std::to_string(cellsPerColumn.size()) + " has more than " +
                    std::to_string(kMaxStoredCount) +
                    " cells, the most a column can keep (a title and " +
                    std::to_string(DataTable::kMaxCount) + " values)");
      }
      continue;
    }
    if (cellsPerColumn.size() == kMaxStoredCount) {
      throw Error("Cannot load " + sourceForMessage(source) + ": its cells make more than " +
                  std::to_string(kMaxStoredCount) + " columns, the most a table can keep");
    }
    cellsPerColumn.push_back(1);
  }

  // Second pass: the same lines, now into the columns.
  table.setColCount(colCount);
  table.setRowCount(rowCount);
  LineSplitter cells(text.substr(cellsStart));
  for (size_t c = 0; c < cellsPerColumn.size(); ++c) {
    auto& column = table.columnStorage(static_cast<int>(c));
    const size_t n = cellsPerColumn[c];
    if (column.empty()) {
      column.reserve(n);
      for (size_t r = 0; r < n; ++r) {
        cells.next(line);
        column.emplace_back(line);
      }
      continue;
    }
    // A table that was not emptied: overwrite, as setCell would.
    if (column.size() < n) column.resize(n);
    for (size_t r = 0; r < n; ++r) {
      cells.next(line);
      column[r].assign(line.data(), line.size());
    }
  }
}

void readKsdbFile(const std::string& path, char decSep, DataTable& table) {
  const std::string text = decodeText(readFileBytes(path));
  readKsdb(text, decSep, table, path);
}

}  // namespace kaldren
