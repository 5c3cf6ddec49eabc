#include "data/time_zone.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "base/error.h"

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
  if (c.isut < 0 || c.isstd < 0 || c.leap < 0 || c.time < 0 || c.type < 1 || c.chars < 0 ||
      c.time > 100000 || c.type > 256 || c.leap > 100000 || c.chars > 100000)
    throw Error("");
  return c;
}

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
      if (o < -26 * 3600 || o > 26 * 3600) throw Error("");
    }
    z.initial_ = offsets[0];
    for (size_t i = 0; i < times.size(); ++i) {
      if (index[i] >= offsets.size() || (i > 0 && times[i] <= times[i - 1])) throw Error("");
      z.times_.push_back(times[i]);
      z.offsets_.push_back(offsets[index[i]]);
    }
  } catch (const Error&) {
    throw Error("The time zone \"" + z.name_ + "\" cannot be read: its file is no zone data");
  }
  return z;
}

int TimeZone::offsetAt(int64_t utc) const {
  const auto it = std::upper_bound(times_.begin(), times_.end(), utc);
  if (it == times_.begin()) return initial_;
  return offsets_[static_cast<size_t>(it - times_.begin()) - 1];
}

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
  if (std::filesystem::is_regular_file(link, ec)) return "localtime";
  return "UTC";
}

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
      zones.erase(resolved);
      throw;
    }
  }
  return zone;
}

}  // namespace kaldren
