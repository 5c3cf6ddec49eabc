#pragma once
// Dates and clock times as loggers and workbooks write them, read without the C
// library's locale or time zone: the zone is applied by the caller.
#include <cstdint>
#include <optional>
#include <string_view>

namespace kaldren {

// A moment as written: whole seconds and a fraction of a second, counted as if the
// wall clock were UTC (the local time), with the offset from UTC when the text gave one.
struct WrittenTime {
  int64_t seconds = 0;        // since 1970-01-01 00:00:00 of the wall clock
  double fraction = 0;        // 0 <= fraction < 1
  std::optional<int> offset;  // seconds east of UTC, when written ("Z" is 0)
};

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d);
// The date of a day since 1970-01-01.
void civilFromDays(int64_t days, int64_t& y, unsigned& m, unsigned& d);

// A date, a blank or 'T', a clock time:
//   ISO 8601 "yyyy-mm-ddThh:mm[:ss[.fff]]" with an optional "Z" or "+hh[:mm]"/"-hh[:mm]"
//   (a blank may stand for the T; the workbooks write "YYYY-MM-DD HH:MM:SS"),
//   "dd.mm.yyyy hh:mm:ss[,fff]" (a point is taken for the comma too),
//   "mm/dd/yyyy hh:mm:ss[.fff]".
// Blanks around the text are ignored; anything else is no date and time.
std::optional<WrittenTime> parseDateTime(std::string_view text);

// A date alone in one of the forms above: days since 1970-01-01.
std::optional<int64_t> parseDate(std::string_view text);

// A clock time alone, "hh:mm:ss[.fff|,fff]" (also "hh:mm"): whole seconds of the day
// and the fraction, with an optional offset as above.
std::optional<WrittenTime> parseClockTime(std::string_view text);

}  // namespace kaldren
