#pragma once
// A column of the table read under the table's timing: its numbers as its missing-value
// choice reads them, and the time of each.
#include <vector>

#include "analysis/column_samples.h"
#include "data/data_table.h"
#include "data/time_base.h"

namespace kaldren {

// Column `col` of `table`: Samples, end, title, decimals, and under a time base the
// times of the samples (their rows' times; Skip leaves rows out but never moves a sample
// in time) and the clock. Under the default timing this is the plain extraction, times
// empty. SampleCount and SampleAbsMax are the caller's. Throws Error for a cell that is
// no number or no time, and for a sample in a row past the last time of the time column.
ColumnSamples timedColumn(const DataTable& table, int col, const TableTiming& timing, char decSep);

// The samples filled in for missing values (filled[k]) between two read from numbers put
// on the line between those by time; those above the first or below the last kept.
void interpolateFilledByTime(const std::vector<char>& filled, const std::vector<double>& times,
                             TArray& samples);

}  // namespace kaldren
