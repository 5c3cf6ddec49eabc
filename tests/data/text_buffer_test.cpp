#include "data/text_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "data/test_files.h"
#include "data/text_lines.h"

namespace kaldren {
namespace {

using namespace std::string_literals;

// Texts that live inside the string object, on the heap, and in a block of our own
// beyond the size from which blocks are mapped.
std::string sized(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i * 7 % 26);
  return s;
}

TEST(TextBuffer, TakesAStringAndGivesItBack) {
  for (size_t n : {size_t{0}, size_t{5}, size_t{100}, size_t{5} << 20}) {
    const std::string text = sized(n);
    TextBuffer b(text);
    EXPECT_EQ(b.view(), text) << n;
    TextBuffer moved(std::move(b));  // a short string moves with its object
    EXPECT_EQ(moved.view(), text) << n;
    EXPECT_TRUE(b.empty());
    TextBuffer assigned;
    assigned = std::move(moved);
    assigned.dropFront(n / 2);
    EXPECT_EQ(assigned.view(), text.substr(n / 2)) << n;
    EXPECT_EQ(std::move(assigned).toString(), text.substr(n / 2)) << n;
  }
}

// Chunks appended one after the other, as a pipe or a growing file delivers them, over
// the size from which blocks are mapped; the text survives every move to a larger block.
TEST(TextBuffer, GrowsByChunks) {
  const std::string text = sized((size_t{9} << 20) + 123);
  for (size_t chunk : {size_t{1000}, size_t{65536}, size_t{3} << 20}) {
    TextBuffer b;
    for (size_t at = 0; at < text.size(); at += chunk)
      b.append(text.data() + at, std::min(chunk, text.size() - at));
    ASSERT_EQ(b.size(), text.size());
    EXPECT_TRUE(b.view() == text) << chunk;
    b.dropFront(3);
    TextBuffer moved(std::move(b));
    EXPECT_TRUE(moved.view() == std::string_view(text).substr(3)) << chunk;
    EXPECT_TRUE(std::move(moved).toString() == std::string_view(text).substr(3)) << chunk;
  }
}

TEST(TextBuffer, RoomIsWrittenThenGrown) {
  TextBuffer b(std::string("ab"));
  char* at = b.room(3);
  at[0] = 'c';
  at[1] = 'd';
  b.grow(2);
  EXPECT_EQ(b.view(), "abcd");
}

TEST(TextBuffer, FileReadsAsItsBytes) {
  testing::TempDir dir;
  for (size_t n : {size_t{0}, size_t{10}, (size_t{6} << 20) + 1}) {
    const std::string bytes = sized(n);
    const std::string path = dir.write("f.txt", bytes);
    EXPECT_TRUE(readFileText(path).view() == bytes) << n;
    EXPECT_TRUE(decodeText(readFileText(path)).view() == bytes) << n;
  }
}

TEST(TextBuffer, DecodingDropsTheMarkOrConverts) {
  const struct {
    std::string bytes, text;
  } cases[] = {
      {"\xEF\xBB\xBFU\n1\n", "U\n1\n"}, {"\xFF\xFEU\0\n\0"s, "U\n"}, {"\xFE\xFF\0U\0\n"s, "U\n"},
      {"\xD2\xEE\xEA", "Ток"},          {"plain", "plain"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decodeText(TextBuffer(c.bytes)).view(), c.text);
    EXPECT_EQ(decodeText(std::string(c.bytes)), c.text);
  }
}

}  // namespace
}  // namespace kaldren
