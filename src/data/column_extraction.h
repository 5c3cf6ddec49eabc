#pragma once
// One column of the table as numbers: the values below its title, down to the first
// empty cell.
#include "data/data_table.h"
#include "numeric/tarray.h"

namespace kaldren {

// Empties `samples`, then for rows 1, 2, ... reads cell (col, row), removes its blanks
// (ProbelDel) and stops at the first empty result; otherwise prepares its decimal mark
// (TchkVZpt) and appends its value. RowCount is ignored: values a text database kept
// below the stated size are read too. Cells outside the table, a negative column
// included, read as empty. Stops after row 65535, the most a 16-bit count can hold.
//
// A cell that is not a number throws Error "'<cell>' is not a valid floating point
// value", quoting the cell as it stands in the table (messageQuote); `samples` then holds the
// values read so far plus one zero element, since the array is extended before the conversion.
void extractColumn(const DataTable& table, int col, char decSep, TArray& samples);

}  // namespace kaldren
