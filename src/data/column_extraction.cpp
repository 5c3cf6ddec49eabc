#include "data/column_extraction.h"

#include <algorithm>
#include <cstdint>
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

}  // namespace

ColumnEnd extractColumn(const DataTable& table, int col, char decSep, TArray& samples) {
  samples.clear();
  // Every value lies among the stored cells below the title; past them the cells read
  // as empty, which ends the column.
  const int rows = std::clamp(table.storedRows(col) - 1, 0, static_cast<int>(DataTable::kMaxCount));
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
    // The message names the column and row, and quotes the cell as the file wrote it,
    // not the cleaned-up text the user never saw.
    throw Error("Column \"" + shownCell(table.cell(col, 0)) + "\", row " + std::to_string(s.stop) +
                ": " + notValidFloatMessage(messageQuote(table.cell(col, s.stop))));
  }
  return {};
}

}  // namespace kaldren
