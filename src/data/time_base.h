#pragma once
// The time of a table's rows. By default a sample is half a second, as the program has
// always drawn it; a table may instead be timed by an interval or rate the user types,
// by a column of times (numbers in seconds, or dates and clock times as loggers write
// them), or by a date column and a time column joined. Local times without an offset
// are read in a time zone the user chooses (the machine's by default).
#include <cstdint>
#include <string>
#include <vector>

#include "data/data_table.h"

namespace kaldren {

enum class TimeKind : uint8_t {
  Default,      // 0.5 s a sample
  Interval,     // `TimeBase::interval` seconds a sample
  Column,       // the times of `TimeBase::column`
  DateAndTime,  // the date in `TimeBase::column`, the time of day in `TimeBase::timeColumn`
};

// What a column's empty, "NaN", "NA" and "-" cells mean when they stand inside it.
enum class MissingValues : uint8_t {
  End,          // the column ends there (the default: "NaN", "NA" and "-" are not numbers)
  Skip,         // the row is left out of the column's curve (only with a time base)
  Previous,     // the previous value is carried on
  Interpolate,  // the value lies on the line between its neighbours
};

struct TimeBase {
  TimeKind kind = TimeKind::Default;
  double interval = 0.5;  // seconds a sample, for Interval
  int column = -1;        // the time column, or the date column
  int timeColumn = -1;    // the time-of-day column, for DateAndTime
  std::string zone;       // a zone name ("Europe/Berlin"); empty: the machine's zone
  bool isDefault() const { return kind == TimeKind::Default; }
  friend bool operator==(const TimeBase&, const TimeBase&) = default;
};

// What is kept with a loaded table of how to read it: its time base and what its missing
// values mean. Reloading the table keeps it; opening another file starts from the default.
struct TableTiming {
  TimeBase base;
  MissingValues missing = MissingValues::End;
  bool isDefault() const { return base.isDefault() && missing == MissingValues::End; }
  friend bool operator==(const TableTiming&, const TableTiming&) = default;
};

// How the times of a table read as clock times: set for times read from dates.
struct ClockTime {
  bool dates = false;
  double epoch = 0;  // row 1 in UTC seconds since 1970-01-01
  std::string zone;  // the zone the clock times are shown in (resolved, never empty)
  friend bool operator==(const ClockTime&, const ClockTime&) = default;
};

// The times of a table's rows 1, 2, ...: seconds[k] is row k + 1, in seconds from row 1.
struct SampleTimes {
  std::vector<double> seconds;
  ClockTime clock;
};

// The times of rows 1 .. `rows` under `base`. Default and Interval read no cell; a time
// column is read down to its first empty cell or row `rows`, whichever comes first. A
// cell that is not a time, or a time before the one above it, throws Error naming the
// column and the row.
SampleTimes sampleTimes(const DataTable& table, const TimeBase& base, char decSep, int rows);

// The label of an axis at `seconds` from row 1, on an axis that shows `span` seconds:
// seconds, mm:ss or clock time (for dates) as fits the span; numbers with `decSep`.
std::string timeLabel(double seconds, double span, const ClockTime& clock, char decSep);

}  // namespace kaldren
