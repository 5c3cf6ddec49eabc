#pragma once
// What the measuring cursors of a page read off its drawn curves. The charts draw every
// curve scaled (into -1 .. 1 by its absolute maximum, or by its maximum and minimum) and
// over an x that is not time (the schedule stretches every curve over 0 .. 1); the
// readout tells, for each curve at each cursor, the time of the point and the value it
// was drawn from, and between the two cursors the differences of both.
//
// A page gives each curve its reading when it starts drawing it; the values are kept
// with it, since the fit they come from is replaced by the page's next Construct while
// the curve stays on the chart.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analysis/column_samples.h"
#include "base/captions.h"
#include "base/program_context.h"
#include "model/cursor_pair.h"
#include "numeric/tarray.h"

namespace kaldren {

namespace model {
class Chart;
class LineSeries;
}  // namespace model

// How the points of one drawn curve stand for times and values.
struct CurveReading {
  // The curve as the readout names it.
  std::string name;
  // The values before scaling.
  std::shared_ptr<const TArray> values;
  // Value v lies at firstSeconds + v * secondsPerPoint, or at times[v] when the curve
  // lies on the table's own times.
  double firstSeconds = 0, secondsPerPoint = 0.5;
  std::shared_ptr<const std::vector<double>> times;
  // The values lie on the table's own time even without `times` (evenly, by an
  // interval): the statistics show as for a curve with times.
  bool timed = false;
  // The decimals the column's cells carry (the statistics are shown to them); -1: not
  // known, numbers as everywhere else.
  int decimals = -1;
  // Written after the values (the unit of the column's title); empty for none.
  std::string unit;
  // Point p of the series shows value start.value + (p - start.point) of the last start
  // at or before p: one start at 0 unless the curve went on later than it stopped (a
  // companion chart shown during a run starts at the run's point, not at the first).
  struct Start {
    size_t point = 0, value = 0;
  };
  std::vector<Start> starts{Start{}};
  // What the readout adds under the rows while a cursor reads this curve; empty for none.
  std::string note;

  // The value index of series point p.
  size_t valueIndex(size_t p) const;
  // The time of value v, in seconds.
  double seconds(size_t v) const;
};

// A curve of samples, half a second each from 0 (raw or least-squares values, their
// derivatives).
CurveReading sampleReading(std::string name, const TArray& values);
// A curve of spline points: point s lies at 0.02 (s + 1) samples, 0.01 (s + 1) s.
CurveReading splineReading(std::string name, const TArray& values);
// The same on the table's own times: `sampleTimes` of the column's samples; empty gives
// the readings above.
CurveReading sampleReading(std::string name, const TArray& values,
                           const std::vector<double>& sampleTimes);
CurveReading splineReading(std::string name, const TArray& values,
                           const std::vector<double>& sampleTimes);

// A curve of a long column (its values, or its fit's, in `values`): its samples at the
// column's times, the column's note and decimals, the unit given.
CurveReading longReading(std::string name, std::shared_ptr<const TArray> values,
                         const ColumnSamples& column, std::string unit);

class CursorReadings {
 public:
  // Writes the readouts of `pair`'s charts; numbers with the context's separator.
  CursorReadings(model::CursorPair& pair, const ProgramContext& context);
  ~CursorReadings();
  CursorReadings(const CursorReadings&) = delete;
  CursorReadings& operator=(const CursorReadings&) = delete;

  // From now on the cursors read `series` by `reading`.
  void set(const model::LineSeries& series, CurveReading reading);
  // The next point `series` receives shows value `value`: it goes on after a gap.
  void continueAt(const model::LineSeries& series, size_t value);
  // The captions from a language file's lines.
  void setCaptions(const std::vector<std::string>& lines);
  // With both cursors standing, the statistics of each curve between them are shown
  // under the rows: always when `on`, else only for curves on the table's own times.
  void setStatisticsShown(bool on);

  // Every chart's readout written from where the cursors stand (the pair asks for it).
  void refresh();

 private:
  struct Entry {
    const model::LineSeries* series;
    CurveReading reading;
  };
  // Which point of a curve each cursor reads, or none.
  struct Look {
    const model::LineSeries* series;
    std::vector<std::ptrdiff_t> points;
    friend bool operator==(const Look&, const Look&) = default;
  };
  Entry* find(const model::LineSeries& series);
  std::vector<std::vector<Look>> plan() const;
  model::CursorReadout readoutOf(const std::vector<Look>& looks, bool withHint) const;
  std::string cell(double v) const;
  void addStatistics(model::CursorReadout& r, const std::vector<Look>& looks) const;
  const CurveReading& readingOf(const Look& look) const;

  model::CursorPair& pair_;
  const ProgramContext& context_;
  std::vector<Entry> entries_;
  std::map<Caption, std::string> captions_;  // in the window's language
  // What the readouts were last written from; a tick that brings no curve to a cursor
  // writes nothing.
  std::vector<std::vector<Look>> shown_;
  bool stale_ = true;
  int movedSlot_ = 0;
  bool statistics_ = false;
};

}  // namespace kaldren
