// kaldren-cli column, lsm and spline: one column of a text table file extracted as the
// program extracts it, raw or smoothed. Every number is printed as the shortest text
// with '.' that reads back to it, so that other programs read back exactly the doubles
// computed here.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/on_threads.h"
#include "cli/cli_columns.h"
#include "cli/cli_commands.h"
#include "cli/cli_number_text.h"
#include "cli/cli_time_options.h"
#include "data/number_text.h"
#include "numeric/lsm.h"
#include "numeric/number_format.h"
#include "numeric/spline.h"

namespace kaldren::cli {

namespace {

// Writing the numbers as text takes several times as long as the fit. A long result is
// written by a few threads, each a stretch of pairs into a buffer of its own, and the
// stretches go out in order.
constexpr size_t kPairsAThread = 16384;

// A long output goes out in rounds of this many lines, so that its text is never held
// whole.
constexpr size_t kLinesARound = size_t{1} << 20;

}  // namespace

int writeLines(const std::vector<const double*>& columns, size_t count, std::ostream& out) {
  if (stretchCount(count, kPairsAThread) == 1) {
    NumberText text(out);
    for (size_t k = 0; k < count; ++k)
      for (size_t c = 0; c < columns.size(); ++c)
        text.number(columns[c][k], c + 1 < columns.size() ? '\t' : '\n');
    return text.finish() ? 0 : 1;
  }
  struct Stretch {
    std::unique_ptr<char[]> text;
    size_t size = 0;
  };
  for (size_t first = 0; first < count; first += kLinesARound) {
    const size_t lines = std::min(kLinesARound, count - first);
    const size_t n = stretchCount(lines, kPairsAThread);
    std::vector<Stretch> stretches(n);
    onThreads(n, [&](size_t t) {
      const size_t from = first + lines * t / n, to = first + lines * (t + 1) / n;
      Stretch& s = stretches[t];
      s.text.reset(new char[(to - from) * columns.size() * (kRoundTripMaxChars + 1)]);
      char* end = s.text.get();
      for (size_t k = from; k < to; ++k) {
        for (size_t c = 0; c < columns.size(); ++c) {
          end = writeRoundTrip(end, columns[c][k]);
          *end++ = c + 1 < columns.size() ? '\t' : '\n';
        }
      }
      s.size = static_cast<size_t>(end - s.text.get());
    });
    for (const Stretch& s : stretches)
      out.write(s.text.get(), static_cast<std::streamsize>(s.size));
  }
  out.flush();
  return out ? 0 : 1;
}

namespace {

// "value<TAB>derivative" lines, each after its time and a tab when `times` is given.
int writePairs(const TArray* times, const TArray& values, const TArray& derivs, size_t count,
               std::ostream& out) {
  std::vector<const double*> columns;
  if (times) columns.push_back(times->data());
  columns.push_back(values.data());
  columns.push_back(derivs.data());
  return writeLines(columns, count, out);
}

}  // namespace

int runColumn(const Args& args, std::ostream& out) {
  if (args.size() != 2) throw Error("usage: kaldren-cli column FILE C");
  const Column column = readColumn(args[0], args[1]);
  // With a time option each line starts with its sample's time.
  std::vector<const double*> columns;
  if (!column.times.empty()) columns.push_back(column.times.data());
  columns.push_back(column.samples.data());
  return writeLines(columns, column.samples.size(), out);
}

int runLsm(const Args& args, std::ostream& out) {
  if (args.size() != 3) throw Error("usage: kaldren-cli lsm FILE C M");
  // The degree is checked first: a wrong one needs no file read.
  const int m = strToInt(args[2]);
  if (m < kMinLsmDegree || m > kMaxLsmDegree) throw Error(lsmDegreeMessage(m));
  const Column column = readColumn(args[0], args[1]);
  // With a time option the fit runs over the samples' times: derivatives per second.
  const bool timed = !column.times.empty();
  const size_t n = column.samples.size();
  // A long column is fitted on all its samples.
  const LsmFit fit =
      n > column.count() ? lsmFit(column.samples.data(), n, static_cast<uint8_t>(m), column.title,
                                  timed ? column.times.data() : nullptr)
      : timed
          ? mnk(column.samples, column.times, column.count(), static_cast<uint8_t>(m), column.title)
          : mnk(column.samples, column.count(), static_cast<uint8_t>(m), column.title);
  return writePairs(timed ? &column.times : nullptr, fit.values, fit.derivs,
                    std::min(fit.values.size(), fit.derivs.size()), out);
}

int runSpline(const Args& args, std::ostream& out) {
  if (args.size() != 2) throw Error("usage: kaldren-cli spline FILE C");
  const Column column = readColumn(args[0], args[1]);
  // A long column is far past the spline's limit: the count it has is named.
  if (column.samples.size() > column.count())
    throw Error(splineTooManyMessage(column.title, static_cast<int>(column.samples.size())));
  const bool timed = !column.times.empty();
  const SplineFit fit = timed ? spline(column.samples, column.times, column.count(), column.title)
                              : spline(column.samples, column.count(), column.title);
  return writePairs(timed ? &fit.xs : nullptr, fit.values, fit.derivs, fit.count, out);
}

}  // namespace kaldren::cli
