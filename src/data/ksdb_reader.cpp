#include "data/ksdb_reader.h"

#include <algorithm>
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
    } else if ((*p == '.' || *p == ',' || *p == decSep) && !sepSeen) {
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

std::string sourceForMessage(std::string_view source) {
  if (source.empty()) return "the text";
  std::string quoted;
  quoted.reserve(source.size() + 2);
  quoted += '"';
  quoted += source;
  quoted += '"';
  return quoted;
}

void readKsdb(TextBuffer textIn, char decSep, DataTable& table, std::string_view source) {
  const std::string_view text = textIn.view();
  if (text.size() > DataTable::kMaxTextBytes) {
    throw Error("Cannot load " + sourceForMessage(source) + ": its text has " +
                std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(DataTable::kMaxTextBytes) + " a table can keep");
  }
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
  placeCells(std::move(textIn), lines.position(), colCount, rowCount, decSep, table, source);
}

void placeCells(TextBuffer owned, size_t cellsFrom, int colCount, int rowCount, char decSep,
                DataTable& table, std::string_view source) {
  const std::string_view text = owned.view();
  LineSplitter lines(text.substr(cellsFrom));
  const size_t textLeft = text.size() - cellsFrom;

  // The columns are built aside, as offsets of their lines in the text, and handed to
  // the table with the text only when all of it has been read, so a refused file
  // leaves the table as it was.
  std::vector<DataTable::LineColumn> columns;
  // A column reserves the stated rows, but never more than the rest of the text can
  // fill (a value line takes at least two bytes), so a count line that lies costs no
  // memory; a column that fell short gives its spare room back.
  auto startColumn = [&](std::string_view title) {
    if (!columns.empty()) columns.back().finish();
    if (columns.size() == kMaxStoredCount) {
      throw Error("Cannot load " + sourceForMessage(source) + ": its cells make more than " +
                  std::to_string(kMaxStoredCount) + " columns, the most a table can keep");
    }
    const size_t left = textLeft - lines.position();
    auto& column = columns.emplace_back();
    column.reserve(
        std::min<size_t>({static_cast<size_t>(rowCount) + 1, kMaxStoredCount, left / 2 + 1}));
    column.push(static_cast<uint32_t>(title.data() - text.data()));
    column.valuesNumericUnder(decSep);
  };
  std::string_view line;
  while (lines.next(line)) {
    if (columns.empty() || !isNumericCell(line, decSep)) {
      startColumn(line);
      continue;
    }
    auto& column = columns.back();
    if (column.size() == kMaxStoredCount) {
      throw Error("Cannot load " + sourceForMessage(source) + ": column " +
                  std::to_string(columns.size()) + " has more than " +
                  std::to_string(kMaxStoredCount) +
                  " cells, the most a column can keep (a title and " +
                  std::to_string(DataTable::kMaxCount) + " values)");
    }
    column.push(static_cast<uint32_t>(line.data() - text.data()));
  }
  if (!columns.empty()) columns.back().finish();

  table.setColCount(colCount);
  table.setRowCount(rowCount);
  table.adoptLines(std::move(owned), std::move(columns));
}

void readKsdb(std::string text, char decSep, DataTable& table, std::string_view source) {
  readKsdb(TextBuffer(std::move(text)), decSep, table, source);
}

void readKsdbFile(const std::string& path, char decSep, DataTable& table) {
  // The file's bytes go before the cells are placed (a decoded copy is all that is kept).
  TextBuffer text = decodeText(readFileText(path), path);
  readKsdb(std::move(text), decSep, table, path);
}

}  // namespace kaldren
