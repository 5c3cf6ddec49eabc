#pragma once
// A settings store that is read but never written: a picture drawn from the command
// line takes the user's chart options and leaves the key as it found it (or absent).
#include "model/settings_store.h"

namespace kaldren {

class ReadOnlySettings : public model::SettingsStore {
 public:
  explicit ReadOnlySettings(model::SettingsStore& store) : store_(store) {}
  bool keyExists() override { return store_.keyExists(); }
  model::SettingsValues readKey() override { return store_.readKey(); }
  // What would be stored is dropped: the run changes nothing of the user's settings.
  void writeKey(const model::SettingsValues&) override {}

 private:
  model::SettingsStore& store_;
};

}  // namespace kaldren
