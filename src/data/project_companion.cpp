/*
 * Turns a project's timing, value-axes choice and data-file settings into "key=value" text and
 * back. Writing looks each enum or character up in a name table, and reading searches the same
 * tables the other way. parseCompanion cuts the text into lines and hands each pair to setValue,
 * which fills one ProjectCompanion; a bad value is thrown as a LineProblem, which becomes an Error
 * naming the line. Rules that span several keys are checked only after the last line, since keys
 * may come in any order. Whether the column indexes fit a table is a separate question, answered
 * by timeColumnsProblem.
 */
#include "data/project_companion.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>
#include <utility>

#include "base/error.h"

namespace kaldren {

namespace {

// The names are the file format: changing one makes existing files with it unreadable. The order
// counts too, as nameOf falls back to the first entry and choices lists them in this order in
// messages.
constexpr std::array<std::pair<TimeKind, std::string_view>, 4> kKinds{{
    {TimeKind::Default, "default"},
    {TimeKind::Interval, "interval"},
    {TimeKind::Column, "column"},
    {TimeKind::DateAndTime, "date_time"},
}};

constexpr std::array<std::pair<MissingValues, std::string_view>, 4> kMissing{{
    {MissingValues::End, "end"},
    {MissingValues::Skip, "skip"},
    {MissingValues::Previous, "previous"},
    {MissingValues::Interpolate, "interpolate"},
}};

constexpr std::array<std::pair<char, std::string_view>, 3> kDelimiters{{
    {',', "comma"},
    {';', "semicolon"},
    {'\t', "tab"},
}};

constexpr std::array<std::pair<char, std::string_view>, 2> kDecimalMarks{{
    {'.', "point"},
    {',', "comma"},
}};

constexpr std::array<std::pair<char, std::string_view>, 3> kQuotes{{
    {'"', "double"},
    {'\'', "single"},
    {'\0', "none"},
}};

// A value that the table lacks gets the first entry's name, so composing never fails; a delimiter
// of '|' would be written as "comma".
template <class E, size_t N>
std::string_view nameOf(const std::array<std::pair<E, std::string_view>, N>& names, E value) {
  for (const auto& [v, name] : names)
    if (v == value) return name;
  return names[0].second;
}

// The match is exact, with no trimming or case folding: "Tab" or "tab " finds nothing.
template <class E, size_t N>
std::optional<E> valueOf(const std::array<std::pair<E, std::string_view>, N>& names,
                         std::string_view text) {
  for (const auto& [v, name] : names)
    if (name == text) return v;
  return std::nullopt;
}

// Joins the names for a message: two give "point or comma", three give "comma, semicolon or tab".
template <class E, size_t N>
std::string choices(const std::array<std::pair<E, std::string_view>, N>& names) {
  std::string list;
  for (size_t k = 0; k < N; ++k)
    list += std::string(k == 0 ? "" : k + 1 == N ? " or " : ", ") + std::string(names[k].second);
  return list;
}

// to_chars ignores the locale and writes the shortest text that reads back as the same double.
// That is at most 24 characters, so the buffer always suffices and the error code needs no test.
// No terminator is written; the length comes from r.ptr.
std::string numberText(double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// The problem of one line, for the message that names it.
struct LineProblem {
  // Only the reason: the helpers that throw it do not know their line, so parseCompanion adds the
  // number and the text.
  std::string what;
};

// The whole text must be used up, so "0,5" is refused because reading stops at the comma.
// from_chars also accepts "inf" and "nan", which is why isfinite is tested.
double positiveNumber(std::string_view text) {
  double v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v) || v <= 0)
    throw LineProblem{"the interval must be a number of seconds above 0"};
  return v;
}

// Stopping short of the end is an error, so "1.5" is refused and not read as 1; an empty text
// fails as well.
int columnIndex(std::string_view text) {
  int v = -1;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || v < 0)
    throw LineProblem{"a column is a whole number from 0"};
  return v;
}

// The type sets the range: an unsigned N refuses a minus sign, while int64_t takes one, so a file
// time before 1970 still reads back. Overflow is reported through r.ec.
template <class N>
N wholeNumber(std::string_view text, const char* what) {
  N v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) throw LineProblem{what};
  return v;
}

// Made on first use, because data_bytes or data_modified may stand above the data line. A path
// still empty at the end is caught by dataProblem.
LongSource& dataOf(ProjectCompanion& c) {
  if (!c.data) c.data.emplace();
  return *c.data;
}

CsvSettings& csvOf(ProjectCompanion& c) {
  if (!c.csv) c.csv.emplace();
  return *c.csv;
}

template <class E, size_t N>
E namedValue(const std::array<std::pair<E, std::string_view>, N>& names, std::string_view text,
             const std::string& what) {
  const std::optional<E> v = valueOf(names, text);
  if (!v) throw LineProblem{what + " is " + choices(names)};
  return *v;
}

// Each call stores one key's value, so a key given twice keeps its last value. Values are judged
// here on their own; how they fit together is left to timingProblem and dataProblem.
void setValue(ProjectCompanion& c, std::string_view key, std::string_view value) {
  TimeBase& base = c.timing.base;
  if (key == "time") {
    const std::optional<TimeKind> kind = valueOf(kKinds, value);
    if (!kind) throw LineProblem{"the time base is one of " + choices(kKinds)};
    base.kind = *kind;
  } else if (key == "interval") {
    base.interval = positiveNumber(value);
  } else if (key == "column") {
    base.column = columnIndex(value);
  } else if (key == "time_column") {
    base.timeColumn = columnIndex(value);
  } else if (key == "zone") {
    base.zone = std::string(value);
  } else if (key == "missing") {
    const std::optional<MissingValues> missing = valueOf(kMissing, value);
    if (!missing) throw LineProblem{"missing values are one of " + choices(kMissing)};
    c.timing.missing = *missing;
  } else if (key == "data") {
    if (value.empty()) throw LineProblem{"the data file needs its name"};
    dataOf(c).path = std::string(value);
  } else if (key == "data_bytes") {
    dataOf(c).bytes = wholeNumber<uint64_t>(value, "the data file's size is a whole number");
  } else if (key == "data_modified") {
    dataOf(c).modifiedNs =
        wholeNumber<int64_t>(value, "the data file's time is a whole number of nanoseconds");
  } else if (key == "delimiter") {
    csvOf(c).delimiter = namedValue(kDelimiters, value, "the delimiter");
  } else if (key == "decimal") {
    csvOf(c).decimalMark = namedValue(kDecimalMarks, value, "the decimal mark");
  } else if (key == "quote") {
    csvOf(c).quote = namedValue(kQuotes, value, "the quote");
  } else if (key == "header") {
    if (value != "0" && value != "1") throw LineProblem{"the header is 1 or 0"};
    csvOf(c).headerRow = value == "1";
  } else if (key == "value_axes") {
    if (value != "0" && value != "1") throw LineProblem{"value axes are 1 or 0"};
    c.valueAxes = value == "1";
  }
  // Any other key belongs to a later version.
}

// Whether the timing holds together; the reason when not.
std::string timingProblem(const TableTiming& t) {
  const TimeBase& b = t.base;
  if ((b.kind == TimeKind::Column || b.kind == TimeKind::DateAndTime) && b.column < 0)
    return "a time base of kind " + std::string(nameOf(kKinds, b.kind)) + " needs its column";
  if (b.kind == TimeKind::DateAndTime && b.timeColumn < 0)
    return "a time base of kind date_time needs its time_column";
  if (b.kind == TimeKind::Default && t.missing == MissingValues::Skip)
    return "missing=skip needs a time base other than the default";
  return {};
}

// Whether the data file's lines hold together.
std::string dataProblem(const ProjectCompanion& c) {
  if (c.data && c.data->path.empty()) return "data_bytes and data_modified need their data file";
  if (c.csv && !c.data) return "delimiter, decimal, header and quote need their data file";
  return {};
}

}  // namespace

std::string companionPath(const std::string& projectPath) { return projectPath + ".kaldren"; }

std::string composeCompanion(const ProjectCompanion& c) {
  const TimeBase& b = c.timing.base;
  const TimeBase defaults;
  std::string text;
  const auto line = [&](std::string_view key, const std::string& value) {
    text.append(key).append("=").append(value).append("\r\n");
  };
  line("time", std::string(nameOf(kKinds, b.kind)));
  if (b.interval != defaults.interval) line("interval", numberText(b.interval));
  if (b.column != defaults.column) line("column", std::to_string(b.column));
  if (b.timeColumn != defaults.timeColumn) line("time_column", std::to_string(b.timeColumn));
  if (b.zone != defaults.zone) line("zone", b.zone);
  if (c.timing.missing != MissingValues::End)
    line("missing", std::string(nameOf(kMissing, c.timing.missing)));
  // A choice of false is written as "0", which keeps it apart from no choice, where the line is
  // left out.
  if (c.valueAxes) line("value_axes", *c.valueAxes ? "1" : "0");
  if (c.data) {
    line("data", c.data->path);
    line("data_bytes", std::to_string(c.data->bytes));
    line("data_modified", std::to_string(c.data->modifiedNs));
    // Written only inside the data block, since dataProblem refuses these keys in a file that
    // names no data file.
    if (c.csv) {
      line("delimiter", std::string(nameOf(kDelimiters, c.csv->delimiter)));
      line("decimal", std::string(nameOf(kDecimalMarks, c.csv->decimalMark)));
      line("header", c.csv->headerRow ? "1" : "0");
      line("quote", std::string(nameOf(kQuotes, c.csv->quote)));
    }
  }
  return text;
}

ProjectCompanion parseCompanion(const std::string& text) {
  std::string_view rest(text);
  if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
  ProjectCompanion c;
  // The count goes up for blank and comment lines too, so the number in a message matches what a
  // text editor shows.
  for (int number = 1; !rest.empty(); ++number) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // A last line without a line break takes all that remains, which ends the loop.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    // Only the first '=' splits the line, so a value may hold more of them: "data=/m/a=b.csv"
    // gives the path "/m/a=b.csv".
    const size_t eq = line.find('=');
    try {
      if (eq == std::string_view::npos || eq == 0) throw LineProblem{"it is no key=value"};
      setValue(c, line.substr(0, eq), line.substr(eq + 1));
    } catch (const LineProblem& p) {
      throw Error("line " + std::to_string(number) + " \"" + std::string(line) + "\": " + p.what);
    }
  }
  // These errors name no line, as the fault lies in a combination or in a key that was not given.
  if (std::string problem = timingProblem(c.timing); !problem.empty()) throw Error(problem);
  if (std::string problem = dataProblem(c); !problem.empty()) throw Error(problem);
  return c;
}

// Indexes count from 0, so with 2 columns index 1 fits and index 2 does not. Negative indexes are
// not tested here; parseCompanion refuses them where the kind needs the column.
std::string timeColumnsProblem(const TimeBase& base, int columns) {
  const auto missing = [&](int column) {
    return "it names column index " + std::to_string(column) + ", and the table has " +
           std::to_string(columns) + (columns == 1 ? " column" : " columns");
  };
  if (base.kind != TimeKind::Column && base.kind != TimeKind::DateAndTime) return {};
  if (base.column >= columns) return missing(base.column);
  if (base.kind == TimeKind::DateAndTime && base.timeColumn >= columns)
    return missing(base.timeColumn);
  return {};
}

}  // namespace kaldren
