#pragma once
// A column of a long table as the pages take it: the table's own values when nothing has
// to be filled in (no copy), a filled copy when the missing-value choice fills or skips
// rows, and the times of its samples.
#include <string>

#include "analysis/column_samples.h"
#include "data/long_table.h"
#include "data/time_base.h"

namespace kaldren {

// The most values a column of the text table holds (a 16-bit count).
inline constexpr size_t kMaxShortSamples = 65535;

// Column `col` of `table` under `timing`: shared, count, SampleAbsMax, end, title,
// decimals, the times (sharedTimes, or interval) and the clock; Samples empty. Under End
// the column ends at its first missing value (a view of the table's array, count set);
// Previous and Interpolate fill the missing values above its last number (Interpolate by
// time when the table has times), Skip leaves their rows out (with a time base only:
// without one it ends the column as End does). A column with no number, or past the
// table's, has count 0. Throws Error for a sample in a row past the last of the table's
// times.
ColumnSamples longColumn(const LongTable& table, int col, const TableTiming& timing);

// A long column of at most kMaxShortSamples values as a column of the text table would
// give it (Samples, SampleCount, times), so that it is drawn and fitted as one.
ColumnSamples shortColumn(const ColumnSamples& column);

}  // namespace kaldren
