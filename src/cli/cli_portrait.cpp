// kaldren-cli phase and pseudo: the points a portrait page draws, exactly as its chart
// receives them (each coordinate scaled by its own largest absolute value), one
// "x<TAB>y" line per point (after the point's time and a tab with a time option), each
// number the shortest text that reads back to it. A long table's column is fitted over
// every row and every point printed: the points the page computes before it leaves out
// those its line does not need.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "analysis/portrait.h"
#include "base/error.h"
#include "cli/cli_columns.h"
#include "cli/cli_commands.h"
#include "cli/cli_number_text.h"
#include "cli/cli_time_options.h"
#include "data/number_text.h"
#include "numeric/kld.h"
#include "numeric/lsm.h"
#include "numeric/number_format.h"
#include "numeric/spline.h"

namespace kaldren::cli {

namespace {

const char kPhaseUsage[] = "usage: kaldren-cli phase FILE C lsm M|spline";
const char kPseudoUsage[] = "usage: kaldren-cli pseudo FILE CX CY lsm M|spline";

struct Smoothing {
  PortraitSmoothing kind = PortraitSmoothing::Lsm;
  uint8_t degree = 0;
};

// "lsm M" or "spline", the last words of the command; the degree checked before any
// file is read.
Smoothing smoothingOf(const Args& args, size_t at, const char* usage) {
  const size_t rest = args.size() - at;
  if (rest == 1 && args[at] == "spline") return {PortraitSmoothing::Spline, 0};
  if (rest == 2 && args[at] == "lsm") {
    const int m = strToInt(args[at + 1]);
    if (m < kMinLsmDegree || m > kMaxLsmDegree) throw Error(lsmDegreeMessage(m));
    return {PortraitSmoothing::Lsm, static_cast<uint8_t>(m)};
  }
  throw Error(usage);
}

// The column smoothed as the page smooths it: one of the two fits is filled.
struct Smoothed {
  LsmFit lsm;
  SplineFit spline;
};

// With a time option the fits run over the samples' times (derivatives per second).
Smoothed smooth(const Column& c, Smoothing s) {
  Smoothed out;
  const bool timed = !c.times.empty();
  if (s.kind == PortraitSmoothing::Lsm)
    out.lsm = timed ? mnk(c.samples, c.times, c.count(), s.degree, c.title)
                    : mnk(c.samples, c.count(), s.degree, c.title);
  else
    out.spline = timed ? spline(c.samples, c.times, c.count(), c.title)
                       : spline(c.samples, c.count(), c.title);
  return out;
}

// A column smoothed into a portrait axis, with the time of each of its points (of its
// samples, or of its spline's points; none without a time option).
struct TimedAxis {
  PortraitAxis axis;
  TArray times;
};

// A column of more numbers than a text table holds: least squares over every row, the
// spline refused with the count it has.
bool isLong(const Column& c) { return c.samples.size() > c.count(); }

LsmFit longFit(const Column& c, Smoothing s) {
  if (s.kind == PortraitSmoothing::Spline)
    throw Error(splineTooManyMessage(
        c.title, static_cast<int>(std::min<size_t>(c.samples.size(), 2147483647u))));
  return lsmFit(c.samples.data(), c.samples.size(), s.degree, c.title,
                c.times.empty() ? nullptr : c.times.data());
}

TimedAxis axisOf(Column& c, Smoothing s) {
  if (isLong(c)) return {portraitAxis(std::move(longFit(c, s).values)), std::move(c.times)};
  const Smoothed fit = smooth(c, s);
  if (s.kind == PortraitSmoothing::Lsm) return {portraitAxis(fit.lsm.values, c.count()), c.times};
  return {portraitAxis(fit.spline.values, fit.spline.count), fit.spline.xs};
}

// "x<TAB>y" lines, each after its time and a tab when `times` holds any.
int printPath(const PortraitPath& path, const std::string& what, const TArray& times,
              std::ostream& out) {
  const std::string problem = portraitProblem(path, what);
  if (!problem.empty()) throw Error(problem);
  NumberText text(out);
  for (int i = 0; i < path.count; ++i) {
    const PortraitPoint p = portraitPoint(path, i);
    if (!times.empty()) text.number(times[static_cast<size_t>(i)], '\t');
    text.number(p.x, '\t');
    text.number(p.y, '\n');
  }
  return text.finish() ? 0 : 1;
}

// Every point of a long portrait, "x<TAB>y" lines as printPath writes them; the axes'
// values are scaled where they lie.
int printLong(PortraitAxis& x, PortraitAxis& y, const std::string& what, const TArray& times,
              std::ostream& out) {
  const size_t n = std::min(x.values.size(), y.values.size());
  const auto finite = [n](const TArray& a) {
    return std::all_of(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n),
                       [](double v) { return std::isfinite(v); });
  };
  if (!std::isfinite(x.absMax) || !std::isfinite(y.absMax) || !finite(x.values) ||
      !finite(y.values))
    throw Error(portraitRangeMessage(what));
  for (size_t i = 0; i < n; ++i) {
    x.values[i] = portraitScaled(x.values[i], x.absMax);
    y.values[i] = portraitScaled(y.values[i], y.absMax);
  }
  std::vector<const double*> columns;
  if (!times.empty()) columns.push_back(times.data());
  columns.push_back(x.values.data());
  columns.push_back(y.values.data());
  return writeLines(columns, n, out);
}

}  // namespace

int runPhase(const Args& args, std::ostream& out) {
  if (args.size() < 3) throw Error(kPhaseUsage);
  const Smoothing s = smoothingOf(args, 2, kPhaseUsage);
  Column column = readColumn(args[0], args[1]);
  if (isLong(column)) {
    LsmFit fit = longFit(column, s);
    PortraitAxis x = portraitAxis(std::move(fit.values)), y = portraitAxis(std::move(fit.derivs));
    return printLong(x, y, "column " + column.title, column.times, out);
  }
  const Smoothed fit = smooth(column, s);
  const PortraitPath path =
      s.kind == PortraitSmoothing::Lsm ? phasePath(fit.lsm, column.count()) : phasePath(fit.spline);
  const TArray times =
      column.times.empty() || s.kind == PortraitSmoothing::Lsm ? column.times : fit.spline.xs;
  return printPath(path, "column " + column.title, times, out);
}

int runPseudo(const Args& args, std::ostream& out) {
  if (args.size() < 4) throw Error(kPseudoUsage);
  const Smoothing s = smoothingOf(args, 3, kPseudoUsage);
  strToInt(args[1]);
  strToInt(args[2]);
  // X first, then Y, as the page extracts and smooths them.
  Column x, y;
  TimedAxis ax, ay;
  if (readsLong(args[0])) {
    std::vector<Column> read = readLongColumns(args[0], {strToInt(args[1]), strToInt(args[2])});
    const auto smoothed = [s](Column& c, TimedAxis& axis) {
      if (c.samples.empty()) throw Error("There is no number in column!");
      tellLeftOut(c.title, c.samples.size(), c.end);
      axis = axisOf(c, s);
    };
    smoothed(read[0], ax);
    smoothed(read[1], ay);
    x.title = std::move(read[0].title);
    y.title = std::move(read[1].title);
  } else {
    DataTable table;
    readTable(args[0], table);
    x = columnOf(table, args[1]);
    ax = axisOf(x, s);
    y = columnOf(table, args[2]);
    ay = axisOf(y, s);
  }
  // A point joins the two columns at one row: with a time option, at one time.
  const TArray& times = ax.times;
  const size_t n = std::min(ax.axis.values.size(), ay.axis.values.size());
  if (!times.empty()) {
    const TArray& yTimes = ay.times;
    if (times.size() < n || yTimes.size() < n ||
        !std::equal(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(n), yTimes.begin()))
      throw Error("kaldren-cli: pseudo joins " + x.title + " and " + y.title +
                  " point by point, but their samples do not lie at the same times");
  }
  const std::string what = "columns " + x.title + " and " + y.title;
  // A fit of more values than a text table holds makes the portrait a long one.
  if (std::max(ax.axis.values.size(), ay.axis.values.size()) > kMaxShortFit)
    return printLong(ax.axis, ay.axis, what, times, out);
  return printPath(pseudoPath(ax.axis, ay.axis), what, times, out);
}

}  // namespace kaldren::cli
