#include "data/text_buffer.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace kaldren {

namespace {

constexpr size_t kPage = 4096;
constexpr size_t kHugePage = size_t{2} << 20;
// Smaller blocks come from the heap: a few huge pages would gain little.
constexpr size_t kMapFrom = size_t{4} << 20;

size_t roundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }

// A mapping of `bytes` (a multiple of the page size) that starts on a huge-page
// boundary, so that the kernel can back every whole 2 MiB of it with one huge page; the
// tail keeps small pages and costs no more than it holds.
char* mapAligned(size_t bytes) {
  void* raw = ::mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = roundUp(start, kHugePage);
  const uintptr_t end = start + bytes + kHugePage;
  if (aligned > start) ::munmap(raw, aligned - start);
  if (end > aligned + bytes)
    ::munmap(reinterpret_cast<void*>(aligned + bytes), end - aligned - bytes);
  ::madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
  return reinterpret_cast<char*>(aligned);
}

}  // namespace

TextBuffer::TextBuffer(std::string text) : string_(std::move(text)) {
  begin_ = string_.data();
  size_ = string_.size();
}

TextBuffer::TextBuffer(TextBuffer&& other) noexcept { *this = std::move(other); }

TextBuffer& TextBuffer::operator=(TextBuffer&& other) noexcept {
  if (this == &other) return *this;
  release();
  if (other.block_ != nullptr) {
    block_ = std::exchange(other.block_, nullptr);
    capacity_ = std::exchange(other.capacity_, 0);
    mapped_ = std::exchange(other.mapped_, false);
    begin_ = other.begin_;
  } else {
    // A short string lives inside its object: the text moves with it.
    const size_t front = static_cast<size_t>(other.begin_ - other.string_.data());
    string_ = std::move(other.string_);
    begin_ = string_.data() + front;
    other.string_.clear();
  }
  size_ = std::exchange(other.size_, 0);
  other.begin_ = "";
  return *this;
}

TextBuffer::~TextBuffer() { release(); }

void TextBuffer::release() {
  if (block_ != nullptr) {
    if (mapped_)
      ::munmap(block_, capacity_);
    else
      std::free(block_);
  }
  block_ = nullptr;
  capacity_ = 0;
  mapped_ = false;
  string_.clear();
  begin_ = "";
  size_ = 0;
}

char* TextBuffer::room(size_t n) {
  const size_t front = block_ != nullptr ? static_cast<size_t>(begin_ - block_) : 0;
  if (block_ != nullptr && front + size_ + n <= capacity_) return block_ + front + size_;
  // A new block: the first one exactly as asked (a file read in one go), later ones
  // with room to double, for text that arrives in chunks.
  const size_t need = size_ + n;
  size_t capacity = block_ != nullptr || size_ != 0 ? std::max(need, 2 * size_) : need;
  char* block = nullptr;
  bool mapped = false;
  if (capacity >= kMapFrom) {
    capacity = roundUp(capacity, kPage);
    block = mapAligned(capacity);
    mapped = block != nullptr;
  }
  if (block == nullptr) {
    block = static_cast<char*>(std::malloc(capacity == 0 ? 1 : capacity));
    if (block == nullptr) throw std::bad_alloc();
  }
  if (size_ != 0) std::memcpy(block, begin_, size_);
  const size_t size = size_;
  release();
  block_ = block;
  capacity_ = capacity;
  mapped_ = mapped;
  begin_ = block;
  size_ = size;
  return block_ + size_;
}

void TextBuffer::append(const char* bytes, size_t n) {
  if (n == 0) return;
  std::memcpy(room(n), bytes, n);
  grow(n);
}

void TextBuffer::dropFront(size_t n) {
  if (n > size_) n = size_;
  begin_ += n;
  size_ -= n;
}

TextBuffer TextBuffer::adopt(char* block, size_t size, size_t capacity, bool mapped) {
  TextBuffer t;
  t.block_ = block;
  t.capacity_ = capacity;
  t.mapped_ = mapped;
  t.begin_ = block;
  t.size_ = size;
  return t;
}

std::string TextBuffer::toString() && {
  if (block_ == nullptr) {
    string_.erase(0, static_cast<size_t>(begin_ - string_.data()));
    std::string out = std::move(string_);
    release();
    return out;
  }
  std::string out(view());
  release();
  return out;
}

}  // namespace kaldren
