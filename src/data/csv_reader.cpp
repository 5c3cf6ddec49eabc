#include "data/csv_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "base/error.h"
#include "data/ksdb_reader.h"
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
        while (pos_ < n && text_[pos_] != delim_ && !isBreak(text_[pos_])) ++pos_;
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

void readCsv(std::string_view text, const CsvSettings& settings, DataTable& table,
             std::string_view source) {
  checkText(text, source);
  constexpr size_t kMax = static_cast<size_t>(DataTable::kMaxCount);
  const size_t titleRows = settings.headerRow ? 0 : 1;
  Scanner sc(text, settings, source);
  // Each column's cells gathered as the records come, one line each, so the table keeps
  // them as lines of one text, column after column; written in the order they are read,
  // the text is read once from front to back. A field holding a line break cannot be a
  // line: it is set on its own afterwards.
  struct ColumnText {
    std::string text;
    std::vector<uint32_t> offsets;
  };
  std::vector<ColumnText> gathered;
  struct Broken {
    int col, row;
    std::string text;
  };
  std::vector<Broken> broken;
  std::vector<Field> fields;
  size_t cols = 0, records = 0;
  while (sc.next(fields)) {
    if (records == 0) {
      cols = fields.size();
      if (cols > kMax)
        sc.fail("line " + std::to_string(sc.recordLine()) + " has " + fieldCount(cols) +
                ", more than the " + std::to_string(kMax) + " columns a table can hold");
      // A record takes at least one line, and its delimiters: room for as many records
      // as there can be, once. The room for each column's text is guessed from the
      // first record but never beyond the column's share of the file, which a long
      // first field must not multiply.
      const size_t lines =
          std::min({countLines(text), kMax + 1, text.size() / std::max<size_t>(1, cols - 1) + 1});
      gathered.resize(cols);
      for (size_t c = 0; c < cols; ++c) {
        gathered[c].offsets.reserve(lines);
        gathered[c].text.reserve(
            std::min(lines * (fields[c].end - fields[c].begin + 1), text.size() / cols + lines));
      }
    }
    checkShape(sc, fields.size(), cols);
    ++records;
    // Past the limit the records are only counted, for the message.
    if (records + titleRows > kMax + 1) continue;
    for (size_t c = 0; c < cols; ++c) {
      const Field& f = fields[c];
      ColumnText& col = gathered[c];
      col.offsets.push_back(static_cast<uint32_t>(col.text.size()));
      if (f.breaks)
        broken.push_back({static_cast<int>(c), static_cast<int>(records - 1 + titleRows),
                          fieldText(text, f, settings.quote)});
      else
        appendField(text, f, settings.quote, col.text);
      col.text += '\n';
    }
  }
  if (records == 0) sc.fail("it holds no rows");
  const size_t rows = records + titleRows;
  // A column holds its title and up to 65535 values, as a text column does.
  if (rows > kMax + 1) {
    sc.fail("it has " + std::to_string(rows) + " rows" + (titleRows ? " with the title row" : "") +
            ", more than the " + std::to_string(kMax + 1) + " a table can hold (a title and " +
            std::to_string(kMax) + " values)");
  }

  std::vector<std::string> titles(titleRows ? cols : 0);
  for (size_t c = 0; c < titles.size(); ++c)
    titles[c] = settings.untitledPrefix + std::to_string(c + 1) + '\n';
  size_t bytes = 0;
  for (size_t c = 0; c < cols; ++c)
    bytes += gathered[c].text.size() + (titleRows ? titles[c].size() : 0);
  if (bytes > DataTable::kMaxTextBytes) {
    sc.fail("its cells take more than the " + std::to_string(DataTable::kMaxTextBytes) +
            " bytes a table can keep");
  }
  // One block of its own, not zero-filled first: the cells are the whole cost of the load.
  TextBuffer out;
  char* const base = out.room(bytes);
  size_t used = 0;
  std::vector<DataTable::LineColumn> columns(cols);
  for (size_t c = 0; c < cols; ++c) {
    DataTable::LineColumn& column = columns[c];
    column.reserve(rows);
    if (titleRows) {
      column.push(static_cast<uint32_t>(used));
      std::memcpy(base + used, titles[c].data(), titles[c].size());
      used += titles[c].size();
    }
    ColumnText& col = gathered[c];
    for (const uint32_t o : col.offsets) column.push(static_cast<uint32_t>(used + o));
    if (!col.text.empty()) std::memcpy(base + used, col.text.data(), col.text.size());
    used += col.text.size();
    column.finish();
    col = ColumnText();  // its memory goes as soon as it is copied
  }
  out.grow(used);
  table.setColCount(static_cast<int>(cols));
  table.setRowCount(static_cast<int>(std::min(rows, kMax)));
  table.adoptLines(std::move(out), std::move(columns));
  for (const Broken& b : broken) table.setCell(b.col, b.row, b.text);
}

void readCsvFile(const std::string& path, DataTable& table, const CsvChoice& chosen) {
  const TextBuffer text = decodeText(readFileText(path));
  readCsv(text.view(), detectCsvSettings(text.view(), chosen), table, path);
}

}  // namespace kaldren
