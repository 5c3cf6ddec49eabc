#include "data/csv_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/error.h"
#include "data/ksdb_reader.h"
#include "data/memory_bound.h"
#include "data/number_text.h"
#include "data/text_lines.h"

namespace kaldren {

namespace {

// One field of a record as it stands in the text: [begin, end) between the quotes
// when it was quoted.
struct Field {
  uint32_t begin = 0, end = 0;
  bool quoted = false;
  bool doubled = false;  // holds a doubled quote, to be read as one
  bool breaks = false;   // holds a line break (only a quoted field can)
};

// Walks the records of a delimited text. Lines are counted from 1 as a text editor
// shows them (CR LF, LF and CR each end one), also inside quoted fields, so a message
// names the line the user finds the fault on.
class Scanner {
 public:
  Scanner(std::string_view text, const CsvSettings& s, std::string_view source)
      : text_(text), delim_(s.delimiter), quote_(s.quote), source_(source) {}

  // The next record into `fields`; false when there is none left. Empty lines at the
  // very end of the text are no records: editors and exports leave them.
  bool next(std::vector<Field>& fields) {
    const size_t n = text_.size();
    if (pos_ >= n) return false;
    if (isBreak(text_[pos_]) && onlyBreaksFrom(pos_)) {
      pos_ = n;
      return false;
    }
    recordLine_ = line_;
    fields.clear();
    for (;;) {
      Field f;
      if (quote_ != '\0' && pos_ < n && text_[pos_] == quote_) {
        quotedField(f);
      } else {
        const size_t start = pos_;
        pos_ = fieldEnd(pos_);
        f.begin = static_cast<uint32_t>(start);
        f.end = static_cast<uint32_t>(pos_);
      }
      fields.push_back(f);
      if (pos_ < n && text_[pos_] == delim_) {
        ++pos_;
        continue;
      }
      skipBreak();
      return true;
    }
  }
  // The line the last record returned starts on.
  size_t recordLine() const { return recordLine_; }

  [[noreturn]] void fail(const std::string& what) const {
    throw Error("Cannot load " + sourceForMessage(source_) + ": " + what);
  }

 private:
  static bool isBreak(char c) { return c == '\n' || c == '\r'; }

  // Where an unquoted field from `p` ends: at the delimiter, a line end or the end of
  // the text. Eight bytes at a time: a byte is one of them when it XORs to zero with it
  // (the lowest such byte is found exactly).
  size_t fieldEnd(size_t p) const {
    const size_t n = text_.size();
    constexpr uint64_t kOnes = 0x0101010101010101ULL, kHigh = 0x8080808080808080ULL;
    const uint64_t delims = kOnes * static_cast<unsigned char>(delim_);
    for (; n - p >= 8; p += 8) {
      uint64_t w;
      std::memcpy(&w, text_.data() + p, 8);
      const uint64_t d = w ^ delims, lf = w ^ (kOnes * '\n'), cr = w ^ (kOnes * '\r');
      const uint64_t hit = ((d - kOnes) & ~d) | ((lf - kOnes) & ~lf) | ((cr - kOnes) & ~cr);
      if ((hit & kHigh) != 0) return p + (static_cast<size_t>(__builtin_ctzll(hit & kHigh)) >> 3);
    }
    while (p < n && text_[p] != delim_ && !isBreak(text_[p])) ++p;
    return p;
  }

  bool onlyBreaksFrom(size_t p) const {
    for (; p < text_.size(); ++p)
      if (!isBreak(text_[p])) return false;
    return true;
  }

  // Past one line end at pos_, if there is one.
  void skipBreak() {
    const size_t n = text_.size();
    if (pos_ >= n) return;
    if (text_[pos_] == '\r' && pos_ + 1 < n && text_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
    ++line_;
  }

  void quotedField(Field& f) {
    const size_t n = text_.size();
    const size_t openLine = line_;
    f.quoted = true;
    ++pos_;
    f.begin = static_cast<uint32_t>(pos_);
    for (;;) {
      const void* hit = std::memchr(text_.data() + pos_, quote_, n - pos_);
      const size_t q = hit ? static_cast<size_t>(static_cast<const char*>(hit) - text_.data()) : n;
      for (size_t i = pos_; i < q; ++i) {
        if (text_[i] == '\n' || (text_[i] == '\r' && (i + 1 >= n || text_[i + 1] != '\n'))) {
          ++line_;
          f.breaks = true;
        } else if (text_[i] == '\r') {
          f.breaks = true;
        }
      }
      if (q == n) fail("the quote opened on line " + std::to_string(openLine) + " is not closed");
      if (q + 1 < n && text_[q + 1] == quote_) {
        f.doubled = true;
        pos_ = q + 2;
        continue;
      }
      f.end = static_cast<uint32_t>(q);
      pos_ = q + 1;
      break;
    }
    if (pos_ < n && text_[pos_] != delim_ && !isBreak(text_[pos_]))
      fail("line " + std::to_string(line_) + " has text after the closing quote of a field");
  }

  std::string_view text_;
  char delim_, quote_;
  std::string_view source_;
  size_t pos_ = 0;
  size_t line_ = 1;
  size_t recordLine_ = 1;
};

// The text a field stands for.
void appendField(std::string_view text, const Field& f, char quote, std::string& out) {
  const std::string_view raw = text.substr(f.begin, f.end - f.begin);
  if (!f.doubled) {
    out += raw;
    return;
  }
  for (size_t i = 0; i < raw.size(); ++i) {
    out += raw[i];
    if (raw[i] == quote) ++i;  // the second of a doubled pair
  }
}

std::string fieldText(std::string_view text, const Field& f, char quote) {
  std::string s;
  appendField(text, f, quote, s);
  return s;
}

std::string fieldCount(size_t n) { return std::to_string(n) + (n == 1 ? " field" : " fields"); }

void checkShape(const Scanner& sc, size_t fields, size_t firstFields) {
  if (fields != firstFields) {
    sc.fail("line " + std::to_string(sc.recordLine()) + " has " + fieldCount(fields) +
            " where the first row has " + std::to_string(firstFields) + " (a ragged row)");
  }
}

void checkText(std::string_view text, std::string_view source) {
  if (text.size() > DataTable::kMaxTextBytes) {
    throw Error("Cannot load " + sourceForMessage(source) + ": its text has " +
                std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(DataTable::kMaxTextBytes) + " a table can keep");
  }
  if (text.find('\0') != std::string_view::npos) {
    throw Error("Cannot load " + sourceForMessage(source) +
                ": it holds NUL characters, so it is no delimited text");
  }
}

// What the first records look like under one delimiter, for the detection.
struct Trial {
  bool consistent = false;         // every sampled record has the first one's count, above 1
  size_t fields = 0;               // of the first record
  size_t numbers = 0, values = 0;  // numeric and non-empty fields below the first record
  size_t commaNumbers = 0, pointNumbers = 0;
  bool firstAllNumbers = true;  // every non-empty field of the first record is a number
  bool firstHasNumber = false;
  bool oneColumn = false;  // every sampled record is one field
  size_t commaWords = 0;   // fields not quoted that hold a comma and are no numbers
};

constexpr size_t kSampleRecords = 50;

Trial tryDelimiter(std::string_view text, char delim, char quote) {
  CsvSettings s;
  s.delimiter = delim;
  s.quote = quote;
  Trial t;
  Scanner sc(text, s, {});
  std::vector<Field> fields;
  size_t records = 0;
  try {
    while (records < kSampleRecords && sc.next(fields)) {
      if (records == 0)
        t.fields = fields.size();
      else if (fields.size() != t.fields)
        return t;
      for (const Field& f : fields) {
        const std::string v = fieldText(text, f, quote);
        if (v.find_first_not_of(" \t") == std::string::npos) continue;
        const bool number = parseNumber(v, '.').has_value();
        if (!number && !f.quoted && v.find(',') != std::string::npos) ++t.commaWords;
        if (records == 0) {
          t.firstAllNumbers = t.firstAllNumbers && number;
          t.firstHasNumber = t.firstHasNumber || number;
          continue;
        }
        ++t.values;
        if (!number) continue;
        ++t.numbers;
        if (v.find(',') != std::string::npos) ++t.commaNumbers;
        if (v.find('.') != std::string::npos) ++t.pointNumbers;
      }
      ++records;
    }
  } catch (const Error&) {
    return t;
  }
  t.consistent = records > 0 && t.fields > 1;
  t.oneColumn = records > 0 && t.fields == 1;
  return t;
}

char detectQuote(std::string_view text) {
  LineSplitter lines(text);
  std::string_view line;
  bool single = false;
  for (size_t k = 0; k < kSampleRecords && lines.next(line); ++k) {
    if (line.find('"') != std::string_view::npos) return '"';
    for (size_t i = 0; i < line.size() && !single; ++i)
      if (line[i] == '\'' &&
          (i == 0 || line[i - 1] == ',' || line[i - 1] == ';' || line[i - 1] == '\t'))
        single = true;
  }
  return single ? '\'' : '"';
}

}  // namespace

CsvSettings detectCsvSettings(std::string_view text, const CsvChoice& chosen) {
  CsvSettings s;
  s.quote = detectQuote(text);
  // Ties go to the rarer delimiter: a tab or semicolon that splits every record alike
  // says more than a comma does. A decimal comma chosen is no delimiter; a delimiter
  // chosen is the only one.
  std::vector<char> candidates{chosen.delimiter};
  if (!chosen.delimiter) candidates = {'\t', ';', ','};
  if (!chosen.delimiter && chosen.decimalMark == ',') candidates.pop_back();
  std::vector<Trial> trials(candidates.size());
  int best = -1;
  for (size_t i = 0; i < candidates.size(); ++i) {
    trials[i] = tryDelimiter(text, candidates[i], s.quote);
    const Trial& t = trials[i];
    if (!t.consistent) continue;
    if (best < 0) {
      best = static_cast<int>(i);
      continue;
    }
    const Trial& b = trials[static_cast<size_t>(best)];
    // More of the values numbers (compared as fractions without dividing), then more
    // fields.
    const size_t lhs = t.numbers * std::max<size_t>(b.values, 1);
    const size_t rhs = b.numbers * std::max<size_t>(t.values, 1);
    if (lhs > rhs || (lhs == rhs && t.fields > b.fields)) best = static_cast<int>(i);
  }
  const bool split = best >= 0;
  if (!split) {
    // Ragged under every delimiter: the one that splits the first record most, so the
    // preview shows the fault where it is.
    size_t most = 1;
    for (size_t i = 0; i < candidates.size(); ++i) {
      if (trials[i].fields > most) {
        most = trials[i].fields;
        best = static_cast<int>(i);
      }
    }
  }
  // One column under every delimiter: the last (the comma), which then splits nothing.
  size_t picked = best < 0 ? candidates.size() - 1 : static_cast<size_t>(best);
  // A comma that splits the records unlike each other, or nothing, is no delimiter where
  // it stands only in decimal numbers: the records are one column of numbers, under a
  // delimiter that leaves each whole (the semicolon a decimal comma goes with first).
  if (!split && candidates[picked] == ',') {
    for (size_t i = candidates.size(); i-- > 0;) {
      const Trial& t = trials[i];
      if (candidates[i] != ',' && t.oneColumn && t.commaWords == 0 && t.commaNumbers > 0) {
        picked = i;
        break;
      }
    }
  }
  const Trial& t = trials[picked];
  s.delimiter = candidates[picked];
  s.decimalMark =
      chosen.decimalMark ? chosen.decimalMark : (t.commaNumbers > t.pointNumbers ? ',' : '.');
  s.headerRow = !(t.firstAllNumbers && t.firstHasNumber);
  return s;
}

CsvPreview previewCsv(std::string_view text, const CsvSettings& settings, size_t maxRecords,
                      std::string_view source) {
  CsvPreview p;
  try {
    checkText(text, source);
    Scanner sc(text, settings, source);
    std::vector<Field> fields;
    size_t first = 0;
    while (p.records.size() < maxRecords && sc.next(fields)) {
      if (p.records.empty()) first = fields.size();
      checkShape(sc, fields.size(), first);
      std::vector<std::string>& row = p.records.emplace_back();
      row.reserve(fields.size());
      for (const Field& f : fields) row.push_back(fieldText(text, f, settings.quote));
    }
    // Whether more follows; a fault in what follows is not the preview's to report.
    try {
      p.complete = p.records.size() < maxRecords || !sc.next(fields);
    } catch (const Error&) {
      p.complete = false;
    }
    if (p.complete && p.records.empty()) sc.fail("it holds no rows");
  } catch (const Error& e) {
    p.error = e.what();
  }
  return p;
}

namespace {

// What a load takes, from a first pass over the text that allocates nothing per cell:
// the shape, each column's bytes, and how its cells' offsets will be kept. The table's
// text holds the non-empty cells column after column, each followed by a line end,
// after one line end of its own: an empty cell is the line end before it, so it costs
// no byte (the most common cell of a wide export). A field holding a line break cannot
// be a line: it is set on its own afterwards.
struct PlannedColumn {
  uint64_t bytes = 0;      // of its lines in the table's text
  uint64_t groupBase = 0;  // the offset its current group of 64 cells starts at
  bool wide = false;       // a cell too far from its group's first: 4 bytes a cell
  bool broken = false;     // holds a field with a line break
};

struct CsvPlan {
  size_t cols = 0, records = 0, titleRows = 0;
  std::vector<PlannedColumn> columns;
  size_t brokenFields = 0;
  uint64_t brokenBytes = 0, longestBroken = 0;
  uint64_t textBytes = 1;  // the table's text, its first line end included
  size_t memory = 0;       // the most the load holds, the read text included
};

constexpr size_t kMaxCols = static_cast<size_t>(DataTable::kMaxCount);

// The bytes of a field's text (a doubled quote is one).
size_t fieldSize(std::string_view text, const Field& f, char quote) {
  const size_t raw = f.end - f.begin;
  if (!f.doubled) return raw;
  const std::string_view v = text.substr(f.begin, raw);
  return raw - static_cast<size_t>(std::count(v.begin(), v.end(), quote)) / 2;
}

size_t digitCount(size_t n) { return std::to_string(n).size(); }

// The cost of what a load allocates beside the cells' text; see readCsv for where each
// goes. A column's fixed part: its plan, its field, its offsets as built and as the
// table keeps them, and the heap's headers of their blocks.
constexpr size_t kColumnBytes = sizeof(PlannedColumn) + 2 * sizeof(Field) + sizeof(size_t) +
                                2 * sizeof(DataTable::LineColumn) + 64 + 6 * 16;
// A field set on its own: its place in the list, its view in the table (the table's
// list doubles as it grows) and its text there, in blocks of at least 64 KiB.
constexpr size_t kBrokenFieldBytes = 3 * sizeof(uint32_t) + sizeof(Field) + 3 * 16;
constexpr size_t kCellBlockBytes = size_t{64} << 10;
// The read text and the table's text are blocks that may be backed by huge pages: each
// may take up to one more than it holds.
constexpr size_t kHugePageRounding = 2 * (size_t{2} << 20);

void note(PlannedColumn& c, size_t row, size_t size) {
  // The offset of the cell's line, relative to the column: an empty one is the line
  // end before it.
  const uint64_t at = size == 0 ? c.bytes : c.bytes + 1;
  if (!c.wide) {
    if (row % 64 == 0)
      c.groupBase = at;
    else if (at - c.groupBase > 0xFFFF)
      c.wide = true;
  }
  if (size != 0) c.bytes += size + 1;
}

CsvPlan planCsv(std::string_view text, const CsvSettings& settings, std::string_view source) {
  CsvPlan plan;
  plan.titleRows = settings.headerRow ? 0 : 1;
  Scanner sc(text, settings, source);
  std::vector<Field> fields;
  while (sc.next(fields)) {
    if (plan.records == 0) {
      plan.cols = fields.size();
      if (plan.cols > kMaxCols)
        sc.fail("line " + std::to_string(sc.recordLine()) + " has " + fieldCount(plan.cols) +
                ", more than the " + std::to_string(kMaxCols) + " columns a table can hold");
      plan.columns.resize(plan.cols);
      for (size_t c = 0; c < plan.titleRows * plan.cols; ++c)
        note(plan.columns[c], 0, settings.untitledPrefix.size() + digitCount(c + 1));
    }
    checkShape(sc, fields.size(), plan.cols);
    const size_t row = plan.records + plan.titleRows;
    ++plan.records;
    // Past the limit the records are only counted, for the message.
    if (row > kMaxCols) continue;
    for (size_t c = 0; c < plan.cols; ++c) {
      const Field& f = fields[c];
      PlannedColumn& col = plan.columns[c];
      if (f.breaks) {
        const size_t size = fieldSize(text, f, settings.quote);
        col.broken = true;
        ++plan.brokenFields;
        plan.brokenBytes += size;
        plan.longestBroken = std::max<uint64_t>(plan.longestBroken, size);
        note(col, row, 0);
      } else {
        note(col, row, fieldSize(text, f, settings.quote));
      }
    }
  }
  if (plan.records == 0) sc.fail("it holds no rows");
  const size_t rows = plan.records + plan.titleRows;
  // A column holds its title and up to 65535 values, as a text column does.
  if (rows > kMaxCols + 1) {
    sc.fail("it has " + std::to_string(rows) + " rows" +
            (plan.titleRows ? " with the title row" : "") + ", more than the " +
            std::to_string(kMaxCols + 1) + " a table can hold (a title and " +
            std::to_string(kMaxCols) + " values)");
  }
  // Each column's offsets: 2 bytes a cell and 4 a group of 64, or, for a wide one, 4 a
  // cell more while it turns (and after); a column with a field of its own takes 4 a
  // cell more when the table turns it into cells of any kind.
  uint64_t memory = text.size() + plan.cols * kColumnBytes + kHugePageRounding;
  const uint64_t narrow = 2 * rows + 4 * ((rows + 63) / 64);
  for (const PlannedColumn& c : plan.columns) {
    plan.textBytes += c.bytes;
    memory += narrow + (c.wide ? 4 * rows + 4 : 0) + (c.broken ? 4 * rows : 0);
  }
  memory += plan.textBytes;
  if (plan.brokenFields != 0)
    memory += plan.brokenFields * kBrokenFieldBytes + 2 * plan.brokenBytes + kCellBlockBytes +
              plan.longestBroken;
  plan.memory = static_cast<size_t>(std::min<uint64_t>(memory, SIZE_MAX));
  return plan;
}

// The text of a field at `to`; past its end.
char* putField(std::string_view text, const Field& f, char quote, char* to) {
  const char* p = text.data() + f.begin;
  const char* end = text.data() + f.end;
  if (!f.doubled) {
    std::memcpy(to, p, static_cast<size_t>(end - p));
    return to + (end - p);
  }
  for (; p < end; ++p) {
    *to++ = *p;
    if (*p == quote) ++p;  // the second of a doubled pair
  }
  return to;
}

}  // namespace

size_t csvReadingMemory(std::string_view text, const CsvSettings& settings) {
  checkText(text, {});
  return planCsv(text, settings, {}).memory;
}

void readCsv(std::string_view text, const CsvSettings& settings, DataTable& table,
             std::string_view source, std::optional<size_t> fileBytes) {
  checkText(text, source);
  const CsvPlan plan = planCsv(text, settings, source);
  checkMemoryBound(source, fileBytes.value_or(text.size()), plan.memory);
  if (plan.textBytes > DataTable::kMaxTextBytes) {
    throw Error("Cannot load " + sourceForMessage(source) + ": its cells take more than the " +
                std::to_string(DataTable::kMaxTextBytes) + " bytes a table can keep");
  }
  const size_t cols = plan.cols;
  const size_t rows = plan.records + plan.titleRows;
  // One block of its own, not zero-filled first: the cells are the whole cost of the load.
  TextBuffer out;
  char* const base = out.room(static_cast<size_t>(plan.textBytes));
  base[0] = '\n';
  // Each column's cells are written where its lines go, in the order the records come,
  // so the text is read once more from front to back.
  std::vector<size_t> at(cols);
  std::vector<DataTable::LineColumn> columns(cols);
  size_t from = 1;
  for (size_t c = 0; c < cols; ++c) {
    at[c] = from;
    from += static_cast<size_t>(plan.columns[c].bytes);
    columns[c].reserve(rows);
  }
  struct Broken {
    uint32_t col, row;
    Field field;
  };
  std::vector<Broken> broken;
  broken.reserve(plan.brokenFields);
  for (size_t c = 0; c < plan.titleRows * cols; ++c) {
    columns[c].push(static_cast<uint32_t>(at[c]));
    const std::string title = settings.untitledPrefix + std::to_string(c + 1);
    std::memcpy(base + at[c], title.data(), title.size());
    at[c] += title.size();
    base[at[c]++] = '\n';
  }
  Scanner sc(text, settings, source);
  std::vector<Field> fields;
  for (size_t row = plan.titleRows; row < rows && sc.next(fields); ++row) {
    for (size_t c = 0; c < cols; ++c) {
      const Field& f = fields[c];
      size_t& to = at[c];
      if (f.breaks || f.end == f.begin) {
        columns[c].push(static_cast<uint32_t>(to - 1));
        if (f.breaks) broken.push_back({static_cast<uint32_t>(c), static_cast<uint32_t>(row), f});
        continue;
      }
      columns[c].push(static_cast<uint32_t>(to));
      char* const end = putField(text, f, settings.quote, base + to);
      *end = '\n';
      to = static_cast<size_t>(end - base) + 1;
    }
  }
  std::vector<size_t>().swap(at);
  out.grow(static_cast<size_t>(plan.textBytes));
  table.setColCount(static_cast<int>(cols));
  table.setRowCount(static_cast<int>(std::min(rows, kMaxCols)));
  table.adoptLines(std::move(out), std::move(columns));
  std::string cell;
  for (const Broken& b : broken) {
    cell.clear();
    appendField(text, b.field, settings.quote, cell);
    table.setCell(static_cast<int>(b.col), static_cast<int>(b.row), cell);
  }
}

void readCsvFile(const std::string& path, DataTable& table, const CsvChoice& chosen) {
  TextBuffer bytes = readFileText(path);
  const size_t fileBytes = bytes.size();
  const TextBuffer text = decodeText(std::move(bytes), path);
  readCsv(text.view(), detectCsvSettings(text.view(), chosen), table, path, fileBytes);
}

}  // namespace kaldren
