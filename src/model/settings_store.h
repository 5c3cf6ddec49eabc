#pragma once
// The per-user settings store: one key of named values, each a text or a 32-bit number
// (or of another type the program does not use). The platform supplies it; tests use
// one in memory. The typed reads and the messages of a failed read or write are
// SettingsKey's (settings/settings_key.h).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kaldren::model {

struct SettingsValue {
  enum class Type { Text, Number, Other };
  Type type = Type::Other;
  std::string text;
  uint32_t number = 0;

  static SettingsValue ofText(std::string t) { return {Type::Text, std::move(t), 0}; }
  static SettingsValue ofNumber(uint32_t n) { return {Type::Number, {}, n}; }
  bool operator==(const SettingsValue&) const = default;
};

using SettingsValues = std::vector<std::pair<std::string, SettingsValue>>;

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // Whether the key exists. The program never creates it: while it is absent nothing is
  // read or stored.
  virtual bool keyExists() = 0;
  // Every value of the key, with its name as stored. Throws kaldren::Error with the
  // reason when the key cannot be read.
  virtual SettingsValues readKey() = 0;
  // Sets `values` in the key and keeps every other value, all of them or none: on
  // failure it throws kaldren::Error with the reason and the key is as it was. Names
  // match the stored ones without regard to case.
  virtual void writeKey(const SettingsValues& values) = 0;
};

}  // namespace kaldren::model
