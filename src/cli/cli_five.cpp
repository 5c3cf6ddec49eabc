// kaldren-cli five: the values the "5 Schedules" page draws for up to five columns,
// after each chart's own min-max mapping, one line per point and a field per chart (empty
// where a chart has no column or its column has ended). Numbers as the other commands
// print them.
#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "analysis/five_schedules.h"
#include "analysis/timed_column.h"
#include "base/error.h"
#include "cli/cli_columns.h"
#include "cli/cli_commands.h"
#include "cli/cli_time_options.h"
#include "data/column_extraction.h"
#include "data/data_table.h"
#include "data/number_text.h"
#include "data/readers.h"
#include "data/shown_text.h"
#include "numeric/lsm.h"
#include "numeric/number_format.h"
#include "numeric/spline.h"

namespace kaldren::cli {

namespace {

const char kFiveUsage[] = "usage: kaldren-cli five FILE C1 C2 C3 C4 C5 no|lsm M|spline";

// A chart's column: "-" for none, else a 0-based index.
int chartColumn(const std::string& word) {
  if (word == "-") return -1;
  if (word.empty() ||
      !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
    throw Error(kFiveUsage);
  try {
    return strToInt(word);
  } catch (const Error&) {
    throw Error(kFiveUsage);
  }
}

// The text of the lines goes out in slices of about this many bytes.
constexpr size_t kSlice = size_t{1} << 20;

// A long column's chart: every row, raw or fitted by least squares over its `times`
// (none: by row); its spline is refused with the count it has. `samples` may be taken.
FiveCurve longCurve(TArray& samples, const TArray& times, const std::string& title, Smoothing s,
                    uint8_t degree) {
  const size_t n = samples.size();
  if (s == Smoothing::Spline)
    throw Error(splineTooManyMessage(title, static_cast<int>(std::min<size_t>(n, 2147483647u))));
  FiveCurve curve;
  curve.values =
      s == Smoothing::No
          ? std::move(samples)
          : lsmFit(samples.data(), n, degree, title, times.empty() ? nullptr : times.data()).values;
  const auto [lo, hi] = std::minmax_element(curve.values.begin(), curve.values.end());
  curve.min = *lo;
  curve.max = *hi;
  return curve;
}

}  // namespace

int runFive(const Args& args, std::ostream& out) {
  if (args.size() != 7 && args.size() != 8) throw Error(kFiveUsage);
  std::array<int, kFiveCharts> columns{};
  for (int k = 0; k < kFiveCharts; ++k) columns[k] = chartColumn(args[1 + k]);
  Smoothing smoothing = Smoothing::No;
  int degree = 0;
  const std::string& how = args[6];
  if (how == "no" && args.size() == 7) {
    smoothing = Smoothing::No;
  } else if (how == "spline" && args.size() == 7) {
    smoothing = Smoothing::Spline;
  } else if (how == "lsm" && args.size() == 8) {
    smoothing = Smoothing::Lsm;
    const std::string& m = args[7];
    if (m.empty() || !std::all_of(m.begin(), m.end(), [](char c) { return c >= '0' && c <= '9'; }))
      throw Error(kFiveUsage);
    degree = strToInt(m);
    // A wrong degree needs no file read.
    if (degree < kMinLsmDegree || degree > kMaxLsmDegree) throw Error(lsmDegreeMessage(degree));
  } else {
    throw Error(kFiveUsage);
  }

  const std::string& path = args[0];
  // Delimited text too long for a text table is read as a long table, the charts'
  // columns in one pass.
  const bool isLong = readsLong(path);
  auto ownText = [](const Reader& r) { return r.ownText; };
  const Reader* reader = readerOfPath(path);
  if (!isLong && (!reader || !ownText(*reader)))
    throw Error("kaldren-cli: \"" + path + "\" has no extension that selects a reader (" +
                extensionList(ownText) + ")");
  const char decSep = systemDecimalSeparator();
  DataTable table;
  std::vector<Column> longColumns;
  if (isLong) {
    std::vector<int> wanted;
    for (int c : columns)
      if (c >= 0) wanted.push_back(c);
    longColumns = readLongColumns(path, wanted);
  } else {
    reader->readFile(path, decSep, table);
  }

  // Each chart in order, as the page prepares them: the first that cannot be drawn
  // gives its message and nothing is printed.
  const TableTiming& timing = chosenTiming();
  if (!timing.base.isDefault()) {
    // A line is a row of every chart: no chart may leave rows out.
    if (timing.missing == MissingValues::Skip)
      throw Error(
          "kaldren-cli: five prints its charts row by row: with a time it takes no "
          "--missing skip");
  }
  std::array<FiveCurve, kFiveCharts> curves;
  std::vector<double> times;  // of the rows, with a time option
  size_t longest = 0;
  size_t nextLong = 0;
  for (int k = 0; k < kFiveCharts; ++k) {
    if (columns[k] < 0) continue;
    std::string title;
    ColumnSamples read;
    if (isLong) {
      Column& c = longColumns[nextLong++];
      title = std::move(c.title);
      read.Samples = std::move(c.samples);
      read.times = std::move(c.times);
      read.end = c.end;
    } else {
      title = table.cell(columns[k], 0);
      read = timedColumn(table, columns[k], timing, decSep);
    }
    const TArray& samples = read.Samples;
    const ColumnEnd end = read.end;
    if (samples.empty()) throw Error("There is no number in column!");
    if (samples.size() > kMaxShortFit) {
      tellLeftOut(title, samples.size(), end);
      curves[k] =
          longCurve(read.Samples, read.times, title, smoothing, static_cast<uint8_t>(degree));
      if (!read.times.empty() && curves[k].values.size() > longest) times = std::move(read.times);
      longest = std::max(longest, curves[k].values.size());
      continue;
    }
    const auto n = static_cast<uint16_t>(std::min<size_t>(samples.size(), UINT16_MAX));
    tellLeftOut(shownCell(title), n, end);
    if (const std::string why = fiveCannotDrawMessage(title, n, smoothing); !why.empty())
      throw Error(why);
    // The time of each line: of the rows, or of the spline's points, on the longest chart.
    const TArray& rowTimes = read.times;
    const TArray* lineTimes = &rowTimes;
    SplineFit fit;
    switch (smoothing) {
      case Smoothing::No:
        curves[k] = fiveCurveOf(samples, n);
        break;
      case Smoothing::Lsm:
        curves[k] = fiveCurveOf(
            (rowTimes.empty() ? mnk(samples, n, static_cast<uint8_t>(degree), title)
                              : mnk(samples, rowTimes, n, static_cast<uint8_t>(degree), title))
                .values,
            n);
        break;
      case Smoothing::Spline:
        fit = rowTimes.empty() ? spline(samples, n, title) : spline(samples, rowTimes, n, title);
        curves[k] = fiveCurveOf(fit.values, fit.count);
        lineTimes = &fit.xs;
        break;
    }
    if (!rowTimes.empty() && curves[k].values.size() > longest) times = *lineTimes;
    longest = std::max(longest, curves[k].values.size());
  }

  std::string text;
  for (size_t i = 0; i < longest; ++i) {
    if (!times.empty()) text += formatRoundTrip(times[i]) + '\t';
    for (int k = 0; k < kFiveCharts; ++k) {
      if (k > 0) text += '\t';
      const FiveCurve& c = curves[k];
      if (i < c.values.size())
        text += formatRoundTrip(fivePoint(c.values, static_cast<int>(i), c.max, c.min));
    }
    text += '\n';
    // A long table's lines go out as they fill a slice, never held whole.
    if (text.size() >= kSlice) {
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
      text.clear();
    }
  }
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
  return out ? 0 : 1;
}

}  // namespace kaldren::cli
