/*
 * Turns a long delimited text into a LongTable in two passes over the same blocks.
 * LongReader::read takes the column count from the first record, then has threads count the
 * records of each block; the running sums give each block its own range of rows, so the second
 * pass can store values from several threads without locks. The calling thread meanwhile joins
 * finished blocks in file order, which keeps row times in order and makes the block fault reported
 * the first in the file. The steps of read must keep their order, as later ones use what earlier
 * ones set.
 */
#include "data/long_csv_reader.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include "base/error.h"
#include "base/on_threads.h"
#include "data/ksdb_reader.h"
#include "data/long_csv_blocks.h"
#include "data/long_csv_file.h"
#include "data/long_csv_record.h"
#include "data/number_text.h"
#include "data/shown_text.h"
#include "data/text_lines.h"
#include "data/time_reader.h"

namespace kaldren {

namespace {

// A text table holds a title and 65535 values.
constexpr size_t kShortRows = 65536;
// What the settings are detected from.
constexpr size_t kDetectBytes = size_t{64} << 10;

std::string utf8Of(std::string_view bytes) {
  return isValidUtf8(bytes) ? std::string(bytes) : cp1251ToUtf8(bytes);
}

// The memory the machine has for the values now: what it reports as available.
uint64_t availableMemory() {
  // If the key is not found, all physical memory is taken instead, and if that is unknown too, the
  // largest number, so that allocate refuses no size.
  std::ifstream in("/proc/meminfo");
  std::string key;
  uint64_t kib = 0;
  std::string unit;
  while (in >> key >> kib >> unit)
    if (key == "MemAvailable:") return kib * 1024;
  const long pages = ::sysconf(_SC_PHYS_PAGES), page = ::sysconf(_SC_PAGESIZE);
  return pages > 0 && page > 0 ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(page)
                               : std::numeric_limits<uint64_t>::max();
}

// Asks for the pages of a long column to be huge ones: a column of tens of millions of
// values then costs a few hundred page faults, not a few hundred thousand.
void adviseHugePages(void* data, size_t bytes) {
  // madvise wants an address at a page's start, so the range is shrunk to the whole pages inside
  // the buffer: 10000 bytes at 0x10010 give 0x11000 to 0x12000. A range with no whole page is left
  // alone. The result is not checked, since the advice changes only speed.
  constexpr uintptr_t kPage = 4096;
  const auto from = (reinterpret_cast<uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
  const auto to = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kPage - 1);
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

// A time the coordinator refuses in row order: the cell is read back from the file for
// the message.
struct TimeRefusal {
  int col;
  size_t row;
  std::string what;
};

// What a thread made of one block.
struct BlockResult {
  // Set last by the worker; the coordinator reads the other fields only after it sees true, so
  // they need no lock.
  std::atomic<bool> done{false};
  size_t rows = 0;                   // the data rows it read (up to its fault)
  std::string error;                 // its first fault, if any
  std::vector<int> decimals;         // the most each column's cells were written with
  std::vector<WrittenTime> written;  // the row times as written, for dates
};

class LongReader {
 public:
  LongReader(const std::string& path, const CsvSettings& settings, const TableTiming& timing,
             const LongReadControl& control)
      : file_(path),
        settings_(settings),
        timing_(timing),
        control_(control),
        splitter_(settings, path) {}

  LongTable read();

 private:
  void readHeader();
  void planTimes(const std::string* firstRecord);
  void countBlocks();
  void allocate();
  void parseBlocks();
  // What one thread keeps from block to block. It has a splitter of its own because split writes
  // to a buffer inside it.
  struct Worker {
    RecordSplitter splitter;
    std::vector<char> buffer;
    std::vector<std::string_view> fields;
    std::string scratch;
  };
  void parseBlock(size_t k, BlockResult& out, Worker& w);
  void mergeBlock(size_t k, BlockResult& b, TimeReader& reader);
  [[noreturn]] void refuseRow(int col, size_t row, std::string_view cell,
                              const std::string& what) const;
  [[noreturn]] void refuseTime(const TimeRefusal& r);
  [[noreturn]] void refuseCell(int col, size_t lineNo, std::string_view cell) const;
  std::vector<std::string_view> recordAt(size_t record, std::vector<char>& buffer);
  bool cancelled() const { return control_.cancel && control_.cancel->load(); }
  // Runs work(t) on each of `n` threads while the calling thread calls watch() now and
  // then until it returns false; cancelling stops them all.
  template <class Work, class Watch>
  void crew(size_t n, Work work, Watch watch);
  void report(uint64_t done, bool force = false);

  LongCsvFile file_;
  CsvSettings settings_;
  TableTiming timing_;
  LongReadControl control_;
  RecordSplitter splitter_;

  std::string header_;
  std::vector<std::string> titles_;
  size_t cols_ = 0;
  size_t headerRows_ = 0;  // 1 when the first record holds the titles
  size_t threads_ = 1;
  uint64_t blockBytes_ = 0;
  size_t blocks_ = 0;
  std::vector<size_t> firstRecord_;  // of each block, and the count of all after them
  size_t rows_ = 0;

  enum class TimeCells { None, Numbers, Dates, DateAndTime } timeCells_ = TimeCells::None;
  std::vector<bool> textColumn_;  // holds dates or clock times: no values
  std::vector<std::shared_ptr<std::vector<double>>> values_;
  std::vector<double*> to_;
  std::shared_ptr<std::vector<double>> times_;
  ClockTime clock_;
  std::vector<int> decimals_;

  std::atomic<bool> stop_{false};
  std::atomic<size_t> failedBlock_{SIZE_MAX};
  std::atomic<uint64_t> doneBytes_{0};
  std::chrono::steady_clock::time_point lastReport_{};
};

template <class Work, class Watch>
void LongReader::crew(size_t n, Work work, Watch watch) {
  std::vector<std::exception_ptr> failed(n);
  {
    std::vector<std::jthread> threads;
    threads.reserve(n);
    // Declared after the threads, so it is destroyed first: stop_ is set before the jthreads join.
    // In the other order an exception from watch() would wait for workers nobody had told to stop.
    struct StopAll {
      std::atomic<bool>& stop;
      ~StopAll() { stop = true; }
    };
    const StopAll stopAll{stop_};
    for (size_t t = 0; t < n; ++t) {
      threads.emplace_back([&, t] {
        try {
          work(t);
        } catch (...) {
          failed[t] = std::current_exception();
          stop_ = true;
        }
      });
    }
    while (!stop_ && watch()) {
      if (cancelled()) throw LongReadCancelled{};
      report(doneBytes_);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  for (const std::exception_ptr& e : failed)
    if (e) std::rethrow_exception(e);
  // Asked again after the join: a worker that sees the cancelling leaves its block half read, and
  // watch() may have taken that block as done.
  if (cancelled()) throw LongReadCancelled{};
  stop_ = false;
}

// Called on the coordinating thread only, so lastReport_ needs no lock. Unless forced, a call less
// than 200 ms after the last report is dropped. Blocks are counted at full size, so `done` can
// pass the file's size and is cut to it.
void LongReader::report(uint64_t done, bool force) {
  if (!control_.progress) return;
  const auto now = std::chrono::steady_clock::now();
  if (!force && now - lastReport_ < std::chrono::milliseconds(200)) return;
  lastReport_ = now;
  control_.progress(std::min(done, file_.size()), file_.size());
}

LongTable LongReader::read() {
  threads_ = control_.threads != 0 ? control_.threads : usableCores();
  report(0, true);
  readHeader();
  countBlocks();
  allocate();
  parseBlocks();
  file_.checkUnchanged();
  report(file_.size(), true);

  LongTable table;
  table.setHeader(header_);
  for (size_t c = 0; c < cols_; ++c) {
    LongColumn col;
    col.title = titles_[c];
    col.values = std::move(values_[c]);
    // -1 marks a column of dates or clock times; a column with only missing cells still has -1 in
    // decimals_ and gets 0.
    col.decimals = textColumn_[c] ? -1 : std::max(decimals_[c], 0);
    table.addColumn(std::move(col));
  }
  if (times_) table.setTimes(std::move(times_), clock_);
  const struct stat& st = file_.state();
  table.setSource({file_.path(), file_.size(),
                   static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec});
  return table;
}

// A range one byte long holds just the line that starts at that byte, so each BlockLines here
// yields a single record. The titles and the header text are copied out before the second one
// reuses the buffer that `line` and `fields` point into.
void LongReader::readHeader() {
  std::vector<char> buffer;
  BlockLines lines(file_, file_.textBegin(), file_.textBegin() + 1, buffer);
  std::string_view line;
  if (!lines.next(line)) splitter_.fail("it holds no rows");
  std::vector<std::string_view> fields;
  cols_ = splitter_.split(line, 1, fields);
  headerRows_ = settings_.headerRow ? 1 : 0;
  for (size_t c = 0; c < cols_; ++c) {
    titles_.push_back(settings_.headerRow ? utf8Of(fields[c])
                                          : settings_.untitledPrefix + std::to_string(c + 1));
  }
  if (settings_.headerRow) header_ = utf8Of(line);
  textColumn_.assign(cols_, false);
  std::string first;
  bool any = true;
  if (!settings_.headerRow) {
    first.assign(line);
  } else {
    const uint64_t second = lines.nextStart();
    BlockLines next(file_, second, second + 1, buffer);
    any = next.next(line);
    if (any) first.assign(line);
  }
  planTimes(any ? &first : nullptr);
}

// The columns are checked before the test for a first record, so a wrong time column is refused
// even in a file with a header alone. Column numbers count from 0 here and from 1 in the message.
// With no rows timeCells_ stays None and the table gets no times.
void LongReader::planTimes(const std::string* firstRecord) {
  const TimeBase& base = timing_.base;
  if (base.kind != TimeKind::Column && base.kind != TimeKind::DateAndTime) return;
  auto check = [&](int col) {
    if (col < 0 || static_cast<size_t>(col) >= cols_) {
      splitter_.fail("it has no column " + std::to_string(col + 1) + " for the times (it has " +
                     std::to_string(cols_) + ")");
    }
  };
  check(base.column);
  if (base.kind == TimeKind::DateAndTime) check(base.timeColumn);
  std::vector<std::string_view> fields;
  if (!firstRecord) return;  // no rows, no times
  const size_t n = splitter_.split(*firstRecord, 1 + headerRows_, fields);
  if (n != cols_) splitter_.ragged(1 + headerRows_, n, cols_);
  // The first cell says what a time column holds, as in a text table.
  if (base.kind == TimeKind::DateAndTime) {
    timeCells_ = TimeCells::DateAndTime;
    textColumn_[static_cast<size_t>(base.column)] = true;
    textColumn_[static_cast<size_t>(base.timeColumn)] = true;
  } else if (parseNumber(trimmedBlanks(fields[static_cast<size_t>(base.column)]),
                         settings_.decimalMark)) {
    timeCells_ = TimeCells::Numbers;
  } else {
    timeCells_ = TimeCells::Dates;
    textColumn_[static_cast<size_t>(base.column)] = true;
  }
}

void LongReader::countBlocks() {
  const uint64_t text = file_.textEnd();
  // Enough blocks for the threads to share the work evenly, none so small that its
  // overhead shows, none so large that a thread's buffer weighs.
  constexpr uint64_t kLeast = uint64_t{64} << 10, kMost = uint64_t{4} << 20;
  // For 104857600 bytes and 8 threads this gives 819201, between the two limits, and then 128
  // blocks. Block bounds count from the file's first byte, a byte-order mark included.
  blockBytes_ = std::clamp<uint64_t>(text / (threads_ * 16) + 1, kLeast, kMost);
  blocks_ = static_cast<size_t>((text + blockBytes_ - 1) / blockBytes_);
  std::vector<size_t> counts(blocks_);
  std::atomic<size_t> next{0}, finished{0};
  crew(
      std::min(threads_, std::max<size_t>(blocks_, 1)),
      [&](size_t) {
        std::vector<char> buffer;
        // `next` hands out each block once, so counts[k] has one writer. Half a block is added to
        // doneBytes_ in this pass and half in parseBlocks, as the text is read twice.
        for (size_t k; !stop_ && (k = next++) < blocks_;) {
          counts[k] = recordsInBlock(file_, blockBytes_, k, buffer);
          doneBytes_ += blockBytes_ / 2;
          if (cancelled()) return;
          ++finished;
        }
      },
      [&] { return finished < blocks_; });
  firstRecord_.assign(blocks_ + 1, 0);
  // Counts of 3, 0 and 2 give 0, 3, 3, 5: block 2 holds records 3 and 4, and a block that lies
  // inside one very long line holds none.
  for (size_t k = 0; k < blocks_; ++k) firstRecord_[k + 1] = firstRecord_[k] + counts[k];
  const size_t records = firstRecord_[blocks_];
  if (records == 0) splitter_.fail("it holds no rows");
  rows_ = records - headerRows_;
}

void LongReader::allocate() {
  // Row times cost as much as one more column: 1000000 rows of 3 columns with times need 32000000
  // bytes. Text columns count too, as they are filled with NaN.
  const size_t perRow = cols_ + (timeCells_ != TimeCells::None ? 1 : 0);
  const uint64_t need = static_cast<uint64_t>(rows_) * perRow * sizeof(double);
  const uint64_t have = availableMemory();
  if (need > have) {
    splitter_.fail("its " + std::to_string(rows_) + " rows of " + std::to_string(cols_) +
                   " columns take " + std::to_string(need) + " bytes as numbers, more than the " +
                   std::to_string(have) + " bytes of memory this machine has free");
  }
  values_.resize(cols_);
  to_.resize(cols_);
  // Each column zero-filled on a thread of its own: the first touch of its pages is
  // most of what allocating it costs.
  try {
    onThreads(std::min(cols_, threads_), [&](size_t t) {
      // Thread t takes every n-th column from t on: with 10 columns and 4 threads, thread 0 fills
      // 0, 4 and 8. The outer vectors already have their size, so each slot has one writer.
      for (size_t c = t; c < cols_; c += std::min(cols_, threads_)) {
        auto v = std::make_shared<std::vector<double>>();
        v->reserve(rows_);
        // Placed between reserve and resize, as the advice has to come before the pages are first
        // written.
        adviseHugePages(v->data(), rows_ * sizeof(double));
        v->resize(rows_, textColumn_[c] ? std::numeric_limits<double>::quiet_NaN() : 0.0);
        values_[c] = std::move(v);
        to_[c] = values_[c]->data();
      }
    });
    if (timeCells_ != TimeCells::None) {
      times_ = std::make_shared<std::vector<double>>();
      times_->reserve(rows_);
      adviseHugePages(times_->data(), rows_ * sizeof(double));
    }
  } catch (const std::bad_alloc&) {
    splitter_.fail("there is not memory enough for its " + std::to_string(rows_) + " rows of " +
                   std::to_string(cols_) + " columns");
  }
  decimals_.assign(cols_, -1);
}

void LongReader::refuseCell(int col, size_t lineNo, std::string_view cell) const {
  splitter_.fail("column \"" + shownCell(titles_[static_cast<size_t>(col)]) + "\", line " +
                 std::to_string(lineNo) + ": " + notValidFloatMessage(messageQuote(cell)));
}

void LongReader::refuseRow(int col, size_t row, std::string_view cell,
                           const std::string& what) const {
  splitter_.fail("column \"" + shownCell(titles_[static_cast<size_t>(col)]) + "\", row " +
                 std::to_string(row) + " (line " + std::to_string(row + headerRows_) + "): '" +
                 messageQuote(cell) + "' " + what);
}

// Runs on a worker. It stores values only in the rows of its own block and leaves the rest in
// `out` for mergeBlock. A fault is thrown as Error and caught in parseBlocks; out.rows then tells
// how many rows came before it.
void LongReader::parseBlock(size_t k, BlockResult& out, Worker& w) {
  out.decimals.assign(cols_, -1);
  const char decSep = settings_.decimalMark;
  const TimeBase& base = timing_.base;
  const size_t dateCol = static_cast<size_t>(base.column);
  const TimeReader::Refuse refuse = [this](int col, size_t row, std::string_view cell,
                                           const std::string& what) {
    refuseRow(col, row, cell, what);
  };
  std::vector<std::string_view>& fields = w.fields;
  // Records of numbers alone are read as they are scanned; others field by field.
  const bool plain = timeCells_ == TimeCells::None || timeCells_ == TimeCells::Numbers;
  BlockLines lines(file_, k * blockBytes_, (k + 1) * blockBytes_, w.buffer);
  size_t record = firstRecord_[k];
  const size_t end = firstRecord_[k + 1];
  std::string_view line;
  while (lines.next(line)) {
    // Checked before anything is stored: a line beyond the count would write into another block's
    // rows, or past the end of the columns.
    if (record >= end) splitter_.fail("it changed while it was read");
    const size_t lineNo = record + 1;
    if (record < headerRows_) {
      ++record;
      continue;
    }
    const size_t row = record - headerRows_;
    // In the plain cases no column is text, so when plainRecord returns false the loop below sets
    // each cell of the row again or refuses it.
    if (plain &&
        plainRecord(line, settings_.delimiter, cols_, to_.data(), row, out.decimals.data())) {
      ++record;
      ++out.rows;
      if ((record & 1023) == 0 && (stop_ || cancelled())) return;
      continue;
    }
    const size_t n = w.splitter.split(line, lineNo, fields);
    if (n != cols_) w.splitter.ragged(lineNo, n, cols_);
    for (size_t c = 0; c < cols_; ++c) {
      if (textColumn_[c]) continue;
      double v;
      int d;
      if (!cellValue(fields[c], decSep, w.scratch, v, d))
        refuseCell(static_cast<int>(c), lineNo, fields[c]);
      to_[c][row] = v;
      out.decimals[c] = std::max(out.decimals[c], d);
    }
    if (timeCells_ == TimeCells::Dates) {
      const std::string_view cell = trimmedBlanks(fields[dateCol]);
      const std::optional<WrittenTime> t = parseDateTime(cell);
      if (!t) refuseRow(base.column, row + 1, cell, "is not a time");
      out.written.push_back(*t);
    } else if (timeCells_ == TimeCells::DateAndTime) {
      out.written.push_back(
          joinDateAndTime(trimmedBlanks(fields[dateCol]),
                          trimmedBlanks(fields[static_cast<size_t>(base.timeColumn)]), base.column,
                          base.timeColumn, row + 1, refuse));
    }
    ++record;
    ++out.rows;
    if ((record & 1023) == 0 && (stop_ || cancelled())) return;
  }
  // Fewer lines than counted would leave the zeros of allocate in the columns as if they had been
  // read.
  if (record != end) splitter_.fail("it changed while it was read");
}

// The fields returned are views into `buffer` and splitter_, so they must be used before either
// changes.
std::vector<std::string_view> LongReader::recordAt(size_t record, std::vector<char>& buffer) {
  // Finds the last block whose first record is not past the one sought, which passes over blocks
  // without records: with 0, 3, 3, 5 record 3 is found in block 2.
  const size_t k =
      static_cast<size_t>(std::upper_bound(firstRecord_.begin(), firstRecord_.end(), record) -
                          firstRecord_.begin()) -
      1;
  BlockLines lines(file_, k * blockBytes_, (k + 1) * blockBytes_, buffer);
  std::string_view line;
  for (size_t r = firstRecord_[k]; lines.next(line) && r < record;) ++r;
  std::vector<std::string_view> fields;
  splitter_.split(line, record + 1, fields);
  return fields;
}

// Runs after crew has joined its threads, so splitter_ is free to use here. For a date and a time
// in two columns the cell quoted is both, as mergeBlock adds them as one time.
void LongReader::refuseTime(const TimeRefusal& r) {
  std::vector<char> buffer;
  const std::vector<std::string_view> fields = recordAt(r.row - 1 + headerRows_, buffer);
  std::string cell(trimmedBlanks(fields[static_cast<size_t>(r.col)]));
  if (timeCells_ == TimeCells::DateAndTime) {
    cell =
        std::string(trimmedBlanks(fields[static_cast<size_t>(timing_.base.column)])) + " " + cell;
  }
  splitter_.fail("column \"" + shownCell(titles_[static_cast<size_t>(r.col)]) + "\", row " +
                 std::to_string(r.row) + " (line " + std::to_string(r.row + headerRows_) + "): '" +
                 messageQuote(cell) + "' " + r.what);
}

// A block's rows joined to those above it: its times read after theirs, its fault
// thrown (every block above it had none).
void LongReader::mergeBlock(size_t k, BlockResult& b, TimeReader& reader) {
  const TimeBase& base = timing_.base;
  const int timeCol = timeCells_ == TimeCells::DateAndTime ? base.timeColumn : base.column;
  // Block 0 starts at row 0, as its header line is not among b.rows. A later block has the header
  // above it: if block 0 holds 100 records with the titles, block 1 starts at row 99.
  const size_t firstRow = firstRecord_[k] - (k == 0 ? 0 : headerRows_);
  for (size_t i = 0; i < b.rows && timeCells_ != TimeCells::None; ++i) {
    const size_t row = firstRow + i;
    if (timeCells_ == TimeCells::Numbers) {
      const double v = to_[static_cast<size_t>(base.column)][row];
      // A missing cell was stored as NaN, which a value column may hold but a row time may not.
      if (std::isnan(v)) throw TimeRefusal{base.column, row + 1, "is not a time"};
      reader.addSeconds(v, base.column, row + 1, {});
    } else {
      reader.addWritten(b.written[i], timeCol, row + 1, {});
    }
  }
  // Gives the memory back at once; clear() would keep it until the results are destroyed.
  std::vector<WrittenTime>().swap(b.written);
  // Comes after the times, so that a refused time in the rows above the fault is reported first.
  if (!b.error.empty()) throw Error(b.error);
  for (size_t c = 0; c < cols_; ++c) decimals_[c] = std::max(decimals_[c], b.decimals[c]);
}

void LongReader::parseBlocks() {
  std::vector<BlockResult> results(blocks_);
  std::atomic<size_t> next{0};
  const TimeReader::Refuse refuse = [](int col, size_t row, std::string_view,
                                       const std::string& what) {
    throw TimeRefusal{col, row, what};
  };
  std::vector<double> none;
  // One reader serves the whole file, so that each block's times follow those above it. Without
  // row times it gets an empty vector, and mergeBlock adds nothing.
  TimeReader reader(times_ ? *times_ : none, clock_, refuse);
  if (timeCells_ == TimeCells::Dates || timeCells_ == TimeCells::DateAndTime)
    reader.useZone(timing_.base.zone);
  size_t merged = 0;  // the blocks joined to those above them
  try {
    crew(
        std::min(threads_, blocks_),
        [&](size_t) {
          Worker w{splitter_, {}, {}, {}};
          for (size_t k; !stop_ && (k = next++) < blocks_;) {
            // Blocks below the failed one are still parsed, since a fault there would come first
            // in the file.
            if (k > failedBlock_) break;
            BlockResult& out = results[k];
            try {
              parseBlock(k, out, w);
            } catch (const Error& e) {
              out.error = e.what();
              size_t was = failedBlock_;
              // Keeps the lowest number: a failed exchange loads the current value into `was`, and
              // the test is made again. If blocks 9 and 5 fail, 5 stays, whichever comes first.
              while (k < was && !failedBlock_.compare_exchange_weak(was, k)) {
              }
            }
            doneBytes_ += blockBytes_ / 2;
            out.done = true;
          }
        },
        [&] {
          for (; merged < blocks_ && results[merged].done; ++merged)
            mergeBlock(merged, results[merged], reader);
          return merged < blocks_;
        });
  } catch (const TimeRefusal& r) {
    refuseTime(r);
  }
}

}  // namespace

bool csvIsLong(const std::string& path) {
  try {
    const CsvSettings s = detectLongCsvSettings(path);
    const LongCsvFile file(path);
    // Without a header row the table's titles take a row of their own.
    const size_t most = s.headerRow ? kShortRows : kShortRows - 1;
    return countRecords(file, most) > most;
  } catch (const Error&) {
    // The short reader says what is wrong with it.
    return false;
  }
}

CsvSettings detectLongCsvSettings(const std::string& path, const CsvChoice& chosen) {
  const LongCsvFile file(path);
  return detectCsvSettings(utf8Of(firstLines(file, kDetectBytes)), chosen);
}

LongTable readLongCsv(const std::string& path, const CsvSettings& settings,
                      const TableTiming& timing, const LongReadControl& control) {
  LongReader reader(path, settings, timing, control);
  return reader.read();
}

}  // namespace kaldren
