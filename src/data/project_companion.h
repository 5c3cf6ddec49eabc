#pragma once
// What a project keeps beside its .ksp file: the project format has no free line (its 33
// header lines are all used, every later line is a cell), so a table's timing and the
// value-axes choice go to a companion file "NAME.ksp.kaldren" of "key=value" lines:
//
//   time=interval          default | interval | column | date_time
//   interval=0.001         seconds a sample
//   column=0               the time column, or the date column
//   time_column=1          the time-of-day column (date_time)
//   zone=Europe/Berlin     empty: the machine's zone
//   missing=interpolate    end | skip | previous | interpolate
//   value_axes=1           1 or 0
//   data=/m/bench.csv      the long table's data file, which the project holds no cell of
//   data_bytes=812345678   its size when the project was saved
//   data_modified=1767225600123456789   its modification time then, in ns since 1970
//   delimiter=semicolon    how the data file was read: comma | semicolon | tab
//   decimal=comma          point | comma
//   header=0               1: its first record holds the titles; 0: it holds values
//   quote=none             double | single | none
//
// A key left out keeps its default; a key the program does not know is passed over, so
// later versions can add lines that this one still opens. Blank lines and lines that
// begin with '#' are passed over too. The file is UTF-8 (a byte-order mark is taken),
// its lines ended by CR LF when written and by LF or CR LF when read. Numbers are
// written with a decimal point whatever the locale, as the shortest text that reads
// back as the same number.
#include <optional>
#include <string>

#include "data/csv_reader.h"
#include "data/long_table.h"
#include "data/time_base.h"

namespace kaldren {

struct ProjectCompanion {
  TableTiming timing;
  std::optional<bool> valueAxes;  // none: the options' own choice
  // The data file of a project of a long table, as it was when the project was saved.
  std::optional<LongSource> data;
  // How the data file was read (its untitled columns' prefix aside), written with it;
  // none in a companion of an earlier version, whose data file is looked at again.
  std::optional<CsvSettings> csv;
  // Whether a project needs a companion at all: not for the default timing without a
  // value-axes choice or a data file, which is what a project without one opens with.
  bool needed() const { return !timing.isDefault() || valueAxes.has_value() || data; }
  friend bool operator==(const ProjectCompanion&, const ProjectCompanion&) = default;
};

// "NAME.ksp.kaldren" for the project "NAME.ksp".
std::string companionPath(const std::string& projectPath);

// The file's text: "time" first, then only the keys that differ from the defaults.
std::string composeCompanion(const ProjectCompanion& companion);

// The companion in `text`. A line that is no "key=value", or a known key with a value
// it cannot take (an unknown kind, an interval that is not a positive number, a column
// that is not a whole number from 0), throws Error naming the line and what is wrong with
// it; so does a timing that does not hold together (a time column or a date and time
// column that the kind needs and the file does not give, "skip" without a time base).
ProjectCompanion parseCompanion(const std::string& text);

// Why `base` cannot time a table of `columns` columns (a column index it names is not
// there); empty when it can.
std::string timeColumnsProblem(const TimeBase& base, int columns);

}  // namespace kaldren
