#pragma once
// The bytes of a file, or its decoded text, in one block that the table can keep.
//
// Unlike a std::string it can be sized without being zero-filled first: a file read
// into it costs one write per byte (the read itself), not two. A large block is mapped
// on its own and asks for transparent huge pages, so filling it takes a page fault per
// 2 MiB instead of one per 4 KiB. It can also take over a std::string's storage, for
// callers that already hold the text as one.
#include <cstddef>
#include <string>
#include <string_view>

namespace kaldren {

class TextBuffer {
 public:
  TextBuffer() = default;
  // Takes over `text` without copying it.
  explicit TextBuffer(std::string text);
  TextBuffer(TextBuffer&& other) noexcept;
  TextBuffer& operator=(TextBuffer&& other) noexcept;
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;
  ~TextBuffer();

  const char* data() const { return begin_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::string_view view() const { return {begin_, size_}; }

  // Room for `n` bytes after the current end, contents unset; the caller writes up to
  // `n` bytes there and then calls grow() with how many it wrote. The room stays valid
  // until the next call of room() or of a member that changes the text.
  char* room(size_t n);
  void grow(size_t n) { size_ += n; }
  void append(const char* bytes, size_t n);
  // Drops the first `n` bytes (a byte-order mark) without moving the rest.
  void dropFront(size_t n);

  // Takes over a block of `capacity` bytes holding `size` bytes of text: one from
  // malloc, or (`mapped`) an anonymous mapping of exactly that length.
  static TextBuffer adopt(char* block, size_t size, size_t capacity, bool mapped);

  // The text as a std::string: the string taken over, if any, else a copy.
  std::string toString() &&;

 private:
  void release();

  std::string string_;     // storage taken over from a std::string, if any
  char* block_ = nullptr;  // or a block of our own
  size_t capacity_ = 0;
  bool mapped_ = false;  // the block is a mapping of its own, not a heap block
  const char* begin_ = "";
  size_t size_ = 0;
};

}  // namespace kaldren
