#pragma once
// A long delimited text cut into blocks of bytes for its reading threads: the lines a
// block holds are those that start in it, so each line is read by one thread, and a
// count of line ends tells how many records each block holds before any is parsed.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "data/long_csv_file.h"

namespace kaldren {

// The lines that start in [from, to) of the file, each without its line end, read
// through `buffer` (kept by the caller, so a thread reuses one). `from` need not be at a
// line's start: the first line is the one after the first line end at or past
// from - 1 (the text's first byte is one).
class BlockLines {
 public:
  BlockLines(const LongCsvFile& file, uint64_t from, uint64_t to, std::vector<char>& buffer);
  bool next(std::string_view& line);
  // Where the next line starts in the file.
  uint64_t nextStart() const { return base_ + pos_; }

 private:
  // Reads up to `until` more of the file; false at the text's end.
  bool extend(uint64_t until);
  size_t findEnd(size_t from);

  const LongCsvFile& file_;
  uint64_t to_;
  std::vector<char>& buf_;
  uint64_t base_ = 0;  // the file offset of buf_[0]
  size_t pos_ = 0;
};

// The records (lines) starting in block k, [k * blockBytes, (k + 1) * blockBytes) of
// the text; `buffer` as above.
size_t recordsInBlock(const LongCsvFile& file, uint64_t blockBytes, size_t k,
                      std::vector<char>& buffer);

// The records of the file, counted no further than `most` (then more than that).
size_t countRecords(const LongCsvFile& file, size_t most);

}  // namespace kaldren
