// kaldren-cli table: a table file (text database, plain text, delimited text with the
// settings it suggests, Excel workbook or the table part of a project) read as the program reads
// it, printed as "ColCount<TAB>RowCount" and then rows 0 to RowCount-1 of tab-separated cells.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "base/error.h"
#include "cli/cli_commands.h"
#include "data/data_table.h"
#include "data/number_text.h"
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

void printTable(const DataTable& table, std::ostream& out) {
  Slices slices(out);
  slices.put(std::to_string(table.colCount()) + '\t' + std::to_string(table.rowCount()) + '\n');
  const int cols = table.colCount();
  int storedRows = 0;
  for (int c = 0; c < cols; ++c) storedRows = std::max(storedRows, table.storedRows(c));
  const int rows = table.rowCount();
  for (int row = 0; row < std::min(rows, storedRows); ++row) {
    for (int c = 0; c < cols; ++c) {
      if (c > 0) slices.put('\t');
      slices.put(table.cell(c, row));
    }
    slices.put('\n');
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
  return "usage: kaldren-cli table FILE [--reader " + cliNameList("|") + "]";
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
  reader->readFile(path, systemDecimalSeparator(), table);
  printTable(table, out);
  return out ? 0 : 1;
}

}  // namespace kaldren::cli
