#pragma once
// An open key of the settings store, as the options read and write it: typed reads with
// the store's messages, writes gathered and stored together when the key is closed.
//
// Value names match without regard to case ("PPlegend" reads what "PPLegend" wrote).
#include <map>
#include <optional>
#include <string>

#include "model/settings_store.h"

namespace kaldren {

class SettingsKey {
 public:
  // The key is read on the first read, so a key opened only to write is never read.
  explicit SettingsKey(model::SettingsStore& store) : store_(store) {}

  // A text value; an absent one reads as empty. Any other type throws
  // "Invalid data type for '<name>'".
  std::string readString(const std::string& name);
  // A 32-bit value, on when not 0. Absent: "Failed to get data for '<name>'"; of another
  // type: "Invalid data type for '<name>'".
  bool readBool(const std::string& name);
  // The same, but an absent value reads as `absent` (an option added after the key's
  // first values, which older keys lack).
  bool readBoolOr(const std::string& name, bool absent);

  void writeBool(const std::string& name, bool on);
  void writeString(const std::string& name, const std::string& text);
  // Stores what was written, all or nothing. When the store cannot take it, throws
  // "Failed to set data for '<name>': <the store's reason>" with the first value
  // written, and the key keeps what it held.
  void close();

 private:
  const model::SettingsValue* find(const std::string& name);

  model::SettingsStore& store_;
  std::optional<std::map<std::string, model::SettingsValue>> values_;  // by folded name
  model::SettingsValues pending_;
};

// `name` with ASCII letters in lower case: how the store compares value names.
std::string foldValueName(const std::string& name);

}  // namespace kaldren
