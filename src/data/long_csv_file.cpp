/*
 * Opens a delimited text once, works out from its first and last bytes where its records lie, and
 * then serves byte ranges of it. The constructor takes the descriptor and calls probe, which
 * refuses UTF-16 and NUL text and sets the text's start, end and line-end byte; these stay fixed
 * afterwards. Each read gives its own offset to pread, so threads can share one object without
 * sharing a file position.
 */
#include "data/long_csv_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/error.h"
#include "data/ksdb_reader.h"
#include "data/text_lines.h"

namespace kaldren {

namespace {

constexpr size_t kProbeBytes = size_t{64} << 10;

bool isUtf16(const std::vector<char>& head) {
  if (head.size() >= 2) {
    const auto b0 = static_cast<unsigned char>(head[0]), b1 = static_cast<unsigned char>(head[1]);
    if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF)) return true;
  }
  // Text whose every second byte is NUL.
  size_t evenNul = 0, oddNul = 0;
  for (size_t i = 0; i < head.size(); ++i) (i % 2 ? oddNul : evenNul) += head[i] == '\0';
  const size_t half = head.size() / 2;
  // For a head of 100 bytes half is 50, so 45 NULs at even or at odd places are enough; a head of
  // one byte or none is not UTF-16.
  return half > 0 && (evenNul * 10 >= half * 9 || oddNul * 10 >= half * 9);
}

}  // namespace

LongCsvFile::LongCsvFile(const std::string& path) : path_(path) {
  fd_ = openFileForReading(path, st_, systemFileReadOps(), true);
  // The destructor does not run for an object whose constructor threw, so the descriptor is closed
  // here.
  try {
    probe();
  } catch (...) {
    ::close(fd_);
    throw;
  }
}

void LongCsvFile::probe() {
  size_ = static_cast<uint64_t>(st_.st_size);
  std::vector<char> head;
  appendRange(0, std::min<uint64_t>(size_, kProbeBytes), head);
  if (isUtf16(head)) {
    throw Error("Cannot load " + sourceForMessage(path_) +
                ": it is UTF-16 text, and a table this long is read from UTF-8 text only "
                "(save the file as UTF-8)");
  }
  if (std::find(head.begin(), head.end(), '\0') != head.end()) {
    throw Error("Cannot load " + sourceForMessage(path_) +
                ": it holds NUL characters, so it is no delimited text");
  }
  if (head.size() >= 3 && std::memcmp(head.data(), "\xEF\xBB\xBF", 3) == 0) begin_ = 3;
  const bool lf = std::find(head.begin(), head.end(), '\n') != head.end();
  const bool cr = std::find(head.begin(), head.end(), '\r') != head.end();
  lineEnd_ = !lf && cr ? '\r' : '\n';
  // The text ends before the line ends it closes with: they hold no record.
  end_ = size_;
  std::vector<char> tail;
  // Steps back a window at a time, as the closing line ends may fill more than one. A text of line
  // ends alone leaves end_ equal to begin_.
  while (end_ > begin_) {
    const uint64_t from = end_ > begin_ + kProbeBytes ? end_ - kProbeBytes : begin_;
    tail.clear();
    appendRange(from, end_, tail);
    size_t n = tail.size();
    while (n > 0 && (tail[n - 1] == '\n' || tail[n - 1] == '\r')) --n;
    end_ = from + n;
    if (n > 0) break;
  }
}

LongCsvFile::~LongCsvFile() {
  if (fd_ >= 0) ::close(fd_);
}

// The caller keeps from <= to, as the difference is unsigned. A read may return fewer bytes than
// asked, so the loop goes on from there; zero bytes mean the file now ends before `to`.
void LongCsvFile::appendRange(uint64_t from, uint64_t to, std::vector<char>& out) const {
  size_t at = out.size();
  out.resize(at + static_cast<size_t>(to - from));
  while (from < to) {
    const ssize_t got =
        ::pread(fd_, out.data() + at, static_cast<size_t>(to - from), static_cast<off_t>(from));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      const std::string why = got < 0 ? std::strerror(errno) : "it changed while it was read";
      throw Error("Cannot read file \"" + path_ + "\": " + why);
    }
    from += static_cast<uint64_t>(got);
    at += static_cast<size_t>(got);
  }
}

void LongCsvFile::checkUnchanged() const { checkFileUnchanged(fd_, st_, path_); }

std::string firstLines(const LongCsvFile& file, size_t bytes) {
  std::vector<char> head;
  const uint64_t to = std::min<uint64_t>(file.textEnd(), file.textBegin() + bytes);
  file.appendRange(file.textBegin(), to, head);
  size_t n = head.size();
  // The window may end inside a line, so what follows its last line end is dropped.
  if (to < file.textEnd()) {
    while (n > 0 && head[n - 1] != file.lineEnd()) --n;
    if (n == 0) n = head.size();  // one line longer than that: its start
  }
  return std::string(head.data(), n);
}

}  // namespace kaldren
