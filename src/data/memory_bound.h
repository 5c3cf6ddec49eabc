#pragma once
// What reading a table file may cost in memory: at most 3.5 times the file's size, and
// a fixed allowance for the bookkeeping of a small file's many columns. The readers
// check it before they allocate, so that no file makes the program run out of memory
// part way: a file that would need more is refused with the bound in its message.
#include <cstddef>
#include <string_view>

namespace kaldren {

struct MemoryBound {
  // Memory per byte of the file, in tenths (3.5).
  static constexpr size_t kTenthsPerByte = 35;
  // For the columns of a small file: every column has a fixed cost, whatever its text.
  static constexpr size_t kAllowance = size_t{32} << 20;

  // The most memory that reading a file of `fileBytes` may take.
  static size_t forFile(size_t fileBytes) {
    return fileBytes / 10 * kTenthsPerByte + fileBytes % 10 * kTenthsPerByte / 10 + kAllowance;
  }
};

// Throws Error "Cannot load <source>: reading it would take <need> bytes of memory,
// more than the <bound> bytes (3.5 times its size of <fileBytes> bytes, and 32 MiB)
// a file may take" when `need` exceeds the bound.
void checkMemoryBound(std::string_view source, size_t fileBytes, size_t need);

}  // namespace kaldren
