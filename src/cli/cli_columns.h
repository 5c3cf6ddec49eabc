#pragma once
// The table and columns the numeric commands of kaldren-cli work on, read as the program
// reads them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_commands.h"
#include "data/column_extraction.h"
#include "data/csv_reader.h"
#include "data/data_table.h"
#include "data/readers.h"
#include "numeric/tarray.h"

namespace kaldren::cli {

// The word after an option at `args[i]`, from "--name WORD" or "--name=WORD", both taken
// out of `args`; false when `args[i]` is not the option. `missing`: no word followed.
bool optionWord(Args& args, size_t i, std::string_view name, std::string& word, bool& missing);

// "--delimiter comma|semicolon|tab" and "--decimal point|comma" (also "--delimiter=tab"),
// wherever they stand in a command's words, taken out of them: what the CSV preview
// dialog would set. Throws Error for a word these options do not take.
CsvChoice takeCsvOptions(Args& args);
// "[--delimiter comma|semicolon|tab] [--decimal point|comma]", for the usage lines.
std::string csvOptionsUsage();
// What the command line chose of the settings of delimited text, for the reads that
// follow (main sets it once, before the command runs).
void chooseCsvSettings(const CsvChoice& chosen);
// Reads the file at `path` with `reader`, delimited text with what the command line
// chose and the rest detected. Throws Error when something was chosen and the reader
// reads no delimited text.
void readWith(const Reader& reader, const std::string& path, DataTable& table);

// The column the program would draw: its title (for messages) and its numbers.
struct Column {
  std::string title;
  TArray samples;
  // Seconds of each sample from row 1 under the time options; empty without them.
  std::vector<double> times;
  // Where the column ended, for tellLeftOut.
  ColumnEnd end{};
  // The 16-bit count the program works with.
  uint16_t count() const;
};

// The table of a file by its extension, as `table` reads it: a text database, a plain
// text file or an Excel workbook.
void readTable(const std::string& path, DataTable& table);
// Column `colText` (a 0-based index) of the table; throws "There is no number in column!"
// when it holds none. A column that ends at an empty cell above more numbers says so on
// stderr, as the window's pages do (the status stays that of the command).
Column columnOf(const DataTable& table, const std::string& colText);
// Both at once, for the commands of one column.
Column readColumn(const std::string& path, const std::string& colText);
// Whether the file at `path` is read as a long table: delimited text of more rows than a
// text table holds.
bool readsLong(const std::string& path);
// Columns `cols` (0-based) of such a file under the command line's settings and time
// options, in order; a column the file lacks, or one without a number, is empty. Nothing
// is said of what a column left out (see tellLeftOut).
std::vector<Column> readLongColumns(const std::string& path, const std::vector<int>& cols);
// The sentence of a column that left numbers out, on stderr; nothing when it left none.
void tellLeftOut(const std::string& title, size_t used, ColumnEnd end);

}  // namespace kaldren::cli
