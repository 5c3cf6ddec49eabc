/*
 * Follows text from the bytes of a file to its lines: splitting at the three line ends, decoding
 * to UTF-8, and reading files whole or refusing them. The splitting and decoding tests are tables
 * of input and expected output. The reading tests work on real files in a temporary folder, and
 * ChangingFile alters such a file between the reader's look at its size and its first read.
 */
#include "data/text_lines.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/test_files.h"
#include "support/thrown_message.h"

namespace kaldren {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

// Copies each line into a string of its own, so that the result compares directly with Lines.
Lines split(std::string_view text) {
  Lines out;
  for (auto l : splitLines(text)) out.emplace_back(l);
  return out;
}

TEST(LineSplitting, LineEndsAndFinalLineEnd) {
  struct Case {
    std::string text;
    Lines lines;
  };
  // A line end closes a line and does not open another: "a\nb\n" has two lines, "\n" has one empty
  // line, and "" has none.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\nb", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"\n", {""}},
      {"\r", {""}},
      {"\r\n", {""}},
      {"\n\n", {"", ""}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"a\r\n\r\n", {"a", ""}},
      {"a\r\r\nb", {"a", "", "b"}},  // CR, then CR LF
      {"a\n\rb", {"a", "", "b"}},    // LF, then CR: two line ends
      {"x\0y\nz"s, {"x\0y"s, "z"}},  // NUL is an ordinary character
  };
  for (const auto& c : cases) {
    EXPECT_EQ(split(c.text), c.lines) << "text of " << c.text.size() << " bytes";
    // Counting and splitting must agree on every text, so a count can stand for the number of
    // lines a split will give.
    EXPECT_EQ(countLines(c.text), c.lines.size());
  }
}

TEST(LineSplitting, ManyLinesOfEachEnding) {
  for (const char* end : {"\n", "\r", "\r\n"}) {
    std::string text;
    for (int i = 0; i < 10000; ++i) text += std::to_string(i) + end;
    const auto lines = splitLines(text);
    // Were CR LF taken as two line ends, the third round would give 20000 lines.
    ASSERT_EQ(lines.size(), 10000u);
    EXPECT_EQ(lines[0], "0");
    EXPECT_EQ(lines[9999], "9999");
  }
}

TEST(Decoding, ByteOrderMarksAndFallbacks) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
  };
  // The order of the tests in decodeText shows here: a mark decides first, then the pattern of
  // NULs, then valid UTF-8, and Windows-1251 takes the rest. The NULs must come before UTF-8,
  // since "T\0i\0" is valid UTF-8 as well. The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
  // = U+1F600. The s suffix keeps text past a NUL, and some literals are split because an escape
  // would swallow the next character: "\xD8A" is one escape, not two characters.
  const Case cases[] = {
      {"empty", "", ""},
      {"ASCII", "Time\r\n1.5\r\n", "Time\r\n1.5\r\n"},
      {"UTF-8 without mark", "\xD0\x92\xD1\x80\xD0\xB5\xD0\xBC\xD1\x8F", "Время"},
      {"UTF-8 mark", "\xEF\xBB\xBFTime\n", "Time\n"},
      {"UTF-8 mark only", "\xEF\xBB\xBF", ""},
      {"UTF-16 LE", "\xFF\xFET\0i\0\n\0"s, "Ti\n"},
      {"UTF-16 BE", "\xFE\xFF\0T\0i\0\n"s, "Ti\n"},
      {"UTF-16 LE Cyrillic", "\xFF\xFE\x14\x04\x30\x04"s, "Да"},
      {"UTF-16 BE Cyrillic", "\xFE\xFF\x04\x14\x04\x30"s, "Да"},
      {"UTF-16 LE surrogate pair", "\xFF\xFE\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"},
      {"UTF-16 BE surrogate pair", "\xFE\xFF\xD8\x3D\xDE\x00"s, "\xF0\x9F\x98\x80"},
      {"UTF-16 lone high surrogate",
       "\xFF\xFE\x3D\xD8"
       "A\0"s,
       "\xEF\xBF\xBD"
       "A"},
      {"UTF-16 lone low surrogate", "\xFF\xFE\x00\xDE"s, "\xEF\xBF\xBD"},
      {"UTF-16 odd byte",
       "\xFF\xFE"
       "A\0B"s,
       "A\xEF\xBF\xBD"},
      {"UTF-16 NUL kept", "\xFF\xFE\0\0"s, "\0"s},
      {"Windows-1251", "\xC2\xF0\xE5\xEC\xFF", "Время"},
      {"Windows-1251 signs", "\xB9\x88\xA8\xB8\x96", "№€Ёё–"},
      {"Windows-1251 unassigned byte", "\x98", "\xEF\xBF\xBD"},
      {"overlong UTF-8 is 1251", "\xC0\xAF", "АЇ"},
      {"truncated UTF-8 is 1251", "ab\xD0", "abР"},
      {"NUL bytes stay",
       "1\0"
       "2\n"s,
       "1\0"
       "2\n"s},
      // Without a mark, every second byte NUL: UTF-16, by where the NULs stand.
      {"UTF-16 LE without mark",
       "T\0i\0m\0e\0\r\0\n\0"
       "1\0.\0"
       "5\0"s,
       "Time\r\n1.5"},
      {"UTF-16 BE without mark",
       "\0T\0i\0\n\0"
       "2"s,
       "Ti\n2"},
      {"UTF-16 LE without mark, one unit", "7\0"s, "7"},
      {"UTF-16 LE without mark, Latin-1", "\xE9\0"s, "\xC3\xA9"},
      {"NULs in odd places stay", "A\0B\0C\x01"s, "A\0B\0C\x01"s},
      {"odd length stays", "A\0B\0C"s, "A\0B\0C"s},
      {"only NULs stay", "\0\0\0\0"s, "\0\0\0\0"s},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeText(c.bytes), c.text) << c.what;
}

TEST(Decoding, Cp1251LettersMapOntoCyrillic) {
  for (int b = 0xC0; b <= 0xFF; ++b) {
    const std::string one(1, static_cast<char>(b));
    // The 64 bytes from 0xC0 map in order onto U+0410 to U+044F, all below U+0800 and so two bytes
    // long in UTF-8. For 0xC0, cp is 0x410 and gives D0 90; for 0xFF, cp is 0x44F and gives D1 8F.
    const unsigned cp = 0x410 + static_cast<unsigned>(b - 0xC0);
    const std::string expected{static_cast<char>(0xC0 | (cp >> 6)),
                               static_cast<char>(0x80 | (cp & 0x3F))};
    EXPECT_EQ(cp1251ToUtf8(one), expected) << b;
  }
}

TEST(Decoding, Utf8Validity) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  // The last two cases put the fault beyond the first eight bytes: FF at index 13, and at index 8
  // a lead byte whose continuation is cut off.
  const Case cases[] = {
      {"", true},
      {"plain ASCII text longer than eight bytes", true},
      {"\xC2\xA0", true},
      {"\xE2\x82\xAC", true},
      {"\xF0\x9F\x98\x80", true},
      {"\xF4\x8F\xBF\xBF", true},       // U+10FFFF
      {"\x80", false},                  // continuation without a lead
      {"\xC0\x80", false},              // overlong NUL
      {"\xE0\x80\xAF", false},          // overlong slash
      {"\xED\xA0\x80", false},          // a surrogate
      {"\xF4\x90\x80\x80", false},      // above U+10FFFF
      {"\xF8\x88\x80\x80\x80", false},  // five-byte form
      {"\xE2\x82", false},              // cut at the end
      {"abcdefghijklm\xFFnop", false},  // past the eight-byte fast path
      {"abcdefgh\xC3", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(FileReading, ReadsBytesExactly) {
  testing::TempDir dir;
  // Begins like a UTF-16 file and holds NULs and CR LF, so any decoding or line end conversion at
  // this level would change it.
  const std::string bytes = "\xFF\xFE\0\0\x01\r\n"s + std::string(100000, 'x');
  EXPECT_EQ(readFileBytes(dir.write("raw.bin", bytes)), bytes);
  EXPECT_EQ(readFileBytes(dir.write("empty.ksdb", "")), "");
}

TEST(FileReading, ErrorsNameTheFile) {
  testing::TempDir dir;
  EXPECT_EQ(testing::thrownMessage([] { readFileBytes("/nonexistent-dir/x/y.ksdb"); }),
            "Cannot open file \"/nonexistent-dir/x/y.ksdb\". No such file or directory");
  // An empty name gives the path of the temporary folder itself. That path differs from run to
  // run, so only the reason is looked for.
  const std::string folder = testing::thrownMessage([&] { readFileBytes(dir.file("")); });
  EXPECT_NE(folder.find("Is a directory"), std::string::npos) << folder;
  // This device never reports an end, so reading until the end would not finish.
  EXPECT_EQ(testing::thrownMessage([] { readFileBytes("/dev/zero"); }),
            "Cannot read file \"/dev/zero\": it is a device, not a file");
}

// A named pipe without a writer would block the open, with one the read: it is refused
// at once, never waited on.
TEST(FileReading, NamedPipeIsRefusedWithoutWaiting) {
  testing::TempDir dir;
  const std::string fifo = dir.file("data.ksdb");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Nothing holds the other end of the pipe, so a reader that opened it in the blocking way would
  // hang the test here rather than fail it.
  EXPECT_EQ(testing::thrownMessage([&] { readFileBytes(fifo); }),
            "Cannot read file \"" + fifo + "\": it is a named pipe, not a file");
}

// Another program changes the file after its size was taken: the first read finds it
// cut, grown or written over. What was read is no one state of the file, so it is
// refused, not loaded as a shorter or longer table.
class ChangingFile : public FileReadOps {
 public:
  // An empty change is allowed and leaves the file alone.
  ChangingFile(std::string path, std::function<void(const std::string&)> change)
      : path_(std::move(path)), change_(std::move(change)) {}
  ssize_t read(int fd, char* to, size_t size) override {
    // exchange empties change_ before the call, so the change happens once, ahead of the first
    // read, and later reads go straight through.
    if (change_) std::exchange(change_, nullptr)(path_);
    return FileReadOps::read(fd, to, size);
  }

 private:
  std::string path_;
  std::function<void(const std::string&)> change_;
};

TEST(FileReading, AFileThatChangesWhileItIsReadIsRefused) {
  testing::TempDir dir;
  const std::string before = "2\n2\nA\n1\n2\nB\n3\n4\n";
  auto rewrite = [](std::string bytes) {
    // The bytes are captured by value because the returned function outlives the parameter. The
    // stream is a temporary, closed at the end of the statement, so the new content is in the file
    // before the read goes on.
    return [bytes](const std::string& p) { std::ofstream(p, std::ios::binary) << bytes; };
  };
  struct Case {
    const char* name;
    std::function<void(const std::string&)> change;
  };
  // The original is 16 bytes. Cut to 9 it ends in "1\n2", which still looks like lines of a table,
  // so the content alone would not betray the cut. The last case is also 16 bytes, so its size
  // gives nothing away and the file's time has to.
  const Case cases[] = {
      {"cut short", [](const std::string& p) { ASSERT_EQ(::truncate(p.c_str(), 9), 0); }},
      {"cut to nothing", [](const std::string& p) { ASSERT_EQ(::truncate(p.c_str(), 0), 0); }},
      {"grown", [](const std::string& p) { std::ofstream(p, std::ios::app) << "5\n"; }},
      {"rewritten longer", rewrite(before + "C\n5\n")},
      {"rewritten at the same size", rewrite("2\n2\nX\n9\n9\nY\n9\n9\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.write("logger.ksdb", before);
    // Written long ago, so that a write now shows in the file's time even where the
    // clock moves in steps coarser than the test.
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    // Must come after the write, which sets the time to now.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
    const std::string refusal = "Cannot read file \"" + path + "\": it changed while it was read";
    ChangingFile bytesOps(path, c.change);
    EXPECT_EQ(testing::thrownMessage([&] { (void)readFileBytes(path, bytesOps); }), refusal);
    // The first pass has changed both the content and the time, so both are put back before
    // readFileText is tried.
    dir.write("logger.ksdb", before);
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
    // A new object is needed, as bytesOps has already used up its change.
    ChangingFile textOps(path, c.change);
    EXPECT_EQ(testing::thrownMessage([&] { (void)readFileText(path, textOps); }), refusal);
  }
  // A file left alone reads whole through the same calls.
  const std::string path = dir.write("still.ksdb", before);
  // Guards against a reader that refuses everything: with no change made, the same calls must
  // return all 16 bytes.
  ChangingFile unchanged(path, nullptr);
  EXPECT_EQ(readFileBytes(path, unchanged), before);
}

}  // namespace
}  // namespace kaldren
