#include "analysis/timed_column.h"

#include <string>
#include <vector>

#include "base/error.h"
#include "data/column_extraction.h"
#include "data/shown_text.h"

namespace kaldren {

namespace {

// The extraction puts a missing value on the line between its neighbours by row; on a
// table with its own times the line runs by time, so that a log whose rate changes puts
// the value where its time is.
void interpolateByTime(const DataTable& table, int col, const std::vector<int>& rows,
                       ColumnSamples& c) {
  const size_t n = rows.size();
  std::vector<char> filled(n);
  for (size_t k = 0; k < n; ++k) filled[k] = isMissingCell(table.cell(col, rows[k]));
  interpolateFilledByTime(filled, c.times, c.Samples);
}

}  // namespace

void interpolateFilledByTime(const std::vector<char>& filled, const std::vector<double>& times,
                             TArray& samples) {
  const size_t n = filled.size();
  size_t above = n;  // the last sample read from a number, none yet
  for (size_t k = 0; k < n; ++k) {
    if (!filled[k]) {
      above = k;
      continue;
    }
    size_t below = k + 1;
    while (below < n && filled[below]) ++below;
    // Above the first number the column takes that number, as the extraction did.
    if (above == n || below == n) continue;
    const double t0 = times[above], t1 = times[below];
    const double v0 = samples[above], v1 = samples[below];
    for (size_t j = k; j < below; ++j)
      samples[j] = t1 > t0 ? v0 + (v1 - v0) * (times[j] - t0) / (t1 - t0) : v0;
    k = below - 1;
  }
}

ColumnSamples timedColumn(const DataTable& table, int col, const TableTiming& timing, char decSep) {
  ColumnSamples c;
  c.title = shownCell(table.cell(col, 0));
  if (timing.isDefault()) {
    c.end = extractColumn(table, col, decSep, c.Samples);
    c.decimals = columnDecimals(table, col, static_cast<int>(c.Samples.size()));
    return c;
  }
  // Leaving a row out moves every sample below it half a second up when the samples are
  // half a second apart whatever their rows: without a time base, Skip ends the column
  // as the default does.
  const MissingValues missing = timing.missing == MissingValues::Skip && timing.base.isDefault()
                                    ? MissingValues::End
                                    : timing.missing;
  std::vector<int> rows;
  c.end = extractColumn(table, col, decSep, c.Samples, missing, &rows);
  const int lastRow = rows.empty() ? 0 : rows.back();
  c.decimals = columnDecimals(table, col, lastRow);
  if (timing.base.isDefault()) return c;
  const SampleTimes times = sampleTimes(table, timing.base, decSep, lastRow);
  if (static_cast<size_t>(lastRow) > times.seconds.size()) {
    const size_t known = times.seconds.size();
    int row = 0;
    for (int r : rows)
      if (static_cast<size_t>(r) > known) {
        row = r;
        break;
      }
    throw Error("Column \"" + c.title + "\", row " + std::to_string(row) +
                ": the row has no time; the times end at row " + std::to_string(known));
  }
  c.times.reserve(rows.size());
  for (int r : rows) c.times.push_back(times.seconds[static_cast<size_t>(r) - 1]);
  c.clock = times.clock;
  if (missing == MissingValues::Interpolate) interpolateByTime(table, col, rows, c);
  return c;
}

}  // namespace kaldren
