/*
 * Holds the program's readers, number routines and fits to independent references and rules, for
 * input made of arbitrary bytes. A check takes the bytes, in many cases uses the first as options,
 * and returns an empty string on agreement or a text saying what differs. Refusals go through
 * `refusal`, which accepts the program's own Error with a message and reports other exceptions as
 * a problem. The text formats are decoded with refDecode and split with refSplit, so expected
 * cells are often views into a text that must outlive the comparison. targets() maps names to the
 * checks.
 */
#include "fuzz/checks/fuzz_checks.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>

#include "base/error.h"
#include "data/csv_reader.h"
#include "data/data_table.h"
#include "data/excel_reader.h"
#include "data/ksdb_reader.h"
#include "data/number_text.h"
#include "data/project_file.h"
#include "data/text_lines.h"
#include "data/txt_reader.h"
#include "fuzz/checks/ref_utf8.h"
#include "fuzz/checks/workbook_reference.h"
#include "model/services.h"
#include "numeric/lsm.h"
#include "numeric/number_format.h"
#include "numeric/spline.h"
#include "settings/language_file.h"
#include "settings/reg_file.h"

namespace kaldren::fuzz {

namespace {

// ---- References, written from the formats' rules -------------------------------------

// A line ends at CR LF, LF or CR; a line end at the very end adds no empty line.
std::vector<std::string_view> refSplit(std::string_view text) {
  // The lines are views into `text`, not copies: checkLines compares their addresses, and other
  // checks keep them as expected cells. "a\r\n\nb" gives "a", "" and "b".
  std::vector<std::string_view> lines;
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.push_back(text.substr(start, i - start));
      // Steps over the CR, so that the increment below passes the LF and the pair ends one line
      // instead of two.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Windows-1251 from the C library's own converter, byte by byte; a byte it does not
// map (0x98) is U+FFFD.
const std::array<std::string, 256>& cp1251Table() {
  // Built once on first use, by the lambda. If the converter cannot be opened, each entry becomes
  // U+FFFD.
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> t;
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    for (int b = 0; b < 256; ++b) {
      char in = static_cast<char>(b);
      char out[8];
      char* ip = &in;
      char* op = out;
      size_t il = 1, ol = sizeof out;
      if (cd != reinterpret_cast<iconv_t>(-1) &&
          iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1))
        t[static_cast<size_t>(b)] = std::string(out, static_cast<size_t>(op - out));
      else
        putUtf8(t[static_cast<size_t>(b)], 0xFFFD);
      if (cd != reinterpret_cast<iconv_t>(-1)) iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    return t;
  }();
  return table;
}

std::string refCp1251(std::string_view s) {
  std::string out;
  // char may be signed; without the cast a byte from 0x80 up would give a huge index.
  for (char c : s) out += cp1251Table()[static_cast<unsigned char>(c)];
  return out;
}

std::string refUtf16(std::string_view s, bool bigEndian) {
  std::vector<uint32_t> units;
  // Stops before an odd last byte, which has no partner; it is turned into U+FFFD after the loop.
  // Bytes 41 00 are 0x0041 in little-endian order.
  for (size_t i = 0; i + 1 < s.size(); i += 2) {
    const auto a = static_cast<unsigned char>(s[i]);
    const auto b = static_cast<unsigned char>(s[i + 1]);
    units.push_back(bigEndian ? (a << 8 | b) : (b << 8 | a));
  }
  std::string out = fromUtf16(units);
  if (s.size() % 2 != 0) putUtf8(out, 0xFFFD);
  return out;
}

// The program's decoding rules: a mark first, then the NUL pattern of Latin UTF-16,
// then UTF-8 as it is, else Windows-1251.
std::string refDecode(std::string_view b) {
  // Text after a UTF-8 mark is returned without a validity test, which is why checkDecode exempts
  // it from its last rule.
  if (b.size() >= 3 && b.substr(0, 3) == "\xEF\xBB\xBF") return std::string(b.substr(3));
  if (b.size() >= 2 && b.substr(0, 2) == "\xFF\xFE") return refUtf16(b.substr(2), false);
  if (b.size() >= 2 && b.substr(0, 2) == "\xFE\xFF") return refUtf16(b.substr(2), true);
  // This has to come before the UTF-8 test, since "A\0B\0" is also valid UTF-8. The first unit
  // decides which byte order is possible, and the loop drops it once a unit has a byte other than
  // NUL in the wrong half. A later unit of two NULs rules out neither.
  if (b.size() >= 2 && b.size() % 2 == 0) {
    // Every second byte NUL, told apart by the first unit.
    bool le = b[1] == '\0' && b[0] != '\0';
    bool be = b[0] == '\0' && b[1] != '\0';
    for (size_t i = 0; i < b.size(); i += 2) {
      if (b[i + 1] != '\0') le = false;
      if (b[i] != '\0') be = false;
    }
    if (le) return refUtf16(b, false);
    if (be) return refUtf16(b, true);
  }
  if (refUtf8(b)) return std::string(b);
  return refCp1251(b);
}

bool blank(char c) { return c == ' ' || c == '\t'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

// Blanks, a sign, decimal digits, blanks; within 32 bits.
std::optional<int> refInt(std::string_view s) {
  // Collects sign and digits in `t` while `i` walks the text. A sign without digits, or something
  // left after the trailing blanks, is refused.
  size_t i = 0;
  while (i < s.size() && blank(s[i])) ++i;
  std::string t;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) t += s[i++];
  const size_t first = i;
  while (i < s.size() && digit(s[i])) t += s[i++];
  if (i == first) return std::nullopt;
  while (i < s.size() && blank(s[i])) ++i;
  if (i != s.size()) return std::nullopt;
  // Leading zeros carry no value; strtoll sees at most a sign and 20 digits.
  size_t z = t[0] == '+' || t[0] == '-' ? 1 : 0;
  while (z + 1 < t.size() && t[z] == '0') t.erase(z, 1);
  // A 32-bit value needs at most 11 characters with its sign, so more than 12 are out of range,
  // and 12 or fewer cannot overflow strtoll. "-007" has become "-7" by here.
  if (t.size() > 12) return std::nullopt;
  const long long v = std::strtoll(t.c_str(), nullptr, 10);
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int>(v);
}

// The number grammar, its value from strtod in the C locale.
std::optional<double> refNumber(std::string_view s, char decSep) {
  size_t i = 0;
  while (i < s.size() && blank(s[i])) ++i;
  std::string t;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) t += s[i++];
  int digits = 0;
  // One decimal mark is allowed: a point, a comma or `decSep`, whichever comes first. It is stored
  // as a point, as strtod in the C locale expects, so "1;5" with ';' reads as 1.5. A second mark
  // ends the loop and leads to refusal.
  bool mark = false;
  while (i < s.size()) {
    if (digit(s[i])) {
      ++digits;
      t += s[i++];
    } else if (!mark && (s[i] == '.' || s[i] == ',' || s[i] == decSep)) {
      mark = true;
      t += '.';
      ++i;
    } else {
      break;
    }
  }
  if (digits == 0) return std::nullopt;
  // An exponent letter needs digits after it: "1e" and "1e+" are refused as a whole instead of
  // reading as 1.
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    t += 'e';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) t += s[i++];
    const size_t first = i;
    while (i < s.size() && digit(s[i])) t += s[i++];
    if (i == first) return std::nullopt;
  }
  while (i < s.size() && blank(s[i])) ++i;
  if (i != s.size()) return std::nullopt;
  errno = 0;
  const double v = std::strtod(t.c_str(), nullptr);
  // Overflow such as 1e999 is refused, while 1e-999 underflows to 0 and is taken.
  if (std::isinf(v)) return std::nullopt;
  return v;
}

char decSepFrom(unsigned char b) {
  static const char seps[] = {'.', ',', ';', '\'', '_', '/'};
  return seps[b % sizeof seps];
}

std::string quote(std::string_view s) { return messageQuote(s.substr(0, 200)); }

// The state of a new DataTable, one by one with nothing stored. The checks demand it after a
// refusal, so a reader must not leave a half-filled table.
bool tableEmpty(const DataTable& t) {
  return t.colCount() == 1 && t.rowCount() == 1 && t.storedColumns() == 0;
}

// The text database's placement: the first cell line lands in (0, 0), a number
// continues its column, any other line starts the next; at most 65536 columns of at
// most 65536 cells. Empty when the cells are refused.
std::optional<std::vector<std::vector<std::string_view>>> refPlace(
    const std::vector<std::string_view>& lines, size_t from, char decSep) {
  std::vector<std::vector<std::string_view>> cols;
  for (size_t i = from; i < lines.size(); ++i) {
    // The first line opens column 0 even when it is a number. "U", "1", "2", "I", "3" become the
    // columns U 1 2 and I 3. A full column refuses a further number, but a text line can still
    // open the next.
    if (cols.empty() || !refNumber(lines[i], decSep)) {
      if (cols.size() == 65536) return std::nullopt;
      cols.emplace_back();
    } else if (cols.back().size() == 65536) {
      return std::nullopt;
    }
    cols.back().push_back(lines[i]);
  }
  return cols;
}

std::string compareCells(const DataTable& t,
                         const std::vector<std::vector<std::string_view>>& cols) {
  // Compares what is stored, not the stated size, which sizeIs covers: a file may state fewer rows
  // than it holds.
  if (t.storedColumns() != static_cast<int>(cols.size()))
    return "stored columns " + std::to_string(t.storedColumns()) + ", expected " +
           std::to_string(cols.size());
  for (size_t c = 0; c < cols.size(); ++c) {
    const int ci = static_cast<int>(c);
    if (t.storedRows(ci) != static_cast<int>(cols[c].size()))
      return "column " + std::to_string(c) + " stores " + std::to_string(t.storedRows(ci)) +
             " rows, expected " + std::to_string(cols[c].size());
    for (size_t r = 0; r < cols[c].size(); ++r)
      if (t.cell(ci, static_cast<int>(r)) != cols[c][r])
        return "cell (" + std::to_string(c) + ", " + std::to_string(r) + ") is '" +
               quote(t.cell(ci, static_cast<int>(r))) + "', expected '" + quote(cols[c][r]) + "'";
    if (!t.cell(ci, static_cast<int>(cols[c].size())).empty()) return "a cell past a column's end";
  }
  return {};
}

std::string sizeIs(const DataTable& t, int cols, int rows) {
  // A table is expected to report at least one column and one row, so stated counts of 0 or below
  // are raised to 1.
  const int ec = std::max(1, cols), er = std::max(1, rows);
  if (t.colCount() != ec || t.rowCount() != er)
    return "size " + std::to_string(t.colCount()) + " x " + std::to_string(t.rowCount()) +
           ", expected " + std::to_string(ec) + " x " + std::to_string(er);
  return {};
}

// Runs `read`; a refusal must be a kaldren::Error with a message.
template <class F>
std::optional<std::string> refusal(F&& read, std::string& problem) {
  // Returns nothing when `read` succeeds and the message when it throws. `problem` is set as well
  // if the refusal itself is faulty, so callers test `problem` before they use the result.
  try {
    read();
    return std::nullopt;
  } catch (const Error& e) {
    if (std::string_view(e.what()).empty()) problem = "a refusal without a message";
    return std::string(e.what());
  } catch (const std::exception& e) {
    problem = std::string("an exception other than the program's: ") + e.what();
    return std::string(e.what());
  }
}

// Delimited text by RFC 4180 with the program's choices: records end at CR LF, LF or
// CR outside quotes; a field is quoted only when the quote opens it, a doubled quote
// inside stands for one, and the closing quote is followed by the delimiter, a line end
// or the end; empty lines at the very end are no records. A file is refused whole for
// a NUL, no records, a record whose field count differs from the first's, an open
// quote, text after a closing quote, or more than 65535 rows (the title row of a file
// without one included) or columns.
struct RefCsv {
  // Nul and Empty concern the whole text and leave faultLine at 0; the other three name a line.
  enum Fault { None, Nul, Empty, Ragged, OpenQuote, AfterQuote } fault = None;
  std::vector<std::vector<std::string>> records;  // the good ones before any fault
  size_t faultLine = 0;                           // the line the fault names
  size_t faultRecord = 0;                         // the index the faulty record would have
};

// Walks the text once with four states and stops at the first fault, keeping the records before
// it. Column and row limits are not applied here: checkCsv derives them from the record counts. A
// field with line ends inside its quotes spans several lines, so lines and records are counted
// apart.
RefCsv refCsv(std::string_view text, char delim, char quote) {
  RefCsv out;
  if (text.find('\0') != std::string_view::npos) {
    out.fault = RefCsv::Nul;
    return out;
  }
  // Cut the empty lines at the end: the text ends with its last character that is no
  // line end, plus that line's end.
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == '\r' || text[end - 1] == '\n')) --end;
  // A line end that closes a quoted field must stay: decide by walking, so cut only
  // where the walk is outside quotes (checked below).
  enum State { FieldStart, Unquoted, Quoted, QuoteInQuoted } st = FieldStart;
  std::vector<std::string> record;
  std::string field;
  // `line` is the current line, `recordLine` the one the record began on, `openLine` the one with
  // the last opening quote: a ragged record is reported by its start and an open quote by where it
  // opened.
  size_t line = 1, recordLine = 1, openLine = 0;
  bool inRecord = false;
  auto endField = [&] {
    record.push_back(field);
    field.clear();
  };
  // Closes the last field too, then holds the record to the first one's field count. On false the
  // fault is already filled in and the caller returns at once.
  auto endRecord = [&]() -> bool {
    endField();
    if (!out.records.empty() && record.size() != out.records[0].size()) {
      out.fault = RefCsv::Ragged;
      out.faultLine = recordLine;
      out.faultRecord = out.records.size();
      return false;
    }
    out.records.push_back(record);
    record.clear();
    inRecord = false;
    return true;
  };
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    const char c = text[i];
    const bool isEnd = c == '\r' || c == '\n';
    if (!inRecord) {
      // Only line ends from here on: no more records.
      if (i >= end && st == FieldStart) break;
      inRecord = true;
      recordLine = line;
    }
    const size_t width = (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
    switch (st) {
      case FieldStart:
        // A quote opens a quoted field only as its first character; a"b stays as written. A quote
        // of NUL turns quoting off.
        if (quote != '\0' && c == quote) {
          st = Quoted;
          openLine = line;
          ++i;
          continue;
        }
        st = Unquoted;
        continue;  // the same character as part of an unquoted field
      case Unquoted:
        if (c == delim) {
          endField();
          st = FieldStart;
        } else if (isEnd) {
          if (!endRecord()) return out;
          st = FieldStart;
          ++line;
          i += width;
          continue;
        } else {
          field += c;
        }
        ++i;
        continue;
      case Quoted:
        if (c == quote) {
          st = QuoteInQuoted;
          ++i;
          continue;
        }
        // Line ends inside quotes belong to the field and are kept as written, CR LF as both
        // characters; `line` still advances so that later faults name the right line.
        if (isEnd) {
          field.append(text.substr(i, width));
          ++line;
          i += width;
          continue;
        }
        field += c;
        ++i;
        continue;
      // The last character was a quote inside a quoted field, and this one tells what it meant:
      // another quote makes "a""b" into a"b, a delimiter or line end closes the field, and other
      // text is a fault.
      case QuoteInQuoted:
        if (c == quote) {
          field += quote;
          st = Quoted;
          ++i;
          continue;
        }
        if (c == delim) {
          endField();
          st = FieldStart;
          ++i;
          continue;
        }
        if (isEnd) {
          if (!endRecord()) return out;
          st = FieldStart;
          ++line;
          i += width;
          continue;
        }
        out.fault = RefCsv::AfterQuote;
        out.faultLine = line;
        out.faultRecord = out.records.size();
        return out;
    }
  }
  if (st == Quoted) {
    out.fault = RefCsv::OpenQuote;
    out.faultLine = openLine;
    out.faultRecord = out.records.size();
    return out;
  }
  // The last record may lack a line end. If it stops after a delimiter, as in "a,", endRecord
  // still adds the empty last field.
  if (inRecord && !endRecord()) return out;
  if (out.records.empty()) out.fault = RefCsv::Empty;
  return out;
}
}  // namespace

// ---- Checks ---------------------------------------------------------------------------

std::string checkLines(std::string_view text) {
  const auto ref = refSplit(text);
  LineSplitter split(text);
  std::string_view line;
  size_t n = 0;
  while (split.next(line)) {
    if (n >= ref.size()) return "the splitter gives more lines than " + std::to_string(ref.size());
    // Addresses are compared, not contents, so the splitter must return views of the text itself
    // and place even an empty line correctly.
    if (line.data() != ref[n].data() || line.size() != ref[n].size())
      return "line " + std::to_string(n) + " is '" + quote(line) + "', expected '" + quote(ref[n]) +
             "'";
    // After a line, the position must be where the next one starts, past the whole line end; after
    // the last it is the text's size.
    const size_t next =
        n + 1 < ref.size() ? static_cast<size_t>(ref[n + 1].data() - text.data()) : text.size();
    if (split.position() != next)
      return "after line " + std::to_string(n) + " the position is " +
             std::to_string(split.position()) + ", expected " + std::to_string(next);
    ++n;
  }
  if (n != ref.size())
    return "the splitter gives " + std::to_string(n) + " lines, expected " +
           std::to_string(ref.size());
  if (split.next(line)) return "a line after the end";
  const auto all = splitLines(text);
  if (all != ref) return "splitLines differs from the line walk";
  if (countLines(text) != ref.size()) return "countLines is " + std::to_string(countLines(text));
  return {};
}

std::string checkDecode(std::string_view bytes) {
  if (isValidUtf8(bytes) != refUtf8(bytes))
    return std::string("isValidUtf8 says ") + (refUtf8(bytes) ? "invalid" : "valid");
  if (cp1251ToUtf8(bytes) != refCp1251(bytes)) return "cp1251ToUtf8 differs from the code page";
  const std::string expected = refDecode(bytes);
  if (decodeText(std::string(bytes)) != expected) return "decodeText differs";
  if (decodeText(TextBuffer(std::string(bytes))).view() != expected)
    return "decodeText of a buffer differs";
  // Whatever was guessed, text without a UTF-8 mark comes out well formed.
  if (!(bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") && !refUtf8(expected))
    return "decoded text is no UTF-8";
  return {};
}

std::string checkNumber(std::string_view input) {
  if (input.empty()) return {};
  // The first byte picks the separator, the rest is the text. parseNumber is compared with the
  // reference, then isNumericLine, isNumericCell and strToFloat must follow the same verdict.
  const char decSep = decSepFrom(static_cast<unsigned char>(input[0]));
  const std::string_view text = input.substr(1);
  const auto ref = refNumber(text, decSep);
  const auto got = parseNumber(text, decSep);
  if (ref.has_value() != got.has_value())
    return "'" + quote(text) + "' with separator '" + decSep + "': parseNumber " +
           (got ? "takes" : "refuses") + " it";
  // Written as a negated equality so that a NaN result counts as a difference.
  if (ref && !(*ref == *got)) {
    std::ostringstream o;
    o.precision(17);
    o << "'" << quote(text) << "' reads as " << *got << ", strtod gives " << *ref;
    return o.str();
  }
  if (isNumericLine(text, decSep) != ref.has_value()) return "isNumericLine differs";
  if (isNumericCell(text, decSep) != ref.has_value()) return "isNumericCell differs";
  std::string problem;
  double v = 0;
  const auto refused = refusal([&] { v = strToFloat(text, decSep); }, problem);
  if (!problem.empty()) return problem;
  // Equal flags mean disagreement: one tells that strToFloat refused, the other that the reference
  // has a value.
  if (refused.has_value() == ref.has_value()) return "strToFloat disagrees with parseNumber";
  if (ref && !(v == *ref)) return "strToFloat gives another value";
  const auto refI = refInt(text);
  int iv = 0;
  const auto refusedI = refusal([&] { iv = strToInt(text); }, problem);
  if (!problem.empty()) return problem;
  if (refusedI.has_value() == refI.has_value())
    return "'" + quote(text) + "': strToInt " + (refusedI ? "refuses" : "takes") + " it";
  if (refI && iv != *refI) return "strToInt gives " + std::to_string(iv);
  const std::string q = messageQuote(text);
  for (char c : q)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      return "messageQuote keeps a control byte";
  return {};
}

std::string checkNumberText(std::string_view input) {
  // One byte for the separator and eight for the double, copied bit by bit so that NaN, infinities
  // and subnormal values can occur too.
  if (input.size() < 9) return {};
  const char decSep = input[0] & 1 ? ',' : '.';
  double v;
  std::memcpy(&v, input.data() + 1, sizeof v);
  const std::string shown = formatNumber(v, decSep);
  if (std::isnan(v)) return shown == "NAN" ? "" : "NaN shown as '" + shown + "'";
  if (std::isinf(v)) {
    const char* e = v > 0 ? "INF" : "-INF";
    return shown == e ? "" : "an infinity shown as '" + shown + "'";
  }
  for (char c : shown)
    if (!digit(c) && c != decSep && c != '-' && c != 'E')
      return "'" + shown + "' holds '" + c + "'";
  const auto back = parseNumber(shown, decSep);
  if (!back) return "'" + shown + "' does not read back";
  // The shown text may lose digits, hence a relative bound. For the smallest values v * 1e-14
  // rounds to 0, and 1e-323, two steps of the subnormal range, keeps a margin.
  const double tol = std::fabs(v) * 1e-14 + 1e-323;
  if (!(std::fabs(*back - v) <= tol)) {
    std::ostringstream o;
    o.precision(17);
    o << v << " shown as '" << shown << "' reads back as " << *back;
    return o.str();
  }
  const std::string exact = formatRoundTrip(v);
  // Tested first, because the buffer below has room for just this many characters and one more.
  // writeRoundTrip returns the end of what it wrote.
  if (exact.size() > kRoundTripMaxChars) return "'" + exact + "' is longer than the most";
  char buf[kRoundTripMaxChars + 1];
  if (std::string_view(buf, static_cast<size_t>(writeRoundTrip(buf, v) - buf)) != exact)
    return "writeRoundTrip differs from formatRoundTrip";
  const double again = std::strtod(exact.c_str(), nullptr);
  if (!(again == v)) return "'" + exact + "' does not read back exactly";
  return {};
}

std::string checkKsdb(std::string_view input) {
  if (input.empty()) return {};
  const char decSep = decSepFrom(static_cast<unsigned char>(input[0]));
  const std::string text = refDecode(input.substr(1));
  DataTable table;
  std::string problem;
  const auto refused = refusal([&] { readKsdb(text, decSep, table, "f.ksdb"); }, problem);
  if (!problem.empty()) return problem;

  const auto lines = refSplit(text);
  std::optional<int> cols, rows;
  if (lines.size() >= 2) cols = refInt(lines[0]), rows = refInt(lines[1]);
  // The first two lines state columns and rows. There is no lower bound: a negative count is
  // accepted, and sizeIs expects 1 for it.
  const bool countsOk = cols && rows && *cols <= 65535 && *rows <= 65535;
  const auto placed = countsOk ? refPlace(lines, 2, decSep) : std::nullopt;
  if (!placed) {
    if (!refused) return "a text database that breaks the rules was read";
    if (!tableEmpty(table)) return "a refused text database left cells behind";
    return {};
  }
  if (refused) return "a well-formed text database was refused: " + *refused;
  if (auto p = sizeIs(table, *cols, *rows); !p.empty()) return p;
  return compareCells(table, *placed);
}

std::string checkTxt(std::string_view input) {
  const std::string text = refDecode(input);
  DataTable table;
  std::string problem;
  const auto refused = refusal([&] { readTxt(text, table, "f.txt"); }, problem);
  if (!problem.empty()) return problem;
  const auto lines = refSplit(text);
  if (lines.size() > 65536) {
    if (!refused) return "a text of " + std::to_string(lines.size()) + " lines was read";
    return tableEmpty(table) ? "" : "a refused text left cells behind";
  }
  if (refused) return "a text of " + std::to_string(lines.size()) + " lines was refused";
  // A text of 65536 lines is read with 65535 stated rows; compareCells still looks for the last
  // line in row 65535.
  const int rows = lines.size() == 65536 ? 65535 : static_cast<int>(lines.size());
  if (auto p = sizeIs(table, 1, rows); !p.empty()) return p;
  std::vector<std::vector<std::string_view>> cols;
  if (!lines.empty()) cols.push_back(lines);
  return compareCells(table, cols);
}

std::string checkKsp(std::string_view input) {
  if (input.empty()) return {};
  const char decSep = decSepFrom(static_cast<unsigned char>(input[0]));
  const std::string text = refDecode(input.substr(1));
  DataTable table;
  ProjectHeader header;
  std::string problem;
  const auto refused =
      refusal([&] { header = readProject(text, decSep, table, "f.ksp"); }, problem);
  if (!problem.empty()) return problem;

  const auto lines = refSplit(text);
  // A project needs all its header lines as integers. The first two are column and row counts, and
  // unlike in checkKsdb a negative count is a refusal.
  bool ok = lines.size() >= static_cast<size_t>(kProjectHeaderLines);
  std::array<int, kProjectHeaderLines> values{};
  for (int i = 0; ok && i < kProjectHeaderLines; ++i) {
    const auto v = refInt(lines[static_cast<size_t>(i)]);
    if (!v)
      ok = false;
    else
      values[static_cast<size_t>(i)] = *v;
  }
  ok = ok && values[0] >= 0 && values[0] <= 65535 && values[1] >= 0 && values[1] <= 65535;
  const auto placed = ok ? refPlace(lines, kProjectHeaderLines, decSep) : std::nullopt;
  if (!placed) {
    if (!refused) return "a project that breaks the rules was read";
    return tableEmpty(table) ? "" : "a refused project left cells behind";
  }
  if (refused) return "a well-formed project was refused: " + *refused;
  for (size_t i = 0; i < static_cast<size_t>(kProjectHeaderLines); ++i) {
    // The header keeps both the value and the line as written: " 07" has the value 7 and must keep
    // its text.
    if (header.value[i] != values[i]) return "header line " + std::to_string(i) + " read wrong";
    if (header.text[i] != lines[i]) return "header line " + std::to_string(i) + " kept wrong";
  }
  if (auto p = sizeIs(table, values[0], values[1]); !p.empty()) return p;
  return compareCells(table, *placed);
}

std::string checkWorkbook(std::string_view bytes) {
  // A small inflation limit keeps each run's memory low; the reader must hold to it.
  ExcelLimits limits;
  limits.maxInflatedBytes = size_t{16} << 20;
  // Read three times: with a point, with a comma, and with the point again. The third shows that
  // the result depends on nothing left from earlier reads; the second shows what the separator
  // changes.
  DataTable point, comma, again;
  std::string problem;
  const auto r1 = refusal([&] { readWorkbook(bytes, '.', point, "f.xls", limits); }, problem);
  if (!problem.empty()) return problem;
  const auto r2 = refusal([&] { readWorkbook(bytes, ',', comma, "f.xls", limits); }, problem);
  if (!problem.empty()) return problem;
  const auto r3 = refusal([&] { readWorkbook(bytes, '.', again, "f.xls", limits); }, problem);
  if (!problem.empty()) return problem;
  if (r1.has_value() != r2.has_value() || r1.has_value() != r3.has_value())
    return "the same workbook is read once and refused once";
  // Cell by cell against the format's own rules.
  // A zip package (a local header first, or the end record of an empty one) or a
  // compound file; anything else is no workbook.
  RefSheet ref{RefSheet::Verdict::Refused, "neither a package nor a compound file", false, {}};
  // The first bytes choose the reference. refXlsx gets the reader's inflation limit, so both judge
  // by the same bound.
  if (bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4) ||
      bytes.substr(0, 4) == std::string_view("PK\x05\x06", 4))
    ref = refXlsx(bytes, limits.maxInflatedBytes);
  else if (bytes.substr(0, 8) == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
    ref = refXls(bytes);
  if (ref.verdict == RefSheet::Verdict::Refused && !r1)
    return "a workbook that breaks the format's rules (" + ref.why + ") was read";
  if (ref.verdict == RefSheet::Verdict::Read && r1)
    return "a readable workbook was refused: " + *r1;
  if (ref.verdict == RefSheet::Verdict::Read)
    if (auto p = compareWorkbook(point, ref); !p.empty()) return p;
  if (r1) {
    if (*r1 != *r3) return "the same workbook is refused with two messages";
    if (!tableEmpty(point) || !tableEmpty(comma)) return "a refused workbook left cells behind";
    return {};
  }
  for (const DataTable* t : {&point, &comma, &again}) {
    if (t->colCount() < 1 || t->colCount() > 65535 || t->rowCount() < 1 || t->rowCount() > 65535)
      return "a table of " + std::to_string(t->colCount()) + " x " + std::to_string(t->rowCount());
    if (t->storedColumns() > t->colCount()) return "cells right of the stated columns";
  }
  if (point.colCount() != comma.colCount() || point.rowCount() != comma.rowCount() ||
      point.colCount() != again.colCount() || point.rowCount() != again.rowCount() ||
      point.storedColumns() != again.storedColumns())
    return "the separator or a second read changes the table's size";
  for (int c = 0; c < point.storedColumns(); ++c) {
    if (point.storedRows(c) > point.rowCount()) return "cells below the stated rows";
    for (int r = 0; r < point.storedRows(c); ++r) {
      const std::string_view a = point.cell(c, r);
      if (again.cell(c, r) != a) return "a second read gives another cell";
      // The comma table may show a cell unchanged or with its points replaced: "1.5" may become
      // "1,5", but not "1,50".
      std::string swapped(a);
      std::replace(swapped.begin(), swapped.end(), '.', ',');
      const std::string_view b = comma.cell(c, r);
      if (b != a && b != swapped)
        return "cell (" + std::to_string(c) + ", " + std::to_string(r) +
               ") differs beyond its separator";
    }
  }
  return {};
}

namespace {

// A file system of one file: it answers each path with the same bytes and drops what is written,
// so readLanguageFile runs without a disk.
class OneFile : public model::FileSystem {
 public:
  explicit OneFile(std::string_view bytes) : bytes_(bytes) {}
  bool fileExists(const std::string&) override { return true; }
  std::string readFile(const std::string&) override { return bytes_; }
  void writeFile(const std::string&, const std::string&) override {}

 private:
  std::string bytes_;
};

}  // namespace

std::string checkLanguage(std::string_view bytes) {
  OneFile files(bytes);
  std::vector<std::string> lines;
  std::string problem;
  const auto refused =
      refusal([&] { lines = readLanguageFile(files, "Languages/Eng.ln"); }, problem);
  if (!problem.empty()) return problem;
  // No content is a reason to refuse: a language file is plain text of whatever length, and
  // missing captions show only when they are asked for.
  if (refused) return "a readable language file was refused: " + *refused;
  const std::string text = refDecode(bytes);
  auto ref = refSplit(text);
  if (ref.size() > kLanguageFileLines) ref.resize(kLanguageFileLines);
  if (lines.size() != ref.size())
    return std::to_string(lines.size()) + " captions, expected " + std::to_string(ref.size());
  for (size_t i = 0; i < ref.size(); ++i)
    if (lines[i] != ref[i]) return "caption " + std::to_string(i) + " differs";
  const LanguageLines captions(lines);
  std::string message;
  // Captions are reached by index; the first index past the end must throw the program's Error
  // instead of reading outside the list.
  const auto beyond = refusal([&] { (void)captions[ref.size()]; }, message);
  if (!message.empty()) return message;
  if (!beyond) return "a caption past the file's last line reads";
  return {};
}

std::string checkSettings(std::string_view bytes) {
  std::string problem;
  std::optional<RegFile> file;
  const auto refused = refusal([&] { file = RegFile::parse(bytes); }, problem);
  if (!problem.empty()) return problem;
  // The bytes may be no settings file at all; a proper refusal is enough, and the rest needs a
  // parsed file.
  if (refused) return {};
  const model::SettingsValues values = file->values();
  // What is written reads back as the same values, and setting what was read changes none.
  std::optional<RegFile> back;
  const auto backRefused = refusal([&] { back = RegFile::parse(file->text()); }, problem);
  if (!problem.empty()) return problem;
  if (backRefused) return "the file as written is refused: " + *backRefused;
  if (back->values() != values) return "the file as written reads back other values";
  // The program sets texts and numbers only; values of other types are kept as read.
  model::SettingsValues settable;
  // A name held twice is read from its later line, so only single names are set back.
  const auto folded = [](std::string n) {
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return n;
  };
  for (const auto& nv : values) {
    const auto twice = std::count_if(values.begin(), values.end(), [&](const auto& other) {
      return folded(other.first) == folded(nv.first);
    });
    if (nv.second.type != model::SettingsValue::Type::Other && twice == 1) settable.push_back(nv);
  }
  back->set(settable);
  // Compared with the full list, so values of other types and doubled names must come through
  // set() untouched.
  if (RegFile::parse(back->text()).values() != values)
    return "setting the values read changes them";
  // New values land in the key whatever the file held.
  const model::SettingsValues added = {
      {"Language", model::SettingsValue::ofText("Rus \"q\" \\ end")},
      {"Left", model::SettingsValue::ofNumber(0xFFFFFFFFu)}};
  // The text holds quotes and a backslash to try the escaping, and the number is the largest of 32
  // bits. They go into `file`, not `back`, so they meet whatever was parsed.
  file->set(added);
  const model::SettingsValues after = RegFile::parse(file->text()).values();
  for (const auto& nameValue : added) {
    const std::string& name = nameValue.first;
    const model::SettingsValue& value = nameValue.second;
    const auto sameName = [&](const auto& nv) {
      return nv.first.size() == name.size() &&
             std::equal(name.begin(), name.end(), nv.first.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
             });
    };
    // A name the file holds twice counts by its later line.
    const auto it = std::find_if(after.rbegin(), after.rend(), sameName);
    if (it == after.rend()) return "a value set is missing: " + name;
    if (!(it->second == value)) return "a value set reads back otherwise: " + name;
  }
  return {};
}

std::string checkFits(std::string_view input) {
  if (input.size() < 2) return {};
  // Bit 0 of the first byte chooses spline or mnk, bit 1 makes the column constant; the second
  // byte gives the degree for mnk. Each further eight bytes are one sample, and a shorter rest is
  // ignored.
  const auto mode = static_cast<unsigned char>(input[0]);
  const auto param = static_cast<unsigned char>(input[1]);
  TArray samples;
  for (size_t i = 2; i + 8 <= input.size(); i += 8) {
    double v;
    std::memcpy(&v, input.data() + i, sizeof v);
    // The readers give finite numbers only.
    samples.push_back(std::isfinite(v) ? v : 0.0);
  }
  const bool constant = (mode & 2) != 0 && !samples.empty();
  if (constant) std::fill(samples.begin(), samples.end(), samples[0]);
  const auto n = static_cast<uint16_t>(samples.size());
  std::string problem;
  if (mode & 1) {
    SplineFit fit;
    const auto refused = refusal([&] { fit = spline(samples, n, "c"); }, problem);
    if (!problem.empty()) return problem;
    if (n < kMinSplineSamples || n > kMaxSplineSamples) {
      return refused ? "" : "a spline of " + std::to_string(n) + " samples";
    }
    if (refused) return {};  // a spline that leaves the double range may be refused
    if (fit.count != kSplinePointsPerInterval * (n - 1) || fit.values.size() < fit.count ||
        fit.derivs.size() < fit.count)
      return "a spline of " + std::to_string(fit.count) + " points";
    double yMax = 0;
    // The largest magnitude scales the tolerance, so columns of tiny and of huge values are judged
    // alike. For a column of zeros the bound is 0 and the match must be exact.
    for (double y : samples) yMax = std::max(yMax, std::fabs(y));
    for (uint16_t s = 0; s < fit.count; ++s)
      if (!std::isfinite(fit.values[s]) || !std::isfinite(fit.derivs[s]))
        return "a spline point not finite";
    for (uint16_t i = 1; i < n; ++i) {
      // The last point of the interval that ends at sample i lies on that sample, hence the index.
      // Sample 0 has no point of its own, so the loop starts at 1.
      const double at = fit.values[static_cast<size_t>(kSplinePointsPerInterval * i - 1)];
      if (!(std::fabs(at - samples[i]) <= 1e-9 * yMax))
        return "the spline misses sample " + std::to_string(i);
      if (constant &&
          !(std::fabs(fit.derivs[static_cast<size_t>(kSplinePointsPerInterval * i - 1)]) <=
            1e-9 * yMax))
        return "the spline of a constant column slopes";
    }
    return {};
  }
  // The degree runs from 0 to 11; a byte of 14 gives 2. Degrees outside the limits, or without
  // more samples than the degree, must be refused.
  const auto m = static_cast<uint8_t>(param % 12);
  LsmFit fit;
  const auto refused = refusal([&] { fit = mnk(samples, n, m, "c"); }, problem);
  if (!problem.empty()) return problem;
  if (m < kMinLsmDegree || m > kMaxLsmDegree || n <= m)
    return refused ? "" : "a fit of degree " + std::to_string(m) + " on " + std::to_string(n);
  if (refused) return {};
  if (fit.values.size() != n || fit.derivs.size() != n) return "a fit of another length";
  for (size_t k = 0; k < n; ++k)
    if (!std::isfinite(fit.values[k]) || !std::isfinite(fit.derivs[k]))
      return "a fit value not finite";
  if (constant) {
    // The bounds below are relative: for a constant of 0 both value and slope have to be exactly
    // 0.
    const double c = samples[0];
    for (size_t k = 0; k < n; ++k) {
      if (!(std::fabs(fit.values[k] - c) <= 1e-9 * std::fabs(c)))
        return "a constant column fitted at " + std::to_string(k) + " off its value";
      if (!(std::fabs(fit.derivs[k]) <= 1e-9 * std::fabs(c) + 0.0))
        return "a constant column fitted with a slope";
    }
  }
  return {};
}

std::string checkCsv(std::string_view input) {
  if (input.empty()) return {};
  // One byte holds the settings: bits 0 and 1 the delimiter, 2 and 3 the quote, 4 the header row,
  // 5 the decimal mark. 17 is 16 + 1: a semicolon, the double quote, a header row and a decimal
  // point.
  const auto b = static_cast<unsigned char>(input[0]);
  CsvSettings s;
  s.delimiter = "\x2c;\t,"[b & 3];
  s.quote = std::array<char, 4>{'"', '\'', '\0', '"'}[(b >> 2) & 3];
  s.headerRow = (b & 16) != 0;
  s.decimalMark = (b & 32) ? ',' : '.';
  const std::string text = refDecode(input.substr(1));
  (void)detectCsvSettings(text);  // any text: no crash, no hang

  const RefCsv ref = refCsv(text, s.delimiter, s.quote);
  const size_t cols = ref.records.empty() ? 0 : ref.records[0].size();
  // Without a header row a title row is added on top, so it takes one of the 65536 places.
  const size_t rows = ref.records.size() + (s.headerRow ? 0 : 1);
  // A column holds its title and 65535 values.
  const bool tooBig = cols > 65535 || rows > 65536;

  // The preview agrees on the first records and sees a fault among them.
  constexpr size_t kShown = 5;
  const CsvPreview p = previewCsv(text, s, kShown, "f.csv");
  const size_t good = std::min(ref.records.size(), kShown);
  if (p.records.size() < good) return "the preview shows fewer records than there are";
  for (size_t r = 0; r < good; ++r)
    if (p.records[r] != ref.records[r]) return "preview record " + std::to_string(r) + " differs";
  // A fault counts as visible if it concerns the whole text or hits one of the first five records:
  // index 4 is shown, index 5 is not, and then the preview must report no error.
  const bool faultShown = ref.fault == RefCsv::Nul || ref.fault == RefCsv::Empty ||
                          (ref.fault != RefCsv::None && ref.faultRecord < kShown);
  if (faultShown == p.error.empty())
    return faultShown ? "the preview hides a fault" : "the preview reports " + p.error;

  DataTable table;
  std::string problem;
  const auto refused = refusal([&] { readCsv(text, s, table, "f.csv"); }, problem);
  if (!problem.empty()) return problem;
  if (ref.fault != RefCsv::None || tooBig) {
    if (!refused) return "a text that breaks the rules was read";
    if (!tableEmpty(table)) return "a refused text left cells behind";
    // A first record past the column limit is refused for that before a later fault.
    if (cols <= 65535 && (ref.fault == RefCsv::Ragged || ref.fault == RefCsv::OpenQuote ||
                          ref.fault == RefCsv::AfterQuote)) {
      const std::string where = "line " + std::to_string(ref.faultLine);
      if (refused->find(where + " ") == std::string::npos)
        return "the refusal '" + quote(*refused) + "' does not name " + where;
    }
    return {};
  }
  if (refused) return "a well-formed text was refused: " + *refused;
  if (auto q =
          sizeIs(table, static_cast<int>(cols), static_cast<int>(std::min<size_t>(rows, 65535)));
      !q.empty())
    return q;
  // `owned` has to be complete before views of it are taken below, because a growing vector moves
  // its strings. Without a header row each column starts with a made-up title, the prefix and 1
  // for the first.
  std::vector<std::vector<std::string>> owned(cols);
  for (size_t c = 0; c < cols; ++c) {
    if (!s.headerRow) owned[c].push_back(s.untitledPrefix + std::to_string(c + 1));
    for (const auto& rec : ref.records) owned[c].push_back(rec[c]);
  }
  std::vector<std::vector<std::string_view>> expected(cols);
  for (size_t c = 0; c < cols; ++c) expected[c].assign(owned[c].begin(), owned[c].end());
  return compareCells(table, expected);
}

const std::vector<Target>& targets() {
  // xls and xlsx share checkWorkbook, which tells the two formats apart by their first bytes.
  static const std::vector<Target> all = {
      {"lines", checkLines},       {"decode", checkDecode},
      {"number", checkNumber},     {"number_text", checkNumberText},
      {"ksdb", checkKsdb},         {"txt", checkTxt},
      {"ksp", checkKsp},           {"xls", checkWorkbook},
      {"xlsx", checkWorkbook},     {"language", checkLanguage},
      {"settings", checkSettings}, {"fits", checkFits},
      {"csv", checkCsv},
  };
  return all;
}

// Returns null for an unknown name, so a caller has to test the result before calling it.
Check checkFor(std::string_view name) {
  for (const auto& t : targets())
    if (name == t.name) return t.check;
  return nullptr;
}

}  // namespace kaldren::fuzz
