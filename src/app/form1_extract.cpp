// Column extraction and the two smoothings, as values for the pages.
#include "analysis/timed_column.h"
#include "app/form1.h"
#include "data/column_extraction.h"
#include "data/shown_text.h"
#include "numeric/kld.h"
#include "numeric/lsm.h"
#include "numeric/spline.h"

namespace kaldren {

// As the pickers show it: the title names the column in messages.
std::string TForm1::columnTitle(int col) const { return shownCell(table_.cell(col, 0)); }

std::optional<ColumnSamples> TForm1::CM(int Combo) {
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
  if (column.times.empty())
    return kaldren::mnk(column.Samples, column.SampleCount, m, column.title);
  return kaldren::mnk(column.Samples, column.times, column.SampleCount, m, column.title);
}

SplineFit TForm1::spline(const ColumnSamples& column) {
  if (column.times.empty())
    return kaldren::spline(column.Samples, column.SampleCount, column.title);
  return kaldren::spline(column.Samples, column.times, column.SampleCount, column.title);
}

}  // namespace kaldren
