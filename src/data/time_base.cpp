// The times of a table's rows under its time base.
#include "data/time_base.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string_view>

#include "base/error.h"
#include "data/number_text.h"
#include "data/shown_text.h"
#include "data/time_reader.h"
#include "numeric/number_format.h"

namespace kaldren {

namespace {

// Row 0 of the table holds the column's heading, so data rows count from 1 and `row` goes into the
// message unchanged.
[[noreturn]] void refuse(const DataTable& table, int col, size_t row, std::string_view cell,
                         const std::string& what) {
  throw Error("Column \"" + shownCell(table.cell(col, 0)) + "\", row " + std::to_string(row) +
              ": '" + messageQuote(cell) + "' " + what);
}

// The callback holds the table by reference, so it must not outlive it. It never returns normally:
// refuse() throws.
TimeReader::Refuse refuserOf(const DataTable& table) {
  return [&table](int col, size_t row, std::string_view cell, const std::string& what) {
    refuse(table, col, row, cell, what);
  };
}

// Fills `out` through the reader until the first blank cell or row `rows`, so `out.seconds` may
// end up shorter than `rows`.
void readTimeColumn(const DataTable& table, const TimeBase& base, char decSep, int rows,
                    SampleTimes& out) {
  TimeReader reader(out.seconds, out.clock, refuserOf(table));
  const int col = base.column;
  std::optional<bool> numbers;  // the first cell says what the column holds
  for (int r = 1; r <= rows; ++r) {
    const std::string_view cell = trimmedBlanks(table.cell(col, r));
    if (cell.empty()) return;
    if (!numbers) {
      // Decided once, for the whole column: after a first cell of "12", a date further down is
      // refused rather than read as a date. The zone is set here, before the first written time is
      // added; a column of numbers needs none.
      numbers = parseNumber(cell, decSep).has_value();
      if (!*numbers) reader.useZone(base.zone);
    }
    if (*numbers) {
      const std::optional<double> v = parseNumber(cell, decSep);
      if (!v) refuse(table, col, static_cast<size_t>(r), cell, "is not a time");
      reader.addSeconds(*v, col, static_cast<size_t>(r), cell);
    } else {
      const std::optional<WrittenTime> t = parseDateTime(cell);
      if (!t) refuse(table, col, static_cast<size_t>(r), cell, "is not a time");
      reader.addWritten(*t, col, static_cast<size_t>(r), cell);
    }
  }
}

// A row counts only when both cells are filled: the first row with either one blank ends the
// times, and the rows before it stay. The refuser also goes to joinDateAndTime, which is given
// both column numbers to report against.
void readDateAndTime(const DataTable& table, const TimeBase& base, int rows, SampleTimes& out) {
  const TimeReader::Refuse refuser = refuserOf(table);
  TimeReader reader(out.seconds, out.clock, refuser);
  reader.useZone(base.zone);
  for (int r = 1; r <= rows; ++r) {
    const std::string_view dateCell = trimmedBlanks(table.cell(base.column, r));
    const std::string_view timeCell = trimmedBlanks(table.cell(base.timeColumn, r));
    if (dateCell.empty() || timeCell.empty()) return;
    const size_t row = static_cast<size_t>(r);
    const WrittenTime t =
        joinDateAndTime(dateCell, timeCell, base.column, base.timeColumn, row, refuser);
    // Joined so that the text handed over with the time shows the date as well as the time of day.
    const std::string both = std::string(dateCell) + " " + std::string(timeCell);
    reader.addWritten(t, base.timeColumn, row, both);
  }
}

}  // namespace

SampleTimes sampleTimes(const DataTable& table, const TimeBase& base, char decSep, int rows) {
  SampleTimes out;
  switch (base.kind) {
    case TimeKind::Default:
    case TimeKind::Interval: {
      const double step = base.kind == TimeKind::Default ? 0.5 : base.interval;
      // Written as a negated test so that NaN is refused along with infinities, zero and negative
      // steps.
      if (!(std::isfinite(step) && step > 0)) {
        throw Error("The sample interval must be a positive number of seconds, not " +
                    formatRoundTrip(step));
      }
      // A negative `rows` gives no times; cast directly to size_t it would become a huge size.
      out.seconds.resize(static_cast<size_t>(std::max(rows, 0)));
      // Each time is multiplied out rather than summed, so rounding errors do not build up down
      // the table. With a step of 0.5, row 1 is at 0 and row 4 (k = 3) at 1.5.
      for (size_t k = 0; k < out.seconds.size(); ++k)
        out.seconds[k] = static_cast<double>(k) * step;
      break;
    }
    case TimeKind::Column:
      readTimeColumn(table, base, decSep, rows, out);
      break;
    case TimeKind::DateAndTime:
      readDateAndTime(table, base, rows, out);
      break;
  }
  return out;
}

}  // namespace kaldren
