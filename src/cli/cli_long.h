#pragma once
// Delimited text longer than a text table holds, for the column commands: read as a long
// table, with what the command line chose of its settings and timing, into the column a
// command works on.
#include <string>
#include <vector>

#include "cli/cli_columns.h"
#include "data/csv_reader.h"

namespace kaldren::cli {

// Whether `path` is delimited text of more rows than a text table holds.
bool isLongCsv(const std::string& path);

// Column `colText` (a 0-based index) of the long file at `path` under `timing`, as
// columnOf makes it of a text table: the missing-value choice applied, each sample's
// time under a time base. The table's other columns are let go before the column is
// taken out, so a command holds one column at its end.
Column readLongColumn(const std::string& path, const std::string& colText, const CsvChoice& chosen);
// Columns `cols` of that file in the same way, in order, read in one pass; a column the
// file lacks, or one left without a number, is empty, and none says what it left out.
std::vector<Column> longColumns(const std::string& path, const std::vector<int>& cols,
                                const CsvChoice& chosen);

}  // namespace kaldren::cli
