#pragma once
// A delimited text file read in pieces at given offsets (pread: never whole, never
// mapped), as the long reader reads it: where its text starts (past a UTF-8 byte-order
// mark) and ends (before the line ends it closes with), the byte its lines end at.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kaldren {

class LongCsvFile {
 public:
  // Opens the file as the whole-file reads do (same checks and messages). Throws Error
  // for a UTF-16 text and for a text holding NUL characters.
  explicit LongCsvFile(const std::string& path);
  ~LongCsvFile();
  LongCsvFile(const LongCsvFile&) = delete;
  LongCsvFile& operator=(const LongCsvFile&) = delete;

  const std::string& path() const { return path_; }
  const struct stat& state() const { return st_; }
  uint64_t size() const { return size_; }
  uint64_t textBegin() const { return begin_; }  // past a byte-order mark
  uint64_t textEnd() const { return end_; }      // past the last byte that is no line end
  char lineEnd() const { return lineEnd_; }      // '\n', or '\r' in a file of CRs alone

  // Bytes [from, to) of the file appended to `out`; throws Error when they cannot be read.
  void appendRange(uint64_t from, uint64_t to, std::vector<char>& out) const;
  // Throws Error when the file has changed since it was opened.
  void checkUnchanged() const;

 private:
  void probe();

  std::string path_;
  int fd_ = -1;
  struct stat st_ {};
  uint64_t size_ = 0, begin_ = 0, end_ = 0;
  char lineEnd_ = '\n';
};

// The first lines of the file, up to about `bytes` of them cut after a line end (the
// whole file when shorter), from its text's start.
std::string firstLines(const LongCsvFile& file, size_t bytes);

}  // namespace kaldren
