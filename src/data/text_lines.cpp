#include "data/text_lines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "base/error.h"
#include "data/memory_bound.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kaldren {

namespace {

// Larger files are refused before allocating: no table we can show comes near it,
// and an allocation failure would only say "std::bad_alloc".
constexpr uint64_t kMaxFileBytes = uint64_t{1} << 30;

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

[[noreturn]] void fileError(const char* what, const std::string& path, int err) {
  throw Error(std::string(what) + " file \"" + path + "\". " + std::strerror(err));
}

char* putUtf8(char* o, uint32_t cp) {
  if (cp < 0x80) {
    *o++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *o++ = static_cast<char>(0xC0 | (cp >> 6));
    *o++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *o++ = static_cast<char>(0xE0 | (cp >> 12));
    *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *o++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *o++ = static_cast<char>(0xF0 | (cp >> 18));
    *o++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *o++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return o;
}

size_t utf8Length(uint32_t cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; }

// Walks the UTF-16 units of `bytes`: each code point to `put` (unpaired surrogates and
// a dangling odd byte as U+FFFD).
template <class Put>
void forEachUtf16(std::string_view bytes, bool bigEndian, Put put) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t units = bytes.size() / 2;
  auto unit = [&](size_t i) -> uint32_t {
    return bigEndian ? (p[2 * i] << 8) | p[2 * i + 1] : p[2 * i] | (p[2 * i + 1] << 8);
  };
  for (size_t i = 0; i < units; ++i) {
    uint32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 &&
        unit(i + 1) <= 0xDFFF) {
      u = 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      u = 0xFFFD;
    }
    put(u);
  }
  if (bytes.size() % 2 != 0) put(0xFFFD);
}

size_t utf16Utf8Size(std::string_view bytes, bool bigEndian) {
  size_t size = 0;
  forEachUtf16(bytes, bigEndian, [&](uint32_t cp) { size += utf8Length(cp); });
  return size;
}

// Sized exactly, by a first walk that allocates nothing.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian, size_t size) {
  std::string out(size, '\0');
  char* o = out.data();
  forEachUtf16(bytes, bigEndian, [&](uint32_t cp) { o = putUtf8(o, cp); });
  return out;
}

// Code points of the bytes 0x80 to 0xFF.
// clang-format off
constexpr uint16_t kCp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};
// clang-format on

}  // namespace

void appendUtf8(std::string& out, uint32_t cp) {
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
  char bytes[4];
  out.append(bytes, putUtf8(bytes, cp));
}

namespace {

// Where a read goes: a std::string for callers that want one, or a TextBuffer that is
// not zero-filled before the read.
struct StringSink {
  std::string& bytes;
  char* room(size_t n) {
    bytes.resize(n);
    return bytes.data();
  }
  void setSize(size_t n) { bytes.resize(n); }
};

struct BufferSink {
  TextBuffer& text;
  char* room(size_t n) { return text.room(n); }
  void setSize(size_t n) { text.grow(n); }
};

// The size and the time of the last write: when either differs after the read, the file
// was written to meanwhile.
bool sameState(const struct stat& a, const struct stat& b) {
  return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
         a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

[[noreturn]] void changedError(const std::string& path) {
  throw Error("Cannot read file \"" + path + "\": it changed while it was read");
}

}  // namespace

int openFileForReading(const std::string& path, struct stat& st, FileReadOps& ops, bool anySize) {
  // O_NONBLOCK: opening a named pipe would otherwise wait for a writer, forever. The
  // check after the open sees what was opened, even if the name was swapped in between.
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) fileError("Cannot open", path, errno);
  if (ops.stat(fd.get(), st) != 0) fileError("Cannot read", path, errno);
  if (S_ISDIR(st.st_mode)) fileError("Cannot open", path, EISDIR);
  // A device such as /dev/zero never ends, and a pipe or socket may never end or never
  // start: only regular files are tables.
  if (!S_ISREG(st.st_mode)) {
    const char* what = S_ISFIFO(st.st_mode)   ? "a named pipe"
                       : S_ISSOCK(st.st_mode) ? "a socket"
                                              : "a device";
    throw Error("Cannot read file \"" + path + "\": it is " + what + ", not a file");
  }
  // Reads of a regular file do not block; the flag only mattered for the open.
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  if (!anySize && static_cast<uint64_t>(st.st_size) > kMaxFileBytes) {
    throw Error("Cannot read file \"" + path + "\": it has " + std::to_string(st.st_size) +
                " bytes, more than the " + std::to_string(kMaxFileBytes) +
                " a table file may have");
  }
  return fd.release();
}

void checkFileUnchanged(int fd, const struct stat& before, const std::string& path,
                        FileReadOps& ops) {
  struct stat after {};
  if (ops.stat(fd, after) != 0) fileError("Cannot read", path, errno);
  if (!sameState(before, after)) changedError(path);
}

namespace {

template <class Sink>
void readWholeFile(const std::string& path, FileReadOps& ops, Sink sink) {
  struct stat st {};
  Fd fd(openFileForReading(path, st, ops));
  // The stated size is read in one go, and then must be the end: a file cut meanwhile
  // ends early, one that grew goes on, and one written over in place shows it in its
  // size or its time of writing afterwards.
  const auto stated = static_cast<size_t>(st.st_size);
  char* to = sink.room(stated);
  size_t got = 0;
  auto readSome = [&](char* into, size_t n) {
    for (;;) {
      const ssize_t r = ops.read(fd.get(), into, n);
      if (r >= 0) return static_cast<size_t>(r);
      if (errno != EINTR) fileError("Cannot read", path, errno);
    }
  };
  while (got < stated) {
    const size_t n = readSome(to + got, stated - got);
    if (n == 0) changedError(path);
    got += n;
  }
  char past;
  if (readSome(&past, 1) != 0) changedError(path);
  checkFileUnchanged(fd.get(), st, path, ops);
  sink.setSize(got);
}

}  // namespace

int FileReadOps::stat(int fd, struct stat& st) { return ::fstat(fd, &st); }
ssize_t FileReadOps::read(int fd, char* to, size_t size) { return ::read(fd, to, size); }

FileReadOps& systemFileReadOps() {
  static FileReadOps ops;
  return ops;
}

std::string readFileBytes(const std::string& path, FileReadOps& ops) {
  std::string bytes;
  readWholeFile(path, ops, StringSink{bytes});
  return bytes;
}

TextBuffer readFileText(const std::string& path, FileReadOps& ops) {
  TextBuffer text;
  readWholeFile(path, ops, BufferSink{text});
  return text;
}

bool isValidUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  while (p < end) {
    // Most of a measurement file is ASCII: take it 32 bytes at a time, then eight.
    while (end - p >= 32) {
      uint64_t w[4];
      std::memcpy(w, p, 32);
      if ((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ULL) break;
      p += 32;
    }
    while (end - p >= 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      if (w & 0x8080808080808080ULL) break;
      p += 8;
    }
    if (p == end) break;
    const unsigned c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    ptrdiff_t len;
    uint32_t cp;
    uint32_t min;
    if ((c & 0xE0) == 0xC0) {
      len = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4, cp = c & 0x07, min = 0x10000;
    } else {
      return false;
    }
    if (end - p < len) return false;
    for (ptrdiff_t k = 1; k < len; ++k) {
      if ((p[k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[k] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    p += len;
  }
  return true;
}

namespace {

size_t cp1251Utf8Size(std::string_view bytes) {
  size_t size = 0;
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    size += c < 0x80 ? 1 : utf8Length(kCp1251High[c - 0x80]);
  }
  return size;
}

std::string cp1251ToUtf8(std::string_view bytes, size_t size) {
  std::string out(size, '\0');
  char* o = out.data();
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80)
      *o++ = ch;
    else
      o = putUtf8(o, kCp1251High[c - 0x80]);
  }
  return out;
}

}  // namespace

std::string cp1251ToUtf8(std::string_view bytes) {
  return cp1251ToUtf8(bytes, cp1251Utf8Size(bytes));
}

namespace {

// Text without a mark whose every second byte is NUL is UTF-16 of Latin characters:
// little-endian when the NULs stand second, big-endian when first. It comes in whole
// units, and the other half must hold something, so a file of NULs stays what it is.
enum class NulPattern { None, Utf16Le, Utf16Be };

NulPattern nulPattern(std::string_view bytes) {
  if (bytes.size() < 2 || bytes.size() % 2 != 0) return NulPattern::None;
  // Most texts are told at their first two bytes.
  const bool bigEndian = bytes[0] == '\0';
  if (bigEndian == (bytes[1] == '\0')) return NulPattern::None;
  const size_t nul = bigEndian ? 0 : 1;
  for (size_t i = nul; i < bytes.size(); i += 2)
    if (bytes[i] != '\0') return NulPattern::None;
  return bigEndian ? NulPattern::Utf16Be : NulPattern::Utf16Le;
}

}  // namespace

TextBuffer decodeText(TextBuffer bytes, std::string_view source) {
  const auto byteAt = [&](size_t i) { return static_cast<unsigned char>(bytes.data()[i]); };
  // The decoded text is made beside the bytes: both together must stay within the
  // bound, which is checked before the decoded text is allocated.
  const auto utf16 = [&](size_t from, bool bigEndian) {
    const std::string_view units = bytes.view().substr(from);
    const size_t size = utf16Utf8Size(units, bigEndian);
    checkMemoryBound(source, bytes.size(), bytes.size() + size);
    return TextBuffer(utf16ToUtf8(units, bigEndian, size));
  };
  if (bytes.size() >= 3 && byteAt(0) == 0xEF && byteAt(1) == 0xBB && byteAt(2) == 0xBF) {
    bytes.dropFront(3);
    return bytes;
  }
  if (bytes.size() >= 2 && byteAt(0) == 0xFF && byteAt(1) == 0xFE) return utf16(2, false);
  if (bytes.size() >= 2 && byteAt(0) == 0xFE && byteAt(1) == 0xFF) return utf16(2, true);
  switch (nulPattern(bytes.view())) {
    case NulPattern::Utf16Le:
      return utf16(0, false);
    case NulPattern::Utf16Be:
      return utf16(0, true);
    case NulPattern::None:
      break;
  }
  if (isValidUtf8(bytes.view())) return bytes;
  const size_t size = cp1251Utf8Size(bytes.view());
  checkMemoryBound(source, bytes.size(), bytes.size() + size);
  return TextBuffer(cp1251ToUtf8(bytes.view(), size));
}

std::string decodeText(std::string bytes, std::string_view source) {
  return decodeText(TextBuffer(std::move(bytes)), source).toString();
}

namespace {

// Bit k set when byte k of the 64 at `p` is CR or LF; `count` bytes are valid.
uint64_t lineEndMask(const char* p, size_t count) {
  uint64_t mask = 0;
#if defined(__SSE2__)
  if (count == 64) {
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (int k = 0; k < 4; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
      const __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr));
      mask |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hit))) << (16 * k);
    }
    return mask;
  }
#endif
  for (size_t k = 0; k < count; ++k) {
    if (p[k] == '\n' || p[k] == '\r') mask |= uint64_t{1} << k;
  }
  return mask;
}

}  // namespace

size_t LineSplitter::findLineEndSlow(size_t from) {
  const size_t n = text_.size();
  size_t base = from & ~size_t{63};
  if (base != blockBase_) {
    blockBase_ = base;
    blockMask_ = lineEndMask(text_.data() + base, std::min<size_t>(64, n - base));
  }
  uint64_t m = blockMask_ & (~uint64_t{0} << (from - base));
  while (m == 0) {
    base += 64;
    if (base >= n) return n;
    blockBase_ = base;
    blockMask_ = lineEndMask(text_.data() + base, std::min<size_t>(64, n - base));
    m = blockMask_;
  }
  return base + static_cast<size_t>(__builtin_ctzll(m));
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  LineSplitter split(text);
  std::string_view line;
  while (split.next(line)) lines.push_back(line);
  return lines;
}

size_t countLines(std::string_view text) {
  size_t n = 0;
  LineSplitter split(text);
  std::string_view line;
  while (split.next(line)) ++n;
  return n;
}

}  // namespace kaldren
