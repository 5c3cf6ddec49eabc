#include "cli/cli_long.h"

#include <cmath>
#include <utility>
#include <vector>

#include "analysis/timed_column.h"
#include "base/error.h"
#include "cli/cli_time_options.h"
#include "data/long_csv_reader.h"
#include "data/number_text.h"
#include "data/shown_text.h"

namespace kaldren::cli {

namespace {

// Rows of `values` with a number; the missing ones (NaN) filled or left out as `missing`
// says, as the column extraction reads a text column. `rows` gets each sample's row.
// Returns where the column ended (End).
// `filled`, when given, gets whether each sample was filled in.
ColumnEnd applyMissing(std::vector<double>& values, MissingValues missing,
                       std::vector<size_t>& rows, bool keepRows, std::vector<char>* filled) {
  const size_t n = values.size();
  if (missing == MissingValues::End) {
    size_t end = 0;
    while (end < n && !std::isnan(values[end])) ++end;
    size_t below = 0;
    for (size_t k = end; k < n; ++k) below += std::isnan(values[k]) ? 0 : 1;
    values.resize(end);
    if (keepRows)
      for (size_t k = 0; k < end; ++k) rows.push_back(k);
    if (below == 0) return {};
    return {static_cast<int>(std::min<size_t>(end + 1, 0x7FFFFFFF)),
            static_cast<int>(std::min<size_t>(below, 0x7FFFFFFF))};
  }
  size_t last = n;  // the last row with a number
  while (last > 0 && std::isnan(values[last - 1])) --last;
  size_t first = 0;
  while (first < last && std::isnan(values[first])) ++first;
  size_t out = 0;
  size_t above = n;  // the row of the number above, none yet
  for (size_t k = 0; k < last; ++k) {
    double v = values[k];
    if (std::isnan(v)) {
      if (missing == MissingValues::Skip) continue;
      if (above == n) {
        v = values[first];  // above the first number the column takes that number
      } else if (missing == MissingValues::Previous) {
        v = values[above];
      } else {
        size_t below = k + 1;
        while (std::isnan(values[below])) ++below;
        const double prev = values[above], next = values[below];
        v = prev +
            (next - prev) * static_cast<double>(k - above) / static_cast<double>(below - above);
      }
    } else {
      above = k;
    }
    if (keepRows) rows.push_back(k);
    if (filled) filled->push_back(std::isnan(values[k]) ? 1 : 0);
    values[out++] = v;
  }
  values.resize(out);
  return last < n ? ColumnEnd{static_cast<int>(std::min<size_t>(last + 1, 0x7FFFFFFF)), 0}
                  : ColumnEnd{};
}

}  // namespace

bool isLongCsv(const std::string& path) { return csvIsLong(path); }

Column readLongColumn(const std::string& path, const std::string& colText,
                      const CsvChoice& chosen) {
  Column column = std::move(longColumns(path, {strToInt(colText)}, chosen).front());
  if (column.samples.empty()) throw Error("There is no number in column!");
  tellLeftOut(column.title, column.samples.size(), column.end);
  return column;
}

std::vector<Column> longColumns(const std::string& path, const std::vector<int>& cols,
                                const CsvChoice& chosen) {
  const TableTiming& timing = chosenTiming();
  std::vector<SharedValues> shared(cols.size());
  SharedValues times;
  std::vector<Column> columns(cols.size());
  {
    const LongTable table = readLongCsv(path, detectLongCsvSettings(path, chosen), timing);
    for (size_t k = 0; k < cols.size(); ++k) {
      if (cols[k] < 0 || cols[k] >= table.columns()) continue;
      columns[k].title = shownCell(table.column(cols[k]).title);
      shared[k] = table.column(cols[k]).values;
    }
    times = table.times();
  }
  // Without a time base leaving a row out would move the samples below it in time.
  const MissingValues missing = timing.missing == MissingValues::Skip && timing.base.isDefault()
                                    ? MissingValues::End
                                    : timing.missing;
  const bool timed = !timing.base.isDefault();
  // On a table with its own times the line between two numbers runs by time.
  const bool byTime = times && missing == MissingValues::Interpolate;
  for (size_t k = 0; k < cols.size(); ++k) {
    if (!shared[k]) continue;
    // The table's other columns are gone: a column asked for once holds the one
    // reference to its values, made here, so they move rather than copy.
    std::vector<double> values = shared[k].use_count() == 1
                                     ? std::move(const_cast<std::vector<double>&>(*shared[k]))
                                     : *shared[k];
    shared[k].reset();
    std::vector<size_t> rows;
    std::vector<char> filled;
    Column& column = columns[k];
    column.end = applyMissing(values, missing, rows, timed, byTime ? &filled : nullptr);
    column.samples = std::move(values);
    if (column.samples.empty() || !timed) continue;
    column.times.reserve(rows.size());
    for (size_t r : rows) {
      column.times.push_back(times ? (*times)[r] : static_cast<double>(r) * timing.base.interval);
    }
    if (byTime) interpolateFilledByTime(filled, column.times, column.samples);
  }
  return columns;
}

}  // namespace kaldren::cli
