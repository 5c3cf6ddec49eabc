#pragma once
// One column of the table as numbers: the values below its title, down to the first
// empty cell.
#include <string_view>
#include <vector>

#include "data/data_table.h"
#include "data/time_base.h"
#include "numeric/tarray.h"

namespace kaldren {

// Empties `samples`, then for rows 1, 2, ... reads cell (col, row), removes its blanks
// (ProbelDel) and stops at the first empty result; otherwise prepares its decimal mark
// (TchkVZpt) and appends its value. RowCount is ignored: values a text database kept
// below the stated size are read too. Cells outside the table, a negative column
// included, read as empty. Stops after row 65535, the most a 16-bit count can hold.
//
// A cell that is not a number throws Error "Column \"<title>\", row <r>: '<cell>' is not a
// valid floating point value", the title as the pickers show it (shownCell) and the cell
// quoted as it stands in the table (messageQuote); `samples` then holds the values read so
// far plus one zero element, since the array is extended before the conversion.
//
// Returns where the column ended when numbers follow below the empty cell that ended it,
// so that the user learns what was left out.
struct ColumnEnd {
  int emptyRow = 0;     // the row of the empty cell, counted from the title's row 0
  int valuesBelow = 0;  // the cells below it that hold numbers; 0: nothing is left out
  bool leavesOut() const { return valuesBelow > 0; }
};
ColumnEnd extractColumn(const DataTable& table, int col, char decSep, TArray& samples);

// The same with a choice of what an empty, "NaN", "NA" or "-" cell inside the column means
// (isMissingCell); the column ends at its last cell that is not one. End reads as above.
// Skip leaves the row out, Previous carries the value above on, Interpolate puts the value
// on the line between the numbers above and below it (by row); a missing cell above the
// first number takes that number under Previous and Interpolate. `rows`, when given,
// receives the row (from 1) of each sample. Skip is meant for a table with a time base,
// where a sample keeps its row's time; the caller decides that. A cell that is no number
// throws as above, `samples` then empty.
ColumnEnd extractColumn(const DataTable& table, int col, char decSep, TArray& samples,
                        MissingValues missing, std::vector<int>* rows = nullptr);

// True for a cell that is empty once its blanks are gone, or "NaN", "NA" or "-" (in any
// case, blanks around them ignored).
bool isMissingCell(std::string_view cell);

// The most digits after the decimal mark in the cells of rows 1 .. `rows` of the column
// (less an exponent's shift: "1.5e-3" has four), missing cells and the rest ignored.
int columnDecimals(const DataTable& table, int col, int rows);

// The digits after the decimal mark of one cell as columnDecimals counts them (0 to 17).
int cellDecimals(std::string_view cell);

}  // namespace kaldren
