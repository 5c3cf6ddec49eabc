#pragma once
// The reader of delimited text (.csv, tab-separated exports): one record per line, its
// fields split at the delimiter, quoted as RFC 4180 has it (a field in quotes may hold
// the delimiter and line breaks; a doubled quote stands for one). Every field is kept
// as text, as the other readers keep their cells; the first record is row 0, the
// column titles, when the file has a header row.
//
// A file is never loaded half: a record with another number of fields than the first
// (a ragged row) or a quote left open is refused with the line of the file it stands
// on, never dropped or padded.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_table.h"

namespace kaldren {

struct CsvSettings {
  char delimiter = ',';    // ',', ';' or '\t'
  char quote = '"';        // '"', '\'', or '\0' for none
  char decimalMark = '.';  // the mark the file's numbers are written with: '.' or ','
  bool headerRow = true;   // the first record holds the column titles
  // Without a header row, row 0 gets these titles followed by the column's number.
  std::string untitledPrefix = "Column ";

  friend bool operator==(const CsvSettings&, const CsvSettings&) = default;
};

// What the user has set of the settings ('\0' where nothing is set): the command line's
// --delimiter and --decimal.
struct CsvChoice {
  char delimiter = '\0';    // ',', ';' or '\t'
  char decimalMark = '\0';  // '.' or ','
};

// The settings the first records of `text` suggest: the delimiter that splits them into
// the same number of fields (more than one), preferring fields that read as numbers,
// so "1,5;2,5" is two decimal-comma numbers and not three fields; where none does and
// the comma would split them unlike each other or not at all, while every field that
// holds a comma outside quotes is a number, a delimiter that leaves every record whole, so that a
// single column with decimal commas ("U", "1,5", "2,5") is one column of numbers and
// not a ragged row ("a,b,c" over "1" stays one); the quote character that opens
// fields; the decimal mark most of the numbers are written with; a header row unless
// the first record holds numbers and nothing else but empty fields.
// What `chosen` sets is taken as it is, and the rest detected with it: a decimal comma
// chosen keeps the comma from being detected as the delimiter.
CsvSettings detectCsvSettings(std::string_view text, const CsvChoice& chosen = {});

// The records of `text` by `settings`, parsed as far as `maxRecords`; for a preview.
struct CsvPreview {
  std::vector<std::vector<std::string>> records;
  // Where the file first breaks the rules, within the records parsed; empty when it
  // does not there.
  std::string error;
  // Every record of the text was parsed (there is no more than the preview shows).
  bool complete = false;
};
CsvPreview previewCsv(std::string_view text, const CsvSettings& settings, size_t maxRecords,
                      std::string_view source = {});

// Fills `table`, expected empty, from decoded text. Throws Error naming `source`, and
// leaves the table untouched, for an empty text, a text holding NUL characters (no
// text file), a ragged record or an open quote (naming the line), more than 65535 rows
// or columns, a text longer than DataTable::kMaxTextBytes, or a text whose reading
// would take more memory than the bound of a file of `fileBytes` (the file the text
// was decoded from; the text's own size when not given) allows (memory_bound.h). All
// of that is found before the cells are allocated.
void readCsv(std::string_view text, const CsvSettings& settings, DataTable& table,
             std::string_view source = {}, std::optional<size_t> fileBytes = std::nullopt);

// The most memory readCsv takes for `text`, the text included, as it checks against
// the bound; throws Error as readCsv does for a text it refuses for its shape.
size_t csvReadingMemory(std::string_view text, const CsvSettings& settings);

// readFileText, decodeText, detectCsvSettings (with `chosen`) and readCsv on the file at
// `path`.
void readCsvFile(const std::string& path, DataTable& table, const CsvChoice& chosen = {});

}  // namespace kaldren
