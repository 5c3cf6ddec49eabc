/*
 * Turns a file path and a column index into the numbers a command works on, and takes the
 * delimited-text options out of the command's words. The chosen settings are kept in one variable
 * shared by the reads here, so they must be set before the first read. A single column goes one of
 * two ways: delimited text too long for a text table goes to the long reader, while other input
 * fills a DataTable from which the column is then taken.
 */
#include "cli/cli_columns.h"

#include <algorithm>
#include <cstddef>
#include <iostream>
#include <limits>
#include <string_view>

#include "analysis/column_samples.h"
#include "analysis/timed_column.h"
#include "base/captions.h"
#include "base/error.h"
#include "cli/cli_long.h"
#include "cli/cli_time_options.h"
#include "data/column_extraction.h"
#include "data/file_kind.h"
#include "data/number_text.h"
#include "data/shown_text.h"

namespace kaldren::cli {

// Stops at the top of the 16-bit range instead of wrapping: 70000 samples count as 65535, where a
// bare cast would give 4464.
uint16_t Column::count() const {
  return static_cast<uint16_t>(
      std::min<size_t>(samples.size(), std::numeric_limits<uint16_t>::max()));
}

namespace {

CsvChoice chosenCsv;

struct Named {
  std::string_view word;
  char mark;
};
constexpr Named kDelimiters[] = {{"comma", ','}, {"semicolon", ';'}, {"tab", '\t'}};
constexpr Named kMarks[] = {{"point", '.'}, {"comma", ','}};

// The accepted words and the list in the error come from the same array, so a word added there is
// also named in the message.
template <size_t N>
char markNamed(const Named (&names)[N], std::string_view option, const std::string& word,
               bool missing) {
  for (const Named& n : names)
    if (!missing && n.word == word) return n.mark;
  std::string list;
  // Three names read "comma, semicolon or tab", two read "point or comma".
  for (size_t k = 0; k < N; ++k)
    list.append(k == 0 ? "" : k + 1 == N ? " or " : ", ").append(names[k].word);
  throw Error("kaldren-cli: " + std::string(option) + " takes " + list +
              (missing ? std::string() : ", not '" + word + "'"));
}

}  // namespace

// After a match, `args[i]` is already the next unread word, so the caller must not advance `i`.
// `a` refers into `args`, so the word is copied out before the erase.
bool optionWord(Args& args, size_t i, std::string_view name, std::string& word, bool& missing) {
  const std::string& a = args[i];
  if (a == name) {
    missing = i + 1 >= args.size();
    word = missing ? std::string() : args[i + 1];
    // The min keeps the end in range when the option is the last word: with 3 words and i = 2,
    // only [2, 3) is erased.
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
               args.begin() + static_cast<std::ptrdiff_t>(std::min(i + 2, args.size())));
    return true;
  }
  // Asking for '=' right after the name keeps longer options that merely begin with it from
  // matching. "--decimal=" gives an empty word that does not count as missing.
  if (a.size() > name.size() && a.compare(0, name.size(), name) == 0 && a[name.size()] == '=') {
    word = a.substr(name.size() + 1);
    missing = false;
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
  }
  return false;
}

CsvChoice takeCsvOptions(Args& args) {
  CsvChoice chosen;
  std::string word;
  bool missing = false;
  // `i` moves only past words that are kept. An option given twice takes its last value.
  for (size_t i = 0; i < args.size();) {
    if (optionWord(args, i, "--delimiter", word, missing))
      chosen.delimiter = markNamed(kDelimiters, "--delimiter", word, missing);
    else if (optionWord(args, i, "--decimal", word, missing))
      chosen.decimalMark = markNamed(kMarks, "--decimal", word, missing);
    else
      ++i;
  }
  return chosen;
}

std::string csvOptionsUsage() {
  return "[--delimiter comma|semicolon|tab] [--decimal point|comma]";
}

void chooseCsvSettings(const CsvChoice& chosen) { chosenCsv = chosen; }

void readWith(const Reader& reader, const std::string& path, DataTable& table) {
  if (reader.kind == FileKind::Csv) {
    readCsvFile(path, table, chosenCsv);
    return;
  }
  // Refuses the options for other kinds of file rather than silently ignoring them.
  if (chosenCsv.delimiter || chosenCsv.decimalMark) {
    throw Error("kaldren-cli: --delimiter and --decimal set how delimited text (" +
                extensionList([](const Reader& r) { return r.kind == FileKind::Csv; }) +
                ") is read; \"" + path + "\" is read as " + std::string(reader.cliName));
  }
  reader.readFile(path, systemDecimalSeparator(), table);
}

void readTable(const std::string& path, DataTable& table) {
  // Every reader of data: a project is no data file here.
  auto data = [](const Reader& r) { return r.kind != FileKind::Project; };
  const Reader* reader = readerOfPath(path);
  if (!reader || !data(*reader)) {
    throw Error("kaldren-cli: \"" + path + "\" has no extension that selects a reader (" +
                extensionList(data) + ")");
  }
  readWith(*reader, path, table);
}

Column columnOf(const DataTable& table, const std::string& colText) {
  const int col = strToInt(colText);
  // The title names the column in messages, as the window names it.
  ColumnSamples read = timedColumn(table, col, chosenTiming(), systemDecimalSeparator());
  Column column{std::move(read.title), std::move(read.Samples), std::move(read.times)};
  // Checked before the notice, so an empty column gives only the error.
  if (column.samples.empty()) throw Error("There is no number in column!");
  tellLeftOut(column.title, column.count(), read.end);
  return column;
}

void tellLeftOut(const std::string& title, size_t used, ColumnEnd end) {
  const std::string text =
      leftOutText(std::string(english(Caption::ColumnLeftOut)), title, used, end);
  if (!text.empty()) std::cerr << text << '\n';
}

Column readColumn(const std::string& path, const std::string& colText) {
  // The index is checked before the file is read, as it always was.
  strToInt(colText);
  // Delimited text too long for a text table is read as a long table.
  if (readsLong(path)) return readLongColumn(path, colText, chosenCsv);
  DataTable table;
  readTable(path, table);
  return columnOf(table, colText);
}

// A path without a reader gives false, which lets readColumn go on to readTable and its error
// about the extension.
bool readsLong(const std::string& path) {
  const Reader* reader = readerOfPath(path);
  return reader && reader->kind == FileKind::Csv && isLongCsv(path);
}

std::vector<Column> readLongColumns(const std::string& path, const std::vector<int>& cols) {
  return longColumns(path, cols, chosenCsv);
}

}  // namespace kaldren::cli
