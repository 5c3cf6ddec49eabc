/*
 * Keeps a settings key as a list in memory whose names match without regard to ASCII letter case.
 * A refused write throws before anything changes; otherwise the batch is logged whole and then
 * merged into the values.
 */
#include "support/memory_settings.h"

#include "base/error.h"

namespace kaldren::testing {

namespace {

std::string fold(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

// Out of line: inlined into every test, GCC 12 warns falsely on the strings around it.
MemorySettings::MemorySettings() = default;
MemorySettings::~MemorySettings() = default;

model::SettingsValues MemorySettings::readKey() {
  ++reads;
  return values;
}

void MemorySettings::writeKey(const model::SettingsValues& vs) {
  if (failWrites) throw Error("Cannot write file \"settings\". Read-only file system");
  writes.push_back(vs);
  // A name already held keeps its spelling and place; only its value changes.
  for (const auto& [name, v] : vs) {
    if (model::SettingsValue* held = find(name))
      *held = v;
    else
      values.emplace_back(name, v);
  }
}

void MemorySettings::holds(model::SettingsValues vs) {
  exists = true;
  values = std::move(vs);
}

model::SettingsValue* MemorySettings::find(const std::string& name) {
  for (auto& [n, v] : values)
    if (fold(n) == fold(name)) return &v;
  return nullptr;
}

}  // namespace kaldren::testing
