#include "analysis/timed_column.h"

#include <string>
#include <vector>

#include "base/error.h"
#include "data/column_extraction.h"
#include "data/shown_text.h"

namespace kaldren {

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
  return c;
}

}  // namespace kaldren
