/*
 * Turns zone files in the TZif format into a list of UTC moments at which the offset changes, and
 * converts between UTC and local time with it. TimeZone::named resolves and caches a zone, load
 * finds its file, fromTzif decodes the bytes, and extend adds the changes that the closing
 * PosixRule implies. `times_` and `offsets_` run in parallel: an offset holds from its moment
 * until the next one, and `initial_` holds before the first. The decoding helpers throw an Error
 * without text, which fromTzif replaces by one that names the zone.
 */
#include "data/time_zone.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "base/error.h"
#include "data/time_text.h"

namespace kaldren {

namespace {

// A zone file is a few kilobytes; anything much larger is not one.
constexpr std::streamoff kMostZoneBytes = 1 << 20;

class Bytes {
 public:
  explicit Bytes(std::string_view b) : b_(b) {}
  bool has(size_t n) const { return b_.size() - at_ >= n; }
  int64_t be(size_t n) {
    if (!has(n)) throw Error("");
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(b_[at_ + i]);
    at_ += n;
    // Sign-extend a 4-byte field.
    if (n == 4) return static_cast<int32_t>(static_cast<uint32_t>(v));
    return static_cast<int64_t>(v);
  }
  void skip(size_t n) {
    if (!has(n)) throw Error("");
    at_ += n;
  }
  std::string_view rest(size_t n) const { return b_.substr(at_, n); }

 private:
  std::string_view b_;
  size_t at_ = 0;
};

struct Counts {
  int64_t isut, isstd, leap, time, type, chars;
};

Counts header(Bytes& in, char& version) {
  if (!in.has(44) || in.rest(4) != "TZif") throw Error("");
  in.skip(4);
  version = static_cast<char>(in.be(1));
  in.skip(15);
  Counts c{};
  c.isut = in.be(4);
  c.isstd = in.be(4);
  c.leap = in.be(4);
  c.time = in.be(4);
  c.type = in.be(4);
  c.chars = in.be(4);
  // A negative count would turn into a huge size_t, and the upper limits keep the block sizes
  // computed from the counts small. At least one type must exist, since fromTzif reads offsets[0].
  if (c.isut < 0 || c.isstd < 0 || c.leap < 0 || c.time < 0 || c.type < 1 || c.chars < 0 ||
      c.time > 100000 || c.type > 256 || c.leap > 100000 || c.chars > 100000)
    throw Error("");
  return c;
}

// An empty result stands for a file that cannot be opened and for one that is too large; load
// treats both as no such zone.
std::string readZoneFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  char buf[4096];
  std::streamoff total = 0;
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    total += in.gcount();
    if (total > kMostZoneBytes) return {};
    text.write(buf, in.gcount());
  }
  return text.str();
}

std::shared_ptr<const TimeZone> load(const std::string& name) {
  // The name is checked before it becomes part of a path, so no ".." can lead out of the zone
  // folder; "localtime" alone is read from elsewhere.
  if (!validZoneName(name)) {
    throw Error("\"" + name + "\" is not a time zone name (such as Europe/Berlin)");
  }
  const std::string path =
      name == "localtime" ? "/etc/localtime" : std::string(kZoneFolder) + "/" + name;
  std::error_code ec;
  const bool file = std::filesystem::is_regular_file(path, ec);
  const std::string bytes = file ? readZoneFile(path) : std::string();
  if (bytes.empty()) {
    // A machine without zone data still knows UTC.
    if (name == "UTC" || name == "Etc/UTC") return std::make_shared<TimeZone>(TimeZone::utc());
    throw Error("Unknown time zone \"" + name + "\": there is no such zone in " +
                std::string(kZoneFolder));
  }
  return std::make_shared<TimeZone>(TimeZone::fromTzif(name, bytes));
}

}  // namespace

// The rule a TZif file ends with (POSIX TZ: "CET-1CEST,M3.5.0,M10.5.0/3"), which holds
// for the times after its last change: a slim file lists few changes and leaves the rest
// to it.
class PosixRule {
 public:
  // False for a rule this reader does not take; the last change then holds on.
  bool parse(std::string_view text) {
    text_ = text;
    if (!name() || !offset(stdOffset_)) return false;
    stdOffset_ = -stdOffset_;  // POSIX counts west of Greenwich
    if (text_.empty()) return true;
    if (!name()) return false;
    dstOffset_ = stdOffset_ + 3600;
    if (!text_.empty() && text_.front() != ',') {
      if (!offset(dstOffset_)) return false;
      dstOffset_ = -dstOffset_;
    }
    hasDst_ = true;
    return take(',') && date(start_) && take(',') && date(end_) && text_.empty();
  }
  bool hasDst() const { return hasDst_; }
  int stdOffset() const { return stdOffset_; }
  int dstOffset() const { return dstOffset_; }
  // The UTC moments daylight time starts and ends in year `y`.
  int64_t dstStart(int64_t y) const { return local(start_, y) - stdOffset_; }
  // The end is told by the daylight clock, the start by the standard clock. For
  // CET-1CEST,M3.5.0,M10.5.0/3 that is 03:00 less 2 h and 02:00 less 1 h, both 01:00 UTC.
  int64_t dstEnd(int64_t y) const { return local(end_, y) - dstOffset_; }

 private:
  // For 'M', `a`, `b` and `c` are month, week and weekday (0 is Sunday), and week 5 means the last
  // one; the other kinds use `a` alone. `time` counts seconds from local midnight, 02:00 unless
  // the rule writes another.
  struct Date {
    char kind = 'M';  // 'M' month.week.day, 'J' day 1..365 without Feb 29, 'n' day 0..365
    int a = 0, b = 0, c = 0;
    int time = 2 * 3600;
  };
  bool take(char c) {
    if (text_.empty() || text_.front() != c) return false;
    text_.remove_prefix(1);
    return true;
  }
  bool number(int& v) {
    size_t n = 0;
    v = 0;
    while (n < text_.size() && n < 4 && text_[n] >= '0' && text_[n] <= '9')
      v = v * 10 + (text_[n++] - '0');
    text_.remove_prefix(n);
    return n > 0;
  }
  // Names are checked and passed over, not kept: text in angle brackets such as <+03>, otherwise
  // at least three letters.
  bool name() {
    size_t n = 0;
    if (take('<')) {
      while (n < text_.size() && text_[n] != '>') ++n;
      if (n == text_.size()) return false;
      text_.remove_prefix(n + 1);
      return true;
    }
    while (n < text_.size() && ((text_[n] | 0x20) >= 'a' && (text_[n] | 0x20) <= 'z')) ++n;
    text_.remove_prefix(n);
    return n >= 3;
  }
  // [+-]hh[:mm[:ss]] in seconds.
  bool offset(int& v) {
    const int sign = take('-') ? -1 : (take('+'), 1);
    int h = 0, m = 0, sec = 0;
    if (!number(h)) return false;
    if (take(':') && !number(m)) return false;
    if (take(':') && !number(sec)) return false;
    v = sign * (h * 3600 + m * 60 + sec);
    return true;
  }
  bool date(Date& d) {
    if (take('M')) {
      d.kind = 'M';
      if (!number(d.a) || !take('.') || !number(d.b) || !take('.') || !number(d.c)) return false;
      if (d.a < 1 || d.a > 12 || d.b < 1 || d.b > 5 || d.c > 6) return false;
    } else {
      d.kind = take('J') ? 'J' : 'n';
      if (!number(d.a) || d.a > 365) return false;
    }
    return !take('/') || offset(d.time);
  }
  // The local (wall-clock, as if UTC) second at which `d` falls in year `y`.
  static int64_t local(const Date& d, int64_t y) {
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    int64_t day = 0;
    if (d.kind == 'M') {
      const int64_t first = daysFromCivil(y, static_cast<unsigned>(d.a), 1);
      const int64_t weekday = ((first + 4) % 7 + 7) % 7;  // 1970-01-01 was a Thursday
      // Finds the first such weekday of the month and goes whole weeks on; the loop below steps
      // back when week 5 overshoots. M10.5.0 in 2024: October 1 is a Tuesday, so the first Sunday
      // is the 6th; four weeks on is 33 days after the 1st, past October's 31 days, so it becomes
      // the 27th.
      day = first + (d.c - weekday + 7) % 7 + (d.b - 1) * 7;
      static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
      const int length = kDays[d.a - 1] + (d.a == 2 && leap ? 1 : 0);
      while (day - first >= length) day -= 7;
    } else {
      day = daysFromCivil(y, 1, 1) + d.a - (d.kind == 'J' ? 1 : 0);
      // J60 means March 1 in leap years too, so there the day moves on past February 29.
      if (d.kind == 'J' && leap && d.a >= 60) ++day;
    }
    return day * 86400 + d.time;
  }

  std::string_view text_;
  int stdOffset_ = 0, dstOffset_ = 0;
  bool hasDst_ = false;
  Date start_, end_;
};

namespace {

// The changes the rule makes after the last one listed, up to this year.
constexpr int64_t kLastRuleYear = 2200;

}  // namespace

TimeZone TimeZone::utc() {
  TimeZone z;
  z.name_ = "UTC";
  return z;
}

TimeZone TimeZone::fromTzif(std::string name, std::string_view bytes) {
  TimeZone z;
  z.name_ = std::move(name);
  try {
    Bytes in(bytes);
    char version = 0;
    Counts c = header(in, version);
    size_t timeSize = 4;
    // The 32-bit block has a 4-byte time and a 1-byte index per change, 6 bytes per type and 8 per
    // leap second; it must be skipped exactly for the second header to be found.
    if (version >= '2') {
      // The first block holds 32-bit times only; the second, 64-bit one supersedes it.
      in.skip(
          static_cast<size_t>(c.time * 5 + c.type * 6 + c.chars + c.leap * 8 + c.isstd + c.isut));
      c = header(in, version);
      timeSize = 8;
    }
    std::vector<int64_t> times(static_cast<size_t>(c.time));
    for (int64_t& t : times) t = in.be(timeSize);
    std::vector<size_t> index(times.size());
    for (size_t& i : index) i = static_cast<size_t>(in.be(1));
    std::vector<int> offsets(static_cast<size_t>(c.type));
    for (int& o : offsets) {
      o = static_cast<int>(in.be(4));
      in.skip(2);
      // momentsOf searches 26 hours to either side, so this limit and its kReach must move
      // together.
      if (o < -26 * 3600 || o > 26 * 3600) throw Error("");
    }
    z.initial_ = offsets[0];
    for (size_t i = 0; i < times.size(); ++i) {
      // The binary searches in offsetAt and momentsOf need strictly rising moments.
      if (index[i] >= offsets.size() || (i > 0 && times[i] <= times[i - 1])) throw Error("");
      z.times_.push_back(times[i]);
      z.offsets_.push_back(offsets[index[i]]);
    }
    if (timeSize == 8) {
      in.skip(static_cast<size_t>(c.chars + c.leap * 12 + c.isstd + c.isut));
      // The footer: "\nRULE\n".
      std::string_view rest = in.rest(std::string_view::npos);
      if (rest.size() >= 2 && rest.front() == '\n') {
        rest.remove_prefix(1);
        PosixRule rule;
        // An empty or unsupported rule is dropped, and the last listed offset stays in force.
        if (rule.parse(rest.substr(0, rest.find('\n')))) z.extend(rule);
      }
    }
  } catch (const Error&) {
    throw Error("The time zone \"" + z.name_ + "\" cannot be read: its file is no zone data");
  }
  return z;
}

// Writes the rule out as single changes, so the lookups need not know it; after the last year
// covered, the last offset holds on.
void TimeZone::extend(const PosixRule& rule) {
  // With no change listed the rule holds at all times.
  if (times_.empty()) initial_ = rule.stdOffset();
  if (!rule.hasDst()) return;
  int64_t from = 1970;
  if (!times_.empty()) {
    int64_t y = 0;
    unsigned m = 0, d = 0;
    civilFromDays(times_.back() / 86400, y, m, d);
    // Some files list a change at the dawn of time only.
    from = std::clamp<int64_t>(y, 1900, kLastRuleYear);
  }
  auto add = [&](int64_t utc, int offset) {
    if (!times_.empty() && utc <= times_.back()) return;
    const int now = offsets_.empty() ? initial_ : offsets_.back();
    if (offset == now) return;
    times_.push_back(utc);
    offsets_.push_back(offset);
  };
  for (int64_t y = from; y <= kLastRuleYear; ++y) {
    // The earlier of the two goes in first: add drops a moment that is not after the last one, so
    // the wrong order would lose a switch.
    const int64_t start = rule.dstStart(y), end = rule.dstEnd(y);
    // North of the equator daylight time lies inside the year, south of it across its end.
    if (start < end) {
      add(start, rule.dstOffset());
      add(end, rule.stdOffset());
    } else {
      add(end, rule.stdOffset());
      add(start, rule.dstOffset());
    }
  }
}

int TimeZone::offsetAt(int64_t utc) const {
  // A change takes effect at its own moment: with changes at 100 and 200, 99 gives `initial_`, 100
  // gives offsets_[0] and 200 gives offsets_[1].
  const auto it = std::upper_bound(times_.begin(), times_.end(), utc);
  if (it == times_.begin()) return initial_;
  return offsets_[static_cast<size_t>(it - times_.begin()) - 1];
}

// Tries the offset of each stretch near `local` and keeps the moments that fall inside their own
// stretch, in rising order, which TimeReader::addWritten relies on. In Berlin on 2024-10-27, 02:30
// gives 00:30 and 01:30 UTC, either side of the change at 01:00. On 2024-03-31 it gives none: by
// the old offset it is 01:30 UTC, after the change at 01:00, and by the new one 00:30, before it.
std::vector<int64_t> TimeZone::momentsOf(int64_t local) const {
  // Offsets lie within a day and some hours of UTC: only the stretches in force within
  // that much of `local` can hold it.
  constexpr int64_t kReach = 26 * 3600;
  const auto first = std::upper_bound(times_.begin(), times_.end(), local - kReach);
  const auto last = std::upper_bound(times_.begin(), times_.end(), local + kReach);
  std::vector<int64_t> moments;
  // Stretch i runs from times_[i - 1] (or the beginning) to times_[i] (or the end).
  for (auto i = first - times_.begin(); i <= last - times_.begin(); ++i) {
    const auto k = static_cast<size_t>(i);
    const int offset = k == 0 ? initial_ : offsets_[k - 1];
    const int64_t utc = local - offset;
    const bool afterStart = k == 0 || utc >= times_[k - 1];
    const bool beforeEnd = k == times_.size() || utc < times_[k];
    if (afterStart && beforeEnd) moments.push_back(utc);
  }
  return moments;
}

bool validZoneName(std::string_view name) {
  if (name.empty() || name.size() > 255) return false;
  size_t start = 0;
  // The `<=` lets a trailing slash yield one more, empty part, so "Europe/" is refused just as a
  // leading or doubled slash is.
  while (start <= name.size()) {
    const size_t slash = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part) {
      const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '+' || c == '-' || c == '.';
      if (!ok) return false;
    }
    start = slash + 1;
  }
  return true;
}

// Asks TZ first, then the link /etc/localtime, and goes on to the next source when one names no
// zone file in the folder.
std::string machineZoneName() {
  std::error_code ec;
  const std::string folder = std::string(kZoneFolder) + "/";
  auto inFolder = [&](std::string name) -> std::string {
    if (name.rfind(folder, 0) == 0) name.erase(0, folder.size());
    if (!validZoneName(name) || !std::filesystem::is_regular_file(folder + name, ec)) return {};
    return name;
  };
  if (const char* tz = std::getenv("TZ"); tz && *tz) {
    const std::string name = inFolder(tz[0] == ':' ? tz + 1 : tz);
    if (!name.empty()) return name;
  }
  const std::filesystem::path link = "/etc/localtime";
  if (std::filesystem::is_symlink(link, ec)) {
    const std::string target = std::filesystem::read_symlink(link, ec).lexically_normal().string();
    const size_t at = target.find("zoneinfo/");
    if (at != std::string::npos) {
      const std::string name = inFolder(target.substr(at + 9));
      if (!name.empty()) return name;
    }
  }
  // A plain file tells no zone name, so load reads it directly under this one.
  if (std::filesystem::is_regular_file(link, ec)) return "localtime";
  return "UTC";
}

// A loaded zone is kept and shared by later calls. The lock is held while loading, so two threads
// do not read the same file twice. An empty name is resolved anew on each call, before the cache
// is asked.
std::shared_ptr<const TimeZone> TimeZone::named(const std::string& name) {
  const std::string resolved = name.empty() ? machineZoneName() : name;
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const TimeZone>> zones;
  const std::lock_guard<std::mutex> lock(mutex);
  auto& zone = zones[resolved];
  if (!zone) {
    try {
      zone = load(resolved);
    } catch (...) {
      // The lookup above has already put in an empty entry; a failed load takes it out again, and
      // a later call tries afresh.
      zones.erase(resolved);
      throw;
    }
  }
  return zone;
}

}  // namespace kaldren
