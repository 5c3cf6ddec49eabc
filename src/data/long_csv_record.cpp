/*
 * Splits a line into fields and turns a cell into a number. RecordSplitter::split yields views
 * into the line, or into unquoted_ for fields with doubled quotes, so they last until the next
 * split or until the line's bytes go. cellValue tries an exact short form first, then the
 * missing-cell test, and only then the cleanup and the general parse. Faults of a record leave
 * through fail, which names the source; a cell that is no number is only reported by returning
 * false.
 */
#include "data/long_csv_record.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "base/error.h"
#include "data/cell_cleanup.h"
#include "data/column_extraction.h"
#include "data/ksdb_reader.h"
#include "data/number_text.h"

namespace kaldren {

size_t RecordSplitter::split(std::string_view line, size_t lineNo,
                             std::vector<std::string_view>& fields) {
  fields.clear();
  // Views into unquoted_ stay valid: it never grows past the line's size.
  unquoted_.clear();
  unquoted_.reserve(line.size());
  const char* p = line.data();
  const char* const end = p + line.size();
  for (;;) {
    if (quote_ != '\0' && p < end && *p == quote_) {
      const char* from = ++p;
      bool doubled = false;
      const char* close = nullptr;
      for (;;) {
        const void* hit = std::memchr(p, quote_, static_cast<size_t>(end - p));
        if (!hit) {
          fail("the quote opened on line " + std::to_string(lineNo) +
               " is not closed on it (a table this long cannot hold a line break inside "
               "quotes)");
        }
        const char* q = static_cast<const char*>(hit);
        // In "a""b" the pair is passed over and the next single quote closes the field; the copy
        // below keeps one quote of the pair, giving a"b.
        if (q + 1 < end && q[1] == quote_) {
          doubled = true;
          p = q + 2;
          continue;
        }
        close = q;
        break;
      }
      if (!doubled) {
        fields.emplace_back(from, static_cast<size_t>(close - from));
      } else {
        const size_t at = unquoted_.size();
        for (const char* c = from; c < close; ++c) {
          unquoted_ += *c;
          if (*c == quote_) ++c;  // the second of a doubled pair
        }
        fields.emplace_back(unquoted_.data() + at, unquoted_.size() - at);
      }
      p = close + 1;
      if (p < end && *p != delim_)
        fail("line " + std::to_string(lineNo) + " has text after the closing quote of a field");
    } else {
      // A quote that is not the field's first byte is ordinary text here.
      const void* hit = std::memchr(p, delim_, static_cast<size_t>(end - p));
      const char* stop = hit ? static_cast<const char*>(hit) : end;
      fields.emplace_back(p, static_cast<size_t>(stop - p));
      p = stop;
    }
    // Tested before the delimiter is passed, so "a," gives two fields, the second empty, and an
    // empty line gives one.
    if (p == end) return fields.size();
    ++p;  // the delimiter
  }
}

void RecordSplitter::fail(const std::string& what) const {
  throw Error("Cannot load " + sourceForMessage(source_) + ": " + what);
}

void RecordSplitter::ragged(size_t lineNo, size_t fields, size_t firstFields) const {
  auto count = [](size_t n) { return std::to_string(n) + (n == 1 ? " field" : " fields"); };
  fail("line " + std::to_string(lineNo) + " has " + count(fields) + " where the first row has " +
       std::to_string(firstFields) + " (a ragged row)");
}

namespace {

// Powers of ten that doubles hold exactly.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A short decimal ("-12.375"): digits, at most one mark, nothing else. Its digits as an
// integer below 2^53 and a power of ten up to 1e22 are both exact doubles, so their
// quotient is the correctly rounded value, as strtod gives it.
bool shortDecimal(std::string_view cell, double& value, int& decimals) {
  const char* p = cell.data();
  const char* const end = p + cell.size();
  bool negative = false;
  if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  uint64_t m = 0;
  const char* digits = p;
  while (p < end && static_cast<unsigned>(*p - '0') < 10)
    m = m * 10 + static_cast<unsigned>(*p++ - '0');
  // m may have wrapped in a long run of digits; the count is what rejects such a cell below.
  size_t count = static_cast<size_t>(p - digits);
  int d = 0;
  // Either mark is taken, whatever decimal mark the file uses.
  if (p < end && (*p == '.' || *p == ',')) {
    const char* fraction = ++p;
    while (p < end && static_cast<unsigned>(*p - '0') < 10)
      m = m * 10 + static_cast<unsigned>(*p++ - '0');
    d = static_cast<int>(p - fraction);
    count += static_cast<size_t>(d);
  }
  // Nineteen digits cannot overflow 64 bits.
  if (p != end || count == 0 || count > 19 || d > 22 || m > (uint64_t{1} << 53)) return false;
  // For -12.375 m is 12375 and d is 3, so 12375 / 1000 is taken and the sign put on last.
  const double v = d == 0 ? static_cast<double>(m) : static_cast<double>(m) / kPow10[d];
  value = negative ? -v : v;
  decimals = d < 17 ? d : 17;
  return true;
}

bool isClean(std::string_view text, char decSep) {
  bool clean = true;
  for (char c : text) clean &= c != ' ' && c != '\t' && ((c != '.' && c != ',') || c == decSep);
  return clean;
}

}  // namespace

// On false, value and decimals are left as they were.
bool cellValue(std::string_view cell, char decSep, std::string& scratch, double& value,
               int& decimals) {
  if (shortDecimal(cell, value, decimals)) return true;
  if (isMissingCell(cell)) {
    value = std::numeric_limits<double>::quiet_NaN();
    // Below any real count, so a missing cell does not change the column's maximum.
    decimals = -1;
    return true;
  }
  std::string_view clean = cell;
  // Only a cell with blanks or with the mark that is not decSep is copied to scratch; `clean` then
  // points into it, so scratch must stay unchanged until the parse.
  if (!isClean(cell, decSep)) {
    ProbelDel(cell, scratch);
    TchkVZpt(scratch, decSep);
    clean = scratch;
  }
  const auto parsed = parseNumber(clean, decSep);
  if (!parsed) return false;
  value = *parsed;
  decimals = cellDecimals(cell);
  return true;
}

}  // namespace kaldren
