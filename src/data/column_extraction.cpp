#include "data/column_extraction.h"

#include <algorithm>
#include <string>

#include "base/error.h"
#include "data/cell_cleanup.h"
#include "data/number_text.h"

namespace kaldren {

namespace {

// True when ProbelDel and TchkVZpt would not change `text`.
bool isClean(std::string_view text, char decSep) {
  bool clean = true;
  for (char c : text) clean &= c != ' ' && c != '\t' && ((c != '.' && c != ',') || c == decSep);
  return clean;
}

}  // namespace

void extractColumn(const DataTable& table, int col, char decSep, TArray& samples) {
  samples.clear();
  // One buffer serves every cell: a column of 65535 numbers costs no allocation per cell.
  std::string text;
  text.reserve(64);
  // Room for every stored cell below the title, so that the array never moves while it
  // grows; pages beyond the values are never touched.
  samples.reserve(static_cast<size_t>(
      std::clamp(table.storedRows(col) - 1, 0, static_cast<int>(DataTable::kMaxCount))));
  for (int r = 1; r <= DataTable::kMaxCount; ++r) {
    const std::string_view cell = table.cell(col, r);
    std::string_view clean = cell;
    // Most cells hold no blank and no mark but decSep: the clean-ups would leave them
    // as they are, so they are read where they stand.
    if (!isClean(cell, decSep)) {
      ProbelDel(cell, text);
      TchkVZpt(text, decSep);
      clean = text;
    }
    if (clean.empty()) return;
    samples.resize(static_cast<size_t>(r));
    const auto value = parseNumber(clean, decSep);
    // The message quotes the cell as the file wrote it, not the cleaned-up text the
    // user never saw.
    if (!value) throw Error(notValidFloatMessage(messageQuote(cell)));
    samples[static_cast<size_t>(r) - 1] = *value;
  }
}

}  // namespace kaldren
