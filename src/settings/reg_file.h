#pragma once
// A registry export file ("Windows Registry Editor Version 5.00" or "REGEDIT4"), as far
// as one key of it goes: the key's values are read, and values are set in it while
// every other line of the file (other keys, comments, values of other types) stays as
// it was, so a key exported on Windows can be copied over and written back.
//
// Read: UTF-8 or UTF-16 (LE or BE) with a byte-order mark, UTF-8 without one; lines
// end with CR LF, LF or CR. Key lines match without regard to case. "name"="text" is a
// text value (\\ and \" unescaped), "name"=dword:00001a2b a 32-bit value (eight hex
// digits, no more and no fewer), "name"=- a deleted one, anything else (hex:, hex(2):,
// ..., continued over lines ending in \) a value of another type. Written: UTF-8
// without a mark, CR LF, the 5.00 header; lines are added only for the values set.
#include <string>
#include <string_view>
#include <vector>

#include "model/settings_store.h"

namespace kaldren {

// The key the program keeps its options in.
inline constexpr std::string_view kSettingsKeyPath = "HKEY_CURRENT_USER\\SoftWare\\Kaldren System";

class RegFile {
 public:
  // The file's bytes, for the key at `keyPath`. Throws Error saying what is wrong when
  // the bytes are no registry export.
  static RegFile parse(std::string_view bytes, std::string_view keyPath = kSettingsKeyPath);

  // The key's values in file order (deleted ones left out); empty when the file does
  // not hold the key.
  model::SettingsValues values() const;
  // Sets each value: one the key holds (its name matched without regard to case) is
  // replaced where it stands and keeps its spelling, a new one goes after the key's
  // last value. The key is added at the end when the file lacks it.
  void set(const model::SettingsValues& values);
  // The whole file as written.
  std::string text() const;

 private:
  struct Entry {
    enum class Kind { Line, Key, Value };
    Kind kind = Kind::Line;
    std::vector<std::string> lines;  // as read, or as formatted
    bool inKey = false;              // belongs to our key (its key line included)
    bool deleted = false;
    bool cutOff = false;  // binary data whose last line, the file's last, asks for more
    std::string name;
    model::SettingsValue value;
  };

  std::string keyPath_;
  std::vector<Entry> entries_;  // after the header line
};

// The value line as written: "name"=dword:00000001 or "name"="text".
std::string formatRegValue(const std::string& name, const model::SettingsValue& value);

}  // namespace kaldren
