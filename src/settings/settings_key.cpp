#include "settings/settings_key.h"

#include "base/error.h"

namespace kaldren {

using model::SettingsValue;

std::string foldValueName(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

const SettingsValue* SettingsKey::find(const std::string& name) {
  if (!values_) {
    values_.emplace();
    // A name given twice holds the later value, as importing such a file leaves it.
    for (auto& [n, v] : store_.readKey()) (*values_)[foldValueName(n)] = v;
  }
  const auto it = values_->find(foldValueName(name));
  return it == values_->end() ? nullptr : &it->second;
}

std::string SettingsKey::readString(const std::string& name) {
  const SettingsValue* v = find(name);
  if (!v) return {};
  if (v->type != SettingsValue::Type::Text) throw Error("Invalid data type for '" + name + "'");
  return v->text;
}

bool SettingsKey::readBool(const std::string& name) {
  const SettingsValue* v = find(name);
  if (!v) throw Error("Failed to get data for '" + name + "'");
  if (v->type != SettingsValue::Type::Number) throw Error("Invalid data type for '" + name + "'");
  return v->number != 0;
}

bool SettingsKey::readBoolOr(const std::string& name, bool absent) {
  return find(name) ? readBool(name) : absent;
}

void SettingsKey::writeBool(const std::string& name, bool on) {
  pending_.emplace_back(name, SettingsValue::ofNumber(on ? 1 : 0));
}

void SettingsKey::writeString(const std::string& name, const std::string& text) {
  pending_.emplace_back(name, SettingsValue::ofText(text));
}

void SettingsKey::close() {
  if (pending_.empty()) return;
  const std::string first = pending_.front().first;
  try {
    store_.writeKey(pending_);
  } catch (const Error& e) {
    pending_.clear();
    // The store's own reason (which file, why) follows, so the user can act on it.
    throw Error("Failed to set data for '" + first + "': " + e.what());
  }
  // What was stored is what a later read sees.
  if (values_)
    for (auto& [n, v] : pending_) (*values_)[foldValueName(n)] = v;
  pending_.clear();
}

}  // namespace kaldren
