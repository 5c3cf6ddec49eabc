#pragma once
// The long delimited-text load against a floor: a file of 20,000,000 rows of five
// numbers made here, loaded by a fresh `kaldren-cli stats` and split into its fields
// by one thread that does nothing else; and the peak memory of that load per value.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/on_threads.h"
#include "bench_files.h"

namespace kaldren::bench {

constexpr size_t kLongRows = 20000000, kLongColumns = 5;

// Writes the file once per benchmark process: "a,b,c,d,e" and rows of numbers of three
// decimals ("-123.456"), LF line ends, about 0.9 GB.
inline std::string longCsvFile(const std::filesystem::path& dir) {
  const std::string path = (dir / "long20M.csv").string();
  if (std::filesystem::exists(path)) return path;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return {};
  std::fputs("a,b,c,d,e\n", f);
  std::mt19937_64 rng(2027);
  std::vector<char> chunk(size_t{8} << 20);
  size_t used = 0;
  for (size_t r = 0; r < kLongRows; ++r) {
    if (chunk.size() - used < 128) {
      std::fwrite(chunk.data(), 1, used, f);
      used = 0;
    }
    char* p = chunk.data() + used;
    for (size_t c = 0; c < kLongColumns; ++c) {
      const uint64_t x = rng();
      const long v = static_cast<long>(x % 2000000) - 1000000;  // thousandths
      if (v < 0) *p++ = '-';
      const unsigned long a = static_cast<unsigned long>(v < 0 ? -v : v);
      p += std::snprintf(p, 16, "%lu.%03lu", a / 1000, a % 1000);
      *p++ = c + 1 < kLongColumns ? ',' : '\n';
    }
    used = static_cast<size_t>(p - chunk.data());
  }
  std::fwrite(chunk.data(), 1, used, f);
  std::fclose(f);
  return path;
}

// Child mode: the file's field boundaries found on one thread, block by block as they
// are read; prints the nanoseconds it took.
inline int splitLongCsv(const char* path) {
  const auto t0 = std::chrono::steady_clock::now();
  const int fd = ::open(path, O_RDONLY);
  if (fd < 0) return 1;
  std::vector<char> block(size_t{4} << 20);
  std::vector<uint32_t> ends;
  ends.reserve(block.size() / 4);
  size_t fields = 0;
  for (;;) {
    const ssize_t got = ::read(fd, block.data(), block.size());
    if (got <= 0) break;
    ends.clear();
    const char* p = block.data();
    const char* const e = p + got;
    for (const char* q = p; q < e; ++q)
      if (*q == ',' || *q == '\n') ends.push_back(static_cast<uint32_t>(q - p));
    fields += ends.size();
    benchmark::DoNotOptimize(ends.data());
  }
  ::close(fd);
  const auto t1 = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(fields);
  std::printf("%lld\n", static_cast<long long>((t1 - t0).count()));
  return 0;
}

}  // namespace kaldren::bench
