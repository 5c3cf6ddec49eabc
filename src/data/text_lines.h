#pragma once
// Text files are read whole and decoded to UTF-8 once; lines are views into that one
// buffer, found on demand, so a large file costs its bytes and no per-line storage.
//
// Decoding: a byte-order mark selects UTF-8, UTF-16 LE or UTF-16 BE; without one, text
// whose every second byte is NUL is UTF-16 (LE when the NULs stand second, BE when
// first), text that is valid UTF-8 is taken as it is and anything else as
// Windows-1251, the code page our users' files were written in.
//
// NUL bytes are kept as ordinary characters: lines carry their length, so a NUL
// truncates nothing, and a line holding one is simply not a number.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/text_buffer.h"

namespace kaldren {

// The calls a whole-file read makes on the open file, so that a test can change the
// file between them as another program would. The default ones are the system's own.
class FileReadOps {
 public:
  virtual ~FileReadOps() = default;
  // fstat: 0, or -1 with errno set.
  virtual int stat(int fd, struct stat& st);
  // Up to `size` bytes; the count read, 0 at the end or -1 with errno set.
  virtual ssize_t read(int fd, char* to, size_t size);
};

// The system's calls.
FileReadOps& systemFileReadOps();

// The bytes of the file at `path`. Throws Error naming the file and the system's
// reason when it cannot be opened or read, e.g.
// "Cannot open file \"/x/y.ksdb\". No such file or directory", and for anything but
// a regular file: a folder, a named pipe (never waited on), a device or a socket.
// A file that is cut, grows or is written to between the size check and the end of
// the read is refused ("Cannot read file \"<path>\": it changed while it was read"):
// what was read is no one state of it.
std::string readFileBytes(const std::string& path, FileReadOps& ops = systemFileReadOps());
// The same into a buffer that is not zero-filled first, for the readers.
TextBuffer readFileText(const std::string& path, FileReadOps& ops = systemFileReadOps());
// The file opened as readFileBytes opens it, with its checks and messages, for a
// reader that reads it as it goes: the descriptor, which the caller closes, and the
// file's state then in `st`. `anySize`: a file of any size (read in pieces, never whole).
int openFileForReading(const std::string& path, struct stat& st,
                       FileReadOps& ops = systemFileReadOps(), bool anySize = false);
// Throws readFileBytes' "it changed while it was read" when the file open on `fd` no
// longer has the state `before`.
void checkFileUnchanged(int fd, const struct stat& before, const std::string& path,
                        FileReadOps& ops = systemFileReadOps());

// `bytes` decoded as described above, in UTF-8. Valid UTF-8 without a mark is returned
// without a copy. Unpaired UTF-16 surrogates and a dangling odd byte become U+FFFD.
// A decoded text that would take the bytes and itself past the memory bound of a file
// of that size (memory_bound.h) is refused before it is allocated; `source` names the
// file in that message.
std::string decodeText(std::string bytes, std::string_view source = {});
// The same on a buffer: valid UTF-8 keeps its block (a mark is dropped in place).
TextBuffer decodeText(TextBuffer bytes, std::string_view source = {});

// True when `bytes` is well-formed UTF-8 (no overlong forms, surrogates or code points
// above U+10FFFF).
bool isValidUtf8(std::string_view bytes);

// Windows-1251 bytes in UTF-8 (its one unassigned byte, 0x98, becomes U+FFFD).
std::string cp1251ToUtf8(std::string_view bytes);

// Appends the UTF-8 form of a code point (a lone surrogate, or a value past U+10FFFF,
// becomes U+FFFD).
void appendUtf8(std::string& out, uint32_t cp);

// Walks the lines of a text: a line ends at CR LF, LF or CR, and a line end at the very
// end of the text adds no empty line. An empty text has no lines.
class LineSplitter {
 public:
  explicit LineSplitter(std::string_view text) : text_(text) {}

  // The next line into `line`; false when there is none left. Inline: the readers
  // call it once per cell.
  bool next(std::string_view& line) {
    const size_t n = text_.size();
    if (pos_ >= n) return false;
    const size_t e = findLineEnd(pos_);
    line = text_.substr(pos_, e - pos_);
    if (e == n)
      pos_ = n;
    else if (text_[e] == '\r' && e + 1 < n && text_[e + 1] == '\n')
      pos_ = e + 2;
    else
      pos_ = e + 1;
    return true;
  }
  // Offset in the text where the next line starts.
  size_t position() const { return pos_; }

 private:
  size_t findLineEnd(size_t from) {
    // Most lines end in the block already scanned.
    const size_t base = from & ~size_t{63};
    if (base == blockBase_) {
      const unsigned long long m = blockMask_ & (~0ULL << (from - base));
      if (m != 0) return base + static_cast<size_t>(__builtin_ctzll(m));
    }
    return findLineEndSlow(from);
  }
  size_t findLineEndSlow(size_t from);

  std::string_view text_;
  size_t pos_ = 0;
  // Line ends are found 64 bytes at a time: one bit per CR or LF of the block at
  // blockBase_, so the short lines of a measurement file cost a bit scan each.
  size_t blockBase_ = static_cast<size_t>(-1);
  unsigned long long blockMask_ = 0;
};

// All lines of `text` as views into it; meant for small texts.
std::vector<std::string_view> splitLines(std::string_view text);
size_t countLines(std::string_view text);

}  // namespace kaldren
