// kaldren-cli column, lsm and spline: one column of a text table file extracted as the
// program extracts it, raw or smoothed. Every number is printed with 17 significant
// digits and '.', so that other programs read back exactly the doubles computed here.
#include <algorithm>
#include <string>

#include "base/error.h"
#include "cli/cli_columns.h"
#include "cli/cli_commands.h"
#include "data/number_text.h"
#include "numeric/lsm.h"
#include "numeric/number_format.h"
#include "numeric/spline.h"

namespace kaldren::cli {

namespace {

void writeOut(const std::string& text, std::ostream& out) {
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
}

void appendPair(std::string& text, double value, double deriv) {
  text += formatRoundTrip(value);
  text += '\t';
  text += formatRoundTrip(deriv);
  text += '\n';
}

}  // namespace

int runColumn(const Args& args, std::ostream& out) {
  if (args.size() != 2) throw Error("usage: kaldren-cli column FILE C");
  const Column column = readColumn(args[0], args[1]);
  std::string text;
  for (double v : column.samples) {
    text += formatRoundTrip(v);
    text += '\n';
  }
  writeOut(text, out);
  return out ? 0 : 1;
}

int runLsm(const Args& args, std::ostream& out) {
  if (args.size() != 3) throw Error("usage: kaldren-cli lsm FILE C M");
  // The degree is checked first: a wrong one needs no file read.
  const int m = strToInt(args[2]);
  if (m < kMinLsmDegree || m > kMaxLsmDegree) throw Error(lsmDegreeMessage(m));
  const Column column = readColumn(args[0], args[1]);
  const LsmFit fit = mnk(column.samples, column.count(), static_cast<uint8_t>(m), column.title);
  std::string text;
  for (size_t k = 0; k < fit.values.size(); ++k) appendPair(text, fit.values[k], fit.derivs[k]);
  writeOut(text, out);
  return out ? 0 : 1;
}

int runSpline(const Args& args, std::ostream& out) {
  if (args.size() != 2) throw Error("usage: kaldren-cli spline FILE C");
  const Column column = readColumn(args[0], args[1]);
  const SplineFit fit = spline(column.samples, column.count(), column.title);
  std::string text;
  for (size_t s = 0; s < fit.count; ++s) appendPair(text, fit.values[s], fit.derivs[s]);
  writeOut(text, out);
  return out ? 0 : 1;
}

}  // namespace kaldren::cli
