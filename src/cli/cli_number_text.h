#pragma once
// The numbers a kaldren-cli command prints, each as the shortest text with '.' that reads
// back to it.
#include <cstddef>
#include <ostream>
#include <vector>

#include "numeric/number_format.h"

namespace kaldren::cli {

// The numbers of a result, written straight into one buffer and sent out whenever it
// fills: a slice that stays in the cache and needs no fresh pages, however long the
// result.
class NumberText {
 public:
  explicit NumberText(std::ostream& out) : out_(out), end_(buf_) {}
  void number(double v, char after) {
    if (end_ > buf_ + sizeof buf_ - kRoundTripMaxChars - 1) send();
    end_ = writeRoundTrip(end_, v);
    *end_++ = after;
  }
  bool finish() {
    send();
    out_.flush();
    return static_cast<bool>(out_);
  }

 private:
  void send() {
    out_.write(buf_, end_ - buf_);
    end_ = buf_;
  }

  std::ostream& out_;
  char buf_[64 * 1024];
  char* end_;
};

// Lines of the numbers of `columns` at each k < count, joined by tabs; a long result
// written on a few threads in rounds, the text never held whole. Returns the status.
int writeLines(const std::vector<const double*>& columns, size_t count, std::ostream& out);

}  // namespace kaldren::cli
