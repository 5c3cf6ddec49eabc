#include "data/column_extraction.h"

#include <string>

#include "data/cell_cleanup.h"
#include "data/number_text.h"

namespace kaldren {

void extractColumn(const DataTable& table, int col, char decSep, TArray& samples) {
  samples.clear();
  for (int r = 1; r <= DataTable::kMaxCount; ++r) {
    const std::string cleaned = ProbelDel(table.cell(col, r));
    if (cleaned.empty()) return;
    const std::string prepared = TchkVZpt(cleaned, decSep);
    samples.resize(static_cast<size_t>(r));
    samples[static_cast<size_t>(r) - 1] = strToFloat(prepared, decSep);
  }
}

}  // namespace kaldren
