// kaldren-cli phase and pseudo: the points a portrait page draws, exactly as its chart
// receives them (each coordinate scaled by its own largest absolute value), one
// "x<TAB>y" line per point, each number the shortest text that reads back to it.
#include <string>

#include "analysis/analysis_state.h"
#include "analysis/portrait.h"
#include "base/error.h"
#include "cli/cli_columns.h"
#include "cli/cli_commands.h"
#include "cli/cli_number_text.h"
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

// The column smoothed as the page smooths it, into the state's fit arrays.
void smooth(const Column& c, Smoothing s, AnalysisState& st) {
  st.Samples = c.samples;
  st.SampleCount = c.count();
  if (s.kind == PortraitSmoothing::Lsm) {
    LsmFit fit = mnk(c.samples, c.count(), s.degree, c.title);
    st.LsmValues = std::move(fit.values);
    st.LsmDerivs = std::move(fit.derivs);
    st.LsmValueAbsMax = fit.valueAbsMax;
    st.LsmDerivAbsMax = fit.derivAbsMax;
  } else {
    SplineFit fit = spline(c.samples, c.count(), c.title);
    st.SplineValues = std::move(fit.values);
    st.SplineDerivs = std::move(fit.derivs);
    st.SplineCount = fit.count;
    st.SplineValueAbsMax = fit.valueAbsMax;
    st.SplineDerivAbsMax = fit.derivAbsMax;
  }
}

PortraitAxis axisOf(const AnalysisState& st, Smoothing s) {
  return s.kind == PortraitSmoothing::Lsm ? portraitAxis(st.LsmValues, st.SampleCount)
                                          : portraitAxis(st.SplineValues, st.SplineCount);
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
  const Column column = readColumn(args[0], args[1]);
  AnalysisState st;
  smooth(column, s, st);
  return printPath(phasePath(st, s.kind), "column " + column.title, out);
}

int runPseudo(const Args& args, std::ostream& out) {
  if (args.size() < 4) throw Error(kPseudoUsage);
  const Smoothing s = smoothingOf(args, 3, kPseudoUsage);
  strToInt(args[1]);
  strToInt(args[2]);
  DataTable table;
  readTable(args[0], table);
  // X first, then Y, as the page extracts and smooths them.
  AnalysisState st;
  const Column x = columnOf(table, args[1]);
  smooth(x, s, st);
  PortraitAxis ax = axisOf(st, s);
  const Column y = columnOf(table, args[2]);
  smooth(y, s, st);
  PortraitAxis ay = axisOf(st, s);
  st.PseudoX = std::move(ax.values);
  st.PseudoXAbsMax = ax.absMax;
  st.PseudoY = std::move(ay.values);
  st.PseudoYAbsMax = ay.absMax;
  return printPath(pseudoPath(st), "columns " + x.title + " and " + y.title, out);
}

}  // namespace kaldren::cli
