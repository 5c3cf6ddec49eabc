#pragma once
// A settings key in memory, for the tests of the options and the store.
#include <string>
#include <vector>

#include "model/settings_store.h"

namespace kaldren::testing {

// Absent until a test says it exists; writes are recorded (one entry per close of the
// key) and can be made to fail.
struct MemorySettings : model::SettingsStore {
  bool exists = false;
  model::SettingsValues values;
  std::vector<model::SettingsValues> writes;
  int reads = 0;
  bool failWrites = false;

  MemorySettings();
  ~MemorySettings() override;
  bool keyExists() override { return exists; }
  model::SettingsValues readKey() override;
  void writeKey(const model::SettingsValues& vs) override;

  // The key with these values.
  void holds(model::SettingsValues vs);
  // A value by any spelling of its name; null when the key lacks it.
  model::SettingsValue* find(const std::string& name);
};

}  // namespace kaldren::testing
