// Column extraction and the two smoothings, as values for the pages.
#include <algorithm>

#include "analysis/long_column.h"
#include "analysis/timed_column.h"
#include "app/form1.h"
#include "base/error.h"
#include "data/column_extraction.h"
#include "data/shown_text.h"
#include "numeric/kld.h"
#include "numeric/lsm.h"
#include "numeric/lsm_long.h"
#include "numeric/spline.h"

namespace kaldren {

// As the pickers show it: the title names the column in messages.
std::string TForm1::columnTitle(int col) const { return shownCell(table_.cell(col, 0)); }

std::optional<ColumnSamples> TForm1::CM(int Combo) {
  if (const LongTable* longTable = this->longTable()) {
    ColumnSamples c = longColumn(*longTable, Combo, tableTiming());
    if (c.count == 0) {
      services_.messages->showError("There is no number in column!");
      return std::nullopt;
    }
    c.leftOut = leftOutText(columnLeftOutCaption, c.title, c.count, c.end);
    // What fits the text table's count is drawn and fitted as a column of it.
    if (c.count <= kMaxShortSamples) return shortColumn(c);
    return c;
  }
  // On a text cell the conversion error leaves here, and the caller keeps what it had.
  ColumnSamples c = timedColumn(table_, Combo, tableTiming(), context_.decimalSeparator);
  c.SampleCount = static_cast<uint16_t>(c.Samples.size());
  if (c.SampleCount == 0) {
    services_.messages->showError("There is no number in column!");
    return std::nullopt;
  }
  c.SampleAbsMax = Maxa(c.Samples, c.SampleCount);
  // Told on the page that draws it, not in a box at every Construct.
  c.leftOut = leftOutText(columnLeftOutCaption, c.title, c.SampleCount, c.end);
  return c;
}

// On the column's own times when the table has a time base (slopes per second); under
// the default base, where a sample is half a second, on the index as always.
LsmFit TForm1::mnk(const ColumnSamples& column, uint8_t m) {
  if (column.isLong()) {
    // Evenly spaced samples are fitted on the index and the slopes taken per second.
    LsmFit fit =
        mnkLong(column.shared->data(), column.sharedTimes ? column.sharedTimes->data() : nullptr,
                column.count, m, column.title);
    if (!column.sharedTimes && column.interval > 0) {
      for (double& d : fit.derivs) d /= column.interval;
      fit.derivAbsMax /= column.interval;
    }
    return fit;
  }
  if (column.times.empty())
    return kaldren::mnk(column.Samples, column.SampleCount, m, column.title);
  return kaldren::mnk(column.Samples, column.times, column.SampleCount, m, column.title);
}

SplineFit TForm1::spline(const ColumnSamples& column) {
  // More than a spline can take: the refusal of its count, before anything is copied.
  if (column.isLong())
    throw Error(splineTooManyMessage(
        column.title, static_cast<int>(std::min<size_t>(column.count, 2147483647u))));
  if (column.times.empty())
    return kaldren::spline(column.Samples, column.SampleCount, column.title);
  return kaldren::spline(column.Samples, column.times, column.SampleCount, column.title);
}

}  // namespace kaldren
