// kaldren-cli phase and pseudo: the points a portrait page draws, exactly as its chart
// receives them (each coordinate scaled by its own largest absolute value), one
// "x<TAB>y" line per point, each number the shortest text that reads back to it.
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

Smoothed smooth(const Column& c, Smoothing s) {
  Smoothed out;
  if (s.kind == PortraitSmoothing::Lsm)
    out.lsm = mnk(c.samples, c.count(), s.degree, c.title);
  else
    out.spline = spline(c.samples, c.count(), c.title);
  return out;
}

PortraitAxis axisOf(const Column& c, Smoothing s) {
  const Smoothed fit = smooth(c, s);
  return s.kind == PortraitSmoothing::Lsm ? portraitAxis(fit.lsm.values, c.count())
                                          : portraitAxis(fit.spline.values, fit.spline.count);
}

int printPath(const PortraitPath& path, const std::string& what, std::ostream& out) {
  const std::string problem = portraitProblem(path, what);
  if (!problem.empty()) throw Error(problem);
  NumberText text(out);
  for (int i = 0; i < path.count; ++i) {
    const PortraitPoint p = portraitPoint(path, i);
    text.number(p.x, '\t');
    text.number(p.y, '\n');
  }
  return text.finish() ? 0 : 1;
}

}  // namespace

int runPhase(const Args& args, std::ostream& out) {
  if (args.size() < 3) throw Error(kPhaseUsage);
  const Smoothing s = smoothingOf(args, 2, kPhaseUsage);
  refuseTimeBase("phase");
  const Column column = readColumn(args[0], args[1]);
  const Smoothed fit = smooth(column, s);
  const PortraitPath path =
      s.kind == PortraitSmoothing::Lsm ? phasePath(fit.lsm, column.count()) : phasePath(fit.spline);
  return printPath(path, "column " + column.title, out);
}

int runPseudo(const Args& args, std::ostream& out) {
  if (args.size() < 4) throw Error(kPseudoUsage);
  const Smoothing s = smoothingOf(args, 3, kPseudoUsage);
  refuseTimeBase("pseudo");
  strToInt(args[1]);
  strToInt(args[2]);
  DataTable table;
  readTable(args[0], table);
  // X first, then Y, as the page extracts and smooths them.
  const Column x = columnOf(table, args[1]);
  const PortraitAxis ax = axisOf(x, s);
  const Column y = columnOf(table, args[2]);
  const PortraitAxis ay = axisOf(y, s);
  return printPath(pseudoPath(ax, ay), "columns " + x.title + " and " + y.title, out);
}

}  // namespace kaldren::cli
