// The settings file's format: what is read from a registry export, and how values are
// set in it without losing anything else it holds.
#include "settings/reg_file.h"

#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "support/thrown_message.h"

namespace kaldren {
namespace {

using model::SettingsValue;
using model::SettingsValues;
using Type = SettingsValue::Type;

// The key in the spelling that set() writes when it has to add the key itself; other tests spell
// it with different case to show that the match ignores case.
const std::string kKey = "[HKEY_CURRENT_USER\\SoftWare\\Kaldren System]";

// The body is joined on as it is, with no line end after it, so a test can end the file in the
// middle of a value.
std::string file(const std::string& body,
                 const std::string& header = "Windows Registry Editor Version 5.00") {
  return header + "\r\n\r\n" + body;
}

// UTF-16 of an ASCII text, after its mark.
std::string utf16(const std::string& ascii, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : ascii) {
    if (bigEndian) out += '\0';
    out += c;
    if (!bigEndian) out += '\0';
  }
  return out;
}

TEST(RegFileRead, ValuesOfEachType) {
  // Escapes are doubled twice here, once for C++ and once for the file: the Path line in the file
  // reads "C:\\a \"b\"" and its value is C:\a "b".
  const RegFile f = RegFile::parse(file(kKey + "\r\n"
                                               "\"Languages\"=\"Rus\"\r\n"
                                               "\"HT\"=dword:00000001\r\n"
                                               "\"Big\"=DWORD:FFFFFFFF\r\n"
                                               "\"Path\"=\"C:\\\\a \\\"b\\\"\"\r\n"
                                               "\"Blob\"=hex:01,02,\\\r\n"
                                               "  03,04\r\n"
                                               "\"Gone\"=-\r\n"
                                               "\"Exp\"=hex(2):41,00\r\n"
                                               "\"Short\"=dword:0000001\r\n"
                                               "\"Bad\"=dword:123456789\r\n"));
  const SettingsValues v = f.values();
  // Nine names stand in the file and one of them is deleted, which leaves eight. The count is
  // asserted, as the lines below index into the result.
  ASSERT_EQ(v.size(), 8u);
  EXPECT_EQ(v[0],
            (std::pair<std::string, SettingsValue>{"Languages", SettingsValue::ofText("Rus")}));
  EXPECT_EQ(v[1].second, SettingsValue::ofNumber(1));
  EXPECT_EQ(v[2].second, SettingsValue::ofNumber(0xFFFFFFFFu));
  EXPECT_EQ(v[3].second, SettingsValue::ofText("C:\\a \"b\""));
  EXPECT_EQ(v[4].first, "Blob");
  EXPECT_EQ(v[4].second.type, Type::Other);
  EXPECT_EQ(v[5].first, "Exp");  // the continued line is no value of its own; "Gone" is deleted
  EXPECT_EQ(v[5].second.type, Type::Other);
  // A 32-bit value has eight digits: seven or nine are a damaged value.
  EXPECT_EQ(v[6].second.type, Type::Other);
  EXPECT_EQ(v[7].second.type, Type::Other);
}

TEST(RegFileRead, HeadersEncodingsAndLineEnds) {
  // The body has bare LF ends while file() puts CR LF after the header, so the cases built on both
  // also show that one file may mix line ends.
  const std::string body = kKey + "\n\"HT\"=dword:00000001\n";
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"5.00, UTF-8 with a mark", "\xEF\xBB\xBF" + file(body)},
      {"REGEDIT4, no mark", file(body, "REGEDIT4")},
      {"UTF-16 LE as Windows exports it", utf16(file(body), false)},
      {"UTF-16 BE", utf16(file(body), true)},
      {"CR line ends",
       "Windows Registry Editor Version 5.00\r\r" + kKey + "\r\"HT\"=dword:00000001"},
      {"blank lines first", "\r\n\r\n" + file(body)},
      {"key line in other case, as Windows writes it",
       file("[HKEY_CURRENT_USER\\Software\\kaldren system]\r\n\"HT\"=dword:00000001\r\n")},
  };
  // However the bytes are encoded or their lines ended, each case must give the same single value.
  // The CR case also leaves its last line without an end.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SettingsValues v = RegFile::parse(c.bytes).values();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].first, "HT");
    EXPECT_EQ(v[0].second, SettingsValue::ofNumber(1));
  }
}

TEST(RegFileRead, OnlyTheKeysOwnValues) {
  // The same kind of line stands before the key, in it and in its subkey, so a section matched by
  // prefix or left open too long would add HT or B. These short dwords are not eight digits long,
  // so only names and count are checked.
  const RegFile f = RegFile::parse(
      file("[HKEY_CURRENT_USER\\SoftWare\\Other]\r\n\"HT\"=dword:5\r\n\r\n" + kKey +
           "\r\n; a comment\r\n\"A\"=dword:1\r\n\r\n"
           "[HKEY_CURRENT_USER\\SoftWare\\Kaldren System\\Sub]\r\n\"B\"=dword:2\r\n"));
  const SettingsValues v = f.values();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].first, "A");
  // A file with a proper header but without the key is valid and gives no values; it is not an
  // error.
  EXPECT_TRUE(RegFile::parse(file("")).values().empty());
}

// A name the key holds twice is read from its later line, which is also the one a write
// replaces: a later deletion removes it, a later value replaces it.
TEST(RegFileRead, ANameHeldTwiceCountsByItsLaterLine) {
  // In the second case the result carries the later line's spelling too, "a" and not "A". The
  // third shows that a deletion does not outlast a value set below it.
  struct Case {
    const char* lines;
    SettingsValues values;
  } cases[] = {
      {"\"A\"=\"x\"\r\n\"A\"=-", {}},
      {"\"A\"=\"x\"\r\n\"a\"=dword:00000002", {{"a", SettingsValue::ofNumber(2)}}},
      {"\"A\"=-\r\n\"A\"=\"y\"", {{"A", SettingsValue::ofText("y")}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RegFile::parse(file(kKey + "\r\n" + c.lines + "\r\n")).values(), c.values) << c.lines;
}

TEST(RegFileRead, NoRegistryFileIsRefused) {
  // A key line without a header is refused as well, and so is a file of blank lines or one holding
  // nothing but the UTF-16 mark.
  for (const std::string& bytes :
       {std::string(), std::string("\r\n  \r\n"), std::string("[HKEY_CURRENT_USER\\x]\r\n"),
        std::string("HT=1\nGraph3D=0\n"), std::string("\xFF\xFE", 2)}) {
    SCOPED_TRACE(bytes);
    EXPECT_THROW(RegFile::parse(bytes), Error);
  }
  // The message quotes the first line found and names the 5.00 header alone, although REGEDIT4 is
  // accepted too.
  EXPECT_EQ(testing::thrownMessage([] { RegFile::parse("HT=1\n"); }),
            "The settings file is no registry file: its first line is \"HT=1\", not "
            "\"Windows Registry Editor Version 5.00\".");
}

TEST(RegFileWrite, ValuesFormatted) {
  struct Case {
    std::string name;
    SettingsValue value;
    const char* line;
  } cases[] = {
      {"HT", SettingsValue::ofNumber(1), "\"HT\"=dword:00000001"},
      {"X", SettingsValue::ofNumber(0xABCDEF12u), "\"X\"=dword:abcdef12"},
      {"Languages", SettingsValue::ofText("Eng"), "\"Languages\"=\"Eng\""},
      {"a\"b\\c", SettingsValue::ofText("C:\\x \"y\""), "\"a\\\"b\\\\c\"=\"C:\\\\x \\\"y\\\"\""},
      {"Cyr", SettingsValue::ofText("Русский"), "\"Cyr\"=\"Русский\""},
  };
  for (const Case& c : cases) {
    // The formatted line has no line end. Numbers are padded to eight lower-case hex digits, which
    // reading requires, and quotes and backslashes are escaped in the name as well as in the text.
    EXPECT_EQ(formatRegValue(c.name, c.value), c.line);
    // And it reads back as written.
    const SettingsValues back = RegFile::parse(file(kKey + "\r\n" + c.line + "\r\n")).values();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].first, c.name);
    EXPECT_EQ(back[0].second, c.value);
  }
}

// Binary data cut off at the end of the file, its last line still asking for more: a
// value set after it must stay a value of its own, not become the data's next line.
TEST(RegFileWrite, AValueSetAfterDataCutAtTheEndIsKept) {
  RegFile f = RegFile::parse(file(kKey + "\r\n\"Bin\"=hex:01,02,\\"));
  f.set({{"Language", SettingsValue::ofText("Rus")}});
  // The text is parsed again because a lost value shows only there: had the new line been taken as
  // a continuation, Bin would be the one value left.
  const SettingsValues back = RegFile::parse(f.text()).values();
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].first, "Bin");
  EXPECT_EQ(back[0].second.type, Type::Other);
  EXPECT_EQ(back[1].first, "Language");
  EXPECT_EQ(back[1].second, SettingsValue::ofText("Rus"));
}

// The file is written back with the lines it had and no other, also when binary data is
// cut off on its last line, with or without a line end.
TEST(RegFileWrite, NoLineIsAdded) {
  const std::string cut = kKey + "\r\n\"HT\"=dword:00000000\r\n\"Bin\"=hex:01,02,\\";
  for (const std::string& bytes : {file(cut), file(cut + "\r\n"), file(cut + "\r\n  03,\\\r\n"),
                                   file(kKey + "\r\n\"HT\"=dword:00000000\r\n\r\n")}) {
    SCOPED_TRACE(bytes);
    // The one change text() may make to these files is to end an unfinished last line with CR LF.
    const std::string ended = bytes.back() == '\n' ? bytes : bytes + "\r\n";
    RegFile f = RegFile::parse(bytes);
    EXPECT_EQ(f.text(), ended);
    // A value it holds, set again: its line changes, and nothing else.
    f.set({{"HT", SettingsValue::ofNumber(1)}});
    std::string changed = ended;
    // The old and new texts are both 14 characters long, and HT's is the first match, so the rest
    // of the expected text keeps its place.
    changed.replace(changed.find("dword:00000000"), 14, "dword:00000001");
    EXPECT_EQ(f.text(), changed);
    // Writing what was read must settle: a second pass over the changed text adds no further line
    // end.
    EXPECT_EQ(RegFile::parse(f.text()).text(), changed);
  }
}

TEST(RegFileWrite, ReplacesInPlaceAppendsNewAndKeepsTheRest) {
  // PPLegend also stands in another key, with the value 7, which a search by name through the
  // whole file would wrongly change. The input is UTF-16, while the text expected back is plain
  // bytes without a mark.
  RegFile f = RegFile::parse(utf16(file("[HKEY_CURRENT_USER\\SoftWare\\Other]\r\n"
                                        "\"PPLegend\"=dword:00000007\r\n\r\n"
                                        "[HKEY_CURRENT_USER\\Software\\Kaldren System]\r\n"
                                        "; kept\r\n"
                                        "\"Blob\"=hex:01,\\\r\n  02\r\n"
                                        "\"PPlegend\"=dword:00000000\r\n"
                                        "\"HT\"=-\r\n"
                                        "\"Languages\"=\"Eng\"\r\n\r\n"
                                        "[HKEY_CURRENT_USER\\SoftWare\\Last]\r\n"
                                        "\"Z\"=\"z\"\r\n"),
                                   false));
  // Names match in any case and the file's spelling stays, so "PPlegend" and "Languages" keep
  // theirs. HT's deletion line turns into a value where it stands, and Graph3D, which is new, goes
  // after the key's last value but before the blank line that parts it from the next key.
  f.set({{"PPLegend", SettingsValue::ofNumber(1)},
         {"HT", SettingsValue::ofNumber(0)},
         {"Graph3D", SettingsValue::ofNumber(1)},
         {"languages", SettingsValue::ofText("Rus")}});
  EXPECT_EQ(f.text(),
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_CURRENT_USER\\SoftWare\\Other]\r\n"
            "\"PPLegend\"=dword:00000007\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\Kaldren System]\r\n"
            "; kept\r\n"
            "\"Blob\"=hex:01,\\\r\n  02\r\n"
            "\"PPlegend\"=dword:00000001\r\n"
            "\"HT\"=dword:00000000\r\n"
            "\"Languages\"=\"Rus\"\r\n"
            "\"Graph3D\"=dword:00000001\r\n\r\n"
            "[HKEY_CURRENT_USER\\SoftWare\\Last]\r\n"
            "\"Z\"=\"z\"\r\n");
}

TEST(RegFileWrite, TheKeyIsAddedWhenTheFileLacksIt) {
  RegFile f = RegFile::parse("REGEDIT4\n\n[HKEY_CURRENT_USER\\SoftWare\\Other]\n\"A\"=\"a\"\n");
  f.set({{"HT", SettingsValue::ofNumber(1)}, {"Graph3D", SettingsValue::ofNumber(0)}});
  // An older header and LF ends are written back as 5.00 with CR LF. The added key follows a blank
  // line, with its values in the order they were given.
  EXPECT_EQ(f.text(),
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_CURRENT_USER\\SoftWare\\Other]\r\n\"A\"=\"a\"\r\n\r\n" +
                kKey + "\r\n\"HT\"=dword:00000001\r\n\"Graph3D\"=dword:00000000\r\n");
  const SettingsValues v = RegFile::parse(f.text()).values();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[1].first, "Graph3D");
}

TEST(RegFileWrite, ANameHeldTwiceCountsByItsLaterLine) {
  RegFile f = RegFile::parse(file(kKey + "\r\n\"HT\"=dword:1\r\n\"ht\"=dword:0\r\n"));
  // The later line has to change, since reading goes by it: with the first one changed instead, HT
  // would still read as 0. The earlier line stays as it was, even its one-digit number.
  f.set({{"Ht", SettingsValue::ofNumber(1)}});
  EXPECT_EQ(f.text(), file(kKey + "\r\n\"HT\"=dword:1\r\n\"ht\"=dword:00000001\r\n"));
}

}  // namespace
}  // namespace kaldren
