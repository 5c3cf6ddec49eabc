#pragma once
// Reads the times of a table's rows one after another, each at or after the one above
// it: seconds as numbers, or written dates and clock times in a time zone. Shared by the
// text table's time base and the long reader, which refuse a cell each in their own
// words (the column's title, the row).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/time_base.h"
#include "data/time_text.h"

namespace kaldren {

class TimeZone;

class TimeReader {
 public:
  // Throws the Error for cell `cell` of column `col` in row `row` (from 1): "<what>" is
  // what is wrong with it ("is not a time", "is before the time above it").
  using Refuse =
      std::function<void(int col, size_t row, std::string_view cell, const std::string& what)>;

  // Appends to `seconds` (seconds from row 1); `clock` is set when dates are read.
  TimeReader(std::vector<double>& seconds, ClockTime& clock, Refuse refuse);

  // The zone that local times without an offset are read in.
  void useZone(const std::string& name);
  void addSeconds(double seconds, int col, size_t row, std::string_view cell);
  // A written date and time; `cell` is what the messages quote.
  void addWritten(const WrittenTime& t, int col, size_t row, std::string_view cell);

 private:
  [[noreturn]] void refuse(int col, size_t row, std::string_view cell, const std::string& what);

  // A moment in UTC as whole seconds and a fraction, so that steps of a tenth of a
  // second stay a tenth of a second however far from 1970 they lie.
  struct Moment {
    int64_t whole = 0;
    double fraction = 0;
    bool operator<(const Moment& o) const {
      return whole != o.whole ? whole < o.whole : fraction < o.fraction;
    }
  };

  std::vector<double>& seconds_;
  ClockTime& clock_;
  Refuse refuse_;
  std::shared_ptr<const TimeZone> zone_;
  double first_ = 0;
  Moment firstMoment_, last_;
};

// Blanks (spaces, tabs) around `s` removed.
std::string_view trimmedBlanks(std::string_view s);

// A date cell and a clock-time cell as one moment (a workbook's date cell may carry a
// time of day of its own); refuses through `refuse` the cell that is no date or time.
WrittenTime joinDateAndTime(std::string_view dateCell, std::string_view timeCell, int dateCol,
                            int timeCol, size_t row, const TimeReader::Refuse& refuse);

}  // namespace kaldren
