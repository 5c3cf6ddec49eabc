#include "pages/table_cells.h"

#include <charconv>
#include <cmath>

namespace kaldren {

std::string_view TableCells::cell(int col, int row) const {
  if (!long_ || row < 1) return table_.cell(col, row);
  if (col < 0 || col >= long_->columns()) return {};
  const LongColumn& c = long_->column(col);
  const size_t at = static_cast<size_t>(row) - 1;
  if (!c.values || at >= c.values->size()) return {};
  const double v = (*c.values)[at];
  if (std::isnan(v)) return {};
  // Room for any double in fixed notation with as many decimals as a cell may have.
  char buf[400];
  std::to_chars_result r{buf, std::errc::value_too_large};
  if (c.decimals >= 0 && c.decimals <= 60)
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, c.decimals);
  if (r.ec != std::errc()) r = std::to_chars(buf, buf + sizeof buf, v);
  written_.assign(buf, r.ptr);
  if (mark_ != '.')
    for (char& ch : written_)
      if (ch == '.') ch = mark_;
  return written_;
}

}  // namespace kaldren
