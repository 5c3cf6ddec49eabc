#include "pages/cursor_readings.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "analysis/curve_time.h"
#include "model/chart.h"
#include "numeric/curve_stats.h"
#include "numeric/number_format.h"

namespace kaldren {

using namespace model;

namespace {

// The captions a readout shows.
constexpr Caption kShown[] = {
    Caption::Cursor1,   Caption::Cursor2,       Caption::DeltaT,         Caption::DeltaValue,
    Caption::Seconds,   Caption::CursorHintOne, Caption::CursorHintTwo,  Caption::StatsBetween,
    Caption::StatCount, Caption::StatMean,      Caption::StatRms,        Caption::StatStd,
    Caption::StatMin,   Caption::StatMax,       Caption::StatPeakToPeak, Caption::StatIntegral,
    Caption::StatRate,  Caption::Hertz};

// Statistics of at most this many samples without times of their own are read with the
// times the readout gives them.
constexpr size_t kCopiedStatistics = 65535;

// A cell with nothing to read: the curve has not reached the cursor.
const char* const kNothing = "\xE2\x80\x94";  // —

// The point of `s` a cursor at `x` reads: the nearest one, unless `x` lies beyond the
// drawn part of the curve by more than half a step (a run has not come there yet).
// `at(i)` is point i's x, `first` the first point whose x is not below `x`.
template <class X>
std::ptrdiff_t nearestPoint(size_t n, double x, size_t first, X at) {
  std::ptrdiff_t i = static_cast<std::ptrdiff_t>(first);
  if (i == static_cast<std::ptrdiff_t>(n) ||
      (i > 0 &&
       std::fabs(at(static_cast<size_t>(i) - 1) - x) <= std::fabs(at(static_cast<size_t>(i)) - x)))
    --i;
  const double front = at(0), back = at(n - 1);
  const double step = n > 1 ? (back - front) / static_cast<double>(n - 1) : 0;
  const double slack = step / 2 + 1e-9 * std::max(1.0, std::fabs(x));
  if (x < front - slack || x > back + slack) return -1;
  return i;
}

std::ptrdiff_t pointAt(const LineSeries& s, double x) {
  const size_t n = s.count();
  if (n == 0 || std::isnan(x)) return -1;
  // Points shared with a long table are searched where they lie.
  if (s.sampled())
    return nearestPoint(n, x, s.lowerBound(x), [&s](size_t i) { return s.pointX(i); });
  const std::vector<double>& xs = s.xs();
  const auto it = std::lower_bound(xs.begin(), xs.end(), x);
  return nearestPoint(n, x, static_cast<size_t>(it - xs.begin()),
                      [&xs](size_t i) { return xs[i]; });
}

// `v` to `digits` significant digits.
double significant(double v, int digits) {
  if (!std::isfinite(v) || v == 0) return v;
  char text[40];
  const auto written =
      std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, digits - 1);
  double rounded = v;
  std::from_chars(text, written.ptr, rounded);
  return rounded;
}

// b - a to the digits two values read with 15 significant digits leave it: 1.4495 -
// 1.4923 is -0.0428, not the -0.0427999999999999 its binary arithmetic gives.
double difference(double a, double b) {
  const double d = b - a;
  const double scale = std::max(std::fabs(a), std::fabs(b));
  if (!std::isfinite(d) || d == 0) return d;
  const int digits =
      15 - static_cast<int>(std::floor(std::log10(scale)) - std::floor(std::log10(std::fabs(d))));
  if (digits < 1) return 0;  // below what the values say
  if (digits >= 17) return d;
  return significant(d, digits);
}

// `v` with `decimals` digits after the separator, as the column's cells are written.
std::string fixedNumber(double v, int decimals, char decSep) {
  if (!std::isfinite(v)) return formatNumber(v, decSep);
  char text[400];
  const auto written =
      std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals);
  if (written.ec != std::errc()) return formatNumber(v, decSep);
  std::string out(text, written.ptr);
  // -0.00 is 0.00.
  if (out.front() == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
  std::replace(out.begin(), out.end(), '.', decSep);
  return out;
}

}  // namespace

size_t CurveReading::valueIndex(size_t p) const {
  const Start* at = nullptr;
  for (const Start& s : starts)
    if (s.point <= p) at = &s;
  return at ? at->value + (p - at->point) : p;
}

double CurveReading::seconds(size_t v) const {
  if (times && v < times->size()) return (*times)[v];
  return firstSeconds + static_cast<double>(v) * secondsPerPoint;
}

namespace {

CurveReading readingOf(std::string name, const TArray& values, double firstSeconds,
                       double secondsPerPoint) {
  CurveReading r;
  r.name = std::move(name);
  r.values = std::make_shared<const TArray>(values);
  r.firstSeconds = firstSeconds;
  r.secondsPerPoint = secondsPerPoint;
  return r;
}

}  // namespace

// A sample stands for half a second, from 0; a spline point for 0.01 s, from 0.01 s.
CurveReading sampleReading(std::string name, const TArray& values) {
  return readingOf(std::move(name), values, 0, 0.5);
}

CurveReading splineReading(std::string name, const TArray& values) {
  return readingOf(std::move(name), values, 0.01, 0.01);
}

CurveReading sampleReading(std::string name, const TArray& values,
                           const std::vector<double>& sampleTimes) {
  CurveReading r = sampleReading(std::move(name), values);
  if (!sampleTimes.empty()) r.times = std::make_shared<const std::vector<double>>(sampleTimes);
  return r;
}

CurveReading splineReading(std::string name, const TArray& values,
                           const std::vector<double>& sampleTimes) {
  CurveReading r = splineReading(std::move(name), values);
  if (!sampleTimes.empty())
    r.times = std::make_shared<const std::vector<double>>(
        splinePointTimes(sampleTimes, static_cast<int>(values.size())));
  return r;
}

CurveReading longReading(std::string name, std::shared_ptr<const TArray> values,
                         const ColumnSamples& column, std::string unit) {
  CurveReading r;
  r.name = std::move(name);
  r.values = std::move(values);
  r.times = column.sharedTimes;
  r.secondsPerPoint = column.interval > 0 ? column.interval : 0.5;
  r.timed = column.longTimed();
  r.note = column.leftOut;
  r.decimals = column.decimals;
  r.unit = std::move(unit);
  return r;
}

CursorReadings::CursorReadings(CursorPair& pair, const ProgramContext& context)
    : pair_(pair), context_(context) {
  for (Caption c : kShown) captions_[c] = english(c);
  pair_.onRead = [this] { refresh(); };
  // Removed cursors took their readouts with them: the next ones are written afresh.
  movedSlot_ = pair_.moved.connect([this] {
    if (!pair_.shown()) stale_ = true;
  });
}

CursorReadings::~CursorReadings() {
  pair_.onRead = nullptr;
  pair_.moved.disconnect(movedSlot_);
}

CursorReadings::Entry* CursorReadings::find(const LineSeries& series) {
  for (Entry& e : entries_)
    if (e.series == &series) return &e;
  return nullptr;
}

void CursorReadings::set(const LineSeries& series, CurveReading reading) {
  if (Entry* e = find(series))
    e->reading = std::move(reading);
  else
    entries_.push_back({&series, std::move(reading)});
  stale_ = true;
}

void CursorReadings::continueAt(const LineSeries& series, size_t value) {
  Entry* e = find(series);
  if (!e) return;
  const size_t next = series.count();
  if (next > 0 && e->reading.valueIndex(next) == value) return;
  auto& starts = e->reading.starts;
  // Points from `next` on follow the new start; a start for a point the series no longer
  // has (it was emptied) goes with it.
  starts.erase(std::remove_if(starts.begin(), starts.end(),
                              [next](const CurveReading::Start& s) { return s.point >= next; }),
               starts.end());
  starts.push_back({next, value});
  stale_ = true;
}

void CursorReadings::setStatisticsShown(bool on) {
  if (statistics_ == on) return;
  statistics_ = on;
  stale_ = true;
  refresh();
}

void CursorReadings::setCaptions(const std::vector<std::string>& lines) {
  for (Caption c : kShown) captions_[c] = addedCaption(lines, c);
  stale_ = true;
  refresh();
}

std::vector<std::vector<CursorReadings::Look>> CursorReadings::plan() const {
  std::vector<double> at;
  for (int k = 0; k < CursorPair::kCursors; ++k)
    if (const auto x = pair_.position(k)) at.push_back(*x);
  std::vector<std::vector<Look>> out;
  for (const Chart* chart : pair_.charts()) {
    std::vector<Look>& looks = out.emplace_back();
    for (const auto& s : chart->series()) {
      if (!s->visible() || s->count() == 0) continue;
      if (std::none_of(entries_.begin(), entries_.end(),
                       [&s](const Entry& e) { return e.series == s.get(); }))
        continue;  // a curve the page draws nothing of for the cursors
      Look look{s.get(), {}};
      for (double x : at) look.points.push_back(pointAt(*s, x));
      looks.push_back(std::move(look));
    }
  }
  return out;
}

std::string CursorReadings::cell(double v) const {
  return formatNumber(v, context_.decimalSeparator);
}

CursorReadout CursorReadings::readoutOf(const std::vector<Look>& looks, bool withHint) const {
  CursorReadout r;
  const int placed = pair_.placed();
  if (looks.empty() || placed == 0) return r;
  r.header = {"", captions_.at(Caption::Cursor1), ""};
  if (placed == 2)
    r.header.insert(r.header.end(),
                    {captions_.at(Caption::Cursor2), "", captions_.at(Caption::DeltaT),
                     captions_.at(Caption::DeltaValue)});
  const std::string unit = " " + captions_.at(Caption::Seconds);
  for (const Look& look : looks) {
    const CurveReading& reading = readingOf(look);
    const std::string valueUnit = reading.unit.empty() ? "" : " " + reading.unit;
    CursorReadout::Row row{
        reading.name.empty() ? look.series->title() : reading.name, look.series->color(), {}};
    struct Read {
      bool ok = false;
      double t = 0, v = 0;
    };
    std::vector<Read> reads;
    for (std::ptrdiff_t p : look.points) {
      Read rd;
      if (p >= 0 && reading.values) {
        const size_t v = reading.valueIndex(static_cast<size_t>(p));
        if (v < reading.values->size()) {
          rd = {true, reading.seconds(v), (*reading.values)[v]};
        }
      }
      reads.push_back(rd);
      row.cells.push_back(rd.ok ? cell(rd.t) + unit : kNothing);
      row.cells.push_back(rd.ok ? cell(rd.v) + valueUnit : kNothing);
    }
    if (reads.size() == 2) {
      const bool both = reads[0].ok && reads[1].ok;
      row.cells.push_back(both ? cell(difference(reads[0].t, reads[1].t)) + unit : kNothing);
      row.cells.push_back(both ? cell(difference(reads[0].v, reads[1].v)) + valueUnit : kNothing);
    }
    r.rows.push_back(std::move(row));
    // Two curves of one column tell it once.
    if (!reading.note.empty() &&
        std::find(r.notes.begin(), r.notes.end(), reading.note) == r.notes.end())
      r.notes.push_back(reading.note);
  }
  if (placed == 2) addStatistics(r, looks);
  if (withHint)
    r.hint = captions_.at(placed == 2 ? Caption::CursorHintTwo : Caption::CursorHintOne);
  return r;
}

const CurveReading& CursorReadings::readingOf(const Look& look) const {
  return std::find_if(entries_.begin(), entries_.end(),
                      [&look](const Entry& e) { return e.series == look.series; })
      ->reading;
}

// Under the rows, a line of headings and a line per curve: the samples of the curve
// from the one at cursor 1 to the one at cursor 2, both included.
void CursorReadings::addStatistics(CursorReadout& r, const std::vector<Look>& looks) const {
  std::vector<CursorReadout::Row> rows;
  const char decSep = context_.decimalSeparator;
  const std::string unit = " " + captions_.at(Caption::Seconds);
  for (size_t i = 0; i < looks.size(); ++i) {
    const Look& look = looks[i];
    const CurveReading& reading = readingOf(look);
    if (!statistics_ && !reading.times && !reading.timed) continue;
    CursorReadout::Row row{r.rows[i].name, look.series->color(), {}};
    const auto& points = look.points;
    const bool both = points.size() == 2 && points[0] >= 0 && points[1] >= 0 && reading.values;
    size_t v0 = 0, v1 = 0;
    if (both) {
      v0 = reading.valueIndex(static_cast<size_t>(points[0]));
      v1 = reading.valueIndex(static_cast<size_t>(points[1]));
    }
    size_t lo = std::min(v0, v1), hi = std::max(v0, v1);
    // On the table's own times a curve that stops (or starts) between the cursors is
    // read over its drawn samples between them, by time.
    bool inside = both && hi < reading.values->size();
    if (!inside && reading.times && reading.values && pair_.placed() == 2) {
      const double a = *pair_.position(0), b = *pair_.position(1);
      const size_t drawn =
          look.series->count() == 0 ? 0 : reading.valueIndex(look.series->count() - 1) + 1;
      const auto first = reading.times->begin();
      const auto last = first + static_cast<std::ptrdiff_t>(std::min(
                                    {drawn, reading.values->size(), reading.times->size()}));
      const auto from = std::lower_bound(first, last, std::min(a, b));
      const auto to = std::upper_bound(from, last, std::max(a, b));
      if (from < to) {
        lo = static_cast<size_t>(from - first);
        hi = static_cast<size_t>(to - first) - 1;
        v0 = a <= b ? lo : hi;
        v1 = a <= b ? hi : lo;
        inside = true;
      }
    }
    if (!inside) {
      row.cells.assign(10, kNothing);
      rows.push_back(std::move(row));
      continue;
    }
    // Read where the samples lie when the curve has a time for each, or is too long to
    // copy; else from the times the readout gives them.
    const size_t count = hi - lo + 1;
    const double* values = reading.values->data() + lo;
    CurveStats st;
    if (reading.times && hi < reading.times->size()) {
      st = curveStats(reading.times->data() + lo, values, count);
    } else if (count > kCopiedStatistics) {
      st = curveStatsEven(values, count, reading.secondsPerPoint);
    } else {
      std::vector<double> t;
      for (size_t k = lo; k <= hi; ++k) t.push_back(reading.seconds(k));
      st = curveStats(t.data(), values, count);
    }
    const std::string valueUnit = reading.unit.empty() ? "" : " " + reading.unit;
    auto value = [&](double x) {
      return (reading.decimals >= 0 ? fixedNumber(x, reading.decimals, decSep) : cell(x)) +
             valueUnit;
    };
    // The mean, RMS, deviation and integral are no cell's value: shown to the cells'
    // decimals, yet to four significant digits of the curve's largest value at least
    // (the mean of whole numbers is rarely whole).
    const double peak = std::max(std::fabs(st.min), std::fabs(st.max));
    const int derivedDecimals = reading.decimals < 0 || !std::isfinite(peak) || peak == 0
                                    ? reading.decimals
                                    : std::clamp(3 - static_cast<int>(std::floor(std::log10(peak))),
                                                 reading.decimals, std::max(reading.decimals, 15));
    auto derived = [&](double x) {
      return reading.decimals < 0 ? cell(x) : fixedNumber(x, derivedDecimals, decSep);
    };
    // Signed: from cursor 1 to cursor 2.
    const double dt = difference(reading.seconds(v0), reading.seconds(v1));
    row.cells = {std::to_string(st.count),
                 derived(st.mean) + valueUnit,
                 derived(st.rms) + valueUnit,
                 derived(st.std) + valueUnit,
                 value(st.min),
                 value(st.max),
                 value(st.pp),
                 derived(st.integral),
                 cell(dt) + unit,
                 dt == 0 ? std::string(kNothing)
                         : cell(significant(1 / dt, 6)) + " " + captions_.at(Caption::Hertz)};
    rows.push_back(std::move(row));
  }
  if (rows.empty()) return;
  CursorReadout::Row heading{captions_.at(Caption::StatsBetween), colors::Black, {}};
  for (Caption c : {Caption::StatCount, Caption::StatMean, Caption::StatRms, Caption::StatStd,
                    Caption::StatMin, Caption::StatMax, Caption::StatPeakToPeak,
                    Caption::StatIntegral, Caption::DeltaT, Caption::StatRate})
    heading.cells.push_back(captions_.at(c));
  r.rows.push_back(std::move(heading));
  r.rows.insert(r.rows.end(), rows.begin(), rows.end());
}

void CursorReadings::refresh() {
  std::vector<std::vector<Look>> now = plan();
  if (!stale_ && now == shown_) return;
  stale_ = false;
  const auto& charts = pair_.charts();
  bool hinted = false;
  for (size_t i = 0; i < charts.size() && i < now.size(); ++i) {
    // The hint once, under the first readout there is.
    const bool hint = !hinted && !now[i].empty();
    hinted = hinted || hint;
    pair_.setReadout(*charts[i], readoutOf(now[i], hint));
  }
  shown_ = std::move(now);
}

}  // namespace kaldren
