/*
 * Reads the first worksheet of an .xlsx package or .xls compound file into a list of expected
 * cells, and compares a table with that list. refXlsx and refXls run one parser each; a breach of
 * the format throws Refuse out of any depth, and both turn it into a Refused verdict. While
 * parsing, number formats become date, time and elapsed marks on the cell, and compareWorkbook
 * later uses these marks with the 1904 flag to judge the shown text. Strings and styles have to be
 * read before the cells, which name them by position. Where readers may rightly differ the verdict
 * is Either.
 */
#include "fuzz/checks/workbook_reference.h"

#include <gsf/gsf.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <utility>

#include "fuzz/checks/ref_utf8.h"

namespace kaldren::fuzz {

namespace {

using Kind = RefCell::Kind;

// Caught by its type in refXlsx and refXls, so another exception, such as a failed allocation,
// passes through them and does not pass for a refusal.
struct Refuse {
  std::string why;
};

// The noreturn mark is relied on: xls ends in a call to it without a return value, and optionals
// are dereferenced after it without a second test.
[[noreturn]] void refuse(std::string why) { throw Refuse{std::move(why)}; }

// ---- Number formats: what a format shows of a number -----------------------------------

struct Shows {
  // With none of them set the number is shown as a plain one. Date and time may both be set;
  // dateShown looks at elapsed only when there is no date.
  bool date = false, time = false, elapsed = false;
};

// Built-in formats: 14-17 dates, 18-21 times, 22 date and time, 45-47 minutes and
// seconds ([h]:mm:ss is 46); 27-36 and 50-58 are the East Asian dates and times.
Shows builtinShows(int id) {
  Shows s;
  if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 58))
    s.date = true;
  if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || id == 45 || id == 47) s.time = true;
  if (id == 22) s.date = s.time = true;
  if (id == 46) s.time = s.elapsed = true;
  // An id outside the ranges, -1 among them, leaves all three marks false.
  return s;
}

// A format code's first section: text in quotes, an escaped or padding character and
// bracketed colours, locales and conditions show no date; y, d, m (a month unless an h
// or s is in the code), h, s, AM/PM and [h] [m] [s] do.
Shows codeShows(std::string_view code) {
  bool y = false, d = false, m = false, h = false, sec = false, el = false;
  auto low = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
  size_t i = 0;
  while (i < code.size()) {
    const char c = low(code[i]);
    // The first section ends here: "0;yyyy" stops before its y and shows a plain number. A
    // semicolon in quotes or brackets does not get this far, as those are skipped whole below.
    if (c == ';') break;
    if (c == '"') {
      const size_t q = code.find('"', i + 1);
      // An unclosed quote or bracket ends the scan, and the letters seen before it still count.
      if (q == std::string_view::npos) break;
      i = q + 1;
      continue;
    }
    if (c == '\\' || c == '_' || c == '*') {
      // When the mark is the last character this steps past the end, which the loop condition
      // takes as the end of the code.
      i += 2;
      continue;
    }
    if (c == '[') {
      const size_t q = code.find(']', i + 1);
      if (q == std::string_view::npos) break;
      std::string_view in = code.substr(i + 1, q - i - 1);
      // Only a run of one same letter is an elapsed unit: [h] and [HH] pass, while [Red] fails at
      // its second letter and is skipped whole.
      bool same = !in.empty();
      for (char x : in) same = same && low(x) == low(in[0]);
      if (same && (low(in[0]) == 'h' || low(in[0]) == 'm' || low(in[0]) == 's')) {
        el = true;
        h = h || low(in[0]) == 'h';
        sec = sec || low(in[0]) == 's';
      }
      i = q + 1;
      continue;
    }
    // The two markers are taken whole before the single letters are looked at; otherwise the m in
    // a code of just AM/PM would pass for a month.
    std::string lowRest;
    for (size_t k = i; k < code.size() && k < i + 5; ++k) lowRest += low(code[k]);
    if (lowRest.rfind("am/pm", 0) == 0) {
      h = true;
      i += 5;
      continue;
    }
    if (lowRest.rfind("a/p", 0) == 0) {
      h = true;
      i += 3;
      continue;
    }
    y = y || c == 'y';
    d = d || c == 'd';
    m = m || c == 'm';
    h = h || c == 'h';
    sec = sec || c == 's';
    ++i;
  }
  Shows s;
  // The m can only be judged once the whole section is read: "mmm" gives a date, "h:mm" a time
  // alone, and "yyyy-mm-dd hh:mm" both.
  s.time = h || sec;
  s.date = y || d || (m && !s.time);
  // Beside a date the clock is a time of day, so the elapsed mark is dropped.
  s.elapsed = el && !s.date;
  return s;
}

// ---- Dates: a serial number as a calendar day ------------------------------------------

using std::chrono::sys_days;
using std::chrono::year_month_day;

// Days since 1970-01-01, negative before it: 1899-12-31 gives -25568. The date has to be a real
// one, which serialOf tests with ok() before it calls.
long long daysOf(int y, unsigned m, unsigned d) {
  return sys_days{year_month_day{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}}}
      .time_since_epoch()
      .count();
}

// The serial of a calendar day. The 1900 system counts 1900-01-01 as day 1 and, like
// Lotus before it, a 29th of February 1900 as day 60; 1900-01-00 is day 0.
std::optional<long long> serialOf(int y, unsigned m, unsigned d, bool date1904) {
  // In the 1904 system 1904-01-01 is serial 0 and there is no made-up day to step over.
  if (date1904) {
    if (!year_month_day{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}}.ok())
      return std::nullopt;
    return daysOf(y, m, d) - daysOf(1904, 1, 1);
  }
  // These two days are in no real calendar, so they are answered before ok() would reject them.
  if (y == 1900 && m == 1 && d == 0) return 0;
  if (y == 1900 && m == 2 && d == 29) return 60;
  if (!year_month_day{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}}.ok())
    return std::nullopt;
  const long long n = daysOf(y, m, d) - daysOf(1899, 12, 31);
  // Days from March 1900 on move up by one to leave room for the made-up day 60: 1900-02-28 is 59
  // and stays, 1900-03-01 is the 60th real day and becomes 61.
  return n < 60 ? n : n + 1;
}

// Reads exactly n digits starting at `at`. After a failure v holds zero or a partial value, so it
// may be used only when the result is true.
bool digits(std::string_view s, size_t at, size_t n, long long& v) {
  if (at + n > s.size()) return false;
  v = 0;
  for (size_t k = at; k < at + n; ++k) {
    if (s[k] < '0' || s[k] > '9') return false;
    v = v * 10 + (s[k] - '0');
  }
  return true;
}

// "HH:MM:SS" (hours of any width) as seconds.
std::optional<long long> clockOf(std::string_view s) {
  const size_t c = s.find(':');
  // The first colon needs two or more characters before it and exactly ":MM:SS" from it on: in
  // "125:30:00" c is 3 and the size 9. The size test stands before s[c + 3] and keeps that index
  // inside the text.
  if (c == std::string_view::npos || c < 2 || s.size() != c + 6 || s[c + 3] != ':')
    return std::nullopt;
  long long hh, mm, ss;
  if (!digits(s, 0, c, hh) || !digits(s, c + 1, 2, mm) || !digits(s, c + 4, 2, ss) || mm > 59 ||
      ss > 59)
    return std::nullopt;
  // "125:30:00" gives 450000 + 1800 = 451800 seconds.
  return hh * 3600 + mm * 60 + ss;
}

// ---- Cells as text ---------------------------------------------------------------------

double readBack(const std::string& text) {
  // An empty text, or one with something left after the number, gives NaN. NaN equals nothing, not
  // even itself, so such a text can never match in numberShown.
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  return end && *end == '\0' && !text.empty() ? v : std::nan("");
}

// A number shown in general format: up to 15 significant digits.
bool numberShown(std::string_view shown, double v) {
  if (std::isnan(v)) return shown == "NAN";
  if (std::isinf(v)) return shown == (v > 0 ? "INF" : "-INF");
  // strtod would also take hex, words and leading blanks, so the characters are limited first.
  // Only a capital E is allowed: "1E+20" passes and "1e+20" does not.
  for (char c : shown)
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'E')) return false;
  char buf[40];
  // The cell's value is rounded to 15 digits and compared as a double, so the layout is free but
  // extra digits are not: for 0.1 + 0.2 both "0.3" and "3E-1" agree, "0.30000000000000004" does
  // not.
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return readBack(std::string(shown)) == readBack(buf);
}

// A number under a date or time format: the day as YYYY-MM-DD (with the time of day
// when it has one, or when the format shows both), the time as HH:MM:SS, whole hours
// for an elapsed format; a serial outside Excel's calendar as a plain number.
std::string dateShown(std::string_view shown, const RefCell& c, bool date1904) {
  const double v = c.number;
  const double last = static_cast<double>(*serialOf(9999, 12, 31, date1904));
  // The last day is serial 2958465 in the 1900 system and 2957003 in the 1904 one. This test has
  // to come before the rounding, so that a NaN, an infinity or a huge value is not converted to an
  // integer.
  if (!std::isfinite(v) || v < 0 || v >= last + 1)
    return numberShown(shown, v) ? "" : "a serial outside the calendar is not shown as a number";
  // The whole serial is rounded to seconds, not just its fraction, so that a carry reaches the
  // day: 1.999999 gives 172800 seconds, which is day 2 at midnight.
  const long long total = std::llround(v * 86400.0);
  const long long secs = total % 86400;
  if (!c.showsDate) {
    const auto clock = clockOf(shown);
    if (!clock) return "a time cell is not HH:MM:SS";
    // A serial of 1.5 has to read 12:00:00 under a time format and 36:00:00 under an elapsed one.
    const long long want = c.elapsed ? total : secs;
    return *clock == want ? "" : "the time shown is not the cell's";
  }
  const long long day = total / 86400;
  // The rounding above can carry the last half second of the last day into a day the calendar does
  // not have; the plain number is expected then.
  if (day > static_cast<long long>(last)) return numberShown(shown, v) ? "" : "past the calendar";
  long long y, m, d;
  if (shown.size() < 10 || !digits(shown, 0, 4, y) || shown[4] != '-' || !digits(shown, 5, 2, m) ||
      shown[7] != '-' || !digits(shown, 8, 2, d))
    return "a date cell is not YYYY-MM-DD";
  // The shown day is turned into a serial, not the serial into a date, so 1900-01-00 and
  // 1900-02-29 need no path of their own here.
  const auto serial =
      serialOf(static_cast<int>(y), static_cast<unsigned>(m), static_cast<unsigned>(d), date1904);
  if (!serial || *serial != day) return "the day shown is not the cell's";
  // A serial with a time of day has to show it even under a format for dates alone: 45000.25 needs
  // 06:00:00. Under a format with both, midnight is shown as 00:00:00.
  const bool wantClock = c.showsTime || secs != 0;
  if (!wantClock) return shown.size() == 10 ? "" : "a date shows a time it does not have";
  if (shown.size() < 11 || shown[10] != ' ') return "a date and time without its time";
  const auto clock = clockOf(shown.substr(11));
  // clockOf takes hours of any width, so the total length of 19 is what holds them to two digits
  // here.
  if (!clock || *clock != secs || shown.size() != 19)
    return "the time of day shown is not the cell's";
  return {};
}

// An ISO 8601 value of a date cell: date and time with the T as a blank, the time left
// out at midnight.
std::string isoShown(const std::string& iso) {
  // Fractions of a second and the zone fall to the cut: "2024-05-01T00:00:00Z" becomes
  // "2024-05-01". The cut counts bytes, not characters, which is why xlsx tests the result once
  // more as UTF-8.
  std::string out = iso.substr(0, std::min<size_t>(iso.size(), 19));
  if (out.size() > 10 && out[10] == 'T') out[10] = ' ';
  if (out.size() == 19 && out.substr(10) == " 00:00:00") out.resize(10);
  return out;
}

// Returns an empty text when the shown text fits. Text, errors, booleans and date values have to
// match character for character; for numbers the format marks choose between dateShown and the
// looser numberShown.
std::string cellProblem(std::string_view shown, const RefCell& c, bool date1904) {
  switch (c.kind) {
    case Kind::Text:
    case Kind::Error:
      return shown == c.text ? "" : "expected '" + c.text.substr(0, 200) + "'";
    case Kind::Bool:
      return shown == (c.boolean ? "True" : "False") ? "" : "a boolean shown otherwise";
    case Kind::Date:
      return shown == isoShown(c.text) ? "" : "a date value shown otherwise";
    case Kind::Number:
      if (c.showsDate || c.showsTime) return dateShown(shown, c, date1904);
      if (numberShown(shown, c.number)) return {};
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.17g", c.number);
      return std::string("expected the number ") + buf;
  }
  return {};
}

// ---- .xlsx -----------------------------------------------------------------------------

std::string_view localName(const char* name) {
  // Prefixes are dropped without looking up their namespace, so x:row and row are one name, and
  // r:id is found as id.
  const char* colon = std::strchr(name, ':');
  return colon ? colon + 1 : name;
}

// Direct children only, in document order; xlsx relies on that order for the positions of strings
// and styles.
std::vector<pugi::xml_node> elements(const pugi::xml_node& n, std::string_view name) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && localName(c.name()) == name) out.push_back(c);
  return out;
}

// An absent element gives an empty node, in which pugixml finds no children or attributes, so
// calls can be nested without a test in between.
pugi::xml_node element(const pugi::xml_node& n, std::string_view name) {
  const auto all = elements(n, name);
  return all.empty() ? pugi::xml_node() : all.front();
}

// The first attribute with the local name wins. An absent one gives nullopt and an empty one an
// empty text, which callers tell apart through value_or.
std::optional<std::string> attribute(const pugi::xml_node& n, std::string_view name) {
  for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
    if (localName(a.name()) == name) return std::string(a.value());
  return std::nullopt;
}

// The character data of an element (text and CDATA sections, in order).
std::string characters(const pugi::xml_node& n) {
  std::string out;
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
  return out;
}

bool xmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Trims both ends only. White space inside stays, so "1 2" still fails as a number, and a text of
// nothing but white space comes back empty.
std::string collapse(std::string s) {
  size_t b = 0, e = s.size();
  while (b < e && xmlSpace(s[b])) ++b;
  while (e > b && xmlSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// -1 stands for a character that is no hex digit; xstring tests for it before it shifts the values
// together.
int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// ST_Xstring: _xHHHH_ stands for the UTF-16 unit HHHH (a pair of them for a character
// past the first plane); the rest is UTF-8 already.
std::string xstring(const std::string& s) {
  std::string out;
  // Neighbouring escapes are gathered here so that a surrogate pair written as two of them is
  // joined: _xD83D__xDE00_ becomes the one character U+1F600.
  std::vector<uint16_t> units;
  auto flush = [&] {
    out += fromUtf16(units);
    units.clear();
  };
  for (size_t i = 0; i < s.size();) {
    // An escape is seven characters long, and the scan goes on behind it, so what it yields is not
    // read again: _x005F_x0041_ becomes the text _x0041_.
    if (s[i] == '_' && i + 7 <= s.size() && s[i + 1] == 'x' && s[i + 6] == '_' &&
        hex(s[i + 2]) >= 0 && hex(s[i + 3]) >= 0 && hex(s[i + 4]) >= 0 && hex(s[i + 5]) >= 0) {
      units.push_back(static_cast<uint16_t>(hex(s[i + 2]) << 12 | hex(s[i + 3]) << 8 |
                                            hex(s[i + 4]) << 4 | hex(s[i + 5])));
      i += 7;
      continue;
    }
    // Gathered units have to be written before the next plain byte, or the text would change its
    // order.
    flush();
    out += s[i++];
  }
  flush();
  return out;
}

// A string item (<si> or <is>): its <t>, or the <t> of its runs; phonetic runs (<rPh>)
// are a reading aid, not text.
std::string stringItem(const pugi::xml_node& item) {
  std::string out;
  for (pugi::xml_node c = item.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (localName(c.name()) == "t") out += characters(c);
    if (localName(c.name()) == "r")
      for (const auto& t : elements(c, "t")) out += characters(t);
  }
  // The runs are joined first and decoded once, so the escapes are looked for in the whole text of
  // the item.
  return xstring(out);
}

// The archive is opened for reading only, so it is discarded and not closed with a write.
struct ZipDiscard {
  void operator()(zip_t* z) const { zip_discard(z); }
};

// Owns the open archive but not its bytes: the source reads from the caller's buffer without a
// copy, so that buffer has to outlive the object.
class Parts {
 public:
  explicit Parts(std::string_view bytes) {
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &ze);
    zip_t* z = src ? zip_open_from_source(src, ZIP_RDONLY, &ze) : nullptr;
    if (!z) {
      // An open that succeeds takes over the source; one that fails leaves it with the caller, so
      // it is freed here alone. Both cleanups stand before refuse, which throws.
      if (src) zip_source_free(src);
      zip_error_fini(&ze);
      refuse("not a zip package");
    }
    zip_.reset(z);
  }

  // Part names compare without regard to ASCII case.
  std::optional<zip_uint64_t> find(const std::string& name) const {
    const zip_int64_t n = zip_get_num_entries(zip_.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i) {
      const char* entry = zip_get_name(zip_.get(), static_cast<zip_uint64_t>(i), 0);
      // The length is compared first because this form of std::equal reads as many characters of
      // the entry as the name has. Among names that differ only in case the first in the archive
      // wins.
      if (entry && std::strlen(entry) == name.size() &&
          std::equal(name.begin(), name.end(), entry, [](char a, char b) {
            auto low = [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
            return low(a) == low(b);
          }))
        return static_cast<zip_uint64_t>(i);
    }
    return std::nullopt;
  }

  // The inflated size as the archive states it, known without inflating anything, which lets the
  // budget be charged before a part is read.
  uint64_t sizeOf(zip_uint64_t index) const {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip_.get(), index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
      refuse("a part without a size");
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
      refuse("an encrypted part");
    return st.size;
  }

  // Refuses unless the part inflates to exactly its stated size: too few bytes, a read error and a
  // byte too many all count as a mismatch.
  std::string read(zip_uint64_t index) const {
    const uint64_t size = sizeOf(index);
    zip_file_t* f = zip_fopen_index(zip_.get(), index, 0);
    if (!f) refuse("a part that cannot be opened");
    std::string out(static_cast<size_t>(size), '\0');
    uint64_t got = 0;
    bool bad = false;
    while (got < size) {
      const zip_int64_t n = zip_fread(f, out.data() + got, size - got);
      if (n <= 0) {
        bad = n < 0 || got != size;
        break;
      }
      got += static_cast<uint64_t>(n);
    }
    char extra;
    // At the end this read has to give 0. A 1 means more data than stated, and a negative result
    // an error that shows only at the end, such as a wrong checksum.
    if (!bad && zip_fread(f, &extra, 1) != 0) bad = true;
    // The handle has no owner that would close it during a throw, so it is closed before refuse
    // can be called.
    zip_fclose(f);
    if (bad || got != size) refuse("a part that does not inflate to its size");
    return out;
  }

 private:
  std::unique_ptr<zip_t, ZipDiscard> zip_;
};

// After the load in place the tree points into bytes, so the two stay together. Members are
// destroyed in reverse order, which takes the tree down before its buffer.
struct Doc {
  std::string bytes;
  pugi::xml_document doc;
};

// Well-formedness is pugixml's to judge, the same way as for the reader (in place, which
// is what tells a NUL inside a part from its end): parts whose text matters (strings and
// the sheet) keep their white space.
enum class Text : bool { Dropped, Kept };

// A part in UTF-8 (what pugixml takes any part for but one in UTF-16 or declared
// Latin-1) must be UTF-8.
void load(const Parts& parts, zip_uint64_t index, Doc& d, Text text = Text::Dropped) {
  d.bytes = parts.read(index);
  // This has to run before the parser, which rewrites the buffer as it goes. The result counts
  // only if pugixml then took the part for UTF-8, since a part in UTF-16 fails this test by its
  // nature.
  const bool utf8 = refUtf8(d.bytes);
  const unsigned flags = pugi::parse_default | (text == Text::Kept ? pugi::parse_ws_pcdata : 0u);
  const pugi::xml_parse_result res =
      d.doc.load_buffer_inplace(d.bytes.data(), d.bytes.size(), flags);
  if (!res) refuse("a part that is not well-formed XML");
  if (!utf8 && res.encoding == pugi::encoding_utf8) refuse("a part whose bytes are not UTF-8");
}

// target is a part name already resolved from the package root, not the text of the file; type is
// kept whole and compared by its last segment in typeIs.
struct Rel {
  std::string id, type, target;
};

// A relationship target is a path relative to the folder of its source part.
std::string resolveTarget(const std::string& source, const std::string& target) {
  // A leading slash means the package root, and part names carry no such slash.
  if (!target.empty() && target[0] == '/') return target.substr(1);
  std::vector<std::string> segs;
  const size_t slash = source.rfind('/');
  std::string folder = slash == std::string::npos ? "" : source.substr(0, slash);
  size_t b = 0;
  while (!folder.empty() && b <= folder.size()) {
    const size_t e = std::min(folder.find('/', b), folder.size());
    segs.push_back(folder.substr(b, e - b));
    b = e + 1;
  }
  b = 0;
  while (b <= target.size()) {
    const size_t e = std::min(target.find('/', b), target.size());
    const std::string seg = target.substr(b, e - b);
    // With the source xl/workbook.xml, "../media/a.xml" starts from the segment xl, drops it and
    // gives media/a.xml. A ".." with no segment left has no effect.
    if (seg == "..") {
      if (!segs.empty()) segs.pop_back();
    } else if (seg != "." && !(seg.empty() && e < target.size())) {
      segs.push_back(seg);
    }
    b = e + 1;
  }
  std::string out;
  for (const auto& s : segs) out += (out.empty() ? "" : "/") + s;
  return out;
}

// The relationships of xl/workbook.xml are in xl/_rels/workbook.xml.rels, and an empty source
// gives _rels/.rels, those of the package itself. A missing part means no relationships and is no
// reason to refuse.
std::vector<Rel> rels(const Parts& parts, const std::string& source) {
  const size_t slash = source.rfind('/');
  const std::string name = slash == std::string::npos ? "_rels/" + source + ".rels"
                                                      : source.substr(0, slash + 1) + "_rels/" +
                                                            source.substr(slash + 1) + ".rels";
  std::vector<Rel> out;
  const auto index = parts.find(name);
  if (!index) return out;
  Doc d;
  load(parts, *index, d);
  for (const auto& r : elements(d.doc.document_element(), "Relationship")) {
    // An external target is an address outside the package, so it must not be resolved as a part
    // name.
    if (attribute(r, "TargetMode").value_or("") == "External") continue;
    out.push_back({attribute(r, "Id").value_or(""), attribute(r, "Type").value_or(""),
                   resolveTarget(source, attribute(r, "Target").value_or(""))});
  }
  return out;
}

// Only the last segment counts, because the transitional and strict forms of a type differ in what
// stands before it. A type without a slash matches nothing.
bool typeIs(const std::string& type, std::string_view last) {
  const size_t slash = type.rfind('/');
  return slash != std::string::npos && std::string_view(type).substr(slash + 1) == last;
}

// "AB12": letters give the column (A = 1, Z = 26, AA = 27), digits the row.
std::optional<std::pair<uint64_t, uint64_t>> cellReference(const std::string& ref) {
  size_t i = 0;
  uint64_t col = 0, row = 0;
  for (; i < ref.size() && std::isalpha(static_cast<unsigned char>(ref[i])); ++i) {
    // For "AB12" the column goes from 1 to 1 * 26 + 2 = 28 and the row becomes 12. Letters of
    // either case are taken.
    col = col * 26 +
          static_cast<uint64_t>(std::toupper(static_cast<unsigned char>(ref[i])) - 'A' + 1);
    // This bound and the one for the row keep the sums from overflowing on long input; the caller
    // applies the tighter limit of a table.
    if (col > 1u << 24) return std::nullopt;
  }
  if (i == 0 || i == ref.size()) return std::nullopt;
  for (; i < ref.size(); ++i) {
    if (ref[i] < '0' || ref[i] > '9') return std::nullopt;
    row = row * 10 + static_cast<uint64_t>(ref[i] - '0');
    if (row > 1u << 28) return std::nullopt;
  }
  if (row == 0) return std::nullopt;
  return std::make_pair(col, row);
}

std::optional<uint64_t> unsignedNumber(const std::string& text) {
  const std::string s = collapse(text);
  if (s.empty()) return std::nullopt;
  uint64_t v = 0;
  for (char c : s) {
    // (UINT64_MAX - 9) / 10 is the largest v for which v * 10 + 9 still fits, so a number that is
    // too long gives nullopt and does not wrap.
    if (c < '0' || c > '9' || v > (UINT64_MAX - 9) / 10) return std::nullopt;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  return v;
}

// xsd:double in its decimal form: sign, digits with an optional point, exponent.
std::optional<double> xsdDouble(const std::string& text) {
  const std::string s = collapse(text);
  size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  // Counts the digits on both sides of the point together: "5." and ".5" pass, "." and "+" do not.
  size_t mant = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++mant;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++mant;
  }
  if (mant == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    size_t exp = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++exp;
    if (exp == 0) return std::nullopt;
  }
  // The form is checked in full before strtod, which takes more than the decimal form: "0x10"
  // stops at its x and is rejected here, and "INF" has failed above for want of digits.
  if (i != s.size()) return std::nullopt;
  // A value past a double's range is no number a sheet holds; one below it is zero.
  const double v = std::strtod(s.c_str(), nullptr);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

// Counts down the inflated bytes still allowed. A part of exactly the bytes left is within the
// limit; the first one past it sets over, which stays set.
struct Budget {
  uint64_t left;
  bool over = false;
  void take(uint64_t n) {
    if (n > left) over = true;
    left = n > left ? 0 : left - n;
  }
};

void loadCounted(const Parts& parts, zip_uint64_t index, Doc& d, Budget& budget,
                 Text text = Text::Dropped) {
  // Charged before the part is inflated. Over the limit d stays an empty document in which lookups
  // find nothing, so the caller can go on to its own test of budget.over.
  budget.take(parts.sizeOf(index));
  if (budget.over) return;
  load(parts, index, d, text);
}

// Follows the package from its root relationships to the workbook, from there to strings and
// styles, and last to the sheet. A Refuse thrown once the budget is over does not count, as
// refXlsx then answers Either.
RefSheet xlsx(std::string_view bytes, Budget& budget) {
  RefSheet out;
  const Parts parts(bytes);
  // Builds the same part name as rels does, to charge that part before rels inflates it.
  auto readRels = [&](const std::string& source) {
    const size_t slash = source.rfind('/');
    const std::string name = slash == std::string::npos ? "_rels/" + source + ".rels"
                                                        : source.substr(0, slash + 1) + "_rels/" +
                                                              source.substr(slash + 1) + ".rels";
    if (const auto i = parts.find(name)) budget.take(parts.sizeOf(*i));
    return budget.over ? std::vector<Rel>() : rels(parts, source);
  };

  // The usual place, used when the package's relationships name no office document.
  std::string workbook = "xl/workbook.xml";
  for (const Rel& r : readRels(""))
    if (typeIs(r.type, "officeDocument")) {
      workbook = r.target;
      break;
    }
  const auto wbIndex = parts.find(workbook);
  if (!wbIndex) refuse("no workbook part");
  Doc wb;
  loadCounted(parts, *wbIndex, wb, budget);
  if (budget.over) return RefSheet{RefSheet::Verdict::Either, "", false, {}};
  const pugi::xml_node root = wb.doc.document_element();
  const std::string d1904 = attribute(element(root, "workbookPr"), "date1904").value_or("");
  out.date1904 = d1904 == "1" || d1904 == "true";

  const std::vector<Rel> wbRels = readRels(workbook);
  std::string sheet;
  for (const auto& s : elements(element(root, "sheets"), "sheet")) {
    // The local name id finds the relationship id here; the sheet's own number is called sheetId
    // and does not match.
    const std::string id = attribute(s, "id").value_or("");
    for (const Rel& r : wbRels)
      if (r.id == id && typeIs(r.type, "worksheet")) sheet = r.target;
    // A sheet whose relationship is of another type, such as a chart sheet, leaves the name empty
    // and the search goes on to the next one.
    if (!sheet.empty()) break;
  }
  // A workbook without a worksheet gives a result with no cells, for which compareWorkbook expects
  // a table of 1 x 1.
  if (sheet.empty()) return out;

  std::vector<std::string> strings;
  for (const Rel& r : wbRels) {
    if (!typeIs(r.type, "sharedStrings")) continue;
    if (const auto i = parts.find(r.target)) {
      Doc d;
      loadCounted(parts, *i, d, budget, Text::Kept);
      for (const auto& si : elements(d.doc.document_element(), "si")) {
        // A cell of type s names a string by its position here, so an item without text has to be
        // pushed too.
        strings.push_back(stringItem(si));
        // A character reference to no character (half a surrogate pair) is no text.
        if (!refUtf8(strings.back())) refuse("a shared string that is not UTF-8");
      }
    }
    // Only the first relationship of this type is looked at, whether its part is there or not; the
    // styles below are handled alike.
    break;
  }
  std::vector<Shows> xfShows;
  for (const Rel& r : wbRels) {
    if (!typeIs(r.type, "styles")) continue;
    if (const auto i = parts.find(r.target)) {
      Doc d;
      loadCounted(parts, *i, d, budget);
      std::map<uint64_t, Shows> codes;
      const pugi::xml_node ss = d.doc.document_element();
      for (const auto& f : elements(element(ss, "numFmts"), "numFmt")) {
        const auto id = unsignedNumber(attribute(f, "numFmtId").value_or(""));
        if (id) codes[*id] = codeShows(attribute(f, "formatCode").value_or(""));
      }
      for (const auto& x : elements(element(ss, "cellXfs"), "xf")) {
        const uint64_t id = unsignedNumber(attribute(x, "numFmtId").value_or("0")).value_or(0);
        const auto it = codes.find(id);
        // A code the file gives wins over the built-in meaning of its id. An id of 1000 or more
        // without a code becomes -1, which shows a plain number and keeps the cast within an int.
        xfShows.push_back(it != codes.end() ? it->second
                                            : builtinShows(id < 1000 ? static_cast<int>(id) : -1));
      }
    }
    break;
  }
  const auto sheetIndex = parts.find(sheet);
  if (!sheetIndex) refuse("the first sheet's part is missing");
  Doc ws;
  loadCounted(parts, *sheetIndex, ws, budget, Text::Kept);
  if (budget.over) return RefSheet{RefSheet::Verdict::Either, "", false, {}};

  uint64_t rowNo = 0;
  for (const auto& row : elements(element(ws.doc.document_element(), "sheetData"), "row")) {
    if (const auto r = attribute(row, "r")) {
      const auto n = unsignedNumber(*r);
      // A number that cannot be read becomes 0, which the range test below refuses. A row without
      // any number follows the one before it.
      rowNo = n ? *n : 0;
    } else {
      ++rowNo;
    }
    // Rows are numbered from 1 to 1048576, the most a sheet has.
    if (rowNo == 0 || rowNo > 1048576) refuse("a row without a valid number");
    uint64_t colNo = 0;
    for (const auto& c : elements(row, "c")) {
      uint64_t cellRow = rowNo;
      if (const auto r = attribute(c, "r")) {
        const auto ref = cellReference(*r);
        if (!ref) refuse("a bad cell reference");
        // Sets the count for the cells after it as well: behind C1, a cell without a reference is
        // in column D.
        colNo = ref->first;
        // The row in a reference overrides the row element's number, but for this one cell only.
        cellRow = ref->second;
      } else {
        ++colNo;
      }
      const std::string type = attribute(c, "t").value_or("n");
      RefCell cell;
      const pugi::xml_node v = element(c, "v");
      if (type == "inlineStr") {
        const pugi::xml_node is = element(c, "is");
        if (!is) continue;
        cell.text = stringItem(is);
      } else {
        // A cell without a value makes no entry, so the table has to show nothing there. It has
        // already moved colNo on, which keeps the next cell without a reference in its place.
        if (!v) continue;
        const std::string value = characters(v);
        if (type == "s") {
          const auto k = unsignedNumber(value);
          if (!k || *k >= strings.size()) refuse("a text cell names a string that is not there");
          cell.text = strings[*k];
        } else if (type == "b") {
          const std::string b = collapse(value);
          if (b != "0" && b != "1" && b != "true" && b != "false") refuse("a boolean that is none");
          cell.kind = Kind::Bool;
          cell.boolean = b == "1" || b == "true";
        } else if (type == "str" || type == "e") {
          cell.kind = type == "e" ? Kind::Error : Kind::Text;
          cell.text = xstring(value);
        } else if (type == "d") {
          cell.kind = Kind::Date;
          cell.text = value;
        } else if (type == "n") {
          // A value of white space alone counts as no value, not as a broken number.
          if (collapse(value).empty()) continue;
          const auto number = xsdDouble(value);
          if (!number) refuse("a number cell holds no number");
          cell.kind = Kind::Number;
          cell.number = *number;
          // A missing or unreadable style index means style 0; one past the styles leaves the
          // cell's marks as they are.
          const uint64_t s = unsignedNumber(attribute(c, "s").value_or("0")).value_or(0);
          if (s < xfShows.size()) {
            cell.showsDate = xfShows[s].date;
            cell.showsTime = xfShows[s].time;
            cell.elapsed = xfShows[s].elapsed;
          }
        } else {
          refuse("a cell of an unknown type");
        }
      }
      if ((cell.kind == Kind::Text || cell.kind == Kind::Error || cell.kind == Kind::Date) &&
          !refUtf8(cell.text))
        refuse("a cell whose text is not UTF-8");
      if (cell.kind == Kind::Date && !refUtf8(isoShown(cell.text)))
        refuse("a date that is cut in a character");
      // Both numbers count from 1 here, and neither can be 0 by now, so the subtractions below do
      // not wrap. The last index let through is 65534, the same as in place() of xls.
      if (colNo > 65535 || cellRow > 65535) refuse("a cell past what a table can count");
      cell.col = static_cast<uint32_t>(colNo - 1);
      cell.row = static_cast<uint32_t>(cellRow - 1);
      out.cells.push_back(std::move(cell));
    }
  }
  if (budget.over) return RefSheet{RefSheet::Verdict::Either, "", false, {}};
  return out;
}

// ---- .xls ------------------------------------------------------------------------------

uint16_t le16(std::string_view d, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(d[at]) |
                               static_cast<unsigned char>(d[at + 1]) << 8);
}
uint32_t le32(std::string_view d, size_t at) {
  return le16(d, at) | static_cast<uint32_t>(le16(d, at + 2)) << 16;
}
double le64(std::string_view d, size_t at) {
  uint64_t bits = 0;
  // Starts with the highest byte, so the value comes out the same whatever the byte order of the
  // machine.
  for (int k = 7; k >= 0; --k)
    bits = bits << 8 | static_cast<unsigned char>(d[at + static_cast<size_t>(k)]);
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// An RK number: bit 1 marks a 30-bit signed integer, else the bits are the top 30 of a
// double; bit 0 divides by 100.
double rk(uint32_t v) {
  double x;
  if (v & 2) {
    // The two flag bits are cleared, so the division by 4 is exact and keeps the sign. The number
    // 4939 is 1234 * 4 with both flags set and gives 1234 / 100 = 12.34.
    x = static_cast<double>(static_cast<int32_t>(v & 0xFFFFFFFCu) / 4);
  } else {
    // The 30 bits go to the top of the double and the rest is zero: 0x3FF00000 gives 1.0.
    const uint64_t bits = static_cast<uint64_t>(v & 0xFFFFFFFCu) << 32;
    std::memcpy(&x, &bits, sizeof x);
  }
  return (v & 1) ? x / 100 : x;
}

// data is a view into the stream, so the stream's string has to outlive the records.
struct Rec {
  uint16_t id;
  std::string_view data;
};

// The records of the substream that starts at `from`, to the end record that closes
// it; what follows that end, a stream's padding among it, is no record of it. A sheet's
// substreams nest (an embedded chart has its own begin and end), the globals' do not.
// `closed` tells whether the end was found before the stream ran out.
std::vector<Rec> records(std::string_view s, size_t from, bool nests, bool& closed) {
  std::vector<Rec> out;
  size_t p = from;
  int depth = 0;
  closed = false;
  while (p < s.size()) {
    // A record is two bytes of id, two of length and then its data. Comparing with what is left,
    // not with p plus a length, keeps the sums in range.
    if (s.size() - p < 4) refuse("a cut record");
    const uint16_t id = le16(s, p), len = le16(s, p + 2);
    if (s.size() - p - 4 < len) refuse("a cut record");
    out.push_back({id, s.substr(p + 4, len)});
    p += 4 + size_t{len};
    // Without nesting only the first begin counts, so the first end record closes the globals. The
    // end record itself stays in the list, where xls looks for it.
    if (id == 0x0809 && (nests || depth == 0)) ++depth;
    if (id == 0x000A && --depth <= 0) {
      closed = true;
      break;
    }
  }
  return out;
}

// Bytes read across a record and its CONTINUE records; in a character array a new
// record starts with a new option byte (its bit 0: two bytes a character).
class Reader {
 public:
  explicit Reader(std::vector<std::string_view> parts) : parts_(std::move(parts)) {}

  bool atEnd() {
    settle();
    return part_ >= parts_.size();
  }
  uint8_t u8() {
    // Steps over used-up and empty parts, so counts, runs and extensions may cross into the next
    // record without an option byte.
    settle();
    if (part_ >= parts_.size()) refuse("a string past its record");
    return static_cast<uint8_t>(parts_[part_][pos_++]);
  }
  uint16_t u16() {
    // The low byte is read in a statement of its own, because the order in which both sides of an
    // | are evaluated is not fixed.
    const uint16_t lo = u8();
    return static_cast<uint16_t>(lo | u8() << 8);
  }
  uint32_t u32() {
    const uint32_t lo = u16();
    return lo | static_cast<uint32_t>(u16()) << 16;
  }
  void skip(uint64_t n) {
    // A huge length from the file ends at the last byte, where u8 refuses, and does not run
    // through all n steps.
    for (; n > 0; --n) u8();
  }

  // cch characters after the count: option byte, run count, extension size, the
  // characters, then runs and extension, which are no text.
  std::string unicodeString(uint32_t cch) {
    const uint8_t opt = u8();
    bool wide = opt & 1;
    const uint32_t runs = (opt & 8) ? u16() : 0;
    const uint32_t ext = (opt & 4) ? u32() : 0;
    std::vector<uint16_t> units;
    for (uint32_t k = 0; k < cch; ++k) {
      // pos_ is tested directly, since settle() would move into the next record without taking its
      // option byte.
      if (pos_ >= cur().size()) {
        // A character array going on in the next record starts it with an option byte.
        ++part_;
        pos_ = 0;
        while (part_ < parts_.size() && parts_[part_].empty()) ++part_;
        if (part_ >= parts_.size()) refuse("a string past its record");
        // The width can change in the middle of a string: one byte a character before the break
        // and two after it, or the other way round.
        wide = static_cast<uint8_t>(parts_[part_][pos_++]) & 1;
      }
      if (wide) {
        if (cur().size() - pos_ < 2) refuse("a character cut in half");
        units.push_back(le16(cur(), pos_));
        pos_ += 2;
      } else {
        // A one-byte character is the low half of a UTF-16 unit, so 0xE9 is U+00E9.
        units.push_back(static_cast<unsigned char>(cur()[pos_++]));
      }
    }
    // Each run takes four bytes. They have to be read past so that the next string of a table
    // starts at its own count; the sum is made in 64 bits, where it cannot overflow.
    skip(uint64_t{runs} * 4 + ext);
    return fromUtf16(units);
  }

 private:
  std::string_view cur() const {
    return part_ < parts_.size() ? parts_[part_] : std::string_view();
  }
  void settle() {
    while (part_ < parts_.size() && pos_ >= parts_[part_].size()) ++part_, pos_ = 0;
  }
  std::vector<std::string_view> parts_;
  size_t part_ = 0, pos_ = 0;
};

std::string oneRecordString(std::string_view d, size_t at) {
  // Three bytes are the least a string has: two for its count and one for the options. With a
  // single part, a string that runs past its record is refused.
  if (at + 3 > d.size()) refuse("a string past its record");
  Reader r({d.substr(at)});
  return r.unicodeString(r.u16());
}

// The text of a formula's STRING record. Excel begins each CONTINUE of it with an
// option byte; some writers (Gnumeric) carry on with the bare bytes: when the parts
// hold exactly the string's bytes without those option bytes, that is the form.
std::string formulaString(const std::vector<std::string_view>& parts) {
  std::string joined;
  for (auto p : parts) joined += p;
  if (parts.size() > 1 && joined.size() >= 3) {
    const uint8_t opt = static_cast<uint8_t>(joined[2]);
    // head counts the bytes before the characters, tail the runs and the extension after them.
    size_t head = 3, tail = 0;
    if ((opt & 8) && joined.size() >= head + 2) tail += size_t{le16(joined, head)} * 4, head += 2;
    if ((opt & 4) && joined.size() >= head + 4) tail += le32(joined, head), head += 4;
    // Five one-byte characters split into parts of 6 and 2 bytes join to 8 = 3 + 5, the bare form.
    // With an option byte at the break the sum would be 9, and the parts go to the reader
    // separately.
    if (joined.size() == head + size_t{le16(joined, 0)} * ((opt & 1) ? 2 : 1) + tail) {
      Reader r({joined});
      return r.unicodeString(r.u16());
    }
  }
  Reader r(parts);
  return r.unicodeString(r.u16());
}

const char* errorText(uint8_t code) {
  switch (code) {
    case 0x00:
      return "#NULL!";
    case 0x07:
      return "#DIV/0!";
    case 0x0F:
      return "#VALUE!";
    case 0x17:
      return "#REF!";
    case 0x1D:
      return "#NAME?";
    case 0x24:
      return "#NUM!";
    case 0x2A:
      return "#N/A";
    case 0x2B:
      return "#GETTING_DATA";
    // A code outside the table reads as #N/A, the same text as 0x2A.
    default:
      return "#N/A";
  }
}

// Holds one reference to a GObject, or null. In workbookStream the stream is released first, then
// the container, then the input, also when refuse throws.
struct GObj {
  void* p;
  ~GObj() {
    if (p) g_object_unref(p);
  }
};

// The "Workbook" stream of the compound file.
std::string workbookStream(std::string_view bytes, RefSheet& out) {
  // The initialiser of a static runs once, so the library is set up before its first use and not
  // again for each input.
  static const bool inited = (gsf_init(), true);
  (void)inited;
  GObj input{gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.data()),
                                  static_cast<gsf_off_t>(bytes.size()), FALSE)};
  if (!input.p) refuse("no input");
  GError* err = nullptr;
  GObj ole{gsf_infile_msole_new(GSF_INPUT(input.p), &err)};
  // The error is only freed; whether ole.p is null decides.
  if (err) g_error_free(err);
  if (!ole.p) refuse("not a compound file");
  GsfInfile* dir = GSF_INFILE(ole.p);
  int found = -1, count = 0;
  // The loop does not stop at the first match: an encryption entry anywhere in the directory
  // refuses the file, and streams of the same name have to be counted. Of several, the last is
  // taken.
  for (int k = 0; k < gsf_infile_num_children(dir); ++k) {
    const char* name = gsf_infile_name_by_index(dir, k);
    if (!name) continue;
    if (g_ascii_strcasecmp(name, "EncryptedPackage") == 0 ||
        g_ascii_strcasecmp(name, "EncryptionInfo") == 0)
      refuse("an encrypted package");
    if (g_ascii_strcasecmp(name, "Workbook") == 0) found = k, ++count;
  }
  if (found < 0) refuse("no workbook stream");
  // Two streams of one name break the directory's rules; which one a reader takes is
  // its own choice.
  if (count > 1) out.verdict = RefSheet::Verdict::Either;
  GObj stream{gsf_infile_child_by_index(dir, found)};
  if (!stream.p) refuse("a workbook stream that cannot be opened");
  const gsf_off_t size = gsf_input_size(GSF_INPUT(stream.p));
  // Tested before the string is allocated, so a size stated in a small file cannot ask for more
  // memory than the file itself takes.
  if (size < 0 || static_cast<uint64_t>(size) > bytes.size()) refuse("a stream past the file");
  std::string s(static_cast<size_t>(size), '\0');
  if (size > 0 && !gsf_input_read(GSF_INPUT(stream.p), static_cast<size_t>(size),
                                  reinterpret_cast<guint8*>(s.data())))
    refuse("a stream that cannot be read");
  return s;
}

// The record ids that xls acts on; other ids fall to the default branches and are passed over.
enum : uint16_t {
  rFormula = 0x0006,
  rEof = 0x000A,
  rDateMode = 0x0022,
  rFilePass = 0x002F,
  rContinue = 0x003C,
  rBoundSheet = 0x0085,
  rMulRk = 0x00BD,
  rRString = 0x00D6,
  rXf = 0x00E0,
  rSst = 0x00FC,
  rLabelSst = 0x00FD,
  rNumber = 0x0203,
  rLabel = 0x0204,
  rBoolErr = 0x0205,
  rString = 0x0207,
  rShrFmla = 0x04BC,
  rArray = 0x0221,
  rTable = 0x0236,
  rRk = 0x027E,
  rFormat = 0x041E,
  rBof = 0x0809,
};

// Goes over one stream twice: the globals at offset 0 give the strings, the formats and the place
// of the first worksheet, then the records from that place give the cells. The records are views
// into stream, which lives to the end of the function.
RefSheet xls(std::string_view bytes) {
  RefSheet out;
  const std::string stream = workbookStream(bytes, out);
  bool closed = false;
  const std::vector<Rec> recs = records(stream, 0, false, closed);
  if (recs.empty() || recs[0].id != rBof || recs[0].data.size() < 4) refuse("no workbook header");
  if (le16(recs[0].data, 0) != 0x0600) refuse("not BIFF8");

  std::vector<std::string> sst;
  std::map<uint16_t, Shows> formats;
  std::vector<uint16_t> xfFormat;
  std::optional<uint32_t> sheetAt;
  for (size_t i = 1; i < recs.size() && recs[i].id != rEof; ++i) {
    const std::string_view d = recs[i].data;
    switch (recs[i].id) {
      case rFilePass:
        refuse("a password");
      case rDateMode:
        if (d.size() >= 2) out.date1904 = le16(d, 0) != 0;
        break;
      case rFormat:
        // Two bytes of id and at least three of a string; a shorter record is left out, not
        // refused.
        if (d.size() >= 5) formats[le16(d, 0)] = codeShows(oneRecordString(d, 2));
        break;
      case rXf:
        // Cells name an entry by its position in this list; the entry holds the id of the number
        // format.
        if (d.size() >= 4) xfFormat.push_back(le16(d, 2));
        break;
      case rBoundSheet:
        // dt 0 is a worksheet; charts, macro sheets and modules are not.
        if (d.size() >= 6 && !sheetAt && static_cast<uint8_t>(d[5]) == 0) sheetAt = le32(d, 0);
        break;
      case rSst: {
        if (d.size() < 8) refuse("a short string table");
        // The table goes on in the CONTINUE records behind it. Taking them here moves i as well,
        // so the outer loop does not meet them again.
        std::vector<std::string_view> parts{d};
        while (i + 1 < recs.size() && recs[i + 1].id == rContinue) parts.push_back(recs[++i].data);
        Reader r(parts);
        // The first count is passed over; the second one bounds the strings read.
        r.u32();
        const uint32_t unique = r.u32();
        // A table that states more strings than it holds ends where its data does.
        for (uint32_t k = 0; k < unique && !r.atEnd(); ++k) sst.push_back(r.unicodeString(r.u16()));
        break;
      }
      default:
        break;
    }
  }
  if (!sheetAt) return out;
  if (*sheetAt >= stream.size()) refuse("a sheet past the stream");
  const std::vector<Rec> sheet = records(stream, *sheetAt, true, closed);
  if (sheet.empty() || sheet[0].id != rBof) refuse("no sheet header");

  // Cell records begin alike, with the row at 0, the column at 2 and the xf at 4, so this works on
  // each of them once need() has checked the length. An xf past the list leaves the marks as they
  // are.
  auto shows = [&](std::string_view d, RefCell& c) {
    const uint16_t xf = le16(d, 4);
    if (xf >= xfFormat.size()) return;
    const auto it = formats.find(xfFormat[xf]);
    const Shows s = it != formats.end() ? it->second : builtinShows(xfFormat[xf]);
    c.showsDate = s.date;
    c.showsTime = s.time;
    c.elapsed = s.elapsed;
  };
  // col and row count from 0 here, unlike in xlsx before its subtraction, hence the >= in the
  // test.
  auto place = [&](RefCell c, uint32_t col, uint32_t row) {
    if (col >= 65535 || row >= 65535) refuse("a cell past what a table can count");
    c.col = col;
    c.row = row;
    out.cells.push_back(std::move(c));
  };
  auto number = [&](std::string_view d, uint32_t col, double v) {
    RefCell c;
    c.kind = Kind::Number;
    c.number = v;
    shows(d, c);
    place(std::move(c), col, le16(d, 0));
  };
  auto text = [&](std::string_view d, std::string t) {
    RefCell c;
    c.text = std::move(t);
    place(std::move(c), le16(d, 2), le16(d, 0));
  };
  auto need = [](std::string_view d, size_t n) {
    if (d.size() < n) refuse("a short cell record");
  };

  for (size_t i = 1; i < sheet.size(); ++i) {
    const std::string_view d = sheet[i].data;
    switch (sheet[i].id) {
      case rEof:
        return out;
      case rBof: {
        // An embedded chart's substream, to its own end: no cells of this sheet.
        int depth = 1;
        while (depth > 0 && ++i < sheet.size()) {
          if (sheet[i].id == rBof) ++depth;
          if (sheet[i].id == rEof) --depth;
        }
        break;
      }
      case rNumber:
        need(d, 14);
        number(d, le16(d, 2), le64(d, 6));
        break;
      case rRk:
        need(d, 10);
        number(d, le16(d, 2), rk(le32(d, 6)));
        break;
      case rMulRk: {
        need(d, 6);
        // Row and first column take four bytes, the last column two more at the end, and each
        // entry six: three cells make 24 bytes.
        if ((d.size() - 6) % 6 != 0) refuse("a run of numbers of a broken size");
        const uint32_t first = le16(d, 2);
        for (size_t k = 0; k < (d.size() - 6) / 6; ++k) {
          // Each entry is its own xf and RK, as if it were an RK record of that column.
          std::string one(d.substr(0, 4));
          // Puts an entry behind the row and column bytes, so the xf is at 4 and the RK at 6 as in
          // a single record. The column bytes still name the first column, so the real one is
          // worked out below.
          one += d.substr(4 + 6 * k, 6);
          const std::string_view e(one);
          RefCell c;
          c.kind = Kind::Number;
          c.number = rk(le32(e, 6));
          shows(e, c);
          place(std::move(c), first + static_cast<uint32_t>(k), le16(d, 0));
        }
        break;
      }
      case rLabelSst: {
        need(d, 10);
        const uint32_t k = le32(d, 6);
        if (k >= sst.size()) refuse("a text cell names a string that is not there");
        text(d, sst[k]);
        break;
      }
      case rLabel:
      case rRString:
        need(d, 9);
        // The string starts behind row, column and xf; formatting runs after the text are left
        // unread.
        text(d, oneRecordString(d, 6));
        break;
      case rBoolErr: {
        need(d, 8);
        RefCell c;
        // Byte 7 tells an error from a boolean, and byte 6 holds the code or the value.
        if (d[7]) {
          c.kind = Kind::Error;
          c.text = errorText(static_cast<uint8_t>(d[6]));
        } else {
          c.kind = Kind::Bool;
          c.boolean = d[6] != 0;
        }
        place(std::move(c), le16(d, 2), le16(d, 0));
        break;
      }
      case rFormula: {
        need(d, 20);
        // The result is a plain double unless its top two bytes are FFFF; then byte 6 gives the
        // type, and byte 8 the value of a boolean or an error.
        if (le16(d, 12) != 0xFFFF) {
          number(d, le16(d, 2), le64(d, 6));
          break;
        }
        const uint8_t type = static_cast<uint8_t>(d[6]);
        if (type == 0) {
          // The text follows in a STRING record, after the shared or array formula
          // records that may come between.
          size_t j = i + 1;
          while (j < sheet.size() &&
                 (sheet[j].id == rShrFmla || sheet[j].id == rArray || sheet[j].id == rTable))
            ++j;
          if (j >= sheet.size() || sheet[j].id != rString) refuse("a formula without its text");
          std::vector<std::string_view> parts{sheet[j].data};
          while (j + 1 < sheet.size() && sheet[j + 1].id == rContinue)
            parts.push_back(sheet[++j].data);
          text(d, formulaString(parts));
          // Moves on to the last record used, so the loop goes on behind the text and its CONTINUE
          // records.
          i = j;
        } else if (type == 1 || type == 2) {
          RefCell c;
          c.kind = type == 1 ? Kind::Bool : Kind::Error;
          c.boolean = d[8] != 0;
          if (type == 2) c.text = errorText(static_cast<uint8_t>(d[8]));
          place(std::move(c), le16(d, 2), le16(d, 0));
        } else if (type == 3) {
          // An empty text still makes an entry: the cell has to show nothing, but it counts
          // towards the size of the table.
          text(d, "");
        }
        break;
      }
      default:
        break;
    }
  }
  // Reached when the records ran out before the sheet's own end record, also within a chart that
  // is not closed.
  refuse("a sheet without its end");
}

}  // namespace

RefSheet refXlsx(std::string_view bytes, uint64_t maxInflated) {
  // Past the limit the reader refuses where it finds itself over it, which the
  // reference does not follow step by step: no opinion then, whatever came of it.
  Budget budget{maxInflated};
  // Stands outside the try block, as budget does, because both are read after a Refuse was caught.
  RefSheet out;
  try {
    out = xlsx(bytes, budget);
  } catch (const Refuse& r) {
    out = RefSheet{RefSheet::Verdict::Refused, r.why, false, {}};
  }
  if (budget.over) return RefSheet{RefSheet::Verdict::Either, "", false, {}};
  return out;
}

// Takes no limit as refXlsx does; workbookStream holds the stream to the size of the file.
RefSheet refXls(std::string_view bytes) {
  try {
    return xls(bytes);
  } catch (const Refuse& r) {
    return RefSheet{RefSheet::Verdict::Refused, r.why, false, {}};
  }
}

// Compares the size first, then each expected cell, and last looks for text where no cell is
// expected; the first difference is returned. ref.verdict is not looked at, so the caller has to
// deal with it beforehand.
std::string compareWorkbook(const DataTable& table, const RefSheet& ref) {
  std::map<std::pair<uint32_t, uint32_t>, const RefCell*> at;
  uint32_t cols = 1, rows = 1;
  for (const RefCell& c : ref.cells) {
    // A position given twice keeps the later cell. The pointers lead into ref.cells, which does
    // not change here.
    at[{c.col, c.row}] = &c;
    // The size reaches the farthest cell: one alone at column 2, row 4 makes a table of 3 x 5, and
    // no cells at all leave 1 x 1.
    cols = std::max(cols, c.col + 1);
    rows = std::max(rows, c.row + 1);
  }
  if (table.colCount() != static_cast<int>(cols) || table.rowCount() != static_cast<int>(rows))
    return "size " + std::to_string(table.colCount()) + " x " + std::to_string(table.rowCount()) +
           ", expected " + std::to_string(cols) + " x " + std::to_string(rows);
  auto where = [](uint32_t c, uint32_t r) {
    return "cell (" + std::to_string(c) + ", " + std::to_string(r) + ")";
  };
  for (const auto& [pos, cell] : at) {
    const std::string_view shown =
        table.cell(static_cast<int>(pos.first), static_cast<int>(pos.second));
    const std::string p = cellProblem(shown, *cell, ref.date1904);
    if (!p.empty())
      return where(pos.first, pos.second) + " is '" + std::string(shown.substr(0, 200)) + "': " + p;
  }
  for (int c = 0; c < table.storedColumns(); ++c)
    for (int r = 0; r < table.storedRows(c); ++r)
      if (!table.cell(c, r).empty() &&
          !at.count({static_cast<uint32_t>(c), static_cast<uint32_t>(r)}))
        return where(static_cast<uint32_t>(c), static_cast<uint32_t>(r)) +
               " holds text where the sheet has no value";
  return {};
}

}  // namespace kaldren::fuzz
