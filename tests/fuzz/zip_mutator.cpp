// The xlsx target's mutator: libFuzzer's own mutations, then every member's checksum
// and sizes set to what its data now inflates to. Without it nearly every mutation of a
// package fails its CRC and stops in the unzipping, and the parts' XML, where the cells
// are placed, would hardly be fuzzed at all.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

uint32_t rd32(const uint8_t* p) {
  return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
uint16_t rd16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void wr32(uint8_t* p, uint32_t v) {
  for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(v >> (8 * k));
}

// The CRC and length of a member's data once inflated (stored data is itself); false
// when it does not inflate or would be too large to bother with.
bool inflated(const uint8_t* p, size_t n, uint16_t method, uint32_t& crc, uint32_t& len) {
  if (method == 0) {
    crc = static_cast<uint32_t>(crc32(0, p, static_cast<uInt>(n)));
    len = static_cast<uint32_t>(n);
    return true;
  }
  if (method != 8) return false;
  z_stream z{};
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
  std::vector<uint8_t> out(1 << 16);
  z.next_in = const_cast<uint8_t*>(p);
  z.avail_in = static_cast<uInt>(n);
  uLong c = crc32(0, nullptr, 0);
  uint64_t total = 0;
  int rc = Z_OK;
  while (rc == Z_OK && total < (uint64_t{16} << 20)) {
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    rc = inflate(&z, Z_NO_FLUSH);
    const size_t got = out.size() - z.avail_out;
    c = crc32(c, out.data(), static_cast<uInt>(got));
    total += got;
    if (got == 0 && rc == Z_OK) break;
  }
  inflateEnd(&z);
  if (rc != Z_STREAM_END) return false;
  crc = static_cast<uint32_t>(c);
  len = static_cast<uint32_t>(total);
  return true;
}

// The central directory is what the unzipping trusts: each of its entries names its
// member's method, compressed size and local header; both headers get the new values.
void mendChecksums(uint8_t* d, size_t size) {
  for (size_t p = 0; p + 46 <= size; ++p) {
    if (std::memcmp(d + p, "PK\x01\x02", 4) != 0) continue;
    const uint16_t method = rd16(d + p + 10);
    const uint32_t comp = rd32(d + p + 20);
    const uint32_t local = rd32(d + p + 42);
    if (local > size || size - local < 30 || std::memcmp(d + local, "PK\x03\x04", 4) != 0) continue;
    const size_t data = size_t{local} + 30 + rd16(d + local + 26) + rd16(d + local + 28);
    if (data > size || comp > size - data) continue;
    uint32_t crc, len;
    if (!inflated(d + data, comp, method, crc, len)) continue;
    wr32(d + p + 16, crc);
    wr32(d + p + 24, len);
    wr32(d + local + 14, crc);
    wr32(d + local + 22, len);
  }
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int /*seed*/) {
  size = LLVMFuzzerMutate(data, size, maxSize);
  mendChecksums(data, size);
  return size;
}
