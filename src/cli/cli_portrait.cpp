// kaldren-cli phase and pseudo: the points a portrait page draws, exactly as its chart
// receives them (each coordinate scaled by its own largest absolute value), one
// "x<TAB>y" line per point (after the point's time and a tab with a time option), each
// number the shortest text that reads back to it.
#include <algorithm>
#include <string>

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

TimedAxis axisOf(const Column& c, Smoothing s) {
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

}  // namespace

int runPhase(const Args& args, std::ostream& out) {
  if (args.size() < 3) throw Error(kPhaseUsage);
  const Smoothing s = smoothingOf(args, 2, kPhaseUsage);
  const Column column = readColumn(args[0], args[1]);
  // A portrait is drawn from a text table's column: a long one is not cut short silently.
  if (column.samples.size() > column.count()) {
    throw Error("kaldren-cli: phase draws the portrait of at most " +
                std::to_string(column.count()) + " numbers; column " + column.title + " has " +
                std::to_string(column.samples.size()));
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
  DataTable table;
  readTable(args[0], table);
  // X first, then Y, as the page extracts and smooths them.
  const Column x = columnOf(table, args[1]);
  const TimedAxis ax = axisOf(x, s);
  const Column y = columnOf(table, args[2]);
  const TimedAxis ay = axisOf(y, s);
  // A point joins the two columns at one row: with a time option, at one time.
  const TArray& times = ax.times;
  const PortraitPath path = pseudoPath(ax.axis, ay.axis);
  if (!times.empty()) {
    const TArray& yTimes = ay.times;
    const auto n = static_cast<size_t>(path.count);
    if (times.size() < n || yTimes.size() < n ||
        !std::equal(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(n), yTimes.begin()))
      throw Error("kaldren-cli: pseudo joins " + x.title + " and " + y.title +
                  " point by point, but their samples do not lie at the same times");
  }
  return printPath(path, "columns " + x.title + " and " + y.title, times, out);
}

}  // namespace kaldren::cli
