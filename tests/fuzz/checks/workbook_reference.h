#pragma once
// The first worksheet of a workbook, cell by cell, read by the formats' own rules for
// the fuzz targets: the sheet part of an .xlsx package through its relationships, the
// BIFF8 records of an .xls workbook stream. The containers are opened with libzip and
// libgsf, but where each cell lands and what it holds is decided here, not by the
// program's readers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_table.h"

namespace kaldren::fuzz {

struct RefCell {
  enum class Kind : uint8_t { Text, Number, Bool, Error, Date };
  uint32_t col = 0, row = 0;  // from 0
  Kind kind = Kind::Text;
  std::string text;  // Text and Error; the ISO value of a Date cell
  double number = 0;
  bool boolean = false;
  // Number cells: what their number format shows.
  bool showsDate = false, showsTime = false, elapsed = false;
};

struct RefSheet {
  enum class Verdict : uint8_t {
    Read,     // the cells below are the sheet
    Refused,  // the file breaks the format's rules: a reader must refuse it
    Either,   // past a limit the reader may apply (its inflation budget): no opinion
  };
  Verdict verdict = Verdict::Read;
  std::string why;  // of a refusal, for the report
  bool date1904 = false;
  std::vector<RefCell> cells;  // in file order: a later cell at the same place wins
};

// `maxInflated` is the most bytes of parts the reader is allowed to inflate.
RefSheet refXlsx(std::string_view bytes, uint64_t maxInflated);
RefSheet refXls(std::string_view bytes);

// Empty when `table` (read with the decimal point '.') holds exactly the reference's
// cells, each as the program shows its value; else the first difference.
std::string compareWorkbook(const DataTable& table, const RefSheet& ref);

}  // namespace kaldren::fuzz
