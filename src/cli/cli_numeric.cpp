// kaldren-cli column, lsm and spline: one column of a text table file extracted as the
// program extracts it, raw or smoothed. Every number is printed with 17 significant
// digits and '.', so that other programs read back exactly the doubles computed here.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "base/error.h"
#include "cli/cli_commands.h"
#include "data/column_extraction.h"
#include "data/data_table.h"
#include "data/number_text.h"
#include "data/shown_text.h"
#include "data/text_reader.h"
#include "numeric/lsm.h"
#include "numeric/number_format.h"
#include "numeric/spline.h"

namespace kaldren::cli {

namespace {

// The column the program would draw: its title (for messages) and its numbers.
struct Column {
  std::string title;
  TArray samples;
  uint16_t count() const {
    return static_cast<uint16_t>(
        std::min<size_t>(samples.size(), std::numeric_limits<uint16_t>::max()));
  }
};

Column readColumn(const std::string& path, const std::string& colText) {
  const int col = strToInt(colText);
  const TextReader reader = readerForExtension(path);
  if (reader == TextReader::None) {
    throw Error("kaldren-cli: \"" + path +
                "\" has no extension that selects a reader (.ksdb, .KSDB, .txt, .TXT)");
  }
  const char decSep = systemDecimalSeparator();
  DataTable table;
  readTextTableFile(path, reader, decSep, table);
  Column column;
  column.title = shownCell(table.cell(col, 0));  // for messages, as the window names it
  extractColumn(table, col, decSep, column.samples);
  if (column.samples.empty()) throw Error("There is no number in column!");
  return column;
}

void writeOut(const std::string& text, std::ostream& out) {
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
}

void appendPair(std::string& text, double value, double deriv) {
  text += formatRoundTrip(value);
  text += '\t';
  text += formatRoundTrip(deriv);
  text += '\n';
}

}  // namespace

int runColumn(const Args& args, std::ostream& out) {
  if (args.size() != 2) throw Error("usage: kaldren-cli column FILE C");
  const Column column = readColumn(args[0], args[1]);
  std::string text;
  for (double v : column.samples) {
    text += formatRoundTrip(v);
    text += '\n';
  }
  writeOut(text, out);
  return out ? 0 : 1;
}

int runLsm(const Args& args, std::ostream& out) {
  if (args.size() != 3) throw Error("usage: kaldren-cli lsm FILE C M");
  // The degree is checked first: a wrong one needs no file read.
  const int m = strToInt(args[2]);
  if (m < kMinLsmDegree || m > kMaxLsmDegree) throw Error(lsmDegreeMessage(m));
  const Column column = readColumn(args[0], args[1]);
  const LsmFit fit = mnk(column.samples, column.count(), static_cast<uint8_t>(m), column.title);
  std::string text;
  for (size_t k = 0; k < fit.values.size(); ++k) appendPair(text, fit.values[k], fit.derivs[k]);
  writeOut(text, out);
  return out ? 0 : 1;
}

int runSpline(const Args& args, std::ostream& out) {
  if (args.size() != 2) throw Error("usage: kaldren-cli spline FILE C");
  const Column column = readColumn(args[0], args[1]);
  const SplineFit fit = spline(column.samples, column.count(), column.title);
  std::string text;
  for (size_t s = 0; s < fit.count; ++s) appendPair(text, fit.values[s], fit.derivs[s]);
  writeOut(text, out);
  return out ? 0 : 1;
}

}  // namespace kaldren::cli
