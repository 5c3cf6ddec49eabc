#pragma once
// Time zones from the system's zone data (the TZif files under /usr/share/zoneinfo):
// the offsets from UTC a zone has had, and the UTC moments a local wall-clock time
// stands for.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kaldren {

class PosixRule;

// Where the system keeps its zone data.
inline constexpr std::string_view kZoneFolder = "/usr/share/zoneinfo";

class TimeZone {
 public:
  // Zone `name` ("Europe/Berlin"), read once and then kept; an empty name is the
  // machine's zone (machineZoneName()). Throws Error for a name that is no zone name
  // (validZoneName) or names no zone file.
  static std::shared_ptr<const TimeZone> named(const std::string& name);
  // A zone from the bytes of a TZif file; throws Error when they are none.
  static TimeZone fromTzif(std::string name, std::string_view bytes);
  // The zone that is always UTC.
  static TimeZone utc();

  const std::string& name() const { return name_; }
  // Seconds east of UTC at the UTC moment `utc` (seconds since 1970).
  int offsetAt(int64_t utc) const;
  // The UTC moments, earliest first, at which the wall clock reads `local` (seconds since
  // 1970 as if the clock were UTC): none in a gap the clocks skip, two in an hour they
  // repeat.
  std::vector<int64_t> momentsOf(int64_t local) const;

 private:
  // The changes of the rule a zone file ends with, after those it lists.
  void extend(const PosixRule& rule);

  std::string name_;
  std::vector<int64_t> times_;  // the changes, in UTC
  std::vector<int> offsets_;    // the offset from times_[i] on
  int initial_ = 0;             // before the first change
};

// True for a name that stays inside the zone folder: letters, digits and "_+-.", parts
// joined by '/', no empty part, no "." or "..", not starting with '/'.
bool validZoneName(std::string_view name);

// The machine's zone: TZ when it names a zone, else the zone /etc/localtime links to,
// "localtime" when it is a file of its own, and "UTC" when there is none.
std::string machineZoneName();

}  // namespace kaldren
