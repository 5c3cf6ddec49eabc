#include "data/column_extraction.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/on_threads.h"
#include "data/cell_cleanup.h"
#include "data/number_text.h"
#include "data/shown_text.h"

namespace kaldren {

namespace {

// True when ProbelDel and TchkVZpt would not change `text`.
bool isClean(std::string_view text, char decSep) {
  bool clean = true;
  for (char c : text) clean &= c != ' ' && c != '\t' && ((c != '.' && c != ',') || c == decSep);
  return clean;
}

// Reads rows [from, to) into samples[row - 1]: how a stretch of the column ended.
struct Stretch {
  int from = 0, to = 0;
  int stop = 0;      // the first row that ends the column or fails; 0 when none did
  bool bad = false;  // the row at `stop` is no number (else it is empty)
};

enum class CellRead { Number, Empty, Bad };

// Cell (col, r) as the extraction reads it; `text` is the buffer of the clean-ups.
CellRead readCell(const DataTable& table, int col, int r, char decSep, std::string& text,
                  double& value) {
  const std::string_view cell = table.cell(col, r);
  std::string_view clean = cell;
  // Most cells hold no blank and no mark but decSep: the clean-ups would leave them
  // as they are, so they are read where they stand.
  if (!isClean(cell, decSep)) {
    ProbelDel(cell, text);
    TchkVZpt(text, decSep);
    clean = text;
  }
  if (clean.empty()) return CellRead::Empty;
  const auto parsed = parseNumber(clean, decSep);
  if (!parsed) return CellRead::Bad;
  value = *parsed;
  return CellRead::Number;
}

void readStretch(const DataTable& table, int col, char decSep, TArray& samples, Stretch& s) {
  // One buffer serves every cell: a column of 65535 numbers costs no allocation per cell.
  std::string text;
  text.reserve(64);
  double value = 0;
  for (int r = s.from; r < s.to; ++r) {
    const CellRead read = readCell(table, col, r, decSep, text, value);
    if (read != CellRead::Number) {
      s.stop = r;
      s.bad = read == CellRead::Bad;
      return;
    }
    samples[static_cast<size_t>(r) - 1] = value;
  }
}

// The cells of rows [from, to] that hold numbers: what an empty cell above them leaves
// out.
int numbersIn(const DataTable& table, int col, char decSep, int from, int to) {
  std::string text;
  double value = 0;
  int n = 0;
  for (int r = from; r <= to; ++r)
    n += readCell(table, col, r, decSep, text, value) == CellRead::Number ? 1 : 0;
  return n;
}

// A column of fewer rows than twice this is read on one thread.
constexpr size_t kRowsAThread = 16384;

[[noreturn]] void refuseCell(const DataTable& table, int col, int row) {
  // The message names the column and row, and quotes the cell as the file wrote it,
  // not the cleaned-up text the user never saw.
  throw Error("Column \"" + shownCell(table.cell(col, 0)) + "\", row " + std::to_string(row) +
              ": " + notValidFloatMessage(messageQuote(table.cell(col, row))));
}

int storedValueRows(const DataTable& table, int col) {
  return std::clamp(table.storedRows(col) - 1, 0, static_cast<int>(DataTable::kMaxCount));
}

}  // namespace

ColumnEnd extractColumn(const DataTable& table, int col, char decSep, TArray& samples) {
  samples.clear();
  // Every value lies among the stored cells below the title; past them the cells read
  // as empty, which ends the column.
  const int rows = storedValueRows(table, col);
  samples.resize(static_cast<size_t>(rows));
  // Parsing the numbers is most of the work: a long column is read in stretches on a few
  // threads. The stretches are then taken in order, so the column ends, or fails, at the
  // same row as read from the top.
  const size_t n = stretchCount(static_cast<size_t>(rows), kRowsAThread);
  std::vector<Stretch> stretches(n);
  onThreads(n, [&](size_t t) {
    Stretch& s = stretches[t];
    s.from =
        1 + static_cast<int>(int64_t{rows} * static_cast<int64_t>(t) / static_cast<int64_t>(n));
    s.to =
        1 + static_cast<int>(int64_t{rows} * static_cast<int64_t>(t + 1) / static_cast<int64_t>(n));
    readStretch(table, col, decSep, samples, s);
  });
  for (const Stretch& s : stretches) {
    if (s.stop == 0) continue;
    if (!s.bad) {
      samples.resize(static_cast<size_t>(s.stop) - 1);
      return {s.stop, numbersIn(table, col, decSep, s.stop + 1, rows)};
    }
    // As read from the top: the values before the cell, and a zero for it.
    samples.resize(static_cast<size_t>(s.stop));
    samples.back() = 0;
    refuseCell(table, col, s.stop);
  }
  return {};
}

bool isMissingCell(std::string_view cell) {
  while (!cell.empty() && (cell.front() == ' ' || cell.front() == '\t')) cell.remove_prefix(1);
  while (!cell.empty() && (cell.back() == ' ' || cell.back() == '\t')) cell.remove_suffix(1);
  auto is = [&](std::string_view word) {
    if (cell.size() != word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
      if ((cell[i] | 0x20) != word[i]) return false;
    return true;
  };
  // Blanks inside a cell vanish as the extraction reads it: "  " is empty, so is " \t".
  return cell.empty() || cell == "-" || is("nan") || is("na");
}

ColumnEnd extractColumn(const DataTable& table, int col, char decSep, TArray& samples,
                        MissingValues missing, std::vector<int>* rows) {
  if (rows) rows->clear();
  if (missing == MissingValues::End) {
    const ColumnEnd end = extractColumn(table, col, decSep, samples);
    if (rows)
      for (size_t k = 0; k < samples.size(); ++k) rows->push_back(static_cast<int>(k) + 1);
    return end;
  }
  samples.clear();
  const int stored = storedValueRows(table, col);
  // The value of each row down to the last number; a missing cell is NaN until filled.
  std::vector<double> values;
  std::string text;
  int last = 0;
  for (int r = 1; r <= stored; ++r) {
    double value = 0;
    if (isMissingCell(table.cell(col, r))) {
      values.push_back(std::numeric_limits<double>::quiet_NaN());
      continue;
    }
    if (readCell(table, col, r, decSep, text, value) != CellRead::Number) refuseCell(table, col, r);
    values.push_back(value);
    last = r;
  }
  values.resize(static_cast<size_t>(last));
  // Each missing row between the numbers at `above` and `below` (rows; 0 for none).
  int above = 0;
  for (int r = 1; r <= last; ++r) {
    const double v = values[static_cast<size_t>(r) - 1];
    if (!std::isnan(v)) {
      samples.push_back(v);
      if (rows) rows->push_back(r);
      above = r;
      continue;
    }
    if (missing == MissingValues::Skip) continue;
    int below = r + 1;
    while (std::isnan(values[static_cast<size_t>(below) - 1])) ++below;
    const double next = values[static_cast<size_t>(below) - 1];
    double filled = next;
    if (above > 0) {
      const double prev = values[static_cast<size_t>(above) - 1];
      filled = missing == MissingValues::Previous
                   ? prev
                   : prev + (next - prev) * (r - above) / static_cast<double>(below - above);
    }
    samples.push_back(filled);
    if (rows) rows->push_back(r);
  }
  // The cells below the last number are all missing: nothing is left out.
  if (last < stored) return {last + 1, 0};
  return {};
}

int cellDecimals(std::string_view cell) {
  size_t i = 0;
  while (i < cell.size() && cell[i] != '.' && cell[i] != ',') ++i;
  if (i == cell.size()) return 0;
  const size_t first = ++i;
  while (i < cell.size() && cell[i] >= '0' && cell[i] <= '9') ++i;
  int digits = static_cast<int>(i - first);
  if (i < cell.size() && (cell[i] == 'e' || cell[i] == 'E')) {
    if (const auto shift = parseNumber(cell.substr(i + 1), '.'))
      digits -= static_cast<int>(std::clamp(*shift, -400.0, 400.0));
  }
  return std::clamp(digits, 0, 17);
}

int columnDecimals(const DataTable& table, int col, int rows) {
  // A block of cells at a time: quicker than a call of cell() for each.
  constexpr int kBlock = 1024;
  std::string_view cells[kBlock];
  int most = 0;
  for (int from = 1; from <= rows; from += kBlock) {
    const int n = std::min(kBlock, rows - from + 1);
    table.cells(col, from, n, cells);
    for (int k = 0; k < n; ++k) most = std::max(most, cellDecimals(cells[k]));
  }
  return most;
}

}  // namespace kaldren
