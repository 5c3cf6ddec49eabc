// The file a project keeps its timing in: written and read back the same, every key
// it does not know passed over, and every value it cannot take refused with its line.
#include "data/project_companion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/thrown_message.h"

namespace kaldren {
namespace {

using testing::thrownMessage;

// Builds a companion without a data file: the last two members, the long table's source and its
// read settings, stay empty. Cases that need them spell out the whole aggregate.
ProjectCompanion companion(TimeBase base, MissingValues missing = MissingValues::End,
                           std::optional<bool> valueAxes = std::nullopt) {
  return ProjectCompanion{TableTiming{std::move(base), missing}, valueAxes, std::nullopt,
                          std::nullopt};
}

// Fields not set here keep their defaults. That matters because parsed companions are compared
// whole, so a stray value in an unused field would fail the comparison.
TimeBase interval(double seconds) {
  TimeBase b;
  b.kind = TimeKind::Interval;
  b.interval = seconds;
  return b;
}

TimeBase column(int c, std::string zone = {}) {
  TimeBase b;
  b.kind = TimeKind::Column;
  b.column = c;
  b.zone = std::move(zone);
  return b;
}

// Starts from column(), so the date's index lands in `column` and the zone is set, then changes
// the kind and adds the column of the time.
TimeBase dateAndTime(int date, int time, std::string zone) {
  TimeBase b = column(date, std::move(zone));
  b.kind = TimeKind::DateAndTime;
  b.timeColumn = time;
  return b;
}

// Each case is checked in both directions: composing must give exactly this text, with its key
// order and CR LF line ends, and parsing the text must give back an equal companion.
TEST(ProjectCompanion, IsWrittenAsKeyValueLinesAndReadBackTheSame) {
  struct Case {
    ProjectCompanion c;
    std::string text;
  };
  // Values at their default are left out: no missing line for End, no zone line for an empty zone,
  // no value_axes line when it is not set. The modification time is a count of nanoseconds with 19
  // digits, more than a double can hold exactly, and it may be negative. In CsvSettings the quote
  // comes second and a NUL there is written as none, while the file lists the quote last.
  const std::vector<Case> cases = {
      {companion(interval(1e-3)), "time=interval\r\ninterval=0.001\r\n"},
      {companion(interval(0.1), MissingValues::Interpolate),
       "time=interval\r\ninterval=0.1\r\nmissing=interpolate\r\n"},
      {companion(column(2), MissingValues::Skip), "time=column\r\ncolumn=2\r\nmissing=skip\r\n"},
      {companion(dateAndTime(0, 1, "Europe/Berlin"), MissingValues::Previous),
       "time=date_time\r\ncolumn=0\r\ntime_column=1\r\nzone=Europe/Berlin\r\nmissing=previous\r\n"},
      {companion(TimeBase{}, MissingValues::Interpolate),
       "time=default\r\nmissing=interpolate\r\n"},
      {companion(TimeBase{}, MissingValues::End, false), "time=default\r\nvalue_axes=0\r\n"},
      {companion(column(3), MissingValues::End, true),
       "time=column\r\ncolumn=3\r\nvalue_axes=1\r\n"},
      // A project of a long table names its data file, its size and its time.
      {ProjectCompanion{TableTiming{interval(1e-3), MissingValues::End}, std::nullopt,
                        LongSource{"/m/bench 1kHz.csv", 812345678, 1767225600123456789},
                        std::nullopt},
       "time=interval\r\ninterval=0.001\r\ndata=/m/bench 1kHz.csv\r\ndata_bytes=812345678\r\n"
       "data_modified=1767225600123456789\r\n"},
      {ProjectCompanion{TableTiming{}, std::nullopt, LongSource{"/m/b.csv", 9, -5}, std::nullopt},
       "time=default\r\ndata=/m/b.csv\r\ndata_bytes=9\r\ndata_modified=-5\r\n"},
      // ... and how it was read.
      {ProjectCompanion{TableTiming{}, std::nullopt, LongSource{"/m/b.csv", 9, 7},
                        CsvSettings{';', '\0', ',', false}},
       "time=default\r\ndata=/m/b.csv\r\ndata_bytes=9\r\ndata_modified=7\r\n"
       "delimiter=semicolon\r\ndecimal=comma\r\nheader=0\r\nquote=none\r\n"},
      {ProjectCompanion{TableTiming{}, std::nullopt, LongSource{"/m/b.csv", 9, 7},
                        CsvSettings{'\t', '\'', '.', true}},
       "time=default\r\ndata=/m/b.csv\r\ndata_bytes=9\r\ndata_modified=7\r\n"
       "delimiter=tab\r\ndecimal=point\r\nheader=1\r\nquote=single\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.c.needed()) << c.text;
    EXPECT_EQ(composeCompanion(c.c), c.text);
    EXPECT_EQ(parseCompanion(c.text), c.c) << c.text;
  }
  // The default companion holds nothing worth a file, and an empty text reads as that same
  // default.
  EXPECT_FALSE(ProjectCompanion{}.needed());
  EXPECT_EQ(parseCompanion(""), ProjectCompanion{});
  // The suffix is added after the project's own extension, not put in its place.
  EXPECT_EQ(companionPath("/w/rig 3.ksp"), "/w/rig 3.ksp.kaldren");
}

// What a later version may add, and what other editors write, still reads.
TEST(ProjectCompanion, PassesOverWhatItDoesNotKnow) {
  // Mixes a byte order mark, a comment, LF and CR LF line ends, a blank line, unknown keys, a
  // value with a second equals sign and a last line without an end. Only the time base, its
  // column, the zone and the missing values may come through.
  const std::string text =
      "\xEF\xBB\xBF# written by a later Kaldren\n"
      "time=column\n"
      "column=4\n"
      "\n"
      "cursor_colour=red\r\n"
      "zone=America/New_York\n"
      "units=[1/min]=rpm\n"
      "missing=previous";
  EXPECT_EQ(parseCompanion(text),
            companion(column(4, "America/New_York"), MissingValues::Previous));
}

TEST(ProjectCompanion, RefusesWhatItCannotTake) {
  struct Case {
    std::string text, message;
  };
  const std::vector<Case> cases = {
      {"time=weekly\r\n",
       "line 1 \"time=weekly\": the time base is one of default, interval, column or date_time"},
      {"time=interval\r\ninterval=-1\r\n",
       "line 2 \"interval=-1\": the interval must be a number of seconds above 0"},
      {"time=interval\ninterval=0,001\n",
       "line 2 \"interval=0,001\": the interval must be a number of seconds above 0"},
      {"time=interval\ninterval=inf\n",
       "line 2 \"interval=inf\": the interval must be a number of seconds above 0"},
      {"time=column\n\ncolumn=x\n", "line 3 \"column=x\": a column is a whole number from 0"},
      {"time=column\ncolumn=-2\n", "line 2 \"column=-2\": a column is a whole number from 0"},
      {"time=column\nmissing=none\n",
       "line 2 \"missing=none\": missing values are one of end, skip, previous or interpolate"},
      {"value_axes=yes\n", "line 1 \"value_axes=yes\": value axes are 1 or 0"},
      {"time=column\ncolumn 2\n", "line 2 \"column 2\": it is no key=value"},
      {"=2\n", "line 1 \"=2\": it is no key=value"},
      {"time=column\n", "a time base of kind column needs its column"},
      {"time=date_time\ncolumn=0\n", "a time base of kind date_time needs its time_column"},
      {"missing=skip\n", "missing=skip needs a time base other than the default"},
      {"data=\n", "line 1 \"data=\": the data file needs its name"},
      {"data=/m/b.csv\ndata_bytes=-1\n",
       "line 2 \"data_bytes=-1\": the data file's size is a whole number"},
      {"data=/m/b.csv\ndata_modified=1.5\n",
       "line 2 \"data_modified=1.5\": the data file's time is a whole number of nanoseconds"},
      {"data_bytes=10\n", "data_bytes and data_modified need their data file"},
      {"data=/m/b.csv\ndelimiter=space\n",
       "line 2 \"delimiter=space\": the delimiter is comma, semicolon or tab"},
      {"data=/m/b.csv\ndecimal=dot\n",
       "line 2 \"decimal=dot\": the decimal mark is point or comma"},
      {"data=/m/b.csv\nquote=back\n", "line 2 \"quote=back\": the quote is double, single or none"},
      {"data=/m/b.csv\nheader=yes\n", "line 2 \"header=yes\": the header is 1 or 0"},
      {"delimiter=tab\n", "delimiter, decimal, header and quote need their data file"},
  };
  // The messages are compared whole, so a change of wording in the parser has to be made here too.
  for (const Case& c : cases)
    EXPECT_EQ(thrownMessage([&] { parseCompanion(c.text); }), c.message) << c.text;
}

// Indexes count from 0, so in a table of three columns index 2 is the last that passes and 3 is
// refused.
TEST(ProjectCompanion, NamesATimeColumnTheTableLacks) {
  EXPECT_EQ(timeColumnsProblem(column(2), 3), "");
  EXPECT_EQ(timeColumnsProblem(column(3), 3),
            "it names column index 3, and the table has 3 columns");
  // The date column 0 exists but the time column 1 does not, so both indexes have to be checked.
  // The message also turns to the singular for one column.
  EXPECT_EQ(timeColumnsProblem(dateAndTime(0, 1, ""), 1),
            "it names column index 1, and the table has 1 column");
  // An interval reads no column, so even a table without columns raises no problem.
  EXPECT_EQ(timeColumnsProblem(interval(0.1), 0), "");
}

}  // namespace
}  // namespace kaldren
