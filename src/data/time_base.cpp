// The times of a table's rows under its time base.
#include "data/time_base.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string_view>

#include "base/error.h"
#include "data/number_text.h"
#include "data/shown_text.h"
#include "data/time_text.h"
#include "data/time_zone.h"
#include "numeric/number_format.h"

namespace kaldren {

namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

[[noreturn]] void refuse(const DataTable& table, int col, int row, std::string_view cell,
                         const std::string& what) {
  throw Error("Column \"" + shownCell(table.cell(col, 0)) + "\", row " + std::to_string(row) +
              ": '" + messageQuote(cell) + "' " + what);
}

// Seconds from row 1 kept to the nanosecond (to the microsecond past some hundred days):
// a step written as 0.1 s is the double nearest 0.1, not 0.1 less the rounding of the
// moments it lies between.
double kept(double seconds) {
  const double unit = std::fabs(seconds) < 9e6 ? 1e9 : std::fabs(seconds) < 9e9 ? 1e6 : 1;
  return std::round(seconds * unit) / unit;
}

// A moment in UTC as whole seconds and a fraction, so that steps of a tenth of a
// second stay a tenth of a second however far from 1970 they lie.
struct Moment {
  int64_t whole = 0;
  double fraction = 0;
  bool operator<(const Moment& o) const {
    return whole != o.whole ? whole < o.whole : fraction < o.fraction;
  }
};

// Reads the rows of a column of times one after another, each at or after the one
// above it.
class TimeReader {
 public:
  TimeReader(const DataTable& table, SampleTimes& out) : table_(table), out_(out) {}

  // The zone that local times without an offset are read in.
  void useZone(const std::string& name) {
    zone_ = TimeZone::named(name);
    out_.clock.dates = true;
    out_.clock.zone = zone_->name();
  }

  void addSeconds(double seconds, int col, int row, std::string_view cell) {
    if (out_.seconds.empty()) first_ = seconds;
    if (!out_.seconds.empty() && kept(seconds - first_) < out_.seconds.back())
      refuse(table_, col, row, cell, "is before the time above it");
    out_.seconds.push_back(kept(seconds - first_));
  }

  // A written date and time; `cell` is what the messages quote.
  void addWritten(const WrittenTime& t, int col, int row, std::string_view cell) {
    Moment m{0, t.fraction};
    if (t.offset) {
      m.whole = t.seconds - *t.offset;
      if (!out_.seconds.empty() && m < last_)
        refuse(table_, col, row, cell, "is before the time above it");
    } else {
      // In an hour the clocks repeat, the rows are read in their order: the first
      // reading that does not go back is the one meant.
      const std::vector<int64_t> moments = zone_->momentsOf(t.seconds);
      if (moments.empty()) {
        refuse(table_, col, row, cell,
               "does not exist in the time zone " + zone_->name() + " (the clocks skip it)");
      }
      bool found = false;
      for (int64_t utc : moments) {
        m.whole = utc;
        if (out_.seconds.empty() || !(m < last_)) {
          found = true;
          break;
        }
      }
      if (!found) refuse(table_, col, row, cell, "is before the time above it");
    }
    if (out_.seconds.empty()) {
      firstMoment_ = m;
      out_.clock.epoch = static_cast<double>(m.whole) + m.fraction;
    }
    last_ = m;
    out_.seconds.push_back(kept(static_cast<double>(m.whole - firstMoment_.whole) +
                                (m.fraction - firstMoment_.fraction)));
  }

 private:
  const DataTable& table_;
  SampleTimes& out_;
  std::shared_ptr<const TimeZone> zone_;
  double first_ = 0;
  Moment firstMoment_, last_;
};

void readTimeColumn(const DataTable& table, const TimeBase& base, char decSep, int rows,
                    SampleTimes& out) {
  TimeReader reader(table, out);
  const int col = base.column;
  std::optional<bool> numbers;  // the first cell says what the column holds
  for (int r = 1; r <= rows; ++r) {
    const std::string_view cell = trimmed(table.cell(col, r));
    if (cell.empty()) return;
    if (!numbers) {
      numbers = parseNumber(cell, decSep).has_value();
      if (!*numbers) reader.useZone(base.zone);
    }
    if (*numbers) {
      const std::optional<double> v = parseNumber(cell, decSep);
      if (!v) refuse(table, col, r, cell, "is not a time");
      reader.addSeconds(*v, col, r, cell);
    } else {
      const std::optional<WrittenTime> t = parseDateTime(cell);
      if (!t) refuse(table, col, r, cell, "is not a time");
      reader.addWritten(*t, col, r, cell);
    }
  }
}

void readDateAndTime(const DataTable& table, const TimeBase& base, int rows, SampleTimes& out) {
  TimeReader reader(table, out);
  reader.useZone(base.zone);
  for (int r = 1; r <= rows; ++r) {
    const std::string_view dateCell = trimmed(table.cell(base.column, r));
    const std::string_view timeCell = trimmed(table.cell(base.timeColumn, r));
    if (dateCell.empty() || timeCell.empty()) return;
    // A workbook's date cell may carry a time of day of its own (midnight, mostly).
    std::optional<WrittenTime> date;
    if (const std::optional<int64_t> days = parseDate(dateCell)) {
      date = WrittenTime{*days * 86400, 0, std::nullopt};
    } else {
      date = parseDateTime(dateCell);
    }
    if (!date) refuse(table, base.column, r, dateCell, "is not a date");
    std::optional<WrittenTime> t = parseClockTime(timeCell);
    if (!t) refuse(table, base.timeColumn, r, timeCell, "is not a time");
    t->seconds += date->seconds;
    t->fraction += date->fraction;
    if (!t->offset) t->offset = date->offset;
    const std::string both = std::string(dateCell) + " " + std::string(timeCell);
    reader.addWritten(*t, base.timeColumn, r, both);
  }
}

}  // namespace

SampleTimes sampleTimes(const DataTable& table, const TimeBase& base, char decSep, int rows) {
  SampleTimes out;
  switch (base.kind) {
    case TimeKind::Default:
    case TimeKind::Interval: {
      const double step = base.kind == TimeKind::Default ? 0.5 : base.interval;
      if (!(std::isfinite(step) && step > 0)) {
        throw Error("The sample interval must be a positive number of seconds, not " +
                    formatRoundTrip(step));
      }
      out.seconds.resize(static_cast<size_t>(std::max(rows, 0)));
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
