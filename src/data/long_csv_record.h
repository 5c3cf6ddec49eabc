#pragma once
// One record of a long delimited text, which is one line: a quoted field may hold the
// delimiter and doubled quotes, never a line break. Its fields as views, and each
// cell's value as the column extraction reads it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/csv_reader.h"

namespace kaldren {

class RecordSplitter {
 public:
  RecordSplitter(const CsvSettings& settings, std::string source)
      : delim_(settings.delimiter), quote_(settings.quote), source_(std::move(source)) {}

  // The fields of `line` (without its line end) into `fields`, which the next call
  // overwrites: the count of them. Throws Error naming the file and `lineNo` for a quote
  // left open on the line or text after a closing quote.
  size_t split(std::string_view line, size_t lineNo, std::vector<std::string_view>& fields);

  [[noreturn]] void fail(const std::string& what) const;
  // Throws the ragged-record Error of a record of `fields` fields on `lineNo`.
  [[noreturn]] void ragged(size_t lineNo, size_t fields, size_t firstFields) const;

 private:
  char delim_, quote_;
  std::string source_;
  std::string unquoted_;  // the fields that held doubled quotes, once read
};

// The value of a cell as the column extraction reads it: blanks removed, either mark,
// the number grammar of parseNumber, exactly as strtod rounds it. A missing cell (empty,
// "NaN", "NA", "-") is a quiet NaN with `decimals` -1; false for a cell that is neither.
// `decimals` is the cell's count as columnDecimals makes it.
bool cellValue(std::string_view cell, char decSep, std::string& scratch, double& value,
               int& decimals);

}  // namespace kaldren
