#include "data/column_extraction.h"

#include <string>

#include "data/cell_cleanup.h"
#include "data/number_text.h"

namespace kaldren {

void extractColumn(const DataTable& table, int col, char decSep, TArray& samples) {
  samples.clear();
  // One buffer serves every cell: a column of 65535 numbers costs no allocation per cell.
  std::string text;
  text.reserve(64);
  for (int r = 1; r <= DataTable::kMaxCount; ++r) {
    ProbelDel(table.cell(col, r), text);
    if (text.empty()) return;
    TchkVZpt(text, decSep);
    samples.resize(static_cast<size_t>(r));
    samples[static_cast<size_t>(r) - 1] = strToFloat(text, decSep);
  }
}

}  // namespace kaldren
