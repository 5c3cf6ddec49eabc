#pragma once
// Text files are read whole and decoded to UTF-8 once; lines are views into that one
// buffer, found on demand, so a large file costs its bytes and no per-line storage.
//
// Decoding: a byte-order mark selects UTF-8, UTF-16 LE or UTF-16 BE; without one, text
// that is valid UTF-8 is taken as it is and anything else as Windows-1251, the code
// page our users' files were written in.
//
// NUL bytes are kept as ordinary characters: lines carry their length, so a NUL
// truncates nothing, and a line holding one is simply not a number.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kaldren {

// The bytes of the file at `path`. Throws Error naming the file and the system's
// reason when it cannot be opened or read, e.g.
// "Cannot open file \"/x/y.ksdb\". No such file or directory".
std::string readFileBytes(const std::string& path);

// `bytes` decoded as described above, in UTF-8. Valid UTF-8 without a mark is returned
// without a copy. Unpaired UTF-16 surrogates and a dangling odd byte become U+FFFD.
std::string decodeText(std::string bytes);

// True when `bytes` is well-formed UTF-8 (no overlong forms, surrogates or code points
// above U+10FFFF).
bool isValidUtf8(std::string_view bytes);

// Windows-1251 bytes in UTF-8 (its one unassigned byte, 0x98, becomes U+FFFD).
std::string cp1251ToUtf8(std::string_view bytes);

// Walks the lines of a text: a line ends at CR LF, LF or CR, and a line end at the very
// end of the text adds no empty line. An empty text has no lines.
class LineSplitter {
 public:
  explicit LineSplitter(std::string_view text);

  // The next line into `line`; false when there is none left.
  bool next(std::string_view& line);
  // Offset in the text where the next line starts.
  size_t position() const { return pos_; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  // The next CR and LF at or after pos_, kept between calls so that a file of one line
  // ending kind is still scanned once, not once per line.
  size_t nextCr_ = 0;
  size_t nextLf_ = 0;
};

// All lines of `text` as views into it; meant for small texts.
std::vector<std::string_view> splitLines(std::string_view text);
size_t countLines(std::string_view text);

}  // namespace kaldren
