#pragma once
// A column of the table as numbers, as the column extraction (CM) hands it to a page.
#include <cstdint>
#include <string>
#include <vector>

#include "data/column_extraction.h"
#include "data/long_table.h"
#include "data/time_base.h"
#include "numeric/tarray.h"

namespace kaldren {

struct ColumnSamples {
  TArray Samples;            // element k from row k + 1
  uint16_t SampleCount = 0;  // the entries of Samples
  double SampleAbsMax = 0;   // their largest absolute value
  // The column as its picker shows it: the fits name it in their messages.
  std::string title;
  // Where the column ended, and what the user reads of the numbers below the empty cell
  // that ended it (ColumnLeftOut); empty when none follow.
  ColumnEnd end;
  std::string leftOut;
  // The time of each sample in seconds from the table's row 1, under the table's time
  // base; empty under the default base, where sample k lies at 0.5 k s.
  std::vector<double> times;
  // How those times read as clock times (dates).
  ClockTime clock;
  // The most decimals the column's cells were written with (the precision a readout
  // shows its numbers in); -1: not known.
  int decimals = -1;

  // A column of a long table, too long for Samples: its first `count` values in
  // `shared` (the table's own array when nothing had to be filled in, so nothing is
  // copied), Samples then empty and SampleCount 0. Its times: `sharedTimes` (one a
  // value) when the table has times of its own, else `interval` seconds a sample from 0
  // under an interval base; neither under the default base (0.5 s a sample).
  SharedValues shared;
  size_t count = 0;
  SharedValues sharedTimes;
  double interval = 0;
  bool isLong() const { return shared != nullptr; }
  // The time of sample k of a long column, in seconds from row 1.
  double longSeconds(size_t k) const {
    if (sharedTimes) return (*sharedTimes)[k];
    return static_cast<double>(k) * (interval > 0 ? interval : 0.5);
  }
  // Whether a long column lies on the table's own time (times or an interval).
  bool longTimed() const { return sharedTimes != nullptr || interval > 0; }
};

// `caption` (ColumnLeftOut in some language) with %1 the title, %2 the values used, %3
// those and the ones left out, %4 the empty row; nothing when nothing is left out.
std::string leftOutText(const std::string& caption, const std::string& title, size_t used,
                        ColumnEnd end);

}  // namespace kaldren
