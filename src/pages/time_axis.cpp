#include "pages/time_axis.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/error.h"
#include "data/time_zone.h"
#include "numeric/number_format.h"

namespace kaldren {

namespace {

// The seconds from row 1 at which the clock of `clock`'s zone last read midnight before
// it (0 for times that are no clock times), so that ticks fall on whole hours.
double clockOrigin(const ClockTime& clock) {
  if (!clock.dates) return 0;
  int offset = 0;
  try {
    offset = TimeZone::named(clock.zone)->offsetAt(static_cast<int64_t>(std::floor(clock.epoch)));
  } catch (const Error&) {
    // A zone that cannot be read any more: the ticks count from UTC's midnight.
  }
  const double local = clock.epoch + offset;
  return -(local - 86400 * std::floor(local / 86400));
}

}  // namespace

model::Axis timeAxis(model::Axis axis, TimeSpan span, const ClockTime& clock, char decSep) {
  if (!(span.last > span.first)) span.last = span.first + 1;
  axis.min = span.first;
  axis.max = span.last;
  axis.labels = true;
  axis.ticks = true;
  const double length = span.last - span.first;
  axis.timeSteps = true;
  axis.timeOrigin = clockOrigin(clock);
  // Zoomed in, the labels tell the finer steps the narrower range needs.
  axis.labelText = [length, clock, decSep](double seconds, double shown) {
    return timeLabel(seconds, shown > 0 && shown < length ? shown : length, clock, decSep);
  };
  return axis;
}

std::function<std::string(double, double)> valueLabels(double from, double to, double first,
                                                       double last, char decSep) {
  const double per = to != from ? (last - first) / (to - from) : 0;
  // Below this a value is the rounding of a zero (a tick put at the value 0).
  const double nought = 1e-12 * std::max(std::fabs(first), std::fabs(last));
  return [from, first, per, nought, decSep](double y, double) {
    // An axis label needs no 15 digits: six tell any value the scale can tell apart.
    double v = first + (y - from) * per;
    if (std::fabs(v) < nought) v = 0;
    if (std::isfinite(v) && v != 0) {
      char text[40];
      const auto written =
          std::to_chars(text, text + sizeof text, v, std::chars_format::general, 6);
      std::from_chars(text, written.ptr, v);
    }
    return formatNumber(v, decSep);
  };
}

model::Axis valueAxis(model::Axis axis, double from, double to, double first, double last,
                      char decSep) {
  axis.labelText = valueLabels(from, to, first, last, decSep);
  axis.labelScale = to != from ? (last - first) / (to - from) : 0;
  axis.labelOffset = first - from * axis.labelScale;
  return axis;
}

}  // namespace kaldren
