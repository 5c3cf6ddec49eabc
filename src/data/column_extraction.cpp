#include "data/column_extraction.h"

#include <string>

#include "base/error.h"
#include "data/cell_cleanup.h"
#include "data/number_text.h"

namespace kaldren {

void extractColumn(const DataTable& table, int col, char decSep, TArray& samples) {
  samples.clear();
  // One buffer serves every cell: a column of 65535 numbers costs no allocation per cell.
  std::string text;
  text.reserve(64);
  for (int r = 1; r <= DataTable::kMaxCount; ++r) {
    const std::string_view cell = table.cell(col, r);
    ProbelDel(cell, text);
    if (text.empty()) return;
    TchkVZpt(text, decSep);
    samples.resize(static_cast<size_t>(r));
    const auto value = parseNumber(text, decSep);
    // The message quotes the cell as the file wrote it, not the cleaned-up text the
    // user never saw.
    if (!value) throw Error(notValidFloatMessage(messageQuote(cell)));
    samples[static_cast<size_t>(r) - 1] = *value;
  }
}

}  // namespace kaldren
