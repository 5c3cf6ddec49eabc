#pragma once
// The plain text reader (.txt): one column, line i in cell (0, i), so line 0 is the
// title and the lines below it the values. Nothing is converted.
#include <string>
#include <string_view>

#include "data/data_table.h"

namespace kaldren {

// Fills `table`, expected empty, from decoded text. RowCount is the number of lines;
// an empty text writes no cell. A text of exactly 65536 lines (a title and the 65535
// values a column can yield) is read with RowCount 65535, its last line kept below the
// stated size. More lines throw Error naming the count and the limit, and nothing is
// written. `source` names the file in messages.
void readTxt(TextBuffer text, DataTable& table, std::string_view source = {});
void readTxt(std::string text, DataTable& table, std::string_view source = {});

// readFileText, decodeText and readTxt on the file at `path`.
void readTxtFile(const std::string& path, DataTable& table);

}  // namespace kaldren
