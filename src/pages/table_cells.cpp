#include "pages/table_cells.h"

#include <charconv>
#include <cmath>
#include <string>

#include "data/time_base.h"

namespace kaldren {

namespace {

// A row's time as its date and clock time to the millisecond (the clock time alone for
// times without dates).
std::string timeText(double seconds, const ClockTime& clock, char mark) {
  const std::string time = timeLabel(seconds, 0.001, clock, mark);
  if (!clock.dates) return time;
  const std::string stamp = timeLabel(seconds, 2 * 86400, clock, mark);
  return stamp.substr(0, stamp.find(' ')) + ' ' + time;
}

}  // namespace

std::string_view TableCells::cell(int col, int row) const {
  if (!long_ || row < 1) return table_.cell(col, row);
  if (col < 0 || col >= long_->columns()) return {};
  const LongColumn& c = long_->column(col);
  const size_t at = static_cast<size_t>(row) - 1;
  if (!c.values || at >= c.values->size()) return {};
  const double v = (*c.values)[at];
  if (std::isnan(v)) {
    // A column of dates or clock times became the rows' times as it was read.
    const SharedValues& times = long_->times();
    if (c.decimals >= 0 || !times || at >= times->size()) return {};
    written_ = timeText((*times)[at], long_->clock(), mark_);
    return written_;
  }
  // Room for any double in fixed notation with as many decimals as a cell may have.
  char buf[400];
  std::to_chars_result r{buf, std::errc::value_too_large};
  if (c.decimals >= 0 && c.decimals <= 60)
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, c.decimals);
  if (r.ec != std::errc()) r = std::to_chars(buf, buf + sizeof buf, v);
  written_.assign(buf, r.ptr);
  if (mark_ != '.')
    for (char& ch : written_)
      if (ch == '.') ch = mark_;
  return written_;
}

}  // namespace kaldren
