#include "data/time_reader.h"

#include <cmath>
#include <utility>

#include "base/error.h"
#include "data/time_zone.h"

namespace kaldren {

namespace {

// Seconds from row 1 kept to the nanosecond (to the microsecond past some hundred days):
// a step written as 0.1 s is the double nearest 0.1, not 0.1 less the rounding of the
// moments it lies between.
double kept(double seconds) {
  const double unit = std::fabs(seconds) < 9e6 ? 1e9 : std::fabs(seconds) < 9e9 ? 1e6 : 1;
  return std::round(seconds * unit) / unit;
}

}  // namespace

TimeReader::TimeReader(std::vector<double>& seconds, ClockTime& clock, Refuse refuse)
    : seconds_(seconds), clock_(clock), refuse_(std::move(refuse)) {}

void TimeReader::refuse(int col, size_t row, std::string_view cell, const std::string& what) {
  refuse_(col, row, cell, what);
  throw Error(what);  // the callback throws; this only keeps the promise of noreturn
}

void TimeReader::useZone(const std::string& name) {
  zone_ = TimeZone::named(name);
  clock_.dates = true;
  clock_.zone = zone_->name();
}

void TimeReader::addSeconds(double seconds, int col, size_t row, std::string_view cell) {
  if (seconds_.empty()) first_ = seconds;
  if (!seconds_.empty() && kept(seconds - first_) < seconds_.back())
    refuse(col, row, cell, "is before the time above it");
  seconds_.push_back(kept(seconds - first_));
}

void TimeReader::addWritten(const WrittenTime& t, int col, size_t row, std::string_view cell) {
  Moment m{0, t.fraction};
  if (t.offset) {
    m.whole = t.seconds - *t.offset;
    if (!seconds_.empty() && m < last_) refuse(col, row, cell, "is before the time above it");
  } else {
    // In an hour the clocks repeat, the rows are read in their order: the first
    // reading that does not go back is the one meant.
    const std::vector<int64_t> moments = zone_->momentsOf(t.seconds);
    if (moments.empty()) {
      refuse(col, row, cell,
             "does not exist in the time zone " + zone_->name() + " (the clocks skip it)");
    }
    bool found = false;
    for (int64_t utc : moments) {
      m.whole = utc;
      if (seconds_.empty() || !(m < last_)) {
        found = true;
        break;
      }
    }
    if (!found) refuse(col, row, cell, "is before the time above it");
  }
  if (seconds_.empty()) {
    firstMoment_ = m;
    clock_.epoch = static_cast<double>(m.whole) + m.fraction;
  }
  last_ = m;
  seconds_.push_back(kept(static_cast<double>(m.whole - firstMoment_.whole) +
                          (m.fraction - firstMoment_.fraction)));
}

std::string_view trimmedBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

WrittenTime joinDateAndTime(std::string_view dateCell, std::string_view timeCell, int dateCol,
                            int timeCol, size_t row, const TimeReader::Refuse& refuse) {
  std::optional<WrittenTime> date;
  if (const std::optional<int64_t> days = parseDate(dateCell)) {
    date = WrittenTime{*days * 86400, 0, std::nullopt};
  } else {
    date = parseDateTime(dateCell);
  }
  if (!date) {
    refuse(dateCol, row, dateCell, "is not a date");
    throw Error("is not a date");
  }
  std::optional<WrittenTime> t = parseClockTime(timeCell);
  if (!t) {
    refuse(timeCol, row, timeCell, "is not a time");
    throw Error("is not a time");
  }
  t->seconds += date->seconds;
  t->fraction += date->fraction;
  if (!t->offset) t->offset = date->offset;
  return *t;
}

}  // namespace kaldren
