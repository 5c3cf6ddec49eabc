// kaldren-cli stats: the statistics the measuring cursors show, of one column's samples
// between two times.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/error.h"
#include "cli/cli_columns.h"
#include "cli/cli_commands.h"
#include "cli/cli_time_options.h"
#include "data/number_text.h"
#include "numeric/curve_stats.h"
#include "numeric/number_format.h"

namespace kaldren::cli {

namespace {

const char kStatsUsage[] = "usage: kaldren-cli stats FILE C [--from T1] [--to T2]";

// The seconds of "--from T" or "--to T", taken out of `args`; `fallback` without it.
double takeTime(Args& args, std::string_view name, double fallback) {
  std::string word;
  bool missing = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (!optionWord(args, i, name, word, missing)) continue;
    const std::optional<double> v = missing ? std::nullopt : parseNumber(word, '.');
    if (!v) {
      throw Error("kaldren-cli: " + std::string(name) + " takes seconds from the first row" +
                  (missing ? std::string() : ", not '" + word + "'"));
    }
    return *v;
  }
  return fallback;
}

}  // namespace

int runStats(const Args& given, std::ostream& out) {
  Args args = given;
  const double from = takeTime(args, "--from", -std::numeric_limits<double>::infinity());
  const double to = takeTime(args, "--to", std::numeric_limits<double>::infinity());
  if (args.size() != 2) throw Error(kStatsUsage);
  const Column column = readColumn(args[0], args[1]);
  const size_t n = column.samples.size();
  // The times ascend, so the samples between the two are a stretch of them.
  CurveStats s;
  if (column.times.empty() && n > 65536) {
    // A long column without times: sample k at 0.5 k s, as the cursors read it.
    const double lo = std::ceil(std::max(from, 0.0) / 0.5), hi = std::floor(to / 0.5);
    const size_t first = static_cast<size_t>(std::min(lo, static_cast<double>(n)));
    const size_t last = hi < 0 ? 0 : static_cast<size_t>(std::min(hi + 1, static_cast<double>(n)));
    s = curveStatsEven(column.samples.data() + first, last > first ? last - first : 0, 0.5);
  } else {
    // Under the default base sample k lies at 0.5 k s, as the cursors read it.
    std::vector<double> times = column.times;
    if (times.empty())
      for (size_t k = 0; k < n; ++k) times.push_back(0.5 * static_cast<double>(k));
    const size_t first =
        static_cast<size_t>(std::lower_bound(times.begin(), times.end(), from) - times.begin());
    const size_t last =
        static_cast<size_t>(std::upper_bound(times.begin(), times.end(), to) - times.begin());
    const size_t count = last > first ? last - first : 0;
    s = curveStats(times.data() + first, column.samples.data() + first, count);
  }
  out << "count=" << s.count << " mean=" << formatRoundTrip(s.mean)
      << " rms=" << formatRoundTrip(s.rms) << " std=" << formatRoundTrip(s.std)
      << " min=" << formatRoundTrip(s.min) << " max=" << formatRoundTrip(s.max)
      << " pp=" << formatRoundTrip(s.pp) << " integral=" << formatRoundTrip(s.integral) << '\n';
  out.flush();
  return out ? 0 : 1;
}

}  // namespace kaldren::cli
