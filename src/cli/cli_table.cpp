// kaldren-cli table: a table file (text database, plain text, delimited text with the
// settings it suggests, Excel workbook or the table part of a project) read as the program reads
// it, printed as "ColCount<TAB>RowCount" and then rows 0 to RowCount-1 of tab-separated cells.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "cli/cli_columns.h"
#include "cli/cli_commands.h"
#include "data/data_table.h"
#include "data/readers.h"

namespace kaldren::cli {

namespace {

const Reader& readerNamed(const std::string& name) {
  if (const Reader* r = readerOfCliName(name)) return *r;
  throw Error("kaldren-cli table: unknown reader '" + name + "' (use " + cliNameList(", ", " or ") +
              ")");
}

// The output goes out in slices, so that a table stated huge with few cells (every
// empty cell still prints its tab) never needs its whole text in memory; a small slice
// keeps the memory of printing well below that of the table.
class Slices {
 public:
  explicit Slices(std::ostream& out) : out_(out) {}
  void put(std::string_view text) {
    if (text.size() > sizeof buf_ - used_) {
      send();
      if (text.size() > sizeof buf_) {
        out_.write(text.data(), static_cast<std::streamsize>(text.size()));
        return;
      }
    }
    // An empty cell may have no storage at all: memcpy wants a real pointer even for
    // no bytes.
    if (text.empty()) return;
    std::memcpy(buf_ + used_, text.data(), text.size());
    used_ += text.size();
  }
  void put(char c) {
    if (used_ == sizeof buf_) send();
    buf_[used_++] = c;
  }
  void finish() {
    send();
    out_.flush();
  }

 private:
  void send() {
    out_.write(buf_, static_cast<std::streamsize>(used_));
    used_ = 0;
  }

  std::ostream& out_;
  char buf_[64 * 1024];
  size_t used_ = 0;
};

// The table keeps its cells column after column, so the rows go out in blocks: each
// block's rows are gathered column by column, reading every column's cells where they
// lie one after another, and then written in order. Reading across the row instead
// visits every column's storage for each cell, which a wide table pays for with a miss
// at every cell. A block is up to 512 rows, enough for each visit of a column to read on
// at once, and fewer where rows are long, so that its text stays within 8 MiB.
class RowBlocks {
 public:
  explicit RowBlocks(const DataTable& table)
      : table_(table), lines_(kMostRows), cells_(kMostRows) {}

  // Rows [from, from + n) of columns [0, cols), cols > 0, each ended by a line feed,
  // into `slices`.
  void print(int from, int n, int cols, Slices& slices) {
    for (int r = 0; r < n; ++r) lines_[static_cast<size_t>(r)].used = 0;
    for (int c = 0; c < cols; ++c) {
      table_.cells(c, from, n, cells_.data());
      for (int r = 0; r < n; ++r)
        lines_[static_cast<size_t>(r)].add(cells_[static_cast<size_t>(r)]);
    }
    bytes_ = 0;
    for (int r = 0; r < n; ++r) {
      Line& line = lines_[static_cast<size_t>(r)];
      line.bytes[line.used - 1] = '\n';  // in place of the last cell's tab
      bytes_ += line.used;
      slices.put(std::string_view(line.bytes.get(), line.used));
    }
    // A block of long rows leaves room that the next, smaller blocks never need.
    if (bytes_ > kBlockBytes)
      for (Line& line : lines_) line = Line();
  }
  // The rows the next block takes: as many as fit kBlockBytes by the rows just printed,
  // and at most twice as many, so that short rows above (the titles) cannot make a block
  // of long rows below huge.
  int nextRows(int printed) const {
    if (printed == 0) return 1;
    const auto n = static_cast<size_t>(printed);
    const size_t perRow = std::max<size_t>(1, bytes_ / n);
    return static_cast<int>(
        std::clamp<size_t>(std::min(kBlockBytes / perRow, 2 * n), 1, kMostRows));
  }

 private:
  static constexpr size_t kMostRows = 512;
  static constexpr size_t kBlockBytes = 8 << 20;

  // One row's text so far, each cell followed by a tab.
  struct Line {
    std::unique_ptr<char[]> bytes;
    size_t used = 0, room = 0;

    void add(std::string_view cell) {
      const size_t n = cell.size();
      if (room - used <= n) grow(n + 1);
      char* to = bytes.get() + used;
      // Most cells are a few bytes: a call of memcpy would cost more than they do.
      if (n <= 16) {
        for (size_t i = 0; i < n; ++i) to[i] = cell[i];
      } else {
        std::memcpy(to, cell.data(), n);
      }
      to[n] = '\t';
      used += n + 1;
    }
    void grow(size_t more) {
      room = std::max<size_t>({32, 2 * room, used + more});
      auto bigger = std::make_unique_for_overwrite<char[]>(room);
      if (used > 0) std::memcpy(bigger.get(), bytes.get(), used);
      bytes = std::move(bigger);
    }
  };

  const DataTable& table_;
  std::vector<Line> lines_;
  std::vector<std::string_view> cells_;  // one column's cells of the block
  size_t bytes_ = 0;
};

void printTable(const DataTable& table, std::ostream& out) {
  Slices slices(out);
  slices.put(std::to_string(table.colCount()) + '\t' + std::to_string(table.rowCount()) + '\n');
  const int cols = table.colCount();
  int storedRows = 0;
  for (int c = 0; c < cols; ++c) storedRows = std::max(storedRows, table.storedRows(c));
  const int rows = table.rowCount();
  const int printed = std::min(rows, storedRows);
  RowBlocks blocks(table);
  for (int row = 0, n = 0; row < printed; row += n) {
    n = std::min(blocks.nextRows(n), printed - row);
    blocks.print(row, n, cols, slices);
  }
  // Below the last stored cell every row is the same run of tabs.
  if (rows > storedRows) {
    const std::string emptyRow = std::string(static_cast<size_t>(cols - 1), '\t') + '\n';
    for (int row = storedRows; row < rows; ++row) slices.put(emptyRow);
  }
  slices.finish();
}

}  // namespace

std::string tableUsage() {
  return "usage: kaldren-cli table FILE [--reader " + cliNameList("|") + "] " + csvOptionsUsage();
}

int runTable(const Args& args, std::ostream& out) {
  std::string path;
  bool havePath = false;
  const Reader* reader = nullptr;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--reader") {
      if (i + 1 >= args.size()) throw Error(tableUsage());
      reader = &readerNamed(args[++i]);
    } else if (a.rfind("--reader=", 0) == 0) {
      reader = &readerNamed(a.substr(9));
    } else if (a.rfind("--", 0) == 0 || havePath) {
      throw Error(tableUsage());
    } else {
      path = a;
      havePath = true;
    }
  }
  if (!havePath) throw Error(tableUsage());
  if (!reader) reader = readerOfPath(path);
  if (!reader) {
    throw Error("kaldren-cli table: \"" + path + "\" has no extension that selects a reader (" +
                extensionList([](const Reader&) { return true; }) + "); choose one with --reader " +
                cliNameList("|"));
  }
  DataTable table;
  readWith(*reader, path, table);
  printTable(table, out);
  return out ? 0 : 1;
}

}  // namespace kaldren::cli
