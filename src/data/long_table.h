#pragma once
// A table too long for the text table: a delimited text of more rows than a text table
// holds, kept as numbers. Each column is its values below the title row, 8 bytes a
// value, shared with whatever draws or reads them (a curve, a statistic) so that no
// page copies a column of tens of millions of values. The header's text is kept, each
// column's title and the most decimals its cells were written with (the precision a
// readout shows), and, where the table was read under a time base of its own times, the
// time of every row in seconds from row 1.
//
// A cell that is missing (empty, "NaN", "NA", "-") is a quiet NaN: what it means is the
// table's missing-value choice, applied where a column is taken for a curve.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/time_base.h"

namespace kaldren {

using SharedValues = std::shared_ptr<const std::vector<double>>;

struct LongColumn {
  std::string title;  // the header's field, as it stands (unquoted)
  SharedValues values;
  int decimals = -1;  // -1: not known
};

// Where a long table was read from: a project of it names the file, its size and its
// modification time, so that opening the project can tell a file that has changed.
struct LongSource {
  std::string path;
  uint64_t bytes = 0;
  int64_t modifiedNs = 0;  // st_mtim in nanoseconds since 1970
  friend bool operator==(const LongSource&, const LongSource&) = default;
};

class LongTable {
 public:
  // Rows of values (the title row not counted): the longest column's count.
  size_t rows() const { return rows_; }
  int columns() const { return static_cast<int>(columns_.size()); }
  const LongColumn& column(int col) const { return columns_.at(static_cast<size_t>(col)); }
  const std::vector<LongColumn>& allColumns() const { return columns_; }
  // The header line as the file holds it (without its line break).
  const std::string& headerText() const { return header_; }
  // Row times in seconds from row 1, one a row, when the table was read under a time base
  // of its own times; empty otherwise (the time base then needs no cell).
  const SharedValues& times() const { return times_; }
  const ClockTime& clock() const { return clock_; }
  const LongSource& source() const { return source_; }

  void setHeader(std::string text) { header_ = std::move(text); }
  void addColumn(LongColumn c) {
    if (c.values && c.values->size() > rows_) rows_ = c.values->size();
    columns_.push_back(std::move(c));
  }
  void setTimes(SharedValues seconds, ClockTime clock) {
    times_ = std::move(seconds);
    clock_ = std::move(clock);
  }
  void setSource(LongSource s) { source_ = std::move(s); }

  // Bytes the values and times hold.
  size_t valueBytes() const {
    size_t n = times_ ? times_->size() : 0;
    for (const LongColumn& c : columns_) n += c.values ? c.values->size() : 0;
    return n * sizeof(double);
  }

 private:
  std::string header_;
  std::vector<LongColumn> columns_;
  SharedValues times_;
  ClockTime clock_;
  LongSource source_;
  size_t rows_ = 0;
};

}  // namespace kaldren
