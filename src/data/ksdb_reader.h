#pragma once
// The reader of our own text database format (.ksdb): line 0 the column count, line 1
// the row count, then the cells column after column, each column's title line followed
// by its values from top to bottom. A line that is not a number starts the next
// column, so the format needs no separators; the first cell line always lands in
// (0, 0), numeric or not.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "data/data_table.h"

namespace kaldren {

// Fills `table`, expected empty, from the decoded text of a .ksdb file, which the table
// keeps (its cells are its lines); numbers are told from titles by the number test,
// which takes a decimal point or comma whatever the locale's separator `decSep` is.
// Cells beyond the stated size are kept. `source` names the file in messages.
//
// Throws Error when the text has fewer than two lines, when a count line is not an
// integer ("'<text>' is not a valid integer value"), when a count exceeds
// DataTable::kMaxCount, when the cells would need a column or row index past 65535, or
// when the text is longer than DataTable::kMaxTextBytes.
// Nothing is written to the table then: it is never half loaded.
void readKsdb(TextBuffer text, char decSep, DataTable& table, std::string_view source = {});
void readKsdb(std::string text, char decSep, DataTable& table, std::string_view source = {});

// Whether a cell line counts as a number for the placement rule (the number test, with
// a fast path for plain decimals).
bool isNumericCell(std::string_view line, char decSep);

// The cell lines of `text` from offset `cellsFrom` placed by the rule above into
// `table` sized `colCount` x `rowCount` (project files share it); the table keeps the
// text. Throws as readKsdb does for too many columns or cells, leaving the table as it
// was.
void placeCells(TextBuffer text, size_t cellsFrom, int colCount, int rowCount, char decSep,
                DataTable& table, std::string_view source);

// readFileText, decodeText and readKsdb on the file at `path`.
void readKsdbFile(const std::string& path, char decSep, DataTable& table);

// "\"<source>\"", or a generic name when the source is unnamed; for reader messages.
std::string sourceForMessage(std::string_view source);

}  // namespace kaldren
