/*
 * Cuts a long table's column down to the samples a page can use. longColumn settles the
 * missing-value rule and the time source first, then shares the table's array or builds a new one,
 * and last checks the times and takes the largest magnitude. shortColumn turns such a result into
 * the form with Samples and times.
 */
#include "analysis/long_column.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/error.h"

namespace kaldren {

namespace {

// Fills the missing values of v[0 .. n) in place: above the first number that number,
// below it the previous one (Previous) or the line between the numbers around them
// (Interpolate, by time when `times` is given, else by index).
void fillMissing(std::vector<double>& v, size_t n, bool interpolate, const double* times) {
  size_t first = 0;
  while (first < n && std::isnan(v[first])) ++first;
  // Without a single number there is nothing to fill from, and v[first] below would lie past the
  // range.
  if (first == n) return;
  std::fill(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(first), v[first]);
  size_t above = first;
  for (size_t k = first + 1; k < n; ++k) {
    if (!std::isnan(v[k])) {
      above = k;
      continue;
    }
    size_t below = k + 1;
    while (below < n && std::isnan(v[below])) ++below;
    // v[above] is a real number or the filled start; v1 falls back to v0 when no number follows
    // the gap.
    const double v0 = v[above], v1 = below < n ? v[below] : v0;
    for (size_t j = k; j < below; ++j) {
      if (!interpolate || below == n) {
        v[j] = v0;
        continue;
      }
      const double x0 = times ? times[above] : static_cast<double>(above);
      const double x1 = times ? times[below] : static_cast<double>(below);
      const double x = times ? times[j] : static_cast<double>(j);
      // With 10 at index 2 and 16 at index 5, indexes 3 and 4 become 12 and 14. Times that do not
      // increase across the gap repeat v0 instead of dividing by zero.
      v[j] = x1 > x0 ? v0 + (v1 - v0) * (x - x0) / (x1 - x0) : v0;
    }
    // The loop's own step then lands on below, whose number becomes the next above.
    k = below - 1;
  }
}

double absMax(const std::vector<double>& v, size_t n) {
  double m = 0;
  for (size_t k = 0; k < n; ++k) m = std::max(m, std::fabs(v[k]));
  return m;
}

int clampedInt(size_t n) { return static_cast<int>(std::min<size_t>(n, 2147483647u)); }

}  // namespace

ColumnSamples longColumn(const LongTable& table, int col, const TableTiming& timing) {
  ColumnSamples c;
  // As a column past the text table's: no number.
  if (col < 0 || col >= table.columns()) return c;
  const LongColumn& source = table.column(col);
  c.title = source.title;
  c.decimals = source.decimals;
  c.clock = table.clock();
  if (!source.values) return c;
  const std::vector<double>& v = *source.values;
  const size_t size = v.size();

  // As in a column of the text table: without a time base, leaving a row out would move
  // every sample below it, so Skip ends the column there.
  MissingValues missing = timing.missing;
  if (missing == MissingValues::Skip && timing.base.isDefault()) missing = MissingValues::End;
  const SharedValues& times = table.times();
  // Under the default base both time fields stay unset, and longSeconds falls back to 0.5 s a
  // sample. Times of the table's own take precedence over an interval.
  if (!timing.base.isDefault()) {
    if (times)
      c.sharedTimes = times;
    else if (timing.base.kind == TimeKind::Interval && timing.base.interval > 0)
      c.interval = timing.base.interval;
  }

  size_t firstMissing = 0;
  while (firstMissing < size && !std::isnan(v[firstMissing])) ++firstMissing;
  if (missing == MissingValues::End) {
    c.count = firstMissing;
    size_t below = 0;
    for (size_t k = firstMissing; k < size; ++k) below += !std::isnan(v[k]);
    // The row is counted from 1. For 1, 2, 3, empty, 5, empty, 7 the count is 3, the empty row 4,
    // and the values below 2, as empty cells are not counted.
    if (below > 0) c.end = {clampedInt(firstMissing + 1), clampedInt(below)};
    // The whole array is shared; count alone keeps readers above the first missing value.
    c.shared = source.values;
  } else {
    // Empty cells after the last number are dropped, not filled. A column with no number gets last
    // = 0 and so count 0.
    size_t last = size;
    while (last > 0 && std::isnan(v[last - 1])) --last;
    if (firstMissing >= last) {
      c.shared = source.values;  // nothing inside the column is missing
      c.count = last;
    } else if (missing == MissingValues::Skip) {
      auto kept = std::make_shared<std::vector<double>>();
      auto keptTimes = std::make_shared<std::vector<double>>();
      for (size_t k = 0; k < last; ++k) {
        if (std::isnan(v[k])) continue;
        kept->push_back(v[k]);
        // Each sample keeps its row's time.
        if (times || c.interval > 0)
          keptTimes->push_back(times && k < times->size() ? (*times)[k]
                                                          : c.interval * static_cast<double>(k));
      }
      // Read before the move below, which leaves kept null.
      c.count = kept->size();
      c.shared = std::move(kept);
      // With rows left out, sample k is no longer row k, so an interval cannot place it: at 2 s a
      // row with the second row missing, the times run 0, 4, 6. The interval is cleared because
      // the listed times now hold its effect.
      if (times || c.interval > 0) {
        c.sharedTimes = std::move(keptTimes);
        c.interval = 0;
      }
    } else {
      auto filled = std::make_shared<std::vector<double>>(
          v.begin(), v.begin() + static_cast<std::ptrdiff_t>(last));
      // Interpolating by time reads a time for every row up to last; a shorter list is not touched
      // here, and the check below then throws.
      const bool byTime = c.sharedTimes && c.sharedTimes->size() >= last;
      fillMissing(*filled, last, missing == MissingValues::Interpolate,
                  byTime ? c.sharedTimes->data() : nullptr);
      c.count = last;
      c.shared = std::move(filled);
    }
  }
  // longSeconds indexes the times without a bounds check, so a column with more samples than times
  // must not get out.
  if (c.sharedTimes && c.sharedTimes->size() < c.count)
    throw Error("Column \"" + c.title + "\", row " + std::to_string(c.sharedTimes->size() + 1) +
                ": the row has no time; the times end at row " +
                std::to_string(c.sharedTimes->size()));
  c.SampleAbsMax = absMax(*c.shared, c.count);
  return c;
}

// The column must be long (isLong), as its shared array is read unconditionally. Clearing shared
// in the copy makes isLong false there, and values past kMaxShortSamples are cut off.
ColumnSamples shortColumn(const ColumnSamples& column) {
  ColumnSamples c = column;
  const size_t n = std::min(column.count, kMaxShortSamples);
  c.shared = nullptr;
  c.sharedTimes = nullptr;
  c.count = 0;
  c.interval = 0;
  c.Samples.assign(column.shared->begin(), column.shared->begin() + static_cast<std::ptrdiff_t>(n));
  c.SampleCount = static_cast<uint16_t>(n);
  // Asks the original, since the copy's time fields are already cleared. Under the default base
  // times stays empty.
  if (column.longTimed()) {
    c.times.resize(n);
    for (size_t k = 0; k < n; ++k) c.times[k] = column.longSeconds(k);
  }
  return c;
}

}  // namespace kaldren
