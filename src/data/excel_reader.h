#pragma once
// Excel workbook import without Excel: the first worksheet of an .xls (Excel 97-2003)
// or .xlsx (Office Open XML) workbook, from A1 to the last cell that holds a value,
// copied into the table as text. Cells that only carry formatting do not count, so a
// styled but empty area below or beside the data adds no empty rows or columns;
// leading empty rows and columns are kept as empty ones.
#include <cstddef>
#include <string>
#include <string_view>

#include "data/data_table.h"

namespace kaldren {

struct ExcelLimits {
  // The most bytes the parts of an .xlsx package may inflate to, together; a package
  // that states or yields more is refused before it can fill the memory.
  size_t maxInflatedBytes = size_t{256} << 20;
  // The most memory the reading may take: the parsed parts, the shared strings and the
  // cells together. A few bytes of a part or a record can stand for much more (a string
  // shared by many cells, an element the parser keeps as a node), so a workbook that
  // would need more is refused before it takes it.
  size_t maxMemoryBytes = size_t{2} << 30;
  // How much of a part read as it inflates is taken at a time (at least 2 bytes).
  size_t chunkBytes = size_t{1} << 20;
};

// Fills `table`, expected empty, from the bytes of a workbook. The kind is taken from
// the bytes, not the file name, so an .xls saved under an .xlsx name still reads.
// Numbers are written with the decimal separator `decSep`. `source` names the file in
// messages.
//
// Throws Error with a clear message for a file that is no workbook, a damaged or
// truncated one, a password-protected one, one that inflates or would take memory past
// the limits, and a first sheet with a value beyond row or column 65535. The table is left as it
// was then: it is never half loaded.
void readWorkbook(std::string_view bytes, char decSep, DataTable& table,
                  std::string_view source = {}, const ExcelLimits& limits = {});

// readWorkbook on the file at `path`, opened as readFileBytes opens it; a workbook is
// read from the file as its parts are needed, never held whole in memory. A file
// written to meanwhile is refused as readFileBytes refuses it.
void readWorkbookFile(const std::string& path, char decSep, DataTable& table);

}  // namespace kaldren
