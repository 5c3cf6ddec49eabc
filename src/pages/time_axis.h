#pragma once
// The axes a chart shows when its curves lie on the table's own times or the user asked
// for values on the axes: a time axis over the curves' span, labelled in seconds, mm:ss
// or clock time, and value axes that read a scaled curve's points back as its values.
#include <functional>
#include <string>

#include "analysis/curve_time.h"
#include "data/time_base.h"
#include "model/chart.h"

namespace kaldren {

// `axis` over `span`, labelled by timeLabel for that span (a span of no length is
// widened to a second, so the axis still has a scale).
model::Axis timeAxis(model::Axis axis, TimeSpan span, const ClockTime& clock, char decSep);

// Labels of an axis whose value y stands for `first + (y - from) * (last - first) / (to -
// from)`: the values of a curve drawn scaled from [first, last] onto [from, to], to six
// significant digits.
std::function<std::string(double, double)> valueLabels(double from, double to, double first,
                                                       double last, char decSep);
// `axis` labelled so, its ticks at round values of the curve.
model::Axis valueAxis(model::Axis axis, double from, double to, double first, double last,
                      char decSep);

}  // namespace kaldren
