#pragma once
// Delimited text longer than a text table holds, read into a LongTable: the file read
// in blocks (never whole, never mapped), its records split and their numbers parsed on
// every usable core, the header kept as text. A cell that is not a number (nor a
// missing one) is refused with its column and its line, as a short table's is; a
// ragged record too. Under a time base of the table's own times the time column (or
// the date and time columns) becomes the table's row times as it is read.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "data/csv_reader.h"
#include "data/long_table.h"
#include "data/time_base.h"

namespace kaldren {

// Thrown by readLongCsv when the reading was cancelled; nothing was changed.
struct LongReadCancelled {};

struct LongReadControl {
  // Called now and then from the reading threads' coordinator (never two at once) with
  // the bytes of the file read so far and the file's size.
  std::function<void(uint64_t done, uint64_t total)> progress;
  // Set (from any thread) to stop the reading: readLongCsv then throws LongReadCancelled.
  const std::atomic<bool>* cancel = nullptr;
  // Threads to read with; 0: every usable core.
  unsigned threads = 0;
};

// Whether the delimited text at `path` has more records than a text table holds (a
// title and 65535 values): found by reading no further than that many lines.
bool csvIsLong(const std::string& path);

// The settings the file's first records suggest, as detectCsvSettings gives them for a
// short file (what `chosen` sets is kept).
CsvSettings detectLongCsvSettings(const std::string& path, const CsvChoice& chosen = {});

// Reads the file. Throws Error naming the file for a file that cannot be read, a cell
// that is no number (column, line and cell quoted), a ragged record, a line break inside
// quotes, more values than memory allows; LongReadCancelled when cancelled.
LongTable readLongCsv(const std::string& path, const CsvSettings& settings,
                      const TableTiming& timing = {}, const LongReadControl& control = {});

}  // namespace kaldren
