/*
 * Splits a long text into byte blocks, giving each line to the block where it starts, so that
 * neighbouring blocks neither repeat nor lose one. BlockLines loads its range into the caller's
 * buffer and reads on past the block's end to finish the last line. The counting functions apply
 * the same rule without building lines.
 */
#include "data/long_csv_blocks.h"

#include <algorithm>
#include <cstring>

namespace kaldren {

namespace {

constexpr uint64_t kSlack = uint64_t{64} << 10;

}  // namespace

BlockLines::BlockLines(const LongCsvFile& file, uint64_t from, uint64_t to,
                       std::vector<char>& buffer)
    : file_(file), to_(std::min(to, file.textEnd())), buf_(buffer) {
  buf_.clear();
  const bool atStart = from <= file.textBegin();
  // One byte early, to see whether a line starts exactly at `from`: for 100, a line end at 99
  // gives end 0 and pos_ 1, offset 100.
  base_ = atStart ? file.textBegin() : from - 1;
  if (base_ >= to_) {
    pos_ = 0;
    to_ = base_;
    return;
  }
  extend(to_ + kSlack);
  if (!atStart) {
    const size_t end = findEnd(0);
    pos_ = end + 1;
  }
}

bool BlockLines::extend(uint64_t until) {
  const uint64_t have = base_ + buf_.size();
  const uint64_t stop = std::min(until, file_.textEnd());
  if (stop <= have) return false;
  file_.appendRange(have, stop, buf_);
  return true;
}

size_t BlockLines::findEnd(size_t from) {
  const char le = file_.lineEnd();
  for (;;) {
    if (from < buf_.size()) {
      const void* hit = std::memchr(buf_.data() + from, le, buf_.size() - from);
      if (hit) return static_cast<size_t>(static_cast<const char*>(hit) - buf_.data());
    }
    const size_t searched = buf_.size();
    // Asking for at least the buffer's size again keeps a very long line from costing many small
    // reads. The buffer may move here, so an earlier line's view does not outlive the next call.
    if (!extend(base_ + buf_.size() + std::max<uint64_t>(kSlack, buf_.size()))) return buf_.size();
    from = std::max(from, searched);
  }
}

bool BlockLines::next(std::string_view& line) {
  if (base_ + pos_ >= to_) return false;
  const size_t end = findEnd(pos_);
  size_t stop = end;
  if (file_.lineEnd() == '\n' && stop > pos_ && buf_[stop - 1] == '\r') --stop;
  line = std::string_view(buf_.data() + pos_, stop - pos_);
  pos_ = end + 1;
  return true;
}

size_t recordsInBlock(const LongCsvFile& file, uint64_t blockBytes, size_t k,
                      std::vector<char>& buffer) {
  // A line starts at the text's first byte and after each line end that is not the
  // text's last byte.
  const uint64_t begin = file.textBegin(), end = file.textEnd();
  const uint64_t blockFrom = k * blockBytes;
  const uint64_t from = std::max(blockFrom == 0 ? 0 : blockFrom - 1, begin);
  // With blocks of 100, k = 1 counts line ends at 99 to 198; one at 199 starts a line of block 2.
  const uint64_t to = std::min((k + 1) * blockBytes - 1, end == 0 ? 0 : end - 1);
  size_t n = blockFrom <= begin && begin < end && begin < (k + 1) * blockBytes ? 1 : 0;
  if (from >= to) return n;
  buffer.clear();
  file.appendRange(from, to, buffer);
  n += static_cast<size_t>(std::count(buffer.begin(), buffer.end(), file.lineEnd()));
  return n;
}

size_t countRecords(const LongCsvFile& file, size_t most) {
  const uint64_t begin = file.textBegin(), end = file.textEnd();
  if (begin >= end) return 0;
  constexpr uint64_t kPiece = uint64_t{1} << 20;
  std::vector<char> piece;
  size_t n = 1;
  // Past `most` the count stops early, so it then only tells that there are more.
  for (uint64_t at = begin; at < end - 1 && n <= most; at += kPiece) {
    piece.clear();
    file.appendRange(at, std::min(at + kPiece, end - 1), piece);
    n += static_cast<size_t>(std::count(piece.begin(), piece.end(), file.lineEnd()));
  }
  return n;
}

}  // namespace kaldren
