/*
 * Composes a project's text from a table and its recorded settings, and reads such text back into
 * a table. For writing, projectHeaderLines makes the fixed header and composeProject puts it
 * before the cells. The cells carry no column marks: a line that is no number starts the next
 * column, so projectRoundTripProblem looks for cells this rule would misplace. For reading,
 * readProject has readProjectHeader check the header and then passes the text, with the offset
 * where the cells begin, to placeCells.
 */
#include "data/project_file.h"

#include <memory>

#include "base/error.h"
#include "data/ksdb_reader.h"
#include "data/number_text.h"
#include "data/text_lines.h"

namespace kaldren {

namespace {

// Counted from 0: the schedule's 6 slots of 4 lines fill 2 to 25, so the phase lines start at 26
// and, being three, put the pseudo-phase ones at 29.
constexpr int kFirstPhaseLine = 26;
constexpr int kFirstPseudoLine = 29;

std::string projectName(std::string_view source) {
  return source.empty() ? std::string("the project") : sourceForMessage(source);
}

std::string quotedTitle(const DataTable& table, int col) {
  const std::string_view t = table.cell(col, 0);
  if (t.empty()) return "untitled";
  std::string q(1, '"');
  q += messageQuote(t);
  q += '"';
  return q;
}

std::string place(const DataTable& table, int col, int row) {
  return "column " + std::to_string(col + 1) + " (" + quotedTitle(table, col) + "), row " +
         std::to_string(row + 1);
}

bool hasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

std::vector<std::string> ProjectHeader::lines(int from, int n) const {
  std::vector<std::string> out;
  for (int k = from; k < from + n && k < kProjectHeaderLines; ++k)
    out.push_back(text[static_cast<size_t>(k)]);
  return out;
}

std::vector<std::string> projectHeaderLines(const DataTable& table, const ProjectRecords& records) {
  std::vector<std::string> h(kProjectHeaderLines, "-1");
  h[0] = std::to_string(table.colCount());
  h[1] = std::to_string(table.rowCount());
  // The history's records in order, as many as the six slots hold.
  for (size_t k = 0; k < records.schedule.size() && k < 4 * kScheduleRecordSlots; ++k) {
    // An empty line would fail strToInt on reopening, so copying stops and the remaining slots
    // keep "-1".
    if (records.schedule[k].empty()) break;
    h[2 + k] = records.schedule[k];
  }
  for (size_t k = 0; k < records.phase.size() && k < 3; ++k)
    h[kFirstPhaseLine + k] = records.phase[k];
  for (size_t k = 0; k < records.pseudo.size() && k < 4; ++k)
    h[kFirstPseudoLine + k] = records.pseudo[k];
  return h;
}

std::string composeProject(const DataTable& table, const std::vector<std::string>& header) {
  // An upper estimate, to reserve `out` once: 3 bytes for the mark, 2 for each CR LF, and empty
  // cells counted although they are skipped below.
  size_t bytes = 3;
  for (const auto& l : header) bytes += l.size() + 2;
  for (int c = 0; c < table.colCount(); ++c) {
    const int rows = table.storedRows(c);
    for (int r = 0; r < rows; ++r) bytes += table.cell(c, r).size() + 2;
    bytes += 2;
  }
  std::string out;
  out.reserve(bytes);
  out += "\xEF\xBB\xBF";
  for (const auto& l : header) {
    out += l;
    out += "\r\n";
  }
  for (int c = 0; c < table.colCount(); ++c) {
    // The title line always: an untitled column written without one would join the
    // column before it on reopening.
    out += table.cell(c, 0);
    out += "\r\n";
    // Every kept value, also below RowCount: extraction reads those cells.
    const int rows = table.storedRows(c);
    for (int r = 1; r < rows; ++r) {
      const std::string_view v = table.cell(c, r);
      // Written out, an empty cell would be a line that is no number and would start a new column.
      if (v.empty()) continue;
      out += v;
      out += "\r\n";
    }
  }
  return out;
}

std::optional<std::string> projectRoundTripProblem(const DataTable& table, char decSep) {
  for (int c = 0; c < table.colCount(); ++c) {
    const std::string_view title = table.cell(c, 0);
    if (hasLineBreak(title))
      return "the title of " + place(table, c, 0) + " holds a line break and will come back " +
             "as more than one cell";
    // The first line always starts column 1; any later numeric title is read as a value.
    if (c > 0 && isNumericCell(title, decSep))
      return "the title of " + place(table, c, 0) +
             " is a number and will come back as a value of column " + std::to_string(c);
    // An empty cell matters only when a value follows it: with 5, nothing, 7 below the title, the
    // 7 comes back one row higher, while empty cells at the end shift nothing.
    bool gap = false;
    const int rows = table.storedRows(c);
    for (int row = 1; row < rows; ++row) {
      const std::string_view v = table.cell(c, row);
      if (v.empty()) {
        gap = true;
        continue;
      }
      if (hasLineBreak(v))
        return "the cell in " + place(table, c, row) +
               " holds a line break and will come back as more than one cell";
      if (!isNumericCell(v, decSep))
        return "the cell in " + place(table, c, row) + " (\"" + messageQuote(v) +
               "\") is no number and will come back as the title of a new column";
      if (gap)
        return "an empty cell above " + place(table, c, row) +
               " is left out, so the values below it will come back one row or more higher";
    }
  }
  return std::nullopt;
}

ProjectHeader readProjectHeader(std::string_view text, std::string_view source, size_t* cellsFrom) {
  ProjectHeader h;
  LineSplitter lines(text);
  std::string_view line;
  for (int k = 0; k < kProjectHeaderLines; ++k) {
    if (!lines.next(line)) {
      throw Error("Cannot open " + projectName(source) + ": it has " + std::to_string(k) +
                  " lines, fewer than the " + std::to_string(kProjectHeaderLines) +
                  " lines of a project's header");
    }
    try {
      h.value[static_cast<size_t>(k)] = strToInt(line);
    } catch (const Error& e) {
      throw Error("Cannot open " + projectName(source) + ": line " + std::to_string(k + 1) +
                  " of its header: " + e.what());
    }
    h.text[static_cast<size_t>(k)] = std::string(line);
  }
  // Only the two counts have a range check; the other 31 lines are known to be integers and
  // nothing more.
  for (int k = 0; k < 2; ++k) {
    const int n = h.value[static_cast<size_t>(k)];
    if (n < 0 || n > DataTable::kMaxCount) {
      throw Error("Cannot open " + projectName(source) + ": it states " + std::to_string(n) +
                  (k == 0 ? " columns" : " rows") + "; a table holds 0 to " +
                  std::to_string(DataTable::kMaxCount));
    }
  }
  if (cellsFrom) *cellsFrom = lines.position();
  return h;
}

ProjectHeader readProject(std::string text, char decSep, DataTable& table,
                          std::string_view source) {
  size_t cellsFrom = 0;
  // The offset counts from the start of the text, so it holds after the move below; the header
  // must be read first, which also leaves `table` untouched when it throws.
  ProjectHeader h = readProjectHeader(text, source, &cellsFrom);
  placeCells(TextBuffer(std::move(text)), cellsFrom, h.value[0], h.value[1], decSep, table, source);
  return h;
}

ProjectHeader readProjectFile(const std::string& path, char decSep, DataTable& table) {
  // decodeText removes the byte-order mark that composeProject writes; strToInt would refuse the
  // first header line with it.
  return readProject(decodeText(readFileBytes(path), path), decSep, table, path);
}

}  // namespace kaldren
